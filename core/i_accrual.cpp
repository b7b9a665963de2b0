/*
 * Works out once, in the constructor, what $25 has accrued in every month the composite rates
 * reach, so that later questions are look-ups. composite_rate() gives the rate of one half-year;
 * ISchedule clamps such rates and chains the half-years, known() guards accrued_25(), and
 * value_25() reads that at a month shifted for the penalty.
 */
#include "core/i_accrual.h"

#include <algorithm>

namespace ee {

namespace {

// a / b rounded down, for a b > 0 and an a of either sign.
std::int64_t floor_div(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    // Division drops the fraction towards zero, which is one too high for a negative a: with fixed
    // 300 and inflation -100, -25000 / 10000 must give -3, not -2, for a composite of 97.
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

} // namespace

int composite_rate(int fixed, int inflation)
{
    const std::int64_t f = std::clamp(fixed, 0, kMaxRate);
    const std::int64_t i = std::clamp(inflation, -kMaxInflationRate, kMaxInflationRate);
    // In hundredths of a percent the product term is f x i / 10000; the whole sum is rounded
    // half up, and f + 2i is whole already.
    const std::int64_t c = f + 2 * i + floor_div(f * i + 5000, 10000);
    return static_cast<int>(std::max<std::int64_t>(c, 0));
}

int minimum_holding_months(int issue_month, int issue_year)
{
    return YearMonth{issue_year, issue_month} < kTwelveMonthHoldingFrom ? 6 : kNotPayableMonths;
}

ISchedule::ISchedule(YearMonth issue, std::vector<int> composites)
    : issue_(issue), composites_(std::move(composites)),
      holding_months_(minimum_holding_months(issue.month, issue.year))
{
    if (composites_.size() > static_cast<std::size_t>(kFinalHalfYear))
        composites_.resize(static_cast<std::size_t>(kFinalHalfYear));
    for (int &c : composites_)
        c = std::clamp(c, 0, composite_rate(kMaxRate, kMaxInflationRate));
    accrued_.reserve(composites_.size() * 6 + 1);
    Cents start = kSeriesIPrice25;
    for (int c : composites_) {
        accrued_.push_back(start);
        for (int j = 1; j < 6; ++j)
            accrued_.push_back(month_of_half_year(start, c, j, monthly_factor(c, j)));
        // Steps from the half-year's start, not from its month 5, so the rounding of single months
        // never carries on.
        start = half_year_step(start, c);
    }
    accrued_.push_back(start);
}

bool ISchedule::known(int months) const
{
    if (months < 0)
        return false;
    return std::min(months, kFinalMonth) <= 6 * static_cast<int>(composites_.size());
}

std::optional<Cents> ISchedule::accrued_25(int months) const
{
    if (!known(months))
        return std::nullopt;
    return accrued_[static_cast<std::size_t>(std::min(months, kFinalMonth))];
}

std::optional<Cents> ISchedule::value_25(int months) const
{
    if (months < holding_months_)
        return std::nullopt;
    // Month 15 reads month 12, so two half-years of rates are enough to value it.
    if (months < kPenaltyBeforeMonths)
        return accrued_25(months - kPenaltyMonths);
    return accrued_25(months);
}

} // namespace ee
