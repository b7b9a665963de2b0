#pragma once

// The period banner of the main window: the redemption period the table's values are for.

#include "core/rate_table.h"

#include <array>
#include <string>

namespace ee {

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

} // namespace ee
