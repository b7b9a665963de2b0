#pragma once

// Import of a Treasury savings bond value file ("sbYYYYMM.asc") into the redemption table
// file. The Treasury publishes, for every redemption period, the value of a $25 unit of each
// issue month in cents; the table holds the value of a $50 bond in dollars, so each field is
// doubled. Only the Series EE ("N") lines are read.

#include "core/rate_table.h"
#include "core/status.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace ee {

// The table a value file gives, ready to be written as eevault.rat.
struct ImportedTable {
    int start_year = 0; // the period: six months from the first redemption month of the file
    int start_month = 0;
    RateTable table;              // issue years 1980 .. the last issue year of the file; 0 where none
    int months_found = 0;         // period months (of six) the file gives values for
    int lines_used = 0;           // N lines stored in the table
    int lines_outside_period = 0; // N lines of a redemption month after the sixth: ignored
    int lines_before_1980 = 0;    // N lines of issue years before the table's first: ignored

    int last_issue_year() const { return kFirstIssueYear + table.rate_year_count - 1; }
};

// Reads the text of a value file (CR LF or LF line ends). Lines of other series are ignored;
// an N line that is not 11 + 6n characters of the layout is refused as "line N: ...".
// An empty file, or one without N lines, is refused.
Result<ImportedTable> parse_treasury_values(std::string_view text);

// The complete table file: the header (period and year count set, the other bytes zero,
// the text at 52..64 blank), then six year records per issue year, period months 1 to 6.
std::string encode_rate_file(const ImportedTable &t);

// Reads the value file and replaces rat_file with the table it gives. The new file is written
// beside the old one and renamed over it, so the old file stays whole until the new one is
// complete; on any refusal nothing is written. The summary, when asked for, tells what was
// imported.
Status import_treasury_values(const std::filesystem::path &asc, const std::filesystem::path &rat_file,
                              ImportedTable *summary = nullptr);

} // namespace ee
