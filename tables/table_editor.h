#pragma once

// The state of the rate table window and what its buttons do, without widgets: which issue
// year is shown, whether an edit or a new year is under way, and the questions, writes and
// messages of each action. The window shows what this decides.

#include "core/program.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "tables/table_logic.h"
#include "tables/treasury_import.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ee::tables {

enum class Mode {
    View,   // cells locked; the year list, ADD and UPDATE RATES usable
    Edit,   // UPDATE RATES: the shown year's cells open
    Adding, // ADD: a new issue year's cells open
};

// What the window's controls show in a mode.
struct Controls {
    bool list_enabled = true;
    bool add_enabled = true;
    bool import_enabled = true;
    bool update_enabled = true;
    bool save_visible = false;
    bool cancel_visible = false;
    bool cells_enabled = false;
};
// An empty table has no year to update: only ADD and the import are offered. The table of
// another series than Series EE is shown only: no year of it is updated or added.
Controls controls_for(Mode mode, const RateTable &table, Series series = Series::EE);

inline constexpr const char *kTitle = platform::kProgramTitle;
using platform::kNotSavedTitle;
inline constexpr const char *kCancelQuestion = "   Cancel Update?";
inline constexpr const char *kSaveQuestion = "   Save updates?";
inline constexpr const char *kPeriodTitle = "Rate Table";
inline constexpr const char *kYearPrompt = "Enter starting year";
inline constexpr const char *kMonthPrompt = "Enter starting month";
inline constexpr const char *kInvalidTitle = "Invalid Entry - No Update";
inline constexpr const char *kConfirmTitle = "Rate table update";
inline constexpr const char *kPrintError = "An error was encountered trying to print the redemption table:";

class TableEditor {
public:
    // Opens on issue year 1980 in view mode.
    TableEditor(Program &program, platform::Dialogs &dialogs);

    Mode mode() const { return mode_; }
    Controls controls() const { return controls_for(mode_, table(), series_); }
    // The series whose table is shown: Series EE's, which can be edited, or another's, shown
    // read-only. Choosing one shows the year nearest the one shown, in view mode.
    Series series() const { return series_; }
    void set_series(Series s);
    // What to tell when the series shown is one whose table file the program directory lacks.
    std::optional<std::string> missing_table_text() const;
    const RateTable &table() const { return program_.table_of(series_); }
    const Period &period() const { return program_.period_of(series_); }
    int shown_year() const { return shown_year_; }
    // Always a row of the table (0 for an empty table).
    int shown_year_index() const { return shown_year_index_; }
    bool table_dirty() const { return table_dirty_; }
    bool adding_year() const { return adding_year_; }
    int new_year_first_record() const { return new_year_first_record_; }

    // The cells of the shown year as the table holds it (all ".00" for a new year).
    CellTexts shown_cells() const;

    // Shows an issue year (a year list choice): the nearest year of the table, view mode.
    void show_year(int year);
    // UPDATE RATES: the shown year opens for editing. False when the table has no year.
    bool start_update();
    // ADD: the year after the table's last opens with empty cells; its records will follow
    // the file's last record. False (with a message) when no year can be added.
    bool start_add();
    // A key was typed into a cell.
    void mark_dirty() { table_dirty_ = true; }
    // A cell is left: its normalised text (also the new copy_value).
    std::string leave_cell(std::string_view text) { return tables::leave_cell(text, copy_value_); }

    // SAVE FILE: writes the shown year's six records (and, for a new year, the header's year
    // count) and reloads the table from the file. On a failure the message is shown, the
    // edit stays open and the table in memory is what the file holds.
    bool save(const CellTexts &cells);
    // CANCEL UPDATE: asks first when values were typed. False when the user goes on editing.
    bool cancel();
    // Exit: asks first when values were typed. False when the window stays open.
    bool exit();
    // Closing the window: offers to save typed values. False when the window stays open
    // (the save failed).
    bool close(const CellTexts &cells);

    // Change: asks for the new period's first year and month, checks and confirms them and
    // writes them into the header. True when the period changed.
    bool change_period();
    // Imports a Treasury value file in place of the table, reopens the new file and shows
    // the year nearest the one shown. True when the table was replaced; either way the
    // outcome has been told.
    bool import_treasury(const std::filesystem::path &value_file);
    // Alt+P: prints the shown year in the printer font of the settings.
    bool print(platform::Printer &printer);

private:
    // Tells why a write failed (another window's change, or the file's error) and what was
    // not done.
    void write_failed(const std::string &what, const Status &st);
    void abandon_adding();

    Program &program_;
    platform::Dialogs &dialogs_;
    Mode mode_ = Mode::View;
    Series series_ = Series::EE;
    int shown_year_ = kFirstIssueYear;
    int shown_year_index_ = 0;
    bool table_dirty_ = false;
    bool adding_year_ = false;
    int new_year_first_record_ = 0;
    std::string copy_value_;
};

// The message after an import: the period and the issue years the file gave, and the tables
// of the other series it held.
std::string imported_message(const std::filesystem::path &value_file, const ImportedTables &t);

} // namespace ee::tables
