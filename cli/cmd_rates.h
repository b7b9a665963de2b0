#pragma once

#include "cli/commands.h"

namespace ee::cli {

// "rates": the fixed rates in use, one line per issue period with its rate, extension rate
// (empty when none) and where it came from ("shipped", or "eevault.rts line N").
int cmd_rates(Context &ctx, const Args &args);

} // namespace ee::cli
