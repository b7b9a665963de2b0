#pragma once

#include "cli/commands.h"
#include "core/rate_table.h"

#include <optional>
#include <string>
#include <vector>

namespace ee::cli {

// "worth FILE.BND SERIAL MONTH YEAR": the bond's value and interest in that month and where
// the value comes from, "table" or "computed" (from its fixed rate), or "No Table" when
// neither gives one. Needs the table.
int cmd_worth(Context &ctx, const std::vector<std::string> &args);
std::optional<std::string> check_worth_args(const std::vector<std::string> &args);

// What `value` prints for a month outside the table's period: the bond's value from its
// fixed rate, read with the rates of the program directory, or a zero valuation when it has
// none. A rates file that cannot be read is refused.
Result<Valuation> computed_valuation(const Program &p, const Bond &b, int month, int year);

} // namespace ee::cli
