#include "reports/report_body.h"

#include "core/calendar.h"
#include "core/rate_table.h"
#include "core/text.h"
#include "reports/formats.h"

namespace ee::reports::detail {

namespace {

// Lines each part of a report adds to the page's line count.
constexpr int kHeadingLines = 4;
constexpr int kOwnerHeadingLines = 4;
constexpr int kSubtotalLines = 3;
constexpr int kYtdLines = 3;
constexpr int kTotalInterestLines = 2;
// Lines a page keeps free below the report's own count: the page holds the lines that fit
// in the font less this margin.
constexpr int kPageMargin = 14;

// Print columns (from 1) of the value and interest reports. With the fixed font a bond line
// holds the serial in 1-15, the month in 16-18, the year in 21-24, the denomination in 27-32,
// the purchase price in 33-42, then 11 columns per period month.
constexpr int kSerialColumn = 1; // the serial, and the owner lines
constexpr int kIssueMonthColumn = 16;
constexpr int kOwnerSsnColumn = 51; // "SSN: " on the owner and co-owner lines
constexpr int kBlockEndColumn = 10; // ends an owner heading or subtotal with 9 blanks
constexpr int kSubtotalStartColumn = 20;
constexpr int kSubtotalLabelColumn = 19; // "SUB-TOTALS"
constexpr int kTotalsStartColumn = 25;
constexpr int kTotalsLabelColumn = 23; // "TOTALS"
constexpr int kAmountsColumn = 33;     // the first total, under the purchase price
// Print columns of the sold bond report.
constexpr int kSoldOwnerSsnColumn = 40;
constexpr int kYtdLabelColumn = 50;           // "YTD INTEREST"
constexpr int kTotalInterestLabelColumn = 48; // "TOTAL INTEREST"

// Blanks between the fields of a line.
constexpr int kMonthHeadingGap = 3; // before each month heading: with "NOV 1995", 11 columns
constexpr int kFieldGap = 2;        // before the issue year, the denomination and each cell
constexpr int kTotalGap = 1;        // before each total of a month
constexpr int kAddressGap = 3;      // between the address and the city
constexpr int kZipGap = 2;          // between the state and the ZIP code
constexpr int kSoldTitleIndent = 15;
constexpr int kSellDateGap = 6;
constexpr int kSellPriceGap = 4;
// Widths the owner lines pad their fields to, so the columns after them stay put.
constexpr std::size_t kSsnWidth = 11;
constexpr std::size_t kStateWidth = 2;
constexpr std::size_t kZipWidth = 10;

// The bond at a list position, or null for an index the list does not hold.
const Bond *bond_at(const BondList &bonds, int index)
{
    return index >= 0 && index < bonds.size() ? &bonds[index] : nullptr;
}

bool is_co_owner(const Owner &o)
{
    return trim(o.second_kind) == "1";
}

} // namespace

ReportBody::ReportBody(const ReportRequest &in, PrintWriter &w, Layout layout)
    : in_(in), w_(w), layout_(layout), show_price_(in.settings.show_purchase_price == 1),
      by_owner_(in.settings.sort_sequence == kSortByOwner), owner_info_(in.settings.owner_info == 1)
{
}

bool ReportBody::ok()
{
    if (error_.ok() && w_.failed())
        error_ = w_.error();
    return error_.ok();
}

void ReportBody::heading_done()
{
    if (!ascii() && !limit_known_) {
        page_line_limit_ = w_.lines_per_page() - kPageMargin;
        limit_known_ = true;
    }
    line_count_ = kHeadingLines;
}

bool ReportBody::break_full_page()
{
    return ascii() || line_count_ < page_line_limit_ || page_break();
}

bool ReportBody::page_break()
{
    if (!ok())
        return false;
    w_.new_page();
    if (!ok())
        return false;
    heading();
    return ok();
}

ValueReport::ValueReport(const ReportRequest &in, PrintWriter &w, Cells cells, Layout layout)
    : ReportBody(in, w, layout), cells_(cells), months_(selected_months(in.months)), valuer_(in.tables)
{
}

void ValueReport::heading()
{
    const int n = static_cast<int>(months_.size());
    const char *title =
        cells_ == Cells::Value ? "Series EE Bond listing as of " : "Series EE Bond Interest Report as of ";
    w_.blanks(centring_blanks(n)).text(title).text(format_mm_dd_yyyy(in_.today)).end();
    w_.end();
    w_.text("Serial No.     Mon  Year   Denom");
    if (show_price_)
        w_.text("  PurPrice");
    for (int k : months_) {
        YearMonth ym = in_.tables.period.month_at(k);
        w_.blanks(kMonthHeadingGap).text(month_abbrev(ym.month)).text(str_signed(ym.year));
    }
    w_.end();
    w_.end();
    heading_done();
}

void ValueReport::owner_block(const std::string &code)
{
    const bool closing = code.empty();
    if (!owner_marker_.empty()) {
        w_.tab(kSubtotalStartColumn);
        if (ascii())
            w_.zone();
        if (!months_.empty() || show_price_)
            w_.tab(kSubtotalLabelColumn).text("SUB-TOTALS").tab(kAmountsColumn);
        if (show_price_) {
            w_.text(t10(price_subtotal_));
            price_subtotal_ = 0;
        }
        for (int k : months_)
            w_.blanks(kTotalGap).text(t10(owner_subtotal_[static_cast<std::size_t>(k)]));
        line_count_ += kSubtotalLines;
        w_.tab(kBlockEndColumn);
        owner_subtotal_.fill(0);
    }
    if (closing)
        return;
    // A code that names no owner prints the empty spare entry. Fixed-width fields keep
    // their width so the columns after them stay put.
    const Owner &o = in_.owners.by_code(code);
    w_.tab(kSerialColumn).text("Owner: ").text(o.name);
    w_.tab(kOwnerSsnColumn).text("SSN: ").text(pad_right(o.ssn, kSsnWidth));
    w_.tab(kSerialColumn)
        .text(o.address)
        .blanks(kAddressGap)
        .text(o.city)
        .text(", ")
        .text(pad_right(o.state, kStateWidth))
        .blanks(kZipGap)
        .text(pad_right(o.zip, kZipWidth))
        .end();
    w_.tab(kSerialColumn).text(is_co_owner(o) ? "Co-owner: " : "Beneficiary: ").text(o.second_name);
    w_.tab(kOwnerSsnColumn).text("SSN: ").text(pad_right(o.second_ssn, kSsnWidth));
    w_.tab(kBlockEndColumn);
    line_count_ += kOwnerHeadingLines;
    owner_marker_ = code;
}

const ValueReport::GroupCells &ValueReport::cells_of(const Bond &b)
{
    auto [it, added] = groups_.try_emplace(same_value_key(b));
    GroupCells &g = it->second;
    if (!added)
        return g;
    for (int k : months_) {
        const auto i = static_cast<std::size_t>(k);
        const BondValue v = valuer_.value({b, in_.tables.period.month_at(k), ValueBasis::Report});
        g.valued[i] = v.has_value();
        g.amount[i] = cells_ == Cells::Value ? v.value : v.interest;
        if (g.valued[i])
            g.text[i] = v9(g.amount[i]);
    }
    return g;
}

void ValueReport::cell(const GroupCells &g, Cents price, int k)
{
    const auto i = static_cast<std::size_t>(k);
    w_.blanks(kFieldGap);
    if (!g.valued[i]) {
        // No value in the table: the value report's totals still count what the bond
        // cost unless the settings say not to; the interest report counts nothing.
        w_.text(kBlankCell);
        if (cells_ == Cells::Value && in_.settings.totals_include_price == 0) {
            column_total_[i] = add_cents(column_total_[i], price);
            owner_subtotal_[i] = add_cents(owner_subtotal_[i], price);
        }
        return;
    }
    w_.text(g.text[i]);
    column_total_[i] = add_cents(column_total_[i], g.amount[i]);
    owner_subtotal_[i] = add_cents(owner_subtotal_[i], g.amount[i]);
}

void ValueReport::bond_line(const Bond &b)
{
    w_.tab(kSerialColumn).text(pad_right(b.serial, kSerialWidth));
    // The file puts the month straight after the serial; with a 15-character serial that is
    // column 16 all the same.
    if (!ascii())
        w_.tab(kIssueMonthColumn);
    w_.text(month_abbrev(b.issue_month));
    w_.blanks(kFieldGap).text(std::to_string(b.issue_year));
    w_.blanks(kFieldGap).text(d6(b.denom));
    const Cents price = purchase_price(b);
    if (show_price_) {
        w_.text(p10(price));
        price_total_ = add_cents(price_total_, price);
        price_subtotal_ = add_cents(price_subtotal_, price);
    }
    const GroupCells &g = cells_of(b);
    for (int k : months_)
        cell(g, price, k);
}

bool ValueReport::run()
{
    heading();
    if (!ok())
        return false;
    const auto &order = in_.lists.report_order;
    for (int p = 1; p <= in_.lists.report_count && p < static_cast<int>(order.size()); ++p) {
        const Bond *b = bond_at(in_.bonds, order[static_cast<std::size_t>(p)]);
        if (!b)
            continue;
        if (!break_full_page())
            return false;
        if (by_owner_ && b->owner != owner_marker_)
            owner_block(b->owner);
        bond_line(*b);
        ++line_count_;
        if (!ok())
            return false;
    }
    if (!break_full_page())
        return false;
    if (by_owner_)
        owner_block(std::string());
    w_.tab(kTotalsStartColumn);
    if (ascii())
        w_.zone();
    if (!months_.empty() || show_price_)
        w_.tab(kTotalsLabelColumn).text("TOTALS").tab(kAmountsColumn);
    if (show_price_)
        w_.text(t10(price_total_));
    for (int k : months_)
        w_.blanks(kTotalGap).text(t10(column_total_[static_cast<std::size_t>(k)]));
    return ok();
}

void SoldReport::heading()
{
    w_.blanks(kSoldTitleIndent)
        .text("Series EE Sold Bond listing as of ")
        .text(format_mm_dd_yyyy(in_.today))
        .end();
    w_.end();
    w_.text("Serial No.     Mon  Year   Denom     Sell Date   Sell amount    Interest").end();
    w_.end();
    heading_done();
}

void SoldReport::ytd_line()
{
    w_.end();
    w_.end();
    w_.tab(kYtdLabelColumn).text("YTD INTEREST").text(y11(ytd_interest_)).end();
}

void SoldReport::interest_block()
{
    if (ytd_interest_ > 0) {
        ytd_line();
        if (!ascii())
            w_.end();
        ytd_interest_ = 0;
        line_count_ += kYtdLines;
    }
    // The file's block starts the TOTAL line with a statement of its own: an empty line
    // after the YTD line, or the end of the open bond line. Its total is each owner's own.
    if (ascii())
        w_.end();
    w_.tab(kTotalInterestLabelColumn).text("TOTAL INTEREST").text(y11(total_interest_)).end();
    w_.end();
    line_count_ += kTotalInterestLines;
    if (ascii())
        total_interest_ = 0;
}

void SoldReport::bond_line(const Bond &b)
{
    w_.tab(kSerialColumn).text(pad_right(b.serial, kSerialWidth));
    w_.text(month_abbrev(b.issue_month));
    w_.blanks(kFieldGap).text(std::to_string(b.issue_year));
    w_.blanks(kFieldGap).text(d6(b.denom));
    w_.blanks(kSellDateGap).text(month_abbrev(b.sell_month));
    w_.text("-").text(std::to_string(b.sell_year));
    w_.blanks(kSellPriceGap).text(s10(cents_of(b.sell_price)));
    w_.blanks(kFieldGap).text(s10(cents_of(b.sell_interest)));
}

bool SoldReport::run()
{
    heading();
    if (!ok())
        return false;
    const auto &order = in_.lists.sold_order;
    const int count = std::min(in_.lists.sold_count, static_cast<int>(order.size()) - 1);
    if (count >= 1) {
        if (const Bond *first = bond_at(in_.bonds, order[1]))
            current_sell_year_ = first->sell_year;
    }
    owner_marker_.clear();
    for (int p = 1; p <= count; ++p) {
        const Bond *b = bond_at(in_.bonds, order[static_cast<std::size_t>(p)]);
        if (!b)
            continue;
        if (!break_full_page())
            return false;
        if (b->sell_year != current_sell_year_) {
            ytd_line();
            w_.end();
            ytd_interest_ = 0;
            line_count_ += kYtdLines;
        }
        if (owner_info_ && b->owner != owner_marker_) {
            if (!owner_marker_.empty())
                interest_block();
            const Owner &o = in_.owners.by_code(b->owner);
            w_.text("Owner: ").text(o.name);
            if (ascii())
                w_.end();
            else
                w_.tab(kSoldOwnerSsnColumn).text("SSN: ").text(pad_right(o.ssn, kSsnWidth));
            w_.tab(kBlockEndColumn);
            owner_marker_ = b->owner;
        }
        bond_line(*b);
        Cents interest = cents_of(b->sell_interest);
        ytd_interest_ = add_cents(ytd_interest_, interest);
        total_interest_ = add_cents(total_interest_, interest);
        current_sell_year_ = b->sell_year;
        ++line_count_;
        if (!ok())
            return false;
    }
    if (!break_full_page())
        return false;
    interest_block();
    return ok();
}

} // namespace ee::reports::detail

namespace ee::reports {

namespace {

// A body's lines written to `lines`, in the file's layout for `file_kind` and the printer's
// for every other kind.
template <class Body, class... Extra>
ReportResult body_lines(const ReportRequest &r, PrintWriter *lines, ReportKind file_kind, Extra... extra)
{
    ReportResult out;
    if (!lines)
        return out;
    const detail::Layout layout = r.kind == file_kind ? detail::Layout::File : detail::Layout::Printed;
    out.error = Body(r, *lines, extra..., layout).write();
    return out;
}

} // namespace

ReportResult value_lines(const ReportRequest &r, PrintWriter *lines)
{
    const detail::Cells cells =
        r.kind == ReportKind::PrintInterest ? detail::Cells::Interest : detail::Cells::Value;
    return body_lines<detail::ValueReport>(r, lines, ReportKind::AsciiBond, cells);
}

ReportResult sold_lines(const ReportRequest &r, PrintWriter *lines)
{
    return body_lines<detail::SoldReport>(r, lines, ReportKind::AsciiSold);
}

} // namespace ee::reports
