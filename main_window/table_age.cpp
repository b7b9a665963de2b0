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

} // namespace ee::view
