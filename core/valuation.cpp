#include "core/valuation.h"

#include "core/accrual.h"
#include "core/program.h"
#include "core/text.h"

#include <algorithm>
#include <cmath>

namespace ee {

ValueTables value_tables(const Program &p)
{
    return ValueTables{p.rate, p.period, p.fixed_rates, &p.series_tables};
}

Cents purchase_price(const Bond &b)
{
    return purchase_price_cents(b.series, b.denom);
}

std::uint64_t same_value_key(const Bond &b)
{
    // An issue month is 1 to 12 in any record that can have a value; twelve bits of it keep
    // any other apart as well.
    return (static_cast<std::uint64_t>(static_cast<std::uint16_t>(b.issue_year)) << 48) |
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(b.issue_month) & 0xFFFu) << 36) |
           (static_cast<std::uint64_t>(b.series) << 32) | static_cast<std::uint32_t>(b.denom);
}

bool can_be_cashed(int issue_month, int issue_year, int month, int year)
{
    return months_between({issue_year, issue_month}, {year, month}) >=
           minimum_holding_months(issue_month, issue_year);
}

int months_left(const Bond &b, YearMonth month)
{
    return months_between(month, final_maturity(b));
}

bool stopped_earning(const Bond &b, YearMonth month)
{
    return months_left(b, month) <= 0;
}

std::optional<YearMonth> report_value_month(const Period &period, YearMonth today)
{
    if (period.offset_of(today.month, today.year) >= 0)
        return today;
    const YearMonth last = period.month_at(5);
    if (months_between(last, today) > 0)
        return last;
    return std::nullopt;
}

const char *no_value_text(const BondValue &v)
{
    switch (v.absent) {
    case NoValue::None:
        break;
    case NoValue::NoTable:
        return "No Table";
    case NoValue::NoEntry:
        return "No Value";
    case NoValue::NoMonth:
        return "-";
    }
    return "";
}

BondValue Valuer::value(const ValueRequest &r) const
{
    const Bond &b = r.bond;
    // Filled in place: a valuation of every bond of a full file is asked millions of times.
    BondValue v;
    switch (r.basis) {
    case ValueBasis::TableEntry:
        from_table(v, b, r.month, false);
        break;
    case ValueBasis::Report:
        from_table(v, b, r.month, true);
        break;
    case ValueBasis::TableOrRate:
        from_table_or_rate(v, b, r.month);
        break;
    case ValueBasis::Now:
        now(v, b, r.month);
        break;
    }
    v.purchase_price = purchase_price(b);
    const YearMonth issue{b.issue_year, b.issue_month};
    const int held = months_between(issue, r.month);
    const bool payable = held >= minimum_holding_months(b.issue_month, b.issue_year);
    v.not_yet_payable = !payable;
    v.under_five_years =
        payable && held < kPenaltyBeforeMonths && (b.series == Series::EE || b.series == Series::I);
    v.stopped_earning = held >= interest_months(b.series, issue);
    return v;
}

Valuer::Table Valuer::table_of(const Bond &b) const
{
    if (b.series == Series::EE)
        return {t_.rate, t_.period};
    static const SeriesTable kNone; // tables given without the other series' ones
    const SeriesTable &s = t_.series ? (*t_.series)[static_cast<std::size_t>(b.series)] : kNone;
    return {s.table, s.period};
}

NoValue Valuer::table_absence(const Bond &b) const
{
    return b.issue_year > table_of(b).rate.rate_last_issue_year ? NoValue::NoTable : NoValue::NoEntry;
}

std::optional<Cents> Valuer::final_value(const Bond &b, YearMonth month) const
{
    if (b.series != Series::E && b.series != Series::SN)
        return std::nullopt;
    const YearMonth final_month = final_maturity(b);
    if (months_between(final_month, month) < 0)
        return std::nullopt;
    const Table t = table_of(b);
    for (int k = 0; k < 6; ++k) {
        if (months_between(final_month, t.period.month_at(k)) < 0)
            continue;
        const Cents v = value_in_period_month(t.rate, b.issue_month, b.issue_year, b.denom, k);
        if (v != 0)
            return v;
    }
    return std::nullopt;
}

void Valuer::from_table(BondValue &v, const Bond &b, YearMonth month, bool report) const
{
    v.month = month;
    const Table t = table_of(b);
    if (t.rate.rate_year_count == 0 && b.series != Series::EE && !b.deleted()) {
        v.absent = NoValue::NoTable; // the series has no table file
        return;
    }
    const int k = t.period.offset_of(month.month, month.year);
    if (b.deleted() || k < 0)
        return; // no month of the period: nothing, not even the price
    // The reports know the table's rows by its last issue year; SELL's preset reads the entry.
    const bool no_table = report && b.issue_year > t.rate.rate_last_issue_year;
    v.value = no_table ? 0 : value_in_period_month(t.rate, b.issue_month, b.issue_year, b.denom, k);
    v.interest = subtract_cents(v.value, purchase_price(b));
    if (v.value != 0) {
        v.source = ValueSource::Table;
        v.absent = NoValue::None;
    } else {
        v.absent = no_table ? NoValue::NoTable : table_absence(b);
    }
}

void Valuer::from_table_or_rate(BondValue &v, const Bond &b, YearMonth month) const
{
    v.month = month;
    if (b.deleted())
        return;
    const bool in_period = table_of(b).period.offset_of(month.month, month.year) >= 0;
    if (in_period) {
        from_table(v, b, month, false);
        if (v.has_value())
            return;
        v.value = v.interest = 0;
    }
    auto valued = [&](ValueSource source, Cents c) {
        v.source = source;
        v.absent = NoValue::None;
        v.value = c;
        v.interest = subtract_cents(c, purchase_price(b));
    };
    if (auto c = final_value(b, month))
        return valued(ValueSource::Table, *c);
    if (auto c = fixed_rate_value(b, month.month, month.year, t_.fixed_rates))
        return valued(ValueSource::Computed, *c);
    v.absent = in_period ? table_absence(b) : NoValue::NoMonth;
}

void Valuer::now(BondValue &v, const Bond &b, YearMonth today) const
{
    // Past the table's period a fixed rate still gives this month's value.
    const Table t = table_of(b);
    if (t.period.offset_of(today.month, today.year) < 0) {
        from_table_or_rate(v, b, today);
        if (v.has_value())
            return;
        // A series without a table: no month of one to fall back on.
        if (t.rate.rate_year_count == 0 && b.series != Series::EE) {
            v.absent = NoValue::NoTable;
            return;
        }
    }
    const std::optional<YearMonth> m = report_value_month(t.period, today);
    if (!m) {
        v = BondValue{};
        return;
    }
    from_table_or_rate(v, b, *m);
}

bool Valuer::valued_by_rate(const Bond &b) const
{
    if (b.deleted())
        return false;
    return b.series == Series::E || b.series == Series::SN ||
           fixed_rate_schedule(b, t_.fixed_rates) != nullptr ||
           series_i_schedule(b, t_.fixed_rates) != nullptr;
}

std::optional<std::vector<Cents>> Valuer::rate_months(const Bond &b, YearMonth first, int count) const
{
    if (b.deleted() || (b.series != Series::E && b.series != Series::SN))
        return rate_months_(b, first, count);
    // A Series E bond or savings note grows no more: each month holds the value it has then,
    // or the last one known (its purchase price before any is).
    std::vector<Cents> out;
    out.reserve(static_cast<std::size_t>(std::max(count, 0)));
    Cents last = purchase_price(b);
    for (int i = 0; i < count; ++i) {
        const BondValue v = value({b, months_after(first, i), ValueBasis::TableOrRate});
        if (v.has_value())
            last = v.value;
        out.push_back(last);
    }
    return out;
}

std::optional<int> yield_of(const Bond &b, const BondValue &v)
{
    const int held = months_between({b.issue_year, b.issue_month}, v.month);
    if (!v.has_value() || held <= 0 || v.purchase_price <= 0 || !in_range(v.value) || v.value <= 0)
        return std::nullopt;
    const double growth = static_cast<double>(v.value) / static_cast<double>(v.purchase_price);
    const double yearly = 2.0 * (std::pow(growth, 6.0 / held) - 1.0);
    if (!std::isfinite(yearly) || std::fabs(yearly) > 100.0)
        return std::nullopt;
    return static_cast<int>(std::floor(yearly * 10000.0 + 0.5));
}

std::string yield_text(std::optional<int> yield)
{
    if (!yield)
        return "-";
    const int y = *yield;
    const int a = y < 0 ? -y : y;
    return (y < 0 ? "-" : "") + std::to_string(a / 100) + "." + two_digits(a % 100);
}

namespace {

// Whether the series' rule adds interest every month (else every six months).
bool accrues_monthly(const Bond &b)
{
    return b.series == Series::I ||
           (b.series == Series::EE && months_between(kMonthlyEEFrom, {b.issue_year, b.issue_month}) >= 0);
}

} // namespace

Accrual Valuer::next_accrual(const Bond &b, YearMonth month) const
{
    Accrual out;
    const YearMonth issue{b.issue_year, b.issue_month};
    const int final_age = interest_months(b.series, issue);
    const int age = months_between(issue, month);
    if (b.deleted() || age >= final_age)
        return out; // Stopped
    auto value_at = [&](int a) { return value({b, months_after(issue, a), ValueBasis::TableOrRate}); };
    const BondValue now = value_at(std::max(age, 0));
    // The last rise seen up to this month, for a six-monthly rule: within the months known
    // just before it.
    std::optional<int> last_rise;
    Cents before = now.has_value() ? now.value : 0;
    for (int a = std::max(age, 0), seen = 0; a > 0 && seen < 6 && now.has_value(); --a, ++seen) {
        const BondValue v = value_at(a - 1);
        if (!v.has_value())
            break;
        if (v.value < before) {
            last_rise = a;
            break;
        }
        before = v.value;
    }
    for (int a = std::max(age, 0) + 1; a <= final_age; ++a) {
        const BondValue v = value_at(a);
        if (!v.has_value() || !now.has_value()) {
            // Past what the program can value: the rule.
            int next = a;
            if (!accrues_monthly(b)) {
                const int phase = last_rise ? *last_rise % 6 : 0;
                while (next % 6 != phase)
                    ++next;
            }
            // The last interest is added at final maturity, whatever the six-monthly rhythm.
            next = std::min(next, final_age);
            out.how = NextAccrual::ByRule;
            out.month = months_after(issue, next);
            return out;
        }
        if (v.value > now.value) {
            out.how = NextAccrual::Known;
            out.month = months_after(issue, a);
            return out;
        }
    }
    return out; // earns nothing more before its final maturity
}

} // namespace ee
