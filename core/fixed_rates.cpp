#include "core/fixed_rates.h"

#include "core/file_io.h"
#include "core/text.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>

namespace ee {

namespace {

// A rates file holds a few lines a year; anything far larger is not one.
constexpr std::size_t kMaxRatesFileBytes = std::size_t{1} << 20;

// Compares with '0' to '9' directly, so the locale plays no part and a char with a negative value
// is simply no digit.
bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

Status line_error(std::size_t line_no, const std::string &what)
{
    return Status::fail("line " + std::to_string(line_no) + ": " + what);
}

// "YYYY-MM" of a period of the kind: month 05 or 11, from May 2005 on for Series EE, from
// September 1998 on (that month, then May and November) for Series I and inflation rates.
Result<IssuePeriod> parse_period(std::string_view s, RateKind kind)
{
    // The length is tested first, which makes the indexes up to 6 below valid.
    if (s.size() != 7 || s[4] != '-' || !std::all_of(s.begin(), s.begin() + 4, is_digit) || !is_digit(s[5]) ||
        !is_digit(s[6]))
        return Status::fail("the issue period " + quoted(s) + " is not YYYY-MM");
    IssuePeriod p;
    for (char c : s.substr(0, 4))
        p.year = p.year * 10 + (c - '0');
    p.month = (s[5] - '0') * 10 + (s[6] - '0');
    const bool series_i = kind != RateKind::SeriesEE;
    // Accepted before the month test, which would refuse September. Any other month 09 or 10 falls
    // through to that refusal.
    if (series_i && p == kFirstSeriesIPeriod)
        return p;
    if (p.month != 5 && p.month != 11)
        return Status::fail("the issue period " + std::string(s) +
                            " does not start in May (05) or November (11)");
    // The comparison goes by year, then month, as IssuePeriod declares them: for Series I, 1998-05
    // passes the month test and is refused here.
    const IssuePeriod first = series_i ? kFirstSeriesIPeriod : kFirstFixedRatePeriod;
    if (p < first)
        return Status::fail(
            "the issue period " + std::string(s) + " is before " + period_text(first) + ", the first " +
            (kind == RateKind::Inflation ? "inflation rate of Series I bonds"
                                         : (series_i ? "with a Series I fixed rate" : "with a fixed rate")));
    return p;
}

// These texts repeat in words the limits that parse_rate checks, so a change to kMaxRate or to the
// digit counts there has to be made here too.
const char *kRateRule = "a percentage from 0 to 20 with at most two decimals, such as 2.70";
const char *kSignedRateRule = "a percentage from -20 to 20 with at most two decimals, such as 0.84 or -2.78";

} // namespace

std::optional<IssuePeriod> fixed_rate_period_of(int issue_month, int issue_year)
{
    if (issue_month < 1 || issue_month > 12)
        return std::nullopt;
    // Starts as November of the issue year, which already fits November and December. May to
    // October changes the month, January to April the year: March 2006 gives 2005-11, and April
    // 2005 gives 2004-11, which the last test turns away.
    IssuePeriod p{issue_year, 11};
    if (issue_month >= 5 && issue_month <= 10)
        p.month = 5;
    else if (issue_month <= 4)
        p.year = issue_year - 1;
    if (p < kFirstFixedRatePeriod)
        return std::nullopt;
    return p;
}

std::string period_text(IssuePeriod p)
{
    // Room for two ints of any value, signs included, the dash and the closing zero.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d", p.year, p.month);
    return buf;
}

IssuePeriod next_period(IssuePeriod p)
{
    // A range rather than a test for month 5, so that 1998-09 also leads to 1998-11. From month 11
    // the next period is May of the following year.
    if (p.month >= 5 && p.month < 11)
        return IssuePeriod{p.year, 11};
    return IssuePeriod{p.year + 1, 5};
}

std::optional<IssuePeriod> series_i_period_of(int issue_month, int issue_year)
{
    if (issue_month < 1 || issue_month > 12)
        return std::nullopt;
    return inflation_period_of({issue_year, issue_month});
}

std::optional<IssuePeriod> inflation_period_of(YearMonth start)
{
    const IssuePeriod month{start.year, start.month};
    if (start.month < 1 || start.month > 12 || month < kFirstSeriesIPeriod)
        return std::nullopt;
    // Must come before the May test below, which would give September and October 1998 the period
    // 1998-05, one that no rate can have.
    if (month < IssuePeriod{1998, 11})
        return kFirstSeriesIPeriod;
    if (start.month >= 11)
        return IssuePeriod{start.year, 11};
    if (start.month >= 5)
        return IssuePeriod{start.year, 5};
    // January to April belong to the November before: February 1999 gives 1998-11.
    return IssuePeriod{start.year - 1, 11};
}

// Expects a rate of 0 or more, as a negative remainder would not give digits; format_signed_rate
// takes the sign off first. The two decimals are made one by one to keep the leading zero: 5 gives
// whole 0 and part 5, written "0.05".
std::string format_rate(int rate)
{
    const int whole = rate / 100, part = rate % 100;
    return std::to_string(whole) + "." + static_cast<char>('0' + part / 10) +
           static_cast<char>('0' + part % 10);
}

std::optional<int> parse_rate(std::string_view s)
{
    const std::size_t dot = s.find('.');
    const std::string_view whole = s.substr(0, dot);
    const std::string_view part = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
    // At most two digits before the point and two after it keep the sum at 9999 or less, so it
    // cannot overflow before the limit is tested. An empty whole part refuses ".5".
    if (whole.empty() || whole.size() > 2 || !std::all_of(whole.begin(), whole.end(), is_digit))
        return std::nullopt;
    // Tells a missing point from a point with nothing after it: "2" is read, "2." is refused.
    if (dot != std::string_view::npos &&
        (part.empty() || part.size() > 2 || !std::all_of(part.begin(), part.end(), is_digit)))
        return std::nullopt;
    int rate = 0;
    for (char c : whole)
        rate = rate * 10 + (c - '0');
    rate *= 100;
    // A single decimal counts tenths, so it is worth ten hundredths: "3.5" is 300 + 50 = 350, the
    // same as "3.50".
    if (!part.empty())
        rate += (part[0] - '0') * 10 + (part.size() > 1 ? part[1] - '0' : 0);
    if (rate > kMaxRate)
        return std::nullopt;
    return rate;
}

std::string format_signed_rate(int rate)
{
    // The sign is written apart because whole percents alone would lose it: -5 has 0 whole
    // percents but must read "-0.05".
    return rate < 0 ? "-" + format_rate(-rate) : format_rate(rate);
}

std::optional<int> parse_signed_rate(std::string_view s)
{
    // Only one minus sign is taken off, and parse_rate refuses what is left unless it starts with
    // a digit, so "-" and "--1" fail. "-0" is read as 0 and written back without a sign.
    const bool negative = !s.empty() && s.front() == '-';
    auto r = parse_rate(negative ? s.substr(1) : s);
    if (!r)
        return std::nullopt;
    return negative ? -*r : *r;
}

// Both the parser and the writer take their prefixes from here, so they cannot drift apart. The
// blank is part of the prefix: "I2005-05" does not match and is then refused as a Series EE
// period.
std::string_view kind_prefix(RateKind kind)
{
    switch (kind) {
    case RateKind::SeriesEE:
        break;
    case RateKind::SeriesI:
        return "I ";
    case RateKind::Inflation:
        return "CPI ";
    }
    return "";
}

std::string origin_text(const FixedRate &r)
{
    if (r.origin == RateOrigin::Shipped)
        return "shipped";
    return std::string(kFixedRatesFileName) + " line " + std::to_string(r.line);
}

// The two vectors share one index and are cleared together. Pointers handed out earlier by
// series_i_schedule must not be used after this, unless a copy of the set still shares the
// schedule.
void FixedRates::forget_series_i_schedules()
{
    series_i_schedules_.clear();
    series_i_known_.clear();
}

std::vector<FixedRate> &FixedRates::list_of(RateKind kind)
{
    // Lets one switch choose the list for both uses. Casting the const away is sound because this
    // method runs only on an object that is not const.
    return const_cast<std::vector<FixedRate> &>(std::as_const(*this).of_kind(kind));
}

const std::vector<FixedRate> &FixedRates::of_kind(RateKind kind) const
{
    switch (kind) {
    case RateKind::SeriesEE:
        break;
    case RateKind::SeriesI:
        return series_i_;
    case RateKind::Inflation:
        return inflation_;
    }
    return rates_;
}

namespace {

// Where the period's rate stands in a list in period order, or would.
template <class List> auto period_place(List &list, IssuePeriod p)
{
    // Gives the first rate not before p, or the end. The caller must still compare the period to
    // know whether it was found. The list has to be sorted, which inserting at this very place
    // maintains.
    return std::lower_bound(list.begin(), list.end(), p,
                            [](const FixedRate &a, IssuePeriod q) { return a.period < q; });
}

} // namespace

void FixedRates::set(const FixedRate &r)
{
    std::vector<FixedRate> &list = list_of(r.kind);
    auto it = period_place(list, r.period);
    // The index and the replace flag are taken before the insertion, which may move the list's
    // storage and leave the iterator invalid; both are needed again for the schedules.
    const auto i = it - list.begin();
    const bool replace = it != list.end() && it->period == r.period;
    // The whole record is replaced, not just the rate: a file line without an extension rate also
    // drops the extension of the shipped rate it overrides.
    if (replace)
        *it = r;
    else
        list.insert(it, r);
    // One inflation rate enters the schedules of many issue months, so all of them are dropped
    // rather than the affected ones sought out.
    if (r.kind != RateKind::SeriesEE) {
        forget_series_i_schedules();
        return;
    }
    AccrualSchedule s(r.rate, r.extension);
    if (replace)
        schedules_[static_cast<std::size_t>(i)] = s;
    else
        schedules_.insert(schedules_.begin() + i, s);
}

// Removing a rate that had overridden a shipped one does not bring the shipped one back, as set
// wrote over it.
bool FixedRates::remove(IssuePeriod p, RateKind kind)
{
    std::vector<FixedRate> &list = list_of(kind);
    auto it = period_place(list, p);
    if (it == list.end() || it->period != p)
        return false;
    const auto i = it - list.begin();
    list.erase(it);
    if (kind == RateKind::SeriesEE)
        schedules_.erase(schedules_.begin() + i);
    else
        forget_series_i_schedules();
    return true;
}

// The pointer leads into the list itself, so it holds only until set or remove changes that list.
const FixedRate *FixedRates::find(IssuePeriod p, RateKind kind) const
{
    const std::vector<FixedRate> &list = of_kind(kind);
    auto it = period_place(list, p);
    return it != list.end() && it->period == p ? &*it : nullptr;
}

const AccrualSchedule *FixedRates::schedule(IssuePeriod p) const
{
    const FixedRate *r = find(p);
    // find looks in rates_ by default, so the pointer's distance from the start of rates_ is the
    // index of the schedule too.
    return r == nullptr ? nullptr : &schedules_[static_cast<std::size_t>(r - rates_.data())];
}

const ISchedule *FixedRates::series_i_schedule(YearMonth issue) const
{
    const auto period = series_i_period_of(issue.month, issue.year);
    if (!period)
        return nullptr;
    const int key = month_number(issue);
    // Counts months from September 1998: that month is 0, January 1999 is 4. It cannot be
    // negative, since an earlier month has no period and has returned above.
    const auto i =
        static_cast<std::size_t>(key - month_number({kFirstSeriesIPeriod.year, kFirstSeriesIPeriod.month}));
    // 2400 months. The limit also bounds how far the two vectors can grow for a damaged issue
    // year.
    constexpr std::size_t kKept = 12 * kSeriesIScheduleYears;
    if (i >= kKept)
        return nullptr;
    // A known entry may hold an empty pointer, so an issue month without a fixed rate is not
    // searched for again either.
    if (i < series_i_known_.size() && series_i_known_[i])
        return series_i_schedules_[i].get();
    std::shared_ptr<const ISchedule> made;
    if (const FixedRate *fixed = find(*period, RateKind::SeriesI)) {
        std::vector<int> composites;
        // Half-years start every six months from the issue month, not from May or November. A bond
        // of March 2001 takes the 2000-11 announcement for its first half-year and, from September
        // 2001, that of 2001-05. The fixed rate stays that of the issue period throughout.
        for (int n = 0; n < kFinalHalfYear; ++n) {
            const auto announced = inflation_period_of(month_of_number(key + 6 * n));
            const FixedRate *inflation = announced ? find(*announced, RateKind::Inflation) : nullptr;
            // Stops instead of skipping, because a composite's place in the list is its half-year:
            // leaving one out would shift the later ones forward.
            if (inflation == nullptr)
                break;
            composites.push_back(composite_rate(fixed->rate, inflation->rate));
        }
        made = std::make_shared<const ISchedule>(issue, std::move(composites));
    }
    // Grows only as far as the month asked for; months passed over are marked as not known.
    if (series_i_known_.size() <= i) {
        series_i_known_.resize(i + 1, false);
        series_i_schedules_.resize(i + 1);
    }
    series_i_known_[i] = true;
    series_i_schedules_[i] = std::move(made);
    return series_i_schedules_[i].get();
}

Result<std::vector<FixedRate>> parse_fixed_rates(std::string_view text, RateOrigin origin)
{
    std::vector<FixedRate> out;
    TextLines reader(text);
    for (std::string_view line; reader.next(line);) {
        const std::size_t line_no = reader.number();
        if (line.empty())
            continue;

        // A line with n tabs gives n + 1 fields, empty ones included, so fields[0] always exists
        // and a tab with nothing after it leaves an empty rate, which is refused. The fields are
        // views into text.
        std::vector<std::string_view> fields;
        for (std::size_t at = 0;;) {
            std::size_t tab = line.find('\t', at);
            fields.push_back(
                line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
            if (tab == std::string_view::npos)
                break;
            at = tab + 1;
        }
        // A line with neither prefix counts as Series EE, whose own prefix is empty and would
        // match every line; that is why the loop tries only the other two.
        RateKind kind = RateKind::SeriesEE;
        for (RateKind k : {RateKind::SeriesI, RateKind::Inflation}) {
            if (fields[0].starts_with(kind_prefix(k))) {
                kind = k;
                fields[0].remove_prefix(kind_prefix(k).size());
                break;
            }
        }
        // Only Series EE lines may have a third field, so the extension is read below without
        // asking for the kind.
        const std::size_t most = kind == RateKind::SeriesEE ? 3 : 2;
        if (fields.size() < 2 || fields.size() > most)
            return line_error(line_no,
                              kind == RateKind::SeriesEE
                                  ? "expected the issue period YYYY-MM, a tab and the rate in percent "
                                    "(then, if announced, a tab and the extension rate); found " +
                                        quoted(line)
                                  : "expected " + std::string(kind_prefix(kind)) +
                                        "and the period YYYY-MM, a tab and the rate in percent; found " +
                                        quoted(line));
        auto period = parse_period(fields[0], kind);
        if (!period)
            return line_error(line_no, period.message());
        FixedRate r;
        r.period = *period;
        r.origin = origin;
        r.line = static_cast<int>(line_no);
        r.kind = kind;
        auto rate = kind == RateKind::Inflation ? parse_signed_rate(fields[1]) : parse_rate(fields[1]);
        if (!rate)
            return line_error(line_no, (kind == RateKind::Inflation ? "the inflation rate " : "the rate ") +
                                           quoted(fields[1]) + " is not " +
                                           (kind == RateKind::Inflation ? kSignedRateRule : kRateRule));
        r.rate = *rate;
        if (fields.size() == 3) {
            auto ext = parse_rate(fields[2]);
            if (!ext)
                return line_error(line_no,
                                  "the extension rate " + quoted(fields[2]) + " is not " + kRateRule);
            r.extension = *ext;
        }
        // Without this check set would let the later line silently win. The same period under
        // another kind is no repeat.
        for (const FixedRate &seen : out)
            if (seen.kind == r.kind && seen.period == r.period)
                return line_error(line_no, std::string(kind_prefix(r.kind)) + "the issue period " +
                                               period_text(r.period) + " is given again (first on line " +
                                               std::to_string(seen.line) + ")");
        out.push_back(r);
    }
    return out;
}

std::string format_fixed_rates(const std::vector<FixedRate> &rates)
{
    std::string out;
    for (const FixedRate &r : rates) {
        out += std::string(kind_prefix(r.kind)) + period_text(r.period) + "\t" +
               (r.kind == RateKind::Inflation ? format_signed_rate(r.rate) : format_rate(r.rate));
        // Tests whether there is an extension, not its value, so an extension of 0 is written as
        // "0.00" and survives being read back.
        if (r.extension)
            out += "\t" + format_rate(*r.extension);
        out += "\r\n";
    }
    return out;
}

std::vector<FixedRate> every_rate(const FixedRates &rates)
{
    std::vector<FixedRate> out;
    out.reserve(rates.all().size() + rates.series_i().size() + rates.inflation().size());
    for (RateKind kind : {RateKind::SeriesEE, RateKind::SeriesI, RateKind::Inflation})
        out.insert(out.end(), rates.of_kind(kind).begin(), rates.of_kind(kind).end());
    return out;
}

const FixedRates &shipped_fixed_rates()
{
    // Built once, on the first call; callers that want to change rates work on a copy, as
    // load_fixed_rates does.
    static const FixedRates rates = [] {
        FixedRates out;
        // The shipped texts are checked by the tests; should one ever fail to read, the
        // program values no bond of its series from a rate rather than from a part of them.
        for (std::string_view text : {shipped_fixed_rates_text(), shipped_series_i_rates_text()}) {
            auto parsed = parse_fixed_rates(text, RateOrigin::Shipped);
            if (parsed) {
                for (const FixedRate &r : *parsed)
                    out.set(r);
            }
        }
        return out;
    }();
    return rates;
}

Result<FixedRates> load_fixed_rates(const std::filesystem::path &program_dir)
{
    FixedRates rates = shipped_fixed_rates();
    const std::filesystem::path path = find_file_nocase(program_dir, kFixedRatesFileName);
    // Only a name with nothing behind it means shipped rates alone. A link loop or a directory
    // that cannot be searched goes on to the read and is reported there.
    if (file_absent(path))
        return rates;
    auto text = read_whole_file(path, kMaxRatesFileBytes, "a rates file");
    if (!text)
        return text.status();
    // Parsing and set both grow vectors; running out of memory there becomes a refusal with a
    // message, as it does in read_whole_file.
    try {
        auto lines = parse_fixed_rates(*text, RateOrigin::File);
        if (!lines)
            return Status::fail(printable_path(path) + ": " + lines.message());
        for (const FixedRate &r : *lines)
            rates.set(r);
    } catch (const std::bad_alloc &) {
        return Status::fail("There is not enough memory to read the rates file " + printable_path(path) +
                            ".");
    }
    return rates;
}

Status save_fixed_rates(const std::filesystem::path &program_dir, const FixedRates &rates,
                        const ReplaceOptions &opt)
{
    // Shipped rates are left out because everything in the file is loaded with origin File: once
    // written, they would override the program's own rates from then on. With no rate of origin
    // File, the file is still replaced, by an empty text.
    std::vector<FixedRate> own;
    for (const FixedRate &r : every_rate(rates))
        if (r.origin == RateOrigin::File)
            own.push_back(r);
    return replace_file(find_file_nocase(program_dir, kFixedRatesFileName), format_fixed_rates(own), opt);
}

} // namespace ee
