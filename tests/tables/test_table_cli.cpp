/*
 * Runs the `table` commands of the command-line program and checks the exit code, both output
 * texts and the bytes left on disk. The fixture puts a rate table into a temporary directory
 * before each test, and a helper runs the program there with a chosen date, so commands run one
 * after another see what the earlier ones wrote. The update tests talk to a fake Treasury service
 * instead of the real one. Exit code 1 stands for a request that was understood but refused or
 * failed, 2 for a command line that cannot be used.
 */
#include "tables/table_logic.h"

#include "table_fixture.h"
#include "tests/cli/run_program.h"
#include "tests/support/treasury_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ee {
namespace {

using test::Outcome;

// GoogleTest builds a new object of this class for each test, so the directory and its table are
// not shared and one test's writes cannot reach another.
class TableCli : public ::testing::Test {
protected:
    void SetUp() override { test::write_text(dir / kRateFileName, test::fixture_table()); }

    // The directory and the date go in front of the command's own arguments. The default date lies
    // inside the fixture table's period, May to October 1995, so results do not depend on the day
    // the tests are run.
    Outcome cli(std::vector<std::string> args, const std::string &today = "1995-07-15")
    {
        args.insert(args.begin(), {"--dir", dir.path().string(), "--today", today});
        return test::run_program(EEVAULT_CLI, args);
    }

    test::TempDir dir{"eevault-table-cli-"};
};

TEST_F(TableCli, ATableCutOffIsRefusedByEveryCommandThatValues)
{
    // The bond has to be on file, so that `value` has the damaged table as its reason to fail and
    // not a missing bond.
    test::write_bond_file(dir / "FAMILY.BND", {test::bond_record("C100000001EE", 100, 3, 1990)});
    // 100 bytes are the 65-byte header record and the first 35 bytes of the record after it, which
    // gives the numbers 35 and 65 in the message below.
    test::write_text(dir / kRateFileName, test::fixture_table().substr(0, 100));
    for (const std::vector<std::string> &a :
         std::vector<std::vector<std::string>>{{"value", "FAMILY.BND", "C100000001EE", "6", "1995"},
                                               {"table", "1990"},
                                               {"bonds", "FAMILY.BND"}}) {
        Outcome r = cli(a);
        if (a[0] == "bonds") {
            EXPECT_EQ(r.rc, 0) << "listing the bonds needs no table: " << r.err;
            continue;
        }
        EXPECT_EQ(r.rc, 1) << a[0];
        // Nothing may reach standard output before the table has been checked, or a caller could
        // take part of an answer for a whole one.
        EXPECT_EQ(r.out, "") << a[0];
        EXPECT_NE(r.err.find("is damaged: it is 100 bytes long, and its last 35 bytes (from byte offset 65)"),
                  std::string::npos)
            << r.err;
    }
}

TEST_F(TableCli, PrintGivesTheLinesAltPPrints)
{
    // The expected text comes from the library's own line builder on the same directory, so the
    // command and the builder cannot drift apart unnoticed.
    Program p(dir.path());
    ASSERT_TRUE(p.open_rate_table());
    std::string expected;
    for (const std::string &line : tables::printed_lines(p.rate, p.period, 1990))
        expected += line + "\n";

    Outcome r = cli({"table", "print", "1990"});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Eevault rate table for       1990");
    // The two escaped bytes are the UTF-8 form of the broken bar U+00A6. The leading newline ties
    // the match to the start of a row.
    EXPECT_NE(r.out.find("\nDEC\xC2\xA6       21.85"), std::string::npos) << r.out;

    // With -o the same text goes to the named file and standard output stays empty.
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
    // A missing year, a year that is not a number and an -o without its file name are usage
    // errors, hence 2 and not the 1 of a year outside the table.
    EXPECT_EQ(cli({"table", "print"}).rc, 2);
    EXPECT_EQ(cli({"table", "print", "19x0"}).rc, 2);
    EXPECT_EQ(cli({"table", "print", "1990", "-o"}).rc, 2);
}

TEST_F(TableCli, PeriodChecksAndWritesTheHeader)
{
    // Compared after the three refusals to show that the checks come before any write. With the
    // date in 1998 the last start year is 1999, so 2000 is refused; one day later, in 1999, it is
    // accepted.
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
    EXPECT_EQ(test::read_text(dir / kRateFileName), before);

    r = cli({"table", "period", "2000", "11"}, "1999-01-01");
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "Redemption period NOV 2000 - APR 2001\n");
    const std::string after = test::read_text(dir / kRateFileName);
    ASSERT_EQ(after.size(), before.size());
    // The start year and month sit in bytes 4 to 11 of the header, so everything before byte 4 and
    // from byte 12 on must be unchanged.
    EXPECT_EQ(after.substr(12), before.substr(12));
    EXPECT_EQ(after.substr(0, 4), before.substr(0, 4));
    r = cli({"table", "1990"});
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "NOV 2000 - APR 2001");

    EXPECT_EQ(cli({"table", "period", "2000"}).rc, 2);
}

// A period of the service: Series EE bonds whose $25 is worth 20.00 plus a cent per issue
// month and period month, and Series I bonds worth 30.00.
std::vector<test::ApiRecord> service_records()
{
    // The callback gets the period month from 0, the issue year and the issue month from 1, and
    // returns cents: January 1990 in the first period month is 2000 + 1 + 0 = 2001. Issue year
    // 2026 gets zeros.
    std::vector<test::ApiRecord> all = test::made_records(
        "2026-12", 1980, 2026, [](int k, int iy, int m) -> long { return iy == 2026 ? 0 : 2000 + m + k; });
    // The loop takes each record by value because its series code is changed before it is added to
    // the list.
    for (test::ApiRecord r :
         test::made_records("2026-12", 1998, 2026, [](int, int, int) -> long { return 3000; })) {
        r.series_cd = "I";
        all.push_back(r);
    }
    return all;
}

TEST_F(TableCli, UpdateReplacesTheTableAndTellsEachStep)
{
    // Issue years 1980 to 2026 are 47 and 1998 to 2026 are 29; at six records a year that makes
    // 282 + 174 = 456 records, which at 100 to a page fill four pages and part of a fifth.
    test::FakeTreasury service(service_records(), 100);
    Outcome r = cli({"table", "update", "--url", service.endpoint()});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "Updated to DEC 2026 - MAY 2027 from the Treasury, issue years 1980 to 2026, into " +
                         (dir / kRateFileName).string() + "\nSeries I, issue years 1998 to 2026, into " +
                         (dir / "eevaulti.rat").string() + "\n");
    // Progress goes to the error stream and the result to standard output, so a script can read
    // the result by itself.
    EXPECT_EQ(r.err, "Asking the Treasury for its newest values...\n"
                     "The newest values are for DEC 2026 - MAY 2027.\n"
                     "Fetching the values of DEC 2026 - MAY 2027...\n"
                     "Fetching page 2 of 5...\n"
                     "Fetching page 3 of 5...\n"
                     "Fetching page 4 of 5...\n"
                     "Fetching page 5 of 5...\n"
                     "Checked 456 records: Series EE issue years 1980 to 2026; also Series I.\n"
                     "Writing the tables into " +
                         dir.path().string() + "...\n");
    r = cli({"table", "1990"});
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "DEC 2026 - MAY 2027");
    // JAN 1990 in DEC 2026: twice 20.01.
    EXPECT_EQ(r.out.substr(r.out.find('\n') + 1, 6), "40.02\t");

    // A second run finds the period already in the table and succeeds without replacing it.
    r = cli({"table", "update", "--url", service.endpoint()});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "The table already holds the Treasury's newest values, DEC 2026 - MAY 2027.\n");
}

// The newest shared value file served as the service's records: the update writes the
// table `table import` of the file writes, byte for byte.
TEST_F(TableCli, UpdateAndImportOfTheSameValuesWriteTheSameTable)
{
    const std::filesystem::path asc = std::filesystem::path(EEVAULT_TREASURY_DIR) / "sb202006.asc";
    if (!std::filesystem::is_regular_file(asc))
        GTEST_SKIP() << asc << " is not available";
    test::FakeTreasury service(test::records_of_value_file(test::read_text(asc), "2020-06"), 1000);
    Outcome r = cli({"table", "update", "--url", service.endpoint()});
    ASSERT_EQ(r.rc, 0) << r.err;
    // Read before the import runs, because the import writes to the same path.
    const std::string updated = test::read_text(dir / kRateFileName);
    r = cli({"table", "import", asc.string()});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(updated, test::read_text(dir / kRateFileName));
}

TEST_F(TableCli, UpdateFailuresLeaveTheTableAsItWas)
{
    const std::string before = test::read_text(dir / kRateFileName);
    // Each case spoils the service or the address in one way; `told` is a part of the message the
    // user must then see.
    const struct {
        const char *name;
        std::function<void(test::FakeTreasury &)> misbehave;
        std::string url_suffix;
        const char *told;
    } cases[] = {
        {"a server error",
         [](test::FakeTreasury &s) {
             // The first page still arrives whole, so the failure comes in the middle of the
             // download.
             test::HttpReply busy;
             busy.status = 500;
             s.replace_page(2, busy);
         },
         "", "The Treasury's service has a problem just now (status 500); try again later."},
        {"JSON cut off",
         [](test::FakeTreasury &s) {
             // The page has the right totals (456 records, 5 pages, page 3) and is then cut at
             // 5000 characters, so the break in the JSON is its one fault.
             test::HttpReply cut;
             cut.body = test::page_json(service_records(), 456, 5, 3, 100).substr(0, 5000);
             s.replace_page(3, cut);
         },
         "", "The Treasury's answer (page 3) is not complete JSON"},
        {"a wrong address", [](test::FakeTreasury &) {}, "/v1", "(status 404, not found)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each case, so a page replaced in one does not carry over into the
        // next.
        test::FakeTreasury service(service_records(), 100);
        c.misbehave(service);
        Outcome r = cli({"table", "update", "--url", service.endpoint() + c.url_suffix});
        EXPECT_EQ(r.rc, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(std::string(c.told)), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("The redemption table is unchanged.\n"), std::string::npos) << r.err;
        // The step that announces writing must not be reached, since the file may be touched only
        // after every page has been fetched and checked.
        EXPECT_EQ(r.err.find("Writing"), std::string::npos) << r.err;
        EXPECT_EQ(test::read_text(dir / kRateFileName), before);
    }
    // A port with no listener makes the connection itself fail, a different path from a server
    // that answers with an error.
    const int closed = test::LoopbackHttp::closed_port();
    Outcome r = cli({"table", "update", "--url", "http://127.0.0.1:" + std::to_string(closed) + "/sb_value"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err,
              "Asking the Treasury for its newest values...\n"
              "eevault-cli: No connection could be made to 127.0.0.1: this computer may not be connected to "
              "the network, or the server is down. The redemption table is unchanged.\n");
    EXPECT_EQ(test::read_text(dir / kRateFileName), before);

    // In turn: a one-digit month, an option without its value, an address that is not HTTP, an
    // address with a query, an unknown option and a stray argument.
    for (const std::vector<std::string> &bad :
         {std::vector<std::string>{"table", "update", "--period", "2026-6"},
          std::vector<std::string>{"table", "update", "--period"},
          std::vector<std::string>{"table", "update", "--url", "ftp://example.org/x"},
          std::vector<std::string>{"table", "update", "--url", "https://example.org/x?y"},
          std::vector<std::string>{"table", "update", "--now"},
          std::vector<std::string>{"table", "update", "2026-12"}}) {
        Outcome u = cli(bad);
        EXPECT_EQ(u.rc, 2) << u.err;
        // Calling rfind with position 0 can match only at the start, so this checks that the
        // message begins with the command's name.
        EXPECT_EQ(u.err.rfind("eevault-cli: table update: ", 0), 0u) << u.err;
    }
    EXPECT_EQ(test::read_text(dir / kRateFileName), before);
}

} // namespace
} // namespace ee
