#include "cli/cmd_worth.h"
#include "cli/commands.h"

#include "core/money.h"
#include "core/text.h"
#include "core/valuation.h"

#include <ostream>

namespace ee::cli {

int cmd_bonds(Context &ctx, const Args &args)
{
    int rc = open_existing_bond_file(ctx, args[0]);
    if (rc != kExitOk)
        return rc;
    ctx.out << "record\tserial\tdenom\tissue_month\tissue_year\tsell_month\tsell_year\tsell_price\t"
               "sell_interest\towner\tseries\n";
    for (const Bond &b : ctx.program.bonds.all()) {
        if (b.deleted())
            continue;
        // A serial or owner code holding a tab or a line end would break the columns: escaped.
        ctx.out << b.record_no << '\t' << printable(trim_right(b.serial)) << '\t' << b.denom << '\t' << b.issue_month
                << '\t' << b.issue_year << '\t' << b.sell_month << '\t' << b.sell_year << '\t'
                << format_plain(cents_of(b.sell_price)) << '\t' << format_plain(cents_of(b.sell_interest))
                << '\t' << printable(b.owner) << '\t' << series_name(b.series) << '\n';
    }
    return kExitOk;
}

int cmd_value(Context &ctx, const Args &args)
{
    const int month = args.number(2);
    const int year = args.number(3);
    int rc = open_existing_bond_file(ctx, args[0]);
    if (rc != kExitOk)
        return rc;
    Program &p = ctx.program;
    int i = p.bonds.find_serial(args[1]);
    if (i < 0)
        return refuse(ctx, "no bond " + trim_right(args[1]) + " in " + p.bond_file_name);
    // Within its table's period its entry values the bond; outside it a bond with rates (Series
    // EE from May 2005, Series I) is valued from them, and any other bond has no value but
    // the final one of a bond that has stopped earning.
    const Bond &b = p.bonds[i];
    const bool in_period = p.period_of(b.series).offset_of(month, year) >= 0;
    if (!in_period)
        if (Status st = load_fixed_rates_for(p, b); !st)
            return refuse(ctx, st.message());
    const BondValue v =
        Valuer(value_tables(p))
            .value({b, {year, month}, in_period ? ValueBasis::TableEntry : ValueBasis::TableOrRate});
    // A month the bond cannot be cashed in has no value, as the grids say, and no interest
    // (not a loss of the whole price); so has a month of the period whose entry is empty.
    if (v.not_yet_payable || (in_period && !v.has_value())) {
        ctx.out << (v.not_yet_payable ? "No Value" : no_value_text(v)) << '\n';
        return kExitOk;
    }
    ctx.out << format_plain(v.value) << '\t' << format_plain(v.interest) << '\n';
    return kExitOk;
}

} // namespace ee::cli
