#pragma once

// The report kinds: one row per report, read by the report window (its option buttons and
// GO), by GO's checks (report_go.h) and by the command line's report command (its KIND, its
// options and its usage text). Adding a report is adding its kind to core/report_kind.h and
// a row to the table in report_kinds.cpp, with the runner it names.

#include "core/report_kind.h"
#include "core/settings.h"
#include "platform/printer.h"
#include "reports/print_line.h"
#include "reports/report_inputs.h"

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace ee::reports {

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

// What a runner works with; each front end fills what its kinds' output needs.
struct ReportRun {
    ReportRun(ReportKind k, const ReportInputs &inputs) : kind(k), in(inputs) {}
    ReportKind kind;
    ReportInputs in;
    platform::Printer *printer = nullptr;          // Printer
    std::filesystem::path file;                    // File: the name the user confirmed
    OutputOpener open_output = create_output_file; // File
    // The grid kinds, and the projection's printout (printed to printer): the front end's grid
    // logic, which this folder does not reach. The report window opens its grid window (the
    // open_grid hook); the command line writes the grid as text or prints the projection.
    std::function<ReportOutcome(ReportKind)> show_grid;
};
using ReportRunner = ReportOutcome (*)(ReportRun &);
// The failure of a Printer run that was given no printer.
inline constexpr const char *kNoPrinterGiven = "No printer was given for the report.";

struct ReportKindInfo {
    ReportKind kind;
    // The option button of the ReportWindow (objectName, caption, top in twips
    // within reportbox); a row without a control is not offered there.
    const char *control = nullptr;
    const char *caption = "";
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
    ReportRunner run = nullptr;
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

} // namespace ee::reports
