#pragma once

#include "core/status.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace ee {

// A file opened for random access: the bond file and the table file stay open while the
// program works with them and are read and written in place, record by record.
class RandomFile {
public:
    virtual ~RandomFile() = default;
    virtual Result<std::int64_t> size() = 0;
    // Reads exactly data.size() bytes at offset, or fails.
    virtual Status read_at(std::int64_t offset, std::span<std::uint8_t> data) = 0;
    // Writes all bytes at offset straight to the operating system (no buffering of our own),
    // or fails with the system's reason.
    virtual Status write_at(std::int64_t offset, std::span<const std::uint8_t> data) = 0;
    // Asks the system to put what was written on the disk.
    virtual Status sync() = 0;
    // The file's name as messages show it (control characters escaped).
    virtual std::string name() const = 0;
};

enum class OpenMode {
    ReadWrite,       // existing file, read and write
    ReadWriteCreate, // created empty when absent
    ReadOnly,
};

// Opens a file for random access. Whatever else stands where a file belongs is refused by
// its type, without waiting on it, each with its own message: "Cannot open X: it is a
// directory, not a file." (or a named pipe (FIFO), a device, a socket), "Cannot open X: its
// symbolic links form a loop."
Result<std::unique_ptr<RandomFile>> open_random_file(const std::filesystem::path &path, OpenMode mode);

// True only when nothing is at the path: a symbolic link loop or a directory that cannot be
// searched is not absent, so opening it tells what is wrong.
bool file_absent(const std::filesystem::path &path);

// Whole-file helpers for the small files the program reads and writes in one action. Both
// refuse a failed allocation with a message instead of throwing.
inline constexpr std::size_t kWholeFileLimit = std::size_t{64} << 20;
// A file longer than max_bytes is refused unread: "X is 17,000,000 bytes long, far more
// than <kind>."
Result<std::string> read_whole_file(const std::filesystem::path &path,
                                    std::size_t max_bytes = kWholeFileLimit,
                                    std::string_view kind = "a file the program reads");
// The file's first max_bytes, or all of it when shorter: for a layout with a largest size,
// after which bytes are ignored.
Result<std::string> read_file_start(const std::filesystem::path &path, std::size_t max_bytes);
// Writes to a temporary file beside the target and renames it over the target, so the
// old file stays whole until the new one is complete.
Status replace_file(const std::filesystem::path &path, std::string_view bytes);

// File names are matched without regard to letter case: finds "name" in dir whatever the
// letter case on disk (an exact match first). Returns dir / name when no such file exists.
std::filesystem::path find_file_nocase(const std::filesystem::path &dir, std::string_view name);

} // namespace ee
