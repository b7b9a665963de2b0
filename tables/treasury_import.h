#pragma once

// Import of a Treasury savings bond value file ("sbYYYYMM.asc") into the redemption table
// files. The Treasury publishes, for every redemption period, the value of a $25 unit of each
// issue month in cents; a table holds the value of a $50 bond in dollars, so each field is
// doubled. A value file holds the lines of four series, told by their first letter: Series EE
// ("N"), which go to eevault.rat, and Series I, Series E and savings notes ("I", "E", "S"),
// which go to a table file of their own in the same layout (core/series.h names them), its
// records counting issue years from the series' first.

#include "core/file_io.h"
#include "core/money.h"
#include "core/rate_table.h"
#include "core/series.h"
#include "core/status.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ee {

// N lines of one redemption month.
struct MonthLines {
    YearMonth month;
    int lines = 0;
    friend bool operator==(const MonthLines &, const MonthLines &) = default;
};

// One line of the Treasury's values, from a value file or from its web service: for one
// series, redemption month and issue year, what $50 of face value of each issue month is worth.
struct ValueLine {
    Series series = Series::EE;
    int redemption_year = 0;
    int redemption_month = 0;
    int issue_year = 0;
    std::array<float, 12> values{}; // $50 values in dollars, issue months January..December; 0: none
};

// The stored $50 value of a $25 unit worth `cents`: computed in cents, so the float is the
// one nearest the decimal amount (1680 gives 33.60).
inline float value_of_50(Cents cents_of_25)
{
    return to_stored(cents_of_25 * 2);
}

// The fields of the Treasury's values are decimal digits: whether a text is one or more of
// them, and its value (of at most 18 digits).
bool all_digits(std::string_view s);
long digits_value(std::string_view digits);

// The table a value file gives for one series, ready to be written as its table file.
struct ImportedTable {
    Series series = Series::EE;
    int start_year = 0; // the period: the six redemption months that hold most of the N lines
    int start_month = 0;
    RateTable table;              // issue years from the series' first .. the last of the file; 0 where none
    int months_found = 0;         // period months (of six) the file gives values for
    int lines_read = 0;           // lines of the series in the file
    int lines_used = 0;           // lines stored in the table
    int lines_outside_period = 0; // lines of other redemption months: ignored
    int lines_before_1980 = 0;    // lines of issue years before the table's first (1980 for EE): ignored
    std::vector<MonthLines> months_outside_period; // those other months, in order

    int last_issue_year() const { return table.first_year + table.rate_year_count - 1; }
};

// The tables of every series a value file holds: always Series EE, the others when the file
// has lines of theirs in the period.
struct ImportedTables {
    std::array<std::optional<ImportedTable>, kAllSeries.size()> of;
    // Why a series was left out: "line 12: ..." for a malformed line of it; empty otherwise.
    std::array<std::string, kAllSeries.size()> refused;

    const ImportedTable &ee() const { return *of[0]; }
    const std::optional<ImportedTable> &operator[](Series s) const { return of[static_cast<std::size_t>(s)]; }
};

// Reads the Series EE table of a value file (CR LF, LF or CR line ends). Lines of other series
// are ignored; an N line that is not 11 + 6n characters of the layout is refused as "line N:
// ...". An empty file, or one without N lines, is refused.
//
// A value file starts at its period's first redemption month and may go on into the next
// period's first months, or stop short of six. Its period is the run of six redemption
// months that holds most of its N lines, whatever month its first line has: the run holding
// the most of the file's months (each lists about as many lines), the earliest of equal
// runs. Lines of other months are left out and counted. A file whose six months hold no
// more than half of its lines (two periods joined, say) is refused.
Result<ImportedTable> parse_treasury_values(std::string_view text);
// Reads the tables of every series of a value file: each line of the four series is checked
// as an N line is, and every series has the period of the Series EE lines (a file without
// them is refused). A series without lines in that period has no table; nor has a series
// other than Series EE with a malformed line, which `refused` tells.
Result<ImportedTables> parse_treasury_file(std::string_view text);

// The table of series s for the period starting at `start` from checked lines: lines of
// other series are passed over, lines of other months and of issue years before the
// series' first are left out and counted. Refused when no line is left; `source` names
// what the lines came from in that message ("The value file").
Result<ImportedTable> table_from_lines(const std::vector<ValueLine> &lines, YearMonth start,
                                       std::string_view source, Series s = Series::EE);
// The tables of every series of the lines, as parse_treasury_file makes them, for the
// period starting at `start`: refused when no Series EE line is left.
Result<ImportedTables> tables_from_lines(const std::vector<ValueLine> &lines, YearMonth start,
                                         std::string_view source);

// What an import read and left out: "116 lines read, 30 ignored: 15 of MAR 1994, 15 of
// APR 1994." or "96 lines read."
std::string import_summary(const ImportedTable &t);

// The complete table file: the header (period and year count set, the other bytes zero,
// the text at 52..64 blank), then six year records per issue year, period months 1 to 6.
std::string encode_rate_file(const ImportedTable &t);

// Reads the value file and replaces rat_file with the table it gives (replace_file: the
// table is the old one or the new one, whole, never a mix; a symbolic link is written
// through; the old file's permissions are kept). Two imports at once take turns by the
// table's lock. A table whose permission bits allow no writing is refused, as is one
// another window is writing ("eevault.rat is open in another EeVault window."); on any
// refusal nothing is written. The summary, when asked for, tells what was imported.
Status import_treasury_values(const std::filesystem::path &asc, const std::filesystem::path &rat_file,
                              ImportedTable *summary = nullptr, const FileWrapper &wrap = {});
// Reads the value file and replaces the table file of every series it holds in the program
// directory (each found without regard to letter case, created when absent), as
// write_imported_tables does.
Status import_treasury_file(const std::filesystem::path &asc, const std::filesystem::path &program_dir,
                            ImportedTables *summary = nullptr, const FileWrapper &wrap = {});

// Replaces rat_file with the table, as the import does: refused when the permission bits
// allow no writing, or another window is writing it; otherwise the old table or the new
// one, whole.
Status write_imported_table(const ImportedTable &t, const std::filesystem::path &rat_file,
                            const FileWrapper &wrap = {});
// The path of series s's table file in the program directory.
std::filesystem::path series_table_path(const std::filesystem::path &program_dir, Series s);
// Replaces the table file of each series of the tables in the program directory, each whole
// as write_imported_table does. Every file is checked for writing first, so a refusal of one
// writes none; the other series are written before eevault.rat.
Status write_imported_tables(const ImportedTables &t, const std::filesystem::path &program_dir,
                             const FileWrapper &wrap = {});

} // namespace ee
