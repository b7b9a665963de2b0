#pragma once

// "report grid-value|grid-interest|grid-sold|grid-future|print-future FILE.BND
//  [--calc MONTH YEAR AMOUNT] [-o OUT]": the on-screen grid reports as text, and the
// printout of the future value projection.

#include "cli/commands.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ee::cli {

// True for the report kinds this command writes.
bool is_grid_report_kind(std::string_view name);
// args start after "report", with the kind first.
int cmd_report_grid(Context &ctx, const std::vector<std::string> &args);
std::optional<std::string> check_report_grid_args(const std::vector<std::string> &args);

} // namespace ee::cli
