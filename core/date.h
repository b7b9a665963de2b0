#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ee {

struct Date {
    int year = 1980;
    int month = 1;
    int day = 1;
    friend bool operator==(const Date &, const Date &) = default;
};

// Day number of a date: days since 30 December 1899, the serial day count the
// program's files store (a backup date, for instance).
std::int32_t day_number(const Date &d);
Date date_of_day_number(std::int32_t n);
bool valid_date(const Date &d);
// Today in the local time zone, from the system clock.
Date today_local();
// "YYYY-MM-DD", as given on the command line.
std::optional<Date> parse_iso_date(std::string_view text);
// "mm-dd-yyyy", as the report titles show it.
std::string format_mm_dd_yyyy(const Date &d);

} // namespace ee
