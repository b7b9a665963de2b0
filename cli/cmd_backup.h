#pragma once

#include "cli/commands.h"

namespace ee::cli {

// "backup DEST [--all]": the backup of the program directory into the existing directory
// DEST, the data files only or (--all) with the installed eevault and eevault-cli and the
// help pages; prints each name copied, one a line, and saves the last backup date once
// every file was copied.
int cmd_backup(Context &ctx, const Args &args);

} // namespace ee::cli
