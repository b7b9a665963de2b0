// eevault-cli on bonds of every series: the tables of the Treasury's June 2020 file, a bond
// file with a bond of each series, and the commands that show them.

#include "tests/cli/run_program.h"

#include "core/bond_file.h"

#include "tests/support/bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ee {
namespace {

namespace fs = std::filesystem;
using test::Outcome;

const fs::path kJune2020 = fs::path(EEVAULT_TREASURY_DIR) / "sb202006.asc";

class SeriesCli : public ::testing::Test {
protected:
    // A skip or a failed ASSERT in SetUp keeps the test body from running, so no test goes on
    // without the imported tables. The import has to come first because the later commands read
    // the tables it leaves in the directory.
    void SetUp() override
    {
        if (!fs::is_regular_file(kJune2020))
            GTEST_SKIP() << "no Treasury value file " << kJune2020;
        imported = cli({"table", "import", kJune2020.string()});
        ASSERT_EQ(imported.rc, 0) << imported.err;
        std::string bonds;
        // The order here gives the record numbers 1 to 4 that the expected listings show. The last
        // item is the status letter, from which the program tells the series.
        for (const auto &[serial, denom, month, year, flag] : {std::tuple{"I123456789I", 50, 1, 2019, 'I'},
                                                               {"Q987654321E", 25, 1, 1980, 'E'},
                                                               {"S111222333", 25, 1, 1970, 'S'},
                                                               {"L107735021EE", 50, 3, 1985, 'N'}}) {
            BondRecord r;
            r.serial_number = serial;
            r.denomination = static_cast<std::int16_t>(denom);
            r.issue_month = static_cast<std::int16_t>(month);
            r.issue_year = static_cast<std::int16_t>(year);
            r.status_flag = flag;
            auto b = encode_bond_record(r);
            // The bytes are appended by pointer and length because a record holds zero bytes, such
            // as the unset sale month, at which a C string would end.
            bonds.append(reinterpret_cast<const char *>(b.data()), b.size());
        }
        test::write_text(dir / "MIX.BND", bonds);
    }

    Outcome cli(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--dir", dir.path().string(), "--today", "2027-01-15"});
        return test::run_program(EEVAULT_CLI, args);
    }

    test::TempDir dir{"eevault-series-cli-"};
    Outcome imported;
};

TEST_F(SeriesCli, TheImportWritesEverySeriesTable)
{
    EXPECT_EQ(
        imported.out,
        "Imported JUN 2020 - NOV 2020, issue years 1980 to 2020, into " + (dir / "eevault.rat").string() +
            "\nSeries I, issue years 1998 to 2020, into " + (dir / "eevaulti.rat").string() +
            " (138 lines read)\nSeries E, issue years 1941 to 1980, into " + (dir / "eevaulte.rat").string() +
            " (240 lines read)\nSavings note, issue years 1967 to 1970, into " +
            (dir / "eevaults.rat").string() + " (24 lines read)\n246 lines read.\n");
    Outcome r = cli({"table", "1970", "--series", "sn"});
    ASSERT_EQ(r.rc, 0) << r.err;
    // 62 characters are the 20 of the period line and one row of six cells of 7 characters each,
    // separators included. 273.42 is twice the 136.71 that the $25 note is worth in the next test.
    EXPECT_EQ(r.out.substr(0, 62), "JUN 2020 - NOV 2020\n273.42\t273.42\t273.42\t273.42\t273.42\t273.42\n");
    // The year just before the table's first is a refusal with exit code 1; an unknown series name
    // below is a usage error with 2.
    r = cli({"table", "1997", "--series", "I"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err,
              "eevault-cli: issue year 1997 is not in the Series I redemption table (issue years 1998 to "
              "2020)\n");
    EXPECT_EQ(cli({"table", "--series", "X"}).rc, 2);
}

TEST_F(SeriesCli, EveryCommandShowsTheSeries)
{
    Outcome r = cli({"bonds", "MIX.BND"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "record\tserial\tdenom\tissue_month\tissue_year\tsell_month\tsell_year\tsell_price\t"
                     "sell_interest\towner\tseries\n"
                     "1\tI123456789I\t50\t1\t2019\t0\t0\t0.00\t0.00\t00\tI\n"
                     "2\tQ987654321E\t25\t1\t1980\t0\t0\t0.00\t0.00\t00\tE\n"
                     "3\tS111222333\t25\t1\t1970\t0\t0\t0.00\t0.00\t00\tSN\n"
                     "4\tL107735021EE\t50\t3\t1985\t0\t0\t0.00\t0.00\t00\tEE\n");

    struct Want {
        std::vector<std::string> args;
        std::string out;
    };
    // The second column is the value less the purchase price: 110.62 - 18.75 = 91.87. The fourth
    // is a yearly yield compounded twice a year from issue to the month asked for: 18.75 growing
    // to 110.62 over the 94 half-years from January 1980 to January 2027 gives 3.81. The last is
    // the month of the next rise, or a dash when none is to come.
    const Want wants[] = {
        // $50 of Series I, bought for $50: 2 x $25.70 in the June file; a rise every month.
        {{"I123456789I", "6", "2020"}, "51.40\t1.40\ttable\t1.96\t2020-07\n"},
        // Beyond the table, from the shipped rates: 1.56 % from July 2020, three months' interest
        // lost, $25.91 x 1.0078^(2/6) = $25.98.
        {{"I123456789I", "12", "2020"}, "51.96\t1.96\tcomputed\t2.02\t2021-01\n"},
        // Past the inflation rates known: no value.
        {{"I123456789I", "1", "2027"}, "No Table\n"},
        // Series E of January 1980, bought for $18.75, stopped in January 2010: its final value.
        {{"Q987654321E", "1", "2027"}, "110.62\t91.87\ttable\t3.81\t-\n"},
        // A savings note of January 1970, bought for $20.25.
        {{"S111222333", "1", "2027"}, "136.71\t116.46\ttable\t3.38\t-\n"},
    };
    for (const Want &w : wants) {
        std::vector<std::string> args{"worth", "MIX.BND"};
        args.insert(args.end(), w.args.begin(), w.args.end());
        r = cli(args);
        // "No Table" is an answer and not a failure, so that case ends with 0 too.
        EXPECT_EQ(r.rc, 0) << r.err;
        EXPECT_EQ(r.out, w.out) << w.args[0] << " " << w.args[1] << "/" << w.args[2];
    }

    r = cli({"maturity", "MIX.BND", "--within", "480"});
    ASSERT_EQ(r.rc, 0) << r.err;
    // Each value says its month: a bond that has stopped earning keeps its final value now.
    EXPECT_EQ(r.out, "record\tserial\tdenom\tissue\tfinal_maturity\tmonths_left\tvalue\tvalue_month\n"
                     "3\tS111222333\t25\t1970-01\t2000-01\t-324\t136.71\t2027-01\n"
                     "2\tQ987654321E\t25\t1980-01\t2010-01\t-204\t110.62\t2027-01\n"
                     "4\tL107735021EE\t50\t1985-03\t2015-03\t-142\t115.32\t2020-11\n"
                     "1\tI123456789I\t50\t2019-01\t2049-01\t264\t51.88\t2020-11\n");

    r = cli({"rates"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find("\n2019-11\t0.10\t\tshipped\nI 1998-09\t3.40\t\tshipped\n"), std::string::npos);
    EXPECT_NE(r.out.find("\nCPI 2009-05\t-2.78\t\tshipped\n"), std::string::npos);
    EXPECT_NE(r.out.find("\nCPI 2020-05\t0.53\t\tshipped\n"), std::string::npos);
}

} // namespace
} // namespace ee
