#pragma once

// The printed reports: how a Printer kind is printed (print_report of report_kinds.h) and how
// its errors are worded.

#include "core/status.h"
#include "platform/printer.h"
#include "reports/report_kinds.h"

#include <string>

namespace ee::reports {

inline constexpr const char *kBondReportError = "An error was encountered trying to print the Bond Report:";
inline constexpr const char *kInterestReportError =
    "An error was encountered trying to print the Interest Report:";
inline constexpr const char *kSoldReportError =
    "An error was encountered trying to print the Sold Bond Report:";
inline constexpr const char *kFontHint = "Check User Options panel for valid font and fontsize.";
// The message of a report stopped by an error.
std::string print_error_message(const char *lead, const platform::PrintError &e);

} // namespace ee::reports
