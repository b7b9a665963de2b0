#pragma once

// What the test suites and benchmarks share for working on real files: a private
// temporary directory and whole-file reads and writes. Qt-free, so the logic suites
// and the benchmarks can use it as well as the window tests.

#include "tests/support/bytes.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace ee::test {

// A fresh directory under the system's temporary folder, removed with all it holds when
// the object goes, so a failed check leaves nothing behind for the next run to trip over.
class TempDir {
public:
    explicit TempDir(std::string_view prefix = "eevault-test-")
    {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
        if (::mkdtemp(tmpl.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary directory from " + tmpl);
        path_ = tmpl;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::filesystem::path &path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Empty when the file cannot be read; callers that must tell that from an empty file
// check for the file first.
inline Bytes read_bytes(const std::filesystem::path &p)
{
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// An unreadable file reads as a text naming it, never as "": a check that two files match,
// or that a file is empty, must fail when a file is missing.
inline std::string read_text(const std::filesystem::path &p)
{
    std::error_code ec;
    std::ifstream f(p, std::ios::binary);
    if (!f || !std::filesystem::is_regular_file(p, ec))
        return "<cannot read " + p.string() + ">";
    return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void write_bytes(const std::filesystem::path &p, const Bytes &b)
{
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline void write_text(const std::filesystem::path &p, std::string_view text)
{
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
}

} // namespace ee::test
