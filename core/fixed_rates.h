#pragma once

// The fixed rates of Series EE bonds issued from May 2005 on: one rate per issue period
// (bonds issued May to October, and November to April), announced by the Treasury each
// May and November. The program ships the rates that follow from the Treasury's value
// files; the rates file eevault.rts in the program directory overrides and extends them.
//
// eevault.rts is text, one line per issue period, CR LF (LF is read too):
//     YYYY-MM<TAB>rate[<TAB>extension rate]
// MM is 05 or 11, rates are percentages from 0 to 20 with at most two decimals ("3.50",
// "0.1", "2"), and the optional extension rate is what the period's bonds earn from year
// 20 to year 30. Empty lines are allowed; any other line that does not fit is refused with
// its number, never guessed at.

#include "core/accrual.h"
#include "core/file_io.h"
#include "core/status.h"

#include <compare>
#include <filesystem>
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

// The period a bond issued in (issue_month, issue_year) belongs to; nothing for an issue
// month outside 1..12 or before May 2005.
std::optional<IssuePeriod> fixed_rate_period_of(int issue_month, int issue_year);
// "2005-05", as the rates file writes it.
std::string period_text(IssuePeriod p);
// The period after p (May, November, May, ...).
IssuePeriod next_period(IssuePeriod p);

// A rate in hundredths of a percent as "3.50", and back: "3.5", "3.50", "3" and "0.05"
// are read; signs, blanks, commas, a third decimal or more than 20 are not.
std::string format_rate(int rate);
std::optional<int> parse_rate(std::string_view text);

enum class RateOrigin {
    Shipped, // derived from the Treasury's value files and built into the program
    File,    // a line of eevault.rts
};

struct FixedRate {
    IssuePeriod period;
    int rate = 0;                 // hundredths of a percent: 350 is 3.50 %
    std::optional<int> extension; // the rate for years 20 to 30, when announced
    RateOrigin origin = RateOrigin::Shipped;
    int line = 0; // the line of eevault.rts it came from (File only)

    friend bool operator==(const FixedRate &, const FixedRate &) = default;
};

// "shipped", or "eevault.rts line 4".
std::string origin_text(const FixedRate &r);

// The rates in use, in period order, each with its accrual worked out once.
class FixedRates {
public:
    FixedRates() = default;

    // Adds the rate, replacing any rate of the same period.
    void set(const FixedRate &r);
    // Removes the period's rate; false when there was none.
    bool remove(IssuePeriod p);

    const FixedRate *find(IssuePeriod p) const;
    const AccrualSchedule *schedule(IssuePeriod p) const;
    const std::vector<FixedRate> &all() const { return rates_; }
    bool empty() const { return rates_.empty(); }

private:
    std::vector<FixedRate> rates_;
    std::vector<AccrualSchedule> schedules_; // in step with rates_
};

// Reads the text of a rates file; every rate gets the given origin and its line number.
// A malformed line, or a period given twice, is refused as "line N: ...".
Result<std::vector<FixedRate>> parse_fixed_rates(std::string_view text, RateOrigin origin = RateOrigin::File);
// The lines of the rates, CR LF, in the order given.
std::string format_fixed_rates(const std::vector<FixedRate> &rates);

// The shipped rates alone.
const FixedRates &shipped_fixed_rates();
// The shipped rates as text in the rates file's layout (the test that derives them from
// the Treasury's files compares with this).
std::string_view shipped_fixed_rates_text();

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
