#pragma once

// The on-screen grid reports as data: the cells of the grid with its sizes and alignments,
// and the caption and visibility of every control around it. The window only shows what
// these builders produce, so the reports are built and checked without Qt.

#include "core/calendar.h"
#include "core/program.h"
#include "core/status.h"
#include "platform/printer.h"
#include "reports/report_lists.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ee::reports {

// Column alignment codes of the grid.
inline constexpr int kLeft = 0;
inline constexpr int kRight = 1;
inline constexpr int kCentre = 2;

// The cells of a grid, row-major, and how it is sized. Rows and columns count the fixed ones.
class GridCells {
public:
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    int fixed_rows = 0;
    int fixed_cols = 0;

    // Sets the column count and the row count; cells start empty.
    void reset(int rows, int cols);
    // Adds an empty row at the end and returns its number.
    int add_row();
    // A cell outside the grid reads as empty; writing one is ignored.
    const std::string &cell(int row, int col) const;
    void set(int row, int col, std::string text);
    // Every cell, row-major: rows() x cols() texts.
    const std::vector<std::string> &cells() const { return cells_; }

    std::vector<int> col_width;       // twips, per column
    std::vector<int> col_alignment;   // per column
    std::vector<int> fixed_alignment; // per column, of the fixed cells
    int heading_height = -1;          // twips of row 0; -1 keeps the grid's own height

private:
    int rows_ = 0;
    int cols_ = 0;
    std::vector<std::string> cells_;
};

// The controls of the window around the grid. The first sixteen, in this order, are the ones
// the command line lists.
enum class Control {
    Label1,
    col1tot,
    col2tot,
    col3tot,
    col4tot,
    col5tot,
    col6tot,
    totalbox,
    bondcntcap,
    bondcntno,
    purchcap,
    purchamt,
    totcap,
    monthenter,
    yearenter,
    amountenter,
    monthlabel,
    yearlabel,
    amountlabel,
    msglabel,
    gobutton,
    printbutton,
};
inline constexpr int kControlCount = 22;
inline constexpr int kListedControls = 16;
std::string_view control_name(Control c);
inline Control total_control(int k)
{
    return static_cast<Control>(static_cast<int>(Control::col1tot) + k);
}

struct ControlState {
    std::string text;
    bool visible = false;
};

// Where the window and the grid sit, in twips.
struct GridGeometry {
    int window_left = 0;
    int window_width = 9630;
    int grid_left = 0;
    int grid_width = 9500;
    int grid_height = 0; // 0: the window's own choice
    int totcap_top = kTotcapTop;
    static constexpr int kTotcapTop = 5325;
    static constexpr int kTotcapLowTop = 5600;
};

// The twenty-year projection of the future value report. Month index 0 is January of the
// first year of the period; index i is month i mod 12 + 1 of that year + i / 12.
inline constexpr int kProjectionMonths = 240;
using MonthAmounts = std::array<double, kProjectionMonths>;
struct Projection {
    int first_year = 0;                           // period_start_year
    int base = 0;                                 // month index of the first month of the period
    int start = 5;                                // s: the projection carries on from month base + start
    MonthAmounts class_a{}, class_b{}, class_c{}; // 7.5 %, 6 %, 4 %
    // The bonds whose fixed rate is known, each month valued by its rate from month base on
    // (they are in none of the three classes).
    MonthAmounts fixed{};
    int fixed_bonds = 0;
    MonthAmounts sum{};
    MonthAmounts extra{}; // the balance of the extra monthly purchases
    // What totcap says under the grid when some bonds are valued by their rates ("" for none).
    std::string footnote;
};

// What the window shows around the grid: the totals row and the lines under it (the value,
// interest and maturity reports), nothing (the sold bond report), or the projection's chart,
// CALC entries and Print button (the future values).
enum class GridLayout { Totals, Plain, Projection };

struct GridReport {
    GridLayout layout = GridLayout::Totals;
    int help_topic = 0;  // platform/help.h
    std::string caption; // the window's
    GridGeometry geometry;
    std::uint32_t back_colour = 0xFFFFFF;
    std::uint32_t fore_colour = 0;
    GridCells grid;
    std::array<ControlState, kControlCount> controls{};
    Projection projection; // the future value report only

    ControlState &control(Control c) { return controls[static_cast<std::size_t>(c)]; }
    const ControlState &control(Control c) const { return controls[static_cast<std::size_t>(c)]; }
};

// The number of owner groups along the unsold list: the owner changes between consecutive
// bonds, plus one (0 for an empty list).
int report_owner_groups(const BondList &bonds, const ReportLists &lists);

// The interest classes of the projection, by issue year and month compared apart.
enum class InterestClass { A, B, C };
InterestClass interest_class(int issue_year, int issue_month);

// The extra purchase table: amount each month from month index start on, the balance
// earning 4 % a year compounded monthly.
MonthAmounts extra_purchases(int start, double amount);

// CALC: checks the three entries and, when they pass, recomputes the extra purchases and
// refills the grid. On a refusal the message goes to totcap (moved to its lower position)
// and nothing else changes; the window selects the offending entry, focuses it and beeps.
struct CalcOutcome {
    bool ok = true;
    Control field = Control::monthenter; // the entry refused
    std::string message;
};
CalcOutcome calc(GridReport &r, std::string_view month, std::string_view year, std::string_view amount);

// The lines the projection's Print button prints, each placed at its column (1 = left edge).
struct PrintLine {
    int column = 1;
    std::string text;
};
std::vector<PrintLine> future_print_lines(const GridReport &r, const Date &today);
// The lines as text: each padded to its column and followed by "\n".
std::string print_lines_text(const std::vector<PrintLine> &lines);

inline constexpr const char *kFuturePrintError =
    "An error was encountered trying to print the Future Value Report:";
// Prints the projection in the printer font of the settings; a failure gives the message
// for the user.
Status print_future_report(const GridReport &r, const Date &today, const Settings &settings,
                           platform::Printer &printer);
// After a print that the printer wrote to a file (a PDF writer, with no printer installed):
// totcap says where, "Future Value Report written to /home/ann/eevault-report-....pdf.".
// False, and nothing changed, when written is empty (the report went to a printer).
bool note_written_file(GridReport &r, const std::filesystem::path &written);

// What the command line writes: the caption, the grid rows with their cells joined by tabs,
// an empty line, then "name<TAB>text" for each listed control that is visible.
std::string grid_report_text(const GridReport &r);

} // namespace ee::reports
