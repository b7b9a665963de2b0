// The Series I engine and its lines in the rates file.

#include "core/fixed_rates.h"
#include "core/i_accrual.h"

#include <gtest/gtest.h>

namespace ee {
namespace {

TEST(SeriesI, CompositeRate)
{
    struct Case {
        const char *what;
        int fixed, inflation, composite;
    };
    const Case cases[] = {
        // 2.00 + 0.56 + 0.0056 = 2.5656: the Treasury's own example, 2.57.
        {"the Treasury's example of May 2002", 200, 28, 257},
        {"no fixed rate: twice the inflation rate", 0, 242, 484},
        {"a tie rounds up: 1.00 + 1.00 + 0.005", 100, 50, 201},
        {"negative inflation lowers it", 340, -80, 177},
        {"but never below zero", 10, -278, 0},
        {"zero inflation: the fixed rate", 330, 0, 330},
    };
    for (const Case &c : cases)
        EXPECT_EQ(composite_rate(c.fixed, c.inflation), c.composite) << c.what;
}

TEST(SeriesI, ScheduleFollowsTheRules)
{
    // Issued September 1998 at 3.40 %: 4.66 % for its first half-year (inflation 0.62 %),
    // then 5.15 % (0.86 %). The values are the Treasury's (sb199903.asc, sb199909.asc).
    const ISchedule s({1998, 9}, {466, 515});
    EXPECT_EQ(s.accrued_25(0), 2500);
    EXPECT_EQ(s.accrued_25(3), 2529);          // 2500 x 1.0233^(1/2) = 2528.97
    EXPECT_EQ(s.accrued_25(6), 2558);          // 2500 x 1.0233 = 2558.25
    EXPECT_EQ(s.accrued_25(12), 2624);         // 2558 x 1.02575 = 2623.87
    EXPECT_EQ(s.accrued_25(13), std::nullopt); // no rate known for the third half-year

    // Cashable after six months for bonds issued before February 2003, with three months'
    // interest lost before five years.
    EXPECT_EQ(s.value_25(5), std::nullopt);
    EXPECT_EQ(s.value_25(6), s.accrued_25(3));
    EXPECT_EQ(s.value_25(15), s.accrued_25(12)); // known though month 15 is not

    // A half-year at zero keeps the value; thirty years after issue it stops.
    const ISchedule flat({2010, 5}, std::vector<int>(60, 0));
    EXPECT_EQ(flat.value_25(12), 2500);
    EXPECT_EQ(flat.value_25(500), 2500);
    std::vector<int> full(60, 200);
    const ISchedule grows({2010, 5}, full);
    EXPECT_EQ(grows.value_25(359), grows.accrued_25(359));
    EXPECT_EQ(grows.value_25(360), grows.value_25(480));
    EXPECT_GT(grows.value_25(360), grows.value_25(359));
    EXPECT_EQ(grows.value_25(60), grows.accrued_25(60));
    EXPECT_EQ(grows.value_25(59), grows.accrued_25(56));
}

TEST(SeriesI, RatesFileLines)
{
    auto r = parse_fixed_rates("I 1998-09\t3.40\r\nCPI 1998-09\t0.62\r\nCPI 2009-05\t-2.78\r\n"
                               "2005-05\t3.50\r\nI 2005-05\t1.20\r\n");
    ASSERT_TRUE(r) << r.message();
    ASSERT_EQ(r->size(), 5u);
    EXPECT_EQ((*r)[0], (FixedRate{{1998, 9}, 340, {}, RateOrigin::File, 1, RateKind::SeriesI}));
    EXPECT_EQ((*r)[2], (FixedRate{{2009, 5}, -278, {}, RateOrigin::File, 3, RateKind::Inflation}));
    // A Series EE and a Series I rate of one period are two rates.
    EXPECT_EQ((*r)[4].kind, RateKind::SeriesI);
    EXPECT_EQ(format_fixed_rates(*r), "I 1998-09\t3.40\r\nCPI 1998-09\t0.62\r\nCPI 2009-05\t-2.78\r\n"
                                      "2005-05\t3.50\r\nI 2005-05\t1.20\r\n");

    struct Bad {
        const char *text;
        const char *message;
    };
    const Bad bad[] = {
        {"I 1998-05\t3.40", "line 1: the issue period 1998-05 is before 1998-09, the first with a Series I"},
        {"CPI 1998-07\t0.62", "line 1: the issue period 1998-07 does not start in May (05) or November (11)"},
        {"I 2005-05\t-1.20", "line 1: the rate \"-1.20\" is not a percentage from 0 to 20"},
        {"CPI 2005-05\t-20.01", "line 1: the inflation rate \"-20.01\" is not a percentage from -20 to 20"},
        {"CPI 2005-05\t1.79\t1.00", "line 1: expected CPI and the period YYYY-MM, a tab and the rate"},
        {"I 2005-05\t1.20\nI 2005-05\t1.30",
         "line 2: I the issue period 2005-05 is given again (first on line 1)"},
        {"i 2005-05\t1.20", "line 1: the issue period \"i 2005-05\" is not YYYY-MM"},
        {"I  2005-05\t1.20", "line 1: the issue period \" 2005-05\" is not YYYY-MM"},
    };
    for (const Bad &b : bad) {
        auto refused = parse_fixed_rates(b.text);
        ASSERT_FALSE(refused) << b.text;
        EXPECT_EQ(refused.message().rfind(b.message, 0), 0u) << refused.message();
    }
}

TEST(SeriesI, SchedulesComeFromTheRatesAndFollowTheirChanges)
{
    FixedRates rates;
    rates.set({{2020, 5}, 0, {}, RateOrigin::File, 1, RateKind::SeriesI});
    EXPECT_EQ(rates.series_i_schedule({1998, 8}), nullptr);  // before the first Series I bond
    EXPECT_EQ(rates.series_i_schedule({2020, 11}), nullptr); // no fixed rate for its period
    const ISchedule *s = rates.series_i_schedule({2020, 7});
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->composites().empty()); // no inflation rate yet

    // A bond issued in July has its half-years from July and January: the rates announced
    // in May and November before them.
    rates.set({{2020, 5}, 53, {}, RateOrigin::File, 2, RateKind::Inflation});
    rates.set({{2020, 11}, 84, {}, RateOrigin::File, 3, RateKind::Inflation});
    s = rates.series_i_schedule({2020, 7});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->composites(), (std::vector<int>{106, 168}));
    const FixedRates copy = rates;
    EXPECT_TRUE(rates.remove({2020, 11}, RateKind::Inflation));
    EXPECT_EQ(rates.series_i_schedule({2020, 7})->composites(), std::vector<int>{106});
    EXPECT_EQ(copy.series_i_schedule({2020, 7})->composites(), (std::vector<int>{106, 168}));

    EXPECT_EQ(inflation_period_of({1998, 10}), (IssuePeriod{1998, 9}));
    EXPECT_EQ(inflation_period_of({1999, 4}), (IssuePeriod{1998, 11}));
    EXPECT_EQ(inflation_period_of({1998, 8}), std::nullopt);
    EXPECT_EQ(next_period({1998, 9}), (IssuePeriod{1998, 11}));
}

} // namespace
} // namespace ee
