/*
 * Prints the redemption table of one issue year, and changes the period the table file starts in.
 * Both commands need the table loaded and leave the rules to the tables functions: one formats
 * lines from the rate table and the period, the other checks the entry first and then writes it
 * through Program::write_rate_file.
 */
#include "cli/cmd_table_window.h"

#include "cli/commands.h"

#include "tables/table_logic.h"

#include <ostream>

namespace ee::cli {

int cmd_table_print(Context &ctx, const Args &args)
{
    const int year = args.number(0);
    const Program &p = ctx.program;
    if (!p.rate.has_year(year)) {
        const auto range = issue_year_range(p.rate);
        return refuse(ctx, "issue year " + std::to_string(year) +
                               " is not in the redemption table (it holds " +
                               (range ? "issue years " + *range : std::string("no issue years")) + ")");
    }
    std::string text;
    for (const std::string &line : tables::printed_lines(p.rate, p.period, year))
        text += line + "\n";
    return write_output(ctx, args.value("-o"), text);
}

int cmd_table_period(Context &ctx, const Args &args)
{
    Program &p = ctx.program;
    // The command's row gives YEAR and MONTH no check of their own, so the raw words arrive here
    // and are judged together, against the last year a period may start in.
    auto start = tables::check_period_entry(args[0], args[1], p.last_offered_year);
    if (!start) {
        ctx.err << tables::period_entry_text(args[0], args[1]) << '\n';
        return kExitRefused;
    }
    if (!p.rate_file)
        return refuse(ctx, "the redemption table file is not open");
    // The callback captures start by reference, which is sound because it has been tested above
    // and outlives the call.
    if (auto st = p.write_rate_file(
            [&](RateFile &file) { return tables::write_period(file, start->year, start->month); });
        !st)
        return refuse(ctx, st.message());
    ctx.out << "Redemption period " << redemption_period_text(p.period) << '\n';
    return kExitOk;
}

} // namespace ee::cli
