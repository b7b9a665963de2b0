#pragma once

#include "core/program.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace ee::cli {

// Exit codes of eevault-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1; // missing or damaged file, bond not found, nothing to report
inline constexpr int kExitUsage = 2;

// What every command gets: the program state for --dir and --today (table, settings and
// owners already loaded when the command asked for them), and the two output streams.
struct Context {
    Program &program;
    std::ostream &out;
    std::ostream &err;
};

// "report KIND FILE.BND [--months LIST] [-o OUT] [--page-lines N]"; args start after "report".
int cmd_report(Context &ctx, const std::vector<std::string> &args);

} // namespace ee::cli
