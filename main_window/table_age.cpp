/*
 * Words the notes on an outdated redemption table. Both public functions take the expiry text from
 * table_ended, where an empty string means the table still serves; banner_note falls back on
 * table_ended_line when there is no newer period to tell of.
 */
#include "main_window/table_age.h"

#include "core/calendar.h"

namespace ee::view {

namespace {

constexpr const char *kWhereNewValuesAre = "Options, Tables, Update from the Treasury.";

// "Table ended MAY 2019" once today is after the period's last month; empty until then.
std::string table_ended(const Period &period, const Date &today)
{
    // The day plays no part: a period ending in MAY 2019 lasts through 31 May and has ended on 1
    // June.
    const bool after = today.year > period.period_end_year ||
                       (today.year == period.period_end_year && today.month > period.period_end_month);
    if (!after)
        return {};
    return "Table ended " + std::string(month_abbrev(period.period_end_month)) + " " +
           std::to_string(period.period_end_year);
}

} // namespace

std::string table_ended_line(const Period &period, const Date &today)
{
    const std::string ended = table_ended(period, today);
    return ended.empty() ? ended : ended + ": get the newest values with " + kWhereNewValuesAre;
}

std::string banner_note(const Period &period, const Date &today, std::optional<YearMonth> newest)
{
    // A period starting in the same month as the table's, or earlier, is no news.
    if (!newest || month_number(*newest) <= month_number(period.month_at(0)))
        return table_ended_line(period, today);
    // A period spans six months, so DEC 2026 plus 5 gives MAY 2027.
    const YearMonth last = months_after(*newest, 5);
    const std::string news = "newer values, " + month_year_text(*newest) + " - " + month_year_text(last) +
                             ": get them with " + kWhereNewValuesAre;
    const std::string ended = table_ended(period, today);
    return ended.empty() ? "The Treasury has " + news : ended + "; the Treasury has " + news;
}

} // namespace ee::view
