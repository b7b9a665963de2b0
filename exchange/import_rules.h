#pragma once

// How an import input is read: the lines of a text file, the tokens of an ASCII line and
// what each token stands for, and the lines of a QIF record.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ee::exchange {

// A token starts at one of these characters...
inline constexpr std::string_view kTokenChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.";
// ... and ends before the next of these: blank, comma, slash and tab.
inline constexpr std::string_view kTokenDelimiters = " ,/\t";
// An ASCII line yields at most this many tokens; the rest of the line is ignored.
inline constexpr int kMaxTokens = 4;

// The lines of a text file. A line ends with CR LF, LF or CR, and the line end is no part of the
// line; a last line without a line end counts, an empty rest after the last line end does
// not. A DOS end-of-file mark (Ctrl-Z) ends the text.
std::vector<std::string_view> split_lines(std::string_view text);

// A line as UTF-8: kept as it is when it is UTF-8 already, else read as Windows-1252,
// the code page of the files DOS and Windows programs wrote.
std::string decode_line(std::string_view bytes);

// The bond a line or a record describes, as far as it was recognised (0 or empty: not).
struct ParsedBond {
    std::string serial;
    int denom = 0;
    int issue_month = 0;
    int issue_year = 0;
    bool complete() const { return !serial.empty() && denom != 0 && issue_month != 0 && issue_year != 0; }
};

// Up to kMaxTokens tokens of an ASCII line, in order.
std::vector<std::string> ascii_tokens(std::string_view line);

enum class TokenKind { Denomination, Year, Month, Ignored, MonthYear, Serial };
struct TokenClass {
    TokenKind kind = TokenKind::Ignored;
    int value = 0; // the denomination, the year or the month
    int year = 0;  // MonthYear: the year (value is the month)
};
// What a token stands for; the first rule that applies decides:
//  1. value 50, 75, 100, 200, 500, 1000, 5000 or 10000: the denomination;
//  2. value 1980 to last_offered_year: the issue year;
//  3. value above 79 and at most 99: the issue year 1900 + value;
//  4. "JAN", "Jan" or "jan" (and so on to DEC), or value 1 to 12: the issue month;
//  5. shorter than 4 characters: ignored;
//  6. two digits naming a month, then a year (0190, 011990, 0105);
//  7. a month abbreviation in any letter case, then a year (JAN90, Feb1991, jan05);
//  8. anything else: the serial number.
// The value is the token's leading number (100EE: 100, 50.00: 50, none: 0). The year after
// a month in rules 6 and 7 is a value above 79 and at most 99 (1900 + value), a value from
// 1980 to last_offered_year, or two digits from 00 to the last two digits of
// last_offered_year (2000 + value).
TokenClass classify_token(std::string_view token, int last_offered_year);

// Parses an ASCII line: each token in turn sets its field, a later one overriding an earlier.
ParsedBond parse_ascii_line(std::string_view line, int last_offered_year);

struct QifDate {
    int month = 0;
    int day = 0;
    int year = 0;
};
// The text of a QIF "D" line after the D: month, day and year separated by "/", "-", "."
// or "'", blanks allowed around each part ("1/15/90", "1/15'05", "D1/ 4' 1" without its D).
// A year after an apostrophe is 2000 + its value; a four-digit year is as written; a one- or
// two-digit year after another separator is 1900 + its value from 80 to 99 and 2000 + its
// value from 0 to the last two digits of last_offered_year. Anything else cannot be read.
std::optional<QifDate> parse_qif_date(std::string_view text, int last_offered_year);

// A QIF number: its leading number with thousands separators ("1,000.00") read as one.
double qif_number(std::string_view text);

// The serial as the record's 15-character field holds it: cut to 15 characters, blank-padded.
std::string serial_field(std::string_view serial);

// The record as line_in shows it: "Serial=" + the 15-character serial field + " Denom=" +
// the denomination + " Month=" + the month + " Year=" + the year (numbers without padding).
std::string qif_record_text(const ParsedBond &b);

} // namespace ee::exchange
