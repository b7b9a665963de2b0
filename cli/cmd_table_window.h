#pragma once

// The commands of the rate table window: the lines Alt+P prints for an issue year, and the
// change of the redemption period.

#include "cli/commands.h"

namespace ee::cli {

// "table print YEAR [-o OUT]"; needs the table.
int cmd_table_print(Context &ctx, const Args &args);

// "table period YEAR MONTH"; needs the table, and takes the
// last year a period may start in from --today.
int cmd_table_period(Context &ctx, const Args &args);

} // namespace ee::cli
