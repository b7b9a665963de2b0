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

TEST(CommandTable, WordsFindTheirRow)
{
    struct Case {
        const char *word;
        std::vector<std::string> args;
        const char *synopsis; // nullptr: no row
    };
    // Two rows share the word "table", and the first argument decides between them. A bare "table
    // import" still finds the import row, so that row can complain about the missing file. The
    // word has to match in full: "tables" finds nothing.
    const Case cases[] = {
        {"table", {"import", "sb.asc"}, "table import FILE.asc"},
        {"table", {"import"}, "table import FILE.asc"},
        {"table", {"1994"}, "table [YEAR] [--series EE|I|E|SN]"},
        {"table", {}, "table [YEAR] [--series EE|I|E|SN]"},
        {"report",
         {"print-value", "A.BND"},
         "report KIND FILE.BND [--months LIST] [-o OUT] [--page-lines N]"},
        {"print", {}, nullptr},
        {"import", {"A.BND", "in.txt"}, "import FILE.BND INPUT [--date-order mdy|dmy] [--series EE|I|E|SN]"},
        {"tables", {}, nullptr},
    };
    for (const Case &c : cases) {
        const Command *row = find_command(c.word, c.args);
        if (!c.synopsis) {
            EXPECT_EQ(row, nullptr) << c.word;
            continue;
        }
        ASSERT_NE(row, nullptr) << c.word;
        EXPECT_EQ(synopsis(*row), c.synopsis);
    }
}

TEST(CommandTable, UsageListsEveryRowAndHelpPrintsIt)
{
    const std::string usage = usage_text();
    for (const Command &c : commands()) {
        EXPECT_NE(c.run, nullptr) << synopsis(c);
        const std::string summary = c.summary;
        // The line break and the two blanks tie the match to the start of a usage line, so a
        // synopsis that also occurs inside other text is not taken for its own entry.
        auto at = usage.find("\n  " + synopsis(c));
        ASSERT_NE(at, std::string::npos) << synopsis(c);
        // The search starts at the synopsis, so the summary has to come after it. Only its first
        // line is compared.
        EXPECT_NE(usage.find(summary.substr(0, summary.find('\n')), at), std::string::npos) << synopsis(c);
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
    // Each list is taken as a copy because the loop puts the directory in front of it.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"report"},
          std::vector<std::string>{"report", "print-value", "A.BND", "--months", "7"},
          std::vector<std::string>{"settings", "extra"}}) {
        // The two added words move the command from index 0 to index 2, which the checks below
        // rely on.
        args.insert(args.begin(), {"--dir", dir.path().string()});
        std::ostringstream out, err;
        EXPECT_EQ(run(args, out, err), kExitUsage) << args[2];
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str().rfind("eevault-cli: " + args[2] + ": ", 0), 0u) << err.str();
        EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << args[2];
    }
    std::ostringstream out, err;
    // This command line is correct and only the directory is missing, so the answer is a refusal
    // and not a usage error.
    EXPECT_EQ(run({"--dir", (dir / "missing").string(), "settings"}, out, err), kExitRefused);
    EXPECT_EQ(err.str(),
              "eevault-cli: the program directory " + (dir / "missing").string() + " does not exist\n");
}

// The complaints come from the rows' arguments and options, each word told as given.
TEST(CommandTable, ArgumentsAndOptionsAreCheckedByTheirRows)
{
    ee::test::TempDir dir("eevault-cli-args-");
    struct Case {
        std::vector<std::string> args;
        const char *complaint;
    };
    // Several cases sit right at a limit: 481 is one above the highest --within, and 0 is one
    // below the lowest month and page length. 1995 was no leap year, so February 29 is refused.
    // Options belong to their row: backup knows --all but takes no value with it, and rates does
    // not know it at all.
    const Case cases[] = {
        {{"maturity", "A.BND", "--within"}, "maturity: --within needs a number of months"},
        {{"maturity", "A.BND", "--within=481"},
         "maturity: --within \"481\" is not a number of months from 0 to 480"},
        {{"export", "-o", "a", "-o", "b"}, "export: -o is given twice"},
        {{"export", "A.BND", "B.BND"}, "export: expects at most one bond file"},
        {{"backup", "D", "--all=1"}, "backup: unknown option --all=1"},
        {{"backup"}, "backup: expects the destination directory, then --all or nothing"},
        {{"table", "print", "1990", "-o", ""}, "table print: -o needs a file name"},
        {{"table", "print", "19x0"}, "table print: the issue year \"19x0\" is not a year"},
        {{"table", "1990", "1991"}, "table: expects at most one argument: the issue year"},
        {{"report", "grid-future", "A.BND", "--calc", "1", "1996"}, "report: --calc needs MONTH YEAR AMOUNT"},
        {{"report", "print-value", "A.BND", "--months", "1,,2"},
         "report: --months \"1,,2\" is not a comma-separated list of period months 1 to 6"},
        {{"report", "print-value", "A.BND", "--page-lines", "0"},
         "report: --page-lines needs a number of lines of at least 1"},
        {{"value", "A.BND", "S1", "0", "1995"}, "value: the month \"0\" is not 1 to 12"},
        {{"worth", "A.BND", "S1", "1", "0"}, "worth: the year \"0\" is not a year"},
        {{"--today", "1995-02-29", "settings"}, "--today \"1995-02-29\" is not a date YYYY-MM-DD"},
        {{"--today"}, "--today needs a value"},
        {{"rates", "--all"}, "rates: unknown option --all"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), {"--dir", dir.path().string()});
        std::ostringstream out, err;
        EXPECT_EQ(run(args, out, err), kExitUsage) << c.complaint;
        // The first empty line ends the complaint, and what follows it is not compared.
        EXPECT_EQ(err.str().substr(0, err.str().find("\n\n")), std::string("eevault-cli: ") + c.complaint);
        EXPECT_EQ(out.str(), "");
    }
    // All cases share one directory, so a file written by any of them shows here.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Each option given its values, also in the "--name=value" form, reaches the command; --help
// ends the command line whatever follows it.
TEST(CommandTable, OptionsReadAnywhereAmongTheArguments)
{
    const Command *maturity = find_command("maturity", {"A.BND"});
    ASSERT_NE(maturity, nullptr);
    // The same words in either order and either form have to give the same result.
    for (const std::vector<std::string> &words :
         {std::vector<std::string>{"--within", "30", "A.BND"}, {"A.BND", "--within=30"}}) {
        auto args = parse_command_line(*maturity, words);
        ASSERT_TRUE(args) << args.message();
        // The option and its value are taken out of the list, which leaves the bond file as the
        // only plain argument.
        EXPECT_EQ(args->size(), 1u);
        EXPECT_EQ((*args)[0], "A.BND");
        EXPECT_EQ(args->number("--within"), 30);
    }
    const Command *report = find_command("report", {});
    ASSERT_NE(report, nullptr);
    // --calc takes exactly three words, so "-5" is its amount and not an option, and A.BND after
    // it is a plain argument again, the second after grid-future. A lone "-" is accepted as the
    // value of -o.
    auto args = parse_command_line(
        *report, std::vector<std::string>{"grid-future", "--calc", "1", "1996", "-5", "A.BND", "-o", "-"});
    ASSERT_TRUE(args) << args.message();
    EXPECT_EQ(args->values("--calc"), (std::vector<std::string>{"1", "1996", "-5"}));
    EXPECT_EQ(args->value("-o"), "-");
    EXPECT_EQ((*args)[1], "A.BND");
    EXPECT_FALSE(args->has("--months"));

    std::ostringstream out, err;
    // The unknown option after --help is not looked at, or this would end as a usage error.
    EXPECT_EQ(run({"--help", "--bogus"}, out, err), kExitOk);
    EXPECT_EQ(out.str(), usage_text());
}

} // namespace
} // namespace ee::cli
