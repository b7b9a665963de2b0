#include "main_window/bond_glance.h"

#include "core/maturity.h"
#include "core/text.h"
#include "core/valuation.h"

namespace ee::view {

namespace {

YearMonth this_month(const Program &p)
{
    return {p.today.year, p.today.month};
}

std::string value_text(const Program &p, const BondValue &v)
{
    switch (v.absent) {
    case NoValue::None:
        return "Value " + month_year_text(v.month) + ": " + format_grouped_dollars(v.value) +
               "  Interest: " + format_grouped_dollars(v.interest);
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
    if (index < 0 || index >= p.bonds.size() || p.bonds[index].deleted())
        return g;
    const Bond &b = p.bonds[index];
    const YearMonth final_month = final_maturity(b);
    g.maturity = "Final maturity: " + month_year_text(final_month);
    // A cashed bond is worth its sell price, which the sell data show.
    if (b.sold())
        return g;
    const BondValue v = Valuer(value_tables(p)).value({b, this_month(p), ValueBasis::Now});
    g.value = value_text(p, v);
    if (v.stopped_earning)
        g.note = "No longer earns interest since " + month_year_text(final_month) + ": cash it or reinvest.";
    return g;
}

std::string file_total_text(const Program &p)
{
    Cents total = 0;
    int count = 0;
    ValuedMonths months;
    const Valuer valuer(value_tables(p));
    for (const Bond &b : p.bonds.all()) {
        if (!b.live_unsold())
            continue;
        const BondValue v = valuer.value({b, this_month(p), ValueBasis::Now});
        total = add_cents(total, counted_in_total(v, p.settings));
        months.add(v);
        ++count;
    }
    std::string when;
    if (months.table_month())
        when = " " + month_year_text(*months.table_month());
    if (months.rate_month() && !(months.table_month() && *months.table_month() == *months.rate_month()))
        when += (when.empty() ? " " : ", fixed rates ") + month_year_text(*months.rate_month());
    return "Total" + when + ": " + format_grouped_dollars(total) + "  " + with_thousands(count) +
           (count == 1 ? " bond" : " bonds");
}

} // namespace ee::view
