#pragma once

#include "core/rate_table.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ee {

// month_abbrev(1..12); anything else gives "".
std::string_view month_abbrev(int month);
extern const std::array<std::string_view, 13> kMonthAbbrev; // index 0 is ""

// The sixteen standard colours, in colour-number order, and their values (0x00BBGGRR).
struct ColourLists {
    std::array<std::string, 16> colour_name;
    std::array<std::uint32_t, 16> colour_value;
};
ColourLists fill_colour_names();
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kLtCyan = 0xFFFF00;
inline constexpr std::uint32_t kLtRed = 0x0000FF;
// Index of a colour value in the standard list, or -1.
int colour_index(std::uint32_t value);

// False when the issue year is later than 1979 and the denomination below 50.
bool denomination_valid(int issue_year, int denom);
// The denominations offered, in option order 0..7.
inline constexpr std::array<int, 8> kDenominations{50, 75, 100, 200, 500, 1000, 5000, 10000};
int denomination_option(int denom); // 0..7, or -1

// The three lines of the period banner: "Current redemption values", then "starting with"
// with month and year, then "thru" with month and year. The window lays out the parts.
struct BannerLine {
    std::string words; // "starting with", "thru" (empty on the first line)
    std::string month; // "MAY"
    int year = 0;
};
struct PeriodBanner {
    std::string title = "Current redemption values";
    BannerLine start;
    BannerLine end;
};
PeriodBanner period_banner(const Period &p);
// The banner as three plain lines, e.g. "starting with MAY, 1995".
std::array<std::string, 3> period_banner_text(const Period &p);

// Help topics of the windows.
namespace help_topic {
inline constexpr int contents = 0;
inline constexpr int main_window = 30;
inline constexpr int reports = 40;
} // namespace help_topic

} // namespace ee
