#pragma once

// What a bond is worth in a month: the one valuation every window, report and command asks.
// A request names the bond, the month and the basis (which of the program's sources may give
// the value, and how a month outside them is read); the answer holds everything a caller
// shows about the bond in that month: its value and interest, where the value came from or
// why there is none, its purchase price, and the notes of the month.
//
// The sources are the redemption table with its six-month period, and the fixed rates of the
// bonds issued from May 2005 on (core/accrual_value.h computes those values).

#include "core/accrual_value.h"
#include "core/bond_file.h"
#include "core/fixed_rates.h"
#include "core/money.h"
#include "core/rate_table.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ee {

class Program;

// Everything a bond's value is read or computed from.
struct ValueTables {
    const RateTable &rate;
    const Period &period;
    const FixedRates &fixed_rates;
};
// The program's table, period and fixed rates.
ValueTables value_tables(const Program &p);

// What a bond is bought for.
Cents purchase_price(const Bond &b);

// Bonds with the same key are worth the same in every month (they share issue month, issue
// year and denomination), so a report of a whole file values each key once.
std::uint64_t same_value_key(const Bond &b);

// A bond cannot be cashed before it has been held a while: 12 months for issues from
// February 2003 on, 6 months for earlier issues.
inline constexpr YearMonth kTwelveMonthHoldingFrom{2003, 2};
int minimum_holding_months(int issue_month, int issue_year);
// Whether a bond issued in (issue_month, issue_year) can be cashed in (month, year).
bool can_be_cashed(int issue_month, int issue_year, int month, int year);
// Months from `month` to the bond's final maturity: 0 in the month it stops earning,
// negative after (-1 the month after).
int months_left(const Bond &b, YearMonth month);
// The bond earns no more interest in `month`: its final maturity has come.
bool stopped_earning(const Bond &b, YearMonth month);

// The month the reports value a bond in on `today`: today's month when the table's period
// holds it, else the period's latest month not after today; nothing when today is before
// the period.
std::optional<YearMonth> report_value_month(const Period &period, YearMonth today);

// Which sources a valuation reads.
enum class ValueBasis {
    // The table's entry for the month as it stands, in the six months of its period only.
    // An entry of 0 gives no value, and the interest is then less the whole purchase price;
    // outside the period there is nothing (value and interest 0). SELL's preset.
    TableEntry,
    // The table as the reports read it: the same, but a bond issued after the table's last
    // issue year has no table, whatever the entry.
    Report,
    // The table's value when its period holds the month and it gives one, else the value
    // the bond's fixed rate gives for the month.
    TableOrRate,
    // What the bond is worth now, the month being today's: the table's value when its period
    // holds the month (the fixed rate's when the table gives none); otherwise the fixed
    // rate's value for the month when the bond has one, else the value for the latest month
    // of the period not after the month. The answer's month is the month valued.
    Now,
};

struct ValueRequest {
    const Bond &bond;
    YearMonth month;
    ValueBasis basis = ValueBasis::TableOrRate;
};

enum class ValueSource : std::uint8_t { None, Table, Computed };

// Why a valuation has no value.
enum class NoValue : std::uint8_t {
    None,    // it has one
    NoTable, // the table holds no row for the bond's issue year ("No Table")
    NoEntry, // the table's entry is 0: not yet payable, or not issued ("No Value")
    NoMonth, // no month of the table's period to read, and no fixed rate gives a value ("-")
};

struct BondValue {
    YearMonth month{}; // the month valued: the request's, or for Now the one chosen ({} for NoMonth)
    ValueSource source = ValueSource::None;
    NoValue absent = NoValue::NoMonth;
    Cents value = 0;    // 0 without a value; kOutOfRange for a damaged table entry
    Cents interest = 0; // value less the purchase price (see TableEntry for a month without a value)
    Cents purchase_price = 0;
    // The notes of the request's month.
    bool not_yet_payable = false;  // held too short a time to be cashed (can_be_cashed)
    bool under_five_years = false; // can be cashed, but held less than five years
    bool stopped_earning = false;  // its final maturity has come

    bool has_value() const { return source != ValueSource::None; }
};

// "No Table", "No Value" or "-" for a valuation without a value; "" for a value.
const char *no_value_text(const BondValue &v);

// Values bonds from the tables it is given, which must outlive it. Not for use by two threads
// at once: it keeps the fixed-rate values it has worked out.
class Valuer {
public:
    explicit Valuer(const ValueTables &tables) : t_(tables), rate_months_(tables.fixed_rates) {}

    BondValue value(const ValueRequest &r) const;

    // For a projection over many months: whether the bond's value follows from a fixed rate,
    // and its worth in each of `count` months from `first` (its redemption value where it
    // can be cashed, its purchase price in the months before). Nothing for a bond without a
    // fixed rate. Bonds of one issue period cost about one bond's work.
    bool valued_by_rate(const Bond &b) const;
    std::optional<std::vector<Cents>> rate_months(const Bond &b, YearMonth first, int count) const;

private:
    void from_table(BondValue &v, const Bond &b, YearMonth month, bool report) const;
    void from_table_or_rate(BondValue &v, const Bond &b, YearMonth month) const;
    void now(BondValue &v, const Bond &b, YearMonth today) const;
    NoValue table_absence(const Bond &b) const;

    ValueTables t_;
    mutable FixedRateMonths rate_months_;
};

} // namespace ee
