// eevault-cli maturity, run as a user would on the maturity tests' bond file: its lines
// against a reference file, the reach of --within, the values when today is before the
// table's period, and its refusals.

#include "run_program.h"

#include "tests/support/maturity_fixture.h"
#include "tests/support/reference_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ee {
namespace {

using test::Outcome;

class MaturityCommand : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for every test, so the rates file that one test
    // overwrites does not reach the next.
    void SetUp() override { test::write_maturity_dir(dir.path()); }

    // Today is kMaturityToday unless told otherwise.
    Outcome cli(std::vector<std::string> args, const char *today = "2026-12-24")
    {
        // The options of the program and the command name go in front, and the test's own
        // arguments follow "maturity". The fixed day keeps months_left independent of the clock.
        args.insert(args.begin(), {"--dir", dir.path().string(), "--today", today, "maturity"});
        return test::run_program(EEVAULT_CLI, args);
    }

    test::TempDir dir{"eevault-maturity-cli-"};
};

const char *const kHeader = "record\tserial\tdenom\tissue\tfinal_maturity\tmonths_left\tvalue\tvalue_month\n";

TEST_F(MaturityCommand, EveryLiveUnsoldBondWithinReachByFinalMaturity)
{
    Outcome r = cli({"family.bnd", "--within", "480"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(test::matches_reference_file(std::filesystem::path(EEVAULT_CLI_EXPECTED_DIR) / "maturity.txt",
                                             r.out));
}

TEST_F(MaturityCommand, WithinTwelveMonthsUnlessToldOtherwise)
{
    // There is no lower limit to the reach: bonds past final maturity are listed with negative
    // months. From 2026-12 back to 2015-03 is 11 years and 9 months, hence -141. The third bond
    // matures this very month and counts 0, so --within=0 gives exactly these three lines.
    const std::string stopped = "1\tL100000001EE\t50\t1985-03\t2015-03\t-141\t59.53\t2019-05\n"
                                "7\tV100000007EE\t5000\t1985-03\t2015-03\t-141\t5953.00\t2019-05\n"
                                "2\tC100000002EE\t100\t1996-12\t2026-12\t0\t97.24\t2019-05\n";
    EXPECT_EQ(cli({"FAMILY.BND"}).out, kHeader + stopped +
                                           "3\tC100000003EE\t100\t1997-01\t2027-01\t1\t95.02\t2019-05\n"
                                           "4\tR100000004EE\t200\t1997-06\t2027-06\t6\tNo Value\t2019-05\n");
    EXPECT_EQ(cli({"--within=0", "FAMILY.BND"}).out, kHeader + stopped);
    // Thirteen months left: in reach at 13, not at 12.
    EXPECT_NE(cli({"FAMILY.BND", "--within", "13"}).out.find("\tX100000010EE\t"), std::string::npos);
    // Nothing but the header when no bond qualifies.
    EXPECT_EQ(cli({"FAMILY.BND", "--within", "0"}, "1990-01-01").out, kHeader);
}

TEST_F(MaturityCommand, BeforeThePeriodOnlyAFixedRateGivesAValue)
{
    // Months count from the given day: 2036-12 is 18 years and 6 months after 2018-06, hence 222.
    // That bond's value month is today's month, while a bond without a value shows a dash in both
    // columns.
    Outcome r = cli({"FAMILY.BND", "--within", "480"}, "2018-06-30");
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find("1\tL100000001EE\t50\t1985-03\t2015-03\t-39\t-\t-\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("8\tL100000008EE\t50\t2006-12\t2036-12\t222\t37.68\t2018-06\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("9\tN100000009EE\t100\t2025-11\t2055-11\t449\t-\t-\n"), std::string::npos) << r.out;
}

TEST_F(MaturityCommand, RefusesABadReachAndABadRatesFile)
{
    // 481 is one past the largest reach accepted; the run after the loop shows that 480 still
    // passes.
    for (const std::vector<std::string> &args : {std::vector<std::string>{"FAMILY.BND", "--within", "481"},
                                                 {"FAMILY.BND", "--within", "-1"},
                                                 {"FAMILY.BND", "--within", "12x"},
                                                 {"FAMILY.BND", "--within"},
                                                 {"FAMILY.BND", "--soon"},
                                                 {},
                                                 {"FAMILY.BND", "OTHER.BND"}}) {
        Outcome r = cli(args);
        // The empty argument list is one of the cases, and back() on an empty vector is undefined,
        // hence the test before it.
        EXPECT_EQ(r.rc, 2) << (args.empty() ? "" : args.back());
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("eevault-cli: maturity: ", 0), 0u) << r.err;
    }
    EXPECT_EQ(cli({"FAMILY.BND", "--within", "480"}).rc, 0);

    // The rates file is replaced only after the good run above. A file that cannot be used ends
    // with exit code 1, a wrong command line with 2.
    test::write_text(dir / "eevault.rts", "2019-05\t1,0\r\n");
    Outcome bad = cli({"FAMILY.BND"});
    EXPECT_EQ(bad.rc, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("eevault.rts: line 1: "), std::string::npos) << bad.err;
    EXPECT_EQ(cli({"NONE.BND"}).rc, 1);
}

} // namespace
} // namespace ee
