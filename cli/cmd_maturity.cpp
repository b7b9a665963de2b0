/*
 * Lists bonds near or past their final maturity as a tab-separated table: maturity_rows picks and
 * orders the rows, and the code here formats them.
 */
#include "cli/cmd_maturity.h"

#include "core/maturity.h"
#include "core/money.h"
#include "core/text.h"

#include <numeric>
#include <ostream>

namespace ee::cli {

Checked maturity_months(std::string_view word)
{
    // parse_count takes digits only, so "-1" fails here just as "481" does; 0 and 480 pass.
    auto n = parse_count(word);
    if (!n || *n > kMaxMaturityMonths)
        return Checked::bad("is not a number of months from 0 to " + std::to_string(kMaxMaturityMonths));
    return Checked::good(n);
}

int cmd_maturity(Context &ctx, const Args &args)
{
    const int within = args.number("--within").value_or(kMaturityReportMonths);
    if (int rc = open_existing_bond_file(ctx, args[0]); rc != kExitOk)
        return rc;
    const Program &p = ctx.program;
    // The bonds in file order, as indexes: three bonds give 0, 1, 2. The index of a row leads back
    // into p.bonds.
    std::vector<int> file_order(static_cast<std::size_t>(p.bonds.size()));
    std::iota(file_order.begin(), file_order.end(), 0);
    const auto rows =
        maturity_rows(p.bonds, file_order, within, value_tables(p), {p.today.year, p.today.month});
    // Past the table's period a fixed rate values a bond in this month, the table the others
    // in its last month: each value says its month.
    ctx.out << "record\tserial\tdenom\tissue\tfinal_maturity\tmonths_left\tvalue\tvalue_month\n";
    for (const MaturityRow &r : rows) {
        const Bond &b = p.bonds[r.index];
        // NoMonth puts "-" in the last column; a value absent for another reason still names its
        // month beside the text from no_value_text.
        ctx.out << b.record_no << '\t' << trim_right(b.serial) << '\t' << b.denom << '\t'
                << year_month_text({b.issue_year, b.issue_month}) << '\t' << year_month_text(r.final_maturity)
                << '\t' << r.months_left << '\t'
                << (r.worth.has_value() ? format_plain(r.worth.value) : std::string(no_value_text(r.worth)))
                << '\t'
                << (r.worth.absent == NoValue::NoMonth ? std::string("-") : year_month_text(r.worth.month))
                << '\n';
    }
    return kExitOk;
}

} // namespace ee::cli
