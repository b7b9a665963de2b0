#pragma once

// The options of the eevault program, read before anything needs a display, so that
// --help, --version and a bad option work on a console without one:
//
//     ParsedOptions o = parse_options(args);   // argv without the program name
//     switch (o.action) { case Action::Help: ... }

#include "core/calendar.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ee::app {

struct Options {
    std::optional<std::filesystem::path> dir; // --dir
    std::optional<Date> today;                // --today
    std::string printer;                      // --printer: "", "system", "none" or "pdf:FILE"
    std::string treasury_url;                 // --treasury-url: empty for the Treasury's own service
};

enum class Action {
    Run,     // start the program with the options
    Help,    // print usage_text() and exit 0
    Version, // print version_text() and exit 0
    Error,   // print the message and exit 2
};

struct ParsedOptions {
    Action action = Action::Run;
    Options options;
    std::string message; // Error: what is wrong, in one line
};

// Reads the program's options ("--dir DIR" or "--dir=DIR", and so on). The options of the
// Qt toolkit itself (-platform NAME, -style NAME, -reverse ...) are let through for it; any
// other argument is an error.
ParsedOptions parse_options(const std::vector<std::string> &args);

std::string usage_text();
std::string version_text();

} // namespace ee::app
