/*
 * Holds the lookups for month names, the sixteen colours and the bond denominations, and builds
 * the period banner. The searches from a value to its index give -1 when nothing matches.
 * period_banner_text() joins the parts made by period_banner(), so both forms show the same words.
 */
#include "core/shared.h"

namespace ee {

const std::array<std::string_view, 13> kMonthAbbrev{"",    "JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                    "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

std::string_view month_abbrev(int month)
{
    // Month 0 would find the empty entry, but 13 or -1 would index outside the array.
    if (month < 1 || month > 12)
        return "";
    return kMonthAbbrev[static_cast<std::size_t>(month)];
}

namespace {

// The classic 16-colour palette, colour number i at index i (0x00BBGGRR).
constexpr std::array<std::uint32_t, 16> kPalette{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

} // namespace

ColourLists fill_colour_names()
{
    // The names must keep the order of kPalette: "Lt Cyan" is at index 11, as is 0xFFFF00.
    ColourLists c{{"Black", "Blue", "Green", "Cyan", "Red", "Magenta", "Yellow", "White", "Gray", "Lt Blue",
                   "Lt Green", "Lt Cyan", "Lt Red", "Lt Magenta", "Lt Yellow", "Bright White"},
                  kPalette};
    return c;
}

int colour_index(std::uint32_t value)
{
    for (int i = 0; i < 16; ++i)
        if (kPalette[static_cast<std::size_t>(i)] == value)
            return i;
    return -1;
}

bool denomination_valid(int issue_year, int denom)
{
    // Only the combination is refused: 25 passes for 1979 and fails for 1980. Whether an amount is
    // offered at all is for denomination_option() to tell.
    return !(issue_year > 1979 && denom < 50);
}

int denomination_option(int denom)
{
    for (int i = 0; i < static_cast<int>(kDenominations.size()); ++i)
        if (kDenominations[static_cast<std::size_t>(i)] == denom)
            return i;
    return -1;
}

PeriodBanner period_banner(const Period &p)
{
    PeriodBanner b;
    b.start =
        BannerLine{"starting with", std::string(month_abbrev(p.period_start_month)), p.period_start_year};
    b.end = BannerLine{"thru", std::string(month_abbrev(p.period_end_month)), p.period_end_year};
    return b;
}

std::array<std::string, 3> period_banner_text(const Period &p)
{
    PeriodBanner b = period_banner(p);
    auto line = [](const BannerLine &l) { return l.words + " " + l.month + ", " + std::to_string(l.year); };
    return {b.title, line(b.start), line(b.end)};
}

} // namespace ee
