#include "grid_fixture.h"

#include "core/money.h"

#include <gtest/gtest.h>

namespace ee::reports {
namespace {

using testing::four_bonds;
using testing::row_of;
using testing::serial;
using testing::totals;
using Row = std::vector<std::string>;

class ValueGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::fill_table(p);
        testing::set_bonds(p, four_bonds());
    }
    GridReport build(ReportKind kind) { return testing::listed_report(p, kind); }
    Program p;
};

TEST(GridMasks, DigitsAndWholeDollars)
{
    // A mask of # only forces no digit: 0 shows nothing.
    EXPECT_EQ(format_digits(0), "");
    EXPECT_EQ(format_digits(1995), "1995");
    EXPECT_EQ(format_digits(-12), "-12");
    // Whole dollars round half away from zero.
    EXPECT_EQ(whole_dollars(Cents{68750}), 688);
    EXPECT_EQ(whole_dollars(Cents{68650}), 687);
    EXPECT_EQ(whole_dollars(Cents{68649}), 686);
    EXPECT_EQ(whole_dollars(Cents{-150}), -2);
    EXPECT_EQ(whole_dollars(2.5), 3);
    EXPECT_EQ(whole_dollars(-2.5), -3);
    EXPECT_EQ(format_whole_dollars(whole_dollars(Cents{49})), "$");
}

TEST_F(ValueGrid, HeadingAndBondRows)
{
    GridReport r = build(ReportKind::ViewValue);
    EXPECT_EQ(r.caption, "BOND VALUE REPORT");
    EXPECT_EQ(r.control(Control::Label1).text, "BOND VALUE FOR REDEMPTION MONTHS");
    EXPECT_TRUE(r.control(Control::Label1).visible);
    ASSERT_EQ(r.grid.rows(), 5); // no subtotal rows unless sorted by owner
    ASSERT_EQ(r.grid.cols(), 10);
    EXPECT_EQ(r.grid.fixed_rows, 1);
    EXPECT_EQ(r.grid.fixed_cols, 0);
    EXPECT_EQ(r.grid.heading_height, 500);
    EXPECT_EQ(r.grid.col_width, (std::vector<int>{1400, 600, 600, 800, 950, 950, 950, 950, 950, 950}));
    EXPECT_EQ(r.grid.col_alignment, (std::vector<int>{kLeft, kCentre, kCentre, kRight, kRight, kRight, kRight,
                                                      kRight, kRight, kRight}));
    // The months run from November 1995 across the turn of the year.
    EXPECT_EQ(row_of(r, 0),
              (Row{"      Serial              Number", "Issue Month", "Issue Year", "Denom- ination",
                   "    NOV       1995", "    DEC       1995", "    JAN       1996", "    FEB       1996",
                   "    MAR       1996", "    APR       1996"}));
    // In issue date order. $75 at 25.05 is 37.575, rounded to the cent half away from zero.
    EXPECT_EQ(row_of(r, 1), (Row{serial("B1"), "JUN", "1985", "$75", "$37.58", "$37.88", "$38.18", "$38.48",
                                 "$38.78", "$39.08"}));
    // $1000 at 45.20 is $904.00.
    EXPECT_EQ(row_of(r, 2), (Row{serial("A1"), "MAR", "1990", "$1000", "$904.00", "$909.00", "$914.00",
                                 "$919.00", "$924.00", "$929.00"}));
    EXPECT_EQ(row_of(r, 3), (Row{serial("D1"), "JUN", "1994", "$200", "No Value", "No Value", "$100.40",
                                 "$100.40", "$100.40", "$100.40"}));
    EXPECT_EQ(row_of(r, 4), (Row{serial("C1"), "JAN", "1996", "$100", "No Table", "No Table", "No Table",
                                 "No Table", "No Table", "No Table"}));
    EXPECT_EQ(r.geometry.window_width, 9630);
    EXPECT_EQ(r.geometry.grid_width, 9500);
    EXPECT_EQ(r.help_topic, 42);
}

TEST_F(ValueGrid, InterestCells)
{
    GridReport r = build(ReportKind::ViewInterest);
    EXPECT_EQ(r.caption, "BOND INTEREST REPORT");
    EXPECT_EQ(r.control(Control::Label1).text, "BOND INTEREST FOR REDEMPTION MONTHS");
    // $.08: the mask forces no integer digit.
    EXPECT_EQ(row_of(r, 1),
              (Row{serial("B1"), "JUN", "1985", "$75", "$.08", "$.38", "$.68", "$.98", "$1.28", "$1.58"}));
    EXPECT_EQ(r.grid.cell(2, 4), "$404.00");
    EXPECT_EQ(row_of(r, 3)[4], "No Value");
    EXPECT_EQ(row_of(r, 3)[6], "$.40");
    EXPECT_EQ(row_of(r, 4)[9], "No Table");
    EXPECT_EQ(r.help_topic, 44);
}

struct TotalsCase {
    ReportKind kind;
    int totals_include_price;
    std::vector<std::string> totals;
    bool footnote;
    std::string footnote_text;
};

class ValueTotals : public ValueGrid, public ::testing::WithParamInterface<TotalsCase> {};

TEST_P(ValueTotals, ColumnTotalsCountAndFootnote)
{
    const TotalsCase &c = GetParam();
    p.settings.totals_include_price = static_cast<std::int16_t>(c.totals_include_price);
    GridReport r = build(c.kind);
    EXPECT_EQ(totals(r), c.totals);
    EXPECT_EQ(r.control(Control::totalbox).text, "TOTALS:");
    EXPECT_EQ(r.control(Control::bondcntcap).text, "Bond Count");
    EXPECT_EQ(r.control(Control::purchcap).text, "Purchase Price");
    EXPECT_EQ(r.control(Control::bondcntno).text, "4");
    // 500 + 37.50 + 50 + 100 = 687.50
    EXPECT_EQ(r.control(Control::purchamt).text, "$688");
    for (Control v : {Control::col1tot, Control::col6tot, Control::totalbox, Control::bondcntcap,
                      Control::bondcntno, Control::purchcap, Control::purchamt})
        EXPECT_TRUE(r.control(v).visible) << control_name(v);
    EXPECT_EQ(r.control(Control::totcap).visible, c.footnote);
    EXPECT_EQ(r.control(Control::totcap).text, c.footnote_text);
    for (Control v : {Control::monthenter, Control::gobutton, Control::printbutton, Control::msglabel})
        EXPECT_FALSE(r.control(v).visible) << control_name(v);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValueTotals,
    ::testing::Values(
        // The bonds without a value count at their purchase price: 100 + 50 in the first two
        // months, 50 in the others.
        TotalsCase{ReportKind::ViewValue,
                   0,
                   {"$1092", "$1097", "$1103", "$1108", "$1113", "$1118"},
                   true,
                   "         Totals include purchase price for bonds purchased after table range."},
        TotalsCase{ReportKind::ViewValue,
                   1,
                   {"$942", "$947", "$1053", "$1058", "$1063", "$1068"},
                   true,
                   "Totals do NOT include purchase price for bonds purchased after table range."},
        // The interest report never counts them and has no footnote.
        TotalsCase{ReportKind::ViewInterest, 0, {"$404", "$409", "$415", "$420", "$426", "$431"}, false, ""},
        TotalsCase{
            ReportKind::ViewInterest, 1, {"$404", "$409", "$415", "$420", "$426", "$431"}, false, ""}));

TEST_F(ValueGrid, OwnerSubtotalRowsFollowEachGroup)
{
    p.settings.sort_sequence = 3;
    GridReport r = build(ReportKind::ViewValue);
    // Four bonds and two owner groups.
    ASSERT_EQ(r.grid.rows(), 7);
    EXPECT_EQ(row_of(r, 1)[0], serial("A1"));
    EXPECT_EQ(row_of(r, 2)[0], serial("C1"));
    EXPECT_EQ(row_of(r, 3), (Row{"John Q Public", "******", "Owner", "Subtotal", "954", "959", "964", "969",
                                 "974", "979"}));
    EXPECT_EQ(row_of(r, 4)[0], serial("B1"));
    EXPECT_EQ(row_of(r, 5)[0], serial("D1"));
    // 37.58 + 100 rounds to 138; the last group's row follows the last bond.
    EXPECT_EQ(row_of(r, 6),
              (Row{"Ann Other", "******", "Owner", "Subtotal", "138", "138", "139", "139", "139", "139"}));
    // The column totals are those of the whole list.
    EXPECT_EQ(totals(r), (std::vector<std::string>{"$1092", "$1097", "$1103", "$1108", "$1113", "$1118"}));

    // The interest report's subtotals leave out the bonds without a value; a subtotal of 0
    // shows nothing.
    r = build(ReportKind::ViewInterest);
    EXPECT_EQ(row_of(r, 3), (Row{"John Q Public", "******", "Owner", "Subtotal", "404", "409", "414", "419",
                                 "424", "429"}));
    EXPECT_EQ(row_of(r, 6), (Row{"Ann Other", "******", "Owner", "Subtotal", "", "", "1", "1", "2", "2"}));
}

TEST_F(ValueGrid, OwnerGroupsAreCountedAlongTheList)
{
    p.settings.sort_sequence = 3;
    ReportLists lists = testing::lists_of(p);
    EXPECT_EQ(report_owner_groups(p.bonds, lists), 2);
    // A list whose owners come back after another's has a group for each run, and the grid
    // a row for each of them: 00, 01, 00.
    lists.report_order = {0, 0, 1, 2};
    lists.report_count = 3;
    EXPECT_EQ(report_owner_groups(p.bonds, lists), 3);
    GridReport r = testing::grid_of(p, lists, ReportKind::ViewValue);
    ASSERT_EQ(r.grid.rows(), 7);
    EXPECT_EQ(r.grid.cell(2, 3), "Subtotal");
    EXPECT_EQ(r.grid.cell(4, 3), "Subtotal");
    EXPECT_EQ(r.grid.cell(6, 3), "Subtotal");
    EXPECT_EQ(r.grid.cell(6, 0), "John Q Public");
    // An owner code that names no owner gets an empty name.
    p.bonds.replace(1, testing::make_bond("B1", 75, 6, 1985, "07"));
    r = testing::grid_of(p, lists, ReportKind::ViewValue);
    EXPECT_EQ(r.grid.cell(4, 0), "");
    EXPECT_EQ(r.grid.cell(4, 1), "******");
}

TEST_F(ValueGrid, ListPositionsNamingNoBondAreSkipped)
{
    ReportLists lists = testing::lists_of(p);
    lists.report_order = {0, 3, 99, -1};
    lists.report_count = 5; // more than the list holds
    GridReport r = testing::grid_of(p, lists, ReportKind::ViewValue);
    EXPECT_EQ(r.grid.rows(), 6);
    EXPECT_EQ(r.grid.cell(1, 0), serial("D1"));
    EXPECT_EQ(r.grid.cell(2, 0), "");
}

} // namespace
} // namespace ee::reports
