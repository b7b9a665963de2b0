#pragma once

// The four series of savings bonds the program keeps and values: Series EE, Series I,
// Series E and savings notes. Each is told apart in a bond record by its status letter, the
// letter the Treasury's value files give its lines: N for Series EE (every bond file written
// before the other series came, byte for byte), I, E and S. What differs between them is
// here: the price paid for a face value, the denominations printed, the months they were
// sold in, how long they earn, and the table file that holds their redemption values.

#include "core/money.h"
#include "core/rate_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ee {

enum class Series : std::uint8_t { EE, I, E, SN };
// The redemption table files of the series other than Series EE (whose table is eevault.rat).
inline constexpr const char *kSeriesITableFileName = "eevaulti.rat";
inline constexpr const char *kSeriesETableFileName = "eevaulte.rat";
inline constexpr const char *kNoteTableFileName = "eevaults.rat";
inline constexpr std::array<Series, 4> kAllSeries{Series::EE, Series::I, Series::E, Series::SN};
// The status letter of a deleted record, whatever its series was.
inline constexpr char kDeletedFlag = 'D';

struct SeriesFacts {
    Series series;
    char letter;            // in a bond record's status and a value file's first column
    std::string_view name;  // "EE", "I", "E", "SN": the command line's and the Series frame's word
    std::string_view title; // "Series EE", ..., "Savings note"
    // Price paid per dollar of face value, in percent: 50, 100, 75, 81.
    int price_percent;
    std::span<const int> denominations;  // the face values printed, smallest first
    YearMonth first_issue;               // the first month bonds of the series were sold
    std::optional<YearMonth> last_issue; // the last, for a series no longer sold
    // The redemption table file of the series, and the first issue year its records count
    // from (the year of its record 2 onward); every table file has the layout of eevault.rat.
    std::string_view table_file;
    int table_first_year;
};

const SeriesFacts &series_facts(Series s);
inline char series_letter(Series s)
{
    return series_facts(s).letter;
}
inline std::string_view series_name(Series s)
{
    return series_facts(s).name;
}
// The series of a live record's status letter; nothing for 'D' and any other byte.
std::optional<Series> series_of_letter(char letter);
// "EE", "I", "E" or "SN", in any letter case.
std::optional<Series> parse_series_name(std::string_view name);

// What a bond of the series and face value was bought for (exact in cents for every
// denomination printed: 81 % of $25 is $20.25).
Cents purchase_price_cents(Series s, int denom);
// Whether the series was printed in this face value.
bool series_denomination(Series s, int denom);
// Whether bonds of the series were sold in that month.
bool issued_in(Series s, YearMonth issue);

// How many months after issue a bond stops earning: 30 years, but 40 for a Series E bond
// issued before December 1965.
int interest_months(Series s, YearMonth issue);
inline constexpr YearMonth kSeriesEFortyYearsBefore{1965, 12};

} // namespace ee
