// eevault-cli worth, rates and value on a program directory made here.

#include "tests/cli/run_program.h"

#include "core/bond_file.h"
#include "core/program.h"
#include "core/rate_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ee {
namespace {

using test::Outcome;
using test::write_text;

// Runs the real eevault-cli program on a directory holding one rate table and two bonds. There is
// no eevault.rts at first, so computed values rest on the shipped rates until a test writes that
// file.
class RatesCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A table for DEC 2018 - MAY 2019 of issue years 1980 to 2005 that gives the $50 bond of
        // May 2005 40.00 in every month (the Treasury's was 40.02 in December; a different
        // value shows which source answered) and the one of January 1995 30.00.
        std::string rat;
        RateHeader h;
        // Bytes that the two setters below leave alone stay blanks.
        h.bytes.fill(' ');
        h.set_start(2018, 12);
        // 1980 to 2005 inclusive is 26 years; the loop below must write the same years.
        h.set_year_count(26);
        rat.append(reinterpret_cast<const char *>(h.bytes.data()), h.bytes.size());
        // Six records for each year, one for each month of the period from December to May, with
        // the year as the outer order: 26 x 6 = 156 records.
        for (int y = 1980; y <= 2005; ++y) {
            for (int k = 1; k <= 6; ++k) {
                RateYearRecord r;
                r.table_issue_year = static_cast<std::int16_t>(y);
                r.table_period_month = static_cast<std::int16_t>(k);
                if (y == 2005)
                    r.table_values[4] = 40.00f;
                if (y == 1995)
                    r.table_values[0] = 30.00f;
                auto b = encode_rate_record(r);
                rat.append(reinterpret_cast<const char *>(b.data()), b.size());
            }
        }
        write_text(dir / kRateFileName, rat);

        std::string bonds;
        for (const auto &[serial, month, year] :
             {std::tuple{"N100000001EE", 5, 2005}, {"L100000002EE", 1, 1995}}) {
            BondRecord r;
            r.serial_number = serial;
            // Twice the face value the table is for, so table values double: 40.00 is reported as
            // 80.00. The price is 50.00, which leaves 30.00 of interest.
            r.denomination = 100;
            r.issue_month = static_cast<std::int16_t>(month);
            r.issue_year = static_cast<std::int16_t>(year);
            auto b = encode_bond_record(r);
            bonds.append(reinterpret_cast<const char *>(b.data()), b.size());
        }
        write_text(dir / "FAMILY.BND", bonds);
    }

    Outcome cli(std::vector<std::string> args)
    {
        // The option goes in front of the command name, so callers pass just the command and its
        // arguments.
        args.insert(args.begin(), {"--dir", dir.path().string()});
        return test::run_program(EEVAULT_CLI, args);
    }

    // gtest builds a new fixture object for each test, so an eevault.rts written by one test is
    // not seen by another.
    test::TempDir dir;
};

TEST_F(RatesCli, WorthTellsWhereTheValueComesFrom)
{
    struct Want {
        std::vector<std::string> args;
        std::string out;
    };
    const Want wants[] = {
        // Then the yield from issue and the next month the value rises.
        {{"N100000001EE", "1", "2019"}, "80.00\t30.00\ttable\t3.47\t2019-06\n"},
        {{"N100000001EE", "5", "2020"}, "84.08\t34.08\tcomputed\t3.50\t2020-06\n"},
        {{"N100000001EE", "5", "2035"}, "141.56\t91.56\tcomputed\t3.50\t-\n"}, // thirty years
        {{"N100000001EE", "5", "2040"}, "141.56\t91.56\tcomputed\t3.00\t-\n"}, // and no more: the yield falls
        {{"N100000001EE", "5", "2005"}, "No Value\n"},                         // not yet payable
        {{"L100000002EE", "2", "2019"}, "60.00\t10.00\ttable\t0.76\t2019-07\n"},
        {{"L100000002EE", "5", "2020"}, "No Table\n"}, // no fixed rate before May 2005
    };
    for (const Want &w : wants) {
        std::vector<std::string> args{"worth", "family.bnd"};
        args.insert(args.end(), w.args.begin(), w.args.end());
        Outcome r = cli(args);
        EXPECT_EQ(r.rc, 0) << r.err;
        EXPECT_EQ(r.out, w.out) << w.args[0] << " " << w.args[1] << "/" << w.args[2];
    }

    Outcome before = cli({"worth", "FAMILY.BND", "N100000001EE", "4", "2005"});
    EXPECT_EQ(before.rc, 1);
    EXPECT_EQ(before.out, "");
    EXPECT_EQ(before.err, "eevault-cli: APR 2005 is before the issue month MAY 2005 of bond N100000001EE\n");
    EXPECT_EQ(cli({"worth", "FAMILY.BND", "N100000001EE", "13", "2020"}).rc, 2);
}

TEST_F(RatesCli, ValueOutsideThePeriodComesFromTheRate)
{
    EXPECT_EQ(cli({"value", "FAMILY.BND", "N100000001EE", "1", "2019"}).out, "80.00\t30.00\n");
    EXPECT_EQ(cli({"value", "FAMILY.BND", "N100000001EE", "5", "2020"}).out, "84.08\t34.08\n");
    EXPECT_EQ(cli({"value", "FAMILY.BND", "L100000002EE", "5", "2020"}).out, "0.00\t0.00\n");
    // In the months of the Treasury's hold (the first twelve for issues from February 2003) the
    // bond cannot be cashed: no value, and no interest lost.
    for (const char *month : {"5", "10", "4"}) {
        const char *year = std::string(month) == "4" ? "2006" : "2005";
        EXPECT_EQ(cli({"value", "FAMILY.BND", "N100000001EE", month, year}).out, "No Value\n") << month;
        EXPECT_EQ(cli({"worth", "FAMILY.BND", "N100000001EE", month, year}).out, "No Value\n") << month;
    }
    EXPECT_NE(cli({"value", "FAMILY.BND", "N100000001EE", "5", "2006"}).out, "No Value\n");
}

// A $100 bond of June 2006 at 3.70 % is above twice its price at twenty years; the extension
// rate of 2.50 % starts there, so June 2026 still has twenty years at 3.70 %.
TEST_F(RatesCli, AnExtensionRateStartsAtTwentyYears)
{
    write_text(dir / "eevault.rts", "2006-05\t3.70\t2.50\r\n");
    BondRecord r;
    r.serial_number = "N300000001EE";
    r.denomination = 100;
    r.issue_month = 6;
    r.issue_year = 2006;
    auto b = encode_bond_record(r);
    write_text(dir / "LATER.BND", std::string(reinterpret_cast<const char *>(b.data()), b.size()));
    EXPECT_EQ(cli({"value", "LATER.BND", "N300000001EE", "6", "2026"}).out, "104.08\t54.08\n");
    EXPECT_EQ(cli({"value", "LATER.BND", "N300000001EE", "12", "2026"}).out, "105.40\t55.40\n");
}

TEST_F(RatesCli, RatesListsWhereEachCameFromAndABadFileIsRefused)
{
    write_text(dir / "eevault.rts", "2005-05\t3.50\t2.70\r\n2018-11\t0.10\r\n");
    Outcome r = cli({"rates"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out.rfind("period\trate\textension\tfrom\n2005-05\t3.50\t2.70\teevault.rts line 1\n"
                          "2005-11\t3.20\t\tshipped\n",
                          0),
              0u)
        << r.out;
    EXPECT_NE(r.out.find("\n2018-05\t0.10\t\tshipped\n2018-11\t0.10\t\teevault.rts line 2\n"),
              std::string::npos)
        << r.out;

    write_text(dir / "eevault.rts", "2018-11\t0.10\r\n2019-05\t0.1O\r\n");
    const std::string why = "eevault-cli: " + (dir / "eevault.rts").string() +
                            ": line 2: the rate \"0.1O\" is not a percentage from 0 to 20 with at most two "
                            "decimals, such as 2.70\n";
    for (const std::vector<std::string> &args : {std::vector<std::string>{"rates"},
                                                 {"worth", "FAMILY.BND", "N100000001EE", "5", "2020"},
                                                 {"value", "FAMILY.BND", "N100000001EE", "5", "2020"}}) {
        Outcome bad = cli(args);
        EXPECT_EQ(bad.rc, 1) << args[0];
        EXPECT_EQ(bad.err, why) << args[0];
        EXPECT_EQ(bad.out, "") << args[0];
    }
    // A bond that cannot have a fixed rate does not need the file.
    EXPECT_EQ(cli({"worth", "FAMILY.BND", "L100000002EE", "2", "2019"}).out,
              "60.00\t10.00\ttable\t0.76\t2019-07\n");
}

} // namespace
} // namespace ee
