/*
 * Converts dates to and from serial day numbers, and parses, checks and formats dates and months.
 * Both directions pass through a day count from 1970, shifted by kEpoch. The conversions check no
 * ranges themselves; parse_iso_date runs valid_date before it returns a date.
 */
#include "core/calendar.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace ee {

namespace {

// Days from 1 January 1970 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d)
{
    // Years run from March here, so January and February count with the year before and a leap day
    // falls at the year's end.
    y -= m <= 2;
    // Division truncates toward zero, so a negative year is lowered first to round down: -1
    // becomes -400 / 400 = -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, from 0: 1 March gives 0, 1 April (153 + 2) / 5 = 31, 1 January
    // 1532 / 5 = 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1 January 1970, era 4 and doe 135080 add up to
    // 719468, so the result is 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

Date civil_from_days(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365: day 1460, the leap day ending the fourth
    // year, gives 1459 / 365 = 3 where 1460 / 365 would give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0: day 306 gives 1532 / 153 = 10, which is January, and the
    // return line adds the year back.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return Date{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// 30 December 1899, day 0 of the serial day count.
const std::int64_t kEpoch = days_from_civil(1899, 12, 30);

int days_in_month(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap only when divisible by 400: 2000 has 29 days in February, 1900 has
    // 28.
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return kDays[month - 1];
}

} // namespace

std::int32_t day_number(const Date &d)
{
    return static_cast<std::int32_t>(
        days_from_civil(d.year, static_cast<unsigned>(d.month), static_cast<unsigned>(d.day)) - kEpoch);
}

Date date_of_day_number(std::int32_t n)
{
    return civil_from_days(static_cast<std::int64_t>(n) + kEpoch);
}

bool valid_date(const Date &d)
{
    // The month must be checked before days_in_month, which uses it as an unchecked array index.
    if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12)
        return false;
    return d.day >= 1 && d.day <= days_in_month(d.year, d.month);
}

Date today_local()
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::optional<Date> parse_iso_date(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    auto num = [&](std::size_t pos, std::size_t len, int &out) {
        // Digits are checked first because from_chars accepts a minus sign and stops quietly at
        // the first other character.
        for (std::size_t i = pos; i < pos + len; ++i)
            if (text[i] < '0' || text[i] > '9')
                return false;
        std::from_chars(text.data() + pos, text.data() + pos + len, out);
        return true;
    };
    Date d;
    if (!num(0, 4, d.year) || !num(5, 2, d.month) || !num(8, 2, d.day))
        return std::nullopt;
    // Catches well-formed text for a day that does not exist, such as 2023-02-29.
    if (!valid_date(d))
        return std::nullopt;
    return d;
}

std::string format_mm_dd_yyyy(const Date &d)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.month, d.day, d.year);
    return buf;
}

const std::array<std::string_view, 13> kMonthAbbrev{"",    "JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                    "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

std::string_view month_abbrev(int month)
{
    if (month < 1 || month > 12)
        return "";
    return kMonthAbbrev[static_cast<std::size_t>(month)];
}

std::string month_year_text(YearMonth m)
{
    return std::string(month_abbrev(m.month)) + " " + std::to_string(m.year);
}

std::string two_digits(int n)
{
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

} // namespace ee
