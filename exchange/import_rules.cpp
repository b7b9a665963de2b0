/*
 * Turns the lines of an ASCII list and the dates and numbers of QIF records into bond fields. An
 * ASCII line is cut by ascii_tokens, each token is judged by classify_token, and parse_ascii_line
 * gathers the results; the series must be known first, which series_of_ascii_line can settle from
 * the raw line. A QIF date is split into parts before day and month are told apart, so a caller
 * can choose the order in between. Nothing here keeps state, and unreadable input comes back as 0,
 * an empty field or nullopt.
 */
#include "exchange/import_rules.h"

#include "core/bond_file.h"
#include "core/calendar.h"
#include "core/rate_table.h"
#include "core/text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ee::exchange {

namespace {

constexpr char kCtrlZ = '\x1A';

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// A number assigned to a whole-number field rounds half to even.
int whole(double v)
{
    // nearbyint follows the current rounding mode, which is to nearest even unless changed: 1990.5
    // becomes 1990.
    return static_cast<int>(std::nearbyint(v));
}

bool is_whole(double v)
{
    return std::floor(v) == v;
}

// The years a token can name for a series: its first issue year (1980 for Series EE, whose
// two-digit years above 79 are the 1980s) to its last, or to the last year offered.
struct YearRange {
    int first = kFirstIssueYear;
    int last = 0;
    int two_digits_above = 79; // a two-digit value above it and at most 99 is 1900 + value
};

YearRange years_of(Series s, int last_offered_year)
{
    if (s == Series::EE)
        return YearRange{kFirstIssueYear, last_offered_year, 79};
    const SeriesFacts &f = series_facts(s);
    YearRange r;
    r.first = f.first_issue.year;
    // A series without a last issue is open to the last year offered; a closed one stops at
    // whichever year is earlier.
    r.last = f.last_issue ? std::min(f.last_issue->year, last_offered_year) : last_offered_year;
    // A first issue year of 1941 gives 40, so 41 is the lowest two-digit value read as 19yy. For a
    // series begun in 2000 or later the default of 79 stays.
    if (f.first_issue.year < 2000)
        r.two_digits_above = f.first_issue.year - 1901;
    return r;
}

// The year written after a month in a month-and-year token, or 0 when the rest is none.
int year_after_month(std::string_view rest, int last_offered_year, const YearRange &years)
{
    const double v = val(rest);
    if (v > years.two_digits_above && v <= 99)
        return 1900 + whole(v);
    if (v >= years.first && v <= years.last)
        return whole(v);
    // The exact length matters here, as the tests above look only at the leading number. With 2024
    // as the last year offered, the "05" of "0105" gives 2005, while the "05EE" of "0105EE" gives
    // 0 and leaves the token to be a serial.
    if (rest.size() == 2 && is_digit(rest[0]) && is_digit(rest[1]) && v <= last_offered_year % 100)
        return 2000 + whole(v);
    return 0;
}

// 1..12 when the text is JAN .. DEC in one of the three forms "JAN", "Jan", "jan".
int month_name(std::string_view token)
{
    if (token.size() != 3)
        return 0;
    for (int m = 1; m <= 12; ++m) {
        std::string_view a = month_abbrev(m);
        // Adding 32 turns an ASCII capital into its small letter, so this relies on month_abbrev
        // giving capitals. A mixed form such as "jAN" matches none of the three.
        std::string title{a[0], static_cast<char>(a[1] + 32), static_cast<char>(a[2] + 32)};
        if (token == a || token == title || token == lower(a))
            return m;
    }
    return 0;
}

int month_abbrev_any_case(std::string_view three)
{
    std::string u = upper(three);
    for (int m = 1; m <= 12; ++m)
        if (u == month_abbrev(m))
            return m;
    return 0;
}

// The series a serial names by its last letters, if any.
std::optional<Series> series_named_by(std::string_view serial)
{
    const std::string s = upper(trim(serial));
    // EE has to be tested before E, because a serial ending in EE ends in E as well.
    if (s.ends_with("EE"))
        return Series::EE;
    if (s.ends_with("I"))
        return Series::I;
    if (s.ends_with("E"))
        return Series::E;
    return std::nullopt;
}

} // namespace

// The views point into the caller's text, which must outlive them. The cut at the first Ctrl-Z
// comes before the split, so a mark in the middle of a line keeps what stands before it as the
// last line.
std::vector<std::string_view> split_lines(std::string_view text)
{
    if (auto z = text.find(kCtrlZ); z != std::string_view::npos)
        text = text.substr(0, z);
    std::vector<std::string_view> lines;
    TextLines reader(text);
    for (std::string_view line; reader.next(line);)
        lines.push_back(line);
    return lines;
}

std::string decode_line(std::string_view bytes)
{
    // The choice is made for each line by itself, so one file may mix both encodings. Plain ASCII
    // is valid UTF-8 and passes unchanged.
    if (is_utf8(bytes))
        return std::string(bytes);
    return from_1252(bytes);
}

std::vector<std::string> ascii_tokens(std::string_view line)
{
    std::vector<std::string> tokens;
    std::size_t pos = 0;
    while (static_cast<int>(tokens.size()) < kMaxTokens) {
        // Characters that cannot start a token are skipped, but once a token has begun only a
        // delimiter ends it: "(C-123,100" gives "C-123" and "100".
        std::size_t start = line.find_first_of(kTokenChars, pos);
        if (start == std::string_view::npos)
            break;
        std::size_t end = line.find_first_of(kTokenDelimiters, start + 1);
        if (end == std::string_view::npos) {
            tokens.emplace_back(line.substr(start));
            break;
        }
        tokens.emplace_back(line.substr(start, end - start));
        pos = end + 1;
    }
    return tokens;
}

TokenClass classify_token(std::string_view token, int last_offered_year, Series series)
{
    const double v = val(token);
    // Denominations come before years, so for a series whose two-digit years start at 41, a 50
    // that is one of its denominations is never read as 1950. The lower bound of 25 leaves a 10 to
    // the month rule.
    for (int d : series_facts(series).denominations)
        if (v == d && d >= 25)
            return {TokenKind::Denomination, d, 0};
    const YearRange years = years_of(series, last_offered_year);
    if (v >= years.first && v <= years.last)
        return {TokenKind::Year, whole(v), 0};
    if (v > years.two_digits_above && v <= 99)
        return {TokenKind::Year, 1900 + whole(v), 0};
    if (int m = month_name(token); m != 0)
        return {TokenKind::Month, m, 0};
    // Without the whole-number test "1.5" would be rounded to month 2; with it the token goes on
    // to be ignored as too short.
    if (v >= 1 && v <= 12 && is_whole(v))
        return {TokenKind::Month, whole(v), 0};
    // Past this test the token has at least four characters, which the indexing and the substr
    // calls below depend on.
    if (length_1252(token) < 4)
        return {TokenKind::Ignored, 0, 0};
    // Two leading digits that name a month are not enough: "1234567" gives month 12, but "34567"
    // is no year, so the token falls through and ends as a serial.
    if (is_digit(token[0]) && is_digit(token[1])) {
        int m = (token[0] - '0') * 10 + (token[1] - '0');
        if (m >= 1 && m <= 12)
            if (int y = year_after_month(token.substr(2), last_offered_year, years); y != 0)
                return {TokenKind::MonthYear, m, y};
    }
    if (int m = month_abbrev_any_case(token.substr(0, 3)); m != 0)
        if (int y = year_after_month(token.substr(3), last_offered_year, years); y != 0)
            return {TokenKind::MonthYear, m, y};
    return {TokenKind::Serial, 0, 0};
}

Series series_of_serial(std::string_view serial, Series chosen)
{
    return series_named_by(serial).value_or(chosen);
}

Series import_series(const ParsedBond &b, Series chosen)
{
    return b.series ? *b.series : series_of_serial(b.serial, chosen);
}

Series series_of_ascii_line(std::string_view line, Series chosen)
{
    for (const std::string &t : ascii_tokens(line)) {
        // classify_token cannot be used yet, since it needs the series sought here. The digit test
        // keeps a word such as "JUNE" from naming Series E by its last letter.
        if (length_1252(t) < 4 || t.find_first_of("0123456789") == std::string::npos)
            continue;
        if (const auto s = series_named_by(t))
            return *s;
    }
    return chosen;
}

ParsedBond parse_ascii_line(std::string_view line, int last_offered_year, Series series)
{
    ParsedBond b;
    // "C123456789EE 100 1/90" splits into four tokens, which set the serial, denomination 100,
    // month 1 and year 1990. Slashes delimit too, so a full date takes three of the four tokens,
    // and its day, say 15, is ignored as too short.
    for (const std::string &t : ascii_tokens(line)) {
        TokenClass c = classify_token(t, last_offered_year, series);
        switch (c.kind) {
        case TokenKind::Denomination:
            b.denom = c.value;
            break;
        case TokenKind::Year:
            b.issue_year = c.value;
            break;
        case TokenKind::Month:
            b.issue_month = c.value;
            break;
        case TokenKind::MonthYear:
            b.issue_month = c.value;
            b.issue_year = c.year;
            break;
        case TokenKind::Serial:
            b.serial = t;
            break;
        case TokenKind::Ignored:
            break;
        }
    }
    return b;
}

std::optional<QifDateParts> split_qif_date(std::string_view text, int last_offered_year)
{
    std::size_t i = 0;
    auto blanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
    };
    // Digits at i: their value and count (0 when none; at most nine are taken as a part).
    auto number = [&](int &value) {
        blanks();
        int n = 0;
        value = 0;
        // Stopping at nine digits keeps the value within an int. A tenth digit stays unread and
        // makes the separator or end test that follows fail.
        while (i < text.size() && is_digit(text[i]) && n < 9) {
            value = value * 10 + (text[i] - '0');
            ++i;
            ++n;
        }
        return n;
    };
    auto separator = [&](char &sep) {
        blanks();
        if (i >= text.size())
            return false;
        sep = text[i];
        if (sep != '/' && sep != '-' && sep != '.' && sep != '\'')
            return false;
        ++i;
        return true;
    };
    auto at_end = [&] {
        blanks();
        return i == text.size();
    };

    QifDateParts d;
    int a = 0;
    const int a_digits = number(a);
    if (a_digits == 8) {
        if (!at_end())
            return std::nullopt;
        // 20030102 / 100 % 100 is month 1, % 100 is day 2 and / 10000 is year 2003.
        d = QifDateParts{a / 100 % 100, a % 100, a / 10000, true, 0};
    } else {
        if ((a_digits != 4 && (a_digits < 1 || a_digits > 2)) || !separator(d.separator))
            return std::nullopt;
        char sep2 = 0;
        int b = 0;
        int c = 0;
        const int b_digits = number(b);
        if (b_digits < 1 || b_digits > 2 || !separator(sep2))
            return std::nullopt;
        const int c_digits = number(c);
        if (!at_end())
            return std::nullopt;
        if (a_digits == 4) {
            // A year-first date must use the same separator twice, and no apostrophe. Dates with
            // the year last may mix them, as "1/15'05" does.
            if (c_digits < 1 || c_digits > 2 || d.separator == '\'' || sep2 == '\'' || d.separator != sep2)
                return std::nullopt;
            d.year_first = true;
            d.year = a;
            d.first = b;
            d.second = c;
        } else {
            d.first = a;
            d.second = b;
            // Four digits are tested before the apostrophe, so "1/15'2005" is 2005 and has no 2000
            // added. With 2024 as the last year offered, 24 after a slash becomes 2024, 25 becomes
            // 1925 and 90 becomes 1990.
            if (c_digits == 4)
                d.year = c;
            else if (c_digits < 1 || c_digits > 2)
                return std::nullopt;
            else if (sep2 == '\'')
                d.year = 2000 + c;
            else if (c >= 80 || c > last_offered_year % 100)
                d.year = 1900 + c;
            else
                d.year = 2000 + c;
        }
    }
    if (d.year_first) {
        if (d.first < 1 || d.first > 12 || d.second < 1 || d.second > 31)
            return std::nullopt;
    } else if (d.first < 1 || d.first > 31 || d.second < 1 || d.second > 31 ||
               (d.first > 12 && d.second > 12)) {
        return std::nullopt;
    }
    return d;
}

std::optional<QifDate> qif_date_of(const QifDateParts &parts, bool day_first)
{
    QifDate d;
    d.year = parts.year;
    if (parts.year_first || !day_first) {
        d.month = parts.first;
        d.day = parts.second;
    } else {
        d.day = parts.first;
        d.month = parts.second;
    }
    // Only the upper bound needs a test, as split_qif_date lets no part below 1 through. "1/15/90"
    // read day first has month 15 and gives none.
    if (d.month > 12)
        return std::nullopt;
    return d;
}

std::optional<QifDate> parse_qif_date(std::string_view text, int last_offered_year, bool day_first)
{
    auto parts = split_qif_date(text, last_offered_year);
    return parts ? qif_date_of(*parts, day_first) : std::nullopt;
}

double qif_number(std::string_view text)
{
    const std::string t = trim(text);
    const std::size_t comma = t.rfind(',');
    // The last comma is a decimal comma when digits follow it to the end, as many as a
    // thousands group never has (any but three), and no point comes after it...
    std::size_t digits_after = 0;
    bool decimal_comma = comma != std::string::npos;
    // Without a comma, comma + 1 wraps to 0, but decimal_comma is already false and the loop does
    // not run.
    for (std::size_t k = comma + 1; decimal_comma && k < t.size(); ++k, ++digits_after)
        decimal_comma = is_digit(t[k]);
    decimal_comma = decimal_comma && digits_after > 0 && digits_after != 3;
    // ... and every point before it groups thousands: three digits, then a point or a comma.
    for (std::size_t at = t.find('.'); decimal_comma && at != std::string::npos; at = t.find('.', at + 1)) {
        const std::size_t next = t.find_first_of(".,", at + 1);
        // In "1.234,56" the point is at 1 and the comma at 5, exactly four on, with three digits
        // between, so the point groups thousands. In "1.5,25" the gap is too short, and the comma
        // is no longer taken as decimal.
        bool group = at < comma && next == at + 4;
        for (std::size_t k = at + 1; group && k < next; ++k)
            group = is_digit(t[k]);
        decimal_comma = group;
    }
    std::string out;
    out.reserve(t.size());
    for (std::size_t k = 0; k < t.size(); ++k) {
        // The decimal comma becomes the point that val reads, and grouping marks are dropped:
        // "1.234,56" becomes "1234.56". When there is no decimal comma, points are kept and every
        // comma goes.
        if (decimal_comma && k == comma)
            out += '.';
        else if (t[k] != ',' && !(decimal_comma && t[k] == '.'))
            out += t[k];
    }
    return val(out);
}

std::string serial_field(std::string_view serial)
{
    // The width is applied in Windows-1252, where a character is one byte, and the result turned
    // back into UTF-8, so an accented letter takes one place of the 15.
    return from_1252(fixed_1252(serial, kSerialWidth));
}

// Fields that were not recognised still appear, as 0 or a blank serial, so each record shows the
// same four parts. The GBonds reader uses this text too, where a bad denomination shows as
// "Denom=-1".
std::string qif_record_text(const ParsedBond &b)
{
    // The masks "#####", "##" and "####" have no forced digits and pad nothing.
    return "Serial=" + serial_field(b.serial) + " Denom=" + std::to_string(b.denom) +
           " Month=" + std::to_string(b.issue_month) + " Year=" + std::to_string(b.issue_year);
}

} // namespace ee::exchange
