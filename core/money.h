#pragma once

// Money. Amounts are stored as 32-bit floats in the files; a user reckons in cents, so each
// stored amount is taken at its shortest decimal form (25.05, not 25.0499992), scaled in
// decimal and rounded half away from zero to the cent. All formatting of amounts is here.
//
// The program shows amounts under $10^15 of either sign; no sum of 32,767 bonds comes near.
// An amount of $10^15 or more, and one that is not a number, is out of range: every
// conversion below gives kOutOfRange for it, a sum or difference that holds one or reaches
// the limit is kOutOfRange too (so a total saturates and never wraps), and the formatters
// show it as stars. None of it overflows an integer.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace ee {

using Cents = std::int64_t;

// $10^15 in cents: the first amount that cannot be shown.
inline constexpr Cents kMoneyLimit = 100'000'000'000'000'000;
// The one value every out-of-range amount becomes.
inline constexpr Cents kOutOfRange = kMoneyLimit;
// True for an amount the program can show (under $10^15 either way).
inline constexpr bool in_range(Cents c)
{
    return c > -kMoneyLimit && c < kMoneyLimit;
}
// a + b and a - b: kOutOfRange when either is out of range or the result reaches the limit.
Cents add_cents(Cents a, Cents b);
Cents subtract_cents(Cents a, Cents b);

// The stored amount in cents; kOutOfRange for infinity, NaN and $10^15 or more.
Cents cents_of(float stored);
// A $50 table value scaled to a bond of the given denomination: value x denom / 50.
Cents scaled_cents(float value_of_50, int denom);
// Purchase price of a Series EE bond: half the face value.
inline Cents purchase_price_cents(int denom)
{
    return static_cast<Cents>(denom) * 50;
}
// The amount as a stored float (what the files hold); an out-of-range amount is stored as
// infinity, which reads back as out of range.
float to_stored(Cents c);
// The amount in dollars, for sums computed in double; an out-of-range amount is infinity, so
// a sum that holds one stays out of range.
inline double to_dollars(Cents c)
{
    return in_range(c) ? static_cast<double>(c) / 100.0 : std::numeric_limits<double>::infinity();
}
// Dollars to cents, rounded half away from zero; kOutOfRange as cents_of.
Cents cents_from_dollars(double d);

// "$#####.00": no forced integer digit, so 0 gives "$.00" and 0.5 "$.50"; negatives "-$5.00".
// Every mask of the program ($####.00, $#####.00, $######.00) formats this way: the number
// of # only matters for the width the caller pads to. An out-of-range amount is nine stars,
// the width of "$#####.00".
std::string format_dollars_cents(Cents c);
// The same right-aligned in width (a longer text is left as it is); an out-of-range amount
// is stars filling the width.
std::string format_dollars_cents(Cents c, std::size_t width);
// "$#####": whole dollars (100 gives "$100", 0 gives "$").
std::string format_whole_dollars(long long dollars);
// An amount in a mask of '#' ("$####.00", "####.00", "$#######", "#####"): a leading "$" shows
// the dollar sign and a trailing ".00" the cents; without them the amount is whole dollars,
// rounded half away from zero. No digit is forced, so 0 gives "$.00", ".00", "$" or "" as the
// mask has it; a negative amount has "-" in front. The text is not padded. An out-of-range
// amount is stars as wide as the mask.
std::string format_mask(Cents c, std::string_view mask);
// "$1,234.56": dollars in groups of three, at least one digit before the point, for amounts
// in running text; an out-of-range amount is nine stars, as format_dollars_cents shows it.
std::string format_grouped_dollars(Cents c);
// "12.34", "-0.50": plain two-decimal text for the command line and exported files; an
// out-of-range amount is "******".
std::string format_plain(Cents c);

// Whole dollars of an amount, rounded half away from zero, as a mask without decimals shows it.
long long whole_dollars(Cents c);
// A dollar amount computed in double, rounded half away from zero to whole dollars.
long long whole_dollars(double dollars);
// The same in cents, for the whole-dollar masks: kOutOfRange when the amount is not finite or
// its whole dollars reach $10^15.
Cents whole_dollar_cents(double dollars);
// A mask of # only ("#####"): the digits of the whole number, nothing at all for 0 (no digit
// is forced, as "$.00" forces none), "-" before a negative number.
std::string format_digits(long long n);

} // namespace ee
