#include "grid_fixture.h"

#include "core/accrual_value.h"
#include "core/text.h"

#include "tests/support/maturity_fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ee::reports {
namespace {

using testing::make_bond;
using testing::row_of;

struct ClassCase {
    int year;
    int month;
    InterestClass expected;
};

class InterestClasses : public ::testing::TestWithParam<ClassCase> {};

TEST_P(InterestClasses, FirstRuleThatHoldsWins)
{
    const ClassCase &c = GetParam();
    EXPECT_EQ(interest_class(c.year, c.month), c.expected) << c.month << "/" << c.year;
}

INSTANTIATE_TEST_SUITE_P(IssueDates, InterestClasses,
                         ::testing::Values(ClassCase{1994, 1, InterestClass::B}, // month neither > 2 nor > 10
                                           ClassCase{1993, 3, InterestClass::C}, // rule 1
                                           ClassCase{1993, 11, InterestClass::C}, // rule 1 before rule 2
                                           ClassCase{1986, 11, InterestClass::B}, // rule 2
                                           ClassCase{1985, 11, InterestClass::A}, // rule 3
                                           ClassCase{1985, 10, InterestClass::C}, // rule 4
                                           ClassCase{1983, 3, InterestClass::C},  // rule 4
                                           ClassCase{1982, 3, InterestClass::B},  // rule 5
                                           ClassCase{1981, 5, InterestClass::B}));

class FutureGrid : public ::testing::Test {
protected:
    void SetUp() override { testing::fill_table(p); }
    GridReport build(const std::vector<Bond> &bonds)
    {
        testing::set_bonds(p, bonds);
        return testing::listed_report(p, ReportKind::ViewFuture);
    }
    Program p;
};

TEST_F(FutureGrid, LayoutHeadingsAndInputs)
{
    GridReport r = build({make_bond("A1", 1000, 3, 1990, "00"), make_bond("B1", 75, 6, 1985, "01")});
    EXPECT_EQ(r.caption, "BOND FUTURE VALUE REPORT");
    EXPECT_EQ(r.control(Control::Label1).text, "BOND FUTURE VALUE PROJECTIONS");
    EXPECT_EQ(r.geometry.grid_left, 840);
    EXPECT_EQ(r.geometry.grid_width, 8860);
    EXPECT_EQ(r.geometry.grid_height, 5070);
    ASSERT_EQ(r.grid.rows(), 21);
    ASSERT_EQ(r.grid.cols(), 13);
    EXPECT_EQ(r.grid.fixed_rows, 1);
    EXPECT_EQ(r.grid.fixed_cols, 1);
    EXPECT_EQ(row_of(r, 0), (std::vector<std::string>{"YEAR", "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL",
                                                      "AUG", "SEP", "OCT", "NOV", "DEC"}));
    EXPECT_EQ(r.grid.col_width[0], 520);
    EXPECT_EQ(r.grid.col_width[12], 655);
    EXPECT_EQ(r.grid.fixed_alignment[5], kCentre);
    EXPECT_EQ(r.grid.col_alignment[5], kRight);
    EXPECT_EQ(r.grid.cell(1, 0), "1995");
    EXPECT_EQ(r.grid.cell(20, 0), "2014");
    for (Control c : {Control::monthlabel, Control::yearlabel, Control::amountlabel, Control::msglabel,
                      Control::monthenter, Control::yearenter, Control::amountenter, Control::gobutton,
                      Control::printbutton, Control::Label1})
        EXPECT_TRUE(r.control(c).visible) << control_name(c);
    for (Control c :
         {Control::col1tot, Control::totalbox, Control::bondcntno, Control::purchamt, Control::totcap})
        EXPECT_FALSE(r.control(c).visible) << control_name(c);
    EXPECT_EQ(r.control(Control::msglabel).text,
              "To include additional monthly amount, enter monthly amount below and click on CALC.");
    // The latest bond (March 1990) is older than the years shown, so the first month of the
    // table's period is proposed, at half the latest bond's face value.
    EXPECT_EQ(r.control(Control::monthenter).text, "11");
    EXPECT_EQ(r.control(Control::yearenter).text, "1995");
    EXPECT_EQ(r.control(Control::amountenter).text, "500");
    EXPECT_EQ(r.help_topic, 48);

    p.printer_available = false;
    EXPECT_FALSE(testing::listed_report(p, ReportKind::ViewFuture).control(Control::printbutton).visible);
}

TEST_F(FutureGrid, PresetAfterADecemberBondRoundsHalfAFaceValueUp)
{
    GridReport r = build({make_bond("A1", 75, 12, 1994, "00")});
    EXPECT_EQ(r.control(Control::monthenter).text, "01");
    EXPECT_EQ(r.control(Control::yearenter).text, "1995");
    EXPECT_EQ(r.control(Control::amountenter).text, "38"); // 37.50
}

TEST_F(FutureGrid, CalcAcceptsWhatIsProposed)
{
    // The month after the latest bond, or the period's first month when that lies before
    // the years shown (1995 on).
    struct Case {
        int month, year;
        const char *proposed_month, *proposed_year;
    };
    for (const Case &c : {Case{3, 1990, "11", "1995"}, Case{12, 1994, "01", "1995"}, Case{5, 1995, "06", "1995"},
                          Case{6, 1996, "07", "1996"}}) {
        GridReport r = build({make_bond("A1", 100, c.month, c.year, "00")});
        EXPECT_EQ(r.control(Control::monthenter).text, c.proposed_month) << c.year;
        EXPECT_EQ(r.control(Control::yearenter).text, c.proposed_year) << c.year;
        EXPECT_TRUE(calc(r, r.control(Control::monthenter).text, r.control(Control::yearenter).text,
                         r.control(Control::amountenter).text)
                        .ok)
            << c.year;
    }
}

TEST_F(FutureGrid, TableMonthsShownAsValuedWhenTheTotalNeverDrops)
{
    // March 1990 is class C (4 %); its values grow over the period, so s = 5.
    GridReport r = build({make_bond("A1", 1000, 3, 1990, "00")});
    const Projection &pr = r.projection;
    EXPECT_EQ(pr.base, 10);
    EXPECT_EQ(pr.start, 5);
    for (int m = 0; m < 10; ++m)
        EXPECT_EQ(r.grid.cell(1, m + 1), "") << m;
    EXPECT_EQ(r.grid.cell(1, 11), "904"); // November 1995
    EXPECT_EQ(r.grid.cell(1, 12), "909");
    EXPECT_EQ(r.grid.cell(2, 1), "914");
    EXPECT_EQ(r.grid.cell(2, 4), "929"); // April 1996, the last month of the table
    EXPECT_DOUBLE_EQ(pr.class_c[16], 929 + 929 * 0.04 / 12);
    EXPECT_EQ(r.grid.cell(2, 5), "932");
    EXPECT_DOUBLE_EQ(pr.class_a[16] + pr.class_b[16], 0.0);
    EXPECT_NEAR(pr.sum[239], 929 * std::pow(1 + 0.04 / 12, 239 - 15), 1e-6);
}

TEST_F(FutureGrid, ProjectionStartsAfterTheFirstDrop)
{
    // Values 40, 41, 42, then 30: the total drops after the third month (s = 2) and the
    // months after it are projected from 42 at 4 % (June 1985 falls under rule 4).
    const std::array<float, 6> values{40, 41, 42, 30, 31, 32};
    for (int k = 0; k < 6; ++k)
        p.rate.set(1985 - 1980, k * 12 + 5, values[static_cast<std::size_t>(k)]);
    GridReport r = build({make_bond("B1", 50, 6, 1985, "00")});
    EXPECT_EQ(r.projection.start, 2);
    EXPECT_DOUBLE_EQ(r.projection.sum[12], 42);
    EXPECT_DOUBLE_EQ(r.projection.sum[13], 42 + 42 * 0.04 / 12);
    EXPECT_EQ(r.grid.cell(2, 1), "42");
    EXPECT_EQ(r.grid.cell(2, 2), "42"); // 42.14
}

// A bond stops growing at its final maturity: thirty years after issue it earns nothing
// more, so the projection keeps its value from then on, beside a bond still earning.
TEST_F(FutureGrid, GrowthStopsAtFinalMaturity)
{
    // March 1980 (class B, 6 %) reaches its final maturity in March 2010, month 182 of the
    // projection from January 1995; January 1990 (class B) in January 2020, past its end.
    GridReport stops = build({make_bond("E1", 100, 3, 1980, "00")});
    const MonthAmounts &s = stops.projection.sum;
    EXPECT_DOUBLE_EQ(s[182], s[181] + s[181] * 0.06 / 12) << "it still earns in its last month";
    for (int m = 183; m < kProjectionMonths; ++m)
        ASSERT_DOUBLE_EQ(s[static_cast<std::size_t>(m)], s[182]) << m;
    GridReport earns = build({make_bond("E2", 100, 1, 1990, "00")});
    EXPECT_GT(earns.projection.sum[239], earns.projection.sum[182]);
    // Together, each keeps its own course.
    GridReport both = build({make_bond("E1", 100, 3, 1980, "00"), make_bond("E2", 100, 1, 1990, "00")});
    EXPECT_NEAR(both.projection.sum[239], s[239] + earns.projection.sum[239], 1e-6);
}

TEST_F(FutureGrid, BondsWithoutAValueCountAtHalfTheirFaceValue)
{
    // January 1996 is past the table (class B); June 1994 has no value in the first two
    // months (class C).
    GridReport r = build({make_bond("C1", 100, 1, 1996, "00"), make_bond("D1", 200, 6, 1994, "00")});
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(r.projection.class_b[static_cast<std::size_t>(10 + k)], 50.0) << k;
    EXPECT_DOUBLE_EQ(r.projection.class_c[10], 100.0);
    EXPECT_DOUBLE_EQ(r.projection.class_c[12], 100.40);
    EXPECT_EQ(r.grid.cell(1, 11), "150");
    EXPECT_EQ(r.grid.cell(2, 1), "150"); // 150.40
}

TEST(ExtraPurchases, EachMonthAddsTheAmountAndTheBalanceEarnsFourPercent)
{
    const MonthAmounts e = extra_purchases(0, 100);
    EXPECT_DOUBLE_EQ(e[0], 100);
    EXPECT_DOUBLE_EQ(e[1], 100 + 100 * 0.04 / 12 + 100);
    EXPECT_DOUBLE_EQ(e[2], e[1] + e[1] * 0.04 / 12 + 100);
    const MonthAmounts late = extra_purchases(238, 50);
    EXPECT_DOUBLE_EQ(late[237], 0);
    EXPECT_DOUBLE_EQ(late[238], 50);
    EXPECT_DOUBLE_EQ(late[239], 50 + 50 * 0.04 / 12 + 50);
}

struct CalcCase {
    const char *month;
    const char *year;
    const char *amount;
    bool ok;
    Control field;
    const char *message;
};

class Calc : public FutureGrid, public ::testing::WithParamInterface<CalcCase> {};

TEST_P(Calc, ChecksMonthYearAndAmountInThatOrder)
{
    const CalcCase &c = GetParam();
    GridReport r = build({make_bond("A1", 1000, 3, 1990, "00")});
    const GridCells before = r.grid;
    const CalcOutcome out = calc(r, c.month, c.year, c.amount);
    EXPECT_EQ(out.ok, c.ok);
    if (!c.ok) {
        EXPECT_EQ(out.field, c.field);
        EXPECT_EQ(out.message, c.message);
        EXPECT_EQ(r.control(Control::totcap).text, c.message);
        EXPECT_TRUE(r.control(Control::totcap).visible);
        EXPECT_EQ(r.geometry.totcap_top, 5600);
        EXPECT_EQ(r.control(Control::amountenter).text, c.amount); // as typed
        for (int row = 0; row < 21; ++row)
            EXPECT_EQ(row_of(r, row), [&] {
                std::vector<std::string> v;
                for (int col = 0; col < 13; ++col)
                    v.push_back(before.cell(row, col));
                return v;
            }()) << row;
    } else {
        EXPECT_EQ(r.control(Control::totcap).text, "");
        EXPECT_FALSE(r.control(Control::totcap).visible);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, Calc,
    ::testing::Values(CalcCase{"13", "1995", "100", false, Control::monthenter, "Invalid month"},
                      CalcCase{"0", "2030", "9999", false, Control::monthenter, "Invalid month"},
                      CalcCase{"abc", "1995", "100", false, Control::monthenter, "Invalid month"},
                      CalcCase{"1", "1994", "100", false, Control::yearenter, "Invalid year"},
                      CalcCase{"1", "2015", "100", false, Control::yearenter, "Invalid year"},
                      CalcCase{"1", "99999999999999999999", "100", false, Control::yearenter, "Invalid year"},
                      CalcCase{"1", "2014", "5001", false, Control::amountenter, "Invalid amount"},
                      CalcCase{"1", "2014", "-1", false, Control::amountenter, "Invalid amount"},
                      CalcCase{"12", "2014", "5000", true, Control::monthenter, ""},
                      CalcCase{"1", "1995", "0", true, Control::monthenter, ""}));

TEST_F(FutureGrid, CalcAddsThePurchasesFromTheirMonthAndZeroRemovesThem)
{
    GridReport r = build({make_bond("A1", 1000, 3, 1990, "00")});
    // From February 1996 (month index 13): 914 + 0 in January, 919 + 50 in February.
    ASSERT_TRUE(calc(r, "2", "1996", "49.5").ok);
    EXPECT_EQ(r.control(Control::amountenter).text, "50"); // a whole number, half to even
    EXPECT_EQ(r.grid.cell(2, 1), "914");
    EXPECT_EQ(r.grid.cell(2, 2), "969");
    EXPECT_DOUBLE_EQ(r.projection.extra[14], 50 + 50 * 0.04 / 12 + 50);
    EXPECT_EQ(r.grid.cell(2, 3), std::to_string(std::llround(924 + 50 + 50 * 0.04 / 12 + 50)));

    ASSERT_TRUE(calc(r, "2", "1996", "0").ok);
    EXPECT_EQ(r.grid.cell(2, 2), "919");
    for (double e : r.projection.extra)
        EXPECT_EQ(e, 0.0);

    // A refusal after a calculation keeps the previous grid.
    ASSERT_TRUE(calc(r, "1", "1995", "100").ok);
    const std::string kept = r.grid.cell(20, 12);
    EXPECT_FALSE(calc(r, "1", "1995", "6000").ok);
    EXPECT_EQ(r.grid.cell(20, 12), kept);
    EXPECT_DOUBLE_EQ(r.projection.extra[0], 100);
    // The next accepted calculation clears the message but leaves the line where it is.
    ASSERT_TRUE(calc(r, "1", "1995", "36.5").ok);
    EXPECT_EQ(r.control(Control::amountenter).text, "36");
    EXPECT_EQ(r.control(Control::totcap).text, "");
    EXPECT_TRUE(r.control(Control::totcap).visible);
}

TEST_F(FutureGrid, PrintLines)
{
    GridReport r = build({make_bond("A1", 1000, 3, 1990, "00")});
    const std::string text = print_lines_text(future_print_lines(r, Date{1995, 12, 4}));
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    ASSERT_EQ(start, text.size()); // every line ends with "\n"
    ASSERT_EQ(lines.size(), 29u);  // heading, blank, months, blank, 20 rows and 5 rules
    EXPECT_EQ(lines[0], std::string(20, ' ') + "Series EE Future Value estimates as of 12-04-1995");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2],
              "           JAN    FEB    MAR    APR    MAY    JUN    JUL    AUG    SEP    OCT    NOV  "
              "  DEC");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "   1995" + std::string(70, ' ') + "    904    909");
    EXPECT_EQ(lines[5].substr(0, 35), "   1996    914    919    924    929");
    for (int rule : {8, 13, 18, 23, 28})
        EXPECT_EQ(lines[static_cast<std::size_t>(rule)], std::string(91, '-')) << rule;
    EXPECT_EQ(lines[27].substr(0, 7), "   2014");
    EXPECT_EQ(lines[27].size(), 91u);
}

// The maturity tests' bonds, projected from JAN 2018 (their table is DEC 2018 - MAY 2019):
// the $50 bond of December 2006 has a fixed rate (3.60 %) and is valued by it each month,
// the others grow with their classes as before.
TEST(FutureGridFixedRates, BondsWithAKnownRateAreValuedByIt)
{
    ee::test::TempDir tmp{"eevault-future-rates-"};
    Program p(tmp.path());
    ASSERT_TRUE(ee::test::open_maturity_files(p));
    p.set_today(ee::test::kMaturityToday);
    const GridReport with = testing::listed_report(p, ReportKind::ViewFuture);
    const Projection &pr = with.projection;
    EXPECT_EQ(pr.fixed_bonds, 1);
    EXPECT_EQ(pr.base, 11);
    EXPECT_DOUBLE_EQ(pr.fixed[10], 0.0);            // before the table's first month
    EXPECT_DOUBLE_EQ(pr.fixed[107], 51.04);         // DEC 2026, twenty years: twice its price and more
    EXPECT_DOUBLE_EQ(pr.fixed[227], pr.fixed[239]); // stopped at DEC 2036
    EXPECT_GT(pr.fixed[227], pr.fixed[226]);
    EXPECT_EQ(with.control(Control::totcap).text,
              "1 fixed-rate bond valued by its rate; others grow at 7.5, 6 or 4 %.");
    EXPECT_TRUE(with.control(Control::totcap).visible);

    // The same list without it: the classes are as they were, and the sum less its value.
    BondList others;
    for (const Bond &b : p.bonds.all())
        if (trim_right(b.serial) != "L100000008EE")
            others.append(b);
    p.bonds = others;
    const GridReport without = testing::listed_report(p, ReportKind::ViewFuture);
    EXPECT_EQ(without.projection.fixed_bonds, 0);
    EXPECT_FALSE(without.control(Control::totcap).visible);
    EXPECT_EQ(pr.class_a, without.projection.class_a);
    EXPECT_EQ(pr.class_b, without.projection.class_b);
    EXPECT_EQ(pr.class_c, without.projection.class_c);
    for (std::size_t m = 0; m < pr.sum.size(); ++m)
        EXPECT_DOUBLE_EQ(pr.sum[m], without.projection.sum[m] + pr.fixed[m]) << m;

    // CALC's message takes the footnote's place; a CALC that passes brings it back.
    GridReport r = with;
    EXPECT_FALSE(calc(r, "13", "2018", "25").ok);
    EXPECT_EQ(r.control(Control::totcap).text, "Invalid month");
    EXPECT_TRUE(calc(r, "1", "2018", "25").ok);
    EXPECT_EQ(r.control(Control::totcap).text, with.control(Control::totcap).text);
}

// Many fixed-rate bonds, several of one issue month and denomination: each month's sum is the
// sum of every bond's own value, to the cent.
TEST(FutureGridFixedRates, ManyBondsSumToEachBondsOwnValue)
{
    ee::test::TempDir tmp{"eevault-future-many-"};
    Program p(tmp.path());
    ASSERT_TRUE(ee::test::open_maturity_files(p));
    p.set_today(ee::test::kMaturityToday);
    const struct {
        int denom, month, year;
    } added[] = {{50, 12, 2006}, {50, 12, 2006},   {100, 12, 2006},
                 {50, 6, 2010},  {10000, 6, 2010}, {75, 5, 2005}};
    int n = 0;
    for (const auto &a : added)
        p.bonds.append(make_bond("F" + std::to_string(100000000 + n++) + "EE", a.denom, a.month, a.year));
    const Projection pr = testing::listed_report(p, ReportKind::ViewFuture).projection;

    std::array<Cents, kProjectionMonths> want{};
    int fixed = 0;
    for (const Bond &b : p.bonds.all())
        if (auto months = fixed_rate_months(b, {pr.first_year, 1}, kProjectionMonths, p.fixed_rates)) {
            ++fixed;
            for (int m = pr.base; m < kProjectionMonths; ++m)
                want[static_cast<std::size_t>(m)] += (*months)[static_cast<std::size_t>(m)];
        }
    EXPECT_EQ(pr.fixed_bonds, fixed);
    ASSERT_EQ(fixed, 7); // the list's own one and the six added
    for (int m = 0; m < kProjectionMonths; ++m)
        EXPECT_EQ(cents_from_dollars(pr.fixed[static_cast<std::size_t>(m)]),
                  want[static_cast<std::size_t>(m)])
            << m;
}

} // namespace
} // namespace ee::reports
