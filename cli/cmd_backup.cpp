/*
 * Hands the backup to exchange::run_backup, prints the copied names as it reports them, and turns
 * its outcome into messages and an exit code.
 */
#include "cli/cmd_backup.h"

#include "cli/commands.h"
#include "core/text.h"
#include "exchange/backup.h"
#include "platform/help_locator.h"

#include <ostream>

namespace ee::cli {

int cmd_backup(Context &ctx, const Args &args)
{
    const bool all = args.has("--all");
    const std::filesystem::path exe_dir = exchange::running_executable_dir();
    const exchange::ProgramFiles pf =
        exchange::find_program_files(exe_dir, platform::program_help_search_path(exe_dir));
    exchange::BackupOutcome r = exchange::run_backup(
        ctx.program, args[0], all, pf, {}, [&](const std::string &name) { ctx.out << name << '\n'; });
    for (const std::string &left_out : r.skipped)
        ctx.err << "eevault-cli: " << printable(left_out) << '\n';
    // One file gives "1 file was copied to DEST", none gives "0 files were copied to DEST".
    // finish_output shows this text only when the output cannot be flushed, so the user still
    // learns what was done.
    const std::string copied = std::to_string(r.copied.size()) + (r.copied.size() == 1 ? " file was" : " files were") +
                               " copied to " + args[0];
    switch (r.kind) {
    case exchange::BackupOutcome::Kind::Done:
        return finish_output(ctx, copied);
    case exchange::BackupOutcome::Kind::SettingsFailed:
        // Every file is on the medium: the backup is done, only its date is not kept.
        ctx.err << "eevault-cli: " << printable(exchange::backup_date_not_saved(r.error)) << '\n';
        // The exit code stays kExitOk if the flush succeeds, so only standard error tells that the
        // date was not saved.
        return finish_output(ctx, copied);
    case exchange::BackupOutcome::Kind::NoFiles:
        return refuse(ctx, exchange::backup_msg::no_files);
    case exchange::BackupOutcome::Kind::BadDestination:
        return refuse(ctx, r.error);
    case exchange::BackupOutcome::Kind::CopyFailed:
        return refuse(ctx, std::string(exchange::backup_msg::open_failed) + ": " + r.error);
    }
    return kExitRefused;
}

} // namespace ee::cli
