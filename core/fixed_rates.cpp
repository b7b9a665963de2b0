/*
 * Turns lines of text into FixedRate records and keeps them sorted by issue period, each beside
 * the AccrualSchedule made from it. Text goes through parse_fixed_rates, which stops at the first
 * bad line, and the records then go one at a time through FixedRates::set. Loading begins with a
 * copy of the shipped rates and sets the file's lines over them, so a file line wins for its
 * period; saving picks out the records of origin File again. Rates stay whole hundredths of a
 * percent from reading to writing, so no rounding creeps in.
 */
#include "core/fixed_rates.h"

#include "core/file_io.h"
#include "core/text.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace ee {

namespace {

// A rates file holds a few lines a year; anything far larger is not one.
constexpr std::size_t kMaxRatesFileBytes = std::size_t{1} << 20;

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

Status line_error(std::size_t line_no, const std::string &what)
{
    return Status::fail("line " + std::to_string(line_no) + ": " + what);
}

// "YYYY-MM" of a period from May 2005 on, month 05 or 11.
Result<IssuePeriod> parse_period(std::string_view s)
{
    // The size test must come first: it guards the fixed positions read after it.
    if (s.size() != 7 || s[4] != '-' || !std::all_of(s.begin(), s.begin() + 4, is_digit) || !is_digit(s[5]) ||
        !is_digit(s[6]))
        return Status::fail("the issue period " + quoted(s) + " is not YYYY-MM");
    IssuePeriod p;
    for (char c : s.substr(0, 4))
        p.year = p.year * 10 + (c - '0');
    p.month = (s[5] - '0') * 10 + (s[6] - '0');
    if (p.month != 5 && p.month != 11)
        return Status::fail("the issue period " + std::string(s) +
                            " does not start in May (05) or November (11)");
    // Periods compare by year and then month, the order in which IssuePeriod declares them, so
    // 2004-11 is refused and 2005-05 passes.
    if (p < kFirstFixedRatePeriod)
        return Status::fail("the issue period " + std::string(s) + " is before " +
                            period_text(kFirstFixedRatePeriod) + ", the first with a fixed rate");
    return p;
}

// The limits are spelled out here but enforced in parse_rate, so a change there needs this text
// changed too.
const char *kRateRule = "a percentage from 0 to 20 with at most two decimals, such as 2.70";

} // namespace

std::optional<IssuePeriod> fixed_rate_period_of(int issue_month, int issue_year)
{
    if (issue_month < 1 || issue_month > 12)
        return std::nullopt;
    // November of the issue year already fits November and December; the branches below correct
    // the other months. July 2010 becomes 2010-05, and March 2010 becomes 2009-11.
    IssuePeriod p{issue_year, 11};
    if (issue_month >= 5 && issue_month <= 10)
        p.month = 5;
    else if (issue_month <= 4)
        p.year = issue_year - 1;
    // January to April 2005 fall into 2004-11 and so yield nothing, although their year is 2005.
    if (p < kFirstFixedRatePeriod)
        return std::nullopt;
    return p;
}

std::string period_text(IssuePeriod p)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d", p.year, p.month);
    return buf;
}

IssuePeriod next_period(IssuePeriod p)
{
    // Any month other than 5 is taken as November, so p must be a valid period.
    return p.month == 5 ? IssuePeriod{p.year, 11} : IssuePeriod{p.year + 1, 5};
}

std::string format_rate(int rate)
{
    // Both decimals are written separately, so 5 gives "0.05" and 350 gives "3.50". The rate must
    // not be negative, or the remainders would not map to digits.
    const int whole = rate / 100, part = rate % 100;
    return std::to_string(whole) + "." + static_cast<char>('0' + part / 10) +
           static_cast<char>('0' + part % 10);
}

std::optional<int> parse_rate(std::string_view s)
{
    // Without a dot, find gives npos and `whole` takes the entire text. The dot's presence is
    // tested again below because "3" is accepted but "3." is not; ".5" fails for its empty whole
    // part.
    const std::size_t dot = s.find('.');
    const std::string_view whole = s.substr(0, dot);
    const std::string_view part = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
    if (whole.empty() || whole.size() > 2 || !std::all_of(whole.begin(), whole.end(), is_digit))
        return std::nullopt;
    if (dot != std::string_view::npos &&
        (part.empty() || part.size() > 2 || !std::all_of(part.begin(), part.end(), is_digit)))
        return std::nullopt;
    int rate = 0;
    for (char c : whole)
        rate = rate * 10 + (c - '0');
    rate *= 100;
    // A single decimal counts as tenths: "3.5" gives 300 + 50 = 350, the same as "3.50".
    if (!part.empty())
        rate += (part[0] - '0') * 10 + (part.size() > 1 ? part[1] - '0' : 0);
    if (rate > kMaxRate)
        return std::nullopt;
    return rate;
}

std::string origin_text(const FixedRate &r)
{
    if (r.origin == RateOrigin::Shipped)
        return "shipped";
    return std::string(kFixedRatesFileName) + " line " + std::to_string(r.line);
}

void FixedRates::set(const FixedRate &r)
{
    // Finds either the entry of the same period or the place where inserting keeps the order that
    // the binary searches depend on.
    auto it = std::lower_bound(rates_.begin(), rates_.end(), r.period,
                               [](const FixedRate &a, IssuePeriod p) { return a.period < p; });
    // Kept as a number because the insertion into rates_ can invalidate `it`, and schedules_ needs
    // the same position.
    const auto i = it - rates_.begin();
    // The schedule depends on the rate and extension, so replacing a record must replace its
    // schedule as well.
    AccrualSchedule s(r.rate, r.extension);
    if (it != rates_.end() && it->period == r.period) {
        *it = r;
        schedules_[static_cast<std::size_t>(i)] = s;
    } else {
        rates_.insert(it, r);
        schedules_.insert(schedules_.begin() + i, s);
    }
}

bool FixedRates::remove(IssuePeriod p)
{
    const FixedRate *r = find(p);
    if (r == nullptr)
        return false;
    // find returns a pointer into rates_, so the subtraction gives the index shared by both
    // vectors. It has to be taken before the erase moves the elements.
    const auto i = r - rates_.data();
    rates_.erase(rates_.begin() + i);
    schedules_.erase(schedules_.begin() + i);
    return true;
}

// The pointer leads into rates_ and holds only until the next set or remove.
const FixedRate *FixedRates::find(IssuePeriod p) const
{
    auto it = std::lower_bound(rates_.begin(), rates_.end(), p,
                               [](const FixedRate &a, IssuePeriod q) { return a.period < q; });
    // The search stops at the first period not before p, which may be a later one, hence the
    // equality test.
    return it != rates_.end() && it->period == p ? &*it : nullptr;
}

const AccrualSchedule *FixedRates::schedule(IssuePeriod p) const
{
    const FixedRate *r = find(p);
    return r == nullptr ? nullptr : &schedules_[static_cast<std::size_t>(r - rates_.data())];
}

Result<std::vector<FixedRate>> parse_fixed_rates(std::string_view text, RateOrigin origin)
{
    std::vector<FixedRate> out;
    TextLines reader(text);
    for (std::string_view line; reader.next(line);) {
        const std::size_t line_no = reader.number();
        if (line.empty())
            continue;

        std::vector<std::string_view> fields;
        // Splits at each tab and keeps empty fields: "2010-05" followed by a tab and nothing gives
        // two fields, the second empty, which parse_rate then refuses. The last field is pushed
        // before the loop ends, so there is at least one.
        for (std::size_t at = 0;;) {
            std::size_t tab = line.find('\t', at);
            fields.push_back(
                line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
            if (tab == std::string_view::npos)
                break;
            at = tab + 1;
        }
        if (fields.size() < 2 || fields.size() > 3)
            return line_error(line_no, "expected the issue period YYYY-MM, a tab and the rate in percent "
                                       "(then, if announced, a tab and the extension rate); found " +
                                           quoted(line));
        auto period = parse_period(fields[0]);
        if (!period)
            return line_error(line_no, period.message());
        FixedRate r;
        r.period = *period;
        r.origin = origin;
        r.line = static_cast<int>(line_no);
        auto rate = parse_rate(fields[1]);
        if (!rate)
            return line_error(line_no, "the rate " + quoted(fields[1]) + " is not " + kRateRule);
        r.rate = *rate;
        if (fields.size() == 3) {
            auto ext = parse_rate(fields[2]);
            if (!ext)
                return line_error(line_no,
                                  "the extension rate " + quoted(fields[2]) + " is not " + kRateRule);
            r.extension = *ext;
        }
        // Lines may come in any order, so each is compared with all accepted before it. The check
        // belongs here because FixedRates::set would silently let the later line replace the
        // earlier one.
        for (const FixedRate &seen : out)
            if (seen.period == r.period)
                return line_error(line_no, "the issue period " + period_text(r.period) +
                                               " is given again (first on line " + std::to_string(seen.line) +
                                               ")");
        out.push_back(r);
    }
    return out;
}

std::string format_fixed_rates(const std::vector<FixedRate> &rates)
{
    std::string out;
    for (const FixedRate &r : rates) {
        out += period_text(r.period) + "\t" + format_rate(r.rate);
        // Written only when present, so a missing extension reads back as missing and not as 0.00.
        if (r.extension)
            out += "\t" + format_rate(*r.extension);
        out += "\r\n";
    }
    return out;
}

const FixedRates &shipped_fixed_rates()
{
    // Built once, on the first call; the reference stays good for later callers.
    static const FixedRates rates = [] {
        FixedRates out;
        auto parsed = parse_fixed_rates(shipped_fixed_rates_text(), RateOrigin::Shipped);
        // The shipped text is checked by the tests; should it ever fail to read, the program
        // values no bond from a rate rather than from a part of the list.
        if (parsed) {
            for (const FixedRate &r : *parsed)
                out.set(r);
        }
        return out;
    }();
    return rates;
}

Result<FixedRates> load_fixed_rates(const std::filesystem::path &program_dir)
{
    // A copy, so the file's lines never alter the shared shipped list.
    FixedRates rates = shipped_fixed_rates();
    const std::filesystem::path path = find_file_nocase(program_dir, kFixedRatesFileName);
    if (file_absent(path))
        return rates;
    auto text = read_whole_file(path, kMaxRatesFileBytes, "a rates file");
    if (!text)
        return text.status();
    try {
        auto lines = parse_fixed_rates(*text, RateOrigin::File);
        if (!lines)
            return Status::fail(printable_path(path) + ": " + lines.message());
        // A replaced shipped rate now carries origin File, which is what makes save_fixed_rates
        // write it back.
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
    // all() is in period order, so the lines are written sorted even if the file was not. The line
    // numbers held in `rates` still describe the file as it was read.
    std::vector<FixedRate> own;
    for (const FixedRate &r : rates.all())
        if (r.origin == RateOrigin::File)
            own.push_back(r);
    return replace_file(find_file_nocase(program_dir, kFixedRatesFileName), format_fixed_rates(own), opt);
}

} // namespace ee
