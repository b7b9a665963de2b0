#include "cli/commands.h"

#include "core/file_io.h"
#include "core/money.h"
#include "tables/treasury_import.h"

#include <ostream>

namespace ee::cli {

namespace {

// Twelve lines, issue months January to December, each the six period months' values.
void print_year(std::ostream &out, const RateTable &t, int year_index)
{
    for (int m = 0; m < 12; ++m) {
        for (int k = 0; k < 6; ++k) {
            if (k > 0)
                out << '\t';
            out << format_plain(cents_of(t.rate_table(year_index, k * 12 + m)));
        }
        out << '\n';
    }
}

} // namespace

int cmd_table(Context &ctx, const Args &args)
{
    const Program &p = ctx.program;
    std::optional<int> year;
    if (!args.empty()) {
        year = args.number(0);
        if (!p.rate.has_year(*year)) {
            return refuse(ctx, "issue year " + std::to_string(*year) +
                                   " is not in the redemption table (issue years " +
                                   issue_year_range(p.rate).value_or("none") + ")");
        }
    }
    ctx.out << redemption_period_text(p.period) << '\n';
    if (year) {
        print_year(ctx.out, p.rate, *year - kFirstIssueYear);
    } else {
        for (int y = 0; y < p.rate.rate_year_count; ++y)
            print_year(ctx.out, p.rate, y);
    }
    return kExitOk;
}

int cmd_table_import(Context &ctx, const Args &args)
{
    const Program &p = ctx.program;
    std::filesystem::path rat = find_file_nocase(p.dir, kRateFileName);
    ImportedTable t;
    auto st = import_treasury_values(args[0], rat, &t);
    if (!st)
        return refuse(ctx, st.message());
    ctx.out << "Imported " << redemption_period_text(Period::starting(t.start_year, t.start_month))
            << ", issue years " << kFirstIssueYear << " to " << t.last_issue_year() << ", into "
            << rat.string() << '\n';
    ctx.out << import_summary(t) << '\n';
    if (t.months_found < 6)
        ctx.out << "The file gives values for " << t.months_found
                << " of the six months; the other months have no value.\n";
    return kExitOk;
}

} // namespace ee::cli
