/*
 * Runs the report command in process against a bond file in a temporary directory and compares its
 * exit code, its two output streams and the files it writes with expected text. SetUp fills a
 * Program and encodes its bonds into FAMILY.BND, because the command takes its bonds from the file
 * named in its arguments. The tests then go through run, which empties both streams first, so out
 * and err hold the text of one command.
 */
#include "cli/commands.h"
#include "report_fixture.h"
#include "reports/report_go.h"

#include "core/file_io.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_diff.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace ee::reports {
namespace {

namespace fs = std::filesystem;

class ReportCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        p = std::make_unique<Program>(dir);
        testing::fill_fixture(*p);
        write_bonds(p->bonds);
    }

    void write_bonds(const BondList &bonds)
    {
        // The records go into the file end to end in list order, with nothing between them. A
        // failed ASSERT leaves only this helper, not the test that called it.
        std::string bytes;
        for (const Bond &b : bonds.all()) {
            auto rec = encode_bond_record(record_of(b));
            bytes.append(reinterpret_cast<const char *>(rec.data()), rec.size());
        }
        ASSERT_TRUE(replace_file(dir / "FAMILY.BND", bytes));
    }

    int run(std::vector<std::string> args)
    {
        out.str("");
        err.str("");
        cli::Context ctx{*p, out, err};
        return cli::cmd_report(ctx, args);
    }

    std::string reference(const char *name)
    {
        // A reference that cannot be read becomes an empty string, so it shows up as a failed
        // comparison instead of an access to an empty result.
        auto r = read_whole_file(fs::path(EEVAULT_REPORTS_EXPECTED_DIR) / name);
        return r ? *r : std::string();
    }

    // tmp must be declared before dir, which is initialised from it. Destruction runs the other
    // way, so p is gone before the directory is.
    ee::test::TempDir tmp{"eevault-report-cmd-"};
    fs::path dir = tmp.path();
    std::unique_ptr<Program> p;
    std::ostringstream out, err;
};

TEST_F(ReportCommand, AsciiFilesAtTheProposedNameOrOut)
{
    p->settings.show_purchase_price = 1;
    // The lower-case argument still finds FAMILY.BND, and the proposed output name is in upper
    // case all the same.
    ASSERT_EQ(run({"ascii-bond", "family.bnd", "--months", "1"}), 0) << err.str();
    auto written = read_whole_file(dir / "FAMILY.ASC");
    ASSERT_TRUE(written) << written.message();
    const std::string bond_ref = reference("bond_one_month_price.asc");
    EXPECT_TRUE(*written == bond_ref) << ee::test::visible_diff(bond_ref, *written);

    ASSERT_EQ(run({"ascii-sold", "FAMILY.BND", "-o", (dir / "s.txt").string()}), 0) << err.str();
    const std::string sold_ref = reference("sold_two_years.sld"), sold = *read_whole_file(dir / "s.txt");
    EXPECT_TRUE(sold == sold_ref) << ee::test::visible_diff(sold_ref, sold);
}

TEST_F(ReportCommand, PrintedReportWithPageBreaks)
{
    // The window's selection for today (4 December): the December column only.
    ASSERT_EQ(run({"print-value", "FAMILY.BND", "--page-lines", "20"}), 0) << err.str();
    const std::string heading = "  Series EE Bond listing as of 12-04-1995\n\n"
                                "Serial No.     Mon  Year   Denom   DEC 1995\n\n";
    // A month column is 11 wide: five blanks and the six characters of $37.85, or 11 blanks for
    // the JAN 1996 bond, which shows no December 1995 value. The TOTALS line ends at the same
    // column 43, from 22 + 6 + 8 + 7.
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
    // p->bonds keeps its sold bonds and only the file loses them, so the refusal also shows that
    // the command goes by the file.
    BondList unsold;
    for (const Bond &b : p->bonds.all())
        if (!b.sold())
            unsold.append(b);
    write_bonds(unsold);
    EXPECT_EQ(run({"print-sold", "FAMILY.BND"}), cli::kExitRefused);
    EXPECT_NE(err.str().find(kNoSold), std::string::npos);
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(run({"ascii-sold", "FAMILY.BND"}), cli::kExitRefused);
    EXPECT_FALSE(fs::exists(dir / "FAMILY.SLD"));

    EXPECT_EQ(run({"print-value", "NONE.BND"}), cli::kExitRefused);
    EXPECT_FALSE(fs::exists(dir / "NONE.BND"));
    EXPECT_EQ(run({"ascii-bond", "FAMILY.BND", "-o", (dir / "no" / "x").string()}), cli::kExitRefused);
    // The period has six months, so 7 is out of range, and 1,,2 has an empty entry. The last case
    // names no bond file.
    for (auto args : std::vector<std::vector<std::string>>{{"print-value", "FAMILY.BND", "--months", "7"},
                                                           {"print-value", "FAMILY.BND", "--months", "1,,2"},
                                                           {"print-value", "FAMILY.BND", "--page-lines", "0"},
                                                           {"view-value", "FAMILY.BND"},
                                                           {"print-value"}})
        EXPECT_EQ(run(args), cli::kExitUsage) << args[0];
}

} // namespace
} // namespace ee::reports
