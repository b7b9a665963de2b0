#pragma once

#include "cli/commands.h"

namespace ee::cli {

// "import FILE.BND INPUT [--date-order mdy|dmy]": a Non-Stop run of the import window's
// import of INPUT (a path from the caller's directory; QIF when its name ends in ".QIF", any
// case) into FILE.BND of the program directory. Prints "line_in<TAB>message" for every
// record submitted or skipped with a reason, then the finishing message. --date-order reads
// every date that does not start with its year month first (mdy) or day first (dmy). The
// command line never creates a bond file.
int cmd_import(Context &ctx, const Args &args);

// The word of --date-order: mdy (1) or dmy (2).
Checked date_order_word(std::string_view word);

} // namespace ee::cli
