#pragma once

// The rules of the rate table window, without widgets: how a cell's text is read and
// normalised, the audit of a year, the six year records a year is written as, the printed
// lines of a year, and the checks and writes of a period change.

#include "core/money.h"
#include "core/rate_table.h"
#include "core/status.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ee::tables {

inline constexpr int kCellCount = kTableColumns; // cell index = period column x 12 + issue month - 1
inline constexpr std::size_t kCellWidth = 10;
// A value above this is taken as a typing slip and becomes kCappedValue.
inline constexpr double kMaxCellValue = 30000.0;
inline constexpr const char *kCappedValue = "9999.99";

using CellTexts = std::array<std::string, kCellCount>;

// An amount as the cells show it: "####.00" (no integer digit for less than a dollar, so 0
// is ".00") right-aligned by leading blanks in 10 characters ("     25.44", "       .00"); an
// out-of-range amount (a damaged entry) is the mask's seven stars, "   *******".
std::string cell_text(Cents amount);
// A table value (a $50 bond's value in dollars) as a cell shows it.
std::string cell_text_of(float value);
// A cell's numeric value, read as the program reads numbers everywhere: leading blanks, a
// number with at most one decimal point, anything after it ignored ("1..2" is 1, "." is 0).
double cell_number(std::string_view text);
// The value a cell's text stands for, as the table file stores it.
float cell_value(std::string_view text);
// The characters a cell accepts when typed: the digits, "." and "*".
bool cell_accepts(char32_t c);
// True when every character of the text could stand in a cell (those above and blanks).
bool cell_text_allowed(std::string_view text);

// Leaving a cell: the text cut to 10 characters; a value above 30000 becomes 9999.99; a
// text starting with "*" becomes the value of the cell left last (copy_value); then the
// value is formatted as cell_text. copy_value becomes the result.
std::string leave_cell(std::string_view text, std::string &copy_value);

// The 72 cells of a row of the table; outside the table every cell is 0.
CellTexts year_cells(const RateTable &table, int year_index);
// Every cell "       .00": a new issue year.
CellTexts empty_cells();

// The four digits of a year, one per year_side label from the top ("1995" gives 1, 9, 9, 5).
std::array<std::string, 4> year_digits(int year);
// The six column headings: "NOV 1995", "DEC 1995", "JAN 1996", ...
std::array<std::string, 6> column_headings(const Period &p);
// The entries of the year list: " 1980", " 1981", ... one per issue year of the table.
std::vector<std::string> year_list(const RateTable &table);
// The row of the table for a year, always within the table (the first or last row for a
// year before or after it); 0 for an empty table, whose only year is 1980.
int year_index_within(const RateTable &table, int year);

// The six records of a year: period month k + 1 holds cells k x 12 .. k x 12 + 11.
std::array<RateYearRecord, 6> year_records(int year, const CellTexts &cells);

// The audit of a year's cells: a cell is flagged when the issue month above it in its
// column is worth more, or when it is worth less than the cell to its left in its row.
struct Audit {
    std::array<bool, kCellCount> flagged{};
    bool bad = false;
};
Audit audit_cells(const CellTexts &cells);

// The lines Alt+P prints for an issue year, in UTF-8: the title with the year in the third
// print zone, an empty line, the column headings, the twelve issue months from DEC down to
// JAN with rules of underscores before DEC, SEP, JUN and MAR and after JAN.
std::vector<std::string> printed_lines(const RateTable &table, const Period &period, int issue_year);
inline constexpr int kPrintedWidth = 66;

// The text the period change shows its two answers in: "YEAR = '1995' : MONTH = '11'".
std::string period_entry_text(std::string_view year_answer, std::string_view month_answer);
// The period the two answers give (rounded to whole numbers), or nothing when the year is
// outside 1941 to last_offered_year or the month outside 1 to 12.
std::optional<YearMonth> check_period_entry(std::string_view year_answer, std::string_view month_answer,
                                            int last_offered_year);

// Writes the period into the header of the open table file in place: record 1 is read, its
// period fields set and written back; nothing else of the header changes.
Status write_period(RateFile &file, int year, int month);
// Writes the header's year count in place.
Status write_year_count(RateFile &file, int count);
// Writes the six records of a year from record first_record on.
Status write_year_records(RateFile &file, int first_record, const std::array<RateYearRecord, 6> &records);
// Where a year already in the file is rewritten: its first record when the six records
// from there are that year's period months 1 to 6 in order; otherwise (a year without
// records, or records in another order) the record after the file's last, so no other
// year's record is ever written over.
Result<int> rewrite_position(RateFile &file, const RateTable &table, int year);

} // namespace ee::tables
