#pragma once

// What a bond is worth in a month: the one valuation every window, report and command asks.
// A request names the bond, the month and the basis (which of the program's sources may give
// the value, and how a month outside them is read); the answer holds everything a caller
// shows about the bond in that month: its value and interest, where the value came from or
// why there is none, its purchase price, and the notes of the month.
//
// The sources are the redemption table of the bond's series with its six-month period, and
// the rates: the fixed rates of the Series EE bonds issued from May 2005 on, and the fixed
// and inflation rates of Series I bonds (core/accrual_value.h computes those values). A
// Series E bond or savings note earns nothing after its final maturity, so from then on the
// value its table gives for a month of its period at or after that maturity is its value in
// any later month.

#include "core/accrual_value.h"
#include "core/bond_file.h"
#include "core/fixed_rates.h"
#include "core/money.h"
#include "core/rate_table.h"
#include "core/series.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ee {

class Program;

// Everything a bond's value is read or computed from.
struct ValueTables {
    const RateTable &rate; // Series EE's
    const Period &period;
    const FixedRates &fixed_rates;
    // The tables of the other series, by series (Series EE's entry is not read); none: no
    // bond of theirs has a table.
    const std::array<SeriesTable, kAllSeries.size()> *series = nullptr;
};
// The program's tables, period and rates.
ValueTables value_tables(const Program &p);

// What a bond is bought for: its series' share of its face value.
Cents purchase_price(const Bond &b);

// Bonds with the same key are worth the same in every month (they share series, issue month,
// issue year and denomination), so a report of a whole file values each key once.
std::uint64_t same_value_key(const Bond &b);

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
    bool under_five_years =
        false; // can be cashed, but held less than five years (Series EE and I: a penalty)
    bool stopped_earning = false;  // its final maturity has come

    bool has_value() const { return source != ValueSource::None; }
};

// "No Table", "No Value" or "-" for a valuation without a value; "" for a value.
const char *no_value_text(const BondValue &v);

// The yield of a bond's value: the yearly rate, compounded every six months as savings bonds
// compound, that grows its purchase price to the value over the months from its issue month
// to the month valued, in hundredths of a percent rounded half up (345 is 3.45 %). Nothing
// without a value or in the month of issue. A value under the price (a value cashed under
// five years at a rate of 0) gives a negative yield.
std::optional<int> yield_of(const Bond &b, const BondValue &v);
// "3.45", "-0.20", or "-" for no yield.
std::string yield_text(std::optional<int> yield);

// Series EE bonds issued from this month on add interest every month; earlier ones every six.
inline constexpr YearMonth kMonthlyEEFrom{1997, 5};

// How the next accrual month was found.
enum class NextAccrual : std::uint8_t {
    Known,   // the values the program knows rise in that month
    ByRule,  // past what it knows: the next month the series' rule adds interest in
    Stopped, // the bond has stopped earning: no month
};
struct Accrual {
    NextAccrual how = NextAccrual::Stopped;
    YearMonth month{}; // Known and ByRule
};

// Values bonds from the tables it is given, which must outlive it. Not for use by two threads
// at once: it keeps the fixed-rate values it has worked out.
class Valuer {
public:
    explicit Valuer(const ValueTables &tables) : t_(tables), rate_months_(tables.fixed_rates) {}

    BondValue value(const ValueRequest &r) const;

    // For a projection over many months: whether the bond's value follows from its rates (or,
    // for a Series E bond or savings note, stays as it is), and its worth in each of `count`
    // months from `first` (its redemption value where it can be cashed, its purchase price in
    // the months before). Nothing for a bond without a fixed rate. Bonds of one issue period
    // cost about one bond's work.
    bool valued_by_rate(const Bond &b) const;
    std::optional<std::vector<Cents>> rate_months(const Bond &b, YearMonth first, int count) const;

    // The next month after `month` in which the bond's value rises, as the Treasury's
    // calculator shows it: the first month whose value (table or rates, as TableOrRate reads
    // them) is above this month's; past the months the program can value, the next month the
    // bond's rule adds interest in (every month for Series EE bonds issued from May 1997 and
    // Series I bonds, every six months for older Series EE bonds, Series E bonds and savings
    // notes: six months after the last rise seen, or at the next half-year from issue; the
    // last at final maturity). Stopped once the bond earns nothing more by its final maturity.
    Accrual next_accrual(const Bond &b, YearMonth month) const;

private:
    struct Table {
        const RateTable &rate;
        const Period &period;
    };
    Table table_of(const Bond &b) const;
    std::optional<Cents> final_value(const Bond &b, YearMonth month) const;
    void from_table(BondValue &v, const Bond &b, YearMonth month, bool report) const;
    void from_table_or_rate(BondValue &v, const Bond &b, YearMonth month) const;
    void now(BondValue &v, const Bond &b, YearMonth today) const;
    NoValue table_absence(const Bond &b) const;

    ValueTables t_;
    mutable FixedRateMonths rate_months_;
};

} // namespace ee
