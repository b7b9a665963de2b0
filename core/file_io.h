#pragma once

#include "core/status.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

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
    virtual std::string name() const = 0;
};

enum class OpenMode {
    ReadWrite,       // existing file, read and write
    ReadWriteCreate, // created empty when absent
    ReadOnly,
};

Result<std::unique_ptr<RandomFile>> open_random_file(const std::filesystem::path &path, OpenMode mode);

// Whole-file helpers for the small files the program reads and writes in one action.
Result<std::string> read_whole_file(const std::filesystem::path &path);
// Writes to a temporary file beside the target and renames it over the target, so the
// old file stays whole until the new one is complete.
Status replace_file(const std::filesystem::path &path, std::string_view bytes);

// File names are matched without regard to letter case: finds "name" in dir whatever the
// letter case on disk (an exact match first). Returns dir / name when no such file exists.
std::filesystem::path find_file_nocase(const std::filesystem::path &dir, std::string_view name);

} // namespace ee
