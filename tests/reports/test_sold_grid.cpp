/*
 * Checks the grid of the sold bond report cell by cell: its heading, the bond rows, the
 * year-to-date rows and the total interest rows. The fixture loads three sold bonds and one unsold
 * bond into a Program. A test that needs other settings or bonds changes that Program first and
 * then builds, because a report already built does not follow later changes. Rows are compared as
 * whole string vectors, so blanks inside a cell count too.
 */
#include "grid_fixture.h"

#include <gtest/gtest.h>

namespace ee::reports {
namespace {

using testing::row_of;
using testing::serial;
using Row = std::vector<std::string>;

class SoldGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::fill_table(p);
        std::vector<Bond> bonds = testing::three_sold();
        bonds.push_back(testing::make_bond("U1", 100, 3, 1990, "00")); // unsold: not listed
        testing::set_bonds(p, bonds);
    }
    GridReport build() { return testing::listed_report(p, ReportKind::ViewSold); }
    std::vector<Row> rows(const GridReport &r)
    {
        std::vector<Row> out;
        // Row 0 is the heading, which has its own test, so the expected lists start at the first
        // bond.
        for (int row = 1; row < r.grid.rows(); ++row)
            out.push_back(row_of(r, row));
        return out;
    }
    Program p;
};

// Interest is the sell amount less the purchase price, which is half the denomination: $200 cost
// $100, so $141.20 leaves $41.20.
const Row kS1{serial("S1"), "JUL", "1987", "$200", "MAR", "1994", "$141.20", "$41.20"};
const Row kS2{serial("S2"), "MAY", "1988", "$100", "AUG", "1994", "$64.48", "$14.48"};
const Row kS3{serial("S3"), "JAN", "1990", "$50", "FEB", "1995", "$35.12", "$10.12"};

Row ytd(const char *amount)
{
    return {"", "", "", "", "", "YTD", "TOTAL     ", amount};
}

// An empty owner gives the closing total of a report without owner information; "owner" gives the
// total that ends one owner's group.
Row total(const char *owner, const char *amount)
{
    return {"", "", "", "     ", owner, "total", "interest ", amount};
}

TEST_F(SoldGrid, HeadingAndWindow)
{
    GridReport r = build();
    EXPECT_EQ(r.caption, "SOLD BOND INTEREST REPORT");
    EXPECT_TRUE(r.control(Control::Label1).visible);
    EXPECT_EQ(r.control(Control::Label1).text, "");
    EXPECT_EQ(r.geometry.window_left, 1400);
    EXPECT_EQ(r.geometry.window_width, 7200);
    EXPECT_EQ(r.geometry.grid_width, 7000);
    EXPECT_EQ(r.grid.cols(), 8);
    EXPECT_EQ(r.grid.heading_height, 500);
    EXPECT_EQ(row_of(r, 0), (Row{"      Serial              Number", "Issue Month", "Issue Year",
                                 "Denom- ination", "Sell Month", "Sell Year", "Sell Amount", "Interest"}));
    EXPECT_EQ(r.grid.col_width, (std::vector<int>{1400, 600, 600, 800, 600, 600, 950, 950}));
    EXPECT_EQ(r.grid.col_alignment,
              (std::vector<int>{kLeft, kCentre, kCentre, kRight, kCentre, kCentre, kRight, kRight}));
    // None of the totals under the grid belong to this report.
    for (int i = 1; i < kControlCount; ++i)
        EXPECT_FALSE(r.controls[static_cast<std::size_t>(i)].visible)
            << control_name(static_cast<Control>(i));
    EXPECT_EQ(r.help_topic, 46);
}

TEST_F(SoldGrid, YearTotalsAndTheClosingTotal)
{
    // Sold in 1994, 1994 and 1995, owner information off.
    GridReport r = build();
    // 41.20 + 14.48 = 55.68 for 1994; adding the 10.12 of 1995 makes 65.80.
    EXPECT_EQ(rows(r), (std::vector<Row>{kS1, kS2, ytd("$55.68"), kS3, ytd("$10.12"), total("", "$65.80")}));
}

TEST_F(SoldGrid, SellYearAndOwnerChangingAtTheSameBond)
{
    // The third bond is both the first of its owner and the first sold in 1995, so the two breaks
    // fall between kS2 and kS3.
    p.settings.owner_info = 1;
    GridReport r = build();
    const Row john{"John Q Public", "******", "Owner", "", "", "", "", ""};
    const Row ann{"Ann Other", "******", "Owner", "", "", "", "", ""};
    // The old year's YTD first; the old owner's total then has no YTD row of its own.
    EXPECT_EQ(rows(r), (std::vector<Row>{john, kS1, kS2, ytd("$55.68"), total("owner", "$55.68"), ann, kS3,
                                         ytd("$10.12"), total("owner", "$10.12")}));
}

TEST_F(SoldGrid, NoYearRowAtTheCloseWithoutInterest)
{
    // A bond cashed below its purchase price: the YTD at the close is below 0, so only the
    // total interest row follows.
    testing::set_bonds(p, {testing::sold_bond("L1", 50, 1, 1995, 6, 1995, 24.50f, -0.50f, "00")});
    GridReport r = build();
    EXPECT_EQ(rows(r),
              (std::vector<Row>{{serial("L1"), "JAN", "1995", "$50", "JUN", "1995", "$24.50", "-$.50"},
                                total("", "-$.50")}));
    // A change of year writes its YTD row whatever it holds.
    testing::set_bonds(p, {testing::sold_bond("L1", 50, 1, 1995, 6, 1995, 25.00f, 0.00f, "00"),
                           testing::sold_bond("L2", 50, 1, 1995, 6, 1996, 26.00f, 1.00f, "00")});
    r = build();
    // Heading, L1, its YTD, L2, its YTD and the total make six rows; the cell checks below rely on
    // that count.
    ASSERT_EQ(r.grid.rows(), 6);
    EXPECT_EQ(row_of(r, 2), ytd("$.00"));
    EXPECT_EQ(row_of(r, 4), ytd("$1.00"));
    EXPECT_EQ(row_of(r, 5), total("", "$1.00"));
}

} // namespace
} // namespace ee::reports
