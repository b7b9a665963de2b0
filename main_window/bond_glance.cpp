/*
 * Builds the texts the main window shows at a glance: one bond's value, maturity and note, and the
 * total of the unsold bonds. Both public functions make their own Valuer over the program's tables
 * and value bonds for today's month on the basis ValueBasis::Now, so a bond's line and the total
 * rest on the same figures. Nothing is kept between calls: a change of table, rates or settings
 * shows once they are called again.
 */
#include "main_window/bond_glance.h"

#include "core/maturity.h"
#include "core/text.h"
#include "core/valuation.h"

#include <cstdint>
#include <unordered_map>

namespace ee::view {

namespace {

YearMonth this_month(const Program &p)
{
    return {p.today.year, p.today.month};
}

// The reason a value is absent picks the wording; a yield is added only when yield_of gives one.
std::string value_text(const Program &p, const Bond &b, const BondValue &v)
{
    switch (v.absent) {
    case NoValue::None: {
        std::string t = "Value " + month_year_text(v.month) + ": " + format_grouped_dollars(v.value) +
                        "  Interest: " + format_grouped_dollars(v.interest);
        if (const std::optional<int> y = yield_of(b, v))
            t += "  Yield: " + yield_text(y) + " %";
        return t;
    }
    case NoValue::NoTable:
    case NoValue::NoEntry:
        return "Value " + month_year_text(v.month) + ": " + no_value_text(v);
    case NoValue::NoMonth:
        break;
    }
    // Today is before the table's period: no month of it can be named yet.
    return "Value: -  (the table's period starts " + month_year_text(p.period.month_at(0)) + ")";
}

} // namespace

BondGlance bond_glance(const Program &p, int index)
{
    BondGlance g;
    // The range is tested first, so an index of -1 never reaches p.bonds[index].
    if (index < 0 || index >= p.bonds.size() || p.bonds[index].deleted())
        return g;
    const Bond &b = p.bonds[index];
    const YearMonth final_month = final_maturity(b);
    g.maturity = "Final maturity: " + month_year_text(final_month);
    // A cashed bond is worth its sell price, which the sell data show.
    if (b.sold())
        return g;
    const Valuer valuer(value_tables(p));
    const BondValue v = valuer.value({b, this_month(p), ValueBasis::Now});
    g.value = value_text(p, b, v);
    // The next month the value rises, from this month.
    const Accrual next = valuer.next_accrual(b, this_month(p));
    // Goes in front of the final maturity set above; a bond that has stopped accruing keeps that
    // text alone.
    if (next.how != NextAccrual::Stopped)
        g.maturity = "Next accrual: " + month_year_text(next.month) + "  " + g.maturity;
    if (v.stopped_earning)
        g.note = "No longer earns interest since " + month_year_text(final_month) + ": cash it or reinvest.";
    return g;
}

std::string file_total_text(const Program &p)
{
    MonthTotals totals(p.settings);
    const Valuer valuer(value_tables(p));
    // Each kind of bond valued once (same_value_key): a full file holds a few thousand.
    std::unordered_map<std::uint64_t, BondValue> values;
    for (const Bond &b : p.bonds.all()) {
        if (!b.live_unsold())
            continue;
        // On a new key try_emplace inserts an empty BondValue, which is filled in place; a known
        // key gives the stored one. Three bonds sharing a key are valued once but added three
        // times, so the count stays right.
        auto [it, fresh] = values.try_emplace(same_value_key(b));
        if (fresh)
            it->second = valuer.value({b, this_month(p), ValueBasis::Now});
        totals.add(it->second);
    }
    std::string text;
    for (const MonthTotal &t : totals.totals()) {
        const std::string month = t.month ? month_year_text(*t.month) : "";
        // An empty text marks the first total. It alone gets the word "Total", and just "Total: "
        // when it has no month; later ones follow after a semicolon.
        if (text.empty())
            text = "Total" + (month.empty() ? "" : " " + month) + ": ";
        else
            text += ";  " + month + (t.by_rates ? " by the fixed rates: " : ": ");
        text += format_grouped_dollars(t.total) + "  " + with_thousands(t.bonds) +
                (t.bonds == 1 ? " bond" : " bonds");
    }
    return text;
}

} // namespace ee::view
