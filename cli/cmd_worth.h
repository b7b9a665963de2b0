#pragma once

#include "cli/commands.h"
#include "core/fixed_rates.h"

namespace ee::cli {

// "worth FILE.BND SERIAL MONTH YEAR": the bond's value and interest in that month and where
// the value comes from, "table" or "computed" (from its fixed rate), or "No Table" when
// neither gives one. Needs the table; it takes the arguments of `value`.
int cmd_worth(Context &ctx, const Args &args);

// The rates in use for valuing b, read from the program directory only for a bond that can
// have a fixed rate (none otherwise), so that a damaged rates file does not stand in the way
// of valuing older bonds from the table.
Result<FixedRates> fixed_rates_for(const Program &p, const Bond &b);

} // namespace ee::cli
