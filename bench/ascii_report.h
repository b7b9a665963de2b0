#pragma once

// The ASCII bond report of every bond of a program and all six months, sorted as its
// settings say, written to a file: what the report window's GO does for that report.

#include "core/program.h"
#include "reports/report_kinds.h"
#include "reports/report_lists.h"

#include <filesystem>

namespace ee::bench {

inline reports::ReportOutcome write_ascii_bond_report(const Program &p, const std::filesystem::path &file)
{
    const reports::MonthSelection all{true, true, true, true, true, true};
    reports::ReportLists lists;
    reports::build_report_lists(p.bonds, p.settings, lists);
    constexpr auto kind = reports::ReportKind::AsciiBond;
    return reports::write_report_file(reports::report_kind_info(kind), reports::report_request(kind, p, lists, all),
                                      file);
}

} // namespace ee::bench
