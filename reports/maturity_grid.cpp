/*
 * Fills a GridReport with the maturity report. The rows are worked out first, and the grid, total,
 * bond count and footnote all derive from that one list, so they agree on which bonds are
 * included. Columns 0 to 3 are left to the shared bond helpers; this code adds 4 to 6.
 */
#include "core/maturity.h"
#include "core/money.h"
#include "reports/grid_builders.h"

namespace ee::reports::detail {

namespace {

constexpr const char *kMaturityLabel = "BONDS THAT HAVE STOPPED EARNING OR STOP WITHIN 12 MONTHS";
// Column 6 (the value) lies under the third total of the value report's six.
constexpr int kValueColumn = 6;
constexpr int kValueTotal = kValueColumn - 4;

} // namespace

void build_maturity(const Program &p, GridReport &r)
{
    r.caption = "BOND MATURITY REPORT";
    // The window and the grid keep the geometry blank_report gives, the value report's.
    r.control(Control::Label1) = {kMaturityLabel, true};

    const auto rows =
        maturity_report_rows(p.bonds, p.reports, value_tables(p), {p.today.year, p.today.month});
    GridCells &g = r.grid;
    // One row more than the bonds, for the headings; with no bonds the heading row stands alone.
    g.reset(static_cast<int>(rows.size()) + 1, 7);
    g.fixed_rows = 1;
    g.fixed_cols = 0;
    set_bond_headings(g);
    const std::pair<int, const char *> headings[] = {
        {1000, "Final Maturity"}, {800, "Months Left"}, {1200, "Value"}};
    // headings starts at column 4, so column 6 takes headings[2], "Value".
    for (int c = 4; c < 7; ++c) {
        g.col_width[static_cast<std::size_t>(c)] = headings[c - 4].first;
        g.set(0, c, headings[c - 4].second);
    }
    g.col_alignment[1] = g.col_alignment[2] = g.col_alignment[4] = kCentre;
    for (int c : {3, 5, 6})
        g.col_alignment[static_cast<std::size_t>(c)] = kRight;

    int row = 0;
    for (const MaturityRow &m : rows) {
        const Bond &b = p.bonds[m.index];
        // Counts up before use, so the first bond lands in row 1 under the headings.
        set_bond_columns(g, ++row, b);
        g.set(row, 4, month_year_text(m.final_maturity));
        g.set(row, 5, std::to_string(m.months_left));
        g.set(row, kValueColumn,
              m.worth.has_value() ? format_dollars_cents(m.worth.value)
                                  : std::string(no_value_text(m.worth)));
    }

    r.control(Control::totalbox) = {"TOTALS:", true};
    // Summed from the rows, not from the cell texts, which may hold words in place of an amount.
    r.control(total_control(kValueTotal)) = {format_dollars_cents(maturity_total(rows, p.settings)), true};
    r.control(Control::bondcntcap) = {"Bond Count", true};
    r.control(Control::bondcntno) = {format_digits(static_cast<long long>(rows.size())), true};
    r.control(Control::totcap) = {maturity_footnote(rows, p.settings), true};
}

} // namespace ee::reports::detail
