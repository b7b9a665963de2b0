#include "core/accrual_value.h"

namespace ee {

namespace {

// $25 of face value scaled to the bond: value x denomination / 25, rounded half up (exact
// for every denomination, all being multiples of $25).
Cents scaled_to(Cents value_25, int denom)
{
    const Cents num = value_25 * denom;
    return (2 * num + 25) / 50;
}

} // namespace

const AccrualSchedule *fixed_rate_schedule(const Bond &b, const FixedRates &rates)
{
    if (b.deleted() || b.denom <= 0)
        return nullptr;
    auto period = fixed_rate_period_of(b.issue_month, b.issue_year);
    return period ? rates.schedule(*period) : nullptr;
}

std::optional<Cents> fixed_rate_value(const Bond &b, int month, int year, const FixedRates &rates)
{
    const AccrualSchedule *s = fixed_rate_schedule(b, rates);
    if (s == nullptr || month < 1 || month > 12)
        return std::nullopt;
    const int m = months_between({b.issue_year, b.issue_month}, {year, month});
    if (m < kNotPayableMonths)
        return std::nullopt;
    return scaled_to(s->value_25(m), b.denom);
}

YearMonth final_maturity(const Bond &b)
{
    return months_after({b.issue_year, b.issue_month}, kFinalMonth);
}

namespace {

// The bond's worth in each of `count` months from `first`, by value_25(m), its schedule's
// value per $25 m months after issue.
template <class Value25>
std::vector<Cents> months_of(const Bond &b, YearMonth first, int count, Value25 &&value_25)
{
    std::vector<Cents> out;
    if (count <= 0)
        return out;
    out.reserve(static_cast<std::size_t>(count));
    const int m0 = months_between({b.issue_year, b.issue_month}, first);
    const Cents price = purchase_price_cents(b.denom);
    for (int i = 0; i < count; ++i) {
        const int m = m0 + i;
        out.push_back(m < kNotPayableMonths ? price : scaled_to(value_25(m), b.denom));
    }
    return out;
}

} // namespace

std::optional<std::vector<Cents>> fixed_rate_months(const Bond &b, YearMonth first, int count,
                                                    const FixedRates &rates)
{
    const AccrualSchedule *s = fixed_rate_schedule(b, rates);
    if (s == nullptr)
        return std::nullopt;
    return months_of(b, first, count, [s](int m) { return s->value_25(m); });
}

Cents FixedRateMonths::value_25(const AccrualSchedule &s, int months)
{
    // Months past final maturity and a little beyond are kept; anything further (a projection
    // of a bond issued long before its first month) is worked out each time.
    constexpr int kKept = 2 * kFinalMonth;
    if (months < 0 || months >= kKept)
        return s.value_25(months);
    std::vector<Cents> &kept = value_25_[&s];
    if (kept.empty())
        kept.assign(static_cast<std::size_t>(kKept), -1);
    Cents &v = kept[static_cast<std::size_t>(months)];
    if (v < 0)
        v = s.value_25(months);
    return v;
}

std::optional<std::vector<Cents>> FixedRateMonths::operator()(const Bond &b, YearMonth first, int count)
{
    const AccrualSchedule *s = fixed_rate_schedule(b, rates_);
    if (s == nullptr)
        return std::nullopt;
    return months_of(b, first, count, [this, s](int m) { return value_25(*s, m); });
}

} // namespace ee
