#pragma once

// The commands of eevault-cli besides report (cli/commands.h). Each takes the arguments after
// its name and returns the exit code; main.cpp has loaded what the command needs.

#include "cli/commands.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ee::cli {

// "bonds FILE.BND"
int cmd_bonds(Context &ctx, const std::vector<std::string> &args);
// "value FILE.BND SERIAL MONTH YEAR"; needs the table.
int cmd_value(Context &ctx, const std::vector<std::string> &args);
// "table [YEAR]"; needs the table.
int cmd_table(Context &ctx, const std::vector<std::string> &args);
// "table import FILE.asc" (args start after "import").
int cmd_table_import(Context &ctx, const std::vector<std::string> &args);
// "settings"; needs the settings.
int cmd_settings(Context &ctx, const std::vector<std::string> &args);
// "owners"; needs the owners.
int cmd_owners(Context &ctx, const std::vector<std::string> &args);

// Argument checks, run before anything is loaded so that bad usage is told as such even
// where the program's files are missing. Each returns the complaint, or nothing.
using ArgCheck = std::optional<std::string> (*)(const std::vector<std::string> &args);
std::optional<std::string> check_bonds_args(const std::vector<std::string> &args);
std::optional<std::string> check_value_args(const std::vector<std::string> &args);
std::optional<std::string> check_table_args(const std::vector<std::string> &args);
std::optional<std::string> check_table_import_args(const std::vector<std::string> &args);
std::optional<std::string> check_no_args(const std::vector<std::string> &args);

// The usage text, for --help and after a usage error.
std::string usage_text();
// A usage error: the message and the usage on standard error, exit code 2.
int usage_error(Context &ctx, std::string_view message);
// A refusal: the message on standard error, exit code 1.
int refuse(Context &ctx, std::string_view message);
// A whole number of decimal digits only (no sign, no blanks), or nothing.
std::optional<int> parse_count(std::string_view s);

} // namespace ee::cli
