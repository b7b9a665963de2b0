#include "reports/ascii_reports.h"

#include "core/calendar.h"
#include "core/maturity.h"
#include "core/text.h"
#include "reports/formats.h"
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

std::string failure_message(const std::string &file_name, const ReportOutcome &outcome)
{
    return outcome.kind == ReportOutcome::Kind::WriteFailed
               ? write_error_message(file_name, outcome.error_text)
               : outcome.error_text;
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
        return detail::ValueReport(in, w, detail::Cells::Value, detail::Layout::File).write();
    });
}

ReportOutcome write_ascii_sold_file(const ReportInputs &in, const std::filesystem::path &file,
                                    const OutputOpener &open)
{
    return write_file(
        file, open, [&](PrintWriter &w) { return detail::SoldReport(in, w, detail::Layout::File).write(); });
}

namespace {

// The maturity file's columns: serial 1-15, issue month 16-18, issue year 21-24 and
// denomination 27-32 as in the ASCII bond file, final maturity 35-42, months left right-aligned
// in 43-54 and the value in 55-66.
constexpr std::size_t kLeftWidth = 12;
constexpr std::size_t kValueWidth = 12;
constexpr std::size_t kLineWidth = 66;

std::string maturity_line(const Bond &b, const MaturityRow &r)
{
    const std::string value = r.worth.has_value() ? format_dollars_cents(r.worth.value, kValueWidth)
                                                  : std::string(no_value_text(r.worth));
    return pad_right(b.serial, 15) + std::string(month_abbrev(b.issue_month)) + "  " +
           pad_left(std::to_string(b.issue_year), 4) + "  " + d6(b.denom) + "  " +
           month_year_text(r.final_maturity) + pad_left(std::to_string(r.months_left), kLeftWidth) +
           pad_left(value, kValueWidth);
}

} // namespace

ReportOutcome write_ascii_maturity_file(const ReportInputs &in, const std::filesystem::path &file,
                                        const OutputOpener &open)
{
    const auto rows = maturity_report_rows(in.bonds, in.lists, in.tables, {in.today.year, in.today.month});
    return write_file(file, open, [&](PrintWriter &w) {
        const std::string title = "Series EE Bond maturities as of " + format_mm_dd_yyyy(in.today);
        w.blanks(static_cast<int>((kLineWidth - title.size()) / 2)).text(title).end();
        w.end();
        w.text("Serial No.     Mon  Year   Denom  " + pad_right("Matures", 8) +
               pad_left("Months Left", kLeftWidth) + pad_left("Value", kValueWidth))
            .end();
        w.end();
        for (const MaturityRow &r : rows)
            w.text(maturity_line(in.bonds[r.index], r)).end();
        w.end();
        const std::string count = std::to_string(rows.size()) + (rows.size() == 1 ? " bond" : " bonds");
        w.text(pad_right(count, kLineWidth - kLeftWidth - kValueWidth) + pad_left("TOTAL", kLeftWidth) +
               format_dollars_cents(maturity_total(rows, in.settings), kValueWidth))
            .end();
        w.end();
        w.text(maturity_footnote(rows, in.settings)).end();
        return w.error();
    });
}

} // namespace ee::reports
