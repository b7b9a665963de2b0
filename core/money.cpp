#include "core/money.h"

#include "core/text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace ee {

namespace {

using i128 = __int128;

// A decimal number: sign, digits as an integer, and the count of digits after the point.
// Digits past kMaxFrac are folded into a sticky digit that only tells "more than this".
struct Decimal {
    bool negative = false;
    i128 digits = 0;
    int frac = 0;
    bool ok = true; // false when the number is too large for exact arithmetic
};

constexpr int kMaxFrac = 15;
constexpr int kMaxInt = 15;

// Parses fixed-point text as std::to_chars writes it ("-123.4500"). More than kMaxInt
// integer digits is not ok, found before the digits can overflow.
Decimal parse_fixed(const char *p, const char *end)
{
    Decimal d;
    if (p < end && *p == '-') {
        d.negative = true;
        ++p;
    }
    int int_digits = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        if (d.digits != 0 || *p != '0')
            ++int_digits;
        if (int_digits > kMaxInt) {
            d.ok = false;
            return d;
        }
        d.digits = d.digits * 10 + (*p - '0');
        ++p;
    }
    if (p < end && *p == '.') {
        ++p;
        bool sticky = false;
        while (p < end && *p >= '0' && *p <= '9') {
            if (d.frac < kMaxFrac) {
                d.digits = d.digits * 10 + (*p - '0');
                ++d.frac;
            } else if (*p != '0') {
                sticky = true;
            }
            ++p;
        }
        if (sticky) {
            d.digits = d.digits * 10 + 1;
            ++d.frac;
        }
    }
    return d;
}

// Exactly the two-decimal number cents/100 when that is v's shortest round-trip form.
// v x 100 is exact in double (24 + 7 bits), and so is the spacing of floats around v, so the
// test whether the decimal rounds to v needs no rounding of its own. Powers of two (where
// the spacing below differs from the spacing above) take the slow path.
bool two_decimal_fast(float v, long long &cents)
{
    const auto bits = std::bit_cast<std::uint32_t>(v);
    const std::uint32_t exponent = (bits >> 23) & 0xFF;
    if ((bits & 0x7FFFFF) == 0 || exponent == 0 || exponent >= 127 + 16)
        return false; // power of two, subnormal, or 65536 and up (where floats lie more than a cent apart)
    if (exponent < 127 - 7)
        return false; // below 1/128: rare enough for the slow path
    // Half the spacing of floats at v, times 100: 2^(exponent - 127 - 23) x 50.
    const double half_gap =
        50.0 * std::bit_cast<double>(static_cast<std::uint64_t>(exponent - 150 + 1023) << 52);
    const double d = static_cast<double>(v) * 100.0;
    // Nearest integer without a library call: d + 0.5 is exact below 2^52, and an exact
    // half never passes the test below, so how halves round does not matter.
    const long long c = static_cast<long long>(d >= 0 ? d + 0.5 : d - 0.5);
    if (!(std::fabs(d - static_cast<double>(c)) < half_gap))
        return false;
    cents = c;
    return true;
}

Decimal shortest_decimal(float v)
{
    char buf[128];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (r.ec != std::errc())
        return Decimal{false, 0, 0, false};
    return parse_fixed(buf, r.ptr);
}

Decimal shortest_decimal(double v)
{
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (r.ec != std::errc())
        return Decimal{false, 0, 0, false};
    return parse_fixed(buf, r.ptr);
}

i128 pow10(int n)
{
    i128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

Cents saturated(i128 c)
{
    return c > -kMoneyLimit && c < kMoneyLimit ? static_cast<Cents>(c) : kOutOfRange;
}

// d x mult, rounded half away from zero. The callers keep |d| x mult under 2 x 10^17, so
// with at most 31 digits in d the product stays far inside 128 bits.
Cents scale_round(const Decimal &d, i128 mult)
{
    i128 num = d.digits * mult;
    i128 den = pow10(d.frac);
    i128 q = num / den;
    i128 r = num % den;
    if (2 * r >= den)
        ++q;
    return saturated(d.negative ? -q : q);
}

// Amounts at or past these (in dollars, and in cents) are out of range before any exact
// arithmetic starts; the margin keeps the boundary itself to the exact path.
constexpr double kLimitDollars = 1e15;
constexpr double kLimitCents = 2e17;

} // namespace

Cents add_cents(Cents a, Cents b)
{
    if (!in_range(a) || !in_range(b))
        return kOutOfRange;
    return saturated(static_cast<i128>(a) + b);
}

Cents subtract_cents(Cents a, Cents b)
{
    if (!in_range(a) || !in_range(b))
        return kOutOfRange;
    return saturated(static_cast<i128>(a) - b);
}

Cents cents_of(float stored)
{
    if (!std::isfinite(stored) || std::fabs(stored) >= kLimitDollars)
        return kOutOfRange;
    long long c = 0;
    if (two_decimal_fast(stored, c))
        return c;
    Decimal d = shortest_decimal(stored);
    if (!d.ok)
        return kOutOfRange;
    return scale_round(d, 100);
}

Cents scaled_cents(float value_of_50, int denom)
{
    if (!std::isfinite(value_of_50))
        return kOutOfRange;
    const bool neg_denom = denom < 0;
    const long long m = neg_denom ? -static_cast<long long>(denom) : static_cast<long long>(denom);
    // cents = value x denom / 50 x 100 = value x denom x 2
    if (std::fabs(static_cast<double>(value_of_50)) * static_cast<double>(m) * 2.0 >= kLimitCents)
        return kOutOfRange;
    long long c = 0;
    if (two_decimal_fast(value_of_50, c)) {
        // cents = c / 100 x denom / 50 x 100 = c x denom x 2 / 100; |c| < 6,553,600 and
        // |denom| <= 2^31 keep the product inside 64 bits.
        const long long num = (c < 0 ? -c : c) * 2 * m;
        long long q = num / 100;
        if (num % 100 >= 50)
            ++q;
        return saturated((c < 0) != neg_denom ? -q : q);
    }
    Decimal d = shortest_decimal(value_of_50);
    if (!d.ok)
        return kOutOfRange;
    if (neg_denom)
        d.negative = !d.negative;
    return scale_round(d, static_cast<i128>(m) * 2);
}

float to_stored(Cents c)
{
    if (!in_range(c))
        return std::numeric_limits<float>::infinity();
    // The float nearest the decimal amount, read from its text so it is rounded once.
    std::string s = format_plain(c);
    float f = 0;
    std::from_chars(s.data(), s.data() + s.size(), f);
    return f;
}

Cents cents_from_dollars(double d)
{
    if (!std::isfinite(d) || std::fabs(d) >= kLimitDollars)
        return kOutOfRange;
    Decimal x = shortest_decimal(d);
    if (!x.ok)
        return kOutOfRange;
    return scale_round(x, 100);
}

namespace {

// Room for the text of any amount: sign, dollar sign, 20 digits, point and cents.
constexpr std::size_t kAmountChars = 32;

// The amount's magnitude as "1234.56" (".56" for less than a dollar unless integer_digit),
// written backwards so that it ends just before end; returns where it starts. Reports write
// hundreds of thousands of amounts, so the text is built in place, without a string for
// each part.
char *magnitude_cents(char *end, Cents c, bool integer_digit)
{
    unsigned long long u =
        c < 0 ? 0ULL - static_cast<unsigned long long>(c) : static_cast<unsigned long long>(c);
    unsigned long long whole = u / 100;
    const unsigned long long part = u % 100;
    *--end = static_cast<char>('0' + part % 10);
    *--end = static_cast<char>('0' + part / 10);
    *--end = '.';
    if (whole != 0 || integer_digit) {
        do {
            *--end = static_cast<char>('0' + whole % 10);
            whole /= 10;
        } while (whole != 0);
    }
    return end;
}

std::string magnitude_cents(Cents c, bool integer_digit)
{
    char buf[kAmountChars];
    char *end = buf + kAmountChars;
    return std::string(magnitude_cents(end, c, integer_digit), end);
}

// "$1234.56" or "-$.50", ending just before end; returns where it starts.
char *dollars_cents(char *end, Cents c)
{
    char *start = magnitude_cents(end, c, false);
    *--start = '$';
    if (c < 0)
        *--start = '-';
    return start;
}

} // namespace

std::string format_dollars_cents(Cents c)
{
    if (!in_range(c))
        return std::string(9, '*');
    char buf[kAmountChars];
    char *end = buf + kAmountChars;
    return std::string(dollars_cents(end, c), end);
}

std::string format_dollars_cents(Cents c, std::size_t width)
{
    if (!in_range(c))
        return std::string(width, '*');
    char buf[kAmountChars];
    char *end = buf + kAmountChars;
    const char *start = dollars_cents(end, c);
    const auto n = static_cast<std::size_t>(end - start);
    std::string out;
    out.reserve(std::max(width, n));
    if (n < width)
        out.append(width - n, ' ');
    out.append(start, n);
    return out;
}

std::string format_mask(Cents c, std::string_view mask)
{
    if (!in_range(c))
        return std::string(mask.size(), '*');
    const bool dollar_sign = mask.starts_with('$');
    if (mask.ends_with(".00"))
        return (c < 0 ? "-" : "") + std::string(dollar_sign ? "$" : "") + magnitude_cents(c, false);
    const long long whole = whole_dollars(c);
    return dollar_sign ? format_whole_dollars(whole) : format_digits(whole);
}

std::string format_grouped_dollars(Cents c)
{
    if (!in_range(c))
        return format_dollars_cents(c);
    const Cents a = c < 0 ? -c : c;
    const std::string cents = magnitude_cents(a % 100, false);
    return std::string(c < 0 ? "-" : "") + "$" + with_thousands(a / 100) + cents;
}

std::string format_whole_dollars(long long dollars)
{
    if (dollars == 0)
        return "$";
    if (dollars < 0) {
        unsigned long long u = 0ULL - static_cast<unsigned long long>(dollars);
        return "-$" + std::to_string(u);
    }
    return "$" + std::to_string(dollars);
}

std::string format_plain(Cents c)
{
    if (!in_range(c))
        return "******";
    std::string s = c < 0 ? "-" : "";
    return s + magnitude_cents(c, true);
}

long long whole_dollars(Cents c)
{
    const Cents q = c / 100;
    const Cents r = c % 100;
    if (r >= 50)
        return q + 1;
    if (r <= -50)
        return q - 1;
    return q;
}

long long whole_dollars(double dollars)
{
    if (std::isnan(dollars))
        return 0;
    if (dollars >= 9.2e18)
        return std::numeric_limits<long long>::max();
    if (dollars <= -9.2e18)
        return std::numeric_limits<long long>::min() + 1;
    return std::llround(dollars);
}

Cents whole_dollar_cents(double dollars)
{
    if (!std::isfinite(dollars) || std::fabs(dollars) >= kLimitDollars)
        return kOutOfRange;
    const Cents c = static_cast<Cents>(std::llround(dollars)) * 100;
    return in_range(c) ? c : kOutOfRange;
}

std::string format_digits(long long n)
{
    if (n == 0)
        return {};
    if (n < 0)
        return "-" + std::to_string(0ULL - static_cast<unsigned long long>(n));
    return std::to_string(n);
}

} // namespace ee
