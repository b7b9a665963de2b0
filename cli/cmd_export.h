#pragma once

#include "cli/commands.h"

namespace ee::cli {

// "export [FILE.BND] [-o OUT] [--gbonds]": the export window opened on the program directory
// (its choices read from eevault.us1) and EXPORT pressed. The file goes to the name the
// settings hold (from the program directory when relative), or to OUT (from the caller's
// directory). FILE.BND may be left out for the interfaces that need no bond file.
// --gbonds writes the bond file as a GBonds inventory whatever the settings say, by default
// to FILE.gbonds in the program directory.
int cmd_export(Context &ctx, const Args &args);

} // namespace ee::cli
