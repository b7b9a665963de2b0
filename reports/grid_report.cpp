/*
 * Builds the value and interest reports as plain data and writes finished grid reports as text.
 * value_grid starts from an empty report in the settings' colours; build_value_or_interest then
 * sizes the grid, walks the unsold list once and fills a row for each bond it finds, keeping
 * running totals that end up in the controls. List positions count from 1 here, and grid row 0
 * holds the headings. The grid has to be sized by reset before it is filled, because reset clears
 * what was there.
 */
#include "reports/grid_report.h"

#include "core/calendar.h"
#include "core/money.h"
#include "core/valuation.h"
#include "reports/grid_builders.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace ee::reports {

namespace {

// Indexed by the value of Control, so the order must follow the enum exactly; a name out of place
// would label another control's text.
constexpr std::array<std::string_view, kControlCount> kControlNames{
    "Label1",      "col1tot",    "col2tot",    "col3tot",     "col4tot",    "col5tot",
    "col6tot",     "totalbox",   "bondcntcap", "bondcntno",   "purchcap",   "purchamt",
    "totcap",      "monthenter", "yearenter",  "amountenter", "monthlabel", "yearlabel",
    "amountlabel", "msglabel",   "gobutton",   "printbutton",
};

constexpr const char *kValueLabel = "BOND VALUE FOR REDEMPTION MONTHS";
constexpr const char *kInterestLabel = "BOND INTEREST FOR REDEMPTION MONTHS";
constexpr const char *kIncludesPrice =
    "         Totals include purchase price for bonds purchased after table range.";
constexpr const char *kExcludesPrice =
    "Totals do NOT include purchase price for bonds purchased after table range.";

} // namespace

std::string_view control_name(Control c)
{
    const auto i = static_cast<std::size_t>(c);
    return i < kControlNames.size() ? kControlNames[i] : std::string_view();
}

// Negative counts become 0. Widths and alignments are reset along with the cells, so callers set
// them afterwards; the fixed counts and heading_height stay as they were.
void GridCells::reset(int rows, int cols)
{
    rows_ = std::max(rows, 0);
    cols_ = std::max(cols, 0);
    cells_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), std::string());
    col_width.assign(static_cast<std::size_t>(cols_), -1);
    col_alignment.assign(static_cast<std::size_t>(cols_), kLeft);
    fixed_alignment.assign(static_cast<std::size_t>(cols_), kLeft);
}

int GridCells::add_row()
{
    // Cells are stored row by row, so growing the vector at the end leaves the rows above in
    // place. The old row count is the new row's number: with 3 rows the call returns 3 and leaves
    // 4.
    cells_.resize(cells_.size() + static_cast<std::size_t>(cols_));
    return rows_++;
}

const std::string &GridCells::cell(int row, int col) const
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::string empty;
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
        return empty;
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
                  static_cast<std::size_t>(col)];
}

void GridCells::set(int row, int col, std::string text)
{
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
        return;
    cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col)] =
        std::move(text);
}

int report_owner_groups(const BondList &bonds, const ReportLists &l)
{
    // Counts runs, not different owners: owners A, A, B, A give 3 groups. A position that names no
    // bond is passed over without ending a run.
    int groups = 0;
    const Bond *previous = nullptr;
    for (int i = 1; i <= l.report_count; ++i) {
        const Bond *b = detail::listed_bond(bonds, l.report_order, i);
        if (b == nullptr)
            continue;
        if (previous == nullptr || b->owner != previous->owner)
            ++groups;
        previous = b;
    }
    return groups;
}

namespace detail {

// Checks both the position within the order and the bond number found there. The pointer leads
// into bonds, so it is good only as long as that list is.
const Bond *listed_bond(const BondList &bonds, const std::vector<int> &order, int position)
{
    if (position < 0 || static_cast<std::size_t>(position) >= order.size())
        return nullptr;
    const int b = order[static_cast<std::size_t>(position)];
    if (b < 0 || b >= bonds.size())
        return nullptr;
    return &bonds[b];
}

GridReport blank_report(const ReportRequest &rq)
{
    GridReport r;
    r.back_colour = rq.settings.grid_back_color;
    r.fore_colour = rq.settings.grid_fore_color;
    return r;
}

// The grid must already have at least four columns: set ignores a column outside the grid, but
// col_width is indexed without a check.
void set_bond_headings(GridCells &g)
{
    g.heading_height = 500; // two lines of text
    const std::array<std::pair<int, const char *>, 4> headings{{
        {1400, "      Serial              Number"},
        {600, "Issue Month"},
        {600, "Issue Year"},
        {800, "Denom- ination"},
    }};
    for (int c = 0; c < 4; ++c) {
        g.col_width[static_cast<std::size_t>(c)] = headings[static_cast<std::size_t>(c)].first;
        g.set(0, c, headings[static_cast<std::size_t>(c)].second);
    }
}

std::array<std::string, 3> issue_columns(const Bond &b)
{
    return {std::string(month_abbrev(b.issue_month)), std::to_string(b.issue_year),
            "$" + std::to_string(b.denom)};
}

void set_bond_columns(GridCells &g, int row, const Bond &b)
{
    g.set(row, 0, b.serial);
    auto issue = issue_columns(b);
    for (int c = 0; c < 3; ++c)
        g.set(row, c + 1, std::move(issue[static_cast<std::size_t>(c)]));
}

namespace {

void build_value_or_interest(const ReportRequest &rq, GridReport &r)
{
    const bool value = rq.kind == ReportKind::ViewValue;
    const ReportLists &l = rq.lists;
    const bool by_owner = rq.settings.sort_sequence == 3;
    const bool price_counts = rq.settings.totals_include_price == 0;

    r.caption = value ? "BOND VALUE REPORT" : "BOND INTEREST REPORT";
    r.geometry.window_left = 0;
    r.geometry.window_width = 9630;
    r.geometry.grid_left = 0;
    r.geometry.grid_width = 9500;
    r.control(Control::Label1) = {value ? kValueLabel : kInterestLabel, true};

    std::array<Cents, 6> total{};
    std::array<Cents, 6> subtotal{};
    Cents price_total = 0;

    const int count = std::max(l.report_count, 0);
    GridCells &g = r.grid;
    // One heading row, one row per list position and, when sorted by owner, one subtotal per
    // group: 5 bonds in 2 groups need 5 + 1 + 2 = 8 rows. set silently drops text for a row beyond
    // these.
    g.reset(count + 1 + (by_owner ? report_owner_groups(rq.bonds, rq.lists) : 0), 10);
    g.fixed_rows = 1;
    g.fixed_cols = 0;
    set_bond_headings(g);
    // The six months of the table's period, one column each.
    std::array<YearMonth, 6> months;
    for (int k = 0; k < 6; ++k) {
        const YearMonth ym = months[static_cast<std::size_t>(k)] = rq.tables.period.month_at(k);
        g.col_width[static_cast<std::size_t>(4 + k)] = 950;
        g.set(0, 4 + k, "    " + std::string(month_abbrev(ym.month)) + "       " + std::to_string(ym.year));
    }
    g.col_alignment[1] = g.col_alignment[2] = kCentre;
    for (int c = 3; c < 10; ++c)
        g.col_alignment[static_cast<std::size_t>(c)] = kRight;

    // Starting from the first bond's owner keeps the loop from writing a subtotal above that bond.
    std::string current_owner;
    if (const Bond *first = listed_bond(rq.bonds, l.report_order, 1))
        current_owner = first->owner;
    // The last row written; it is advanced just before each write, so row 0 stays the heading.
    int row = 0;
    // Names current_owner, so it must run before that changes to the next owner, and clears the
    // sums for the next group.
    auto subtotal_row = [&] {
        ++row;
        g.set(row, 0, rq.owners.by_code(current_owner).name);
        g.set(row, 1, "******");
        g.set(row, 2, "Owner");
        g.set(row, 3, "Subtotal");
        for (int k = 0; k < 6; ++k) {
            g.set(row, 4 + k, format_mask(subtotal[static_cast<std::size_t>(k)], "########"));
            subtotal[static_cast<std::size_t>(k)] = 0;
        }
    };

    // Bonds of one issue month, year and denomination show the same cells and add the same
    // amounts, and a bond file holds many of them: each such row is worked out once.
    struct Line {
        // The serial in column 0 is left out because it belongs to the single bond, not to the
        // shared line.
        std::array<std::string, 9> cells; // columns 1 to 9
        std::array<Cents, 6> counted{};   // what each month adds to the totals
    };
    std::unordered_map<std::uint64_t, Line> lines;
    const Valuer valuer(rq.tables);
    auto line_of = [&](const Bond &b) -> const Line & {
        // The reference returned stays good while later keys are added, as an unordered_map does
        // not move its elements when it grows.
        auto [it, added] = lines.try_emplace(same_value_key(b));
        Line &line = it->second;
        if (!added)
            return line;
        auto issue = issue_columns(b);
        std::move(issue.begin(), issue.end(), line.cells.begin());
        for (int k = 0; k < 6; ++k) {
            const auto i = static_cast<std::size_t>(k);
            const BondValue v = valuer.value({b, months[i], ValueBasis::Report});
            if (!v.has_value()) {
                line.cells[3 + i] = no_value_text(v);
                // Without a value a bond counts at its purchase price in the value report only.
                line.counted[i] = value && price_counts ? v.purchase_price : 0;
                continue;
            }
            const Cents amount = value ? v.value : v.interest;
            line.cells[3 + i] = format_mask(amount, "$####.00");
            line.counted[i] = amount;
        }
        return line;
    };

    for (int i = 1; i <= count; ++i) {
        const Bond *b = listed_bond(rq.bonds, l.report_order, i);
        if (b == nullptr)
            continue;
        if (by_owner && b->owner != current_owner) {
            subtotal_row();
            current_owner = b->owner;
        }
        // Added for each bond found, in both reports and whether or not the totals include the
        // price.
        price_total = add_cents(price_total, purchase_price(*b));
        ++row;
        const Line &line = line_of(*b);
        g.set(row, 0, b->serial);
        for (int c = 1; c < 10; ++c)
            g.set(row, c, line.cells[static_cast<std::size_t>(c - 1)]);
        // A shared line is still added once per bond: three alike bonds counting 5000 cents each
        // in a month add 15000.
        for (std::size_t k = 0; k < 6; ++k) {
            total[k] = add_cents(total[k], line.counted[k]);
            subtotal[k] = add_cents(subtotal[k], line.counted[k]);
        }
    }
    // No change of owner follows the last group, so its subtotal is written here; an empty list
    // gets none.
    if (by_owner && count > 0)
        subtotal_row();

    for (int k = 0; k < 6; ++k)
        r.control(total_control(k)) = {format_mask(total[static_cast<std::size_t>(k)], "$#######"), true};
    r.control(Control::totalbox) = {"TOTALS:", true};
    r.control(Control::bondcntcap) = {"Bond Count", true};
    r.control(Control::purchcap) = {"Purchase Price", true};
    r.control(Control::bondcntno) = {format_digits(l.report_count), true};
    r.control(Control::purchamt) = {format_mask(price_total, "$#######"), true};
    // The interest report leaves totcap hidden: a bond without a value adds 0 there, so there is
    // no price to explain.
    if (value)
        r.control(Control::totcap) = {price_counts ? kIncludesPrice : kExcludesPrice, true};
}

} // namespace

} // namespace detail

ReportResult value_grid(const ReportRequest &rq, PrintWriter *)
{
    ReportResult out;
    out.grid = detail::blank_report(rq);
    detail::build_value_or_interest(rq, out.grid);
    return out;
}

std::string grid_report_text(const GridReport &r)
{
    std::string out = r.caption + "\n";
    const GridCells &g = r.grid;
    for (int row = 0; row < g.rows(); ++row) {
        for (int c = 0; c < g.cols(); ++c) {
            if (c > 0)
                out += '\t';
            out += g.cell(row, c);
        }
        out += '\n';
    }
    out += '\n';
    // Relies on the listed controls coming first in the enum; the entry labels, the message line
    // and the buttons follow them and are left out.
    for (int i = 0; i < kListedControls; ++i) {
        const auto c = static_cast<Control>(i);
        const ControlState &s = r.control(c);
        if (!s.visible)
            continue;
        out += control_name(c);
        out += '\t';
        out += s.text;
        out += '\n';
    }
    return out;
}

} // namespace ee::reports
