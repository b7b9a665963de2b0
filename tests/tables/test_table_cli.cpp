/*
 * Runs the command line program on a fixture table and checks its exit code, its output and the
 * bytes of the table file. Each test gets its own directory with a newly written table, so one
 * that changes the header cannot affect another. Well-formed requests that are refused return 1,
 * and incomplete or unreadable arguments return 2.
 */
#include "tables/table_logic.h"

#include "table_fixture.h"
#include "tests/cli/run_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ee {
namespace {

using test::Outcome;

class TableCli : public ::testing::Test {
protected:
    void SetUp() override { test::write_text(dir / kRateFileName, test::fixture_table()); }

    Outcome cli(std::vector<std::string> args, const std::string &today = "1995-07-15")
    {
        // The directory and date go in front of the command, and the fixed date keeps the results
        // independent of the clock.
        args.insert(args.begin(), {"--dir", dir.path().string(), "--today", today});
        return test::run_program(EEVAULT_CLI, args);
    }

    test::TempDir dir{"eevault-table-cli-"};
};

TEST_F(TableCli, PrintGivesTheLinesAltPPrints)
{
    Program p(dir.path());
    ASSERT_TRUE(p.open_rate_table());
    std::string expected;
    // Built from the same table file through the table logic, so the program may add only the line
    // ends.
    for (const std::string &line : tables::printed_lines(p.rate, p.period, 1990))
        expected += line + "\n";

    Outcome r = cli({"table", "print", "1990"});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Eevault rate table for       1990");
    // December 1990 in the first period month is 2000 + 37 * 5 = 2185 cents; the two escaped bytes
    // are a broken bar in UTF-8.
    EXPECT_NE(r.out.find("\nDEC\xC2\xA6       21.85"), std::string::npos) << r.out;

    r = cli({"table", "print", "1990", "-o", (dir / "out.txt").string()});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(test::read_text(dir / "out.txt"), expected);
}

TEST_F(TableCli, PrintRefusesAYearNotInTheTable)
{
    Outcome r = cli({"table", "print", "1996"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(
        r.err.find("issue year 1996 is not in the redemption table (it holds issue years 1980 to 1995)"),
        std::string::npos)
        << r.err;
    // A missing year, a year that is not a number and -o without a file name are usage errors.
    EXPECT_EQ(cli({"table", "print"}).rc, 2);
    EXPECT_EQ(cli({"table", "print", "19x0"}).rc, 2);
    EXPECT_EQ(cli({"table", "print", "1990", "-o"}).rc, 2);
}

TEST_F(TableCli, PeriodChecksAndWritesTheHeader)
{
    const std::string before = test::read_text(dir / kRateFileName);
    // The last year a period may start in is the year after --today's.
    Outcome r = cli({"table", "period", "2000", "5"}, "1998-12-31");
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err, "YEAR = '2000' : MONTH = '5'\n");
    r = cli({"table", "period", "1940", "5"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err, "YEAR = '1940' : MONTH = '5'\n");
    r = cli({"table", "period", "1995", "13"});
    EXPECT_EQ(r.rc, 1);
    // None of the three refusals may have touched the file.
    EXPECT_EQ(test::read_text(dir / kRateFileName), before);

    // One day after the date refused above, the latest start year moves from 1999 to 2000.
    r = cli({"table", "period", "2000", "11"}, "1999-01-01");
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "Redemption period NOV 2000 - APR 2001\n");
    const std::string after = test::read_text(dir / kRateFileName);
    ASSERT_EQ(after.size(), before.size());
    // Only bytes 4 to 11 may change; the rest of the header and all records stay as they were.
    EXPECT_EQ(after.substr(12), before.substr(12));
    EXPECT_EQ(after.substr(0, 4), before.substr(0, 4));
    // A second run reads the new period back from the file.
    r = cli({"table", "1990"});
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "NOV 2000 - APR 2001");

    EXPECT_EQ(cli({"table", "period", "2000"}).rc, 2);
}

} // namespace
} // namespace ee
