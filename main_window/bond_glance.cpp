/*
 * Builds the main window's short texts on the value and maturity of one bond and on the worth of
 * the whole file. Both bond_glance and file_total_text value bonds through worth_of, so they share
 * today's month, the rate table and the fixed rates. Nothing is stored: the texts hold for the
 * moment of the call and must be asked for again when the bonds, the rates or the date change.
 */
#include "main_window/bond_glance.h"

#include "core/maturity.h"
#include "core/text.h"

namespace ee::view {

namespace {

YearMonth this_month(const Program &p)
{
    return {p.today.year, p.today.month};
}

CurrentWorth worth_of(const Program &p, const Bond &b)
{
    return current_worth(p.rate, p.period, b, this_month(p), p.fixed_rates);
}

std::string value_text(const Program &p, const CurrentWorth &w)
{
    switch (w.kind) {
    case CurrentWorth::Kind::Value:
        return "Value " + month_year_text(w.month) + ": " + format_grouped_dollars(w.valuation.amount) +
               "  Interest: " + format_grouped_dollars(w.valuation.interest);
    case CurrentWorth::Kind::NoTable:
    case CurrentWorth::Kind::NoValue:
        return "Value " + month_year_text(w.month) + ": " + no_value_text(w);
    case CurrentWorth::Kind::NoMonth:
        break;
    }
    // Today is before the table's period: no month of it can be named yet.
    return "Value: -  (the table's period starts " + month_year_text(p.period.month_at(0)) + ")";
}

} // namespace

BondGlance bond_glance(const Program &p, int index)
{
    BondGlance g;
    // The range is tested first, because the deleted test already reads the bond at that index.
    if (index < 0 || index >= p.bonds.size() || p.bonds[index].deleted())
        return g;
    const Bond &b = p.bonds[index];
    const YearMonth final_month = final_maturity(b);
    g.maturity = "Final maturity: " + month_year_text(final_month);
    // A cashed bond is worth its sell price, which the sell data show.
    if (b.sold())
        return g;
    g.value = value_text(p, worth_of(p, b));
    if (stopped_earning(b, this_month(p)))
        g.note = "No longer earns interest since " + month_year_text(final_month) + ": cash it or reinvest.";
    return g;
}

std::string file_total_text(const Program &p)
{
    Cents total = 0;
    int count = 0;
    ValuedMonths months;
    for (const Bond &b : p.bonds.all()) {
        if (!b.live_unsold())
            continue;
        // Every live unsold bond is counted, also one without a value; counted_in_total decides
        // what it adds to the sum.
        const CurrentWorth w = worth_of(p, b);
        total = add_cents(total, counted_in_total(w, b.denom, p.settings));
        months.add(w);
        ++count;
    }
    std::string when;
    if (months.table_month())
        when = " " + month_year_text(*months.table_month());
    // The rate month is named only when it differs from the table month. May and June 2019 give "
    // MAY 2019, fixed rates JUN 2019", the same month twice gives it once, and a rate month alone
    // stands without the words.
    if (months.rate_month() && !(months.table_month() && *months.table_month() == *months.rate_month()))
        when += (when.empty() ? " " : ", fixed rates ") + month_year_text(*months.rate_month());
    return "Total" + when + ": " + format_grouped_dollars(total) + "  " + with_thousands(count) +
           (count == 1 ? " bond" : " bonds");
}

} // namespace ee::view
