// The command table of the eevault_cli library, called in-process.

#include "cli/commands.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace ee::cli {
namespace {

// The first argument takes part in the choice: table followed by import gives the import row, even
// with the file name still missing, while a year or nothing gives the plain one. print and tables
// find no row, so a word must match in full.
TEST(CommandTable, WordsFindTheirRow)
{
    struct Case {
        const char *word;
        std::vector<std::string> args;
        const char *synopsis; // nullptr: no row
    };
    const Case cases[] = {
        {"table", {"import", "sb.asc"}, "table import FILE.asc"},
        {"table", {"import"}, "table import FILE.asc"},
        {"table", {"1994"}, "table [YEAR]"},
        {"table", {}, "table [YEAR]"},
        {"report",
         {"print-value", "A.BND"},
         "report KIND FILE.BND [--months LIST] [-o OUT] [--page-lines N]"},
        {"print", {}, nullptr},
        {"import", {"A.BND", "in.txt"}, "import FILE.BND INPUT"},
        {"tables", {}, nullptr},
    };
    for (const Case &c : cases) {
        const Command *row = find_command(c.word, c.args);
        // A null synopsis has to be handled before EXPECT_STREQ, and ASSERT_NE ends the test
        // before a null row is dereferenced.
        if (!c.synopsis) {
            EXPECT_EQ(row, nullptr) << c.word;
            continue;
        }
        ASSERT_NE(row, nullptr) << c.word;
        EXPECT_STREQ(row->synopsis, c.synopsis);
    }
}

TEST(CommandTable, UsageListsEveryRowAndHelpPrintsIt)
{
    const std::string usage = usage_text();
    for (const Command &c : commands()) {
        EXPECT_NE(c.run, nullptr) << c.synopsis;
        const std::string summary = c.summary;
        // The leading newline and indent tie the synopsis to the start of a usage line. The
        // summary is searched from there on, and just its first line, since a summary may hold
        // several.
        auto at = usage.find("\n  " + std::string(c.synopsis));
        ASSERT_NE(at, std::string::npos) << c.synopsis;
        EXPECT_NE(usage.find(summary.substr(0, summary.find('\n')), at), std::string::npos) << c.synopsis;
    }
    std::ostringstream out, err;
    EXPECT_EQ(run({"--help"}, out, err), kExitOk);
    EXPECT_EQ(out.str(), usage);
    EXPECT_EQ(err.str(), "");
}

// Every command's arguments are checked before the program's files are looked at, so bad
// usage is told as such and writes nothing, even where the files are missing.
TEST(CommandTable, BadUsageIsToldBeforeLoading)
{
    ee::test::TempDir dir("eevault-cli-lib-");
    // args is a copy because the options are inserted into it; afterwards args[2] is the command
    // word that the message must start with.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"report"},
          std::vector<std::string>{"report", "print-value", "A.BND", "--months", "7"},
          std::vector<std::string>{"settings", "extra"}}) {
        args.insert(args.begin(), {"--dir", dir.path().string()});
        std::ostringstream out, err;
        EXPECT_EQ(run(args, out, err), kExitUsage) << args[2];
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str().rfind("eevault-cli: " + args[2] + ": ", 0), 0u) << err.str();
        EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << args[2];
    }
    std::ostringstream out, err;
    // Here the arguments are right and the directory is not, so the result is a refusal and not a
    // usage error.
    EXPECT_EQ(run({"--dir", (dir / "missing").string(), "settings"}, out, err), kExitRefused);
    EXPECT_EQ(err.str(),
              "eevault-cli: the program directory " + (dir / "missing").string() + " does not exist\n");
}

} // namespace
} // namespace ee::cli
