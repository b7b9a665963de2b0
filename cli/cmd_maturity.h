#pragma once

#include "cli/commands.h"

#include <string_view>

namespace ee::cli {

// "maturity FILE.BND [--within MONTHS]": a header, then one line per live unsold bond whose
// final maturity is at most MONTHS months away (12 when not given, 0 to 480; stopped bonds
// have negative months left), ordered by final maturity and then file order: record number,
// serial, denomination, issue and final maturity as YYYY-MM, months left, the value the
// reports give it now ("No Table", "No Value", or "-" when today is before the table's
// period and no fixed rate values it) and the month that value is of (YYYY-MM; "-" with no
// month): the table's month, or this month for a bond its fixed rate values past the
// table's period. Needs the table and the fixed rates.
int cmd_maturity(Context &ctx, const Args &args);
// Its --within: 0 to 480 months.
Checked maturity_months(std::string_view word);

} // namespace ee::cli
