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

// Wraps a file and makes its n-th write (counting from 1) and every later one fail, or its
// n-th read; for tests of what the program does when the disk refuses.
class FaultyFile : public RandomFile {
public:
    explicit FaultyFile(std::unique_ptr<RandomFile> inner) : inner_(std::move(inner)) {}
    void fail_write_from(int n) { fail_write_from_ = n; }
    void fail_read_from(int n) { fail_read_from_ = n; }
    int writes() const { return writes_; }

    Result<std::int64_t> size() override { return inner_->size(); }
    Status read_at(std::int64_t offset, std::span<std::uint8_t> data) override;
    Status write_at(std::int64_t offset, std::span<const std::uint8_t> data) override;
    Status sync() override { return inner_->sync(); }
    std::string name() const override { return inner_->name(); }

private:
    std::unique_ptr<RandomFile> inner_;
    int fail_write_from_ = 0;
    int fail_read_from_ = 0;
    int writes_ = 0;
    int reads_ = 0;
};

// Whole-file helpers for the small files the program reads and writes in one action.
Result<std::string> read_whole_file(const std::filesystem::path &path);
// Writes to a temporary file beside the target and renames it over the target, so the
// old file stays whole until the new one is complete.
Status replace_file(const std::filesystem::path &path, std::string_view bytes);

// File names are matched without regard to letter case: finds "name" in dir whatever the
// letter case on disk (an exact match first). Returns dir / name when no such file exists.
std::filesystem::path find_file_nocase(const std::filesystem::path &dir, std::string_view name);

} // namespace ee
