/*
 * Fetches redemption values from the Treasury's web service and writes them as the program's
 * tables. The request is built from the options and from the period already held, the fetch ends
 * in one of four states, and files are written for just one of them, Fetched. Progress goes to
 * standard error and the result to standard output, so the two can be redirected apart. The two
 * checking functions judge the option words earlier, while the command line is read.
 */
#include "cli/cmd_table_update.h"

#include "core/file_io.h"
#include "core/text.h"
#include "platform/curl_network.h"
#include "tables/treasury_update.h"

#include <ostream>

namespace ee::cli {

Checked treasury_period(std::string_view word)
{
    const auto period = parse_period_name(word);
    if (!period)
        return Checked::bad("is not a period YYYY-MM (its first month, such as 2026-12)");
    // The year and month travel as one number, which cmd_table_update turns back into a month with
    // month_of_number.
    return Checked::good(month_number(*period));
}

Checked treasury_endpoint(std::string_view word)
{
    if (auto problem = endpoint_problem(word))
        return Checked::bad(*problem);
    return Checked::good();
}

int cmd_table_update(Context &ctx, const Args &args)
{
    Program &p = ctx.program;
    // The path serves twice: to tell an absent table from one that cannot be read, and to name the
    // file in the final report.
    const std::filesystem::path rat = find_file_nocase(p.dir, kRateFileName);

    TreasuryRequest request;
    request.endpoint = args.value("--url").value_or(kTreasuryEndpoint);
    if (auto period = args.number("--period"))
        request.period = month_of_number(*period);
    // The period held now: the newest values are fetched only when they are newer, and an
    // older period is refused. A table that cannot be read holds none and is replaced.
    if (Status st = p.open_rate_table(); st) {
        request.held = p.period.month_at(0);
    } else if (!file_absent(rat)) {
        // An absent file passes without a word, since there is nothing to lose. In both cases
        // request.held is left unset here and the update goes on.
        ctx.err << "The table cannot be read, so it will be replaced: " << printable(st.message()) << "\n";
    }

    platform::CurlNetwork network;
    // std::endl flushes after each step, so the line shows while the fetch is still under way.
    const TreasuryUpdate u = fetch_treasury_values(
        network, request, {.step = [&](const std::string &line) { ctx.err << line << std::endl; }});
    switch (u.end) {
    // Having the newest values already counts as success: the command exits with 0 and writes no
    // file.
    case TreasuryUpdate::End::Current:
        ctx.out << u.message << '\n';
        return kExitOk;
    case TreasuryUpdate::End::Failed:
    case TreasuryUpdate::End::Cancelled:
        return refuse(ctx, u.message + " The redemption table is unchanged.");
    case TreasuryUpdate::End::Fetched:
        break;
    }
    ctx.err << "Writing the tables into " << printable_path(p.dir) << "..." << std::endl;
    if (Status st = write_imported_tables(u.tables, p.dir, p.wrap_files); !st)
        return refuse(ctx, st.message() + " The redemption table is unchanged.");
    // Fetched values are taken to include Series EE, so this is dereferenced without a test; the
    // other series may be missing and are tested one by one below.
    const ImportedTable &ee = *u.ee();
    ctx.out << updated_line(ee) << ", issue years " << ee.table.first_year << " to " << ee.last_issue_year()
            << ", into " << rat.string() << '\n';
    for (Series s : {Series::I, Series::E, Series::SN})
        if (const auto &t = u.tables[s])
            ctx.out << series_facts(s).title << ", issue years " << t->table.first_year << " to "
                    << t->last_issue_year() << ", into " << series_table_path(p.dir, s).string() << '\n';
    if (ee.months_found < 6)
        ctx.out << "The Treasury gives values for " << ee.months_found
                << " of the six months; the other months have no value.\n";
    return kExitOk;
}

} // namespace ee::cli
