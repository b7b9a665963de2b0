#include "platform/testing/recording_printer.h"
#include "reports/formats.h"
#include "reports/print_line.h"

#include "core/file_io.h"
#include "tests/support/faulty_output_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace ee::reports {
namespace {

namespace fs = std::filesystem;
using platform::RecordingPrinter;

RecordingPrinter started()
{
    RecordingPrinter p;
    EXPECT_TRUE(p.begin_document("Courier", 8).ok());
    return p;
}

TEST(PrintWriter, TabsZonesBlanksAndNumbers)
{
    RecordingPrinter out = started();
    PrintWriter w(out);
    w.text("abc").tab(6).text("x").end();                // blanks up to column 6
    w.text("abcdefgh").tab(4).text("y").end();           // past the stop: new line, 3 blanks
    w.tab(1).text("z").tab(2).text("q").end();           // at the stop: nothing to add
    w.zone().text("a").zone().text("b").end();           // every zone is a move, even from column 1
    w.text(std::string(14, '-')).zone().text("c").end(); // column 15 is a zone start: on to 29
    w.number(1995).text("|").number(-3).text("|").end();
    w.end(); // an empty line
    w.blanks(3).text("open");
    out.end_document();
    EXPECT_EQ(out.text(), "abc  x\n"
                          "abcdefgh\n"
                          "   y\n"
                          "zq\n"
                          "              a             b\n"
                          "--------------              c\n"
                          " 1995 |-3 |\n"
                          "\n"
                          "   open\n");
}

TEST(PrintWriter, ColumnsCountCharactersNotBytes)
{
    RecordingPrinter out = started();
    PrintWriter w(out);
    w.text("Müller").tab(10).text("x");
    EXPECT_EQ(w.column(), 11);
}

TEST(ValueFormats, MasksHaveNoForcedIntegerDigit)
{
    EXPECT_EQ(d6(100), "  $100");
    EXPECT_EQ(d6(10000), "$10000");
    EXPECT_EQ(p10(3750), "    $37.50");
    EXPECT_EQ(v9(50), "     $.50");
    EXPECT_EQ(v9(0), "     $.00");
    EXPECT_EQ(v9(123456789), "$1234567.89"); // longer than the width: left alone
    EXPECT_EQ(t10(1043200), " $10432.00");
    EXPECT_EQ(s10(-550), "    -$5.50");
    EXPECT_EQ(y11(6552), "     $65.52");
    const int expected[] = {1, 2, 8, 14, 19, 24, 30};
    for (int n = 0; n <= 6; ++n)
        EXPECT_EQ(centring_blanks(n), expected[n]) << n;
}

TEST(TextFilePrinter, CrLfAfterEndedLinesAndWindows1252Bytes)
{
    ee::test::TempDir dir("eevault-print-line-");
    fs::path file = dir / "out.txt";
    {
        auto f = create_output_file(file);
        ASSERT_TRUE(f) << f.message();
        TextFilePrinter printer(**f);
        PrintWriter w(printer);
        // Columns count characters, not bytes: the tab after the six letters is at 10.
        w.text("Müller").tab(10).text("x").end();
        w.end();
        // A broken sequence is one character, '?'; a run of blanks longer than a line.
        w.text("\xC3").blanks(160).text("|").end();
        w.blanks(2).text("last");
        ASSERT_TRUE(printer.end_document().ok());
    }
    auto bytes = read_whole_file(file);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "M\xFCller   x\r\n\r\n?" + std::string(160, ' ') + "|\r\n  last");
}

// What the report window and the command line write a report file through: an existing
// file is emptied first, and what is no file is refused by its type, never waited on.
TEST(OutputFile, EmptiesAFileAndRefusesWhatIsNoFileWithoutWaiting)
{
    ee::test::TempDir dir("eevault-print-line-");
    ee::test::write_text(dir / "old.txt", "a longer text than the new one");
    {
        auto f = create_output_file(dir / "old.txt");
        ASSERT_TRUE(f) << f.message();
        ASSERT_TRUE((*f)->write("new"));
        ASSERT_TRUE((*f)->close());
    }
    EXPECT_EQ(ee::test::read_text(dir / "old.txt"), "new");

    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink("/dev/null", dir / "device");
    for (const auto &[name, told] : {std::pair{"pipe", "it is a named pipe (FIFO), not a file"},
                                     std::pair{"folder", "it is a directory, not a file"},
                                     std::pair{"device", "it is a device, not a file"}}) {
        auto f = create_output_file(dir / name);
        ASSERT_FALSE(f) << name;
        EXPECT_EQ(f.message(), told);
    }
}

TEST(TextFilePrinter, FirstErrorStopsTheWriter)
{
    ee::test::TempDir dir("eevault-print-line-");
    fs::path file = dir / "out.txt";
    auto f = create_output_file(file);
    ASSERT_TRUE(f);
    test::FaultyOutputFile failing(std::move(*f));
    failing.fail_write_from(1);
    TextFilePrinter printer(failing);
    PrintWriter w(printer);
    for (int i = 0; i < 20000 && !w.failed(); ++i)
        w.text("0123456789").end();
    EXPECT_TRUE(w.failed());
    EXPECT_EQ(w.error().text, "No space left on device");
    EXPECT_EQ(failing.writes(), 1);
}

} // namespace
} // namespace ee::reports
