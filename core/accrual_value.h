#pragma once

// Valuing a bond from its fixed rate, for any month up to its final maturity. The choice
// between the redemption table and the fixed rate is the valuation's (core/valuation.h).

#include "core/bond_file.h"
#include "core/calendar.h"
#include "core/fixed_rates.h"
#include "core/money.h"
#include "core/rate_table.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace ee {

// The accrual schedule of a Series EE bond whose value follows from a fixed rate: a live bond
// issued from May 2005 whose issue period has a rate. Nothing otherwise (the table alone
// values it).
const AccrualSchedule *fixed_rate_schedule(const Bond &b, const FixedRates &rates);
// The schedule of a live Series I bond whose issue period has a fixed rate; nothing otherwise.
const ISchedule *series_i_schedule(const Bond &b, const FixedRates &rates);

// The bond's redemption value in (month, year) from its rates: a Series EE bond's fixed rate,
// a Series I bond's fixed rate and the inflation rates. Nothing when they give no value: no
// schedule (see above), a month before the issue month, one of the months after issue when a
// bond cannot be cashed, or one past the inflation rates known.
std::optional<Cents> fixed_rate_value(const Bond &b, int month, int year, const FixedRates &rates);

// The month the bond stops earning: thirty years after issue (forty for a Series E bond
// issued before December 1965).
YearMonth final_maturity(const Bond &b);

// For a projection: the bond's worth in each of `count` months from `first`, its redemption
// value where it can be cashed and its purchase price in the months before (not yet issued,
// or in its first year). Nothing when the bond has no fixed-rate schedule. A Series I bond
// grows past the inflation rates known at its latest composite rate.
std::optional<std::vector<Cents>> fixed_rate_months(const Bond &b, YearMonth first, int count,
                                                    const FixedRates &rates);

// fixed_rate_months for many bonds at once: each schedule's value per $25 in a month after
// issue is worked out once, so the bonds of one issue period cost about one bond's work.
// Gives exactly what fixed_rate_months gives. Holds a reference to rates.
class FixedRateMonths {
public:
    explicit FixedRateMonths(const FixedRates &rates) : rates_(rates) {}
    std::optional<std::vector<Cents>> operator()(const Bond &b, YearMonth first, int count);

private:
    Cents value_25(const AccrualSchedule &s, int months);
    const ISchedule &projected(const ISchedule &s);

    const FixedRates &rates_;
    // Per schedule, value_25 by months after issue; -1 where not yet worked out.
    std::unordered_map<const AccrualSchedule *, std::vector<Cents>> value_25_;
    // Per Series I schedule, the same schedule grown to thirty years at its latest rate.
    std::unordered_map<const ISchedule *, ISchedule> projected_;
};

} // namespace ee
