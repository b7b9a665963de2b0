#include "main_window/table_age.h"

#include "core/calendar.h"

namespace ee::view {

std::string table_ended_line(const Period &period, const Date &today)
{
    const bool after = today.year > period.period_end_year ||
                       (today.year == period.period_end_year && today.month > period.period_end_month);
    if (!after)
        return {};
    return "Table ended " + std::string(month_abbrev(period.period_end_month)) + " " +
           std::to_string(period.period_end_year) +
           ": get the newest values with Options, Tables, Update from the Treasury.";
}

std::string banner_note(const Period &period, const Date &today, std::optional<YearMonth> newest)
{
    if (!newest || month_number(*newest) <= month_number(period.month_at(0)))
        return table_ended_line(period, today);
    const YearMonth last = months_after(*newest, 5);
    const std::string news = "newer values, " + month_year_text(*newest) + " - " + month_year_text(last) +
                             ": get them with Options, Tables, Update from the Treasury.";
    const std::string ended = table_ended_line(period, today);
    if (ended.empty())
        return "The Treasury has " + news;
    return ended.substr(0, ended.find(':')) + "; the Treasury has " + news;
}

} // namespace ee::view
