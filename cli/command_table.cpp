/*
 * Keeps the commands in one table that serves both to find a command and to write the usage text,
 * so the two cannot drift apart. find_command picks a row from the typed words, and the row
 * carries the check, the needs and the function its caller has to use. usage_text goes through the
 * same rows and then the report kinds, laying out both lists with append_entry.
 */
#include "cli/cmd_backup.h"
#include "cli/cmd_export.h"
#include "cli/cmd_import.h"
#include "cli/cmd_maturity.h"
#include "cli/cmd_rates.h"
#include "cli/cmd_table_window.h"
#include "cli/cmd_worth.h"
#include "cli/commands.h"

#include "reports/report_kinds.h"

namespace ee::cli {

namespace {

// The initialisers must follow the order of Command's members, so .sub stands between .name and
// .needs. Rows without .sub keep it null, which find_command takes as the plain form of the
// command. A '\n' in a summary starts a new line in the summary column.
const Command kCommands[] = {
    {.name = "bonds",
     .needs = kNeedsNothing,
     .check = check_bonds_args,
     .run = cmd_bonds,
     .synopsis = "bonds FILE.BND",
     .summary = "the live bonds of a bond file, tab-separated"},
    {.name = "value",
     .needs = kNeedsTable,
     .check = check_value_args,
     .run = cmd_value,
     .synopsis = "value FILE.BND SERIAL MONTH YEAR",
     .summary = "a bond's value and interest in a redemption month"},
    {.name = "worth",
     .needs = kNeedsTable,
     .check = check_value_args,
     .run = cmd_worth,
     .synopsis = "worth FILE.BND SERIAL MONTH YEAR",
     .summary = "a bond's value and interest in any month, from the\ntable or computed from its fixed rate"},
    {.name = "maturity",
     .needs = kNeedsTableAndRates,
     .check = check_maturity_args,
     .run = cmd_maturity,
     .synopsis = "maturity FILE.BND [--within MONTHS]",
     .summary = "the unsold bonds that have stopped earning or will\nwithin MONTHS months (12; 0 to 480), by "
                "final\nmaturity, with their values now"},
    {.name = "rates",
     .needs = kNeedsNothing,
     .check = check_no_args,
     .run = cmd_rates,
     .synopsis = "rates",
     .summary = "the fixed rates in use and where each came from"},
    {.name = "table",
     .needs = kNeedsTable,
     .check = check_table_args,
     .run = cmd_table,
     .synopsis = "table [YEAR]",
     .summary = "the redemption period and the table of one issue\nyear (every year when omitted)"},
    {.name = "table",
     .sub = "import",
     .needs = kNeedsNothing,
     .check = check_table_import_args,
     .run = cmd_table_import,
     .synopsis = "table import FILE.asc",
     .summary = "replace eevault.rat with a Treasury savings bond\nvalue file"},
    {.name = "table",
     .sub = "print",
     .needs = kNeedsTable,
     .check = check_table_print_args,
     .run = cmd_table_print,
     .synopsis = "table print YEAR [-o OUT]",
     .summary = "the printed redemption table of an issue year"},
    {.name = "table",
     .sub = "period",
     .needs = kNeedsTable,
     .check = check_table_period_args,
     .run = cmd_table_period,
     .synopsis = "table period YEAR MONTH",
     .summary = "start the redemption period in MONTH of YEAR"},
    {.name = "settings",
     .needs = kNeedsSettings,
     .check = check_no_args,
     .run = cmd_settings,
     .synopsis = "settings",
     .summary = "the settings (eevault.usr is created on a first run)"},
    {.name = "owners",
     .needs = kNeedsOwners,
     .check = check_no_args,
     .run = cmd_owners,
     .synopsis = "owners",
     .summary = "the owners of eevault.own"},
    {.name = "import",
     .needs = kNeedsNothing,
     .check = check_import_args,
     .run = cmd_import,
     .synopsis = "import FILE.BND INPUT",
     .summary = "add the bonds of a text or QIF file to a bond file"},
    {.name = "export",
     .needs = kNeedsTable,
     .check = check_export_args,
     .run = cmd_export,
     .synopsis = "export [FILE.BND] [-o OUT]",
     .summary = "write the export file as eevault.us1 sets it up"},
    {.name = "backup",
     .needs = kNeedsSettings,
     .check = check_backup_args,
     .run = cmd_backup,
     .synopsis = "backup DEST [--all]",
     .summary = "copy the program's files into the directory DEST"},
    {.name = "report",
     .needs = kNeedsEverything,
     .check = check_report_args,
     .run = cmd_report,
     .synopsis = "report KIND FILE.BND [--months LIST] [-o OUT] [--page-lines N]",
     .summary = "a report of a bond file, of a kind below with\nthe options it takes"},
};

// The usage text's columns: synopses after two blanks, summaries from column 37.
constexpr std::size_t kSynopsisIndent = 2;
constexpr std::size_t kSummaryColumn = 36; // blanks before a summary line

// One entry of a list of the usage text: the synopsis, then its summary's lines in their
// column, the first beside the synopsis unless the synopsis reaches the column.
void append_entry(std::string &s, std::string_view synopsis, std::string_view summary)
{
    std::string line = std::string(kSynopsisIndent, ' ') + std::string(synopsis);
    // At least two blanks must separate the synopsis from its summary. The 32 characters of "value
    // FILE.BND SERIAL MONTH YEAR" make 34 with the indent, and 34 + 2 = 36 still fits. The 35 of
    // the maturity synopsis make 39, so it gets a line of its own.
    if (line.size() + 2 > kSummaryColumn) {
        s += line + "\n";
        line.clear();
    }
    // Runs at least once, so an entry with an empty summary still ends its line.
    while (true) {
        auto nl = summary.find('\n');
        // This only pads and never cuts, since a line still held here is at most 34 characters
        // long. Later lines start empty and become 36 blanks.
        line.resize(kSummaryColumn, ' ');
        // Without a further '\n', nl is npos and substr takes all that is left.
        line += summary.substr(0, nl);
        s += line + "\n";
        line.clear();
        if (nl == std::string_view::npos)
            break;
        // Steps over the '\n' as well; otherwise the next search would find the same one again.
        summary.remove_prefix(nl + 1);
    }
}

// A report kind's synopsis: its name and the options it takes besides -o.
std::string kind_synopsis(const reports::ReportKindInfo &k)
{
    // The name must not be null. usage_text leaves out kinds without one before calling this.
    std::string s = k.cli_name;
    if (k.cli_options.months)
        s += " [--months LIST]";
    if (k.cli_options.page_lines)
        s += " [--page-lines N]";
    if (k.cli_options.calc)
        s += " [--calc MONTH YEAR AMOUNT]";
    return s;
}

} // namespace

std::span<const Command> commands()
{
    // The span points at the static table, so it stays valid for the whole run.
    return kCommands;
}

const Command *find_command(std::string_view name, const std::vector<std::string> &args)
{
    // Rows with a second word are tried first, so "table import X" finds the import row wherever
    // the plain table row stands. "table 1990" matches none of them and falls to the second loop.
    // The second word is still in args afterwards, and the caller has to drop it before the row's
    // check and run, which expect the arguments after it.
    for (const Command &c : kCommands)
        if (c.sub && name == c.name && !args.empty() && args[0] == c.sub)
            return &c;
    for (const Command &c : kCommands)
        if (!c.sub && name == c.name)
            return &c;
    // An unknown word ends here. A known command with an unknown second word does not: it gets the
    // plain row, whose check then judges the word.
    return nullptr;
}

std::string usage_text()
{
    std::string s = "Usage: eevault-cli [--dir DIR] [--today YYYY-MM-DD] COMMAND [ARGUMENTS]\n"
                    "\n"
                    "Commands:\n";
    for (const Command &c : kCommands)
        append_entry(s, c.synopsis, c.summary);
    s += "\n"
         "Report kinds:\n";
    // A kind without a command-line name is left out of the list.
    for (const reports::ReportKindInfo &k : reports::report_kinds())
        if (k.cli_name)
            append_entry(s, kind_synopsis(k), k.cli_summary);
    // These options are explained once here, as several kinds may take them.
    s += "  --months takes period months 1 to 6 (\"1,3,6\"; the report window's choice when\n"
         "  omitted), --page-lines the length of a printed page (66 when omitted).\n";
    s += "\n"
         "Options:\n"
         "  --dir DIR           the program directory (default: the current directory)\n"
         "  --today YYYY-MM-DD  today's date (default: the system date)\n"
         "  --help              show this text\n"
         "\n"
         "Exit status: 0 on success, 1 when the program refuses (a missing or damaged file,\n"
         "a bond that is not there), 2 on bad usage.\n";
    return s;
}

} // namespace ee::cli
