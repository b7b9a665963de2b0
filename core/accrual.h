#pragma once

// The accrual of a fixed-rate Series EE bond, per $25 of face value (bought for $12.50).
//
// Every six months after issue the value grows by half the annual rate: the value at the
// start of half-year n is the value at the start of half-year n - 1 times (1 + rate / 2),
// rounded half up to the cent. Within a half-year, month j (0 to 5) is worth the
// half-year's starting value times (1 + rate / 2) ^ (j / 6), rounded half up to the cent.
// Twenty years after issue the bond is worth at least twice its price; it then earns for
// ten more years (at the extension rate when one is known, else at its own rate) and
// stops: month 360 holds the last step and every later month keeps its value. Cashed
// before five years, a bond loses its last three months of interest.
//
// Rates are whole hundredths of a percent (350 is 3.50 %), so a half-year's factor is the
// fraction (20000 + rate) / 20000 and every rounding is decided in exact integers.

#include "core/money.h"

#include <array>
#include <optional>

namespace ee {

inline constexpr Cents kPrice25 = 1250;         // the price of $25 of face value
inline constexpr int kMaxRate = 2000;           // 20 %, in hundredths of a percent
inline constexpr int kNotPayableMonths = 12;    // a bond cannot be cashed in its first year
inline constexpr int kPenaltyBeforeMonths = 60; // cashed before five years ...
inline constexpr int kPenaltyMonths = 3;        // ... it loses three months of interest
inline constexpr int kGuaranteeHalfYear = 40;   // twenty years after issue
inline constexpr int kFinalHalfYear = 60;       // thirty years after issue
inline constexpr int kFinalMonth = 6 * kFinalHalfYear;

// One half-year's step: value x (1 + rate / 2), rounded half up to the cent.
Cents half_year_step(Cents value, int rate);

// Month j (0 to 5) of a half-year that starts at value: value x (1 + rate / 2) ^ (j / 6),
// rounded half up to the cent. factor is that power as computed in long double (see
// monthly_factor); it decides every rounding that is not within a hair of a tie, and the
// rest are decided exactly, by comparing the sixth powers in integers. value must be 0 to
// 2^30 cents, far above what $25 can grow to in thirty years at 20 %.
Cents month_of_half_year(Cents value, int rate, int j, long double factor);
long double monthly_factor(int rate, int j);

// The whole life of one issue period's bonds: the value of $25 of face value in every
// month after issue, from its rate and the extension rate for years 20 to 30.
class AccrualSchedule {
public:
    // rate and extension must be 0 to kMaxRate.
    explicit AccrualSchedule(int rate, std::optional<int> extension = std::nullopt);

    // What $25 has earned by `months` months after issue (0 and up), before any penalty.
    Cents accrued_25(int months) const;
    // Its redemption value then: accrued_25 of three months earlier when cashed before five
    // years (never below the price). Months before 12, when the bond cannot be cashed, are
    // the caller's to refuse.
    Cents value_25(int months) const;

private:
    int rate_;
    int extension_;
    std::array<Cents, kFinalHalfYear + 1> start_{};
    std::array<long double, 6> factor_{};           // the rate's monthly factors, j = 0 .. 5
    std::array<long double, 6> extension_factor_{}; // the same for years 20 to 30
};

} // namespace ee
