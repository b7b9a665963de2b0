#pragma once

// The main window's glance at the open file: under the current bond's details its value now,
// its final maturity and, once it has stopped earning, a note to cash it; beside the file
// name the file's total value and its bond count. Texts only, without any widget.

#include "core/money.h"
#include "core/program.h"

#include <string>

namespace ee::view {

struct BondGlance {
    // "Value MAY 2019: $1,234.56  Interest: $734.56  Yield: 4.12 %"; "" for a sold bond. The
    // yield is core's yield_of: the yearly rate, compounded every six months, from issue.
    std::string value;
    // "Next accrual: JUN 2019  Final maturity: JAN 2030"; the final maturity alone once the
    // bond earns nothing more (and for a sold bond).
    std::string maturity;
    std::string note;     // "No longer earns interest since JAN 2010: cash it or reinvest." once stopped
};

// The glance at bond `index` of the open file, valued as the reports value it on today's date;
// all empty when the index names no live bond.
BondGlance bond_glance(const Program &p, int index);

// The unsold bonds' total as the value report totals them (stars once it is out of range), for
// the month they are valued in, and their count: "Total MAY 2019: $12,345.67  18 bonds". Past
// the table's period the bonds a fixed rate values are totalled apart, in this month: "Total
// MAY 2019: $12,294.63  17 bonds;  DEC 2026 by the fixed rates: $51.04  1 bond".
std::string file_total_text(const Program &p);

} // namespace ee::view
