#pragma once

#include "cli/commands.h"

namespace ee::cli {

// "import FILE.BND INPUT": a Non-Stop run of the import window's import of INPUT (a path
// from the caller's directory; QIF when its name ends in ".QIF", any case) into FILE.BND of
// the program directory. Prints "line_in<TAB>message" for every record submitted, then the
// finishing message. The command line never creates a bond file.
int cmd_import(Context &ctx, const Args &args);

} // namespace ee::cli
