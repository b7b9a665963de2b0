#pragma once

// The maturity list: the bonds that have stopped earning or soon will, each with what it is
// worth now, as the maturity report and the command line show it; and the totals and months
// of a list of bonds valued now, as the main window shows them too.
//
// Every bond stops earning interest at its final maturity, thirty years after its issue
// month, forty for a Series E bond issued before December 1965 (final_maturity() of
// core/accrual_value.h); from then on its value stays as it is, and holding it any longer
// earns nothing.

#include "core/accrual_value.h"
#include "core/bond_file.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/valuation.h"

#include <optional>
#include <string>
#include <vector>

namespace ee {

// What a valuation adds to a total: its value; a bond without one counts at its purchase
// price when the settings' totals include the price (as the value report counts it), else
// nothing.
Cents counted_in_total(const BondValue &v, const Settings &settings);

// A line of the maturity list.
struct MaturityRow {
    int index = -1; // into the bond list
    YearMonth final_maturity{};
    int months_left = 0;
    BondValue worth; // valued now (ValueBasis::Now)
};

// The maturity report's reach: bonds that have stopped earning or will within 12 months.
inline constexpr int kMaturityReportMonths = 12;
// The reach the command line accepts: 0 to 40 years.
inline constexpr int kMaxMaturityMonths = 480;

// The live unsold bonds among `order` (indices into the bond list; any that names no bond
// is skipped) whose months left on `today` are at most `within`, ordered by final maturity
// and, for the same month, in the order given.
std::vector<MaturityRow> maturity_rows(const BondList &bonds, const std::vector<int> &order, int within,
                                       const ValueTables &tables, YearMonth today);

// The totals of bonds valued now, one per month valued, so that no total adds values of two
// months: past the table's period the bonds a fixed rate values are worth this month's
// value, the others the value of the period's last month. Each total counts as
// counted_in_total() counts (kOutOfRange once an amount is out of range or the sum reaches
// the limit); a bond without a value counts in the table's month, or the first.
struct MonthTotal {
    std::optional<YearMonth> month; // none: no bond has a value
    bool by_rates = false;          // every value of it is computed from a fixed rate
    Cents total = 0;
    int bonds = 0;
};
class MonthTotals {
public:
    explicit MonthTotals(const Settings &settings) : settings_(settings) {}
    void add(const BondValue &v);
    // The months of the tables, earliest first, then the months of the rates; at least one
    // (of no month).
    std::vector<MonthTotal> totals() const;

private:
    const Settings &settings_;
    std::vector<MonthTotal> valued_;
    Cents unvalued_total_ = 0;
    int unvalued_ = 0;
};

// The total of the rows in the table's month (or the only month they have), counted as
// counted_in_total() counts each; kOutOfRange once an amount is out of range or the sum
// reaches the limit. The rows a fixed rate values in another month are in the footnote.
Cents maturity_total(const std::vector<MaturityRow> &rows, const Settings &settings);

// The maturity report's footnote: the months its values are for, each month's total beside
// the first told apart from TOTAL, or that no bond is in reach.
std::string maturity_footnote(const std::vector<MaturityRow> &rows, const Settings &settings);

} // namespace ee
