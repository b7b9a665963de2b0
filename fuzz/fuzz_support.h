#pragma once

// What the fuzz targets share: files held in memory, so a target reads its input through
// the same interfaces as the program reads its files, and a check that stops the run.
// Each target is one LLVMFuzzerTestOneInput; libFuzzer runs it under ASan and UBSan, and
// the corpus replay of the normal test build runs it over the committed inputs.

#include "core/bond_file.h"
#include "core/file_io.h"
#include "core/program.h"
#include "reports/print_line.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace ee::fuzz {

// A property of the reader that the input broke: the run ends here, so libFuzzer keeps the
// input as a crash and the replay fails.
[[noreturn]] inline void broken(const char *what, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
    std::abort();
}
#define EE_FUZZ_CHECK(cond)                                                                                  \
    do {                                                                                                     \
        if (!(cond))                                                                                         \
            ::ee::fuzz::broken(#cond, __FILE__, __LINE__);                                                   \
    } while (0)

// A random-access file in memory: reads past the end fail as the real file's do, writes
// grow it.
class MemoryFile : public RandomFile {
public:
    explicit MemoryFile(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    Result<std::int64_t> size() override { return static_cast<std::int64_t>(bytes_.size()); }
    Status read_at(std::int64_t offset, std::span<std::uint8_t> data) override
    {
        if (offset < 0 || static_cast<std::uint64_t>(offset) + data.size() > bytes_.size())
            return Status::fail("Unexpected end of " + name());
        std::memcpy(data.data(), bytes_.data() + offset, data.size());
        return Status::ok();
    }
    Status write_at(std::int64_t offset, std::span<const std::uint8_t> data) override
    {
        const auto end = static_cast<std::size_t>(offset) + data.size();
        if (bytes_.size() < end)
            bytes_.resize(end, 0);
        std::memcpy(bytes_.data() + offset, data.data(), data.size());
        return Status::ok();
    }
    Status sync() override { return Status::ok(); }
    Status truncate(std::int64_t size) override
    {
        bytes_.resize(static_cast<std::size_t>(size), 0);
        return Status::ok();
    }
    std::string name() const override { return "fuzz input"; }

    const std::vector<std::uint8_t> &bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// A report file in memory.
class MemoryOutput : public reports::OutputFile {
public:
    explicit MemoryOutput(std::string &text) : text_(text) {}
    Status write(std::string_view bytes) override
    {
        text_.append(bytes);
        return Status::ok();
    }
    Status close() override { return Status::ok(); }

private:
    std::string &text_;
};

// Opens every report file as a MemoryOutput appending to text.
inline reports::OutputOpener memory_outputs(std::string &text)
{
    return [&text](const std::filesystem::path &) -> Result<std::unique_ptr<reports::OutputFile>> {
        return std::unique_ptr<reports::OutputFile>(std::make_unique<MemoryOutput>(text));
    };
}

// Gives the program an empty bond file held in memory, open and loaded, for the import to
// add to.
inline void open_empty_memory_bond_file(Program &p)
{
    p.bond_file = std::make_unique<BondFile>(std::make_unique<MemoryFile>(std::vector<std::uint8_t>{}));
    EE_FUZZ_CHECK(load_bond_file(*p.bond_file, p.bonds).is_ok());
}

inline std::vector<std::uint8_t> bytes_of(const std::uint8_t *data, std::size_t size)
{
    return std::vector<std::uint8_t>(data, data + size);
}

} // namespace ee::fuzz
