#include "cli/cmd_worth.h"
#include "cli/commands.h"

#include "core/accrual_value.h"
#include "core/money.h"
#include "core/text.h"

#include <ostream>

namespace ee::cli {

int cmd_bonds(Context &ctx, const Args &args)
{
    int rc = open_existing_bond_file(ctx, args[0]);
    if (rc != kExitOk)
        return rc;
    ctx.out << "record\tserial\tdenom\tissue_month\tissue_year\tsell_month\tsell_year\tsell_price\t"
               "sell_interest\towner\n";
    for (const Bond &b : ctx.program.bonds.all()) {
        if (b.deleted())
            continue;
        ctx.out << b.record_no << '\t' << trim_right(b.serial) << '\t' << b.denom << '\t' << b.issue_month
                << '\t' << b.issue_year << '\t' << b.sell_month << '\t' << b.sell_year << '\t'
                << format_plain(cents_of(b.sell_price)) << '\t' << format_plain(cents_of(b.sell_interest))
                << '\t' << b.owner << '\n';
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
    Valuation v;
    if (p.period.offset_of(month, year) >= 0) {
        p.bonds.bond_current = i;
        p.value_month = month;
        p.value_year = year;
        v = p.compute_bond_value();
    } else {
        // Outside the table's period a bond issued from May 2005 is valued from its fixed
        // rate, and any other bond has no value.
        auto rates = fixed_rates_for(p, p.bonds[i]);
        if (!rates)
            return refuse(ctx, rates.message());
        v = value_from_table_or_rate(p.rate, p.period, p.bonds[i], month, year, *rates).valuation;
    }
    ctx.out << format_plain(v.amount) << '\t' << format_plain(v.interest) << '\n';
    return kExitOk;
}

} // namespace ee::cli
