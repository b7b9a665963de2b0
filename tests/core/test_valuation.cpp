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
