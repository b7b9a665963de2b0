#pragma once

// Whether the redemption table has run out, or the Treasury has newer values: the line the
// period banner adds, so the user knows the values shown are no longer current and where the
// new ones are.

#include "core/calendar.h"
#include "core/rate_table.h"

#include <optional>
#include <string>

namespace ee::view {

// "Table ended MAY 2019: get the newest values with Options, Tables, Update from the
// Treasury." when today is after the period's last month; empty while the period lasts (and
// before it starts).
std::string table_ended_line(const Period &period, const Date &today);

// The line under the banner: that the Treasury has a newer period than the table's, when the
// check at start-up found one ("The Treasury has newer values, DEC 2026 - MAY 2027: get them
// with Options, Tables, Update from the Treasury."), told after "Table ended NOV 2020;" when
// the table has ended too; otherwise table_ended_line.
std::string banner_note(const Period &period, const Date &today, std::optional<YearMonth> newest);

} // namespace ee::view
