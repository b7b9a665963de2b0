/*
 * Checks the core helpers for money, Windows-1252 text, dates and shared lookups by calling them
 * on fixed inputs and comparing the results with literal answers. Amounts travel as whole cents:
 * stored floats and doubles are turned into cents, added or scaled, then formatted, and an amount
 * of $10^15 or more in size becomes kOutOfRange and prints as stars. Several tests feed a result
 * back through the opposite conversion, so a pair such as cents_of and to_stored, or from_1252 and
 * to_1252, has to change together. The last money test compares the cent conversions with a second
 * calculation written here, which shares no code with them.
 */
#include "core/bond_file.h"
#include "core/calendar.h"
#include "core/colours.h"
#include "core/money.h"
#include "core/period_banner.h"
#include "core/text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace ee;

namespace {

// stored is an amount in dollars; cents is the whole number of cents it must become, or
// kOutOfRange.
struct CentsCase {
    float stored;
    Cents cents;
};

class CentsOf : public ::testing::TestWithParam<CentsCase> {};

// Runs once per CentsCase. Rounding works on the shortest decimal that reads back as the same
// float: 1.005f lies slightly below 1.005, yet its shortest form is 1.005, so 100.5 cents becomes
// 101. Multiplying the float by 100 and rounding would not be a fair substitute.
TEST_P(CentsOf, TakesTheShortestDecimalAndRoundsHalfAway)
{
    EXPECT_EQ(cents_of(GetParam().stored), GetParam().cents) << GetParam().stored;
}

// 123456.785f shows the other side of the shortest-decimal rule. Floats of this size are 1/128
// apart, so it is held as 123456.78125, whose shortest form is 123456.78. The half cent in the
// literal is gone before cents_of sees it, and the answer is 12345678.
INSTANTIATE_TEST_SUITE_P(
    Amounts, CentsOf,
    ::testing::Values(
        CentsCase{25.05f, 2505}, CentsCase{0.1f, 10}, CentsCase{0.0f, 0}, CentsCase{-0.0f, 0},
        // 0.285f is 0.28499999642...: the shortest form 0.285 rounds up, the float itself would not.
        CentsCase{0.285f, 29}, CentsCase{1.005f, 101}, CentsCase{0.005f, 1}, CentsCase{-0.005f, -1},
        CentsCase{-17.2f, -1720}, CentsCase{10432.0f, 1043200}, CentsCase{0.004f, 0},
        CentsCase{123456.785f, 12345678}, CentsCase{1e-30f, 0}, CentsCase{3e9f, 300000000000},
        // The largest float under $10^15 is shown; the next one, every float after it and
        // what is no number are out of range (1.7e38 once overflowed 128 bits).
        CentsCase{999999986991104.0f, 99999998699110400}, CentsCase{1000000054099968.0f, kOutOfRange},
        CentsCase{-1000000054099968.0f, kOutOfRange}, CentsCase{1.7e38f, kOutOfRange},
        CentsCase{-std::numeric_limits<float>::max(), kOutOfRange},
        CentsCase{std::numeric_limits<float>::quiet_NaN(), kOutOfRange},
        CentsCase{std::numeric_limits<float>::infinity(), kOutOfRange},
        CentsCase{-std::numeric_limits<float>::infinity(), kOutOfRange}));

// value_of_50 is the dollar value for a denomination of 50; the expected cents are value_of_50 x
// denom / 50, rounded to a cent.
struct ScaledCase {
    float value_of_50;
    int denom;
    Cents cents;
};

class ScaledCents : public ::testing::TestWithParam<ScaledCase> {};

// Rounding has to come once, after the scaling. For 17.535 and 75 the exact product is 26.3025, so
// 2630; rounding to 17.54 first would give 26.31.
TEST_P(ScaledCents, ScalesTheDecimalExactly)
{
    const ScaledCase &c = GetParam();
    EXPECT_EQ(scaled_cents(c.value_of_50, c.denom), c.cents) << c.value_of_50 << " x " << c.denom;
}

// The range check applies to the scaled result and to its size without the sign. 2^49 dollars
// passes for 50 but doubles to about 1.13 x 10^15 for 100, and -100 is refused in the same way.
// The pairs with 0x7FFFFFFF put the largest int denomination against a huge and a tiny float,
// where the product must neither wrap nor leave a stray cent.
INSTANTIATE_TEST_SUITE_P(
    Amounts, ScaledCents,
    ::testing::Values(ScaledCase{25.05f, 75, 3758},       // 37.575 -> 37.58
                      ScaledCase{52.16f, 10000, 1043200}, // 10432.00
                      ScaledCase{33.6f, 50, 3360}, ScaledCase{16.81f, 100, 3362},
                      ScaledCase{12.345f, 50, 1235}, // half a cent, away from zero
                      ScaledCase{-12.345f, 50, -1235}, ScaledCase{0.01f, 75, 2}, ScaledCase{0.0f, 1000, 0},
                      ScaledCase{25.05f, 5000, 250500}, ScaledCase{99.99f, 10000, 1999800},
                      ScaledCase{0.285f, 50, 29}, ScaledCase{17.535f, 75, 2630}, // 26.3025
                      ScaledCase{std::numeric_limits<float>::quiet_NaN(), 50, kOutOfRange},
                      // 2^49 dollars: in range for $50, past $10^15 for $100
                      ScaledCase{562949953421312.0f, 50, 56294995342131200},
                      ScaledCase{562949953421312.0f, 100, kOutOfRange},
                      ScaledCase{562949953421312.0f, -100, kOutOfRange},
                      ScaledCase{1.7e38f, 10000, kOutOfRange}, ScaledCase{3.4e38f, 0x7FFFFFFF, kOutOfRange},
                      ScaledCase{1e-30f, 0x7FFFFFFF, 0}));

// format_dollars_cents writes no zero before the point ($.50), while format_plain does (0.50). In
// both the minus sign comes first, ahead of any dollar sign.
TEST(Money, Formats)
{
    EXPECT_EQ(format_dollars_cents(0), "$.00");
    EXPECT_EQ(format_dollars_cents(50), "$.50");
    EXPECT_EQ(format_dollars_cents(5), "$.05");
    EXPECT_EQ(format_dollars_cents(3758), "$37.58");
    EXPECT_EQ(format_dollars_cents(-500), "-$5.00");
    EXPECT_EQ(format_dollars_cents(-50), "-$.50");
    EXPECT_EQ(format_dollars_cents(1043200), "$10432.00");
    // kMoneyLimit is in cents and is itself out of range, so kMoneyLimit - 1 is the largest amount
    // that still prints as digits. The same holds below zero.
    EXPECT_EQ(format_dollars_cents(kMoneyLimit - 1), "$999999999999999.99");
    EXPECT_EQ(format_dollars_cents(-kMoneyLimit + 1), "-$999999999999999.99");
    EXPECT_EQ(format_plain(kMoneyLimit - 1), "999999999999999.99");
    // The width is a minimum: $37.58 has six characters and gets three spaces on the left. The
    // 19-character amount on the next line is printed whole, since cutting digits would show a
    // wrong sum.
    EXPECT_EQ(format_dollars_cents(3758, 9), "   $37.58");
    EXPECT_EQ(format_dollars_cents(kMoneyLimit - 1, 9), "$999999999999999.99");
    // Out of range: stars, filling the field's width where there is one.
    for (Cents c :
         {kOutOfRange, -kMoneyLimit, std::numeric_limits<Cents>::min(), std::numeric_limits<Cents>::max()}) {
        // With no width given, format_dollars_cents falls back to nine stars and format_plain to
        // six.
        EXPECT_EQ(format_dollars_cents(c), "*********") << c;
        EXPECT_EQ(format_dollars_cents(c, 11), "***********") << c;
        EXPECT_EQ(format_plain(c), "******") << c;
    }
    EXPECT_EQ(format_whole_dollars(100), "$100");
    // A zero amount leaves the digits out altogether and only the dollar sign remains.
    EXPECT_EQ(format_whole_dollars(0), "$");
    EXPECT_EQ(format_whole_dollars(-25), "-$25");
    EXPECT_EQ(format_plain(1234), "12.34");
    EXPECT_EQ(format_plain(-50), "-0.50");
    EXPECT_EQ(format_plain(0), "0.00");
    EXPECT_EQ(format_plain(100000), "1000.00");
}

// Each mask shows an amount its way and an out-of-range amount as stars of its width.
TEST(Money, Masks)
{
    // c is in cents even for masks without a decimal part. Those masks round to whole dollars,
    // half away from zero: 68750 is $687.50 and shows as 688, -150 shows as -2, and 49 rounds to
    // 0, which leaves only "$" or an empty text.
    struct Case {
        Cents c;
        const char *mask;
        const char *text;
    } cases[] = {
        {2505, "$####.00", "$25.05"},
        {0, "$####.00", "$.00"},
        {-50, "$####.00", "-$.50"},
        {2505, "####.00", "25.05"},
        {0, "####.00", ".00"},
        {-500, "####.00", "-5.00"},
        {68750, "$#######", "$688"},
        {49, "$#######", "$"},
        {-150, "$#######", "-$2"},
        {68650, "########", "687"},
        {0, "#####", ""},
        {-150, "#####", "-2"},
        {kOutOfRange, "$####.00", "********"},
        {kOutOfRange, "####.00", "*******"},
        {-kMoneyLimit, "$#######", "********"},
        {kOutOfRange, "#####", "*****"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(format_mask(k.c, k.mask), k.text) << k.c << " " << k.mask;
    // The mask every screen amount has is format_dollars_cents.
    for (Cents c : {Cents{0}, Cents{5}, Cents{-50}, Cents{1043200}, kMoneyLimit - 1, kOutOfRange})
        EXPECT_EQ(format_mask(c, "$#####.00"), format_dollars_cents(c)) << c;

    // Unlike the masks, the grouped form keeps a zero before the point.
    EXPECT_EQ(format_grouped_dollars(0), "$0.00");
    EXPECT_EQ(format_grouped_dollars(5), "$0.05");
    EXPECT_EQ(format_grouped_dollars(123456), "$1,234.56");
    EXPECT_EQ(format_grouped_dollars(123456789), "$1,234,567.89");
    EXPECT_EQ(format_grouped_dollars(-73456), "-$734.56");
    EXPECT_EQ(format_grouped_dollars(kMoneyLimit - 1), "$999,999,999,999,999.99");
    for (Cents c : {kOutOfRange, -kMoneyLimit, std::numeric_limits<Cents>::min()})
        EXPECT_EQ(format_grouped_dollars(c), "*********") << c;

    // Sums in double carry an out-of-range amount as infinity to whole-dollar cents.
    EXPECT_EQ(to_dollars(2505), 25.05);
    // Infinity survives further additions in double, so a sum holding one out-of-range amount
    // cannot drift back to a plausible figure. The list below relies on this: infinity minus $5.00
    // is still out of range.
    EXPECT_EQ(to_dollars(kOutOfRange), std::numeric_limits<double>::infinity());
    EXPECT_EQ(whole_dollar_cents(687.5), 68800);
    EXPECT_EQ(whole_dollar_cents(-2.5), -300);
    // The range is tested after rounding. 999999999999999.4 rounds down to the last whole dollar
    // under the limit, while the .5 in the list below rounds up to 10^15 and is refused.
    EXPECT_EQ(whole_dollar_cents(999999999999999.4), 99999999999999900);
    for (double d :
         {999999999999999.5, 1e15, -1e300, to_dollars(kOutOfRange) + to_dollars(-500), std::nan("")})
        EXPECT_EQ(whole_dollar_cents(d), kOutOfRange) << d;
}

// Sums and differences saturate at the limit and stay there, whatever is added after.
TEST(Money, SumsSaturate)
{
    const Cents top = kMoneyLimit - 1;
    EXPECT_EQ(add_cents(top, 0), top);
    EXPECT_EQ(add_cents(top, 1), kOutOfRange);
    EXPECT_EQ(add_cents(-top, -1), kOutOfRange);
    EXPECT_EQ(subtract_cents(-top, 1), kOutOfRange);
    // Equal amounts at the edge cancel to 0, because only the result and out-of-range operands
    // saturate, not large operands as such.
    EXPECT_EQ(subtract_cents(-top, -top), 0);
    EXPECT_EQ(add_cents(kOutOfRange, -5000), kOutOfRange);
    EXPECT_EQ(subtract_cents(kOutOfRange, 5000), kOutOfRange);
    // Both operands are already beyond the limit here. Adding them directly would overflow a
    // signed 64-bit integer, which is undefined behaviour in C++, so add_cents must settle the
    // matter without relying on that sum.
    EXPECT_EQ(add_cents(std::numeric_limits<Cents>::max(), std::numeric_limits<Cents>::max()), kOutOfRange);
    EXPECT_EQ(add_cents(std::numeric_limits<Cents>::min(), -1), kOutOfRange);
    // The total leaves the range on the first pass and must stay there through all the later ones,
    // without wrapping round to a number that looks valid.
    Cents total = 0;
    for (int i = 0; i < 32767; ++i)
        total = add_cents(total, cents_of(1.7e38f));
    EXPECT_EQ(format_dollars_cents(total, 10), "**********");
    EXPECT_EQ(add_cents(1234, -1300), -66);
}

// to_stored gives the float nearest to the cents. The loop proves that cents_of recovers the same
// cents for amounts up to $33333.33.
TEST(Money, StoredFloatsAndDollars)
{
    EXPECT_EQ(to_stored(2505), 25.05f);
    EXPECT_EQ(to_stored(-1720), -17.2f);
    EXPECT_EQ(to_stored(0), 0.0f);
    for (Cents c : {1, 99, 2505, 1043200, 3333333})
        EXPECT_EQ(cents_of(to_stored(c)), c) << c;
    // Doubles follow the shortest-decimal rule too. 1.005 is held slightly below its written value
    // and still gives 101.
    EXPECT_EQ(cents_from_dollars(1.005), 101);
    EXPECT_EQ(cents_from_dollars(0.125), 13);
    EXPECT_EQ(cents_from_dollars(-2.5), -250);
    EXPECT_EQ(cents_from_dollars(-0.125), -13);
    EXPECT_EQ(cents_from_dollars(std::nan("")), kOutOfRange);
    EXPECT_EQ(cents_from_dollars(1e15), kOutOfRange);
    EXPECT_EQ(cents_from_dollars(-1e300), kOutOfRange);
    // Doubles of this size are 1/8 apart, so the value is held as ...999.875. Its shortest form
    // ends in .9, which gives 90 cents, not the 88 that rounding .875 would give.
    EXPECT_EQ(cents_from_dollars(999999999999999.9), 99999999999999990);
    // Stored as infinity, which reads back as out of range.
    EXPECT_EQ(to_stored(kOutOfRange), std::numeric_limits<float>::infinity());
    EXPECT_EQ(cents_of(to_stored(-kMoneyLimit)), kOutOfRange);
    // The purchase price is half the denomination: 75 gives $37.50.
    EXPECT_EQ(purchase_price_cents(10000), 500000);
    EXPECT_EQ(purchase_price_cents(75), 3750);
}

TEST(Text1252, EveryByteSurvivesARoundTrip)
{
    // The string starts with a zero byte, so the conversions have to go by the string's length and
    // not stop at a terminator.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    std::string utf8 = from_1252(all);
    EXPECT_TRUE(fits_1252(utf8));
    // The length counts characters, not UTF-8 bytes: each byte of the code page is one character,
    // though those from 0x80 up take two or three bytes in UTF-8.
    EXPECT_EQ(length_1252(utf8), 256u);
    EXPECT_EQ(to_1252(utf8), all);
}

struct ByteChar {
    unsigned char byte;
    const char *utf8;
};

class Text1252Table : public ::testing::TestWithParam<ByteChar> {};

// Checks both directions, so that two matching mistakes in the round trip above cannot hide each
// other.
TEST_P(Text1252Table, MapsTheByteToItsCharacter)
{
    const ByteChar &c = GetParam();
    std::string b(1, static_cast<char>(c.byte));
    EXPECT_EQ(from_1252(b), c.utf8);
    EXPECT_EQ(to_1252(c.utf8), b);
}

// The bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no printable character in the code page. They map
// to the control characters of the same number, which is what lets every byte survive a round
// trip.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Text1252Table,
    ::testing::Values(ByteChar{0x41, "A"}, ByteChar{0x80, "\u20AC"}, ByteChar{0x81, "\u0081"},
                      ByteChar{0x82, "\u201A"}, ByteChar{0x83, "\u0192"}, ByteChar{0x8A, "\u0160"},
                      ByteChar{0x8C, "\u0152"}, ByteChar{0x8D, "\u008D"}, ByteChar{0x8E, "\u017D"},
                      ByteChar{0x8F, "\u008F"}, ByteChar{0x90, "\u0090"}, ByteChar{0x91, "\u2018"},
                      ByteChar{0x96, "\u2013"}, ByteChar{0x99, "\u2122"}, ByteChar{0x9C, "\u0153"},
                      ByteChar{0x9D, "\u009D"}, ByteChar{0x9F, "\u0178"}, ByteChar{0xA0, "\u00A0"},
                      ByteChar{0xE9, "\u00E9"}, ByteChar{0xFF, "\u00FF"}));

TEST(Text1252, CharactersOutsideTheCodePage)
{
    // Each character outside the code page becomes a single ?, although these two take three UTF-8
    // bytes each.
    EXPECT_EQ(to_1252("Jos\u00E9 \u65E5\u672C"), "Jos\xE9 ??");
    EXPECT_FALSE(fits_1252("\u65E5"));
    EXPECT_TRUE(fits_1252("Jos\u00E9 \u20AC"));
    // The literal is split because a \x escape takes in all the hex digits that follow; written
    // together, the b would become part of the escape.
    EXPECT_EQ(to_1252("a\xFF"
                      "b"),
              "a?b")
        << "a malformed byte becomes one ?";
    EXPECT_EQ(to_1252("\xC3"), "?") << "a sequence cut short";
    EXPECT_EQ(length_1252("Jos\u00E9"), 4u);
    // fixed_1252 yields exactly the given number of bytes: it pads with spaces on the right and
    // cuts what is too long.
    EXPECT_EQ(fixed_1252("Jos\u00E9", 6), "Jos\xE9  ");
    EXPECT_EQ(fixed_1252("Jos\u00E9", 3), "Jos");
    EXPECT_EQ(fixed_1252("", 2), "  ");
}

TEST(Text, TrimPadAndCase)
{
    EXPECT_EQ(trim_right("  ab  "), "  ab");
    EXPECT_EQ(trim_left("  ab  "), "ab  ");
    EXPECT_EQ(trim("  ab  "), "ab");
    EXPECT_EQ(trim("   "), "");
    // Widths count characters. This text is five UTF-8 bytes but four characters, so a width of 6
    // adds two spaces.
    EXPECT_EQ(pad_right("Jos\u00E9", 6), "Jos\u00E9  ");
    EXPECT_EQ(pad_left("Jos\u00E9", 6), "  Jos\u00E9");
    // A longer text is returned whole, unlike fixed_1252, which cuts it.
    EXPECT_EQ(pad_right("toolong", 3), "toolong");
    // These two pairs do not follow the fixed distance of 0x20 between small and capital letters.
    // Subtracting it from U+00FF would give U+00DF, a different letter.
    EXPECT_EQ(upper("jos\u00E9 ny \u00FF\u0161"), "JOS\u00C9 NY \u0178\u0160");
    // U+00D7 is the multiplication sign, which sits among the capitals and has no small form, so
    // it must pass through unchanged. U+00DF in the next line likewise stays as it is.
    EXPECT_EQ(lower("JOS\u00C9 \u00D7"), "jos\u00E9 \u00D7");
    EXPECT_EQ(upper("stra\u00DFe"), "STRA\u00DFE");
}

struct ValCase {
    const char *text;
    double value;
};

class Val : public ::testing::TestWithParam<ValCase> {};

// Leading spaces are skipped and reading stops at the first character that cannot continue the
// number, so "1.2.3" gives 1.2. A text with no number, such as "" or "-", gives 0 and no error.
TEST_P(Val, ReadsTheLeadingNumber)
{
    EXPECT_EQ(val(GetParam().text), GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, Val,
                         ::testing::Values(ValCase{"12abc", 12}, ValCase{"", 0}, ValCase{"abc", 0},
                                           ValCase{"  42", 42}, ValCase{"-3.5x", -3.5}, ValCase{"+7", 7},
                                           ValCase{".5", 0.5}, ValCase{"1995", 1995}, ValCase{"12.", 12},
                                           ValCase{"-", 0}, ValCase{"1.2.3", 1.2}, ValCase{" 0010", 10},
                                           ValCase{"5 6", 5}));

// A number that is not negative gets a space where the minus sign would stand.
TEST(Text, StrSigned)
{
    EXPECT_EQ(str_signed(1995), " 1995");
    EXPECT_EQ(str_signed(0), " 0");
    EXPECT_EQ(str_signed(-3), "-3");
}

TEST(Text, WithThousands)
{
    EXPECT_EQ(with_thousands(0), "0");
    EXPECT_EQ(with_thousands(999), "999");
    EXPECT_EQ(with_thousands(1000), "1,000");
    EXPECT_EQ(with_thousands(32767), "32,767");
    EXPECT_EQ(with_thousands(1234567), "1,234,567");
    EXPECT_EQ(with_thousands(-32768), "-32,768");
    EXPECT_EQ(with_thousands(-100), "-100");
}

TEST(Shared, MonthsColoursAndDenominations)
{
    EXPECT_EQ(month_abbrev(1), "JAN");
    EXPECT_EQ(month_abbrev(5), "MAY");
    EXPECT_EQ(month_abbrev(12), "DEC");
    // Months outside 1 to 12 give an empty text.
    EXPECT_EQ(month_abbrev(0), "");
    EXPECT_EQ(month_abbrev(13), "");

    ColourLists c = fill_colour_names();
    // The position in this list is the colour's index, so the order matters as much as the values.
    // Blue is in the highest of the three bytes and red in the lowest: "Red" is 0x000080.
    const std::array<std::pair<const char *, std::uint32_t>, 16> expected{{{"Black", 0x000000},
                                                                           {"Blue", 0x800000},
                                                                           {"Green", 0x008000},
                                                                           {"Cyan", 0x808000},
                                                                           {"Red", 0x000080},
                                                                           {"Magenta", 0x800080},
                                                                           {"Yellow", 0x008080},
                                                                           {"White", 0xC0C0C0},
                                                                           {"Gray", 0x808080},
                                                                           {"Lt Blue", 0xFF0000},
                                                                           {"Lt Green", 0x00FF00},
                                                                           {"Lt Cyan", 0xFFFF00},
                                                                           {"Lt Red", 0x0000FF},
                                                                           {"Lt Magenta", 0xFF00FF},
                                                                           {"Lt Yellow", 0x00FFFF},
                                                                           {"Bright White", 0xFFFFFF}}};
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(c.colour_name[i], expected[i].first) << i;
        EXPECT_EQ(c.colour_value[i], expected[i].second) << i;
        EXPECT_EQ(colour_index(expected[i].second), static_cast<int>(i));
    }
    // A value that matches none of the colours exactly gives -1; no nearest colour is chosen.
    EXPECT_EQ(colour_index(0x123456), -1);

    EXPECT_TRUE(denomination_valid(1979, 25));
    EXPECT_FALSE(denomination_valid(1980, 25));
    EXPECT_TRUE(denomination_valid(1980, 50));
    EXPECT_EQ(denomination_option(50), 0);
    EXPECT_EQ(denomination_option(10000), 7);
    // 25 has no option even though denomination_valid accepts it for 1979, so a caller must expect
    // -1 for a denomination that is otherwise valid.
    EXPECT_EQ(denomination_option(25), -1);
}

TEST(Shared, PeriodBanner)
{
    auto may = period_banner_text(Period::starting(1995, 5));
    EXPECT_EQ(may[0], "Current redemption values");
    EXPECT_EQ(may[1], "starting with MAY, 1995");
    EXPECT_EQ(may[2], "thru OCT, 1995");
    // A period covers six months, so one starting in November ends in April and the end year has
    // to move on to 1996.
    auto nov = period_banner(Period::starting(1995, 11));
    EXPECT_EQ(nov.start.words, "starting with");
    EXPECT_EQ(nov.start.month, "NOV");
    EXPECT_EQ(nov.end.words, "thru");
    EXPECT_EQ(nov.end.month, "APR");
    EXPECT_EQ(nov.end.year, 1996);
}

TEST(Dates, DayNumbersAndText)
{
    // Day 0 is 30 December 1899, and earlier dates have negative numbers.
    EXPECT_EQ(day_number({1899, 12, 30}), 0);
    EXPECT_EQ(day_number({1900, 1, 1}), 2);
    EXPECT_EQ(day_number({2000, 1, 1}), 36526);
    EXPECT_EQ(day_number({2024, 3, 15}), 45366);
    EXPECT_EQ(day_number({1899, 12, 29}), -1);
    // Days 59, 60 and 61 are 27 February, 28 February and 1 March 1900: no number is spent on a 29
    // February, which 1900 did not have. 2958465 is 31 December 9999.
    for (std::int32_t n : {-1000, 0, 59, 60, 61, 36526, 45366, 2958465})
        EXPECT_EQ(day_number(date_of_day_number(n)), n) << n;
    EXPECT_EQ(date_of_day_number(45366), (Date{2024, 3, 15}));

    EXPECT_TRUE(valid_date({2024, 2, 29}));
    EXPECT_FALSE(valid_date({2023, 2, 29}));
    // A century year is a leap year only when 400 divides it, so 1900 fails and 2000 passes.
    EXPECT_FALSE(valid_date({1900, 2, 29}));
    EXPECT_TRUE(valid_date({2000, 2, 29}));
    EXPECT_FALSE(valid_date({2024, 13, 1}));
    EXPECT_FALSE(valid_date({2024, 4, 31}));

    // The text must have the exact shape with leading zeros and also name a real day: "2024-02-30"
    // has the right shape and is refused. "20240315xx" has the right length but no dashes.
    EXPECT_EQ(parse_iso_date("2024-03-15"), (Date{2024, 3, 15}));
    for (const char *bad :
         {"", "2024-3-15", "2024-02-30", "2024/03/15", "20240315xx", "2024-03-1a", "2024-00-10"})
        EXPECT_FALSE(parse_iso_date(bad)) << bad;
    EXPECT_EQ(format_mm_dd_yyyy({1995, 5, 7}), "05-07-1995");
    // The current date differs from run to run, so only its validity can be checked.
    Date t = today_local();
    EXPECT_TRUE(valid_date(t));
}

} // namespace

namespace {

// An independent reckoning from the shortest text of the float: cents of value x mult / 50
// (mult = 50 gives plain cents), rounded half away from zero, by long division on the digits.
Cents reference_cents(float v, int mult)
{
    // v must be finite, since the loop below treats each character as a digit. The fixed format
    // keeps exponents out of the text.
    char buf[128];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    std::string s(buf, r.ptr);
    // The sign is taken off first and put back at the end, so the rounding works on the size alone
    // and halves go away from zero on both sides.
    bool neg = !s.empty() && s[0] == '-';
    if (neg)
        s.erase(0, 1);
    auto dot = s.find('.');
    std::string whole = dot == std::string::npos ? s : s.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : s.substr(dot + 1);
    // The digits without the point form num, and den is 10 to the number of decimals. For 25.05
    // and mult 75, num is 2505 and den 100; num x 150 is 375750, q is 3757 with remainder 50, and
    // twice 50 reaches den, so q becomes 3758.
    __int128 num = 0;
    for (char ch : whole + frac)
        num = num * 10 + (ch - '0');
    __int128 den = 1;
    for (std::size_t i = 0; i < frac.size(); ++i)
        den *= 10;
    num *= static_cast<__int128>(mult) * 2; // x mult / 50 x 100
    __int128 q = num / den;
    if ((num % den) * 2 >= den)
        ++q;
    return neg ? -static_cast<Cents>(q) : static_cast<Cents>(q);
}

} // namespace

TEST(Money, AgreesWithLongDivisionAcrossTheFloats)
{
    // Every 4099th float from 1/1000 to 100,000 dollars, both signs: this covers the quick
    // two-decimal path and the general one, and the boundaries between them.
    const auto lo = std::bit_cast<std::uint32_t>(0.001f);
    // Positive floats sort in the same order as their bit patterns, so adding to the integer walks
    // upwards through the values. hi itself is not visited.
    const auto hi = std::bit_cast<std::uint32_t>(100000.0f);
    int checked = 0;
    for (std::uint32_t bits = lo; bits < hi; bits += 4099) {
        for (float v : {std::bit_cast<float>(bits), -std::bit_cast<float>(bits)}) {
            // ASSERT stops at the first mismatch, which keeps one broken rule from printing
            // thousands of failures.
            ASSERT_EQ(cents_of(v), reference_cents(v, 50)) << v;
            for (int denom : {50, 75, 10000})
                ASSERT_EQ(scaled_cents(v, denom), reference_cents(v, denom)) << v << " x " << denom;
        }
        ++checked;
    }
    // And the floats nearest every cent amount up to $700: the values real tables hold.
    for (Cents c = 0; c < 70000; ++c) {
        // c must come back unchanged from its float. Scaling by 75 multiplies by 1.5, so every odd
        // c lands exactly on half a cent: 1 cent becomes 1.5 and must give 2.
        float v = to_stored(c);
        ASSERT_EQ(cents_of(v), c);
        ASSERT_EQ(scaled_cents(v, 75), reference_cents(v, 75)) << v;
    }
    // The range and step give about 54,000 passes, so a change to either bound or to the step may
    // need a new threshold here.
    EXPECT_GT(checked, 50000) << "the loop must have run";
}
