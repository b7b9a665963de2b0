#include "core/accrual_value.h"
#include "core/calendar.h"
#include "core/money.h"
#include "core/text.h"
#include "core/valuation.h"
#include "reports/grid_builders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>

namespace ee::reports {

namespace {

constexpr double kRateA = 0.075;
constexpr double kRateB = 0.06;
constexpr double kRateC = 0.04;
constexpr double kExtraRate = 0.04;
constexpr int kLastMonth = kProjectionMonths - 1;
constexpr int kYears = 20;
constexpr int kMaxAmount = 5000;

// Integer assignment of a typed number rounds half to even; values far outside any range
// the checks accept are kept as they are, so they are refused rather than wrapped.
double whole_number(std::string_view text)
{
    const double v = val(text);
    if (!(std::fabs(v) < 1e15))
        return v;
    return std::nearbyint(v); // the default rounding mode rounds half to even
}

std::string pad7(const std::string &s)
{
    return pad_left(s, 7);
}

} // namespace

InterestClass interest_class(int issue_year, int issue_month)
{
    if (issue_year > 1992 && issue_month > 2)
        return InterestClass::C;
    if (issue_year > 1985 && issue_month > 10)
        return InterestClass::B;
    if (issue_year > 1984 && issue_month > 10)
        return InterestClass::A;
    if (issue_year > 1982 && issue_month > 2)
        return InterestClass::C;
    return InterestClass::B;
}

MonthAmounts extra_purchases(int start, double amount)
{
    MonthAmounts extra{};
    if (start < 0)
        start = 0;
    for (int m = start; m <= kLastMonth; ++m)
        extra[static_cast<std::size_t>(m)] = amount;
    for (int m = start; m < kLastMonth; ++m) {
        const double e = extra[static_cast<std::size_t>(m)];
        extra[static_cast<std::size_t>(m + 1)] += e + e * kExtraRate / 12;
    }
    return extra;
}

namespace detail {

void fill_future_cells(GridReport &r)
{
    const Projection &pr = r.projection;
    for (int m = 0; m < kProjectionMonths; ++m) {
        const double shown = pr.sum[static_cast<std::size_t>(m)] + pr.extra[static_cast<std::size_t>(m)];
        r.grid.set(m / 12 + 1, m % 12 + 1, format_mask(whole_dollar_cents(shown), "#####"));
    }
}

GridReport build_future(const ReportRequest &rq)
{
    GridReport r = blank_report(rq);
    r.layout = GridLayout::Projection;
    r.caption = "BOND FUTURE VALUE REPORT";
    r.geometry.window_left = 0;
    r.geometry.window_width = 9630;
    r.geometry.grid_left = 840;
    r.geometry.grid_width = 8860;
    r.geometry.grid_height = 5070;

    Projection &pr = r.projection;
    pr.first_year = rq.tables.period.period_start_year;

    GridCells &g = r.grid;
    g.reset(kYears + 1, 13);
    g.fixed_rows = 1;
    g.fixed_cols = 1;
    r.control(Control::Label1) = {"BOND FUTURE VALUE PROJECTIONS", true};
    g.set(0, 0, "YEAR");
    g.col_width[0] = 520;
    for (int c = 1; c <= 12; ++c) {
        g.col_width[static_cast<std::size_t>(c)] = 655;
        g.fixed_alignment[static_cast<std::size_t>(c)] = kCentre;
        g.col_alignment[static_cast<std::size_t>(c)] = kRight;
        g.set(0, c, std::string(month_abbrev(c)));
    }
    for (int y = 0; y < kYears; ++y)
        g.set(y + 1, 0, format_digits(pr.first_year + y));

    // The table's six months sit at month indices base .. base + 5 (all inside 0 .. 16).
    const int month = std::clamp(rq.tables.period.period_start_month, 1, 12);
    pr.base = month - 1;
    const int base = pr.base;
    const ReportLists &l = rq.lists;
    const Valuer valuer(rq.tables);
    std::array<YearMonth, 6> months;
    for (int k = 0; k < 6; ++k)
        months[static_cast<std::size_t>(k)] = rq.tables.period.month_at(k);
    // Bonds valued by their rates (and Series E bonds and savings notes, which grow no more):
    // those of one series, issue month and denomination have the same values, so each such
    // group is valued once and its cents summed exactly.
    struct FixedGroup {
        Bond bond;
        long long count = 0;
    };
    std::map<std::tuple<int, int, int, Series>, FixedGroup> fixed_groups;
    // The other bonds' dollars in each month of the period, worked out once for each issue
    // month and denomination and added bond by bond. A month without a value counts the
    // purchase price. An out-of-range value is infinity in dollars: every month it reaches
    // shows stars.
    // Each group of bonds valued alike grows with its class, and only up to its final
    // maturity: a bond that has stopped earning keeps its value.
    struct ClassGroup {
        std::array<double, 6> worth{};
        InterestClass cls = InterestClass::B;
        int final_month = 0; // month index of its final maturity, from January of first_year
        long long count = 0;
    };
    std::unordered_map<std::uint64_t, ClassGroup> class_groups;
    auto class_worth = [&](const Bond &b) -> const std::array<double, 6> & {
        auto [it, added] = class_groups.try_emplace(same_value_key(b));
        ClassGroup &g = it->second;
        if (added) {
            for (int k = 0; k < 6; ++k) {
                const BondValue v =
                    valuer.value({b, months[static_cast<std::size_t>(k)], ValueBasis::Report});
                g.worth[static_cast<std::size_t>(k)] = to_dollars(v.has_value() ? v.value : v.purchase_price);
            }
            g.cls = interest_class(b.issue_year, b.issue_month);
            const YearMonth fm = final_maturity(b);
            g.final_month = (fm.year - pr.first_year) * 12 + fm.month - 1;
        }
        ++g.count;
        return g.worth;
    };
    for (int i = 1; i <= l.report_count; ++i) {
        const Bond *b = listed_bond(rq.bonds, l.report_order, i);
        if (b == nullptr)
            continue;
        // A bond whose fixed rate is known is valued by it in every month, from the table's
        // first month on, instead of growing with a class; a Series E bond or savings note
        // keeps its value.
        if (valuer.valued_by_rate(*b)) {
            FixedGroup &g = fixed_groups[{b->issue_year, b->issue_month, b->denom, b->series}];
            if (g.count++ == 0)
                g.bond = *b;
            if (b->series == Series::EE || b->series == Series::I)
                ++pr.fixed_bonds;
            continue;
        }
        MonthAmounts &table = [&]() -> MonthAmounts & {
            switch (interest_class(b->issue_year, b->issue_month)) {
            case InterestClass::A:
                return pr.class_a;
            case InterestClass::C:
                return pr.class_c;
            default:
                return pr.class_b;
            }
        }();
        const std::array<double, 6> &worth = class_worth(*b);
        for (int k = 0; k < 6; ++k)
            table[static_cast<std::size_t>(base + k)] += worth[static_cast<std::size_t>(k)];
    }

    std::array<Cents, kProjectionMonths> fixed_cents{};
    for (const auto &[key, g] : fixed_groups) {
        const auto worth = valuer.rate_months(g.bond, {pr.first_year, 1}, kProjectionMonths);
        if (!worth)
            continue;
        for (int m = base; m < kProjectionMonths; ++m) {
            const auto i = static_cast<std::size_t>(m);
            const Cents v = (*worth)[i]; // at most a few million dollars, so v x count stays exact
            fixed_cents[i] = add_cents(fixed_cents[i], in_range(v) ? v * g.count : v);
        }
    }
    for (int m = base; m < kProjectionMonths; ++m)
        pr.fixed[static_cast<std::size_t>(m)] = to_dollars(fixed_cents[static_cast<std::size_t>(m)]);

    auto total_at = [&](int m) {
        const auto i = static_cast<std::size_t>(m);
        return pr.class_a[i] + pr.class_b[i] + pr.class_c[i];
    };
    pr.start = 5;
    for (int k = 4; k >= 0; --k)
        if (total_at(base + k) > total_at(base + k + 1))
            pr.start = k;
    // From the start month on, each group's worth grows a month at a time by its class's
    // rate up to its final maturity and stays there after; the classes' sums are the groups'.
    const int from = base + pr.start;
    for (int m = from + 1; m < kProjectionMonths; ++m) {
        const auto i = static_cast<std::size_t>(m);
        pr.class_a[i] = pr.class_b[i] = pr.class_c[i] = 0;
    }
    for (const auto &[key, g] : class_groups) {
        const double rate = g.cls == InterestClass::A ? kRateA : g.cls == InterestClass::C ? kRateC : kRateB;
        MonthAmounts &sum = g.cls == InterestClass::A ? pr.class_a : g.cls == InterestClass::C ? pr.class_c : pr.class_b;
        double worth = g.worth[static_cast<std::size_t>(pr.start)];
        for (int m = from + 1; m < kProjectionMonths; ++m) {
            if (m <= g.final_month)
                worth += worth * rate / 12;
            sum[static_cast<std::size_t>(m)] += worth * static_cast<double>(g.count);
        }
    }
    for (int m = 0; m < kProjectionMonths; ++m)
        pr.sum[static_cast<std::size_t>(m)] = total_at(m) + pr.fixed[static_cast<std::size_t>(m)];
    fill_future_cells(r);
    if (pr.fixed_bonds > 0) {
        pr.footnote = pr.fixed_bonds == 1
                          ? std::string("1 fixed-rate bond valued by its rate; others grow at 7.5, 6 or 4 %.")
                          : std::to_string(pr.fixed_bonds) +
                                " fixed-rate bonds valued by their rates; others grow at 7.5, 6 or 4 %.";
        r.control(Control::totcap) = {pr.footnote, true};
    }

    for (Control c : {Control::monthlabel, Control::yearlabel, Control::amountlabel, Control::msglabel,
                      Control::monthenter, Control::yearenter, Control::amountenter, Control::gobutton})
        r.control(c).visible = true;
    r.control(Control::monthlabel).text = "MONTH";
    r.control(Control::yearlabel).text = "YEAR";
    r.control(Control::amountlabel).text = "AMOUNT";
    r.control(Control::gobutton).text = "&CALC";
    r.control(Control::msglabel).text =
        "To include additional monthly amount, enter monthly amount below and click on CALC.";
    // The first extra purchase is proposed for the month after the latest bond.
    int next_month = rq.bonds.latest_issue_month + 1;
    int next_year = rq.bonds.latest_issue_year;
    if (next_month > 12) {
        next_month = 1;
        ++next_year;
    }
    // CALC takes only the years shown, so a latest bond older than them proposes the first
    // month of the table's period instead: the proposal is always one CALC accepts.
    if (next_year < pr.first_year) {
        next_year = pr.first_year;
        next_month = std::clamp(rq.tables.period.period_start_month, 1, 12);
    }
    r.control(Control::monthenter).text = two_digits(next_month);
    r.control(Control::yearenter).text = std::to_string(next_year);
    // The amount proposed is what a bond of the latest bond's denomination costs.
    Bond like_latest;
    like_latest.denom = rq.bonds.latest_denom;
    r.control(Control::amountenter).text = format_mask(purchase_price(like_latest), "#####");
    r.control(Control::printbutton) = {"&Print", rq.printer_available};
    return r;
}

} // namespace detail

namespace {

// The projection, with CALC run on it when the request gives its entries.
ReportResult projection(const ReportRequest &rq)
{
    ReportResult out;
    out.grid = detail::build_future(rq);
    if (rq.calc) {
        const CalcOutcome c = calc(out.grid, (*rq.calc)[0], (*rq.calc)[1], (*rq.calc)[2]);
        if (!c.ok)
            out.calc_refusal = c.message;
    }
    return out;
}

} // namespace

ReportResult future_grid(const ReportRequest &rq, PrintWriter *)
{
    return projection(rq);
}

ReportResult future_printout(const ReportRequest &rq, PrintWriter *lines)
{
    ReportResult out = projection(rq);
    if (!lines)
        return out;
    for (const PrintLine &l : future_print_lines(out.grid, rq.today)) {
        if (!l.text.empty())
            lines->tab(l.column).text(l.text);
        lines->end();
    }
    out.error = lines->error();
    return out;
}

CalcOutcome calc(GridReport &r, std::string_view month_text, std::string_view year_text,
                 std::string_view amount_text)
{
    const double month = whole_number(month_text);
    const double year = whole_number(year_text);
    const double amount = whole_number(amount_text);
    // The entries hold what was typed, whether CALC takes it or not.
    r.control(Control::monthenter).text = std::string(month_text);
    r.control(Control::yearenter).text = std::string(year_text);
    r.control(Control::amountenter).text = std::string(amount_text);
    ControlState &totcap = r.control(Control::totcap);
    // The footnote of the fixed-rate bonds, when there is one, comes back after a refusal.
    totcap.text = r.projection.footnote;
    if (!totcap.text.empty())
        totcap.visible = true;
    const int first_year = r.projection.first_year;

    CalcOutcome out;
    if (!(month >= 1 && month <= 12))
        out = {false, Control::monthenter, "Invalid month"};
    else if (!(year >= first_year && year <= first_year + kYears - 1))
        out = {false, Control::yearenter, "Invalid year"};
    else if (!(amount >= 0 && amount <= kMaxAmount))
        out = {false, Control::amountenter, "Invalid amount"};
    if (!out.ok) {
        r.geometry.totcap_top = GridGeometry::kTotcapLowTop;
        totcap = {out.message, true};
        return out;
    }

    const int a = static_cast<int>(amount);
    r.control(Control::amountenter).text = std::to_string(a);
    const int start = (static_cast<int>(year) - first_year) * 12 + static_cast<int>(month) - 1;
    r.projection.extra = extra_purchases(start, a);
    detail::fill_future_cells(r);
    return out;
}

std::vector<PrintLine> future_print_lines(const GridReport &r, const Date &today)
{
    std::vector<PrintLine> lines;
    lines.push_back({21, "Series EE Future Value estimates as of " + format_mm_dd_yyyy(today)});
    lines.push_back({});
    std::string months(7, ' ');
    for (int c = 1; c <= 12; ++c)
        months += "    " + r.grid.cell(0, c);
    lines.push_back({1, months});
    lines.push_back({});
    for (int row = 1; row < r.grid.rows(); ++row) {
        std::string line;
        for (int c = 0; c < r.grid.cols(); ++c)
            line += pad7(r.grid.cell(row, c));
        lines.push_back({1, line});
        if (row % 4 == 0)
            lines.push_back({1, std::string(91, '-')});
    }
    return lines;
}

std::string print_lines_text(const std::vector<PrintLine> &lines)
{
    std::string out;
    for (const PrintLine &l : lines) {
        if (!l.text.empty())
            out += std::string(static_cast<std::size_t>(std::max(l.column, 1) - 1), ' ') + l.text;
        out += '\n';
    }
    return out;
}

Status print_future_report(const GridReport &r, const Date &today, const Settings &settings,
                           platform::Printer &printer)
{
    auto failed = [](const platform::PrintError &e) {
        return Status::fail(std::string(kFuturePrintError) + "\n\n\nError was " + e.text);
    };
    platform::PrintError e = printer.begin_document(settings.printer_font_name, settings.printer_font_size);
    if (!e.ok())
        return failed(e);
    for (const PrintLine &l : future_print_lines(r, today)) {
        if (!l.text.empty()) {
            e = printer.text_at(l.column, l.text);
            if (!e.ok())
                return failed(e);
        }
        e = printer.end_line();
        if (!e.ok())
            return failed(e);
    }
    e = printer.end_document();
    if (!e.ok())
        return failed(e);
    return Status::ok();
}

bool note_written_file(GridReport &r, const std::filesystem::path &written)
{
    if (written.empty())
        return false;
    r.control(Control::totcap) = {"Future Value Report written to " + written.string() + ".", true};
    return true;
}

} // namespace ee::reports
