// The report command of the eevault_cli library, called in-process on a bond file of a
// program directory: the ASCII and printed reports on the report tests' bonds, the grid kinds
// and the projection's printout on the grid tests' bonds, each compared with its reference
// file (tests/reports/expected for the ASCII files, tests/cli/expected for the grid texts).

#include "cli/commands.h"
#include "reports/report_go.h"
#include "reports/report_kinds.h"

#include "core/file_io.h"
#include "tests/reports/grid_fixture.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/builders.h"
#include "tests/support/maturity_fixture.h"
#include "tests/support/reference_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace ee::cli {
namespace {

namespace fs = std::filesystem;
using ee::test::matches_reference_file;

fs::path reports_reference(const char *name)
{
    return fs::path(EEVAULT_REPORTS_EXPECTED_DIR) / name;
}

fs::path cli_reference(const char *name)
{
    return fs::path(EEVAULT_CLI_EXPECTED_DIR) / name;
}

// A program directory holding FAMILY.BND, with the table, settings and owners in memory as
// the command finds them loaded.
class ReportCommandTest : public ::testing::Test {
protected:
    void write_bonds(const std::vector<Bond> &bonds)
    {
        std::vector<BondRecord> records;
        for (const Bond &b : bonds)
            records.push_back(record_of(b));
        ee::test::write_bond_file(dir / "FAMILY.BND", records);
    }

    int run(std::vector<std::string> args)
    {
        out.str("");
        err.str("");
        Context ctx{*p, out, err};
        args.insert(args.begin(), "report");
        return run_loaded(ctx, args);
    }

    ee::test::TempDir tmp{"eevault-report-cmd-"};
    fs::path dir = tmp.path();
    std::unique_ptr<Program> p = std::make_unique<Program>(dir);
    std::ostringstream out, err;
};

// The ASCII and printed reports: the report tests' program state and bonds.
class ReportCommand : public ReportCommandTest {
protected:
    void SetUp() override
    {
        reports::testing::fill_fixture(*p);
        write_bonds(p->bonds.all());
    }
};

TEST_F(ReportCommand, AsciiFilesAtTheProposedNameOrOut)
{
    p->settings.show_purchase_price = 1;
    ASSERT_EQ(run({"ascii-bond", "family.bnd", "--months", "1"}), 0) << err.str();
    auto written = read_whole_file(dir / "FAMILY.ASC");
    ASSERT_TRUE(written) << written.message();
    EXPECT_TRUE(matches_reference_file(reports_reference("bond_one_month_price.asc"), *written));

    ASSERT_EQ(run({"ascii-sold", "FAMILY.BND", "-o", (dir / "s.txt").string()}), 0) << err.str();
    EXPECT_TRUE(
        matches_reference_file(reports_reference("sold_two_years.sld"), *read_whole_file(dir / "s.txt")));
}

TEST_F(ReportCommand, PrintedReportWithPageBreaks)
{
    // The window's selection for today (4 December): the December column only.
    ASSERT_EQ(run({"print-value", "FAMILY.BND", "--page-lines", "20"}), 0) << err.str();
    const std::string heading = "  Series EE Bond listing as of 12-04-1995\n\n"
                                "Serial No.     Mon  Year   Denom   DEC 1995\n\n";
    EXPECT_EQ(out.str(), heading +
                             "C100000002EE   JUN  1985     $75     $37.85\n"
                             "C100000001EE   MAR  1990    $100     $77.60\n"
                             "\f\n" +
                             heading + "C100000003EE   JAN  1996     $50" + std::string(11, ' ') + "\n" +
                             std::string(24, ' ') + "\n" + std::string(22, ' ') + "TOTALS" +
                             std::string(8, ' ') + "$140.45\n");

    ASSERT_EQ(run({"print-interest", "FAMILY.BND", "--months", ""}), 0) << err.str();
    EXPECT_EQ(out.str(), " Series EE Bond Interest Report as of 12-04-1995\n\n"
                         "Serial No.     Mon  Year   Denom\n\n"
                         "C100000002EE   JUN  1985     $75\n"
                         "C100000001EE   MAR  1990    $100\n"
                         "C100000003EE   JAN  1996     $50\n" +
                             std::string(24, ' ') + "\n");
}

TEST_F(ReportCommand, RefusalsAndUsage)
{
    std::vector<Bond> unsold;
    for (const Bond &b : p->bonds.all())
        if (!b.sold())
            unsold.push_back(b);
    write_bonds(unsold);
    EXPECT_EQ(run({"print-sold", "FAMILY.BND"}), kExitRefused);
    EXPECT_NE(err.str().find(reports::kNoSold), std::string::npos);
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(run({"ascii-sold", "FAMILY.BND"}), kExitRefused);
    EXPECT_FALSE(fs::exists(dir / "FAMILY.SLD"));

    EXPECT_EQ(run({"print-value", "NONE.BND"}), kExitRefused);
    EXPECT_FALSE(fs::exists(dir / "NONE.BND"));
    EXPECT_EQ(run({"ascii-bond", "FAMILY.BND", "-o", (dir / "no" / "x").string()}), kExitRefused);
    for (auto args : std::vector<std::vector<std::string>>{{"print-value", "FAMILY.BND", "--months", "7"},
                                                           {"print-value", "FAMILY.BND", "--months", "1,,2"},
                                                           {"print-value", "FAMILY.BND", "--page-lines", "0"},
                                                           {"view-value", "FAMILY.BND"},
                                                           {"print-value"}})
        EXPECT_EQ(run(args), kExitUsage) << args[0];
}

// The grid kinds and the projection's printout: the grid tests' table, owners and bonds,
// four unsold and three sold.
class GridCommand : public ReportCommandTest {
protected:
    void SetUp() override
    {
        reports::testing::fill_table(*p);
        std::vector<Bond> bonds = reports::testing::four_bonds();
        for (const Bond &b : reports::testing::three_sold())
            bonds.push_back(b);
        write_bonds(bonds);
    }
};

TEST_F(GridCommand, EachKindAgainstItsReference)
{
    // Sorted by owner, so the value grid has its subtotal rows.
    p->settings.sort_sequence = 3;
    ASSERT_EQ(run({"grid-value", "family.bnd"}), 0) << err.str();
    EXPECT_TRUE(matches_reference_file(cli_reference("grid_value.txt"), out.str()));

    p->settings.sort_sequence = 0;
    p->settings.totals_include_price = 1;
    ASSERT_EQ(run({"grid-interest", "FAMILY.BND"}), 0) << err.str();
    EXPECT_TRUE(matches_reference_file(cli_reference("grid_interest.txt"), out.str()));

    p->settings.owner_info = 1;
    ASSERT_EQ(run({"grid-sold", "FAMILY.BND"}), 0) << err.str();
    EXPECT_TRUE(matches_reference_file(cli_reference("grid_sold.txt"), out.str()));

    ASSERT_EQ(run({"grid-future", "FAMILY.BND", "--calc", "7", "1996", "25"}), 0) << err.str();
    EXPECT_TRUE(matches_reference_file(cli_reference("grid_future.txt"), out.str()));

    ASSERT_EQ(
        run({"print-future", "FAMILY.BND", "--calc", "7", "1996", "25", "-o", (dir / "p.txt").string()}), 0)
        << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(
        matches_reference_file(cli_reference("print_future.txt"), ee::test::read_text(dir / "p.txt")));
}

// The maturity tests' bonds, one of them valued by its fixed rate: the projection with its
// footnote, the maturity grid, and a damaged rates file refusing the kinds that read it.
TEST_F(ReportCommandTest, KindsThatValueByTheFixedRates)
{
    ee::test::write_maturity_dir(dir);
    ASSERT_TRUE(p->open_rate_table());
    p->set_today(ee::test::kMaturityToday);
    ASSERT_EQ(run({"grid-future", "FAMILY.BND"}), 0) << err.str();
    EXPECT_TRUE(matches_reference_file(cli_reference("grid_future_fixed_rate.txt"), out.str()));
    ASSERT_EQ(run({"grid-maturity", "FAMILY.BND"}), 0) << err.str();
    EXPECT_TRUE(matches_reference_file(cli_reference("grid_maturity.txt"), out.str()));

    ee::test::write_text(dir / "eevault.rts", "2019-05\t1,0\r\n");
    for (const char *kind : {"grid-future", "print-future", "grid-maturity", "ascii-maturity"}) {
        EXPECT_EQ(run({kind, "FAMILY.BND"}), 1) << kind;
        EXPECT_NE(err.str().find("eevault.rts: line 1: "), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    EXPECT_FALSE(fs::exists(dir / "FAMILY.MAT"));
    // The reports that do not value by the rates do without the file.
    EXPECT_EQ(run({"grid-value", "FAMILY.BND"}), 0) << err.str();
}

TEST_F(GridCommand, RefusedCalcStillWritesTheGrid)
{
    ASSERT_EQ(run({"grid-future", "FAMILY.BND", "--calc", "13", "1996", "25"}), 1);
    EXPECT_NE(out.str().find("\ntotcap\tInvalid month\nmonthenter\t13\nyearenter\t1996\namountenter\t25\n"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(err.str(), "eevault-cli: Invalid month\n");
    // Without --calc the message line stays hidden and the entries hold their presets.
    ASSERT_EQ(run({"grid-future", "FAMILY.BND"}), 0);
    const std::string text = out.str();
    EXPECT_EQ(text.find("totcap"), std::string::npos);
    EXPECT_NE(text.find("\n\nLabel1\tBOND FUTURE VALUE PROJECTIONS\nmonthenter\t02\nyearenter\t1996\n"
                        "amountenter\t50\n"),
              std::string::npos)
        << text;
    // The printout keeps the grid of before the refusal.
    ASSERT_EQ(run({"print-future", "FAMILY.BND", "--calc", "1", "1996", "5001"}), 1);
    EXPECT_EQ(err.str(), "eevault-cli: Invalid amount\n");
    EXPECT_EQ(out.str().substr(0, 20), std::string(20, ' '));
}

TEST_F(GridCommand, UsageErrors)
{
    for (const std::vector<std::string> &args :
         std::vector<std::vector<std::string>>{{"grid-value", "FAMILY.BND", "--calc", "1", "1996", "25"},
                                               {"grid-sold", "FAMILY.BND", "--calc", "1", "1996", "25"},
                                               {"grid-future", "FAMILY.BND", "--calc", "1", "1996"},
                                               {"grid-future", "FAMILY.BND", "--months", "1"},
                                               {"grid-value"},
                                               {"grid-value", "FAMILY.BND", "-o"}}) {
        EXPECT_EQ(run(args), 2) << args.size();
        EXPECT_NE(err.str().find("Usage:"), std::string::npos);
        EXPECT_EQ(out.str(), "");
    }
}

TEST_F(GridCommand, TheRefusalsOfGo)
{
    EXPECT_EQ(run({"grid-value", "NONE.BND"}), 1);
    EXPECT_NE(err.str().find("no bond file NONE.BND"), std::string::npos);

    write_bonds(reports::testing::three_sold());
    EXPECT_EQ(run({"grid-interest", "FAMILY.BND"}), 1);
    EXPECT_EQ(err.str(), std::string("eevault-cli: ") + reports::kNoUnsold + "\n");
    // The projection is offered without unsold bonds.
    EXPECT_EQ(run({"grid-future", "FAMILY.BND"}), 0) << err.str();

    write_bonds(reports::testing::four_bonds());
    EXPECT_EQ(run({"grid-sold", "FAMILY.BND"}), 1);
    EXPECT_EQ(err.str(), std::string("eevault-cli: ") + reports::kNoSold + "\n");

    p->settings.printer_font_name = "   ";
    EXPECT_EQ(run({"grid-value", "FAMILY.BND"}), 1);
    EXPECT_EQ(err.str(), std::string("eevault-cli: ") + reports::kInvalidFont + "\n");
    EXPECT_EQ(out.str(), "");
}

// Every kind of the report-kind table is a KIND of the command, and an option is told where
// it belongs: the messages come from the table's rows.
TEST_F(GridCommand, KindsAndTheirOptionsComeFromTheTable)
{
    EXPECT_EQ(run({"view-value", "FAMILY.BND"}), kExitUsage);
    EXPECT_EQ(err.str().rfind("eevault-cli: report: unknown report kind view-value (" +
                                  reports::cli_report_kind_names() + ")\n\nUsage:",
                              0),
              0u)
        << err.str();
    const std::string usage = usage_text();
    for (const reports::ReportKindInfo &k : reports::report_kinds()) {
        EXPECT_NE(err.str().find(k.cli_name), std::string::npos) << k.cli_name;
        EXPECT_NE(usage.find(std::string("\n  ") + k.cli_name), std::string::npos) << k.cli_name;
    }

    EXPECT_EQ(run({"print-value", "FAMILY.BND", "--calc", "7", "1996", "25"}), kExitUsage);
    EXPECT_EQ(err.str().rfind("eevault-cli: report: --calc is only for grid-future and print-future\n", 0),
              0u)
        << err.str();
    EXPECT_EQ(run({"print-future", "FAMILY.BND", "--page-lines", "20"}), kExitUsage);
    EXPECT_EQ(err.str().rfind("eevault-cli: report: --page-lines is only for ascii-bond, ascii-sold, "
                              "print-value, print-interest and print-sold\n",
                              0),
              0u)
        << err.str();
    EXPECT_EQ(out.str(), "");
}

} // namespace
} // namespace ee::cli
