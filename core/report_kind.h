#pragma once

// The report kinds, valued as Program's report_kind holds them: the report window offers 0 to
// 8 and the maturity report (10, 11), the command line every kind. Each kind's row (its window
// control, command-line name, output and runner) is in reports/report_kinds.h; the grid logic
// of reports/ builds the first four and the maturity grid.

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
    PrintFuture = 9,    // the future value projection's printout, which its grid's Print button prints
    ViewMaturity = 10,  // the bonds that have stopped earning or will within 12 months, on screen
    AsciiMaturity = 11, // the same as an ASCII file
};

constexpr int stored_kind(ReportKind k)
{
    return static_cast<int>(k);
}

} // namespace ee
