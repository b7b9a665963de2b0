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
AsciiOutcome write_file(const std::filesystem::path &path, const OutputOpener &open, Run run)
{
    auto f = open(path);
    if (!f)
        return AsciiOutcome{AsciiOutcome::Kind::OpenFailed, f.message()};
    TextFileSink sink(**f);
    PrintWriter w(sink);
    SinkError e = run(w);
    // The file is closed whatever happened, so an error leaves no handle behind.
    SinkError closed = sink.finish();
    if (e.ok())
        e = closed;
    if (!e.ok())
        return AsciiOutcome{AsciiOutcome::Kind::WriteFailed, e.text};
    return AsciiOutcome{};
}

} // namespace

AsciiOutcome write_ascii_bond_file(const ReportInputs &in, const std::filesystem::path &file,
                                   const OutputOpener &open)
{
    return write_file(file, open, [&](PrintWriter &w) {
        detail::ValueReport r(in, w, detail::Cells::Value, nullptr);
        r.run();
        return r.error();
    });
}

AsciiOutcome write_ascii_sold_file(const ReportInputs &in, const std::filesystem::path &file,
                                   const OutputOpener &open)
{
    return write_file(file, open, [&](PrintWriter &w) {
        detail::SoldReport r(in, w, nullptr);
        r.run();
        return r.error();
    });
}

} // namespace ee::reports
