/*
 * Fills the grid of the sold bond report: a row for each sold bond, with subtotals by sale year
 * and totals by owner or for the whole list. build_sold walks sold_order once and keeps two
 * running sums, ytd and total, which two lambdas write out and reset. It relies on the list being
 * sorted by sale month, or by owner and then sale month, since a group closes as soon as the year
 * or owner changes.
 */
#include "core/calendar.h"
#include "core/money.h"
#include "reports/grid_builders.h"

#include <algorithm>

namespace ee::reports {

namespace {

// The sell amount, the interest and their totals.
constexpr const char *kAmountMask = "$####.00";

using namespace detail;

void build_sold(const ReportRequest &rq, GridReport &r)
{
    r.layout = GridLayout::Plain;
    const ReportLists &l = rq.lists;
    const bool owner_info = rq.settings.owner_info == 1;

    r.caption = "SOLD BOND INTEREST REPORT";
    r.geometry.window_left = 1400;
    r.geometry.window_width = 7200;
    r.geometry.grid_left = 0;
    r.geometry.grid_width = 7000;
    r.control(Control::Label1) = {"", true};

    GridCells &g = r.grid;
    const int count = std::max(l.sold_count, 0);
    // The list's rows, grown by one for every total and owner row on the way.
    g.reset(1, 8);
    g.fixed_rows = 1;
    g.fixed_cols = 0;
    set_bond_headings(g);
    const std::array<std::pair<int, const char *>, 4> more{{
        {600, "Sell Month"},
        {600, "Sell Year"},
        {950, "Sell Amount"},
        {950, "Interest"},
    }};
    // The index c - 4 pairs a grid column with its entry, so column 6 takes entry 2, "Sell Amount"
    // with width 950.
    for (int c = 4; c < 8; ++c) {
        g.col_width[static_cast<std::size_t>(c)] = more[static_cast<std::size_t>(c - 4)].first;
        g.set(0, c, more[static_cast<std::size_t>(c - 4)].second);
    }
    for (int c : {1, 2, 4, 5})
        g.col_alignment[static_cast<std::size_t>(c)] = kCentre;
    for (int c : {3, 6, 7})
        g.col_alignment[static_cast<std::size_t>(c)] = kRight;

    Cents ytd = 0;
    Cents total = 0;
    int sell_year = 0;
    // Starting from the first bond's year keeps the loop from writing a YTD row before that bond.
    if (const Bond *first = listed_bond(rq.bonds, l.sold_order, 1))
        sell_year = first->sell_year;
    std::string current_owner;

    auto ytd_row = [&] {
        const int row = g.add_row();
        g.set(row, 5, "YTD");
        g.set(row, 6, "TOTAL     ");
        g.set(row, 7, format_mask(ytd, kAmountMask));
        ytd = 0;
    };
    auto close_owner = [&] {
        // A year change just before may already have written and cleared ytd, and this test then
        // avoids a second, zero YTD row.
        if (ytd > 0)
            ytd_row();
        const int row = g.add_row();
        g.set(row, 3, "     ");
        if (owner_info)
            g.set(row, 4, "owner");
        g.set(row, 5, "total");
        g.set(row, 6, "interest ");
        g.set(row, 7, format_mask(total, kAmountMask));
        ytd = 0;
        total = 0;
    };

    for (int i = 1; i <= count; ++i) {
        const Bond *b = listed_bond(rq.bonds, l.sold_order, i);
        if (b == nullptr)
            continue;
        // Has to come before the owner check, so that the old year's YTD row stands above the
        // owner's total. Interest of 10.00 and 5.00 in 1995 and 2.00 in 1996, for one owner, gives
        // YTD 15.00, YTD 2.00 and a total of 17.00.
        if (b->sell_year != sell_year) {
            ytd_row();
            sell_year = b->sell_year;
        }
        if (owner_info && b->owner != current_owner) {
            // Before the first owner heading there is no group to close.
            if (!current_owner.empty())
                close_owner();
            const int row = g.add_row();
            g.set(row, 0, rq.owners.by_code(b->owner).name);
            g.set(row, 1, "******");
            g.set(row, 2, "Owner");
            current_owner = b->owner;
        }
        const int row = g.add_row();
        set_bond_columns(g, row, *b);
        g.set(row, 4, std::string(month_abbrev(b->sell_month)));
        g.set(row, 5, std::to_string(b->sell_year));
        g.set(row, 6, format_mask(cents_of(b->sell_price), kAmountMask));
        // The sums add the same cents that the row shows, so the totals agree with the printed
        // column.
        const Cents interest = cents_of(b->sell_interest);
        g.set(row, 7, format_mask(interest, kAmountMask));
        ytd = add_cents(ytd, interest);
        total = add_cents(total, interest);
        sell_year = b->sell_year;
    }
    // Closes the last group, which no later bond would do. With no sold bonds it still writes one
    // total row, of zero.
    close_owner();
}

} // namespace

ReportResult sold_grid(const ReportRequest &rq, PrintWriter *)
{
    ReportResult out;
    out.grid = blank_report(rq);
    build_sold(rq, out.grid);
    return out;
}

} // namespace ee::reports
