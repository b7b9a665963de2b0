#pragma once

// The maturity list: the bonds that have stopped earning or soon will, each with what it is
// worth now, as the maturity report and the command line show it; and the totals and months
// of a list of bonds valued now, as the main window shows them too.
//
// Every Series EE bond stops earning interest at its final maturity, thirty years after its
// issue month (final_maturity() of core/accrual_value.h); from then on its value stays as
// it is, and holding it any longer earns nothing.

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

// The maturity report's rows: those of the report list (report_order 1 .. report_count, in
// report order) within kMaturityReportMonths.
std::vector<MaturityRow> maturity_report_rows(const BondList &bonds, const ReportLists &lists,
                                              const ValueTables &tables, YearMonth today);

// The total of the rows, counted as counted_in_total() counts each; kOutOfRange once an
// amount is out of range or the sum reaches the limit.
Cents maturity_total(const std::vector<MaturityRow> &rows, const Settings &settings);

// The months a list of bonds is valued in, for a footnote or a total: "MAY 2019", or
// "MAY 2019; bonds valued by their fixed rates: DEC 2034" when some are valued in today's
// month by their rates while the others have the table's month. "" when none has a value.
class ValuedMonths {
public:
    void add(const BondValue &v);
    std::string text() const;
    // The first month a value came from the table, and from a fixed rate.
    const std::optional<YearMonth> &table_month() const { return table_month_; }
    const std::optional<YearMonth> &rate_month() const { return rate_month_; }

private:
    std::optional<YearMonth> table_month_, rate_month_;
};

// The maturity report's footnote: the months its values are for, or that no bond is in reach.
std::string maturity_footnote(const std::vector<MaturityRow> &rows);

} // namespace ee
