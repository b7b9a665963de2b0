#pragma once

// The calendar: dates and their day numbers, months of a year as YearMonth, the months
// between two of them, and the words and digits the program writes them in.

#include <array>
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

// A month of a year; an earlier month orders before a later one.
struct YearMonth {
    int year = 0;
    int month = 0;
    friend bool operator==(const YearMonth &, const YearMonth &) = default;
    friend bool operator<(const YearMonth &a, const YearMonth &b)
    {
        return a.year != b.year ? a.year < b.year : a.month < b.month;
    }
};

// Months counted from January of year 0, so that a run of months is a run of numbers.
constexpr int month_number(YearMonth m)
{
    return m.year * 12 + m.month - 1;
}
constexpr YearMonth month_of_number(int n)
{
    return YearMonth{n / 12, n % 12 + 1};
}

// The month `months` months after (month, year).
constexpr YearMonth months_after(YearMonth from, int months)
{
    return month_of_number(month_number(from) + months);
}
// Months from `from` to `to` (negative when `to` is earlier).
constexpr int months_between(YearMonth from, YearMonth to)
{
    return month_number(to) - month_number(from);
}

// month_abbrev(1..12): "JAN" to "DEC"; anything else gives "".
std::string_view month_abbrev(int month);
extern const std::array<std::string_view, 13> kMonthAbbrev; // index 0 is ""
// "JAN 2010".
std::string month_year_text(YearMonth m);
// A number with at least two digits: 7 is "07", 12 is "12", 1995 is "1995".
std::string two_digits(int n);

} // namespace ee
