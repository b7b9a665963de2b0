#include "reports/printed_reports.h"

#include "reports/report_body.h"

namespace ee::reports {

std::string print_error_message(const char *lead, const platform::PrintError &e)
{
    std::string m = std::string(lead) + "\n\n\nError was " + e.text;
    if (e.number == platform::kInvalidPropertyValue)
        m += std::string("\n\n") + kFontHint;
    return m;
}

namespace {

template <class Run>
Status print_document(const ReportInputs &in, platform::Printer &printer, const char *lead, Run run)
{
    platform::PrintError e =
        printer.begin_document(in.settings.printer_font_name, in.settings.printer_font_size);
    if (!e.ok())
        return Status::fail(print_error_message(lead, e));
    PrintWriter w(printer);
    e = run(w);
    if (!e.ok())
        return Status::fail(print_error_message(lead, e));
    e = printer.end_document();
    if (!e.ok())
        return Status::fail(print_error_message(lead, e));
    return Status::ok();
}

Status print_value_or_interest(const ReportInputs &in, platform::Printer &printer, detail::Cells cells)
{
    // The interest report names itself, as its confirmation does.
    const char *lead = cells == detail::Cells::Interest ? kInterestReportError : kBondReportError;
    return print_document(in, printer, lead, [&](PrintWriter &w) {
        return detail::ValueReport(in, w, cells, detail::Layout::Printed).write();
    });
}

} // namespace

Status print_value_report(const ReportInputs &in, platform::Printer &printer)
{
    return print_value_or_interest(in, printer, detail::Cells::Value);
}

Status print_interest_report(const ReportInputs &in, platform::Printer &printer)
{
    return print_value_or_interest(in, printer, detail::Cells::Interest);
}

Status print_sold_report(const ReportInputs &in, platform::Printer &printer)
{
    return print_document(in, printer, kSoldReportError, [&](PrintWriter &w) {
        return detail::SoldReport(in, w, detail::Layout::Printed).write();
    });
}

} // namespace ee::reports
