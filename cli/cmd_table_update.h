#pragma once

// "table update [--period YYYY-MM] [--url ENDPOINT]": the redemption table from the
// Treasury's web service, a line per step on standard error.

#include "cli/commands.h"

#include <string_view>

namespace ee::cli {

// Needs nothing loaded: a table that cannot be read is replaced, as `table import`
// replaces it.
int cmd_table_update(Context &ctx, const Args &args);
// Its --period, the period's first month YYYY-MM (as its month_number), and its --url, the
// service's address.
Checked treasury_period(std::string_view word);
Checked treasury_endpoint(std::string_view word);

} // namespace ee::cli
