#pragma once

// The printed bond value, interest and sold bond reports.

#include "core/status.h"
#include "platform/printer.h"
#include "reports/report_inputs.h"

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

// Each prints its report in the printer font of the settings and ends the document. On
// an error the report stops and the status holds the message for the user.
Status print_value_report(const ReportInputs &in, platform::Printer &printer);
Status print_interest_report(const ReportInputs &in, platform::Printer &printer);
Status print_sold_report(const ReportInputs &in, platform::Printer &printer);

} // namespace ee::reports
