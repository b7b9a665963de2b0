#include "core/accrual.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ee {

namespace {

constexpr std::int64_t kRateBase = 20000; // (1 + rate / 2) = (kRateBase + rate) / kRateBase
constexpr Cents kMaxExactValue = Cents{1} << 30;

// A non-negative integer of up to 384 bits: enough for (2^31)^6 x 22000^5.
class Wide {
public:
    explicit Wide(std::uint32_t v) { limb_[0] = v; }

    void times(std::uint32_t m)
    {
        std::uint64_t carry = 0;
        for (std::uint32_t &l : limb_) {
            const std::uint64_t t = static_cast<std::uint64_t>(l) * m + carry;
            l = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
    }
    void times_power(std::uint32_t m, int n)
    {
        for (int i = 0; i < n; ++i)
            times(m);
    }

    friend bool operator<=(const Wide &a, const Wide &b)
    {
        for (std::size_t i = a.limb_.size(); i-- > 0;) {
            if (a.limb_[i] != b.limb_[i])
                return a.limb_[i] < b.limb_[i];
        }
        return true;
    }

private:
    std::array<std::uint32_t, 12> limb_{};
};

// Whether r - 1/2 <= value x ((kRateBase + rate) / kRateBase) ^ (j / 6), decided exactly:
// both sides are positive, so compare their sixth powers times 2^6 x kRateBase^j,
// (2r - 1)^6 x kRateBase^j <= (2 value)^6 x (kRateBase + rate)^j.
bool rounds_to_at_least(Cents value, int rate, int j, Cents r)
{
    if (r <= 0)
        return true;
    Wide left(static_cast<std::uint32_t>(2 * r - 1));
    left.times_power(static_cast<std::uint32_t>(2 * r - 1), 5);
    left.times_power(static_cast<std::uint32_t>(kRateBase), j);
    Wide right(static_cast<std::uint32_t>(2 * value));
    right.times_power(static_cast<std::uint32_t>(2 * value), 5);
    right.times_power(static_cast<std::uint32_t>(kRateBase + rate), j);
    return left <= right;
}

int checked_rate(int rate)
{
    return std::clamp(rate, 0, kMaxRate);
}

} // namespace

Cents half_year_step(Cents value, int rate)
{
    // value x (base + rate) / base + 1/2, floored: (2 value (base + rate) + base) / (2 base).
    const std::int64_t num = 2 * value * (kRateBase + rate) + kRateBase;
    return num / (2 * kRateBase);
}

long double monthly_factor(int rate, int j)
{
    if (j == 0)
        return 1.0L;
    const long double f = static_cast<long double>(kRateBase + rate) / static_cast<long double>(kRateBase);
    return std::pow(f, static_cast<long double>(j) / 6.0L);
}

Cents month_of_half_year(Cents value, int rate, int j, long double factor)
{
    if (j == 0)
        return value;
    const long double x = static_cast<long double>(value) * factor + 0.5L;
    const Cents r = static_cast<Cents>(std::floor(x));
    if (value < 0 || value > kMaxExactValue)
        return r;
    // long double carries 64 bits, so x is within some 1e-13 of the true value at these
    // magnitudes. Only where its fraction lies that close to a whole number (a near tie)
    // could the rounding go the wrong way; there the integers decide.
    constexpr long double kHair = 1e-6L;
    const long double frac = x - static_cast<long double>(r);
    if (frac > kHair && frac < 1.0L - kHair)
        return r;
    if (frac <= kHair)
        return rounds_to_at_least(value, rate, j, r) ? r : r - 1;
    return rounds_to_at_least(value, rate, j, r + 1) ? r + 1 : r;
}

AccrualSchedule::AccrualSchedule(int rate, std::optional<int> extension)
    : rate_(checked_rate(rate)), extension_(checked_rate(extension.value_or(rate)))
{
    for (int j = 0; j < 6; ++j) {
        factor_[static_cast<std::size_t>(j)] = monthly_factor(rate_, j);
        extension_factor_[static_cast<std::size_t>(j)] = monthly_factor(extension_, j);
    }
    start_[0] = kPrice25;
    for (int n = 1; n <= kFinalHalfYear; ++n) {
        const int r = n - 1 < kGuaranteeHalfYear ? rate_ : extension_;
        Cents v = half_year_step(start_[static_cast<std::size_t>(n - 1)], r);
        // Twenty years after issue the Treasury makes up any shortfall to twice the price.
        if (n == kGuaranteeHalfYear)
            v = std::max(v, 2 * kPrice25);
        start_[static_cast<std::size_t>(n)] = v;
    }
}

Cents AccrualSchedule::accrued_25(int months) const
{
    const int m = std::clamp(months, 0, kFinalMonth);
    const int n = m / 6, j = m % 6;
    const Cents start = start_[static_cast<std::size_t>(n)];
    if (j == 0)
        return start;
    const bool extended = n >= kGuaranteeHalfYear;
    return month_of_half_year(start, extended ? extension_ : rate_, j,
                              (extended ? extension_factor_ : factor_)[static_cast<std::size_t>(j)]);
}

Cents AccrualSchedule::value_25(int months) const
{
    // Values never fall (rates are not negative), so three months back is never below the
    // price, which is the value in the month of issue.
    if (months < kPenaltyBeforeMonths)
        return accrued_25(std::max(0, months - kPenaltyMonths));
    return accrued_25(months);
}

} // namespace ee
