#include "core/accrual_value.h"

namespace ee {

namespace {

// $25 of face value scaled to the bond: value x denomination / 25, rounded half up (exact
// for every denomination, all being multiples of $25).
Cents scaled_to(Cents value_25, int denom)
{
    const Cents num = value_25 * denom;
    // Doubling before the division rounds half up in integers: 1300 cents per $25 at denomination
    // 100 gives (260000 + 25) / 50 = 5200.
    return (2 * num + 25) / 50;
}

} // namespace

const AccrualSchedule *fixed_rate_schedule(const Bond &b, const FixedRates &rates)
{
    if (b.deleted() || b.denom <= 0 || b.series != Series::EE)
        return nullptr;
    auto period = fixed_rate_period_of(b.issue_month, b.issue_year);
    return period ? rates.schedule(*period) : nullptr;
}

const ISchedule *series_i_schedule(const Bond &b, const FixedRates &rates)
{
    if (b.deleted() || b.denom <= 0 || b.series != Series::I)
        return nullptr;
    return rates.series_i_schedule({b.issue_year, b.issue_month});
}

std::optional<Cents> fixed_rate_value(const Bond &b, int month, int year, const FixedRates &rates)
{
    if (month < 1 || month > 12)
        return std::nullopt;
    const int m = months_between({b.issue_year, b.issue_month}, {year, month});
    if (const ISchedule *i = series_i_schedule(b, rates)) {
        const std::optional<Cents> v = i->value_25(m);
        return v ? std::optional<Cents>(scaled_to(*v, b.denom)) : std::nullopt;
    }
    const AccrualSchedule *s = fixed_rate_schedule(b, rates);
    if (s == nullptr || m < kNotPayableMonths)
        return std::nullopt;
    return scaled_to(s->value_25(m), b.denom);
}

YearMonth final_maturity(const Bond &b)
{
    const YearMonth issue{b.issue_year, b.issue_month};
    return months_after(issue, interest_months(b.series, issue));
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
    const Cents price = purchase_price_cents(b.series, b.denom);
    const int holding = minimum_holding_months(b.issue_month, b.issue_year);
    for (int i = 0; i < count; ++i) {
        const int m = m0 + i;
        out.push_back(m < holding ? price : scaled_to(value_25(m), b.denom));
    }
    return out;
}

// A Series I schedule grown to thirty years: each half-year past the inflation rates known
// earns the latest composite rate (the fixed rate alone when none is known yet).
ISchedule projected_schedule(const ISchedule &s, const FixedRates &rates)
{
    std::vector<int> composites = s.composites();
    int latest = composites.empty() ? 0 : composites.back();
    if (composites.empty())
        if (auto p = series_i_period_of(s.issue().month, s.issue().year))
            if (const FixedRate *f = rates.find(*p, RateKind::SeriesI))
                latest = f->rate;
    composites.resize(static_cast<std::size_t>(kFinalHalfYear), latest);
    return ISchedule(s.issue(), std::move(composites));
}

// A Series I bond's worth by its grown schedule, as months_of() gives it.
std::vector<Cents> series_i_months(const Bond &b, YearMonth first, int count, const ISchedule &grown)
{
    return months_of(b, first, count, [&grown](int m) { return grown.value_25(m).value_or(0); });
}

} // namespace

std::optional<std::vector<Cents>> fixed_rate_months(const Bond &b, YearMonth first, int count,
                                                    const FixedRates &rates)
{
    if (const ISchedule *i = series_i_schedule(b, rates)) {
        const ISchedule grown = projected_schedule(*i, rates);
        return series_i_months(b, first, count, grown);
    }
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
    // The key is the schedule's address, so schedules must neither move nor change while this
    // object is in use.
    std::vector<Cents> &kept = value_25_[&s];
    if (kept.empty())
        kept.assign(static_cast<std::size_t>(kKept), -1);
    Cents &v = kept[static_cast<std::size_t>(months)];
    // -1 can mark an empty place because a value per $25 is never below the price.
    if (v < 0)
        v = s.value_25(months);
    return v;
}

const ISchedule &FixedRateMonths::projected(const ISchedule &s)
{
    auto it = projected_.find(&s);
    if (it == projected_.end())
        it = projected_.emplace(&s, projected_schedule(s, rates_)).first;
    return it->second;
}

std::optional<std::vector<Cents>> FixedRateMonths::operator()(const Bond &b, YearMonth first, int count)
{
    if (const ISchedule *i = series_i_schedule(b, rates_)) {
        const ISchedule &grown = projected(*i);
        return series_i_months(b, first, count, grown);
    }
    const AccrualSchedule *s = fixed_rate_schedule(b, rates_);
    if (s == nullptr)
        return std::nullopt;
    return months_of(b, first, count, [this, s](int m) { return value_25(*s, m); });
}

} // namespace ee
