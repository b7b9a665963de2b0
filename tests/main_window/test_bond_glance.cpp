// The main window's glance at the open file, without a window: the maturity tests' bonds on
// the maturity tests' table, valued on three days (in the table's period, after it, before it).

#include "main_window/bond_glance.h"

#include "tests/support/maturity_fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace ee::view {
namespace {

class Glance : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::open_maturity_files(p));
        p.set_today(test::kMaturityToday);
    }

    test::TempDir tmp{"eevault-glance-"};
    Program p{tmp.path()};
};

TEST_F(Glance, ValueMaturityAndNoteOfEachKindOfBond)
{
    struct Case {
        int index;
        const char *value, *maturity, *note;
    };
    // The value line ends with the yield from issue; the maturity line starts with the next
    // month the value rises, from this month (December 2026), while the bond still earns.
    const Case cases[] = {
        {0, "Value MAY 2019: $59.53  Interest: $34.53  Yield: 2.56 %", "Final maturity: MAR 2015",
         "No longer earns interest since MAR 2015: cash it or reinvest."},
        // Stops earning this month; still earning for another month.
        {1, "Value MAY 2019: $97.24  Interest: $47.24  Yield: 2.99 %", "Final maturity: DEC 2026",
         "No longer earns interest since DEC 2026: cash it or reinvest."},
        {2, "Value MAY 2019: $95.02  Interest: $45.02  Yield: 2.90 %",
         "Next accrual: JAN 2027  Final maturity: JAN 2027", ""},
        {3, "Value MAY 2019: No Value", "Next accrual: JAN 2027  Final maturity: JUN 2027", ""},
        // Sold: its sell data tell what it was worth.
        {4, "", "Final maturity: MAR 2015", ""},
        {5, "Value MAY 2019: $5,953.00  Interest: $3,453.00  Yield: 2.56 %", "Final maturity: MAR 2015",
         "No longer earns interest since MAR 2015: cash it or reinvest."},
        // A fixed rate values it in today's month, past the table's period.
        {6, "Value DEC 2026: $51.04  Interest: $26.04  Yield: 3.60 %",
         "Next accrual: JAN 2027  Final maturity: DEC 2036", ""},
        {7, "Value MAY 2019: No Table", "Next accrual: JAN 2027  Final maturity: NOV 2055", ""},
        {-1, "", "", ""},
        {99, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        const BondGlance g = bond_glance(p, c.index);
        EXPECT_EQ(g.value, c.value);
        EXPECT_EQ(g.maturity, c.maturity);
        EXPECT_EQ(g.note, c.note);
    }
    // A bond deleted while the file is open (the deleted record of the file is not listed).
    p.bonds.mark_deleted(2);
    EXPECT_EQ(bond_glance(p, 2).maturity, "");
    // Before the period starts no month of the table can be named.
    p.set_today(Date{2018, 6, 30});
    EXPECT_EQ(bond_glance(p, 0).value, "Value: -  (the table's period starts DEC 2018)");
    EXPECT_EQ(bond_glance(p, 0).note, "No longer earns interest since MAR 2015: cash it or reinvest.");
    // Inside the period, today's month.
    p.set_today(Date{2019, 3, 15});
    EXPECT_EQ(bond_glance(p, 0).value, "Value MAR 2019: $59.33  Interest: $34.33  Yield: 2.56 %");
}

TEST_F(Glance, FileTotalAsTheValueReportTotals)
{
    // 59.53 + 97.24 + 95.02 + 5953.00 + 930.20 in MAY 2019, and the two bonds without a value
    // at their purchase price ($100 and $50): sold and deleted bonds not. The bond a fixed
    // rate values in DEC 2026 is totalled apart, so no total adds two months' values.
    EXPECT_EQ(file_total_text(p),
              "Total MAY 2019: $7,284.99  7 bonds;  DEC 2026 by the fixed rates: $51.04  1 bond");
    p.settings.totals_include_price = 1;
    EXPECT_EQ(file_total_text(p),
              "Total MAY 2019: $7,134.99  7 bonds;  DEC 2026 by the fixed rates: $51.04  1 bond");
    p.set_today(Date{2019, 3, 15});
    EXPECT_EQ(file_total_text(p).substr(0, 16), "Total MAR 2019: ");
    p.bonds.clear();
    EXPECT_EQ(file_total_text(p), "Total: $0.00  0 bonds");
}

// A damaged table entry (no number, infinite or far too large): the bond's amounts and the
// file's total are stars.
TEST_F(Glance, AnAmountOutOfRangeIsStarsAndSoIsTheTotal)
{
    for (float damage :
         {1.7e38f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(damage);
        p.rate.set(1985 - 1980, 5 * 12 + 2, damage); // March 1985 in MAY 2019
        EXPECT_EQ(bond_glance(p, 0).value, "Value MAY 2019: *********  Interest: *********");
        EXPECT_EQ(bond_glance(p, 1).value, "Value MAY 2019: $97.24  Interest: $47.24  Yield: 2.99 %");
        EXPECT_EQ(file_total_text(p),
                  "Total MAY 2019: *********  7 bonds;  DEC 2026 by the fixed rates: $51.04  1 bond");
    }
}

} // namespace
} // namespace ee::view

namespace ee::view {
namespace {

// A bond of another series at a glance: valued from its own table and rates, its yield
// from its own purchase price, its next accrual by its own rule.
TEST(SeriesGlance, EachBondByItsSeries)
{
    test::TempDir tmp{"eevault-glance-"};
    Program p{tmp.path()};
    ASSERT_TRUE(test::open_maturity_files(p));
    // Series I: a table of NOV 2020 - APR 2021 giving $50 of January 2019 $51.88, as the
    // Treasury did in November 2020; a Series E bond with no table of its own.
    auto &i = p.series_tables[static_cast<std::size_t>(Series::I)];
    i.table.resize(23);
    i.table.rate_last_issue_year = 2020;
    i.period = Period::starting(2020, 11);
    i.table.set(2019 - 1998, 0, 51.88f);
    Bond ib = test::make_bond("I123456789I", 100, 1, 2019);
    ib.series = Series::I;
    Bond eb = test::make_bond("Q123456789E", 25, 1, 1975);
    eb.series = Series::E;
    p.bonds.append(ib);
    p.bonds.append(eb);
    const int n = p.bonds.size();
    p.set_today(Date{2020, 11, 20});
    EXPECT_EQ(bond_glance(p, n - 2).value, "Value NOV 2020: $103.76  Interest: $3.76  Yield: 2.02 %");
    EXPECT_EQ(bond_glance(p, n - 2).maturity, "Next accrual: DEC 2020  Final maturity: JAN 2049");
    EXPECT_EQ(bond_glance(p, n - 1).value, "Value NOV 2020: No Table");
    EXPECT_EQ(bond_glance(p, n - 1).maturity, "Final maturity: JAN 2005");
}

} // namespace
} // namespace ee::view
