/*
 * Finds mount points of removable media by parsing the mount table text line by line. A line
 * counts if its mount point lies in the user's desktop mount directories or if the device check
 * passed in accepts its device; in a real run that check looks the device up in sysfs. The parser
 * takes its text, check and user name as arguments, so it touches no system state itself.
 */
#include "platform/removable_media.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace ee::platform {

namespace {

// /proc/mounts writes blanks, tabs, newlines and backslashes in octal: "\040".
std::string unescape(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Three digits must follow the backslash. "\040" gives 0*64 + 4*8 + 0 = 32, a blank; a
        // first digit of at most 3 keeps the value within 255, one byte.
        if (s[i] == '\\' && i + 3 < s.size()) {
            const char a = s[i + 1], b = s[i + 2], c = s[i + 3];
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out += static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0'));
                i += 3;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

bool under(const std::string &path, const std::string &dir)
{
    // The slash test keeps /media/annex from counting as under /media/ann, and the size test makes
    // that index valid.
    return path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 && path[dir.size()] == '/';
}

// The flag a "removable" file holds; nothing when there is no such file to read.
std::optional<bool> removable_flag(const std::filesystem::path &file)
{
    std::ifstream f(file);
    if (!f)
        return std::nullopt;
    char c = 0;
    return f.get(c) && c == '1';
}

} // namespace

std::vector<std::string>
removable_mount_points(std::string_view mounts,
                       const std::function<bool(const std::string &device)> &removable,
                       const std::string &user)
{
    std::vector<std::string> out;
    std::istringstream in{std::string(mounts)};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string device, point;
        if (!(fields >> device >> point))
            continue;
        // Decoding comes after the split, since a decoded blank would cut the mount point in two.
        point = unescape(point);
        device = unescape(device);
        const bool desktop_mount =
            !user.empty() && (under(point, "/media/" + user) || under(point, "/run/media/" + user));
        const bool removable_device = device.rfind("/dev/", 0) == 0 && removable && removable(device);
        if ((desktop_mount || removable_device) && std::find(out.begin(), out.end(), point) == out.end())
            out.push_back(point);
    }
    return out;
}

bool block_device_removable(const std::string &device, const std::filesystem::path &sys_class_block)
{
    namespace fs = std::filesystem;
    const std::string name = fs::path(device).filename().string();
    if (name.empty())
        return false;
    std::error_code ec;
    // Entries here are symbolic links; only the resolved path has the disk's directory as a
    // partition's parent.
    const fs::path dev = fs::canonical(sys_class_block / name, ec);
    if (ec)
        return false;
    // A partition's directory lies inside its disk's, which holds the flag.
    if (const auto own = removable_flag(dev / "removable"))
        return *own;
    return removable_flag(dev.parent_path() / "removable").value_or(false);
}

std::vector<std::string> LinuxRemovableMedia::mounted()
{
    std::ifstream f("/proc/mounts");
    std::string text((std::istreambuf_iterator<char>(f)), {});
    // Without USER the name is empty, and only the device check counts.
    const char *user = std::getenv("USER");
    return removable_mount_points(
        text, [](const std::string &d) { return block_device_removable(d); }, user ? user : "");
}

} // namespace ee::platform
