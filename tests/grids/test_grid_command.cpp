/*
 * Runs the report command in-process on a bond file in a temporary directory and checks its exit
 * code and its two output streams. The fixture writes FAMILY.BND from encoded records, and run()
 * passes the arguments on with string streams in place of the console. Complete outputs are
 * compared with reference files, and refusals with their exact messages. The exit codes told apart
 * here are 0 for success, 1 for a refused request and 2 for wrong usage.
 */
#include "cli/commands.h"
#include "grid_fixture.h"
#include "reports/report_go.h"

#include "core/file_io.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace ee::grids {
namespace {

namespace fs = std::filesystem;

// The text with tabs and blanks shown, line by line, marking the lines that differ.
std::string diff(const std::string &expected, const std::string &actual)
{
    auto lines = [](const std::string &s) {
        std::vector<std::string> out;
        std::string line;
        for (char c : s) {
            if (c == '\n') {
                out.push_back(line + "$");
                line.clear();
            } else {
                // Makes blanks visible: the line "a b" followed by a tab comes out as "a.b<TAB>$".
                line += c == '\t' ? std::string("<TAB>") : c == ' ' ? std::string(".") : std::string(1, c);
            }
        }
        // Text left over after the last '\n' is a line without an end; marking it makes a missing
        // final newline show up as a difference.
        if (!line.empty())
            out.push_back(line + "<no line end>");
        return out;
    };
    const auto e = lines(expected);
    const auto a = lines(actual);
    std::ostringstream s;
    s << "blanks shown as '.', line ends as '$'\n";
    for (std::size_t i = 0; i < std::max(e.size(), a.size()); ++i) {
        const std::string el = i < e.size() ? e[i] : "<none>";
        const std::string al = i < a.size() ? a[i] : "<none>";
        if (el == al)
            s << "  " << i + 1 << " " << el << "\n";
        else
            s << "- " << i + 1 << " " << el << "\n+ " << i + 1 << " " << al << "\n";
    }
    return s.str();
}

class GridCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        p = std::make_unique<Program>(dir);
        testing::fill_table(*p);
        std::vector<Bond> bonds = testing::four_bonds();
        for (const Bond &b : testing::three_sold())
            bonds.push_back(b);
        write_bonds(bonds);
    }

    // Replaces the whole file with the records, one directly after the other. It returns void
    // because ASSERT_TRUE needs that.
    void write_bonds(const std::vector<Bond> &bonds)
    {
        std::string bytes;
        for (const Bond &b : bonds) {
            auto rec = encode_bond_record(record_of(b));
            bytes.append(reinterpret_cast<const char *>(rec.data()), rec.size());
        }
        ASSERT_TRUE(replace_file(dir / "FAMILY.BND", bytes));
    }

    // Both streams are emptied first, so the checks after a run see that run's output alone. The
    // Program is kept, so changed settings carry over to the next run of the same test.
    int run(std::vector<std::string> args)
    {
        out.str("");
        err.str("");
        cli::Context ctx{*p, out, err};
        return cli::cmd_report(ctx, args);
    }

    void expect_reference(const std::string &actual, const char *name)
    {
        const std::string expected = ee::test::read_text(fs::path(EEVAULT_GRIDS_EXPECTED_DIR) / name);
        EXPECT_TRUE(expected == actual) << name << " differs:\n" << diff(expected, actual);
    }

    // The order matters: dir is initialised from tmp, and members are destroyed in reverse, so the
    // Program goes before the temporary directory.
    ee::test::TempDir tmp{"eevault-grid-cmd-"};
    fs::path dir = tmp.path();
    std::unique_ptr<Program> p;
    std::ostringstream out, err;
};

TEST_F(GridCommand, EachKindAgainstItsReference)
{
    // Sorted by owner, so the value grid has its subtotal rows.
    p->settings.sort_sequence = 3;
    // The file was written as FAMILY.BND, so this also shows that the lower-case name finds it.
    ASSERT_EQ(run({"grid-value", "family.bnd"}), 0) << err.str();
    expect_reference(out.str(), "grid_value.txt");

    // The owner order of the run before would still apply, so it is set back.
    p->settings.sort_sequence = 0;
    p->settings.totals_include_price = 1;
    ASSERT_EQ(run({"grid-interest", "FAMILY.BND"}), 0) << err.str();
    expect_reference(out.str(), "grid_interest.txt");

    p->settings.owner_info = 1;
    ASSERT_EQ(run({"grid-sold", "FAMILY.BND"}), 0) << err.str();
    expect_reference(out.str(), "grid_sold.txt");

    ASSERT_EQ(run({"grid-future", "FAMILY.BND", "--calc", "7", "1996", "25"}), 0) << err.str();
    expect_reference(out.str(), "grid_future.txt");

    // With -o the printout goes to the file and the output stream stays empty.
    ASSERT_EQ(
        run({"print-future", "FAMILY.BND", "--calc", "7", "1996", "25", "-o", (dir / "p.txt").string()}), 0)
        << err.str();
    EXPECT_EQ(out.str(), "");
    expect_reference(ee::test::read_text(dir / "p.txt"), "print_future.txt");
}

TEST_F(GridCommand, RefusedCalcStillWritesTheGrid)
{
    // A refusal gives exit code 1 but the grid is still written, with the message in the totcap
    // line and the entries as they were given.
    ASSERT_EQ(run({"grid-future", "FAMILY.BND", "--calc", "13", "1996", "25"}), 1);
    EXPECT_NE(out.str().find("\ntotcap\tInvalid month\nmonthenter\t13\nyearenter\t1996\namountenter\t25\n"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(err.str(), "eevault-cli: Invalid month\n");
    // Without --calc the message line stays hidden and the entries hold their presets.
    ASSERT_EQ(run({"grid-future", "FAMILY.BND"}), 0);
    // The presets are back although the run before was given month 13: entries do not carry over
    // between runs.
    const std::string text = out.str();
    EXPECT_EQ(text.find("totcap"), std::string::npos);
    EXPECT_NE(text.find("\n\nLabel1\tBOND FUTURE VALUE PROJECTIONS\nmonthenter\t02\nyearenter\t1996\n"
                        "amountenter\t50\n"),
              std::string::npos)
        << text;
    // The printout keeps the grid of before the refusal.
    ASSERT_EQ(run({"print-future", "FAMILY.BND", "--calc", "1", "1996", "5001"}), 1);
    // Month 1 of 1996 passes, so the refusal is about the amount of 5001.
    EXPECT_EQ(err.str(), "eevault-cli: Invalid amount\n");
    EXPECT_EQ(out.str().substr(0, 20), std::string(20, ' '));
}

TEST_F(GridCommand, UsageErrors)
{
    // In turn: --calc with two kinds that do not take it, --calc one number short, an unknown
    // option, no bond file, and -o without a name.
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

    // The file can be replaced between runs because the command reads it again each time.
    write_bonds(testing::three_sold());
    EXPECT_EQ(run({"grid-interest", "FAMILY.BND"}), 1);
    EXPECT_EQ(err.str(), std::string("eevault-cli: ") + reports::kNoUnsold + "\n");
    // The projection is offered without unsold bonds.
    EXPECT_EQ(run({"grid-future", "FAMILY.BND"}), 0) << err.str();

    write_bonds(testing::four_bonds());
    EXPECT_EQ(run({"grid-sold", "FAMILY.BND"}), 1);
    EXPECT_EQ(err.str(), std::string("eevault-cli: ") + reports::kNoSold + "\n");

    // The bonds in the file would do for this grid, so the blank font name alone causes the
    // refusal, even though nothing is printed.
    p->settings.printer_font_name = "   ";
    EXPECT_EQ(run({"grid-value", "FAMILY.BND"}), 1);
    EXPECT_EQ(err.str(), std::string("eevault-cli: ") + reports::kInvalidFont + "\n");
    EXPECT_EQ(out.str(), "");
}

} // namespace
} // namespace ee::grids
