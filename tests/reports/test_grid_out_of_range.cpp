// A damaged amount (a table entry or sell data that is no number, infinite, or far too
// large) in every grid: its cell is stars as wide as the cell's mask, and every total or
// subtotal it is part of is stars too, while the others keep their amounts.

#include "grid_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace ee::reports {
namespace {

using testing::make_bond;
using testing::row_of;
using testing::serial;
using testing::sold_bond;
using testing::totals;
using Row = std::vector<std::string>;

class GridOutOfRange : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override { testing::fill_table(p); }
    GridReport build(ReportKind kind) { return testing::listed_report(p, kind); }
    Program p;
};

TEST_P(GridOutOfRange, ValueAndInterestGrids)
{
    p.rate.set(1990 - 1980, 0 * 12 + 2, GetParam()); // the $1000 bond of March 1990 in November
    testing::set_bonds(p, testing::four_bonds());
    GridReport r = build(ReportKind::ViewValue);
    EXPECT_EQ(row_of(r, 2), (Row{serial("A1"), "MAR", "1990", "$1000", "********", "$909.00", "$914.00",
                                 "$919.00", "$924.00", "$929.00"}));
    EXPECT_EQ(totals(r), (std::vector<std::string>{"********", "$1097", "$1103", "$1108", "$1113", "$1118"}));
    EXPECT_EQ(r.control(Control::purchamt).text, "$688");
    EXPECT_NE(grid_report_text(r).find("\ncol1tot\t********\ncol2tot\t$1097\n"), std::string::npos);

    r = build(ReportKind::ViewInterest);
    EXPECT_EQ(row_of(r, 2)[4], "********");
    EXPECT_EQ(totals(r)[0], "********");
    EXPECT_EQ(totals(r)[1], "$409");

    p.settings.sort_sequence = 3; // by owner: only the owner of the bond has stars
    r = build(ReportKind::ViewValue);
    EXPECT_EQ(row_of(r, 3), (Row{"John Q Public", "******", "Owner", "Subtotal", "********", "959", "964",
                                 "969", "974", "979"}));
    EXPECT_EQ(row_of(r, 6),
              (Row{"Ann Other", "******", "Owner", "Subtotal", "138", "138", "139", "139", "139", "139"}));
}

TEST_P(GridOutOfRange, SoldGrid)
{
    const float damage = GetParam();
    // A sell price that is no number is no sale: that bond keeps a price.
    const bool price_damaged = damage > 0;
    testing::set_bonds(p,
                       {sold_bond("S1", 200, 7, 1987, 3, 1994, 141.20f, 41.20f, "00"),
                        sold_bond("S2", 100, 5, 1988, 8, 1994, price_damaged ? damage : 64.48f, damage, "00"),
                        sold_bond("S3", 50, 1, 1990, 2, 1995, 35.12f, 10.12f, "01")});
    GridReport r = build(ReportKind::ViewSold);
    ASSERT_EQ(r.grid.rows(), 7);
    EXPECT_EQ(row_of(r, 2), (Row{serial("S2"), "MAY", "1988", "$100", "AUG", "1994",
                                 price_damaged ? "********" : "$64.48", "********"}));
    EXPECT_EQ(row_of(r, 3)[7], "********"); // the YTD of 1994
    EXPECT_EQ(row_of(r, 5)[7], "$10.12");   // the YTD of 1995
    EXPECT_EQ(row_of(r, 6)[7], "********"); // the closing total
}

TEST_P(GridOutOfRange, FutureGrid)
{
    // The table's months start in November of the first year; the projection grows from the
    // first month on (the total drops after it), so every month from November is stars.
    p.rate.set(1990 - 1980, 0 * 12 + 2, GetParam());
    testing::set_bonds(p, {make_bond("A1", 1000, 3, 1990, "00"), make_bond("B1", 75, 6, 1985, "01")});
    GridReport r = build(ReportKind::ViewFuture);
    EXPECT_EQ(r.grid.cell(1, 10), "");
    EXPECT_EQ(r.grid.cell(1, 11), "*****");
    EXPECT_EQ(r.grid.cell(20, 12), "*****");
    // An extra monthly purchase leaves them stars.
    ASSERT_TRUE(calc(r, "01", "1996", "25").ok);
    EXPECT_EQ(r.grid.cell(2, 1), "*****");
}

TEST_P(GridOutOfRange, MaturityGrid)
{
    // Valued in the period's last month, April 1996: the bonds of March 1990 (stopped in
    // March 2020) and June 1985 are in reach.
    p.today = Date{2020, 12, 1};
    p.rate.set(1990 - 1980, 5 * 12 + 2, GetParam());
    testing::set_bonds(p, testing::four_bonds());
    GridReport r = build(ReportKind::ViewMaturity);
    ASSERT_EQ(r.grid.rows(), 3);
    EXPECT_EQ(row_of(r, 1)[0], serial("B1"));
    EXPECT_EQ(row_of(r, 1)[6], "$39.08");
    EXPECT_EQ(row_of(r, 2)[0], serial("A1"));
    EXPECT_EQ(row_of(r, 2)[6], "*********");
    EXPECT_EQ(r.control(total_control(2)).text, "*********");
}

INSTANTIATE_TEST_SUITE_P(Damage, GridOutOfRange,
                         ::testing::Values(1.7e38f, std::numeric_limits<float>::quiet_NaN(),
                                           std::numeric_limits<float>::infinity()));

} // namespace
} // namespace ee::reports
