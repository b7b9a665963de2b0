#pragma once

// When a bond stops earning, how long it must be held before it can be cashed, and what it
// is worth now, as the main window, the maturity report and the command line show it.
//
// Every Series EE bond stops earning interest at its final maturity, thirty years after its
// issue month (final_maturity() of core/accrual_value.h); from then on its value stays as
// it is, and holding it any longer earns nothing.

#include "core/accrual_value.h"
#include "core/bond_file.h"
#include "core/fixed_rates.h"
#include "core/program.h"
#include "core/rate_table.h"
#include "core/settings.h"

#include <optional>
#include <string>
#include <vector>

namespace ee {

// "JAN 2010".
std::string month_year_text(YearMonth m);

// Months from `month` to the bond's final maturity: 0 in the month it stops earning,
// negative after (-1 the month after).
int months_left(const Bond &b, YearMonth month);
// The bond earns no more interest in `month`: its final maturity has come.
bool stopped_earning(const Bond &b, YearMonth month);

// A bond cannot be cashed before it has been held a while: 12 months for issues from
// February 2003 on, 6 months for earlier issues.
inline constexpr YearMonth kTwelveMonthHoldingFrom{2003, 2};
int minimum_holding_months(int issue_month, int issue_year);
// Whether a bond issued in (issue_month, issue_year) can be cashed in (month, year).
bool can_be_cashed(int issue_month, int issue_year, int month, int year);

// The month the reports value a bond in on `today`: today's month when the table's period
// holds it, else the period's latest month not after today; nothing when today is before
// the period.
std::optional<YearMonth> report_value_month(const Period &period, YearMonth today);

// What a bond is worth now.
struct CurrentWorth {
    enum class Kind {
        Value,   // valuation holds it, for `month`
        NoTable, // the table holds no row for the bond's issue year ("No Table")
        NoValue, // the table's entry is 0: not yet payable ("No Value")
        NoMonth, // today is before the table's period and no fixed rate gives a value ("-")
    };
    Kind kind = Kind::NoMonth;
    YearMonth month{}; // the month valued, or the month that gave no value (not for NoMonth)
    Valuation valuation{};
    ValueSource source = ValueSource::None; // Table or Computed for Value
};

// The bond's worth now. When the table's period holds today's month, the table's value for
// it (the fixed rate's when the table gives none); otherwise the fixed rate's value for
// today's month when the bond has one, else the table's for report_value_month().
CurrentWorth current_worth(const RateTable &table, const Period &period, const Bond &b, YearMonth today,
                           const FixedRates &rates);

// "No Table", "No Value" or "-" for a worth without a value; "" for a value.
const char *no_value_text(const CurrentWorth &w);

// What a worth adds to a total: its value; a bond without one counts at its purchase price
// when the settings' totals include the price (as the value report counts it), else nothing.
Cents counted_in_total(const CurrentWorth &w, int denom, const Settings &settings);

// A line of the maturity list.
struct MaturityRow {
    int index = -1; // into the bond list
    YearMonth final_maturity{};
    int months_left = 0;
    CurrentWorth worth;
};

// The maturity report's reach: bonds that have stopped earning or will within 12 months.
inline constexpr int kMaturityReportMonths = 12;
// The reach the command line accepts: 0 to 40 years.
inline constexpr int kMaxMaturityMonths = 480;

// The live unsold bonds among `order` (indices into the bond list; any that names no bond
// is skipped) whose months left on `today` are at most `within`, ordered by final maturity
// and, for the same month, in the order given.
std::vector<MaturityRow> maturity_rows(const BondList &bonds, const std::vector<int> &order, int within,
                                       const RateTable &table, const Period &period, YearMonth today,
                                       const FixedRates &rates);

// The maturity report's rows: those of the report list (report_order 1 .. report_count, in
// report order) within kMaturityReportMonths.
std::vector<MaturityRow> maturity_report_rows(const BondList &bonds, const ReportLists &lists,
                                              const RateTable &table, const Period &period, YearMonth today,
                                              const FixedRates &rates);

// The total of the rows, counted as counted_in_total() counts each; kOutOfRange once an
// amount is out of range or the sum reaches the limit.
Cents maturity_total(const BondList &bonds, const std::vector<MaturityRow> &rows, const Settings &settings);

// The months a list of bonds is valued in, for a footnote or a total: "MAY 2019", or
// "MAY 2019; bonds valued by their fixed rates: DEC 2034" when some are valued in today's
// month by their rates while the others have the table's month. "" when none has a value.
class ValuedMonths {
public:
    void add(const CurrentWorth &w);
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
