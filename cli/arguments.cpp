/*
 * Turns command-line words into checked options and positional arguments, driven by tables of
 * Option and Positional. parse_arguments() takes a whole line with options and positionals mixed,
 * while parse_leading_options() takes only the options at the front; both hand each option to
 * read_option(), which consumes its values and moves the caller's index. The first failure ends
 * the parse and comes back as a Status with its text. The functions at the end are checks for such
 * tables, passing a parsed number back in Checked, and the synopsis functions build usage text
 * from the same tables.
 */
#include "cli/arguments.h"

#include "core/series.h"

#include <algorithm>
#include <charconv>

namespace ee::cli {

namespace {

// How many value words an option takes: the names of its values, blank-separated.
std::size_t value_count(const Option &o)
{
    // The count is the blanks plus one, so "FROM TO" gives 2; the names must be parted by exactly
    // one blank.
    if (!o.values || !*o.values)
        return 0;
    const std::string_view v = o.values;
    return 1 + static_cast<std::size_t>(std::count(v.begin(), v.end(), ' '));
}

bool looks_like_option(std::string_view w)
{
    // A lone "-" is an ordinary word, but "-5" counts as an option.
    return w.size() > 1 && w[0] == '-';
}

const Option *find_option(std::span<const Option> options, std::string_view name)
{
    for (const Option &o : options)
        if (name == o.name || (o.alias && name == o.alias))
            return &o;
    return nullptr;
}

std::string needs_text(const Option &o)
{
    // Without a needs text the value names are used, so an option that gets here must take a
    // value.
    return std::string(o.name) + " needs " + (o.needs ? o.needs : o.values);
}

// Reads the option at words[i] (and its values), moving i to its last word.
Result<Args::Given> read_option(std::span<const std::string> words, std::size_t &i,
                                std::span<const Option> options, const Args &so_far)
{
    const std::string &w = words[i];
    std::string_view name = w;
    std::optional<std::string> inline_value;
    // Only words starting with "--" may carry a value after "="; "-x=3" is looked up whole. The
    // split is at the first "=", so "--a=b=c" gives the value "b=c".
    if (w.rfind("--", 0) == 0)
        if (auto eq = w.find('='); eq != std::string::npos) {
            name = std::string_view(w).substr(0, eq);
            inline_value = w.substr(eq + 1);
        }
    const Option *o = find_option(options, name);
    const std::size_t n = o ? value_count(*o) : 0;
    // An inline value fits only an option that takes exactly one; for a flag or a two-value option
    // the word is refused as unknown.
    if (!o || (inline_value && n != 1))
        return Status::fail("unknown option " + w);
    // The table's name is compared, not the word typed, so an option and its alias count as the
    // same one.
    if (so_far.has(o->name))
        return Status::fail(std::string(o->name) + " is given twice");
    Args::Given given{o->name, {}, std::nullopt};
    if (inline_value) {
        given.words.push_back(*inline_value);
    } else {
        // i is a valid index, so the subtraction cannot wrap. With 5 words, i at 3 and n of 2, one
        // word is left and the option is refused.
        if (words.size() - i - 1 < n)
            return Status::fail(needs_text(*o));
        // Values are taken as they stand, even when they start with "-". With i at 1 and n of 2,
        // words 2 and 3 are copied and i ends at 3.
        given.words.assign(words.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                           words.begin() + static_cast<std::ptrdiff_t>(i + n) + 1);
        i += n;
    }
    // A check runs only for single-value options; the words of a longer one are stored unchecked.
    if (o->check && n == 1) {
        const Checked c = o->check(given.words[0]);
        if (!c.ok)
            return Status::fail(c.complaint.empty()
                                    ? needs_text(*o)
                                    : std::string(o->name) + " \"" + given.words[0] + "\" " + c.complaint);
        given.number = c.number;
    }
    return given;
}

} // namespace

std::optional<int> parse_count(std::string_view s)
{
    // Nine digits at most: 999999999 fits a 32-bit int, so the conversion below cannot overflow
    // and its result needs no test.
    if (s.empty() || s.size() > 9)
        return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9')
            return std::nullopt;
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

const Args::Given *Args::find(std::string_view option) const
{
    for (const Given &g : options_)
        if (g.name == option)
            return &g;
    return nullptr;
}

std::optional<std::string> Args::value(std::string_view option) const
{
    const Given *g = find(option);
    // An absent option and one given without values both yield nothing; values() tells them apart,
    // with an empty list for the latter.
    if (!g || g->words.empty())
        return std::nullopt;
    return g->words[0];
}

std::optional<std::vector<std::string>> Args::values(std::string_view option) const
{
    const Given *g = find(option);
    if (!g)
        return std::nullopt;
    return g->words;
}

std::optional<int> Args::number(std::string_view option) const
{
    const Given *g = find(option);
    if (!g)
        return std::nullopt;
    // A given option whose check supplied no number, or that had no check, reads as 0; nothing is
    // returned only when it is absent.
    return g->number.value_or(0);
}

Result<Args> parse_arguments(std::span<const std::string> words, std::span<const Positional> positional,
                             std::span<const Option> options, const char *count_complaint)
{
    Args args;
    std::vector<std::string> in_place;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!looks_like_option(words[i])) {
            in_place.push_back(words[i]);
            continue;
        }
        auto given = read_option(words, i, options, args);
        if (!given)
            return given.status();
        args.add_option(std::move(*given));
    }
    // Words fill the positionals from left to right, so optional ones belong after the required
    // ones.
    const auto required = static_cast<std::size_t>(
        std::count_if(positional.begin(), positional.end(), [](const Positional &p) { return !p.optional; }));
    // The upper bound also keeps positional[i] in range in the loop below.
    if (in_place.size() < required || in_place.size() > positional.size())
        return Status::fail(count_complaint);
    for (std::size_t i = 0; i < in_place.size(); ++i) {
        Checked c = Checked::good();
        if (positional[i].check)
            c = positional[i].check(in_place[i]);
        if (!c.ok)
            return Status::fail(std::string(positional[i].what) + " \"" + in_place[i] + "\" " + c.complaint);
        args.add_positional({in_place[i], c.number});
    }
    return args;
}

Result<Leading> parse_leading_options(std::span<const std::string> words, std::span<const Option> options)
{
    Leading l;
    while (l.next < words.size() && looks_like_option(words[l.next])) {
        auto given = read_option(words, l.next, options, l.options);
        if (!given)
            return given.status();
        // Worked out before given is moved from. An option marked ends_line is kept, but the words
        // after it are left unread.
        const bool stop = std::any_of(options.begin(), options.end(),
                                      [&](const Option &o) { return o.ends_line && given->name == o.name; });
        l.options.add_option(std::move(*given));
        // read_option() left next on the option's last word; this steps to the first word not yet
        // used.
        ++l.next;
        if (stop)
            break;
    }
    return l;
}

std::string option_synopsis(const Option &o)
{
    std::string s = o.name;
    if (value_count(o) > 0)
        s += std::string(" ") + o.values;
    return s;
}

std::string arguments_synopsis(std::span<const Positional> positional, std::span<const Option> options)
{
    std::string s;
    auto add = [&s](const std::string &part) {
        if (!s.empty())
            s += ' ';
        s += part;
    };
    for (const Positional &p : positional)
        add(p.optional ? "[" + std::string(p.name) + "]" : std::string(p.name));
    for (const Option &o : options)
        if (o.in_synopsis)
            add("[" + option_synopsis(o) + "]");
    return s;
}

Checked any_file_name(std::string_view word)
{
    // The refusal has no complaint of its own, so for an option read_option() falls back to
    // needs_text().
    return word.empty() ? Checked::bad() : Checked::good();
}

Checked month_number(std::string_view word)
{
    auto m = parse_count(word);
    if (!m || *m < 1 || *m > 12)
        return Checked::bad("is not 1 to 12");
    return Checked::good(m);
}

Checked year_number(std::string_view word)
{
    auto y = parse_count(word);
    if (!y || *y < 1 || *y > 9999)
        return Checked::bad("is not a year");
    return Checked::good(y);
}

Checked issue_year_number(std::string_view word)
{
    auto y = parse_count(word);
    // No range is applied here, unlike year_number(): 0 passes as well.
    if (!y)
        return Checked::bad("is not a year");
    return Checked::good(y);
}

Checked series_word(std::string_view word)
{
    if (auto s = parse_series_name(word))
        return Checked::good(static_cast<int>(*s));
    return Checked::bad("is not EE, I, E or SN");
}

Checked iso_day(std::string_view word)
{
    auto d = parse_iso_date(word);
    if (!d)
        return Checked::bad("is not a date YYYY-MM-DD");
    // The date is passed on as a day number, since Checked carries an int.
    return Checked::good(day_number(*d));
}

} // namespace ee::cli
