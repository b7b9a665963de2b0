#pragma once

// Program states for the grid tests: a small table for the period November 1995 to April
// 1996 with the values the cases need, and helpers to list bonds as the report window does.

#include "core/program.h"
#include "reports/grid_report.h"
#include "reports/report_kinds.h"
#include "reports/report_lists.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/builders.h"

#include <string>
#include <vector>

namespace ee::reports::testing {

using reports::testing::make_bond;
using reports::testing::sold_bond;

// Table rows 1980 to 1996; the file's last issue year is 1995.
inline void fill_table(Program &p)
{
    p.today = Date{1995, 12, 4};
    p.period = Period::starting(1995, 11);
    p.rate = RateTable();
    p.rate.resize(17);
    p.rate.rate_last_issue_year = 1995;
    const float march_1990[] = {45.20f, 45.45f, 45.70f, 45.95f, 46.20f, 46.45f};
    const float june_1985[] = {25.05f, 25.25f, 25.45f, 25.65f, 25.85f, 26.05f};
    for (int k = 0; k < 6; ++k) {
        p.rate.set(1990 - 1980, k * 12 + 2, march_1990[k]);
        p.rate.set(1985 - 1980, k * 12 + 5, june_1985[k]);
    }
    // June 1994 has no value in the first two months of the period.
    for (int k = 2; k < 6; ++k)
        p.rate.set(1994 - 1980, k * 12 + 5, 25.10f);
    p.rate.set(1996 - 1980, 0, 25.00f); // a row past the last year: never used
    p.owners = OwnerTable();
    p.owners.owner.insert(p.owners.owner.begin(),
                          {test::make_owner("John Q Public", "123-45-6789", "", "", "", "", "1", "", ""),
                           test::make_owner("Ann Other", "111-22-3333", "", "", "", "", "2", "", "")});
    p.settings = Settings();
    p.printer_available = true;
}

inline void set_bonds(Program &p, const std::vector<Bond> &bonds)
{
    p.bonds.clear();
    p.bonds.latest_issue_year = 1980;
    p.bonds.latest_issue_month = 1;
    p.bonds.latest_denom = 50;
    for (const Bond &b : bonds) {
        p.bonds.append(b);
        if (b.live_unsold())
            p.bonds.note_issue_date(b);
    }
    p.bonds.bond_last = p.bonds.size() - 1;
}

// The grid report of the kind, built from the lists as GO builds it for the window.
inline GridReport grid_of(const Program &p, const ReportLists &lists, ReportKind kind)
{
    return build_grid(report_kind_info(kind), report_request(kind, p, lists)).grid;
}

// The same from the report lists as the report window makes them.
inline GridReport listed_report(const Program &p, ReportKind kind)
{
    return grid_of(p, reports::testing::lists_of(p), kind);
}

// The six totals under the month columns.
inline std::vector<std::string> totals(const GridReport &r)
{
    std::vector<std::string> out;
    for (int k = 0; k < 6; ++k)
        out.push_back(r.control(total_control(k)).text);
    return out;
}

// Four unsold bonds: $1000 of March 1990 (904.00 to 929.00), $75 of June 1985 (37.58 to
// 39.08), $100 of January 1996 (after the table) and $200 of June 1994 (no value in the
// first two months, then 100.40); two owners.
inline std::vector<Bond> four_bonds()
{
    return {make_bond("A1", 1000, 3, 1990, "00"), make_bond("B1", 75, 6, 1985, "01"),
            make_bond("C1", 100, 1, 1996, "00"), make_bond("D1", 200, 6, 1994, "01")};
}

// Three sold bonds: March 1994 (interest 41.20), August 1994 (14.48), February 1995 (10.12);
// the first two of owner 00, the last of owner 01.
inline std::vector<Bond> three_sold()
{
    return {sold_bond("S1", 200, 7, 1987, 3, 1994, 141.20f, 41.20f, "00"),
            sold_bond("S2", 100, 5, 1988, 8, 1994, 64.48f, 14.48f, "00"),
            sold_bond("S3", 50, 1, 1990, 2, 1995, 35.12f, 10.12f, "01")};
}

// A serial as the bond list holds it, blank-padded to 15 characters.
inline std::string serial(const char *s)
{
    std::string out(s);
    out.resize(15, ' ');
    return out;
}

inline std::vector<std::string> row_of(const GridReport &r, int row)
{
    std::vector<std::string> out;
    for (int c = 0; c < r.grid.cols(); ++c)
        out.push_back(r.grid.cell(row, c));
    return out;
}

} // namespace ee::reports::testing
