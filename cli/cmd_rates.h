#pragma once

#include "cli/commands.h"

#include <optional>
#include <string>
#include <vector>

namespace ee::cli {

// "rates": the fixed rates in use, one line per issue period with its rate, extension rate
// (empty when none) and where it came from ("shipped", or "eevault.rts line N").
int cmd_rates(Context &ctx, const std::vector<std::string> &args);
std::optional<std::string> check_rates_args(const std::vector<std::string> &args);

} // namespace ee::cli
