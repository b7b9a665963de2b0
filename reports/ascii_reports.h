#pragma once

// The report files: how a File kind's lines are written (write_report_file of report_kinds.h)
// and how their errors are worded.

#include "reports/print_line.h"
#include "reports/report_kinds.h"

#include <filesystem>
#include <string>

namespace ee::reports {

inline constexpr const char *kOpenErrorLead = "An error was encountered trying to open the following file:";
inline constexpr const char *kWriteErrorLead = "An error was encountered trying to write the following file:";
// The prompt of the input box that offers another name after a failed open.
std::string open_error_prompt(const std::string &error_text);
// The message after an error while the lines were written; the file was closed.
std::string write_error_message(const std::string &file_name, const std::string &error_text);
// The message of a run that failed other than by the open: write_error_message for a write
// failure, the outcome's own text otherwise.
std::string failure_message(const std::string &file_name, const ReportOutcome &outcome);

} // namespace ee::reports
