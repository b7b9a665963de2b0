// The support library's own promises, which every suite leans on.

#include "tests/support/builders.h"
#include "tests/support/faulty_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_diff.h"

#include <gtest/gtest.h>

namespace ee::test {
namespace {

// One row of the fault test. The length of fails also sets how many calls are made, and at least
// one entry must be true, as the test looks for the file's name in the first failure's message.
struct FaultCase {
    const char *name;
    FileOp op;
    bool once;
    int n;
    int err;
    std::vector<bool> fails;  // of the first calls, in order
    std::string message_part; // of the first failure
};

class FaultPlan : public ::testing::TestWithParam<FaultCase> {};

// Sets one rule on a real file, repeats the operation, and checks three things: which calls
// failed, that the plan counted them all, and what the first failure said.
TEST_P(FaultPlan, FailsTheChosenCallsWithTheSystemsText)
{
    const FaultCase &c = GetParam();
    TempDir dir("eevault-support-");
    // 64 known bytes, enough for the 4-byte read at offset 8 and for sixteen writes of 4 bytes.
    write_bytes(dir / "F.BND", Bytes(64, 'a'));
    auto f = FaultyFile::open(dir / "F.BND", OpenMode::ReadWrite);
    ASSERT_TRUE(f) << f.message();
    FaultyFile &file = **f;
    if (c.once)
        file.fail_once(c.op, c.n, c.err);
    else
        file.fail_from(c.op, c.n, c.err);

    std::string first_failure;
    for (std::size_t i = 0; i < c.fails.size(); ++i) {
        Bytes b(4, 'z');
        Status st;
        switch (c.op) {
        case FileOp::Read:
            st = file.read_at(8, b);
            break;
        case FileOp::Write:
            st = file.write_at(static_cast<std::int64_t>(4 * i), b);
            // Each call writes its own four bytes, at 0, 4, 8 and so on, so the file shows
            // afterwards which writes landed: 'z' where one did, 'a' where it was held back.
            break;
        case FileOp::Sync:
            st = file.sync();
            break;
        case FileOp::Truncate:
            // The length the file already has, so a call that goes through changes nothing.
            st = file.truncate(64);
            break;
        case FileOp::Mode:
            st = file.set_mode(0644);
            break;
        case FileOp::Close:
            // Makes no call and is here to complete the switch; a row with Close would fail the
            // count check below.
            break;
        }
        EXPECT_EQ(!st, c.fails[i]) << "call " << i + 1 << ": " << st.message();
        if (!st && first_failure.empty())
            first_failure = st.message();
    }
    EXPECT_EQ(file.calls(c.op), static_cast<int>(c.fails.size())) << "failed calls are counted too";
    EXPECT_NE(first_failure.find(c.message_part), std::string::npos) << first_failure;
    EXPECT_NE(first_failure.find("F.BND"), std::string::npos) << first_failure;
    if (c.op == FileOp::Write) {
        // A failed write leaves its bytes alone; the others land.
        const Bytes on_disk = read_bytes(dir / "F.BND");
        for (std::size_t i = 0; i < c.fails.size(); ++i)
            EXPECT_EQ(on_disk[4 * i], c.fails[i] ? 'a' : 'z') << "write " << i + 1;
    }
}

// The last argument makes each row's name part of its test's name, so names must be unique and
// hold no blanks or punctuation. The third field is once: with n = 2 over three calls, false gives
// pass, fail, fail and true gives pass, fail, pass.
INSTANTIATE_TEST_SUITE_P(
    Calls, FaultPlan,
    ::testing::Values(
        FaultCase{
            "SecondWriteAndLater", FileOp::Write, false, 2, ENOSPC, {false, true, true}, "Cannot write"},
        FaultCase{
            "OnlyTheSecondWrite", FileOp::Write, true, 2, EIO, {false, true, false}, "Input/output error"},
        FaultCase{"FirstRead", FileOp::Read, false, 1, EIO, {true, true}, "Cannot read"},
        FaultCase{
            "ThirdSync", FileOp::Sync, false, 3, ENOSPC, {false, false, true}, "No space left on device"},
        FaultCase{"FirstTruncate", FileOp::Truncate, true, 1, EIO, {true, false}, "Cannot set the length"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FaultPlan, ByteOffsetIsNamedAsTheRealFileNamesIt)
{
    TempDir dir("eevault-support-");
    // The directory is new and empty, so the mode must be one that creates the file.
    auto f = FaultyFile::open(dir / "F.BND", OpenMode::ReadWriteCreate);
    ASSERT_TRUE(f);
    (*f)->fail_write_from(1);
    Bytes b(3, 'x');
    Status st = (*f)->write_at(98, b);
    // The message carries the full path and the offset passed to write_at; the reason is the
    // system's text alone.
    EXPECT_EQ(st.message(),
              "Cannot write " + (dir / "F.BND").string() + ": No space left on device (byte offset 98)");
    EXPECT_EQ(st.reason(), "No space left on device");
}

TEST(VisibleDiff, ShowsBlanksAndLineEndsAndMarksTheLinesThatDiffer)
{
    EXPECT_EQ(visible_lines("a b\r\nc\nend"),
              (std::vector<std::string>{"a.b<CR><LF>", "c<LF>", "end<no line end>"}));
    EXPECT_EQ(visible_diff("same\r\nx \r\n", "same\r\nx\r\nmore"), "blanks shown as '.'\n"
                                                                   "  1 same<CR><LF>\n"
                                                                   "- 2 x.<CR><LF>\n"
                                                                   "+ 2 x<CR><LF>\n"
                                                                   "- 3 <none>\n"
                                                                   "+ 3 more<no line end>\n");
}

TEST(TableBuilder, TheFileLoadsAsTheTableInMemory)
{
    TableSpec table;
    table.start_year = 1995;
    table.start_month = 11;
    table.year_count = 20;
    table.first_year = 1985;
    table.last_year = 1990;
    // A step in year, month or period month changes the value, so an entry shifted by one shows
    // up. May 1987 with k = 2 gives 27 + 0.05 + 0.2 = 27.25.
    table.value = [](int y, int m, int k) { return static_cast<float>(y - 1960) + m / 100.0f + k / 10.0f; };
    TempDir dir("eevault-support-");
    write_rate_file(dir / "eevault.rat", table);
    auto f = RateFile::open(dir / "eevault.rat");
    ASSERT_TRUE(f);
    RateTable loaded;
    Period period;
    ASSERT_TRUE(load_rate_file(**f, loaded, period));
    // Built from the same spec without going through the file, then compared exactly, with no
    // tolerance.
    const RateTable built = rate_table_of(table);
    EXPECT_EQ(loaded.values, built.values);
    EXPECT_EQ(loaded.rate_year_first_record, built.rate_year_first_record);
    EXPECT_EQ(loaded.rate_last_issue_year, built.rate_last_issue_year);
    // The period starts in month 11 and lasts six months: 11 + 5 = 16, which is month 4 of the
    // next year.
    EXPECT_EQ(period.period_end_month, 4);
    // Rows count from 1980, not from the table's first year, so 1987 is row 7. Columns run through
    // twelve issue months for each period month: 2 * 12 + 4 = 28, with May as 4 counted from 0.
    EXPECT_EQ(loaded.rate_table(1987 - 1980, 2 * 12 + 4), table.value(1987, 5, 2)); // May 1987, month 3
    // The spec ends at issue year 1990, so the row after it must read as zero.
    EXPECT_EQ(loaded.rate_table(1991 - 1980, 0), 0.0f) << "no records for 1991";
}

} // namespace
} // namespace ee::test
