/*
 * Writes a report's lines to a file through a PrintWriter over a TextFilePrinter, and words the
 * failures: write_report_file() returns the bare error text with its kind, from which the message
 * functions build what is shown.
 */
#include "reports/ascii_reports.h"

#include "core/calendar.h"

namespace ee::reports {

std::string open_error_prompt(const std::string &error_text)
{
    return std::string(kOpenErrorLead) + "\n\n\nError was " + error_text;
}

std::string write_error_message(const std::string &file_name, const std::string &error_text)
{
    return std::string(kWriteErrorLead) + "\n" + file_name + "\n\n\nError was " + error_text;
}

std::string failure_message(const std::string &file_name, const ReportOutcome &outcome)
{
    return outcome.kind == ReportOutcome::Kind::WriteFailed
               ? write_error_message(file_name, outcome.error_text)
               : outcome.error_text;
}

ReportOutcome write_report_file(const ReportKindInfo &k, const ReportRequest &r,
                                const std::filesystem::path &file, const OutputOpener &open)
{
    auto f = open(file);
    if (!f)
        return ReportOutcome{ReportOutcome::Kind::OpenFailed, f.message(), std::nullopt};
    TextFilePrinter printer(**f);
    PrintWriter w(printer);
    // A kind with no build function writes no lines and goes on to the close with no error.
    platform::PrintError e = k.build ? k.build(r, &w).error : platform::PrintError{};
    // The file is closed whatever happened, so an error leaves no handle behind.
    platform::PrintError closed = printer.end_document();
    // An error from the build outranks one from the close, so the earlier cause is reported; a
    // failed close alone still makes the outcome WriteFailed.
    if (e.ok())
        e = closed;
    if (!e.ok())
        return ReportOutcome{ReportOutcome::Kind::WriteFailed, e.text, std::nullopt};
    return ReportOutcome{};
}

} // namespace ee::reports
