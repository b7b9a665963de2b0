/*
 * Answers questions about a bond series from one constant table with a row per series. Lookups by
 * letter or name scan the rows and give nothing when none matches; price, denomination and
 * sale-month questions fetch the row by the series' enum value. The length of the interest period
 * is decided in code, not in the table.
 */
#include "core/series.h"

#include "core/bond_file.h"
#include "core/text.h"

#include <algorithm>

namespace ee {

namespace {

constexpr std::array<int, 9> kSeriesEDenominations{10, 25, 50, 75, 100, 200, 500, 1000, 10000};
constexpr std::array<int, 4> kNoteDenominations{25, 50, 75, 100};

// The rows must stand in the order of the Series enumerators, since series_facts uses the
// enumerator as an index.
constexpr std::array<SeriesFacts, 4> kFacts{{
    {Series::EE,
     'N',
     "EE",
     "Series EE",
     50,
     kDenominations,
     {1980, 1},
     std::nullopt,
     "eevault.rat",
     kFirstIssueYear},
    {Series::I,
     'I',
     "I",
     "Series I",
     100,
     kDenominations,
     {1998, 9},
     std::nullopt,
     kSeriesITableFileName,
     1998},
    {Series::E,
     'E',
     "E",
     "Series E",
     75,
     kSeriesEDenominations,
     {1941, 5},
     YearMonth{1980, 6},
     kSeriesETableFileName,
     1941},
    {Series::SN,
     'S',
     "SN",
     "Savings note",
     81,
     kNoteDenominations,
     {1967, 5},
     YearMonth{1970, 10},
     kNoteTableFileName,
     1967},
}};

} // namespace

const SeriesFacts &series_facts(Series s)
{
    return kFacts[static_cast<std::size_t>(s)];
}

std::optional<Series> series_of_letter(char letter)
{
    for (const SeriesFacts &f : kFacts)
        if (f.letter == letter)
            return f.series;
    return std::nullopt;
}

std::optional<Series> parse_series_name(std::string_view name)
{
    const std::string wanted = upper(name);
    for (const SeriesFacts &f : kFacts)
        if (f.name == wanted)
            return f.series;
    return std::nullopt;
}

Cents purchase_price_cents(Series s, int denom)
{
    // Dollars times percent is already cents: 25 x 81 = 2025, so there is no division to round.
    return static_cast<Cents>(denom) * series_facts(s).price_percent;
}

bool series_denomination(Series s, int denom)
{
    const auto d = series_facts(s).denominations;
    return std::find(d.begin(), d.end(), denom) != d.end();
}

bool issued_in(Series s, YearMonth issue)
{
    const SeriesFacts &f = series_facts(s);
    if (issue.month < 1 || issue.month > 12 || issue < f.first_issue)
        return false;
    // Both end months count as sold: Series E is accepted for June 1980 and refused from July.
    return !f.last_issue || !(*f.last_issue < issue);
}

int interest_months(Series s, YearMonth issue)
{
    if (s == Series::E && issue < kSeriesEFortyYearsBefore)
        return 480;
    return 360;
}

} // namespace ee
