#pragma once

#include "core/calendar.h"
#include "core/file_io.h"
#include "core/money.h"
#include "core/record_file.h"
#include "core/status.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace ee {

inline constexpr int kRateRecordSize = 65;
// The header (record 1). The program reads and writes its three reals and leaves every
// other byte as it is; a new table has those bytes 0 and the text at the end blank.
namespace rate_header_layout {
inline constexpr FieldPos start_year{4, 4};
inline constexpr FieldPos start_month{8, 4};
inline constexpr FieldPos year_count{36, 4};
inline constexpr FieldPos text{52, 13}; // not used
} // namespace rate_header_layout
// A year record (records 2 onward).
namespace rate_year_layout {
inline constexpr FieldPos issue_year{0, 2};
inline constexpr FieldPos period_month{2, 2};
inline constexpr FieldPos values{4, 48}; // twelve 32-bit reals, January first
inline constexpr FieldPos filler{52, 13};
} // namespace rate_year_layout
static_assert(rate_year_layout::period_month.offset == rate_year_layout::issue_year.end() &&
                  rate_year_layout::values.offset == rate_year_layout::period_month.end() &&
                  rate_year_layout::filler.offset == rate_year_layout::values.end() &&
                  rate_year_layout::filler.end() == kRateRecordSize &&
                  rate_header_layout::text.end() == kRateRecordSize,
              "the fields of a table record lie within its 65 bytes");
inline constexpr int kFirstIssueYear = 1980;
inline constexpr int kTableColumns = 72; // six period months of twelve issue months
// Beyond this a header's year count is taken as damage, not as a table.
inline constexpr int kMaxRateYears = 520;
// Record numbers of the table file are counted in an int.
inline constexpr int kMaxRateRecords = 0x7FFFFFFF;
// The earliest first year of a period the table window lets a user set.
inline constexpr int kFirstPeriodYear = 1941;
// The largest table a header allows: the header and six year records for each of
// kMaxRateYears issue years. A longer file is not a table.
inline constexpr std::int64_t kMaxRateFileBytes = std::int64_t{1 + 6 * kMaxRateYears} * kRateRecordSize;

// The six-month redemption period the table covers.
struct Period {
    int period_start_year = 1995;
    int period_start_month = 5;
    int period_end_month = 10;
    int period_end_year = 1995;

    static Period starting(int year, int month);
    // Month k (0 to 5) of the period.
    YearMonth month_at(int k) const;
    // k of (month, year) within the period, or -1 outside it.
    int offset_of(int month, int year) const;
};

// Record 1 of the table file. Only the period and the year count are ours; the other bytes
// are kept exactly as read and written back unchanged.
struct RateHeader {
    std::array<std::uint8_t, kRateRecordSize> bytes{};
    float start_year() const;
    float start_month() const;
    float year_count() const;
    void set_start(int year, int month);
    void set_year_count(int count);
};

// The period and year count of a header, checked. Refuses NaN, a month outside 1..12,
// a year outside kFirstPeriodYear..9999 and a year count outside 0..kMaxRateYears.
struct HeaderValues {
    int start_year;
    int start_month;
    int year_count;
};
Result<HeaderValues> check_rate_header(const RateHeader &h);

struct RateYearRecord {
    std::int16_t table_issue_year = 0;
    std::int16_t table_period_month = 0; // 1..6
    std::array<float, 12> table_values{};
};
std::array<std::uint8_t, kRateRecordSize> encode_rate_record(const RateYearRecord &r); // filler blank
RateYearRecord decode_rate_record(const std::uint8_t *bytes);

// The table in memory. Its rows count issue years from first_year: 1980 for the Series EE
// table eevault.rat, the series' first issue year for the table of another series.
struct RateTable {
    int first_year = kFirstIssueYear;
    int rate_year_count = 0;
    int rate_last_issue_year = 0;
    std::vector<float> values;               // rate_year_count x 72, row-major
    std::vector<int> rate_year_first_record; // per issue year, 0 when absent

    void resize(int year_count); // all entries 0
    // Entry (issue year - first_year, column); 0 outside the table.
    float rate_table(int year_index, int column) const;
    void set(int year_index, int column, float v);
    bool has_year(int issue_year) const;
};

// A redemption table with its period, as the program keeps the table of a series other
// than Series EE (read whole from its own file, the file not kept open).
struct SeriesTable {
    RateTable table;
    Period period;
};

// The table file, kept open as long as the program runs, to be read; its writers open it
// for writing only while they write (Program::write_rate_file).
class RateFile {
public:
    explicit RateFile(std::unique_ptr<RandomFile> file)
        : records_(std::move(file), kRateRecordSize, kMaxRateRecords)
    {
    }
    static Result<std::unique_ptr<RateFile>> open(const std::filesystem::path &path,
                                                  OpenMode mode = OpenMode::ReadOnly);

    Result<int> record_count(); // file length / 65
    Status read_header(RateHeader &h);
    Status write_header(const RateHeader &h);
    Status read_year(int record_no, RateYearRecord &r);
    Status write_year(int record_no, const RateYearRecord &r);
    RecordFile &records() { return records_; }
    RandomFile &raw() { return records_.raw(); }

private:
    RecordFile records_;
};

// Reads every year record of the file (records 2 on) into the table, later records winning;
// rate_last_issue_year is the year of the last record. Records whose year or period
// month lie outside the table are skipped. A file longer than kMaxRateFileBytes is refused
// unread.
Status load_rate_table(RateFile &file, RateTable &table);
// Reads the header, checks it, and loads the table and period from it, its rows counting
// issue years from first_year.
Status load_rate_file(RateFile &file, RateTable &table, Period &period, int first_year = kFirstIssueYear);

struct Valuation {
    Cents amount = 0;   // value_amount; 0 = no value
    Cents interest = 0; // value_interest = amount - purchase price
};

// A bond's value in redemption month (month, year): 0 outside the period or the table.
Valuation value_bond(const RateTable &table, const Period &period, int issue_month, int issue_year, int denom,
                     int month, int year);
// Value for month k (0..5) of the period; 0 when the table has none.
Cents value_in_period_month(const RateTable &table, int issue_month, int issue_year, int denom, int k);

} // namespace ee
