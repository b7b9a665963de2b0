#pragma once

#include "cli/commands.h"
#include "core/bond_file.h"
#include "core/program.h"
#include "core/status.h"

namespace ee::cli {

// "worth FILE.BND SERIAL MONTH YEAR": the bond's value and interest in that month and where
// the value comes from, "table" or "computed" (from its fixed rate), or "No Table" when
// neither gives one. Needs the table; it takes the arguments of `value`.
int cmd_worth(Context &ctx, const Args &args);

// Reads the rates in use for valuing b from the program directory into the program, only for
// a bond that can have a fixed rate, so that a damaged rates file does not stand in the way
// of valuing older bonds from the table.
Status load_fixed_rates_for(Program &p, const Bond &b);

} // namespace ee::cli
