#include "reports/printed_reports.h"

#include "core/text.h"
#include "reports/report_body.h"

namespace ee::reports {

ReportInputs report_inputs(const Program &p, const MonthSelection &months)
{
    return ReportInputs{p.bonds, p.reports, p.rate, p.period, p.settings, p.owners, p.today, months};
}

SinkError TextPagePrinter::put(int column, std::string_view text)
{
    if (column > 0 && line_chars_ + 1 < static_cast<std::size_t>(column)) {
        line_.append(static_cast<std::size_t>(column) - 1 - line_chars_, ' ');
        line_chars_ = static_cast<std::size_t>(column) - 1;
    }
    line_ += text;
    line_chars_ += length_1252(text);
    open_ = true;
    return {};
}

SinkError TextPagePrinter::end_line()
{
    text_ += line_;
    text_ += '\n';
    line_.clear();
    line_chars_ = 0;
    open_ = false;
    return {};
}

SinkError TextPagePrinter::new_page()
{
    if (open_)
        end_line();
    text_ += "\f\n";
    return {};
}

SinkError TextPagePrinter::end_document()
{
    if (open_)
        end_line();
    return {};
}

std::string print_error_message(const char *lead, const SinkError &e)
{
    std::string m = std::string(lead) + "\n\n\nError was " + e.text;
    if (e.number == kInvalidPropertyValue)
        m += std::string("\n\n") + kFontHint;
    return m;
}

namespace {

class PrinterPages : public detail::Pages {
public:
    explicit PrinterPages(ReportPrinter &p) : p_(p) {}
    int lines_per_page() override { return p_.lines_per_page(); }
    SinkError new_page() override { return p_.new_page(); }

private:
    ReportPrinter &p_;
};

template <class Run>
Status print_document(const ReportInputs &in, ReportPrinter &printer, const char *lead, Run run)
{
    SinkError e = printer.begin_document(in.settings.printer_font_name, in.settings.printer_font_size);
    if (!e.ok())
        return Status::fail(print_error_message(lead, e));
    PrintWriter w(printer);
    PrinterPages pages(printer);
    e = run(w, pages);
    if (!e.ok())
        return Status::fail(print_error_message(lead, e));
    e = printer.end_document();
    if (!e.ok())
        return Status::fail(print_error_message(lead, e));
    return Status::ok();
}

Status print_value_or_interest(const ReportInputs &in, ReportPrinter &printer, detail::Cells cells)
{
    return print_document(in, printer, kBondReportError, [&](PrintWriter &w, detail::Pages &pages) {
        detail::ValueReport r(in, w, cells, &pages);
        r.run();
        return r.error();
    });
}

} // namespace

Status print_value_report(const ReportInputs &in, ReportPrinter &printer)
{
    return print_value_or_interest(in, printer, detail::Cells::Value);
}

Status print_interest_report(const ReportInputs &in, ReportPrinter &printer)
{
    return print_value_or_interest(in, printer, detail::Cells::Interest);
}

Status print_sold_report(const ReportInputs &in, ReportPrinter &printer)
{
    return print_document(in, printer, kSoldReportError, [&](PrintWriter &w, detail::Pages &pages) {
        detail::SoldReport r(in, w, &pages);
        r.run();
        return r.error();
    });
}

} // namespace ee::reports
