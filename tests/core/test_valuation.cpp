// The valuation call: each basis on one small table, the notes of a month, the purchase price.

#include "core/valuation.h"

#include "tests/support/builders.h"

#include <gtest/gtest.h>

#include <string>

namespace ee {
namespace {

using test::make_bond;

// NOV 1995 - APR 1996. Rows 1980 to 1996, but the last year in the file is 1995: the row of
// 1996 is there only for what reads the entries as they stand.
class ValuationCall : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.resize(17);
        table.rate_last_issue_year = 1995;
        for (int k = 0; k < 6; ++k)
            table.set(1990 - 1980, k * 12 + 2, 40.0f + static_cast<float>(k)); // March 1990
        table.set(1996 - 1980, 0, 25.00f);                                     // January 1996, NOV 1995
    }

    BondValue value(const Bond &b, YearMonth month, ValueBasis basis) const
    {
        return Valuer(tables).value({b, month, basis});
    }

    RateTable table;
    Period period = Period::starting(1995, 11);
    FixedRates rates = shipped_fixed_rates();
    ValueTables tables{table, period, rates};
    const Bond march_1990 = make_bond("OLD", 100, 3, 1990);
    const Bond june_1994 = make_bond("ZERO", 100, 6, 1994); // every entry 0
    const Bond january_1996 = make_bond("NEW", 50, 1, 1996);
    const Bond may_2005 = make_bond("FIXED", 100, 5, 2005); // 3.50 %, no row in the table
};

TEST_F(ValuationCall, EachBasisReadsItsSources)
{
    using B = ValueBasis;
    const auto T = ValueSource::Table, C = ValueSource::Computed, N = ValueSource::None;
    struct Case {
        const char *name;
        const Bond &bond;
        YearMonth month;
        ValueBasis basis;
        ValueSource source;
        NoValue absent;
        Cents value, interest;
    };
    const Case cases[] = {
        {"an entry", march_1990, {1995, 12}, B::TableEntry, T, NoValue::None, 8200, 3200},
        {"an entry, as the reports read it", march_1990, {1995, 12}, B::Report, T, NoValue::None, 8200, 3200},
        {"an entry of 0", june_1994, {1995, 11}, B::TableEntry, N, NoValue::NoEntry, 0, -5000},
        {"an entry of 0, reports", june_1994, {1995, 11}, B::Report, N, NoValue::NoEntry, 0, -5000},
        // The reports know the table's rows by its last issue year; the entry as it stands is there.
        {"past the last year", january_1996, {1995, 11}, B::TableEntry, T, NoValue::None, 2500, 0},
        {"past the last year, reports", january_1996, {1995, 11}, B::Report, N, NoValue::NoTable, 0, -2500},
        {"after the period", march_1990, {1996, 5}, B::TableEntry, N, NoValue::NoMonth, 0, 0},
        {"after the period, reports", march_1990, {1996, 5}, B::Report, N, NoValue::NoMonth, 0, 0},
        {"table or rate: the table", march_1990, {1996, 4}, B::TableOrRate, T, NoValue::None, 9000, 4000},
        {"table or rate: no entry", june_1994, {1996, 4}, B::TableOrRate, N, NoValue::NoEntry, 0, 0},
        {"table or rate: no month", march_1990, {1996, 5}, B::TableOrRate, N, NoValue::NoMonth, 0, 0},
        {"table or rate: the rate", may_2005, {2010, 5}, B::TableOrRate, C, NoValue::None, 5948, 948},
        {"table or rate: rate in the period", may_2005, {1996, 1}, B::TableOrRate, N, NoValue::NoTable, 0, 0},
        {"now: the latest month before", march_1990, {2026, 12}, B::Now, T, NoValue::None, 9000, 4000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BondValue v = value(c.bond, c.month, c.basis);
        EXPECT_EQ(v.source, c.source);
        EXPECT_EQ(v.has_value(), c.source != N);
        EXPECT_EQ(v.absent, c.absent);
        EXPECT_EQ(v.value, c.value);
        EXPECT_EQ(v.interest, c.interest);
        EXPECT_EQ(v.purchase_price, purchase_price(c.bond));
    }
    EXPECT_EQ(value(march_1990, {2026, 12}, B::Now).month, (YearMonth{1996, 4}));
    EXPECT_EQ(purchase_price(march_1990), 5000);
    EXPECT_EQ(purchase_price(january_1996), 2500);
}

TEST_F(ValuationCall, TheNotesOfTheMonth)
{
    struct Case {
        Bond bond;
        YearMonth month;
        bool not_yet_payable, under_five_years, stopped_earning;
    };
    const Case cases[] = {
        // Twelve months' holding from February 2003 on, six before.
        {make_bond("A", 100, 3, 2019), {2020, 2}, true, false, false},
        {make_bond("A", 100, 3, 2019), {2020, 3}, false, true, false},
        {make_bond("B", 100, 1, 2003), {2003, 6}, true, false, false},
        {make_bond("B", 100, 1, 2003), {2003, 7}, false, true, false},
        // Five years: 59 months is under, 60 is not.
        {make_bond("A", 100, 3, 2019), {2024, 2}, false, true, false},
        {make_bond("A", 100, 3, 2019), {2024, 3}, false, false, false},
        // Thirty years: final maturity in the issue month.
        {make_bond("C", 100, 3, 1990), {2020, 2}, false, false, false},
        {make_bond("C", 100, 3, 1990), {2020, 3}, false, false, true},
        {make_bond("C", 100, 3, 1990), {2026, 12}, false, false, true},
        // Before the issue month it cannot be cashed either.
        {make_bond("D", 100, 6, 2026), {2026, 1}, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.bond.issue_month) + "/" + std::to_string(c.bond.issue_year) + " in " +
                     std::to_string(c.month.month) + "/" + std::to_string(c.month.year));
        for (ValueBasis basis : {ValueBasis::TableEntry, ValueBasis::TableOrRate, ValueBasis::Now}) {
            const BondValue v = value(c.bond, c.month, basis);
            EXPECT_EQ(v.not_yet_payable, c.not_yet_payable);
            EXPECT_EQ(v.under_five_years, c.under_five_years);
            EXPECT_EQ(v.stopped_earning, c.stopped_earning);
        }
    }
}

TEST_F(ValuationCall, ADeletedBondHasNoValue)
{
    const Bond gone = make_bond("GONE", kDeletedDenom, 3, 1990);
    for (ValueBasis basis : {ValueBasis::TableEntry, ValueBasis::Report, ValueBasis::TableOrRate}) {
        const BondValue v = value(gone, {1995, 12}, basis);
        EXPECT_FALSE(v.has_value());
        EXPECT_EQ(v.value, 0);
        EXPECT_EQ(v.interest, 0);
    }
}

} // namespace
} // namespace ee

namespace ee {
namespace {

Bond of_series(Bond b, Series s)
{
    b.series = s;
    return b;
}

// Every series valued from its own table and rates: a small table of each, NOV 2020 - APR
// 2021 for Series I, JUN - NOV 2020 for Series E.
class SeriesValuation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ee_table.resize(41);
        ee_table.rate_last_issue_year = 2020;
        auto &i = series[static_cast<std::size_t>(Series::I)];
        i.table.first_year = 1998;
        i.table.resize(23);
        i.table.rate_last_issue_year = 2020;
        i.period = Period::starting(2020, 11);
        i.table.set(2019 - 1998, 0, 52.00f); // January 2019, NOV 2020: $25 worth $26.00
        auto &e = series[static_cast<std::size_t>(Series::E)];
        e.table.first_year = 1941;
        e.table.resize(40);
        e.table.rate_last_issue_year = 1980;
        e.period = Period::starting(2020, 6);
        for (int k = 0; k < 6; ++k)
            e.table.set(1980 - 1941, k * 12 + 0, 221.24f); // January 1980, stopped in January 2010
    }

    BondValue value(const Bond &b, YearMonth month, ValueBasis basis = ValueBasis::TableOrRate) const
    {
        return Valuer(tables).value({b, month, basis});
    }

    RateTable ee_table;
    Period ee_period = Period::starting(2020, 6);
    std::array<SeriesTable, kAllSeries.size()> series;
    FixedRates rates = shipped_fixed_rates();
    ValueTables tables{ee_table, ee_period, rates, &series};
    const Bond i_2019 = of_series(make_bond("I2019", 50, 1, 2019), Series::I);
    const Bond e_1980 = of_series(make_bond("E1980", 25, 1, 1980), Series::E);
    const Bond note_1968 = of_series(make_bond("S1968", 25, 1, 1968), Series::SN);
};

TEST_F(SeriesValuation, EachSeriesFromItsOwnTableAndRates)
{
    // Series I: its table in its period, its rates elsewhere; bought at face value.
    BondValue v = value(i_2019, {2020, 11});
    EXPECT_EQ(v.source, ValueSource::Table);
    EXPECT_EQ(v.value, 5200);
    EXPECT_EQ(v.interest, 200);
    EXPECT_EQ(v.purchase_price, 5000);
    EXPECT_TRUE(v.under_five_years);
    v = value(i_2019, {2020, 10}); // September 2019 + 9 months' accrual at 2.22 % then 1.06 %
    EXPECT_EQ(v.source, ValueSource::Computed);
    EXPECT_EQ(v.value, 2 * *shipped_fixed_rates().series_i_schedule({2019, 1})->value_25(21));
    // The same issue month of Series EE is another bond: valued by its own fixed rate.
    const Bond ee_2019 = make_bond("EE", 50, 1, 2019);
    v = value(ee_2019, {2020, 11});
    EXPECT_EQ(v.source, ValueSource::Computed);
    EXPECT_EQ(v.value, *fixed_rate_value(ee_2019, 11, 2020, shipped_fixed_rates()));
    EXPECT_EQ(v.purchase_price, 2500);

    // Series E: its final value in any month from its final maturity on, from its table.
    v = value(e_1980, {2027, 1});
    EXPECT_EQ(v.source, ValueSource::Table);
    EXPECT_EQ(v.value, 11062);
    EXPECT_EQ(v.purchase_price, 1875);
    EXPECT_TRUE(v.stopped_earning);
    EXPECT_FALSE(v.under_five_years);
    EXPECT_EQ(value(e_1980, {2027, 1}, ValueBasis::Now).value, 11062);
    // Before its final maturity and outside the period nothing gives a value.
    EXPECT_FALSE(value(e_1980, {2009, 12}).has_value());

    // A series without a table values nothing from one.
    v = value(note_1968, {2020, 6}, ValueBasis::Report);
    EXPECT_EQ(v.absent, NoValue::NoTable);
    EXPECT_EQ(v.purchase_price, 2025);
    EXPECT_EQ(value(note_1968, {2027, 1}, ValueBasis::Now).absent, NoValue::NoTable);
    EXPECT_NE(same_value_key(note_1968), same_value_key(make_bond("EE", 25, 1, 1968)));
}

TEST_F(SeriesValuation, YieldAndNextAccrual)
{
    // $25 grown to $50 in twenty years: 2 x (2^(1/40) - 1) = 3.496 %.
    Bond doubled = make_bond("EE", 50, 1, 1990);
    BondValue v;
    v.source = ValueSource::Table;
    v.month = {2010, 1};
    v.value = 5000;
    v.purchase_price = 2500;
    EXPECT_EQ(yield_of(doubled, v), 350);
    EXPECT_EQ(yield_text(yield_of(doubled, v)), "3.50");
    EXPECT_EQ(yield_text(-20), "-0.20");
    v.month = {1990, 1};
    EXPECT_EQ(yield_of(doubled, v), std::nullopt); // the month of issue
    v.source = ValueSource::None;
    EXPECT_EQ(yield_text(yield_of(doubled, v)), "-");

    const Valuer valuer(tables);
    // Series I rises every month while its rate is above zero; past the rates known, the
    // next month by its rule.
    Accrual a = valuer.next_accrual(i_2019, {2020, 10});
    EXPECT_EQ(a.how, NextAccrual::Known);
    EXPECT_EQ(a.month, (YearMonth{2020, 11}));
    a = valuer.next_accrual(i_2019, {2026, 12});
    EXPECT_EQ(a.how, NextAccrual::ByRule);
    EXPECT_EQ(a.month, (YearMonth{2027, 1}));
    // A Series E bond that stopped has none; one still earning in the table rises there,
    // and past it six months after the last rise seen.
    EXPECT_EQ(valuer.next_accrual(e_1980, {2020, 6}).how, NextAccrual::Stopped);

    // A Series E bond of December 1975 in a table of JUN - NOV 2005, rising in August: the
    // next rise past the table is its final maturity, December 2005.
    std::array<SeriesTable, kAllSeries.size()> in_2005 = series;
    auto &e = in_2005[static_cast<std::size_t>(Series::E)];
    e.period = Period::starting(2005, 6);
    for (int k = 0; k < 6; ++k)
        e.table.set(1975 - 1941, k * 12 + 11, k < 2 ? 100.00f : 102.00f);
    const Valuer before(ValueTables{ee_table, ee_period, rates, &in_2005});
    const Bond e_1975 = of_series(make_bond("E1975", 50, 12, 1975), Series::E);
    a = before.next_accrual(e_1975, {2005, 6});
    EXPECT_EQ(a.how, NextAccrual::Known);
    EXPECT_EQ(a.month, (YearMonth{2005, 8}));
    a = before.next_accrual(e_1975, {2005, 9});
    EXPECT_EQ(a.how, NextAccrual::ByRule);
    EXPECT_EQ(a.month, (YearMonth{2005, 12}));
    EXPECT_EQ(before.next_accrual(e_1975, {2005, 12}).how, NextAccrual::Stopped);
}

// The projection: a Series I bond grows past the inflation rates known at its latest
// composite rate; a Series E bond that has stopped keeps its final value.
TEST_F(SeriesValuation, AProjectionGrowsSeriesIAndHoldsSeriesE)
{
    const Valuer valuer(tables);
    ASSERT_TRUE(valuer.valued_by_rate(i_2019));
    ASSERT_TRUE(valuer.valued_by_rate(e_1980));
    const auto i = valuer.rate_months(i_2019, {2020, 1}, 120);
    ASSERT_TRUE(i);
    // The shipped rates reach the half-year from July 2020; later months grow at its 1.56 %.
    EXPECT_EQ((*i)[10], *fixed_rate_value(i_2019, 11, 2020, rates));
    EXPECT_GT((*i)[119], (*i)[60]);
    EXPECT_GT((*i)[60], (*i)[10]);
    for (std::size_t m = 1; m < i->size(); ++m)
        EXPECT_GE((*i)[m], (*i)[m - 1]) << m;
    const auto e = valuer.rate_months(e_1980, {2020, 1}, 24);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->front(), 11062);
    EXPECT_EQ(e->back(), 11062);
}

} // namespace
} // namespace ee
