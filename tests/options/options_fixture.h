#pragma once

// A program directory in a temporary folder with the files the options, owner and owner
// assignment windows work on. Qt-free, so the logic suite uses it as well as the window
// suites; bytes spelled out by hand to compare the files with come from ByteWriter.

#include "core/bond_file.h"
#include "core/file_io.h"
#include "core/owners.h"
#include "core/program.h"
#include "core/settings.h"
#include "tests/support/builders.h"
#include "tests/support/faulty_file.h"
#include "tests/support/temp_dir.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ee::test {

// The records as the file holds them; the reserved bytes of each record are made to differ
// from blanks, so a test sees that a rewrite leaves them alone.
inline Bytes bond_file_bytes_marked(const std::vector<BondRecord> &records)
{
    Bytes out;
    for (std::size_t i = 0; i < records.size(); ++i) {
        BondBytes b = encode_bond_record(records[i]);
        for (std::size_t k = 36; k < b.size(); ++k)
            b[k] = static_cast<std::uint8_t>('a' + (i + k) % 26);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

// An owner with every field filled in.
inline Owner full_owner(std::string name, std::string state = "NY", std::string kind = "1")
{
    return make_owner(std::move(name), "123-45-6789", "1 Main St", "Albany", std::move(state), "12207",
                      std::move(kind), "Pat Doe", "987-65-4321");
}

// A program directory: settings and owners written, a bond file opened when asked.
class ProgramDir {
public:
    explicit ProgramDir(const char *prefix = "eevault-options-") : dir(prefix), program(dir.path()) {}

    std::filesystem::path path(std::string_view name) const { return dir / name; }

    void write_settings(const Settings &s)
    {
        write_settings_file(path(kSettingsFileName), s);
        program.settings = s;
    }
    void write_owners(const std::vector<Owner> &owners)
    {
        write_owner_file(path(kOwnerFileName), owners);
        program.owners = owner_table(owners);
    }
    // Writes the bond file and opens it in the program.
    bool open_bonds(const std::vector<BondRecord> &records, const std::string &name = "FAMILY.BND")
    {
        write_bytes(path(name), bond_file_bytes_marked(records));
        return static_cast<bool>(program.open_bond_file(name));
    }
    // The open bond file behind a FaultyFile the test can make refuse.
    FaultyFile *make_bond_file_faulty()
    {
        auto raw = open_random_file(path(program.bond_file_name), OpenMode::ReadWrite);
        if (!raw)
            return nullptr;
        auto faulty = std::make_unique<FaultyFile>(std::move(*raw));
        FaultyFile *f = faulty.get();
        program.bond_file = std::make_unique<BondFile>(std::move(faulty));
        return f;
    }
    // Makes the next write of a file fail: a folder takes the file's place.
    void block(std::string_view name)
    {
        std::filesystem::remove(path(name));
        std::filesystem::create_directory(path(name));
    }

    TempDir dir;
    Program program;
};

} // namespace ee::test
