#include "reports/ascii_reports.h"

#include "reports/report_body.h"

namespace ee::reports {

std::string open_error_prompt(const std::string &error_text)
{
    return std::string(kOpenErrorLead) + "\n\n\nError was " + error_text;
}

std::string write_error_message(const std::string &file_name, const std::string &error_text)
{
    return std::string(kWriteErrorLead) + "\n" + file_name + "\n\n\nError was " + error_text;
}

namespace {

template <class Run>
ReportOutcome write_file(const std::filesystem::path &path, const OutputOpener &open, Run run)
{
    auto f = open(path);
    if (!f)
        return ReportOutcome{ReportOutcome::Kind::OpenFailed, f.message()};
    TextFilePrinter printer(**f);
    PrintWriter w(printer);
    platform::PrintError e = run(w);
    // The file is closed whatever happened, so an error leaves no handle behind.
    platform::PrintError closed = printer.end_document();
    if (e.ok())
        e = closed;
    if (!e.ok())
        return ReportOutcome{ReportOutcome::Kind::WriteFailed, e.text};
    return ReportOutcome{};
}

} // namespace

ReportOutcome write_ascii_bond_file(const ReportInputs &in, const std::filesystem::path &file,
                                    const OutputOpener &open)
{
    return write_file(file, open, [&](PrintWriter &w) {
        detail::ValueReport r(in, w, detail::Cells::Value, detail::Layout::File);
        r.run();
        return r.error();
    });
}

ReportOutcome write_ascii_sold_file(const ReportInputs &in, const std::filesystem::path &file,
                                    const OutputOpener &open)
{
    return write_file(file, open, [&](PrintWriter &w) {
        detail::SoldReport r(in, w, detail::Layout::File);
        r.run();
        return r.error();
    });
}

} // namespace ee::reports
