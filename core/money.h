#pragma once

// Money. Amounts are stored as 32-bit floats in the files; a user reckons in cents, so each
// stored amount is taken at its shortest decimal form (25.05, not 25.0499992), scaled in
// decimal and rounded half away from zero to the cent. All formatting of amounts is here.

#include <cstdint>
#include <string>

namespace ee {

using Cents = std::int64_t;

// The stored amount in cents.
Cents cents_of(float stored);
// A $50 table value scaled to a bond of the given denomination: value x denom / 50.
Cents scaled_cents(float value_of_50, int denom);
// Purchase price of a Series EE bond: half the face value.
inline Cents purchase_price_cents(int denom)
{
    return static_cast<Cents>(denom) * 50;
}
// The amount as a stored float (what the files hold).
float to_stored(Cents c);
inline double to_dollars(Cents c) { return static_cast<double>(c) / 100.0; }
// Dollars to cents, rounded half away from zero.
Cents cents_from_dollars(double d);

// "$#####.00": no forced integer digit, so 0 gives "$.00" and 0.5 "$.50"; negatives "-$5.00".
// Every mask of the program ($####.00, $#####.00, $######.00) formats this way: the number
// of # only matters for the width the caller pads to.
std::string format_dollars_cents(Cents c);
// "$#####": whole dollars (100 gives "$100", 0 gives "$").
std::string format_whole_dollars(long long dollars);
// "12.34", "-0.50": plain two-decimal text for the command line and exported files.
std::string format_plain(Cents c);

// Whole dollars of an amount, rounded half away from zero, as a mask without decimals shows it.
long long whole_dollars(Cents c);
// A dollar amount computed in double, rounded half away from zero to whole dollars.
long long whole_dollars(double dollars);
// A mask of # only ("#####"): the digits of the whole number, nothing at all for 0 (no digit
// is forced, as "$.00" forces none), "-" before a negative number.
std::string format_digits(long long n);

} // namespace ee
