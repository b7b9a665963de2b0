#pragma once

// Whether the redemption table has run out: the line the period banner adds once today is
// past the table's last month, so the user knows the values shown are no longer current.

#include "core/calendar.h"
#include "core/rate_table.h"

#include <string>

namespace ee::view {

// "Table ended MAY 2019: get the newest values with Options, Tables, Update from the
// Treasury." when today is after the period's last month; empty while the period lasts (and
// before it starts).
std::string table_ended_line(const Period &period, const Date &today);

} // namespace ee::view
