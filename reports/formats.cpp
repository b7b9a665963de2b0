#include "reports/formats.h"

#include "core/text.h"

namespace ee::reports {

std::string d6(int denom)
{
    return pad_left(format_whole_dollars(denom), 6);
}
std::string p10(Cents price)
{
    return format_dollars_cents(price, 10);
}
std::string v9(Cents amount)
{
    return format_dollars_cents(amount, 9);
}
std::string t10(Cents amount)
{
    return format_dollars_cents(amount, 10);
}
std::string s10(Cents amount)
{
    return format_dollars_cents(amount, 10);
}
std::string y11(Cents amount)
{
    return format_dollars_cents(amount, 11);
}

namespace {
// The title, 39 characters with its date, is centred over a line of 33 columns and 11 more
// per selected month.
constexpr int kCentredLineWidth = 33;
constexpr int kMonthColumnWidth = 11;
constexpr int kTitleWidth = 39;
} // namespace

int centring_blanks(int selected_months)
{
    // Twice the quotient, so the halves are exact: the quotient is rounded to the nearest
    // integer, a half to the even one.
    int twice = kCentredLineWidth + kMonthColumnWidth * selected_months - kTitleWidth;
    int q = twice >= 0 ? twice / 2 : -((-twice) / 2);
    bool half = twice % 2 != 0;
    if (half) {
        // twice/2 = q + 0.5 (or q - 0.5 when negative): pick the even neighbour.
        int other = twice > 0 ? q + 1 : q - 1;
        q = (q % 2 == 0) ? q : other;
    }
    return q < 0 ? 1 : q;
}

} // namespace ee::reports
