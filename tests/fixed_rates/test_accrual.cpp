#include "core/accrual.h"
#include "core/accrual_value.h"
#include "core/fixed_rates.h"
#include "core/valuation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace ee {
namespace {

// Expected values below were worked out apart from this program, in exact decimal
// arithmetic; the two at 59 and 60 months are the Treasury's own (sb200912.asc, a bond
// issued May 2005 in April and May 2010).
struct Case {
    const char *what;
    int rate;
    std::optional<int> extension;
    int months;
    Cents value_25;
};

const Case kCases[] = {
    {"price in the month of issue", 350, {}, 0, 1250},
    {"penalty: three months back is still the price", 350, {}, 2, 1250},
    {"penalty at 59 months (published)", 350, {}, 59, 1469},
    {"no penalty at 60 months (published)", 350, {}, 60, 1487},
    {"low rate just before twenty years", 10, {}, 239, 1290},
    {"low rate jumps to twice the price at 240", 10, {}, 240, 2500},
    {"and earns on it afterwards", 10, {}, 246, 2501},
    {"a tie after the jump: 25.00 x 1.007 is 25.175", 140, {}, 246, 2518},
    {"low rate at thirty years", 10, {}, 360, 2520},
    {"nothing after thirty years", 10, {}, 400, 2520},
    {"a rate above the guarantee before twenty years", 370, {}, 239, 2594},
    {"no adjustment when already above twice the price", 370, {}, 240, 2602},
    {"last month before the final step", 370, {}, 359, 3745},
    {"final step at 360", 370, {}, 360, 3756},
    {"stopped at 361", 370, {}, 361, 3756},
    {"stopped at 480", 370, {}, 480, 3756},
    {"extension rate within a half-year", 10, 270, 243, 2517},
    {"extension rate half-year step", 10, 270, 246, 2534},
    {"extension rate to thirty years", 10, 270, 360, 3271},
    // Already above twice the price at twenty years, with an extension rate unlike its own:
    // the extension starts at 240 months, not a half-year before.
    {"an extension rate starts at twenty years", 370, 250, 240, 2602},
    {"and earns from then on: 26.02 x 1.0125 is 26.345...", 370, 250, 246, 2635},
};

TEST(Accrual, ValuesOfTheRules)
{
    for (const Case &c : kCases) {
        AccrualSchedule s(c.rate, c.extension);
        EXPECT_EQ(s.value_25(c.months), c.value_25) << c.what;
    }
}

TEST(Accrual, PenaltyIsThreeMonthsOfInterestBeforeFiveYearsOnly)
{
    const AccrualSchedule s(350);
    EXPECT_EQ(s.value_25(59), s.accrued_25(56));
    EXPECT_LT(s.value_25(59), s.accrued_25(59));
    EXPECT_EQ(s.value_25(60), s.accrued_25(60));
}

TEST(Accrual, HalfYearStepRoundsTiesUpInExactDecimal)
{
    // 25.00 x 1.001 is exactly 25.025: half up gives 25.03 (a binary double holds 25.0249...).
    EXPECT_EQ(half_year_step(2500, 20), 2503);
    EXPECT_EQ(half_year_step(2500, 19), 2502);  // 25.02375
    EXPECT_EQ(half_year_step(1250, 350), 1272); // 12.71875
    EXPECT_EQ(half_year_step(1250, 0), 1250);
}

TEST(Accrual, MonthWithinHalfYearIsExactAtATie)
{
    // At 4.02 % a half-year grows by 1.0201 = 1.01^2, so three months grow by exactly 1.01:
    // 12.50 x 1.01 = 12.625 is a tie and rounds up. Even a factor one part in 10^15 off either
    // way must not change the result, so the integers decide, not the floating point.
    const long double f = monthly_factor(402, 3);
    for (long double nudge : {1.0L, 1.0L - 1e-15L, 1.0L + 1e-15L}) {
        EXPECT_EQ(month_of_half_year(1250, 402, 3, f * nudge), 1263);
        EXPECT_EQ(month_of_half_year(1251, 402, 3, f * nudge), 1264); // 12.6351
    }
}

Bond fixed_bond(int denom, int month, int year)
{
    Bond b;
    b.serial = "X";
    b.denom = denom;
    b.issue_month = month;
    b.issue_year = year;
    return b;
}

TEST(FixedRateValue, PeriodsAndWhenABondHasNoValue)
{
    FixedRates rates;
    rates.set({{2005, 5}, 350, {}, RateOrigin::Shipped, 0});
    rates.set({{2005, 11}, 320, {}, RateOrigin::Shipped, 0});

    EXPECT_EQ(fixed_rate_period_of(10, 2005), (IssuePeriod{2005, 5}));
    EXPECT_EQ(fixed_rate_period_of(12, 2005), (IssuePeriod{2005, 11}));
    EXPECT_EQ(fixed_rate_period_of(4, 2006), (IssuePeriod{2005, 11}));
    EXPECT_EQ(fixed_rate_period_of(4, 2005), std::nullopt); // before May 2005: table only
    EXPECT_EQ(fixed_rate_period_of(13, 2006), std::nullopt);

    // $25 units scale with the face value: May 2005 at 60 months is 14.87 per $25.
    EXPECT_EQ(fixed_rate_value(fixed_bond(50, 5, 2005), 5, 2010, rates), 2974);
    EXPECT_EQ(fixed_rate_value(fixed_bond(75, 5, 2005), 5, 2010, rates), 4461);
    EXPECT_EQ(fixed_rate_value(fixed_bond(10000, 5, 2005), 5, 2010, rates), 594800);
    // Not payable in the first twelve months; payable at twelve.
    EXPECT_EQ(fixed_rate_value(fixed_bond(50, 5, 2005), 4, 2006, rates), std::nullopt);
    EXPECT_TRUE(fixed_rate_value(fixed_bond(50, 5, 2005), 5, 2006, rates).has_value());
    EXPECT_EQ(fixed_rate_value(fixed_bond(50, 5, 2005), 1, 2005, rates), std::nullopt);
    // No rate for the period, issued before May 2005, or deleted.
    EXPECT_EQ(fixed_rate_value(fixed_bond(50, 5, 2006), 5, 2010, rates), std::nullopt);
    EXPECT_EQ(fixed_rate_value(fixed_bond(50, 4, 2005), 5, 2010, rates), std::nullopt);
    EXPECT_EQ(fixed_rate_value(fixed_bond(kDeletedDenom, 5, 2005), 5, 2010, rates), std::nullopt);

    EXPECT_EQ(final_maturity(fixed_bond(50, 11, 2005)), (YearMonth{2035, 11}));
}

TEST(FixedRateValue, ProjectionMonthsShowThePriceUntilPayable)
{
    FixedRates rates;
    rates.set({{2005, 5}, 350, {}, RateOrigin::Shipped, 0});
    const Bond b = fixed_bond(100, 5, 2005);
    auto months = fixed_rate_months(b, {2005, 3}, 20, rates);
    ASSERT_TRUE(months.has_value());
    ASSERT_EQ(months->size(), 20u);
    for (int i = 0; i < 14; ++i) // March 2005 to April 2006: not issued, then not payable
        EXPECT_EQ((*months)[static_cast<std::size_t>(i)], 5000) << i;
    for (int i = 14; i < 20; ++i)
        EXPECT_EQ((*months)[static_cast<std::size_t>(i)], *fixed_rate_value(b, 5 + (i - 14), 2006, rates))
            << i;
    EXPECT_EQ(fixed_rate_months(fixed_bond(100, 1, 2000), {2005, 3}, 20, rates), std::nullopt);
}

TEST(FixedRateValue, ManyBondsAtOnceGiveWhatEachGivesAlone)
{
    // One memo over bonds of the same and of different periods, denominations and starting
    // months, before issue, in the year not payable, past final maturity and far beyond it.
    const FixedRates &rates = shipped_fixed_rates();
    FixedRateMonths many(rates);
    const struct {
        int denom, month, year;
        YearMonth first;
        int count;
    } cases[] = {
        {100, 5, 2005, {2005, 3}, 20},   {10000, 5, 2005, {2019, 1}, 240},
        {50, 5, 2005, {2019, 1}, 240},   {75, 11, 2012, {2010, 1}, 240},
        {1000, 6, 2020, {2026, 1}, 240}, {500, 5, 2005, {2034, 1}, 240},
        {200, 5, 2005, {2080, 1}, 30},   {5000, 11, 2012, {2019, 1}, 0},
        {100, 4, 2005, {2019, 1}, 240},  {kDeletedDenom, 5, 2005, {2019, 1}, 240},
    };
    for (int pass = 0; pass < 2; ++pass)
        for (const auto &c : cases) {
            const Bond b = fixed_bond(c.denom, c.month, c.year);
            EXPECT_EQ(many(b, c.first, c.count), fixed_rate_months(b, c.first, c.count, rates))
                << c.denom << " " << c.month << "/" << c.year << " from " << c.first.month << "/"
                << c.first.year;
        }
}

TEST(FixedRateValue, TableFirstThenTheRate)
{
    FixedRates rates;
    rates.set({{2005, 5}, 350, {}, RateOrigin::Shipped, 0});
    RateTable table;
    table.resize(27); // issue years 1980 to 2006
    const Period period = Period::starting(2010, 5);
    table.set(2005 - kFirstIssueYear, 0 * 12 + 4, 31.00f); // May 2005 in May 2010, as a $50 table value
    const Bond may = fixed_bond(50, 5, 2005);
    const Bond june = fixed_bond(50, 6, 2005); // no table value: the rate values it

    struct Want {
        const Bond *bond;
        int month, year;
        ValueSource source;
        Cents amount;
    };
    const Want wants[] = {
        {&may, 5, 2010, ValueSource::Table, 3100},
        {&june, 5, 2010, ValueSource::Computed, *fixed_rate_value(june, 5, 2010, rates)},
        {&may, 4, 2010, ValueSource::Computed, 2938}, // outside the period: 2 x 14.69
        {&may, 5, 2005, ValueSource::None, 0},
    };
    for (const Want &w : wants) {
        const BondValue v =
            Valuer({table, period, rates}).value({*w.bond, {w.year, w.month}, ValueBasis::TableOrRate});
        EXPECT_EQ(v.source, w.source) << w.month << "/" << w.year;
        EXPECT_EQ(v.value, w.amount) << w.month << "/" << w.year;
        if (w.source != ValueSource::None) {
            EXPECT_EQ(v.interest, w.amount - 2500);
        }
    }
}

} // namespace
} // namespace ee
