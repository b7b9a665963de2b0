/*
 * Prints the future value report to a recording printer and checks what reached it, in one run
 * that succeeds and three that fail. The fixture lists the report from a one-bond program;
 * print_future_report() then returns a Status that is false on failure. The recorder is primed
 * before each failing run and reset between them.
 */
#include "grid_fixture.h"

#include "platform/testing/recording_printer.h"

#include <gtest/gtest.h>

namespace ee::reports {
namespace {

class FuturePrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::fill_table(p);
        testing::set_bonds(p, {testing::make_bond("A1", 1000, 3, 1990, "00")});
        r = testing::listed_report(p, ReportKind::ViewFuture);
        p.settings.printer_font_name = "Courier New";
        p.settings.printer_font_size = 10;
    }
    Program p;
    GridReport r;
    platform::RecordingPrinter printer;
};

TEST_F(FuturePrint, PrintsTheLinesInTheSettingsFont)
{
    ASSERT_TRUE(print_future_report(r, p.today, p.settings, printer));
    ASSERT_EQ(printer.documents().size(), 1u);
    const auto &doc = printer.documents()[0];
    EXPECT_EQ(doc.font_name, "Courier New");
    EXPECT_EQ(doc.font_size, 10);
    EXPECT_TRUE(doc.ended);
    ASSERT_EQ(doc.pages.size(), 1u);
    // The printer lays the heading at column 21, exactly as the text form shows it.
    EXPECT_EQ(printer.text(), print_lines_text(future_print_lines(r, p.today)));
    EXPECT_EQ(printer.lines()[0].substr(0, 21), std::string(20, ' ') + "S");
}

TEST_F(FuturePrint, AnErrorStopsTheJobWithItsMessage)
{
    // The count checked below stays at 5: the failing call is counted and no text call follows it.
    printer.fail_text_at(5, {482, "Printer error: out of paper"});
    Status st = print_future_report(r, p.today, p.settings, printer);
    ASSERT_FALSE(st);
    EXPECT_EQ(st.message(), "An error was encountered trying to print the Future Value Report:\n\n\n"
                            "Error was Printer error: out of paper");
    EXPECT_EQ(printer.text_at_calls, 5);

    printer.reset();
    // The refused font ends the job before any text is sent, hence no text calls.
    printer.reject_fonts("Invalid property value");
    st = print_future_report(r, p.today, p.settings, printer);
    ASSERT_FALSE(st);
    EXPECT_EQ(st.message(), "An error was encountered trying to print the Future Value Report:\n\n\n"
                            "Error was Invalid property value");
    EXPECT_EQ(printer.text_at_calls, 0);

    printer.reset();
    // A failure on closing the document must fail the report too, although its text has gone out
    // by then.
    printer.fail_end_document(1);
    EXPECT_FALSE(print_future_report(r, p.today, p.settings, printer));
}

} // namespace
} // namespace ee::reports
