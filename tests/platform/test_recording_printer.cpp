/*
 * Checks the printer that keeps its output in memory as documents, pages and lines. Text is put at
 * a column of the open line, end_line closes the line, new_page closes the page, and text() joins
 * the whole with a form feed between pages and between documents. Many tests start from a document
 * already begun; the others look at refused fonts, settable fields and calls made with no document
 * open.
 */
#include "platform/testing/recording_printer.h"

#include <gtest/gtest.h>

using ee::platform::kInvalidPropertyValue;
using ee::platform::PrintError;
using ee::platform::RecordingPrinter;

namespace {

// Uses EXPECT and not ASSERT because the googletest ASSERT macros return without a value and so
// cannot stand in a function that returns one.
RecordingPrinter started()
{
    RecordingPrinter p;
    EXPECT_TRUE(p.begin_document("Courier", 8).ok());
    return p;
}

} // namespace

TEST(RecordingPrinter, TextAtAColumnPastTheEndFillsWithBlanks)
{
    auto p = started();
    p.text_at(1, "Serial");
    // Columns count from 1: "Serial" takes 1 to 6, nine blanks fill 7 to 15, and "MAY" starts at
    // 16.
    p.text_at(16, "MAY");
    p.end_line();
    p.end_document();
    EXPECT_EQ(p.text(), "Serial         MAY\n");
}

TEST(RecordingPrinter, TextAtAColumnBeforeTheEndPrintsOver)
{
    auto p = started();
    p.text_at(1, "abcdefgh");
    // Overprinting replaces just the columns it covers: X and Y take the places of c and d in 3
    // and 4, and the rest of the line stays.
    p.text_at(3, "XY");
    p.end_line();
    p.text_at(5, "z");
    // Going back left of earlier text works too: column 1 is blank, QQ takes 2 and 3, 4 stays
    // blank, and the z remains in 5.
    p.text_at(2, "QQ");
    p.end_line();
    EXPECT_EQ(p.lines(), (std::vector<std::string>{"abXYefgh", " QQ z"}));
}

TEST(RecordingPrinter, ColumnsCountCharactersNotBytes)
{
    auto p = started();
    p.text_at(1, "Müller");
    // "Müller" is six characters but seven bytes in UTF-8. Counted in characters, column 7 is left
    // for one blank; counted in bytes, the x would follow at once.
    p.text_at(8, "x");
    p.end_line();
    EXPECT_EQ(p.lines(), std::vector<std::string>{"Müller x"});
}

TEST(RecordingPrinter, EndLineOnAnEmptyLineGivesAnEmptyLine)
{
    auto p = started();
    // Three calls give three lines, "", "a" and "". Ending the document adds no further one, since
    // no line is open by then.
    p.end_line();
    p.text_at(1, "a");
    p.end_line();
    p.end_line();
    p.end_document();
    EXPECT_EQ(p.text(), "\na\n\n");
}

TEST(RecordingPrinter, NewPageLeavesTheOpenLineOnTheOldPage)
{
    auto p = started();
    p.text_at(1, "one");
    p.end_line();
    p.text_at(1, "open");
    p.new_page();
    p.text_at(1, "two");
    p.end_line();
    p.end_document();
    ASSERT_EQ(p.pages().size(), 2u);
    EXPECT_EQ(p.pages()[0], (RecordingPrinter::Page{"one", "open"}));
    // The form feed stands on a line of its own, after the last line of the old page.
    EXPECT_EQ(p.text(), "one\nopen\n\f\ntwo\n");
    EXPECT_TRUE(p.documents().back().ended);
}

TEST(RecordingPrinter, AnOpenLineShowsBeforeTheDocumentEnds)
{
    auto p = started();
    p.text_at(3, "x");
    // Reading the text shows the open line as if it had been ended, but leaves the document open.
    EXPECT_EQ(p.text(), "  x\n");
    EXPECT_FALSE(p.documents().back().ended);
}

TEST(RecordingPrinter, RecordsFontAndSizeOfEachDocument)
{
    RecordingPrinter p;
    ASSERT_TRUE(p.begin_document("Courier New", 10).ok());
    p.text_at(1, "a");
    p.end_document();
    ASSERT_TRUE(p.begin_document("Arial", 12).ok());
    p.end_document();
    ASSERT_EQ(p.documents().size(), 2u);
    EXPECT_EQ(p.documents()[0].font_name, "Courier New");
    EXPECT_EQ(p.documents()[1].font_size, 12);
    // The form feed separates the two documents; the second printed nothing, so nothing follows
    // it.
    EXPECT_EQ(p.text(), "a\n\f\n");
}

struct FontCase {
    const char *name;
    int size;
    bool ok;
};

class RecordingPrinterFonts : public testing::TestWithParam<FontCase> {};

TEST_P(RecordingPrinterFonts, AcceptsListedFontsInRange)
{
    RecordingPrinter p;
    auto e = p.begin_document(GetParam().name, GetParam().size);
    EXPECT_EQ(e.ok(), GetParam().ok) << e.text;
    if (!GetParam().ok) {
        EXPECT_EQ(e.number, kInvalidPropertyValue);
    }
}

// The sizes sit at the edge of the range: 144 is the last one accepted, 0 and 145 lie just
// outside. An empty name is refused like an unknown one.
INSTANTIATE_TEST_SUITE_P(Cases, RecordingPrinterFonts,
                         testing::Values(FontCase{"Courier", 8, true}, FontCase{"Courier", 144, true},
                                         FontCase{"Courier", 0, false}, FontCase{"Courier", 145, false},
                                         FontCase{"Wingdongs", 8, false}, FontCase{"", 8, false}));

TEST(RecordingPrinter, RejectFontsGives380WithTheText)
{
    RecordingPrinter p;
    // Makes even a listed font fail, with the given text, and the refused document leaves no entry
    // behind.
    p.reject_fonts("Invalid property value");
    auto e = p.begin_document("Courier", 8);
    EXPECT_EQ(e.number, 380);
    EXPECT_EQ(e.text, "Invalid property value");
    EXPECT_TRUE(p.documents().empty());
}

TEST(RecordingPrinter, FailsTheNthTextAt)
{
    auto p = started();
    // Calls are counted from 1, so "a" is printed, "b" is lost and "c" goes through: the failure
    // strikes once. Column 3 stays blank in the result, "a   c".
    p.fail_text_at(2, PrintError{482, "Printer error"});
    EXPECT_TRUE(p.text_at(1, "a").ok());
    auto e = p.text_at(3, "b");
    EXPECT_EQ(e.number, 482);
    EXPECT_EQ(e.text, "Printer error");
    EXPECT_TRUE(p.text_at(5, "c").ok());
    p.end_line();
    EXPECT_EQ(p.lines(), std::vector<std::string>{"a   c"});
}

TEST(RecordingPrinter, FailsTheNthEndLine)
{
    auto p = started();
    // A failed end_line leaves the line open with its text. The second call closes that same line,
    // so "a" appears once and no empty line follows.
    p.fail_end_line(1);
    p.text_at(1, "a");
    EXPECT_FALSE(p.end_line().ok());
    EXPECT_TRUE(p.end_line().ok());
    EXPECT_EQ(p.lines(), std::vector<std::string>{"a"});
}

TEST(RecordingPrinter, UnavailablePrinterHasNoFontsAndStartsNoDocument)
{
    RecordingPrinter p;
    p.is_available = false;
    EXPECT_FALSE(p.available());
    EXPECT_TRUE(p.font_list().empty());
    EXPECT_FALSE(p.begin_document("Courier", 8).ok());
}

TEST(RecordingPrinter, PrintingWithoutADocumentIsAnError)
{
    RecordingPrinter p;
    EXPECT_FALSE(p.text_at(1, "a").ok());
    EXPECT_FALSE(p.end_line().ok());
    EXPECT_FALSE(p.new_page().ok());
    EXPECT_FALSE(p.end_document().ok());
}

TEST(RecordingPrinter, LinesPerPageIsSettable)
{
    RecordingPrinter p;
    // The value set is returned as it is, with no document needed, and the calls are counted so
    // that a test can see whether the page length was asked for.
    p.page_lines = 20;
    EXPECT_EQ(p.lines_per_page(), 20);
    EXPECT_EQ(p.lines_per_page_calls, 1);
}
