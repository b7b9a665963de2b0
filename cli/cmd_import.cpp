/*
 * Imports an input file into an existing bond file opened for writing. An ImportRun is set up from
 * the options, given the input, then driven in batches until it stops for a reason other than its
 * line budget; a callback prints line number and message for the records meanwhile. Only a
 * Finished stop leads to the closing count.
 */
#include "cli/cmd_import.h"

#include "cli/commands.h"
#include "exchange/import_run.h"

#include <ostream>

namespace ee::cli {

namespace {

// Lines read between two syncs of the bond file.
constexpr std::size_t kImportBatchLines = 100;

// Checked carries a plain int, so these numbers stand for the two words between date_order_word
// and cmd_import.
constexpr int kMonthFirst = 1;
constexpr int kDayFirst = 2;

} // namespace

Checked date_order_word(std::string_view word)
{
    if (word == "mdy")
        return Checked::good(kMonthFirst);
    if (word == "dmy")
        return Checked::good(kDayFirst);
    return Checked::bad("is not mdy (month first) or dmy (day first)");
}

int cmd_import(Context &ctx, const Args &args)
{
    if (int rc = open_existing_bond_file(ctx, args[0], BondAccess::Write); rc != kExitOk)
        return rc;
    // Only a file of whole records takes new ones.
    if (const int tail = ctx.program.bond_file->partial_tail(); tail > 0) {
        (void)ctx.program.take_notices(); // the refusal tells it
        return refuse(ctx, partial_tail_notice(ctx.program.bond_file_name, tail) + " Nothing was imported.");
    }
    exchange::ImportRun run(ctx.program);
    if (auto series = args.number("--series"))
        run.set_series(static_cast<Series>(*series));
    if (auto order = args.number("--date-order"))
        run.set_date_order(*order == kDayFirst ? exchange::DateOrder::DayFirst : exchange::DateOrder::MonthFirst);
    if (auto st = run.open(args[1]); !st)
        return refuse(ctx, st.message());
    run.on_record = [&](const exchange::RecordEvent &e) {
        ctx.out << e.line_in << '\t' << e.message << '\n';
    };
    run.nonstop_mode = true;
    // In batches: each is on the disk before its lines are told.
    exchange::ImportRun::Stop stop;
    // A Budget stop only means the batch is used up, so the empty body goes round again: 250 lines
    // take batches of 100, 100 and 50.
    while ((stop = run.run(kImportBatchLines)) == exchange::ImportRun::Stop::Budget) {
    }
    // Nothing here takes back the records that earlier batches added.
    if (stop != exchange::ImportRun::Stop::Finished)
        return refuse(ctx, run.message());
    ctx.out << run.message() << '\n';
    return finish_output(ctx, std::to_string(run.records_added) + (run.records_added == 1 ? " bond was" : " bonds were") +
                                  " added to " + ctx.program.bond_file_name);
}

} // namespace ee::cli
