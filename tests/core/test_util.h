#pragma once

// Fixture helpers: files in a private temporary directory, and byte strings spelled out
// by hand so a test compares the encoders against bytes no encoder wrote.

#include "core/file_io.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ee::test {

using Bytes = std::vector<std::uint8_t>;

class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "eevault-test-XXXXXX").string();
        char *made = ::mkdtemp(tmpl.data());
        if (made == nullptr)
            throw std::runtime_error("cannot create a temporary directory");
        path_ = made;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::filesystem::path &path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / std::string(name); }

private:
    std::filesystem::path path_;
};

// Byte builder; every value is spelled out by the caller.
class ByteWriter {
public:
    ByteWriter &raw(std::initializer_list<int> bytes)
    {
        for (int b : bytes)
            out.push_back(static_cast<std::uint8_t>(b));
        return *this;
    }
    ByteWriter &text(std::string_view s)
    {
        out.insert(out.end(), s.begin(), s.end());
        return *this;
    }
    ByteWriter &blanks(int n)
    {
        out.insert(out.end(), static_cast<std::size_t>(n), ' ');
        return *this;
    }
    Bytes out;
};

inline void write_bytes(const std::filesystem::path &p, const Bytes &b)
{
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline Bytes read_bytes(const std::filesystem::path &p)
{
    auto r = read_whole_file(p);
    if (!r)
        return {};
    return Bytes(r->begin(), r->end());
}

} // namespace ee::test
