// When a bond stops earning, how long it must be held, and what it is worth now: the month
// a report values it in, the table or its fixed rate, and the maturity list.

#include "core/maturity.h"

#include "core/text.h"
#include "tests/support/builders.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace ee {
namespace {

using test::make_bond;
using test::sold;

TEST(Maturity, FinalMaturityAndMonthsLeft)
{
    struct Case {
        int issue_month, issue_year;
        YearMonth today;
        const char *final_maturity;
        int months_left;
        bool stopped;
    };
    const Case cases[] = {
        // December to December, thirty years on; the months left count across the year's end.
        {12, 1989, {2019, 11}, "DEC 2019", 1, false},
        {12, 1989, {2019, 12}, "DEC 2019", 0, true},
        {12, 1989, {2020, 1}, "DEC 2019", -1, true},
        {1, 1997, {2026, 12}, "JAN 2027", 1, false},
        {1, 1997, {2027, 1}, "JAN 2027", 0, true},
        // Stopped years ago.
        {3, 1985, {2026, 12}, "MAR 2015", -141, true},
        // Decades to go.
        {5, 2005, {2026, 12}, "MAY 2035", 101, false},
    };
    for (const Case &c : cases) {
        const Bond b = make_bond("A1", 100, c.issue_month, c.issue_year);
        SCOPED_TRACE(std::to_string(c.issue_month) + "/" + std::to_string(c.issue_year));
        EXPECT_EQ(month_year_text(final_maturity(b)), c.final_maturity);
        EXPECT_EQ(months_left(b, c.today), c.months_left);
        EXPECT_EQ(stopped_earning(b, c.today), c.stopped);
    }
}

TEST(Maturity, HeldSixMonthsOrTwelveFromFebruary2003)
{
    struct Case {
        int issue_month, issue_year, month, year;
        bool cashable;
    };
    const Case cases[] = {
        {2, 2003, 1, 2004, false}, {2, 2003, 2, 2004, true},   {1, 2003, 7, 2003, true},
        {1, 2003, 6, 2003, false}, {11, 1994, 4, 1995, false}, {11, 1994, 5, 1995, true},
        {3, 2019, 3, 2020, true},  {3, 2019, 2, 2020, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(can_be_cashed(c.issue_month, c.issue_year, c.month, c.year), c.cashable)
            << c.issue_month << "/" << c.issue_year << " sold " << c.month << "/" << c.year;
    EXPECT_EQ(minimum_holding_months(1, 2003), 6);
    EXPECT_EQ(minimum_holding_months(2, 2003), 12);
}

TEST(Maturity, ReportsValueInTodaysMonthOrThePeriodsLatestBeforeIt)
{
    const Period period = Period::starting(2018, 12); // DEC 2018 - MAY 2019
    struct Case {
        YearMonth today;
        std::optional<YearMonth> month;
    };
    const Case cases[] = {
        {{2018, 12}, YearMonth{2018, 12}}, {{2019, 3}, YearMonth{2019, 3}},  {{2019, 5}, YearMonth{2019, 5}},
        {{2019, 6}, YearMonth{2019, 5}},   {{2026, 12}, YearMonth{2019, 5}}, {{2018, 11}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(report_value_month(period, c.today), c.month) << c.today.month << "/" << c.today.year;
}

// A table for DEC 2018 - MAY 2019 of issue years 1980 to 2019: the $50 bond of March 1990
// is worth 100.00 + k in period month k, the one of May 2005 40.00 in every month, and
// every other entry is 0 (no value).
class Worth : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.resize(40);
        table.rate_last_issue_year = 2019;
        for (int k = 0; k < 6; ++k) {
            table.set(1990 - 1980, k * 12 + 2, 100.0f + static_cast<float>(k));
            table.set(2005 - 1980, k * 12 + 4, 40.0f);
        }
    }

    BondValue worth(const Bond &b, YearMonth today) const
    {
        return Valuer(tables).value({b, today, ValueBasis::Now});
    }

    RateTable table;
    Period period = Period::starting(2018, 12);
    const FixedRates rates = shipped_fixed_rates();
    const ValueTables tables{table, period, rates};
    const Bond march_1990 = make_bond("OLD", 100, 3, 1990);
    const Bond may_2005 = make_bond("FIXED", 100, 5, 2005); // 3.50 %
};

TEST_F(Worth, TheTableInItsPeriodAndTheFixedRateAfterIt)
{
    using K = NoValue;
    struct Case {
        const char *name;
        const Bond &bond;
        YearMonth today;
        K kind;
        YearMonth month;
        Cents amount;
        ValueSource source;
    };
    const auto T = ValueSource::Table, C = ValueSource::Computed;
    const Case cases[] = {
        {"in the period", march_1990, {2019, 2}, K::None, {2019, 2}, 20400, T},
        {"in the period, fixed rate", may_2005, {2019, 2}, K::None, {2019, 2}, 8000, T},
        {"after the period", march_1990, {2026, 12}, K::None, {2019, 5}, 21000, T},
        {"after the period, fixed rate", may_2005, {2020, 5}, K::None, {2020, 5}, 8408, C},
        {"before the period", march_1990, {2018, 11}, K::NoMonth, {}, 0, ValueSource::None},
        {"before the period, fixed rate", may_2005, {2018, 11}, K::None, {2018, 11}, 7980, C},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BondValue w = worth(c.bond, c.today);
        EXPECT_EQ(w.absent, c.kind);
        EXPECT_EQ(w.source, c.source);
        if (c.kind == K::None) {
            EXPECT_EQ(w.month, c.month);
            EXPECT_EQ(w.value, c.amount);
            EXPECT_EQ(w.interest, c.amount - 5000);
        }
    }
    EXPECT_STREQ(no_value_text(worth(march_1990, {2018, 11})), "-");
}

TEST_F(Worth, NoTableAndNoValueAsTheReportsSayThem)
{
    // Issued in 2020: past the table's last issue year, and no rate for it is shipped.
    const BondValue no_table = worth(make_bond("NEW", 100, 6, 2020), {2026, 12});
    EXPECT_EQ(no_table.absent, NoValue::NoTable);
    EXPECT_EQ(no_table.month, (YearMonth{2019, 5}));
    EXPECT_STREQ(no_value_text(no_table), "No Table");
    const BondValue no_value = worth(make_bond("ZERO", 100, 4, 1990), {2019, 1});
    EXPECT_EQ(no_value.absent, NoValue::NoEntry);
    EXPECT_STREQ(no_value_text(no_value), "No Value");

    // Totals count such a bond at its purchase price, as the value report does by default.
    Settings s;
    s.totals_include_price = 0;
    EXPECT_EQ(counted_in_total(no_value, s), 5000);
    s.totals_include_price = 1;
    EXPECT_EQ(counted_in_total(no_value, s), 0);
    EXPECT_EQ(counted_in_total(worth(march_1990, {2019, 1}), s), 20200);
}

// A damaged table entry (no number, infinite or far too large) is a value out of range, and
// the maturity total that holds it is out of range too.
TEST_F(Worth, ADamagedEntryIsOutOfRangeAndSoIsTheTotal)
{
    BondList bonds;
    bonds.append(march_1990);
    bonds.append(make_bond("OTHER", 100, 4, 1986)); // no value: counts at its price
    for (float damage :
         {1.7e38f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(damage);
        table.set(1990 - 1980, 5 * 12 + 2, damage); // March 1990 in MAY 2019
        const BondValue w = worth(march_1990, {2026, 12});
        EXPECT_EQ(w.absent, NoValue::None);
        EXPECT_EQ(w.value, kOutOfRange);
        EXPECT_EQ(w.interest, kOutOfRange);
        const auto rows = maturity_rows(bonds, {0, 1}, kMaturityReportMonths, tables, {2026, 12});
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(maturity_total(rows, Settings{}), kOutOfRange);
    }
}

TEST_F(Worth, MaturityListInMaturityOrderWithItsTotal)
{
    BondList bonds;
    const std::vector<Bond> all = {
        make_bond("SOON", 100, 6, 1997),   // JUN 2027: 6 months left
        make_bond("LATER", 100, 1, 1998),  // JAN 2028: 13 months, past the reach
        make_bond("TIE2", 50, 3, 1990),    // MAR 2020, listed before TIE1 below
        make_bond("TIE1", 100, 3, 1990),   // MAR 2020
        make_bond("OLDEST", 100, 4, 1986), // APR 2016
        sold(make_bond("SOLD", 100, 1, 1986), 1, 1990, 60.0f, 10.0f),
        make_bond("GONE", kDeletedDenom, 1, 1986),
    };
    for (const Bond &b : all)
        bonds.append(b);
    const std::vector<int> order = {0, 1, 2, 3, 4, 5, 6, 99};
    const YearMonth today{2026, 12};
    const auto rows = maturity_rows(bonds, order, kMaturityReportMonths, tables, today);
    std::vector<std::string> serials;
    for (const MaturityRow &r : rows)
        serials.push_back(trim_right(bonds[r.index].serial));
    EXPECT_EQ(serials, (std::vector<std::string>{"OLDEST", "TIE2", "TIE1", "SOON"}));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].months_left, -128);
    EXPECT_EQ(rows[3].months_left, 6);
    EXPECT_EQ(rows[1].worth.value, 10500); // $50 of March 1990 in MAY 2019
    // Only the March 1990 bonds have a value; the other two count at their price.
    Settings s;
    EXPECT_EQ(maturity_total(rows, s), 10500 + 21000 + 5000 + 5000);
    EXPECT_EQ(maturity_rows(bonds, order, 0, tables, today).size(), 3u);
    EXPECT_EQ(maturity_rows(bonds, order, kMaxMaturityMonths, tables, today).size(), 5u);

    // One total per month: a bond its fixed rate values in this month is totalled apart.
    MonthTotals totals(s);
    for (const MaturityRow &r : rows)
        totals.add(r.worth);
    totals.add(worth(may_2005, {2026, 12}));
    const std::vector<MonthTotal> by_month = totals.totals();
    ASSERT_EQ(by_month.size(), 2u);
    EXPECT_EQ(by_month[0].month, (YearMonth{2019, 5}));
    EXPECT_FALSE(by_month[0].by_rates);
    EXPECT_EQ(by_month[0].total, 10500 + 21000 + 5000 + 5000);
    EXPECT_EQ(by_month[0].bonds, 4);
    EXPECT_EQ(by_month[1].month, (YearMonth{2026, 12}));
    EXPECT_TRUE(by_month[1].by_rates);
    EXPECT_EQ(by_month[1].total, worth(may_2005, {2026, 12}).value);
    EXPECT_EQ(by_month[1].bonds, 1);
    // The footnote tells the other month's total apart from TOTAL.
    std::vector<MaturityRow> with_rate = rows;
    with_rate.push_back({0, {2035, 5}, 100, worth(may_2005, {2026, 12})});
    EXPECT_EQ(maturity_total(with_rate, s), by_month[0].total);
    EXPECT_EQ(maturity_footnote(with_rate, s),
              "Values for MAY 2019; bonds valued by their fixed rates: DEC 2026 (" +
                  format_dollars_cents(by_month[1].total) +
                  ", not in TOTAL).  A bond earns nothing after its final maturity: cash it or reinvest.");
    EXPECT_EQ(maturity_footnote(rows, s),
              "Values for MAY 2019.  A bond earns nothing after its final maturity: cash it or reinvest.");
    // Nothing valued: one total of no month.
    const std::vector<MonthTotal> none = MonthTotals(s).totals();
    ASSERT_EQ(none.size(), 1u);
    EXPECT_FALSE(none[0].month);
    EXPECT_EQ(none[0].total, 0);
}

} // namespace
} // namespace ee
