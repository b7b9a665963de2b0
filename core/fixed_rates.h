#pragma once

// The rates that value bonds beyond the redemption table, all announced by the Treasury each
// May and November: the fixed rate of Series EE bonds issued from May 2005 on, one per issue
// period (bonds issued May to October, and November to April); the fixed rate of Series I
// bonds, one per issue period from September 1998 (that first period holds September and
// October 1998 only); and the semiannual inflation rate, which sets the composite rate of
// every Series I bond whose half-year starts in the six months from its announcement (the
// first, of September 1998, in its two). The program ships the rates that follow from the
// Treasury's value files; the rates file eevault.rts in the program directory overrides and
// extends them.
//
// eevault.rts is text, one line per rate, CR LF (LF is read too):
//     YYYY-MM<TAB>rate[<TAB>extension rate]     a Series EE issue period
//     I YYYY-MM<TAB>rate                        a Series I issue period
//     CPI YYYY-MM<TAB>rate                      a semiannual inflation rate
// MM is 05 or 11 (or 1998-09 for the first Series I rates); rates are percentages from 0 to
// 20 with at most two decimals ("3.50", "0.1", "2"), an inflation rate may have a minus sign
// ("-2.78"); the optional extension rate is what a Series EE period's bonds earn from year 20
// to year 30. Empty lines are allowed; any other line that does not fit is refused with its
// number, never guessed at. A program that knows only Series EE lines refuses a file with I
// or CPI lines as a whole, at the first of them, and values by its shipped rates.

#include "core/accrual.h"
#include "core/file_io.h"
#include "core/i_accrual.h"
#include "core/status.h"

#include <compare>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ee {

inline constexpr const char *kFixedRatesFileName = "eevault.rts";

// The issue months that share a rate: May to October of `year` (month 5), or November of
// `year` to April of the next (month 11).
struct IssuePeriod {
    int year = 0;
    int month = 0;
    friend auto operator<=>(const IssuePeriod &, const IssuePeriod &) = default;
};

// The first issue period with a fixed rate; bonds issued before earned market-based rates.
inline constexpr IssuePeriod kFirstFixedRatePeriod{2005, 5};
// The first Series I issue period and inflation rate: September and October 1998.
inline constexpr IssuePeriod kFirstSeriesIPeriod{1998, 9};
// How many years of Series I issue months have a schedule: a later issue month is a damaged
// record, which no rate values.
inline constexpr int kSeriesIScheduleYears = 200;

// The period a bond issued in (issue_month, issue_year) belongs to; nothing for an issue
// month outside 1..12 or before May 2005.
std::optional<IssuePeriod> fixed_rate_period_of(int issue_month, int issue_year);
// "2005-05", as the rates file writes it.
std::string period_text(IssuePeriod p);
// The period after p (May, November, May, ...; September 1998 is followed by November).
IssuePeriod next_period(IssuePeriod p);
// The Series I issue period of a bond issued in (issue_month, issue_year); nothing before
// September 1998 or for an issue month outside 1..12.
std::optional<IssuePeriod> series_i_period_of(int issue_month, int issue_year);
// The inflation rate a Series I half-year starting in `start` earns by: the announcement of
// the period that holds `start` (nothing before September 1998).
std::optional<IssuePeriod> inflation_period_of(YearMonth start);

// A rate in hundredths of a percent as "3.50", and back: "3.5", "3.50", "3" and "0.05"
// are read; signs, blanks, commas, a third decimal or more than 20 are not.
std::string format_rate(int rate);
std::optional<int> parse_rate(std::string_view text);
// The same with an optional minus sign, for an inflation rate: "-2.78" is -278.
std::string format_signed_rate(int rate);
std::optional<int> parse_signed_rate(std::string_view text);

enum class RateOrigin {
    Shipped, // derived from the Treasury's value files and built into the program
    File,    // a line of eevault.rts
};

// What a line of the rates file gives.
enum class RateKind {
    SeriesEE,  // "2005-05<TAB>3.50": a Series EE issue period's fixed rate
    SeriesI,   // "I 2005-05<TAB>1.20": a Series I issue period's fixed rate
    Inflation, // "CPI 2005-05<TAB>1.79": the semiannual inflation rate announced then
};
// "", "I " or "CPI ": what the kind's lines start with.
std::string_view kind_prefix(RateKind kind);

struct FixedRate {
    IssuePeriod period;
    int rate = 0;                 // hundredths of a percent: 350 is 3.50 %; an inflation rate may be negative
    std::optional<int> extension; // the rate for years 20 to 30, when announced (Series EE only)
    RateOrigin origin = RateOrigin::Shipped;
    int line = 0; // the line of eevault.rts it came from (File only)
    RateKind kind = RateKind::SeriesEE;

    friend bool operator==(const FixedRate &, const FixedRate &) = default;
};

// "shipped", or "eevault.rts line 4".
std::string origin_text(const FixedRate &r);

// The rates in use, in period order, each Series EE rate with its accrual worked out once.
// A Series I bond's schedule is worked out the first time it is asked for and kept until
// a Series I or inflation rate changes; copies share what was worked out.
class FixedRates {
public:
    FixedRates() = default;

    // Adds the rate, replacing any rate of the same kind and period.
    void set(const FixedRate &r);
    // Removes the period's rate of that kind; false when there was none.
    bool remove(IssuePeriod p, RateKind kind = RateKind::SeriesEE);

    const FixedRate *find(IssuePeriod p, RateKind kind = RateKind::SeriesEE) const;
    const AccrualSchedule *schedule(IssuePeriod p) const;
    // The Series EE rates; the Series I fixed rates; the inflation rates.
    const std::vector<FixedRate> &all() const { return rates_; }
    const std::vector<FixedRate> &series_i() const { return series_i_; }
    const std::vector<FixedRate> &inflation() const { return inflation_; }
    const std::vector<FixedRate> &of_kind(RateKind kind) const;
    bool empty() const { return rates_.empty() && series_i_.empty() && inflation_.empty(); }

    // The schedule of a Series I bond issued in `issue`: the fixed rate of its issue period
    // and the composite rate of each half-year whose inflation rate is known, up to the
    // first half-year without one. Nothing before September 1998, without the fixed rate, or
    // kSeriesIScheduleYears on.
    const ISchedule *series_i_schedule(YearMonth issue) const;

private:
    std::vector<FixedRate> &list_of(RateKind kind);
    std::vector<FixedRate> rates_;
    std::vector<AccrualSchedule> schedules_; // in step with rates_
    std::vector<FixedRate> series_i_;
    std::vector<FixedRate> inflation_;
    // Series I schedules by issue month from September 1998 (two hundred years of them), as
    // far as one was asked for; an empty pointer for an issue month without a fixed rate (or
    // not yet worked out, which series_i_known_ tells).
    mutable std::vector<std::shared_ptr<const ISchedule>> series_i_schedules_;
    mutable std::vector<bool> series_i_known_;
    void forget_series_i_schedules();
};

// Reads the text of a rates file; every rate gets the given origin and its line number.
// A malformed line, or a period given twice for one kind, is refused as "line N: ...".
Result<std::vector<FixedRate>> parse_fixed_rates(std::string_view text, RateOrigin origin = RateOrigin::File);
// The lines of the rates, CR LF, in the order given.
std::string format_fixed_rates(const std::vector<FixedRate> &rates);
// Every rate of the set, in the order the rates file keeps them: the Series EE rates, then
// the Series I fixed rates, then the inflation rates, each in period order.
std::vector<FixedRate> every_rate(const FixedRates &rates);

// The shipped rates alone.
const FixedRates &shipped_fixed_rates();
// The shipped rates as text in the rates file's layout (the tests that derive them from
// the Treasury's files compare with these): the Series EE rates, and the Series I fixed
// and inflation rates.
std::string_view shipped_fixed_rates_text();
std::string_view shipped_series_i_rates_text();

// The rates in use for a program directory: the shipped ones, overridden and extended by
// the lines of its eevault.rts when there is one (the name matched without regard to
// letter case). A malformed rates file is refused as "PATH: line N: ...".
Result<FixedRates> load_fixed_rates(const std::filesystem::path &program_dir);
// Writes the rates that came from the file (origin File) to the program directory's
// eevault.rts through replace_file, under the file's lock; opt as replace_file takes it
// (the stamp expected, the wrapper).
Status save_fixed_rates(const std::filesystem::path &program_dir, const FixedRates &rates,
                        const ReplaceOptions &opt = {});

} // namespace ee
