/*
 * Lists the bonds that are near or past final maturity, with the value of each. The arguments give
 * the file and the month limit, maturity_rows picks and orders the bonds as of the program's
 * today, and the command prints its rows. A row holds an index into the bond list, so the list
 * must stay unchanged until the printing is done.
 */
#include "cli/cmd_maturity.h"

#include "core/maturity.h"
#include "core/money.h"
#include "core/text.h"

#include <numeric>
#include <ostream>

namespace ee::cli {

namespace {

struct MaturityArgs {
    std::string bond_file;
    // Stands when --within is not given; parse_args overwrites it only with a number that passed
    // the check.
    int within = kMaturityReportMonths;
};

std::optional<std::string> parse_args(const std::vector<std::string> &args, MaturityArgs &out)
{
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        std::optional<std::string> value;
        if (a == "--within") {
            if (i + 1 >= args.size())
                return "--within needs a number of months";
            value = args[++i];
        } else if (a.rfind("--within=", 0) == 0) {
            // 9 is the length of "--within=", so "--within=24" gives "24". With nothing after the
            // sign the value is empty, which parse_count refuses.
            value = a.substr(9);
        } else if (a.size() > 1 && a[0] == '-') {
            return "unknown option " + a;
        } else {
            positional.push_back(a);
            // Skips the number check below, which serves both spellings of --within.
            continue;
        }
        auto n = parse_count(*value);
        // No test for a lower limit is needed, since parse_count takes no sign; 0 is accepted.
        // When the option is repeated, the last number counts.
        if (!n || *n > kMaxMaturityMonths)
            return "--within \"" + *value + "\" is not a number of months from 0 to " +
                   std::to_string(kMaxMaturityMonths);
        out.within = *n;
    }
    if (positional.size() != 1)
        return "expects one bond file and at most --within MONTHS";
    out.bond_file = positional[0];
    return std::nullopt;
}

// "2010-01".
std::string year_month_text(YearMonth m)
{
    return std::to_string(m.year) + "-" + two_digits(m.month);
}

} // namespace

std::optional<std::string> check_maturity_args(const std::vector<std::string> &args)
{
    MaturityArgs a;
    return parse_args(args, a);
}

int cmd_maturity(Context &ctx, const std::vector<std::string> &args)
{
    MaturityArgs a;
    if (auto e = parse_args(args, a))
        return usage_error(ctx, "maturity: " + *e);
    if (int rc = open_existing_bond_file(ctx, a.bond_file); rc != kExitOk)
        return rc;
    const Program &p = ctx.program;
    std::vector<int> file_order(static_cast<std::size_t>(p.bonds.size()));
    // Fills in 0, 1, 2 and so on, so that the bonds are handed over in the order of the file.
    std::iota(file_order.begin(), file_order.end(), 0);
    const auto rows = maturity_rows(p.bonds, file_order, a.within, p.rate, p.period,
                                    {p.today.year, p.today.month}, p.fixed_rates);
    ctx.out << "record\tserial\tdenom\tissue\tfinal_maturity\tmonths_left\tvalue\n";
    for (const MaturityRow &r : rows) {
        const Bond &b = p.bonds[r.index];
        // The valuation is printed only for this kind; for the others the column holds the text
        // that says why there is no amount.
        const bool valued = r.worth.kind == CurrentWorth::Kind::Value;
        ctx.out << b.record_no << '\t' << trim_right(b.serial) << '\t' << b.denom << '\t'
                << year_month_text({b.issue_year, b.issue_month}) << '\t' << year_month_text(r.final_maturity)
                << '\t' << r.months_left << '\t'
                << (valued ? format_plain(r.worth.valuation.amount) : std::string(no_value_text(r.worth)))
                << '\n';
    }
    return kExitOk;
}

} // namespace ee::cli
