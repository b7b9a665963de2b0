#include "reports/formats.h"

#include "core/text.h"

namespace ee::reports {

std::string d6(int denom)
{
    return pad_left(format_whole_dollars(denom), 6);
}
std::string p10(int denom)
{
    return pad_left(format_dollars_cents(purchase_price_cents(denom)), 10);
}
std::string v9(Cents amount)
{
    return pad_left(format_dollars_cents(amount), 9);
}
std::string t10(Cents amount)
{
    return pad_left(format_dollars_cents(amount), 10);
}
std::string s10(Cents amount)
{
    return pad_left(format_dollars_cents(amount), 10);
}
std::string y11(Cents amount)
{
    return pad_left(format_dollars_cents(amount), 11);
}

int centring_blanks(int selected_months)
{
    // Twice the quotient, so the halves are exact: round half to even, as the original's
    // CInt did.
    int twice = 33 + 11 * selected_months - 39;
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
