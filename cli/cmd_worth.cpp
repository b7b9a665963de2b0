/*
 * Values one bond in a given month and prints a single tab-separated line, or a short text when
 * there is no value. The bond file is opened, the bond found by its serial and the month checked
 * against the issue month before the rates are read, so those refusals do not depend on the rates
 * file. A Valuer built on the program's tables then gives both the value and the next accrual.
 */
#include "cli/cmd_worth.h"

#include "cli/commands.h"
#include "core/maturity.h"
#include "core/money.h"
#include "core/text.h"
#include "core/valuation.h"

#include <ostream>

namespace ee::cli {

Status load_fixed_rates_for(Program &p, const Bond &b)
{
    const bool has_rates = b.series == Series::I ||
                           (b.series == Series::EE && fixed_rate_period_of(b.issue_month, b.issue_year));
    // Success without reading anything, so the caller needs no separate case for bonds that do not
    // use these rates.
    if (!has_rates)
        return Status::ok();
    return p.load_fixed_rates();
}

int cmd_worth(Context &ctx, const Args &args)
{
    const int month = args.number(2);
    const int year = args.number(3);
    if (int rc = open_existing_bond_file(ctx, args[0]); rc != kExitOk)
        return rc;
    Program &p = ctx.program;
    const int i = p.bonds.find_serial(args[1]);
    if (i < 0)
        return refuse(ctx, "no bond " + trim_right(args[1]) + " in " + p.bond_file_name);
    const Bond &b = p.bonds[i];
    // The issue month itself is accepted: for a bond issued in June 1990, June 1990 gives 0 and
    // goes on, while May 1990 gives -1 and is refused.
    if (months_between({b.issue_year, b.issue_month}, {year, month}) < 0)
        return refuse(ctx, month_year_text({year, month}) + " is before the issue month " +
                               month_year_text({b.issue_year, b.issue_month}) + " of bond " +
                               trim_right(b.serial));
    if (Status st = load_fixed_rates_for(p, b); !st)
        return refuse(ctx, st.message());
    // Built after the rates are loaded, because value_tables takes what the program holds at this
    // point.
    const Valuer valuer(value_tables(p));
    const BondValue v = valuer.value({b, {year, month}, ValueBasis::TableOrRate});
    // In the months a bond cannot be cashed (and where the table's entry is empty) it has no
    // value, as the grids say; otherwise nothing gives one.
    if (!v.has_value() || v.not_yet_payable) {
        // A bond that is not yet payable prints "No Value" even if the valuer did find an amount.
        // Either text is an answer and not a refusal, so the exit code stays 0.
        ctx.out << (v.not_yet_payable || v.absent == NoValue::NoEntry ? "No Value" : "No Table") << '\n';
        return kExitOk;
    }
    const Accrual next = valuer.next_accrual(b, {year, month});
    ctx.out << format_plain(v.value) << '\t' << format_plain(v.interest) << '\t'
            << (v.source == ValueSource::Table ? "table" : "computed") << '\t' << yield_text(yield_of(b, v))
            << '\t' << (next.how == NextAccrual::Stopped ? std::string("-") : year_month_text(next.month))
            << '\n';
    return kExitOk;
}

} // namespace ee::cli
