/*
 * Shows a redemption table, or replaces the tables from a Treasury value file. Showing picks the
 * table of the series, checks the issue year against it, then prints the period and twelve lines
 * per issue year through print_year. Importing hands the file and the program directory to
 * import_treasury_file and reports from the ImportedTables it fills, Series EE first and then the
 * other series. The first command reads tables the program already holds; the second works on
 * files and does not look at those.
 */
#include "cli/commands.h"

#include "core/file_io.h"
#include "core/money.h"
#include "core/text.h"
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
            // The second index counts in blocks of twelve issue months, one block per period
            // month: k = 2 and m = 3 (April) give 2 * 12 + 3 = 27, and the last entry is 5 * 12 +
            // 11 = 71.
            out << format_plain(cents_of(t.rate_table(year_index, k * 12 + m)));
        }
        out << '\n';
    }
}

} // namespace

int cmd_table(Context &ctx, const Args &args)
{
    const Program &p = ctx.program;
    const auto series = static_cast<Series>(args.number("--series").value_or(static_cast<int>(Series::EE)));
    const RateTable &table = p.table_of(series);
    // An empty Series EE table gets past this test. With no year asked for, the loop at the end
    // then runs zero times and the period line stands alone.
    if (series != Series::EE && table.rate_year_count == 0)
        return refuse(ctx, "there is no " + std::string(series_facts(series).title) + " redemption table (" +
                               std::string(series_facts(series).table_file) + ") in " +
                               printable_path(p.dir) + "; table import puts one there");
    std::optional<int> year;
    if (!args.empty()) {
        year = args.number(0);
        // Tested before anything is printed, so a refusal leaves standard output empty. It also
        // keeps the index below inside the table: with first_year 1980, the year 1985 becomes
        // index 5.
        if (!table.has_year(*year)) {
            return refuse(
                ctx,
                "issue year " + std::to_string(*year) + " is not in the " +
                    (series == Series::EE ? std::string() : std::string(series_facts(series).title) + " ") +
                    "redemption table (issue years " + issue_year_range(table).value_or("none") + ")");
        }
    }
    ctx.out << redemption_period_text(p.period_of(series)) << '\n';
    if (year) {
        print_year(ctx.out, table, *year - table.first_year);
    } else {
        for (int y = 0; y < table.rate_year_count; ++y)
            print_year(ctx.out, table, y);
    }
    return kExitOk;
}

int cmd_table_import(Context &ctx, const Args &args)
{
    const Program &p = ctx.program;
    ImportedTables tables;
    auto st = import_treasury_file(args[0], p.dir, &tables);
    if (!st)
        return refuse(ctx, st.message());
    const ImportedTable &t = tables.ee();
    ctx.out << "Imported " << redemption_period_text(Period::starting(t.start_year, t.start_month))
            << ", issue years " << t.table.first_year << " to " << t.last_issue_year() << ", into "
            << series_table_path(p.dir, Series::EE).string() << '\n';
    for (Series s : {Series::I, Series::E, Series::SN}) {
        // A series has three outcomes: imported, refused with a reason, or neither, and then no
        // line is printed for it.
        if (const auto &other = tables[s])
            ctx.out << series_facts(s).title << ", issue years " << other->table.first_year << " to "
                    << other->last_issue_year() << ", into " << series_table_path(p.dir, s).string() << " ("
                    << other->lines_read << " lines read)\n";
        else if (const std::string &why = tables.refused[static_cast<std::size_t>(s)]; !why.empty())
            ctx.out << series_facts(s).title << " not imported, its table left as it was: " << why << '\n';
    }
    ctx.out << import_summary(t) << '\n';
    if (t.months_found < 6)
        ctx.out << "The file gives values for " << t.months_found
                << " of the six months; the other months have no value.\n";
    // The table has already been replaced at this point, so the text passed here states the
    // finished change, in case standard output fails.
    return finish_output(ctx, "the redemption table " + series_table_path(p.dir, Series::EE).string() +
                                  " was replaced by the values of " + args[0]);
}

} // namespace ee::cli
