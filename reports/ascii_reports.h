#pragma once

// The ASCII bond file and ASCII sold file: the bond value and sold bond reports written to
// a text file, without pages.

#include "reports/print_line.h"
#include "reports/report_inputs.h"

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

// Create or replace the file and write the report: Done, OpenFailed or WriteFailed. An open
// failure writes nothing; the caller may ask for another name and call again.
ReportOutcome write_ascii_bond_file(const ReportInputs &in, const std::filesystem::path &file,
                                    const OutputOpener &open = create_output_file);
ReportOutcome write_ascii_sold_file(const ReportInputs &in, const std::filesystem::path &file,
                                    const OutputOpener &open = create_output_file);
// The maturity report: the unsold bonds of the report list that have stopped earning or will
// within 12 months, by final maturity, each valued as the value report values it now, with
// the bond count and the total. Every line ends with CR LF.
ReportOutcome write_ascii_maturity_file(const ReportInputs &in, const std::filesystem::path &file,
                                        const OutputOpener &open = create_output_file);

} // namespace ee::reports
