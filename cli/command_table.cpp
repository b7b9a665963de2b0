/*
 * Holds the table of commands and global options, and derives from it the lookup of a command, the
 * reading of its words and most of the usage text. A command line goes through find_command to a
 * row, then through parse_command_line, which reads the words by that row's arguments and options;
 * the row's run function gets the result. Since the usage text walks the same rows, a new row
 * shows up there by itself. The rows are constant, so the pointers and spans handed out stay valid
 * while the program runs.
 */
#include "cli/cmd_backup.h"
#include "cli/cmd_export.h"
#include "cli/cmd_import.h"
#include "cli/cmd_maturity.h"
#include "cli/cmd_rates.h"
#include "cli/cmd_table_update.h"
#include "cli/cmd_table_window.h"
#include "cli/cmd_worth.h"
#include "cli/commands.h"

#include "reports/report_kinds.h"

namespace ee::cli {

namespace {

// The bond file most commands work on.
constexpr Positional kBondFile{.name = "FILE.BND"};
// A bond and a month: value, worth.
const std::vector<Positional> kBondAndMonth = {kBondFile,
                                               {.name = "SERIAL"},
                                               {.name = "MONTH", .what = "the month", .check = month_number},
                                               {.name = "YEAR", .what = "the year", .check = year_number}};
// The Series of a table or of the bonds an import adds.
constexpr Option kSeriesOption{
    .name = "--series", .values = "EE|I|E|SN", .needs = "EE, I, E or SN", .check = series_word};
// Used where the year is required. The plain "table" row spells out its own copy, because there
// the year may be left out.
constexpr Positional kIssueYear{.name = "YEAR", .what = "the issue year", .check = issue_year_number};

// The order here is the order of the usage text. Rows may share a name: those with a sub are
// chosen by the second word, and the one without it takes what is left, so a name with sub rows
// needs a plain row if it is to work without a second word. A '\n' in a summary starts a new line
// in the summary column, so the breaks have to be placed by hand.
const Command kCommands[] = {
    {.name = "bonds",
     .needs = kNeedsNothing,
     .arguments = {kBondFile},
     .count_complaint = "expects one argument: the bond file",
     .run = cmd_bonds,
     .summary = "the live bonds of a bond file, tab-separated"},
    {.name = "inventory",
     .needs = kNeedsEverything,
     .arguments = {kBondFile},
     .options = {kInventoryFilterOption, kInventorySortOption},
     .count_complaint = "expects one argument: the bond file",
     .run = cmd_inventory,
     .summary = "every live bond valued this month, with its notes,\nowner, yield and next accrual; "
                "--filter keeps the\nbonds whose serial, owner or notes hold TEXT,\n--sort orders "
                "by a column (-value: largest first);\nthe totals on standard error"},
    {.name = "value",
     .needs = kNeedsTable,
     .arguments = kBondAndMonth,
     .count_complaint = "expects four arguments: FILE.BND SERIAL MONTH YEAR",
     .run = cmd_value,
     .summary = "a bond's value and interest in a redemption month"},
    {.name = "worth",
     .needs = kNeedsTable,
     .arguments = kBondAndMonth,
     .count_complaint = "expects four arguments: FILE.BND SERIAL MONTH YEAR",
     .run = cmd_worth,
     .summary = "a bond's value and interest in any month, from the\ntable or computed from its rates, its "
                "yield and\nnext accrual month"},
    {.name = "maturity",
     .needs = kNeedsTableAndRates,
     .arguments = {kBondFile},
     .options =
         {{.name = "--within", .values = "MONTHS", .needs = "a number of months", .check = maturity_months}},
     .count_complaint = "expects one bond file and at most --within MONTHS",
     .run = cmd_maturity,
     .summary = "the unsold bonds that have stopped earning or will\nwithin MONTHS months (12; 0 to 480), by "
                "final\nmaturity, with their values now"},
    {.name = "rates",
     .needs = kNeedsNothing,
     .run = cmd_rates,
     .summary = "the fixed rates in use (Series EE, then the Series I\nfixed and inflation rates) and where "
                "each came from"},
    {.name = "table",
     .needs = kNeedsTable,
     .arguments = {{.name = "YEAR", .optional = true, .what = "the issue year", .check = issue_year_number}},
     .options = {kSeriesOption},
     .count_complaint = "expects at most one argument: the issue year",
     .run = cmd_table,
     .summary =
         "the redemption period and the table of one issue\nyear (every year when omitted); --series shows\n"
         "the table of Series I, Series E or savings notes"},
    {.name = "table",
     .sub = "import",
     .needs = kNeedsNothing,
     .arguments = {{.name = "FILE.asc"}},
     .count_complaint = "expects one argument: the Treasury value file",
     .run = cmd_table_import,
     .summary =
         "replace eevault.rat, and the tables of the other\nseries, with a Treasury savings bond value file"},
    {.name = "table",
     .sub = "update",
     .needs = kNeedsNothing,
     .options =
         {{.name = "--period", .values = "YYYY-MM", .needs = "a period YYYY-MM", .check = treasury_period},
          {.name = "--url",
           .values = "ENDPOINT",
           .needs = "the service's address",
           .check = treasury_endpoint}},
     .count_complaint = "takes no arguments besides --period and --url",
     .run = cmd_table_update,
     .summary = "replace eevault.rat with the Treasury's newest\nvalues (or those of the period starting in\n"
                "YYYY-MM), fetched from its web service"},
    {.name = "table",
     .sub = "print",
     .needs = kNeedsTable,
     .arguments = {kIssueYear},
     .options = {kOutOption},
     .count_complaint = "expects one issue year",
     .run = cmd_table_print,
     .summary = "the printed redemption table of an issue year"},
    {.name = "table",
     .sub = "period",
     .needs = kNeedsTable,
     .arguments = {{.name = "YEAR"}, {.name = "MONTH"}},
     .count_complaint = "expects the period's first YEAR and MONTH",
     .run = cmd_table_period,
     .summary = "start the redemption period in MONTH of YEAR"},
    {.name = "settings",
     .needs = kNeedsSettings,
     .run = cmd_settings,
     .summary = "the settings (eevault.usr is created on a first run)"},
    {.name = "owners", .needs = kNeedsOwners, .run = cmd_owners, .summary = "the owners of eevault.own"},
    {.name = "import",
     .needs = kNeedsNothing,
     .arguments = {kBondFile, {.name = "INPUT"}},
     .options = {{.name = "--date-order",
                  .values = "mdy|dmy",
                  .needs = "mdy (month first) or dmy (day first)",
                  .check = date_order_word},
                 kSeriesOption},
     .count_complaint = "expects two arguments: FILE.BND INPUT",
     .run = cmd_import,
     .summary =
         "add the bonds of a text or QIF file to a bond file;\n--date-order reads its dates month or "
         "day first;\n--series gives the bonds a series (EE when omitted)\nunless a serial ends in EE, I "
         "or E"},
    {.name = "export",
     .needs = kNeedsTable,
     .arguments = {{.name = "FILE.BND", .optional = true}},
     .options = {kOutOption, {.name = "--gbonds"}},
     .count_complaint = "expects at most one bond file",
     .run = cmd_export,
     .summary = "write the export file as eevault.us1 sets it up;\n--gbonds writes the bond file as a GBonds "
                "inventory\n(FILE.gbonds)"},
    {.name = "backup",
     .needs = kNeedsSettings,
     .arguments = {{.name = "DEST"}},
     .options = {{.name = "--all"}},
     .count_complaint = "expects the destination directory, then --all or nothing",
     .run = cmd_backup,
     .summary = "copy the program's files into the directory DEST"},
    {.name = "report",
     .needs = kNeedsEverything,
     .arguments = {{.name = "KIND"}, kBondFile},
     .options = {{.name = "--months",
                  .values = "LIST",
                  .needs = "a list of period months 1 to 6",
                  .check = period_months,
                  .for_kinds = &reports::CliOptions::months},
                 kOutOption,
                 {.name = "--page-lines",
                  .values = "N",
                  .needs = "a number of lines of at least 1",
                  .check = page_lines,
                  .for_kinds = &reports::CliOptions::page_lines},
                 // Shown with the kinds that take it.
                 {.name = "--calc",
                  .values = "MONTH YEAR AMOUNT",
                  .in_synopsis = false,
                  .for_kinds = &reports::CliOptions::calc}},
     .count_complaint = "give the report KIND and the FILE.BND",
     .check = check_report_args,
     .run = cmd_report,
     .summary = "a report of a bond file, of a kind below with\nthe options it takes"},
};

// Listed in the usage text in this order. Its "Usage:" line names --dir and --today in a fixed
// string, so a change to those two has to be made there as well.
const Option kGlobalOptions[] = {
    {.name = "--dir",
     .values = "DIR",
     .needs = "a value",
     .check = any_file_name,
     .summary = "the program directory (default: the current directory)"},
    {.name = "--today",
     .values = "YYYY-MM-DD",
     .needs = "a value",
     .check = iso_day,
     .summary = "today's date (default: the system date)"},
    {.name = "--help", .alias = "-h", .summary = "show this text", .ends_line = true},
    {.name = "--version", .alias = "-v", .summary = "show the version", .ends_line = true},
};

// The usage text's columns: synopses after two blanks, summaries from column 37.
constexpr std::size_t kSynopsisIndent = 2;
// Thirty-six blanks put the first letter of a summary in column 37.
constexpr std::size_t kSummaryColumn = 36; // blanks before a summary line

// One entry of a list of the usage text: the synopsis, then its summary's lines in their
// column, the first beside the synopsis unless the synopsis reaches the column.
void append_entry(std::string &s, std::string_view synopsis, std::string_view summary)
{
    std::string line = std::string(kSynopsisIndent, ' ') + std::string(synopsis);
    // At least two blanks must remain between synopsis and summary. A synopsis of 32 characters
    // makes a line of 34 and stays beside its summary; one of 33 makes 35, and 35 + 2 exceeds 36,
    // so it gets a line of its own.
    if (line.size() + 2 > kSummaryColumn) {
        s += line + "\n";
        line.clear();
    }
    while (true) {
        auto nl = summary.find('\n');
        // Pads and does not cut: the line is either empty here or, after the test above, at most
        // 34 characters long.
        line.resize(kSummaryColumn, ' ');
        line += summary.substr(0, nl);
        s += line + "\n";
        line.clear();
        // This test has to come before the prefix is removed. With npos, nl + 1 would wrap round
        // to 0, nothing would be removed and the loop would not end.
        if (nl == std::string_view::npos)
            break;
        summary.remove_prefix(nl + 1);
    }
}

// Dereferences the result without a test, so the table must keep a row named "report" with no sub;
// kind_synopsis takes the report options from it.
const Command &report_command()
{
    return *find_command("report", {});
}

// A report kind's synopsis: its name and the options of the report command it takes.
std::string kind_synopsis(const reports::ReportKindInfo &k)
{
    // cli_name must not be null here; usage_text skips the kinds without one before calling.
    std::string s = k.cli_name;
    for (const Option &o : report_command().options)
        if (o.for_kinds && k.cli_options.*o.for_kinds)
            s += " [" + option_synopsis(o) + "]";
    return s;
}

// The options' column of the usage text.
constexpr std::size_t kOptionSummaryColumn = 22;

} // namespace

std::span<const Command> commands()
{
    return kCommands;
}

std::span<const Option> global_options()
{
    return kGlobalOptions;
}

std::string synopsis(const Command &c)
{
    std::string s = c.name;
    if (c.sub)
        s += std::string(" ") + c.sub;
    // The blank is added only when something follows, so a row without arguments or options, such
    // as "settings", does not end in a blank.
    if (std::string rest = arguments_synopsis(c.arguments, c.options); !rest.empty())
        s += " " + rest;
    return s;
}

// Reads the words by the row, then applies the row's own check to the arguments as read. That
// check runs only when the reading succeeded, so it can rely on the argument count and the single
// words having been accepted. Either failure comes back as the Result's status, and nothing is
// loaded or run here.
Result<Args> parse_command_line(const Command &c, std::span<const std::string> words)
{
    auto args = parse_arguments(words, c.arguments, c.options, c.count_complaint);
    if (args && c.check)
        if (auto complaint = c.check(*args))
            return Status::fail(*complaint);
    return args;
}

// Looks in two passes, rows with a second word first, because the plain "table" row stands before
// "table import" and would otherwise win. "table import X" finds the import row in the first pass;
// "table 1995" matches no sub there and falls to the plain row in the second. Words are compared
// exactly, letter case included, and an unknown name gives null.
const Command *find_command(std::string_view name, const std::vector<std::string> &args)
{
    for (const Command &c : kCommands)
        if (c.sub && name == c.name && !args.empty() && args[0] == c.sub)
            return &c;
    for (const Command &c : kCommands)
        if (!c.sub && name == c.name)
            return &c;
    return nullptr;
}

std::string version_text()
{
    return std::string("eevault-cli ") + EEVAULT_VERSION + "\n";
}

std::string usage_text()
{
    // Fixed text, not built from kGlobalOptions.
    std::string s = "Usage: eevault-cli [--dir DIR] [--today YYYY-MM-DD] COMMAND [ARGUMENTS]\n"
                    "\n"
                    "Commands:\n";
    for (const Command &c : kCommands)
        append_entry(s, synopsis(c), c.summary);
    s += "\n"
         "Report kinds:\n";
    // A report kind without a cli_name is not offered on the command line and is left out of the
    // list.
    for (const reports::ReportKindInfo &k : reports::report_kinds())
        if (k.cli_name)
            append_entry(s, kind_synopsis(k), k.cli_summary);
    // These defaults are written out by hand and have to be kept in step with what the report
    // command does when the options are omitted.
    s += "  --months takes period months 1 to 6 (\"1,3,6\"; the report window's choice when\n"
         "  omitted), --page-lines the length of a printed page (66 when omitted).\n";
    s += "\n"
         "Options:\n";
    for (const Option &o : kGlobalOptions) {
        std::string line = std::string(kSynopsisIndent, ' ') + option_synopsis(o);
        // Pads to the summary column, but leaves at least one blank after a long option: a line of
        // 12 characters grows to 22, one of 25 to 26. Without the maximum, resize would cut the
        // longer line.
        line.resize(std::max(kOptionSummaryColumn, line.size() + 1), ' ');
        s += line + o.summary + "\n";
    }
    // The numbers repeat kExitOk, kExitRefused and kExitUsage as plain text, so they must change
    // together with those constants.
    s += "\n"
         "Exit status: 0 on success, 1 when the program refuses (a missing or damaged file,\n"
         "a bond that is not there), 2 on bad usage.\n";
    return s;
}

} // namespace ee::cli
