/*
 * Builds the two queries sent to the service and turns the JSON that comes back into checked
 * ValueLine records, without doing any fetching itself. An answer first passes parse_answer, which
 * settles its outer shape, then meta_count for the totals and parse_record for each record.
 * Failures travel back as a Status whose text names the page and record. The functions share no
 * state, so whatever spans several pages, such as check_no_repeats, needs the lines gathered by
 * the caller first.
 */
#include "tables/treasury_answer.h"

#include "core/maturity.h"
#include "core/text.h"
#include "tables/json.h"

#include <array>
#include <set>
#include <tuple>
#include <utility>

namespace ee {

namespace {

// The order matters: index m here is also the index into ValueLine::values, so January is 0 and
// December 11.
constexpr std::array<const char *, 12> kAmountFields = {
    "issue_jan_amt", "issue_feb_amt", "issue_mar_amt", "issue_apr_amt", "issue_may_amt", "issue_jun_amt",
    "issue_jul_amt", "issue_aug_amt", "issue_sep_amt", "issue_oct_amt", "issue_nov_amt", "issue_dec_amt"};
// A value file's fields are six digits of cents: $9999.99 at most.
constexpr Cents kMaxAmountCents = 999'999;

// The failure of an answer that is not what the service sends.
Status malformed(std::string_view where, const std::string &what)
{
    return Status::fail("The Treasury's answer" + std::string(where) +
                        " is not in the form its service uses: " + what);
}

// Starts with a blank because it is joined straight onto "The Treasury's answer"; the
// newest-period query passes an empty text in its place.
std::string page_text(int page)
{
    return " (page " + std::to_string(page) + ")";
}

// On success the document is an object with an array under "data", which is why both callers
// dereference find("data") without testing it.
Result<json::Value> parse_answer(std::string_view answer, std::string_view where)
{
    auto doc = json::parse(answer);
    if (!doc)
        return Status::fail("The Treasury's answer" + std::string(where) +
                            " is not complete JSON, so it may have been cut off or damaged (" +
                            doc.message() + ").");
    if (!doc->is_object())
        return malformed(where, "it is " + json::kind_name(*doc) + ", not an object.");
    const json::Value *data = doc->find("data");
    if (data == nullptr || !data->is_array())
        return malformed(where, "it has no list of records (\"data\").");
    return doc;
}

// A whole non-negative number of the meta object, at most `most`.
Result<long> meta_count(const json::Value &doc, const char *name, long most, std::string_view where)
{
    const json::Value *meta = doc.find("meta");
    const json::Value *v = meta != nullptr && meta->is_object() ? meta->find(name) : nullptr;
    if (v == nullptr)
        return malformed(where, "it does not say its \"" + std::string(name) + "\".");
    const std::string &t = v->text;
    // Digits are tested on the text, so -1, 1.0 and 1e3 are refused although they are JSON
    // numbers. Nine digits at most keeps the value below 2^31, so digits_value cannot overflow
    // even a 32-bit long; the test must therefore come before the conversion.
    if (!(v->is_number() || v->is_string()) || !all_digits(t) || t.size() > 9)
        return malformed(where,
                         "its \"" + std::string(name) + "\" is " + ee::quoted(t) + ", not a whole number.");
    const long n = digits_value(t);
    if (n > most)
        return malformed(where, "its \"" + std::string(name) + "\" is " + t + ", more than the " +
                                    std::to_string(most) + " a period can have.");
    return n;
}

// A record's field as text: a string, or JSON null read as "null".
struct Fields {
    // Held by reference: a Fields must not outlive the record it reads.
    const json::Value &record;
    std::string where; // "record 17 of page 1"

    Result<std::string> text(const char *name) const
    {
        const json::Value *v = record.find(name);
        if (v == nullptr)
            return Status::fail(where + " has no " + name + ".");
        // JSON null and the string "null" become the same text, so callers have one case to
        // handle. In a year field it has the right length of four but still fails the digit test.
        if (v->is_null())
            return std::string("null");
        if (!v->is_string() && !v->is_number())
            return Status::fail(where + ": its " + name + " is " + json::kind_name(*v) + ".");
        return v->text;
    }
};

// "12.52" in cents; "null" for a month without bonds.
std::optional<Cents> amount_cents(std::string_view s)
{
    const auto dot = s.find('.');
    // Wants one to four digits, a point and exactly two digits: "12.52" has its point at 2 and a
    // size of 5. ".50", "12.5" and "12345.00" are refused here; a second point ends up in the
    // cents and fails the digit test below.
    if (dot == std::string_view::npos || dot == 0 || dot > 4 || s.size() != dot + 3)
        return std::nullopt;
    const std::string_view whole = s.substr(0, dot), cents = s.substr(dot + 1);
    if (!all_digits(whole) || !all_digits(cents))
        return std::nullopt;
    // "12.52" gives 12 * 100 + 52 = 1252; whole cents avoid any rounding before value_of_50.
    const Cents c = digits_value(whole) * 100 + digits_value(cents);
    if (c > kMaxAmountCents)
        return std::nullopt;
    return c;
}

Result<ValueLine> parse_record(const json::Value &record, YearMonth period, const std::string &where)
{
    if (!record.is_object())
        return Status::fail(where + " is " + json::kind_name(record) + ", not an object.");
    const Fields f{record, where};
    auto period_field = f.text("redemp_period");
    auto series = f.text("series_cd");
    auto ry = f.text("redemption_year");
    auto rm = f.text("redemption_month");
    auto iy = f.text("issue_year");
    // The fields are dereferenced freely from here on, so each must have been found. When several
    // are missing, the first in this list is the one reported.
    for (const auto *r : {&period_field, &series, &ry, &rm, &iy})
        if (!*r)
            return r->status();
    if (*period_field != period_name(period))
        return Status::fail(where + " is of the period " + ee::quoted(*period_field) + ", not of " +
                            period_name(period) + " that was asked for.");
    // The size is tested before the first character is taken, so an empty text is refused rather
    // than indexed.
    const std::optional<Series> s = series->size() == 1 ? series_of_letter((*series)[0]) : std::nullopt;
    if (!s)
        return Status::fail(where + " is of the series " + ee::quoted(*series) +
                            ", none of N (EE), I, E and S.");
    if (ry->size() != 4 || !all_digits(*ry))
        return Status::fail(where + ": its redemption year " + ee::quoted(*ry) + " is not four digits.");
    // Both "6" and "06" pass. The digit test stands before digits_value, which subtracts '0' from
    // whatever character it is given.
    if (rm->empty() || rm->size() > 2 || !all_digits(*rm) || digits_value(*rm) < 1 || digits_value(*rm) > 12)
        return Status::fail(where + ": its redemption month " + ee::quoted(*rm) + " is not 1 to 12.");
    if (iy->size() != 4 || !all_digits(*iy))
        return Status::fail(where + ": its issue year " + ee::quoted(*iy) + " is not four digits.");
    ValueLine v;
    v.series = *s;
    v.redemption_year = static_cast<int>(digits_value(*ry));
    v.redemption_month = static_cast<int>(digits_value(*rm));
    v.issue_year = static_cast<int>(digits_value(*iy));
    const YearMonth month{v.redemption_year, v.redemption_month};
    // Only the start of the period is enforced here. A month past its sixth passes, and
    // table_from_lines counts such a line as outside the period.
    if (month < period)
        return Status::fail(where + " is for " + month_year_text(month) + ", before the period " +
                            period_name(period) + " starts.");
    if (v.issue_year > v.redemption_year)
        return Status::fail(where + ": its issue year " + *iy + " is after its redemption year " + *ry + ".");
    for (std::size_t m = 0; m < kAmountFields.size(); ++m) {
        auto a = f.text(kAmountFields[m]);
        if (!a)
            return a.status();
        // Must come before amount_cents, which would refuse "null" as a malformed amount. The
        // month keeps the value a new ValueLine starts with.
        if (*a == "null")
            continue; // no bonds issued that month: no value
        const std::optional<Cents> c = amount_cents(*a);
        if (!c)
            return Status::fail(where + " (" + month_year_text(month) + ", issue year " + *iy + "): its " +
                                kAmountFields[m] + " is " + ee::quoted(*a) +
                                ", neither an amount such as \"12.52\" (at most 9999.99) nor null.");
        // The amount is for $25 of face value and the table holds $50 bonds: 1252 cents become
        // 25.04.
        v.values[m] = value_of_50(*c);
    }
    return v;
}

} // namespace

std::string period_name(YearMonth first_month)
{
    // The month is padded, so June 2026 is "2026-06". parse_record compares a record's period with
    // this text exactly, and an unpadded month would not match.
    return std::to_string(first_month.year) + "-" + two_digits(first_month.month);
}

std::optional<YearMonth> parse_period_name(std::string_view text)
{
    // The length is tested first, which makes reading text[4] and both substrings valid for short
    // input.
    if (text.size() != 7 || text[4] != '-' || !all_digits(text.substr(0, 4)) || !all_digits(text.substr(5)))
        return std::nullopt;
    const YearMonth m{static_cast<int>(digits_value(text.substr(0, 4))),
                      static_cast<int>(digits_value(text.substr(5)))};
    if (m.month < 1 || m.month > 12 || m.year < kFirstIssueYear)
        return std::nullopt;
    return m;
}

std::optional<std::string> endpoint_problem(std::string_view endpoint)
{
    if (endpoint.rfind("https://", 0) != 0 && endpoint.rfind("http://", 0) != 0)
        return "is not a web address starting with https://";
    for (char c : endpoint) {
        // Where char is signed, bytes from 0x80 up are negative and would count as control
        // characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F)
            return "holds a blank or a control character";
        // The URL builders append their own "?"; a second one would blur the query, and anything
        // after "#" is not sent to a server.
        if (c == '?' || c == '#')
            return "holds a query or a fragment; give the service's address alone, the program adds what it "
                   "asks";
    }
    return std::nullopt;
}

Status check_endpoint(std::string_view endpoint)
{
    if (auto problem = endpoint_problem(endpoint))
        return Status::fail("The address " + ee::quoted(endpoint) + " " + *problem + ".");
    return Status::ok();
}

std::string newest_period_url(std::string_view endpoint)
{
    // Descending order with a page of one record makes the first record the newest period. %5B and
    // %5D are the encoded square brackets of page[number] and page[size].
    return std::string(endpoint) + "?fields=redemp_period&filter=series_cd:eq:N&sort=-redemp_period" +
           "&page%5Bnumber%5D=1&page%5Bsize%5D=1";
}

std::string values_page_url(std::string_view endpoint, YearMonth period, int page)
{
    // Pages are separate requests, so they need one fixed order to fit together; without the sort
    // a record could appear on two pages or on none.
    return std::string(endpoint) + "?filter=redemp_period:eq:" + period_name(period) +
           "&sort=src_line_nbr&page%5Bnumber%5D=" + std::to_string(page) +
           "&page%5Bsize%5D=" + std::to_string(kTreasuryPageSize);
}

Result<YearMonth> parse_newest_period(std::string_view answer)
{
    auto doc = parse_answer(answer, "");
    if (!doc)
        return doc.status();
    // Refers into doc, so doc has to stay alive while data is used.
    const json::Value &data = *doc->find("data");
    // An empty list is well formed, so it gets its own message rather than the one for a malformed
    // answer.
    if (data.items.empty())
        return Status::fail("The Treasury's service lists no periods of Series EE values.");
    const json::Value &first = data.items.front();
    const json::Value *p = first.is_object() ? first.find("redemp_period") : nullptr;
    if (p == nullptr || !p->is_string())
        return malformed("", "its record has no period (\"redemp_period\").");
    auto period = parse_period_name(p->text);
    if (!period)
        return malformed("", "its period " + ee::quoted(p->text) + " is not a month YYYY-MM.");
    return *period;
}

Result<ValuesPage> parse_values_page(std::string_view answer, YearMonth period, int page)
{
    const std::string where = page_text(page);
    auto doc = parse_answer(answer, where);
    if (!doc)
        return doc.status();
    ValuesPage out;
    auto total = meta_count(*doc, "total-count", kMaxTreasuryRecords, where);
    if (!total)
        return total.status();
    auto pages = meta_count(*doc, "total-pages", kMaxTreasuryPages, where);
    if (!pages)
        return pages.status();
    out.total_count = *total;
    // The cast cannot lose anything: meta_count has already limited the number to
    // kMaxTreasuryPages.
    out.total_pages = static_cast<int>(*pages);

    const json::Value &data = *doc->find("data");
    // Only an excess is refused, since one page may rightly hold fewer records than the whole
    // answer. Whether all pages together reach total_count cannot be judged from a single page.
    if (static_cast<long>(data.items.size()) > out.total_count)
        return malformed(where, "it holds " + std::to_string(data.items.size()) +
                                    " records where it says the whole answer has " +
                                    std::to_string(out.total_count) + ".");
    out.records = static_cast<int>(data.items.size());
    for (std::size_t i = 0; i < data.items.size(); ++i) {
        const std::string at = "record " + std::to_string(i + 1) + " of page " + std::to_string(page);
        auto line = parse_record(data.items[i], period, at);
        // One bad record refuses the whole page; the lines already read are dropped with it.
        if (!line)
            return malformed(where, line.message());
        out.lines.push_back(*line);
    }
    return out;
}

// Expects the lines of all pages together, as an overlap does not show within one page. Left
// unnoticed, a repeat would make table_from_lines overwrite the earlier row with the later one and
// count both as used.
Status check_no_repeats(const std::vector<ValueLine> &lines)
{
    std::set<std::tuple<Series, int, int>> seen; // (series, redemption month number, issue year)
    for (const ValueLine &v : lines) {
        const int month = month_number({v.redemption_year, v.redemption_month});
        // insert reports false in second when the key is already there, so one call both looks up
        // and records the line.
        if (!seen.insert({v.series, month, v.issue_year}).second)
            return Status::fail("The Treasury's answer gives " + std::string(series_facts(v.series).title) +
                                " issue year " + std::to_string(v.issue_year) + " of " +
                                month_year_text({v.redemption_year, v.redemption_month}) +
                                " twice: its pages overlap, perhaps because the values changed while they "
                                "were fetched. Try again.");
    }
    return Status::ok();
}

} // namespace ee
