#pragma once

// The accrual of a Series I bond, per $25 of face value (bought for $25).
//
// A Series I bond earns a composite rate that is set anew at the start of each half-year
// after issue (its semiannual rate periods: the issue month, six months later, ...): the
// fixed rate of its issue period plus twice the semiannual inflation rate last announced
// before the half-year starts plus the fixed rate times that inflation rate,
//     composite = fixed + 2 x inflation + fixed x inflation,
// rounded half up to a hundredth of a percent and never below zero. Within that, the value
// grows as a Series EE bond's does: the value at the start of half-year n + 1 is the start
// of half-year n times (1 + composite / 2), rounded half up to the cent; month j of a
// half-year is its start times (1 + composite / 2) ^ (j / 6), rounded half up. Thirty years
// after issue it stops. Cashed before five years it loses its last three months of
// interest; it cannot be cashed in its first twelve months (six for bonds issued before
// February 2003).
//
// Rates are whole hundredths of a percent, as for Series EE (core/accrual.h), and every
// rounding is decided in exact integers the same way.

#include "core/accrual.h"
#include "core/money.h"
#include "core/rate_table.h"

#include <optional>
#include <vector>

namespace ee {

inline constexpr Cents kSeriesIPrice25 = 2500;
// The largest semiannual inflation rate either way, in hundredths of a percent (20 %).
inline constexpr int kMaxInflationRate = 2000;
// A bond cannot be cashed before it has been held a while: 12 months for issues from
// February 2003 on, 6 months for earlier issues (of Series EE and Series I alike).
inline constexpr YearMonth kTwelveMonthHoldingFrom{2003, 2};
int minimum_holding_months(int issue_month, int issue_year);

// The composite rate of a half-year from the fixed rate (0 to kMaxRate) and the semiannual
// inflation rate (-kMaxInflationRate to kMaxInflationRate), both in hundredths of a percent.
int composite_rate(int fixed, int inflation);

// One Series I bond's life, from the composite rate of each of its half-years as far as the
// inflation rates announced reach (at most the 60 half-years of thirty years).
class ISchedule {
public:
    ISchedule(YearMonth issue, std::vector<int> composites);

    YearMonth issue() const { return issue_; }
    // The composite rates, half-year 0 first.
    const std::vector<int> &composites() const { return composites_; }
    // Months after issue whose value is known: six for each half-year with a rate; from
    // final maturity on, every month.
    bool known(int months) const;
    // What $25 has earned `months` months after issue (0 and up), before any penalty;
    // nothing past the rates known.
    std::optional<Cents> accrued_25(int months) const;
    // Its redemption value then: nothing in the months it cannot be cashed, or past the
    // rates known; under five years the accrued value of three months earlier.
    std::optional<Cents> value_25(int months) const;

private:
    YearMonth issue_;
    std::vector<int> composites_;
    // What $25 has accrued in every month known, worked out once: a valuation of a whole file
    // then costs a look-up per bond.
    std::vector<Cents> accrued_;
    int holding_months_;
};

} // namespace ee
