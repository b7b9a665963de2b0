// The printed reports through the recording printer. Whole reports are compared with their
// reference files in expected/ (*.prn: the pages as text, "<new-page>" between two pages);
// set EEVAULT_REGENERATE_EXPECTED=1 to rewrite the files instead (reference_files.h).

#include "core/text.h"
#include "platform/testing/recording_printer.h"
#include "reference_files.h"
#include "report_fixture.h"
#include "reports/printed_reports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace ee::reports {
namespace {

using platform::RecordingPrinter;
using testing::fill_fixture;
using testing::months;
using testing::print_kind;

std::string blanks(int n)
{
    return std::string(static_cast<std::size_t>(n), ' ');
}

class PrintedReports : public ::testing::Test {
protected:
    void SetUp() override { fill_fixture(p); }

    Status print(ReportKind report, const MonthSelection &sel) { return print_kind(report, p, sel, printer); }

    Program p;
    RecordingPrinter printer;
};

// The page's line limit is 20 - 14 = 6: the heading and two bonds fit on each page.
TEST_F(PrintedReports, PageBreakRepeatsTheHeading)
{
    printer.page_lines = 20;
    ASSERT_TRUE(print(ReportKind::PrintValue, months({0})));
    EXPECT_TRUE(testing::matches_reference("value_page_break.prn", testing::pages_text(printer)));
    ASSERT_EQ(printer.documents().size(), 1u);
    EXPECT_EQ(printer.documents()[0].font_name, "Courier");
    EXPECT_EQ(printer.documents()[0].font_size, 8);
    EXPECT_TRUE(printer.documents()[0].ended);
    EXPECT_EQ(printer.lines_per_page_calls, 1); // the limit is taken once per run
}

TEST_F(PrintedReports, OwnerSubtotalsAndTotals)
{
    p.settings.sort_sequence = 3;
    p.settings.show_purchase_price = 1;
    ASSERT_TRUE(print(ReportKind::PrintValue, months({0})));
    EXPECT_TRUE(testing::matches_reference("value_owner_subtotals.prn", testing::pages_text(printer)));
}

// A code past the last owner prints the empty spare entry at full width; a blank code is
// read by its numeric value, owner 0.
TEST_F(PrintedReports, UnknownOwnerCodePrintsTheSpareEntry)
{
    p.settings.sort_sequence = 3;
    BondList list;
    for (Bond b : p.bonds.all()) {
        b.owner = b.owner == "00" ? "  " : "07";
        list.append(b);
    }
    p.bonds = list;
    ASSERT_TRUE(print(ReportKind::PrintValue, months({})));
    auto lines = printer.lines();
    auto count = [&](const std::string &line) { return std::count(lines.begin(), lines.end(), line); };
    EXPECT_EQ(count("Owner: " + blanks(43) + "SSN: " + blanks(11)), 1);
    EXPECT_EQ(count("   ," + blanks(15)), 1);
    EXPECT_EQ(count("Beneficiary: " + blanks(37) + "SSN: " + blanks(11)), 1);
    EXPECT_EQ(count("Owner: John Q Public" + blanks(30) + "SSN: 123-45-6789"), 1);
}

// A bond issued after the table's last year has blank cells; its purchase price counts in
// the value report's totals only when the settings say so, and never in the interest report.
TEST_F(PrintedReports, BondNewerThanTheTable)
{
    struct Case {
        ReportKind report;
        int include;
        std::string totals;
    };
    const Case cases[] = {
        {ReportKind::PrintValue, 0, blanks(22) + "TOTALS" + blanks(8) + "$139.82"},
        {ReportKind::PrintValue, 1, blanks(22) + "TOTALS" + blanks(8) + "$114.82"},
        {ReportKind::PrintInterest, 0, blanks(22) + "TOTALS" + blanks(9) + "$27.32"},
        {ReportKind::PrintInterest, 1, blanks(22) + "TOTALS" + blanks(9) + "$27.32"},
    };
    for (const auto &c : cases) {
        printer.reset();
        p.settings.totals_include_price = static_cast<std::int16_t>(c.include);
        ASSERT_TRUE(print(c.report, months({0})));
        auto lines = printer.lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.totals) << "include " << c.include;
        EXPECT_NE(std::find(lines.begin(), lines.end(), "C100000003EE   JAN  1996     $50" + blanks(11)),
                  lines.end());
    }
    EXPECT_EQ(printer.lines()[0], "  Series EE Bond Interest Report as of 12-04-1995");
    // 37.58 - 37.50: no integer digit
    EXPECT_NE(printer.text().find("C100000002EE   JUN  1985     $75       $.08\n"), std::string::npos);
}

// Limit 6 again. The year's statement that ends the open bond line finds a new page, so it
// is an empty line there.
TEST_F(PrintedReports, SoldReportYearAndTotalInterestLinesAndPages)
{
    printer.page_lines = 20;
    ASSERT_TRUE(print(ReportKind::PrintSold, {}));
    EXPECT_TRUE(testing::matches_reference("sold_years_pages.prn", testing::pages_text(printer)));
}

TEST_F(PrintedReports, SoldReportOwnerGroupsShowTheRunningTotal)
{
    p.settings.owner_info = 1;
    ASSERT_TRUE(print(ReportKind::PrintSold, {}));
    auto lines = printer.lines();
    std::vector<std::string> totals;
    for (const auto &l : lines)
        if (l.find("TOTAL INTEREST") != std::string::npos)
            totals.push_back(l);
    EXPECT_EQ(totals, (std::vector<std::string>{blanks(47) + "TOTAL INTEREST     $14.48",
                                                blanks(47) + "TOTAL INTEREST     $65.80"}));
    EXPECT_EQ(lines[4], "Owner: John Q Public" + blanks(19) + "SSN: 123-45-6789");
}

// A table value or sell amount of $10^15 or more, or no number at all, fills its cell with
// stars, and so does every total it is part of (it once overflowed to "TOTALS -$.02").
TEST_F(PrintedReports, AmountsOutOfRangeAreStarsAndTheirTotalsToo)
{
    p.rate.set(1990 - 1980, 0 * 12 + 2, 1.7e38f);                                 // the $100 bond
    p.rate.set(1985 - 1980, 0 * 12 + 5, std::numeric_limits<float>::quiet_NaN()); // the $75 bond
    struct Case {
        ReportKind report;
        std::string december, total;
    };
    for (const Case &c : {Case{ReportKind::PrintValue, "$77.60", "$140.45"},
                          Case{ReportKind::PrintInterest, "$27.60", "$27.95"}}) {
        printer.reset();
        ASSERT_TRUE(print(c.report, months({0, 1})));
        const auto text = printer.text();
        EXPECT_NE(text.find("C100000001EE   MAR  1990    $100  *********  " + pad_left(c.december, 9)),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("C100000002EE   JUN  1985     $75  *********"), std::string::npos) << text;
        EXPECT_EQ(printer.lines().back(), blanks(22) + "TOTALS     ********** " + pad_left(c.total, 10))
            << text;
    }
    BondList list;
    for (Bond b : p.bonds.all()) {
        if (b.serial.starts_with("S200000001"))
            b.sell_interest = 3e38f;
        list.append(b);
    }
    p.bonds = list;
    printer.reset();
    ASSERT_TRUE(print(ReportKind::PrintSold, {}));
    const auto text = printer.text();
    EXPECT_NE(text.find("    $64.48  **********"), std::string::npos) << text;
    EXPECT_NE(text.find("YTD INTEREST***********"), std::string::npos) << text;
    EXPECT_NE(text.find("TOTAL INTEREST***********"), std::string::npos) << text;
}

TEST_F(PrintedReports, ErrorsEndTheReportWithTheirMessage)
{
    printer.reject_fonts("Invalid property value");
    Status st = print(ReportKind::PrintValue, months({0}));
    EXPECT_EQ(st.message(),
              "An error was encountered trying to print the Bond Report:\n\n\nError was Invalid "
              "property value\n\nCheck User Options panel for valid font and fontsize.");
    EXPECT_TRUE(printer.pages().empty());
    // Each report names itself.
    EXPECT_TRUE(print(ReportKind::PrintInterest, months({0}))
                    .message()
                    .starts_with("An error was encountered trying to print the Interest Report:\n"));

    printer = RecordingPrinter();
    printer.fail_text_at(5, {482, "Printer error"});
    st = print(ReportKind::PrintSold, {});
    EXPECT_EQ(st.message(),
              "An error was encountered trying to print the Sold Bond Report:\n\n\nError was Printer error");
    EXPECT_EQ(printer.text_at_calls, 5) << "nothing is printed after the error";

    printer = RecordingPrinter();
    printer.page_lines = 16;
    printer.fail_new_page(1);
    EXPECT_FALSE(print(ReportKind::PrintInterest, months({0})));
    EXPECT_EQ(printer.end_document_calls, 0);

    printer = RecordingPrinter();
    printer.fail_end_document(1);
    EXPECT_FALSE(print(ReportKind::PrintValue, months({0})));
}

} // namespace
} // namespace ee::reports
