/*
 * Reads a directory into sorted lists of names and gathers the places where browsing can start.
 * Both take their paths through absolute_dir first, so a directory has one spelling wherever it is
 * shown or compared. A directory that cannot be opened gives a failed result, while a starting
 * place without an absolute path is left out.
 */
#include "exchange/file_choice.h"

#include <algorithm>

namespace ee::exchange {

namespace {

// The directory as an absolute, normalised path without a trailing "/": "/home/u/" as
// "/home/u".
std::filesystem::path absolute_dir(const std::filesystem::path &dir, std::error_code &ec)
{
    std::filesystem::path abs = std::filesystem::absolute(dir, ec).lexically_normal();
    // The root also has an empty filename but no relative path, so "/" stays as it is.
    if (abs.has_relative_path() && abs.filename().empty())
        abs = abs.parent_path();
    return abs;
}

} // namespace

Result<DirListing> list_directory(const std::filesystem::path &dir)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path abs = absolute_dir(dir, ec);
    if (ec)
        return Status::fail("Cannot read the directory " + dir.string() + ": " + ec.message());
    DirListing out;
    out.dir = abs;
    fs::directory_iterator it(abs, ec);
    if (ec)
        return Status::fail("Cannot read the directory " + abs.string() + ": " + ec.message());
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            return Status::fail("Cannot read the directory " + abs.string() + ": " + ec.message());
        const std::string name = it->path().filename().string();
        // When the type cannot be read, is_directory returns false and the name goes among the
        // files; its own error code keeps the listing going.
        std::error_code type_ec;
        if (it->is_directory(type_ec)) {
            if (!name.empty() && name[0] != '.')
                out.subdirs.push_back(name);
        } else if (!name.empty() && name[0] != '.') {
            out.files.push_back(name);
        }
    }
    std::sort(out.subdirs.begin(), out.subdirs.end());
    std::sort(out.files.begin(), out.files.end());
    // "/home/u" gives "/", "/home", "/home/u". The root is its own parent, so the walk needs this
    // stop.
    for (fs::path p = abs;; p = p.parent_path()) {
        out.ancestors.insert(out.ancestors.begin(), p);
        if (p == p.root_path() || p.parent_path() == p || p.parent_path().empty())
            break;
    }
    return out;
}

std::filesystem::path chosen_file(const std::filesystem::path &dir, const std::string &name)
{
    return dir / name;
}

std::vector<std::filesystem::path> import_places(const std::filesystem::path &program_dir,
                                                 const std::string &home,
                                                 const std::vector<std::string> &removable_media)
{
    std::vector<std::filesystem::path> out;
    auto add = [&](const std::filesystem::path &p) {
        if (p.empty())
            return;
        std::error_code ec;
        const std::filesystem::path abs = absolute_dir(p, ec);
        if (ec)
            return;
        // Compared after normalising: "/media/u/" and "/media/u" count once, at the earlier
        // position.
        if (std::find(out.begin(), out.end(), abs) == out.end())
            out.push_back(abs);
    };
    add(program_dir);
    add(home);
    add("/");
    for (const std::string &m : removable_media)
        add(m);
    return out;
}

} // namespace ee::exchange
