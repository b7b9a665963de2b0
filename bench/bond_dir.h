#pragma once

// A program directory for the benchmarks that write bonds: a bond file of given records in a
// fresh directory, opened for writing by a program whose today is given. The run stops
// when the file does not open with every record.

#include "core/bond_file.h"
#include "core/calendar.h"
#include "core/program.h"
#include "tests/support/builders.h"
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace ee::bench {

struct BondDir {
    BondDir(const std::string &file_name, const std::vector<BondRecord> &records, Date today)
    {
        test::write_bond_file(dir / file_name, records);
        p = std::make_unique<Program>(dir.path());
        p->set_today(today);
        if (!p->open_bond_file(file_name) ||
            p->bonds.bond_next_record != static_cast<int>(records.size()) + 1)
            std::abort();
    }
    // Declared before the program, so the program lets go of its files before the directory goes.
    test::TempDir dir{"eevault-bench-"};
    std::unique_ptr<Program> p;
};

} // namespace ee::bench
