// The maturity report: the unsold bonds of the report list that have stopped earning or will
// within 12 months, by final maturity, each valued as the value report values it now, with
// the bond count and the total; on screen (ViewMaturity) and as a file (AsciiMaturity).

#include "core/maturity.h"
#include "core/money.h"
#include "core/text.h"
#include "reports/formats.h"
#include "reports/grid_builders.h"

namespace ee::reports {

namespace {

using namespace detail;

// The rows: those of the report list (report_order 1 .. report_count, in report order)
// within kMaturityReportMonths.
std::vector<MaturityRow> maturity_report_rows(const ReportRequest &rq)
{
    const ReportLists &lists = rq.lists;
    const std::size_t n =
        std::min(static_cast<std::size_t>(std::max(lists.report_count, 0)) + 1, lists.report_order.size());
    const std::vector<int> order(lists.report_order.begin() + (n > 0 ? 1 : 0),
                                 lists.report_order.begin() + static_cast<std::ptrdiff_t>(n));
    return maturity_rows(rq.bonds, order, kMaturityReportMonths, rq.tables, {rq.today.year, rq.today.month});
}

constexpr const char *kMaturityLabel = "BONDS THAT HAVE STOPPED EARNING OR STOP WITHIN 12 MONTHS";
// Column 6 (the value) lies under the third total of the value report's six.
constexpr int kValueColumn = 6;
constexpr int kValueTotal = kValueColumn - 4;

// The file's columns: serial 1-15, issue month 16-18, issue year 21-24 and denomination 27-32
// as in the ASCII bond file, final maturity 35-42, months left right-aligned in 43-54 and the
// value in 55-66. Every line ends with CR LF.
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

ReportResult maturity_grid(const ReportRequest &rq, PrintWriter *)
{
    ReportResult out;
    out.grid = blank_report(rq);
    GridReport &r = out.grid;
    r.caption = "BOND MATURITY REPORT";
    // The window and the grid keep the geometry blank_report gives, the value report's.
    r.control(Control::Label1) = {kMaturityLabel, true};

    const auto rows = maturity_report_rows(rq);
    GridCells &g = r.grid;
    g.reset(static_cast<int>(rows.size()) + 1, 7);
    g.fixed_rows = 1;
    g.fixed_cols = 0;
    set_bond_headings(g);
    const std::pair<int, const char *> headings[] = {
        {1000, "Final Maturity"}, {800, "Months Left"}, {1200, "Value"}};
    for (int c = 4; c < 7; ++c) {
        g.col_width[static_cast<std::size_t>(c)] = headings[c - 4].first;
        g.set(0, c, headings[c - 4].second);
    }
    g.col_alignment[1] = g.col_alignment[2] = g.col_alignment[4] = kCentre;
    for (int c : {3, 5, 6})
        g.col_alignment[static_cast<std::size_t>(c)] = kRight;

    int row = 0;
    for (const MaturityRow &m : rows) {
        const Bond &b = rq.bonds[m.index];
        set_bond_columns(g, ++row, b);
        g.set(row, 4, month_year_text(m.final_maturity));
        g.set(row, 5, std::to_string(m.months_left));
        g.set(row, kValueColumn,
              m.worth.has_value() ? format_dollars_cents(m.worth.value)
                                  : std::string(no_value_text(m.worth)));
    }

    r.control(Control::totalbox) = {"TOTALS:", true};
    r.control(total_control(kValueTotal)) = {format_dollars_cents(maturity_total(rows, rq.settings)), true};
    r.control(Control::bondcntcap) = {"Bond Count", true};
    r.control(Control::bondcntno) = {format_digits(static_cast<long long>(rows.size())), true};
    r.control(Control::totcap) = {maturity_footnote(rows, rq.settings), true};
    return out;
}

ReportResult maturity_file(const ReportRequest &rq, PrintWriter *lines)
{
    ReportResult out;
    if (!lines)
        return out;
    PrintWriter &w = *lines;
    const auto rows = maturity_report_rows(rq);
    const std::string title = "Series EE Bond maturities as of " + format_mm_dd_yyyy(rq.today);
    w.blanks(static_cast<int>((kLineWidth - title.size()) / 2)).text(title).end();
    w.end();
    w.text("Serial No.     Mon  Year   Denom  " + pad_right("Matures", 8) +
           pad_left("Months Left", kLeftWidth) + pad_left("Value", kValueWidth))
        .end();
    w.end();
    for (const MaturityRow &r : rows)
        w.text(maturity_line(rq.bonds[r.index], r)).end();
    w.end();
    const std::string count = std::to_string(rows.size()) + (rows.size() == 1 ? " bond" : " bonds");
    w.text(pad_right(count, kLineWidth - kLeftWidth - kValueWidth) + pad_left("TOTAL", kLeftWidth) +
           format_dollars_cents(maturity_total(rows, rq.settings), kValueWidth))
        .end();
    w.end();
    w.text(maturity_footnote(rows, rq.settings)).end();
    out.error = w.error();
    return out;
}

} // namespace ee::reports
