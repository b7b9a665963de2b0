#pragma once

// The report kinds, valued as Program's report_kind holds them: the report window offers 0 to
// 8, the command line every kind. Each kind's row (its window control, command-line name,
// output and runner) is in reports/report_kinds.h; the grid logic of grids/ builds the first
// four.

namespace ee {

enum class ReportKind : int {
    ViewValue = 0,
    ViewInterest = 1,
    ViewSold = 2,
    ViewFuture = 3,
    AsciiBond = 4,
    AsciiSold = 5,
    PrintValue = 6,
    PrintSold = 7,
    PrintInterest = 8,
    PrintFuture = 9, // the future value projection's printout, which its grid's Print button prints
};

constexpr int stored_kind(ReportKind k)
{
    return static_cast<int>(k);
}

} // namespace ee
