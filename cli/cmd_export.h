#pragma once

#include "cli/commands.h"

#include <optional>
#include <string>
#include <vector>

namespace ee::cli {

// "export [FILE.BND] [-o OUT]": the export window opened on the program directory (its
// choices read from eevault.us1) and EXPORT pressed. The file goes to the name the
// settings hold (from the program directory when relative), or to OUT (from the caller's
// directory). FILE.BND may be left out for the interfaces that need no bond file.
int cmd_export(Context &ctx, const std::vector<std::string> &args);
std::optional<std::string> check_export_args(const std::vector<std::string> &args);

} // namespace ee::cli
