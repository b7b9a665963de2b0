/*
 * Splits a redemption period into the banner's month and year parts, and joins those same parts
 * into plain lines, so both forms share one wording.
 */
#include "core/period_banner.h"

namespace ee {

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
    // The title has no month or year.
    return {b.title, line(b.start), line(b.end)};
}

} // namespace ee
