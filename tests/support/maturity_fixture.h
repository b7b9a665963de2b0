#pragma once

// The bonds and table the maturity tests share: a table for DEC 2018 - MAY 2019 of issue
// years 1980 to 2019, and a bond file with bonds that stopped earning long ago, stop this
// month or soon, have no value or no table, earn a fixed rate, are sold or deleted. Today is
// 24 December 2026 for the cases, past the table's period.

#include "core/bond_file.h"
#include "core/calendar.h"
#include "core/program.h"
#include "core/status.h"
#include "tests/support/builders.h"

#include <filesystem>
#include <vector>

namespace ee::test {

inline constexpr Date kMaturityToday{2026, 12, 24};

// The $50 value of issue month m of year y in period month k: 25 + (2019 - y) + m / 100 +
// k / 10; none for June 1997, nor for issue year 2019 (not yet payable).
inline TableSpec maturity_table()
{
    TableSpec t;
    t.start_year = 2018;
    t.start_month = 12;
    t.year_count = 40;
    t.first_year = 1980;
    t.last_year = 2019;
    t.header_fill = ' ';
    t.value = [](int y, int m, int k) {
        if (y == 2019 || (y == 1997 && m == 6))
            return 0.0f;
        return 25.0f + static_cast<float>(2019 - y) + static_cast<float>(m) / 100.0f +
               static_cast<float>(k) / 10.0f;
    };
    return t;
}

// In file order (records 1 to 10).
inline std::vector<BondRecord> maturity_bonds()
{
    BondRecord deleted = bond_record("l100000006ee", 100, 4, 1986);
    deleted.status_flag = 'D';
    return {
        bond_record("L100000001EE", 50, 3, 1985),   // stopped MAR 2015
        bond_record("C100000002EE", 100, 12, 1996), // stops this month, DEC 2026
        bond_record("C100000003EE", 100, 1, 1997),  // stops next month
        bond_record("R100000004EE", 200, 6, 1997),  // no value in the table
        sold_for(bond_record("S100000005EE", 100, 3, 1985), 4, 2000, 9000),
        deleted,
        bond_record("V100000007EE", 5000, 3, 1985), // stopped with the first, listed after it
        bond_record("L100000008EE", 50, 12, 2006),  // fixed rate 3.60 %: DEC 2036
        bond_record("N100000009EE", 100, 11, 2025), // after the table, no rate: No Table
        bond_record("X100000010EE", 1000, 1, 1998), // thirteen months left
    };
}

// The table as eevault.rat and the bonds as FAMILY.BND in dir.
inline void write_maturity_dir(const std::filesystem::path &dir)
{
    write_rate_file(dir / "eevault.rat", maturity_table());
    write_bond_file(dir / "FAMILY.BND", maturity_bonds());
}

// The table and bonds above written in the program's directory, the table opened and
// FAMILY.BND open: the first failure, or ok.
inline Status open_maturity_files(Program &p)
{
    write_maturity_dir(p.dir);
    if (Status st = p.open_rate_table(); !st)
        return st;
    return p.open_bond_file("FAMILY.BND");
}

} // namespace ee::test
