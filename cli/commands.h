#pragma once

// The commands of eevault-cli, their table and what they share. Each command's row declares
// the arguments and options it takes; run() reads the command line by them, checks it, loads
// what the row says the command needs, and runs it with the arguments as read. Adding a command
// is writing its run (declared here or in a header cli/cmd_NAME.h) and adding its row to the
// table in command_table.cpp, which dispatches to it and writes its line of the usage text.

#include "cli/arguments.h"
#include "core/calendar.h"
#include "core/program.h"
#include "core/startup.h"
#include "core/status.h"
#include "platform/printer.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ee::cli {

// Exit codes of eevault-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1; // missing or damaged file, bond not found, nothing to report
inline constexpr int kExitUsage = 2;

// Makes the printer that writes a PDF file, the program's own printer: eevault-cli's main
// gives it when the program is built with its windows (Qt); without them there is none.
using PdfPrinterMaker = std::function<Result<std::unique_ptr<platform::Printer>>(const std::filesystem::path &)>;

// What every command gets: the program state for --dir and --today (table, settings and
// owners already loaded when the command asked for them), the two output streams, and the
// PDF printer, if any.
struct Context {
    Program &program;
    std::ostream &out;
    std::ostream &err;
    PdfPrinterMaker pdf_printer = {};
};

// What a command needs loaded before it runs, as the program's start-up loads it.
using Needs = startup::Needs;
inline constexpr Needs kNeedsNothing{.table = false, .settings = false, .owners = false};
inline constexpr Needs kNeedsTable{.table = true, .settings = false, .owners = false};
inline constexpr Needs kNeedsSettings{.table = false, .settings = true, .owners = false};
inline constexpr Needs kNeedsOwners{.table = false, .settings = false, .owners = true};
inline constexpr Needs kNeedsEverything{.table = true, .settings = true, .owners = true};
inline constexpr Needs kNeedsTableAndRates{.table = true, .settings = false, .owners = false, .rates = true};

// Checks that the program directory exists, then runs the program's start-up for what the
// command needs (the table, the settings, the owners, in that order) with today's date,
// stopping at the first failure, which it returns as the file layer words it.
Status load_needs(Program &program, Needs needs, const Date &today);

// What a command's words alone do not tell, checked after them and before anything is loaded:
// the complaint, or nothing.
using ArgsCheck = std::optional<std::string> (*)(const Args &args);
using CommandRun = int (*)(Context &ctx, const Args &args);

// One row of the command table.
struct Command {
    const char *name;          // the command's word: "table"
    const char *sub = nullptr; // a second word that selects this row ("import"), or none
    Needs needs;
    std::vector<Positional> arguments = {}; // in their places
    std::vector<Option> options = {};       // anywhere among them
    // The complaint when too few or too many arguments are given.
    const char *count_complaint = "expects no arguments";
    ArgsCheck check = nullptr;
    CommandRun run = nullptr;
    // What it does, for the usage text (lines separated by '\n').
    const char *summary = "";
};

// Every command, in the order the usage text lists them.
std::span<const Command> commands();
// The row for the words of a command line (args starts after the command's word), or null.
const Command *find_command(std::string_view name, const std::vector<std::string> &args);
// "table print YEAR [-o OUT]": the command's words, its arguments and the options shown.
std::string synopsis(const Command &c);
// Reads a command's words (those after its word, and after its second word) by its row.
Result<Args> parse_command_line(const Command &c, std::span<const std::string> words);
// The options in front of the command: --dir, --today, --help.
std::span<const Option> global_options();

// Reads the global options and runs the command: eevault-cli's whole work but flushing.
int run(const std::vector<std::string> &args, std::ostream &out, std::ostream &err,
        PdfPrinterMaker pdf_printer = {});
// Runs a command on a program whose files are already loaded: its word, then its arguments.
// Bad usage is told as run() tells it.
int run_loaded(Context &ctx, const std::vector<std::string> &words);

// "bonds FILE.BND"
int cmd_bonds(Context &ctx, const Args &args);
// inventory FILE.BND [--filter TEXT] [--sort [-]COLUMN]: the inventory's table.
int cmd_inventory(Context &ctx, const Args &args);
extern const Option kInventoryFilterOption;
extern const Option kInventorySortOption;
// "value FILE.BND SERIAL MONTH YEAR"
int cmd_value(Context &ctx, const Args &args);
// "table [YEAR]"
int cmd_table(Context &ctx, const Args &args);
// "table import FILE.asc"
int cmd_table_import(Context &ctx, const Args &args);
// "settings"
int cmd_settings(Context &ctx, const Args &args);
// "owners"
int cmd_owners(Context &ctx, const Args &args);
// "report KIND FILE.BND [--months LIST] [-o OUT] [--page-lines N] [--calc MONTH YEAR AMOUNT]":
// every kind of the report-kind table (reports/report_kinds.h) with the options its row takes.
int cmd_report(Context &ctx, const Args &args);
// The report's kind among the kinds, and the options given that the kind takes.
std::optional<std::string> check_report_args(const Args &args);
// The report's --months: period months 1 to 6 ("1,3,6"; "" selects none), as the bits 0 to 5.
Checked period_months(std::string_view word);
// The report's --page-lines: at least 1.
Checked page_lines(std::string_view word);

// The usage text, for --help and after a usage error.
std::string usage_text();
// The answer to --version: "eevault-cli 5.2".
std::string version_text();
// A usage error: the message and the usage on standard error, exit code 2.
int usage_error(Context &ctx, std::string_view message);
// A refusal: the message on standard error, exit code 1.
int refuse(Context &ctx, std::string_view message);
// The end of a command that changed files: standard output is flushed, and should it fail
// (a full disk, a closed pipe) standard error says that the report is lost but what the
// command did is done ("... 2 bonds were added to FAMILY.BND"), exit code 1; else kExitOk.
int finish_output(Context &ctx, std::string_view done);
// "JUL 1995 - DEC 1995": the six months of a redemption period.
std::string redemption_period_text(const Period &p);
// "2010-01": a month as the commands write it.
std::string year_month_text(YearMonth m);
// "1980 to 1995": the issue years the redemption table holds, or nothing when it holds none.
std::optional<std::string> issue_year_range(const RateTable &t);
// Opens an existing bond file of the program directory, whatever the letter case of its
// name on disk, or, for a name holding a '/', the file of that path: kExitOk, or the
// refusal already told. Unlike the main window, the command
// line never creates a bond file. The commands that only read open it read-only (so a
// read-only bond file can be reported on); a writer (the import) takes its lock and is
// refused while a window holds it: "FAMILY.BND is open in another EeVault window."
int open_existing_bond_file(Context &ctx, const std::string &name, BondAccess access = BondAccess::ReadOnly);
// Writes a command's text to standard output, or to the file `out` (created or emptied):
// kExitOk, or the refusal already told ("cannot create OUT: reason", "cannot write OUT: reason").
// An `out` that is one of the program's own files is refused, nothing written.
int write_output(Context &ctx, const std::optional<std::string> &out, const std::string &text);

} // namespace ee::cli
