#pragma once

// The commands of the rate table window: the lines Alt+P prints for an issue year, and the
// change of the redemption period.

#include "cli/commands.h"

#include <optional>
#include <string>
#include <vector>

namespace ee::cli {

// "table print YEAR [-o OUT]" (args start after "print"); needs the table.
int cmd_table_print(Context &ctx, const std::vector<std::string> &args);
std::optional<std::string> check_table_print_args(const std::vector<std::string> &args);

// "table period YEAR MONTH" (args start after "period"); needs the table, and takes the
// last year a period may start in from --today.
int cmd_table_period(Context &ctx, const std::vector<std::string> &args);
std::optional<std::string> check_table_period_args(const std::vector<std::string> &args);

} // namespace ee::cli
