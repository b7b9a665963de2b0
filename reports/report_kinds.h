#pragma once

// The report kinds: one row per report, read by the report window (its option buttons and
// GO), by GO's checks (report_go.h) and by the command line's report command (its KIND, its
// options and its usage text). Each row carries its builder: a request in, a result out;
// the front ends (the grid window, the printer, a file, the command line) only render the
// result. Adding a report is adding its kind below, its builder (declared below, written in
// a file of its own) and its row in report_kinds.cpp.

#include "core/calendar.h"
#include "core/owners.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/valuation.h"
#include "platform/printer.h"
#include "reports/grid_report.h"
#include "reports/print_line.h"
#include "reports/report_lists.h"

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ee::reports {

// The report kinds: the report window offers 0 to 8 and the maturity report (10, 11), the
// command line every kind.
enum class ReportKind : int {
    ViewValue = 0,
    ViewInterest = 1,
    ViewSold = 2,
    ViewFuture = 3,
    AsciiBond = 4,
    AsciiSold = 5,
    PrintValue = 6,
    PrintSold = 7,
    PrintInterest = 8,
    PrintFuture = 9,    // the future value projection's printout, which its grid's Print button prints
    ViewMaturity = 10,  // the bonds that have stopped earning or will within 12 months, on screen
    AsciiMaturity = 11, // the same as an ASCII file
};

constexpr int stored_kind(ReportKind k)
{
    return static_cast<int>(k);
}

// The three entries of the projection's CALC (month, year, amount), as typed.
using CalcEntries = std::array<std::string, 3>;

// What a report is asked for (its kind, the report lists, the months, CALC's entries), with
// what it reads of the program.
struct ReportRequest {
    ReportKind kind;
    const ReportLists &lists;
    MonthSelection months{};
    std::optional<CalcEntries> calc; // CALC of the projection, run once it is built

    const BondList &bonds;
    ValueTables tables;
    const Settings &settings;
    const OwnerTable &owners;
    Date today;
    bool printer_available = true; // the projection offers its Print button
};
// The request for a kind over the program's bonds, tables, settings, owners and today.
ReportRequest report_request(ReportKind kind, const Program &p, const ReportLists &lists,
                             const MonthSelection &months = {});

// What a builder gives back: a Grid kind's cells and the controls under them; a Printer or
// File kind's lines, written to the writer it was given, and the writer's first error.
struct ReportResult {
    GridReport grid;
    platform::PrintError error;
    std::optional<std::string> calc_refusal; // CALC refused its entries; the report is made all the same
};
// A kind's builder. `lines` is where a Printer or File kind writes its lines (a page of the
// printer or a file); a Grid kind is given none.
using ReportBuilder = ReportResult (*)(const ReportRequest &r, PrintWriter *lines);

// The builders of the kinds.
ReportResult value_grid(const ReportRequest &r, PrintWriter *lines);      // ViewValue, ViewInterest
ReportResult sold_grid(const ReportRequest &r, PrintWriter *lines);       // ViewSold
ReportResult future_grid(const ReportRequest &r, PrintWriter *lines);     // ViewFuture, CALC run on it
ReportResult future_printout(const ReportRequest &r, PrintWriter *lines); // PrintFuture
ReportResult maturity_grid(const ReportRequest &r, PrintWriter *lines);   // ViewMaturity
ReportResult maturity_file(const ReportRequest &r, PrintWriter *lines);   // AsciiMaturity
ReportResult value_lines(const ReportRequest &r, PrintWriter *lines); // AsciiBond, PrintValue, PrintInterest
ReportResult sold_lines(const ReportRequest &r, PrintWriter *lines);  // AsciiSold, PrintSold

// How a report run ended. The caller words the file errors, which carry the system's text;
// a printed report's failure carries the whole message for the user.
struct ReportOutcome {
    enum class Kind { Done, OpenFailed, WriteFailed, PrintFailed };
    Kind kind = Kind::Done;
    std::string error_text; // OpenFailed, WriteFailed: the system's text; PrintFailed: the message
    std::optional<std::string> calc_refusal; // CALC refused its entries; the report was made all the same
    bool ok() const { return kind == Kind::Done; }
};

// The list a kind reads: report_order (the unsold bonds) or sold_order.
enum class ReportList { Unsold, Sold };

// Where a kind's output goes. It decides how a front end asks for what the run needs (a
// file name, the printer, the grid window) and how it words the run's errors.
enum class ReportOutput { Grid, File, Printer };

// The options of the command line's report command a kind takes besides -o OUT.
struct CliOptions {
    bool months = false;     // --months LIST: the period months the report shows
    bool page_lines = false; // --page-lines N: the printed page's length
    bool calc = false;       // --calc MONTH YEAR AMOUNT: CALC of the projection after it is built
};

struct ReportKindInfo {
    ReportKind kind;
    // The option button of the ReportWindow (objectName, caption, top in twips
    // within reportbox); a row without a control is not offered there.
    const char *control = nullptr;
    const char *caption = "";
    const char *tip = ""; // the button's tooltip: what the report holds and where it goes
    int button_top = 0;
    // The button is hidden when no printer could be reached at start-up.
    bool hidden_without_printer = false;
    // KIND of the command line's report command; a row without one is not offered there.
    // Its usage text lists the name with the options the kind takes and the summary.
    const char *cli_name = nullptr;
    CliOptions cli_options{};
    const char *cli_summary = "";
    // GO refuses the kind while the printer font name is empty or blank.
    bool needs_font = false;
    // The kind values bonds by their fixed rates: the command line reads eevault.rts for it.
    bool reads_rates = false;
    ReportList list = ReportList::Unsold;
    // GO refuses the kind when its list holds no bonds.
    bool refused_when_empty = true;
    ReportOutput output = ReportOutput::Grid;
    ReportBuilder build = nullptr;
    // A Grid kind's help topic (platform/help.h).
    int help_topic = 0;
    // A Printer kind: the lead of the message when printing fails.
    const char *print_error = "";
    // The kind's lines are the printout of a grid, which GO opens first: the command line,
    // whose text printer takes any font, refuses it without a printer font as it refuses a
    // Grid kind.
    bool printout_of_grid = false;
    // The confirmation after a run that went well ("" for none); "{file}" stands for the
    // name of the file written.
    const char *completion = "";
    // File output: the prompt of the input box that asks for the name, and the proposed
    // name: the setting when it is not empty, else the bond file's name with this extension.
    const char *file_prompt = "";
    std::string Settings::*file_setting = nullptr;
    const char *file_ext = "";
};

// Every kind, in the order the report window lists them.
std::span<const ReportKindInfo> report_kinds();
const ReportKindInfo &report_kind_info(ReportKind k);
// The row of a stored report_kind, or null for a value no row has.
const ReportKindInfo *find_report_kind(int stored);
// The row the command line names so, or null.
const ReportKindInfo *find_cli_report_kind(std::string_view name);
// The command line's kinds for a message: "a, b or c".
std::string cli_report_kind_names();

// The kind's confirmation for a run that wrote file_name (ignored by kinds without a file).
std::string completion_message(const ReportKindInfo &k, const std::string &file_name);

// The front ends' runs of a kind, each for its output.
// Grid: the result of the kind's builder, the grid's help topic set from the row.
ReportResult build_grid(const ReportKindInfo &k, const ReportRequest &r);
// Printer: prints the kind's lines in the printer font of the settings and ends the document;
// on an error the report stops and the outcome (PrintFailed) holds the message for the user.
ReportOutcome print_report(const ReportKindInfo &k, const ReportRequest &r, platform::Printer &printer);
// File: creates or replaces the file and writes the kind's lines: Done, OpenFailed or
// WriteFailed. An open failure writes nothing; the caller may ask for another name and call again.
ReportOutcome write_report_file(const ReportKindInfo &k, const ReportRequest &r,
                                const std::filesystem::path &file,
                                const OutputOpener &open = create_output_file);

} // namespace ee::reports
