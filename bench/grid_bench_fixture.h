#pragma once

// A full bond file for the grid benchmarks: 32,767 unsold bonds, the most a record number
// can address, over sixteen issue years (the last one after the table) and ten owners, a
// table with some months of no value, and the report lists sorted by owner, so the value
// grid has its owner subtotal rows.

#include "core/bond_file.h"
#include "core/program.h"
#include "reports/report_kinds.h"
#include "reports/report_lists.h"

#include <string>

namespace ee::bench {

inline void fill_grid_program(Program &p)
{
    p.today = Date{1995, 12, 4};
    p.period = Period::starting(1995, 11);
    p.rate.resize(17);
    p.rate.rate_last_issue_year = 1995;
    for (int y = 0; y < 16; ++y)
        for (int c = 0; c < kTableColumns; ++c)
            if ((y * 72 + c) % 37 != 0)
                p.rate.set(y, c, 25.0f + static_cast<float>(y * 72 + c) * 0.01f);
    p.owners = OwnerTable();
    for (int o = 0; o < 10; ++o) {
        Owner owner;
        owner.name = "Owner number " + std::to_string(o);
        p.owners.owner.insert(p.owners.owner.end() - 1, owner);
    }
    p.bonds.clear();
    for (int r = 1; r <= kMaxBondRecords; ++r) {
        Bond b;
        std::string serial = "Q" + std::to_string(100000000 + r) + "EE";
        serial.resize(kSerialWidth, ' ');
        b.serial = serial;
        b.denom = kDenominations[static_cast<std::size_t>(r % 8)];
        b.issue_month = 1 + r % 12;
        b.issue_year = 1981 + r % 16;
        b.owner = owner_code(r % 10);
        p.bonds.append(b);
        p.bonds.note_issue_date(b);
    }
    p.settings.sort_sequence = 3;
    p.printer_available = true;
}

// The report lists of the program, as the report window makes them.
inline reports::ReportLists grid_lists(const Program &p)
{
    reports::ReportLists lists;
    reports::build_report_lists(p.bonds, p.settings, lists);
    return lists;
}

// The grid of a kind, as GO builds it for the grid window.
inline reports::GridReport grid_of(const Program &p, const reports::ReportLists &lists,
                                   reports::ReportKind kind)
{
    return reports::build_grid(reports::report_kind_info(kind), reports::report_request(kind, p, lists)).grid;
}

} // namespace ee::bench
