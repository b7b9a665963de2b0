/*
 * Builds the JSON replies of the values service from ApiRecord rows and serves them to the code
 * under test over a loopback server. Records come from the lines of a value file or from a
 * function that prices each cell, and both routes turn cents into text in the same way. Each
 * request goes through one handler, which filters the stored records and then answers either with
 * the newest period or with one page of records, depending on the sort parameter. Replies a test
 * has put in place are consulted first within their own kind of question.
 */
#include "tests/support/treasury_service.h"

#include <algorithm>

namespace ee::test {

namespace {

// Indexed like ApiRecord::amounts, January at 0, so amounts[0] is written as issue_jan_amt.
constexpr std::array<const char *, 12> kMonthNames = {"jan", "feb", "mar", "apr", "may", "jun",
                                                      "jul", "aug", "sep", "oct", "nov", "dec"};

// The value goes in unescaped, so it must hold no quote or backslash. An amount of "null"
// therefore comes out as the quoted string "null", not as a JSON null.
std::string field(const char *name, const std::string &value)
{
    return std::string("\"") + name + "\":\"" + value + "\"";
}

// Expects cents of zero or more. The remainder is padded to two digits: 1205 gives "12" and "5",
// joined as "12.05".
std::string dollars_of(long cents)
{
    std::string c = std::to_string(cents % 100);
    return std::to_string(cents / 100) + "." + (c.size() < 2 ? "0" + c : c);
}

// The value of a query parameter ("page%5Bnumber%5D"), or empty.
std::string parameter(const std::string &target, const std::string &name)
{
    // Names and values are compared and returned as they stand in the target, with no
    // percent-decoding, so callers pass the encoded name. The first match wins, and a missing
    // parameter looks the same as an empty one.
    const auto q = target.find('?');
    if (q == std::string::npos)
        return {};
    std::string_view rest(target);
    rest.remove_prefix(q + 1);
    while (!rest.empty()) {
        const auto amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        const auto eq = pair.find('=');
        // Without '=' the substr takes the whole pair, so the second test is what keeps a bare
        // name from matching.
        if (pair.substr(0, eq) == name && eq != std::string_view::npos)
            return std::string(pair.substr(eq + 1));
        rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
    }
    return {};
}

} // namespace

std::string record_json(const ApiRecord &r)
{
    std::string s = "{" + field("redemp_period", r.redemp_period) + "," +
                    field("redemption_year", r.redemption_year) + "," +
                    field("redemption_month", r.redemption_month) + "," + field("series_cd", r.series_cd) +
                    "," + field("issue_year", r.issue_year);
    // The temporary string behind c_str() lives until the end of the full expression, by which
    // time field has built its own copy.
    for (std::size_t m = 0; m < 12; ++m)
        s += "," + field(("issue_" + std::string(kMonthNames[m]) + "_amt").c_str(), r.amounts[m]);
    s += "," + field("src_line_nbr", std::to_string(r.src_line_nbr)) + "}";
    return s;
}

std::string page_json(const std::vector<ApiRecord> &records, long total_count, int total_pages, int page,
                      int page_size)
{
    std::string s = "{\"data\":[";
    for (std::size_t i = 0; i < records.size(); ++i)
        s += (i ? "," : "") + record_json(records[i]);
    // A page number outside 1 to total_pages becomes a bare JSON null: on page 1 of 3, prev is
    // null and next names page 2. With no pages at all, every link is null.
    auto link = [&](int n) {
        return n < 1 || n > total_pages ? std::string("null")
                                        : "\"&page%5Bnumber%5D=" + std::to_string(n) +
                                              "&page%5Bsize%5D=" + std::to_string(page_size) + "\"";
    };
    // "count" covers this page only, while "total-count" spans all pages.
    s += "],\"meta\":{\"count\":" + std::to_string(records.size()) +
         ",\"labels\":{\"redemp_period\":\"Redemption Period\"},\"total-count\":" +
         std::to_string(total_count) + ",\"total-pages\":" + std::to_string(total_pages) +
         "},\"links\":{\"self\":" + link(page) + ",\"first\":" + link(1) + ",\"prev\":" + link(page - 1) +
         ",\"next\":" + link(page + 1) + ",\"last\":" + link(total_pages) + "}}";
    return s;
}

std::vector<ApiRecord> records_of_value_file(std::string_view text, const std::string &period)
{
    std::vector<ApiRecord> out;
    int line_no = 0;
    while (!text.empty()) {
        auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Counted before short lines are skipped, so src_line_nbr stays the line's position in the
        // file, from 1.
        ++line_no;
        // The lead takes 11 characters: series (1), redemption year (4), redemption month (2) and
        // issue year (4).
        if (line.size() < 11)
            continue;
        ApiRecord r;
        r.redemp_period = period;
        r.series_cd = std::string(line.substr(0, 1));
        r.redemption_year = std::string(line.substr(1, 4));
        // Going through a number drops the leading zero, so "06" becomes "6".
        r.redemption_month = std::to_string(std::stoi(std::string(line.substr(5, 2))));
        r.issue_year = std::string(line.substr(7, 4));
        for (std::size_t m = 0; m < 12; ++m) {
            // January's field starts at 11 and December's at 77, so a full line has 83 characters.
            // A field cut short by the line's end counts as blank.
            const std::size_t at = 11 + 6 * m;
            const std::string f = at + 6 <= line.size() ? std::string(line.substr(at, 6)) : "      ";
            // The two text forms must be caught before std::stol, which throws on them. Digits
            // such as "001252" read as 1252 and become "12.52".
            if (f == "NO PAY")
                r.amounts[m] = "0.00";
            else if (f == "      ")
                r.amounts[m] = "null";
            else
                r.amounts[m] = dollars_of(std::stol(f));
        }
        r.src_line_nbr = line_no;
        out.push_back(r);
    }
    return out;
}

std::vector<ApiRecord>
made_records(const std::string &period, int first_issue_year, int last_issue_year,
             const std::function<long(int k, int issue_year, int issue_month)> &cents_of)
{
    std::vector<ApiRecord> out;
    const int year = std::stoi(period.substr(0, 4)), month = std::stoi(period.substr(5, 2));
    int line = 0;
    for (int k = 0; k < 6; ++k) {
        // Months counted from zero let the period run over a year's end: "2026-12" gives 24323 for
        // k = 0, and k = 1 gives 24324, which is year 2027, month 1.
        const int n = year * 12 + month - 1 + k;
        for (int iy = last_issue_year; iy >= first_issue_year; --iy) {
            ApiRecord r;
            r.redemp_period = period;
            r.redemption_year = std::to_string(n / 12);
            r.redemption_month = std::to_string(n % 12 + 1);
            r.issue_year = std::to_string(iy);
            for (int m = 0; m < 12; ++m) {
                const long c = cents_of(k, iy, m + 1);
                r.amounts[static_cast<std::size_t>(m)] = c < 0 ? "null" : dollars_of(c);
            }
            r.src_line_nbr = ++line;
            out.push_back(r);
        }
    }
    return out;
}

// The handler captures this, so the object must stay where it is while the server runs. Being the
// last member, server_ is also built after everything the handler reads.
FakeTreasury::FakeTreasury(std::vector<ApiRecord> records, int page_size)
    : records_(std::move(records)), page_size_(page_size),
      server_([this](const HttpRequest &r) { return answer(r); })
{
}

HttpReply FakeTreasury::answer(const HttpRequest &r)
{
    HttpReply reply;
    if (r.target.substr(0, r.target.find('?')) != kPath) {
        reply.status = 404;
        reply.reason = "Not Found";
        reply.body = R"({"error":"Invalid Query Param","message":"No such endpoint"})";
        return reply;
    }
    const std::string filter = parameter(r.target, "filter");
    const std::string sort = parameter(r.target, "sort");
    std::vector<ApiRecord> chosen;
    std::string period_wanted;
    // The prefix is 17 characters long and the period after it 7, as in "2026-12". Without this
    // filter the records of every period qualify.
    if (auto at = filter.find("redemp_period:eq:"); at != std::string::npos)
        period_wanted = filter.substr(at + 17, 7);
    const bool only_n = filter.find("series_cd:eq:N") != std::string::npos;
    for (const ApiRecord &rec : records_)
        if ((period_wanted.empty() || rec.redemp_period == period_wanted) &&
            (!only_n || rec.series_cd == "N"))
            chosen.push_back(rec);

    if (sort == "-redemp_period") {
        // Checked only for this question, so a replaced newest reply leaves the page requests
        // alone.
        if (replaced_newest_)
            return *replaced_newest_;
        // Periods written as year, dash and two-digit month sort as text in date order, so the
        // newest comes first.
        std::stable_sort(chosen.begin(), chosen.end(), [](const ApiRecord &a, const ApiRecord &b) {
            return a.redemp_period > b.redemp_period;
        });
        chosen.resize(std::min<std::size_t>(chosen.size(), 1));
        std::string s = "{\"data\":[";
        if (!chosen.empty())
            s += "{\"redemp_period\":\"" + chosen[0].redemp_period + "\"}";
        s += "],\"meta\":{\"count\":" + std::to_string(chosen.size()) +
             ",\"total-count\":" + std::to_string(chosen.size()) + ",\"total-pages\":1},\"links\":{}}";
        reply.body = s;
        return reply;
    }
    const std::string number = parameter(r.target, "page%5Bnumber%5D");
    const std::string size = parameter(r.target, "page%5Bsize%5D");
    const int page = number.empty() ? 1 : std::stoi(number);
    // A request may ask for smaller pages but never gets more than page_size_ records.
    const int per_page = std::min(page_size_, size.empty() ? page_size_ : std::stoi(size));
    // Looked up by page number alone, whatever the filter says and even if the records would not
    // reach that page.
    if (auto it = replaced_pages_.find(page); it != replaced_pages_.end())
        return it->second;
    const long total = static_cast<long>(chosen.size());
    // Rounds up: 250 records at 100 a page make 3 pages, and none make 0.
    const int pages = static_cast<int>((total + per_page - 1) / per_page);
    std::vector<ApiRecord> slice;
    // Page 3 of those 250 runs from index 200 to 249. A page past the last yields an empty data
    // list with the same totals.
    for (long i = static_cast<long>(page - 1) * per_page; i < total && i < static_cast<long>(page) * per_page;
         ++i)
        slice.push_back(chosen[static_cast<std::size_t>(i)]);
    reply.body = page_json(slice, total, pages, page, per_page);
    return reply;
}

} // namespace ee::test
