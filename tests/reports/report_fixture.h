#pragma once

// A small program state the report tests share: a table for November 1995, three unsold
// bonds (one issued after the table's last year), three sold bonds over 1994 and 1995,
// and two owners.

#include "core/program.h"
#include "reports/report_kinds.h"
#include "reports/report_lists.h"
#include "tests/support/builders.h"

#include <string>

namespace ee::reports::testing {

using test::make_bond;

inline Bond sold_bond(std::string serial, int denom, int issue_month, int issue_year, int sell_month,
                      int sell_year, float price, float interest, std::string owner)
{
    return test::sold(make_bond(std::move(serial), denom, issue_month, issue_year, std::move(owner)),
                      sell_month, sell_year, price, interest);
}

// Period November 1995 to April 1996, today 4 December 1995.
inline void fill_fixture(Program &p)
{
    p.today = Date{1995, 12, 4};
    p.period = Period::starting(1995, 11);
    p.rate.resize(17); // 1980 .. 1996, but the last year in the file is 1995
    p.rate.rate_last_issue_year = 1995;
    p.rate.set(1990 - 1980, 0 * 12 + 2, 38.62f); // March 1990, November 1995
    p.rate.set(1990 - 1980, 1 * 12 + 2, 38.80f); // December 1995
    p.rate.set(1985 - 1980, 0 * 12 + 5, 25.05f); // June 1985
    p.rate.set(1985 - 1980, 1 * 12 + 5, 25.23f);
    p.rate.set(1996 - 1980, 0 * 12 + 0, 25.00f); // a row past the last year: never shown

    p.bonds.clear();
    p.bonds.append(make_bond("C100000001EE", 100, 3, 1990, "00"));
    p.bonds.append(make_bond("C100000002EE", 75, 6, 1985, "01"));
    p.bonds.append(make_bond("C100000003EE", 50, 1, 1996, "00"));
    p.bonds.append(sold_bond("S200000001EE", 100, 5, 1988, 8, 1994, 64.48f, 14.48f, "00"));
    p.bonds.append(sold_bond("S200000002EE", 50, 1, 1990, 2, 1995, 35.12f, 10.12f, "01"));
    p.bonds.append(sold_bond("S200000003EE", 200, 7, 1987, 3, 1994, 141.20f, 41.20f, "01"));

    p.owners = OwnerTable();
    p.owners.owner.insert(
        p.owners.owner.begin(),
        {test::make_owner("John Q Public", "123-45-6789", "12 Elm St", "Springfield", "IL", "62701", "1",
                          "Mary Public", "987-65-4321"),
         test::make_owner("Ann Other", "111-22-3333", "", "", "", "", "2", "Bob Other", "")});
    p.settings = Settings();
}

inline MonthSelection months(std::initializer_list<int> ks)
{
    MonthSelection sel{};
    for (int k : ks)
        sel[static_cast<std::size_t>(k)] = true;
    return sel;
}

// The report lists of the program, as the report window makes them.
inline ReportLists lists_of(const Program &p)
{
    ReportLists lists;
    build_report_lists(p.bonds, p.settings, lists);
    return lists;
}

// A File kind's file, written as GO writes it from the lists made now.
inline ReportOutcome write_file(ReportKind kind, const Program &p, const MonthSelection &months,
                                const std::filesystem::path &file,
                                const OutputOpener &open = create_output_file)
{
    const ReportLists lists = lists_of(p);
    return write_report_file(report_kind_info(kind), report_request(kind, p, lists, months), file, open);
}

// A Printer kind printed as GO prints it: its message when it fails.
inline Status print_kind(ReportKind kind, const Program &p, const MonthSelection &months,
                         platform::Printer &printer)
{
    const ReportLists lists = lists_of(p);
    const ReportOutcome o =
        print_report(report_kind_info(kind), report_request(kind, p, lists, months), printer);
    return o.ok() ? Status::ok() : Status::fail(o.error_text);
}

} // namespace ee::reports::testing
