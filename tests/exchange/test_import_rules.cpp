#include "exchange/import_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ee::exchange {
namespace {

// Passed in rather than read from the clock, so results do not change with the calendar. It is the
// upper limit for both year forms: 26 and 2026 are accepted, 27 and 2027 are not.
constexpr int kLastOffered = 2026; // today in 2025

ParsedBond parsed_bond(const char *serial, int denom, int month, int year)
{
    ParsedBond b;
    b.serial = serial;
    b.denom = denom;
    b.issue_month = month;
    b.issue_year = year;
    return b;
}

// The four fields an ASCII line gives; it never names a series or a cost.
struct LineFields {
    const char *serial;
    int denom, issue_month, issue_year;
};

struct LineCase {
    const char *line;
    LineFields expected;
};

TEST(AsciiLine, FieldsAreRecognisedByTheirLook)
{
    const std::vector<LineCase> cases = {
        {"C123456789EE 100 JAN 90", {"C123456789EE", 100, 1, 1990}},
        {"100,01/1990,C123456789EE", {"C123456789EE", 100, 1, 1990}}, // 01 is the month, 1990 the year
        {"Q123456789EE 100 MAR 1990", {"Q123456789EE", 100, 3, 1990}},
        {"C987654321EE,03/1990,$100.00", {"C987654321EE", 100, 3, 1990}}, // "$" skipped before a token
        {"Q100000001EE 50.00 0190", {"Q100000001EE", 50, 1, 1990}},
        {"Q100000002EE 75 011990", {"Q100000002EE", 75, 1, 1990}},
        {"Q100000003EE\t200\tFeb1991", {"Q100000003EE", 200, 2, 1991}},
        {"Q100000004EE 500 dec85", {"Q100000004EE", 500, 12, 1985}},
        {"Q100000005EE 100 jan 99", {"Q100000005EE", 100, 1, 1999}},
        // "#" is skipped before a token; 100EE is worth 100.
        {"  ##Q100000006EE 100EE Jun 1988", {"Q100000006EE", 100, 6, 1988}},
        // Years after 1999.
        {"Q200000001EE 100 JAN05", {"Q200000001EE", 100, 1, 2005}},
        {"Q200000002EE 100 0105", {"Q200000002EE", 100, 1, 2005}},
        {"Q200000003EE 100 5 2005", {"Q200000003EE", 100, 5, 2005}},
        {"Q200000004EE 100 122026", {"Q200000004EE", 100, 12, 2026}},
        {"Q200000005EE 100 Mar00", {"Q200000005EE", 100, 3, 2000}},
        // A later token overrides an earlier one for the same field.
        {"SERIALONE SERIALTWO 100 0190", {"SERIALTWO", 100, 1, 1990}},
        // Only four tokens are read: the serial given fifth is lost.
        {"100 JAN 1990 1 Q123456789EE", {"", 100, 1, 1990}},
        // 1,000 is January and an ignored 000: no thousands separators for denominations.
        {"Q300000001EE 1,000 1990", {"Q300000001EE", 0, 1, 1990}},
        // Two characters are too short for a serial.
        {"AB 100 JAN 1990", {"", 100, 1, 1990}},
        // January is no month: its rest holds no year, so it is a serial.
        {"January 100 1990 3", {"January", 100, 3, 1990}},
        // 79 and 1979 are no years (1979, four characters long, becomes the serial); a two-digit
        // year past next year's digits is none either.
        {"Q400000001EE 100 JAN 79", {"Q400000001EE", 100, 1, 0}},
        {"Q400000002EE 100 JAN 1979", {"1979", 100, 1, 0}},
        {"Q400000003EE 100 JAN27", {"JAN27", 100, 0, 0}},
        {"Q400000004EE 100 jAN 1990", {"Q400000004EE", 100, 0, 1990}}, // only JAN, Jan and jan
        {"Q400000005EE 100 JAN 2027", {"2027", 100, 1, 0}},
        // A decimal is no month, and a month with a year before 1980 is no date: the lines
        // lack their required fields.
        {"Q400000006EE 100 5.5 1990", {"Q400000006EE", 100, 0, 1990}},
        {"Q400000007EE 100 JAN79", {"JAN79", 100, 0, 0}},
        {"Q400000008EE 100 0179", {"0179", 100, 0, 0}},
        // The line end is no part of a token.
        {"Q500000001EE 100 JAN 1990\r", {"Q500000001EE", 100, 1, 1990}},
        {"", {"", 0, 0, 0}},
        {"-- $$ ##", {"", 0, 0, 0}},
    };
    for (const auto &c : cases) {
        std::string line = c.line;
        if (!line.empty() && line.back() == '\r')
            line = std::string(split_lines(line).at(0));
        ParsedBond b = parse_ascii_line(line, kLastOffered);
        EXPECT_EQ(b.serial, c.expected.serial) << c.line;
        EXPECT_EQ(b.denom, c.expected.denom) << c.line;
        EXPECT_EQ(b.issue_month, c.expected.issue_month) << c.line;
        EXPECT_EQ(b.issue_year, c.expected.issue_year) << c.line;
    }
}

TEST(AsciiLine, TokensStartAtTokenCharactersAndEndAtDelimiters)
{
    // "$" and "#" are skipped before a token, while "-" may stand inside one, as in A-1. The
    // comma, the slash and blanks end a token.
    EXPECT_EQ(ascii_tokens("  $100.00,#A-1/b  c"), (std::vector<std::string>{"100.00", "A-1", "b", "c"}));
    EXPECT_EQ(ascii_tokens("a b c d e f"), (std::vector<std::string>{"a", "b", "c", "d"}));
    // A run of delimiters gives no empty tokens, so an empty column leaves no trace in the result.
    EXPECT_EQ(ascii_tokens("a,,,b"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ascii_tokens("$$$"), std::vector<std::string>{});
}

TEST(AsciiLine, RulesApplyInTheirOrder)
{
    struct Case {
        const char *token;
        TokenKind kind;
        int value;
        int year;
    };
    const std::vector<Case> cases = {
        {"50", TokenKind::Denomination, 50, 0},
        {"10000", TokenKind::Denomination, 10000, 0},
        {"100EE", TokenKind::Denomination, 100, 0},
        {"1980", TokenKind::Year, 1980, 0},
        {"2026", TokenKind::Year, 2026, 0},
        {"80", TokenKind::Year, 1980, 0},
        {"99", TokenKind::Year, 1999, 0},
        {"12", TokenKind::Month, 12, 0},
        {"01", TokenKind::Month, 1, 0},
        {"Dec", TokenKind::Month, 12, 0},
        {"13", TokenKind::Ignored, 0, 0},
        {"0.5", TokenKind::Ignored, 0, 0},
        {"5.5", TokenKind::Ignored, 0, 0},
        {"JAN79", TokenKind::Serial, 0, 0},
        {"0179", TokenKind::Serial, 0, 0},
        {"0180", TokenKind::MonthYear, 1, 1980},
        {"1299", TokenKind::MonthYear, 12, 1999},
        {"0580", TokenKind::MonthYear, 5, 1980},
        {"1305", TokenKind::Serial, 0, 0},
        {"SEP1999", TokenKind::MonthYear, 9, 1999},
        {"SEP2000", TokenKind::MonthYear, 9, 2000},
        {"sep26", TokenKind::MonthYear, 9, 2026},
        {"JAN5", TokenKind::Serial, 0, 0},
        {"0199X", TokenKind::MonthYear, 1, 1999},
    };
    for (const auto &c : cases) {
        TokenClass t = classify_token(c.token, kLastOffered);
        EXPECT_EQ(t.kind, c.kind) << c.token;
        EXPECT_EQ(t.value, c.value) << c.token;
        EXPECT_EQ(t.year, c.year) << c.token;
    }
}

TEST(TextLines, EndWithCrLfLfOrCrAndNeverCarryTheLineEnd)
{
    EXPECT_EQ(split_lines("a\r\nb\nc"), (std::vector<std::string_view>{"a", "b", "c"}));
    EXPECT_EQ(split_lines("a\rb\rc\r"), (std::vector<std::string_view>{"a", "b", "c"}));
    EXPECT_EQ(split_lines("a\r\rb"), (std::vector<std::string_view>{"a", "", "b"}));
    EXPECT_EQ(split_lines("a\n\rb\r\nc\rd\n"), (std::vector<std::string_view>{"a", "", "b", "c", "d"}));
    EXPECT_EQ(split_lines("a\r\n\r\nb\r\n"), (std::vector<std::string_view>{"a", "", "b"}));
    EXPECT_EQ(split_lines("a\r\nb\r\n\x1A"), (std::vector<std::string_view>{"a", "b"}));
    EXPECT_TRUE(split_lines("").empty());
}

TEST(TextLines, Windows1252BytesAreReadAsSuchAndUtf8IsKept)
{
    // E9 on its own is not valid UTF-8, so it is read as Windows-1252 and becomes C3 A9. Input
    // that already is valid UTF-8 has to stay as it is, or its bytes would be encoded a second
    // time.
    EXPECT_EQ(decode_line("Caf\xE9"), "Caf\xC3\xA9");
    EXPECT_EQ(decode_line("Caf\xC3\xA9"), "Caf\xC3\xA9");
}

TEST(QifDate, ReadsEveryStyleInTheOrderAsked)
{
    struct Case {
        const char *text;
        bool day_first;
        int month;
        int year; // 0: cannot be read
    };
    const std::vector<Case> cases = {
        // Quicken's slashes and apostrophes, month first.
        {"1/15/90", false, 1, 1990},
        {"12/31/85", false, 12, 1985},
        {"1/15'05", false, 1, 2005},
        {"1/ 4' 1", false, 1, 2001},
        {" 6/ 1'99", false, 6, 2099}, // an apostrophe means the 2000s
        {"01/15/2005", false, 1, 2005},
        {"1-15-2005", false, 1, 2005},
        {"1/15/90  ", false, 1, 1990},
        // The same texts day first.
        {"15/1/90", true, 1, 1990},
        {"1/15/90", true, 0, 0}, // no month 15
        {"01.07.1993", true, 7, 1993},
        {"01.07.1993", false, 1, 1993},
        {"15.01.1990", true, 1, 1990},
        {"15.01.1990", false, 0, 0},
        // Year first, whatever the order asked.
        {"2003-01-02", false, 1, 2003},
        {"2003-01-02", true, 1, 2003},
        {"2003/01/02", true, 1, 2003},
        {"2003.12.02", false, 12, 2003},
        {"20030102", true, 1, 2003},
        {"20031302", false, 0, 0},
        {"2003-01/02", false, 0, 0},
        // Two-digit years: 80-99 the 1900s, 00 to next year's digits the 2000s, the years between
        // the 1900s (refused later by the year check, not here).
        {"3/1/26", false, 3, 2026},
        {"3/1/00", false, 3, 2000},
        {"3/1/27", false, 3, 1927},
        {"3/1/79", false, 3, 1979},
        {"3/1/80", false, 3, 1980}, // exactly at the pivot
        {"1/15/1975", false, 1, 1975},
        // Not dates.
        {"13/1/90", false, 0, 0},
        {"1/32/90", false, 0, 0},
        {"13/13/90", true, 0, 0},
        {"1/15/199", false, 0, 0},
        {"1/15", false, 0, 0},
        {"", false, 0, 0},
        {"1/15/90 junk", false, 0, 0},
        {"Jan 15 1990", false, 0, 0},
        {"Groceries", false, 0, 0},
    };
    for (const auto &c : cases) {
        auto d = parse_qif_date(c.text, kLastOffered, c.day_first);
        if (c.year == 0) {
            EXPECT_FALSE(d.has_value()) << c.text << (c.day_first ? " day first" : "");
            continue;
        }
        ASSERT_TRUE(d.has_value()) << c.text << (c.day_first ? " day first" : "");
        EXPECT_EQ(d->month, c.month) << c.text;
        EXPECT_EQ(d->year, c.year) << c.text;
    }
}

TEST(QifNumber, ReadsNumbersAsWritten)
{
    const std::vector<std::pair<const char *, double>> cases = {
        {"25", 25},
        {"25.00", 25},
        {"25,00", 25}, // a decimal comma
        {"12,50", 12.5},
        {"1.000,00", 1000},
        {"1.234.567,89", 1234567.89},
        {"1,000.50", 1000.5},
        {"1,000", 1000},
        {"2,500.00", 2500}, // thousands separators
        {"25,000000", 25},
        {"1,5", 1.5},
        {"25,000", 25000}, // three digits: a thousands group
        {"-1.234,50", -1234.5},
        {" 50 ", 50},
        {"", 0},
        {"1.00,00", 1}, // a point that groups nothing: the comma is taken for a thousands separator
    };
    for (const auto &[text, value] : cases)
        EXPECT_DOUBLE_EQ(qif_number(text), value) << text;
}

TEST(QifRecord, ShowsTheFieldsWithoutPadding)
{
    EXPECT_EQ(qif_record_text(parsed_bond("C123456789EE", 100, 1, 1990)),
              "Serial=C123456789EE    Denom=100 Month=1 Year=1990");
    EXPECT_EQ(qif_record_text(parsed_bond("A_SERIAL_OF_20_CHARS", 50, 12, 2005)),
              "Serial=A_SERIAL_OF_20_ Denom=50 Month=12 Year=2005");
}

} // namespace
} // namespace ee::exchange
