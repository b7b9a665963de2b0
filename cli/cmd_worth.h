#pragma once

#include "cli/commands.h"
#include "core/bond_file.h"
#include "core/program.h"
#include "core/status.h"

namespace ee::cli {

// "worth FILE.BND SERIAL MONTH YEAR": the bond's value and interest in that month, where the
// value comes from ("table", or "computed" from its rates), its yield and its next accrual
// month ("-" once it has stopped earning); "No Value" in a month it cannot be cashed or whose
// table entry is empty, "No Table" when nothing gives a value. Needs the table; it takes the
// arguments of `value`.
int cmd_worth(Context &ctx, const Args &args);

// Reads the rates in use for valuing b from the program directory into the program, only for
// a bond that rates can value (Series EE from May 2005, Series I), so that a damaged rates
// file does not stand in the way of valuing other bonds from the table.
Status load_fixed_rates_for(Program &p, const Bond &b);

} // namespace ee::cli
