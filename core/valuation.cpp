#include "core/valuation.h"

#include "core/accrual.h"
#include "core/program.h"

namespace ee {

ValueTables value_tables(const Program &p)
{
    return ValueTables{p.rate, p.period, p.fixed_rates};
}

Cents purchase_price(const Bond &b)
{
    return purchase_price_cents(b.denom);
}

std::uint64_t same_value_key(const Bond &b)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint16_t>(b.issue_year)) << 48) |
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(b.issue_month)) << 32) |
           static_cast<std::uint32_t>(b.denom);
}

int minimum_holding_months(int issue_month, int issue_year)
{
    const bool twelve = !(YearMonth{issue_year, issue_month} < kTwelveMonthHoldingFrom);
    return twelve ? 12 : 6;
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
    const int held = months_between({b.issue_year, b.issue_month}, r.month);
    const bool payable = held >= minimum_holding_months(b.issue_month, b.issue_year);
    v.not_yet_payable = !payable;
    v.under_five_years = payable && held < kPenaltyBeforeMonths;
    v.stopped_earning = held >= kFinalMonth;
    return v;
}

NoValue Valuer::table_absence(const Bond &b) const
{
    return b.issue_year > t_.rate.rate_last_issue_year ? NoValue::NoTable : NoValue::NoEntry;
}

void Valuer::from_table(BondValue &v, const Bond &b, YearMonth month, bool report) const
{
    v.month = month;
    const int k = t_.period.offset_of(month.month, month.year);
    if (b.deleted() || k < 0)
        return; // no month of the period: nothing, not even the price
    // The reports know the table's rows by its last issue year; SELL's preset reads the entry.
    const bool no_table = report && b.issue_year > t_.rate.rate_last_issue_year;
    v.value = no_table ? 0 : value_in_period_month(t_.rate, b.issue_month, b.issue_year, b.denom, k);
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
    const bool in_period = t_.period.offset_of(month.month, month.year) >= 0;
    if (in_period) {
        from_table(v, b, month, false);
        if (v.has_value())
            return;
        v.value = v.interest = 0;
    }
    if (auto c = fixed_rate_value(b, month.month, month.year, t_.fixed_rates)) {
        v.source = ValueSource::Computed;
        v.absent = NoValue::None;
        v.value = *c;
        v.interest = subtract_cents(*c, purchase_price(b));
        return;
    }
    v.absent = in_period ? table_absence(b) : NoValue::NoMonth;
}

void Valuer::now(BondValue &v, const Bond &b, YearMonth today) const
{
    // Past the table's period a fixed rate still gives this month's value.
    if (t_.period.offset_of(today.month, today.year) < 0) {
        from_table_or_rate(v, b, today);
        if (v.has_value())
            return;
    }
    const std::optional<YearMonth> m = report_value_month(t_.period, today);
    if (!m) {
        v = BondValue{};
        return;
    }
    from_table_or_rate(v, b, *m);
}

bool Valuer::valued_by_rate(const Bond &b) const
{
    return fixed_rate_schedule(b, t_.fixed_rates) != nullptr;
}

std::optional<std::vector<Cents>> Valuer::rate_months(const Bond &b, YearMonth first, int count) const
{
    return rate_months_(b, first, count);
}

} // namespace ee
