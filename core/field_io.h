#pragma once

// Field readers and writers shared by the settings and owner files (not part of the API).

#include "core/file_io.h"
#include "core/le.h"
#include "core/status.h"
#include "core/text.h"

#include <cstdint>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace ee::detail {

class Writer {
public:
    void i16(std::int16_t v)
    {
        std::uint8_t b[2];
        le::put_i16(b, v);
        out.insert(out.end(), b, b + 2);
    }
    void u32(std::uint32_t v)
    {
        std::uint8_t b[4];
        le::put_u32(b, v);
        out.insert(out.end(), b, b + 4);
    }
    void bytes(std::string_view s) { out.insert(out.end(), s.begin(), s.end()); }
    std::vector<std::uint8_t> out;
};

// A 16-bit count holds at most 32,767 bytes.
inline constexpr std::size_t kMaxCountedBytes = 0x7FFF;

inline std::string counted(std::string_view utf8)
{
    std::string b = to_1252(utf8);
    if (b.size() > kMaxCountedBytes)
        b.resize(kMaxCountedBytes);
    return b;
}

// Reads fields in order and says where a field did not fit.
class Reader {
public:
    Reader(const std::vector<std::uint8_t> &b, std::string what) : b_(b), what_(std::move(what)) {}

    bool i16(std::int16_t &v, std::string_view field)
    {
        if (!need(2, field))
            return false;
        v = le::get_i16(b_.data() + pos_);
        pos_ += 2;
        return true;
    }
    bool u32(std::uint32_t &v, std::string_view field)
    {
        if (!need(4, field))
            return false;
        v = le::get_u32(b_.data() + pos_);
        pos_ += 4;
        return true;
    }
    bool i32(std::int32_t &v, std::string_view field)
    {
        std::uint32_t u = 0;
        if (!u32(u, field))
            return false;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    bool count(int &n, std::string_view field)
    {
        std::size_t at = pos_;
        std::int16_t c = 0;
        if (!i16(c, field))
            return false;
        if (c < 0) {
            error_ = what_ + ": the length of " + std::string(field) + " at byte offset " +
                     std::to_string(at) + " is negative (" + std::to_string(c) + ").";
            return false;
        }
        n = c;
        count_at_ = at;
        return true;
    }
    bool text(int n, std::string &s, std::string_view field)
    {
        if (pos_ + static_cast<std::size_t>(n) > b_.size()) {
            error_ = what_ + ": " + std::string(field) + " (length " + std::to_string(n) +
                     " at byte offset " + std::to_string(count_at_) +
                     ") runs past the end of the file at byte " + std::to_string(b_.size()) + ".";
            return false;
        }
        s = from_1252(
            std::string_view(reinterpret_cast<const char *>(b_.data()) + pos_, static_cast<std::size_t>(n)));
        pos_ += static_cast<std::size_t>(n);
        return true;
    }
    bool counted_text(std::string &s, std::string_view field)
    {
        int n = 0;
        return count(n, field) && text(n, s, field);
    }
    bool fixed(std::size_t n, std::string &s, std::string_view field)
    {
        if (!need(n, field))
            return false;
        s = from_1252(std::string_view(reinterpret_cast<const char *>(b_.data()) + pos_, n));
        pos_ += n;
        return true;
    }

    std::size_t pos() const { return pos_; }
    const std::string &error() const { return error_; }

private:
    bool need(std::size_t n, std::string_view field)
    {
        if (pos_ + n <= b_.size())
            return true;
        error_ = what_ + ": the file ends at byte " + std::to_string(b_.size()) + " inside " +
                 std::string(field) + " (byte offset " + std::to_string(pos_) + ").";
        return false;
    }
    const std::vector<std::uint8_t> &b_;
    std::string what_;
    std::size_t pos_ = 0;
    std::size_t count_at_ = 0;
    std::string error_;
};

// Rewrites a file from its first byte without truncating it: a shorter content leaves the
// old bytes after it, which no reader reaches. The new content goes into a new file that
// takes the old one's place whole (replace_file), so a failure or a crash never leaves the
// file half written.
inline Status write_in_place(const std::filesystem::path &file, const std::vector<std::uint8_t> &bytes,
                             ReplaceOptions opt = {})
{
    opt.keep_tail = true;
    return replace_file(file, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()),
                        opt);
}

// write_in_place for a save the user asked for: a failure is told as "Cannot save <what> to
// FILE: reason", except a lock held elsewhere (Busy) or a file changed since it was read
// (Changed), whose own messages the caller words for the window.
inline Status save_in_place(const std::filesystem::path &file, const std::vector<std::uint8_t> &bytes,
                            const ReplaceOptions &opt, std::string_view what)
{
    auto st = write_in_place(file, bytes, opt);
    if (!st && st.cause() != Cause::Busy && st.cause() != Cause::Changed)
        return st.reworded("Cannot save " + std::string(what) + " to " + printable_path(file) + ": " +
                           st.message());
    return st;
}

// The file's first max_bytes (the largest its layout can hold); bytes after them are ignored
// as stale bytes after the last field are.
inline Result<std::vector<std::uint8_t>> read_bytes(const std::filesystem::path &file, std::size_t max_bytes)
{
    auto text = read_file_start(file, max_bytes);
    if (!text)
        return text.status();
    try {
        return std::vector<std::uint8_t>(text->begin(), text->end());
    } catch (const std::bad_alloc &) {
        return Status::fail("There is not enough memory to read " + printable_path(file) + ".");
    }
}

} // namespace ee::detail
