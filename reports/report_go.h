#pragma once

// What GO of the report window decides before a report runs, shared with the command line:
// the report kinds, the refusals, the printer font check and the proposed file names.

#include "core/program.h"
#include "core/settings.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ee::reports {

// report_kind values.
namespace kind {
inline constexpr int view_value = 0;
inline constexpr int view_interest = 1;
inline constexpr int view_sold = 2;
inline constexpr int view_future = 3;
inline constexpr int ascii_bond = 4;
inline constexpr int ascii_sold = 5;
inline constexpr int print_value = 6;
inline constexpr int print_sold = 7;
inline constexpr int print_interest = 8;
} // namespace kind

inline constexpr const char *kTitle = "EEVAULT";
inline constexpr const char *kNoUnsold = "There are no unsold bonds on this file.  Report is not available.";
inline constexpr const char *kNoSold = "There are no sold bonds on this file.  Report is not available.";
inline constexpr const char *kInvalidFont =
    "Invalid font. Select printer font on User Options panel before printing reprorts";
inline constexpr const char *kAsciiBondPrompt =
    "Ascii bond report will be created with name and directory as shown below.  You may change this name";
inline constexpr const char *kAsciiSoldPrompt = "Ascii sold bond report will be created with name and "
                                                "directory as shown below.  You may change this name";
inline constexpr const char *kValueSent = "Bond Report sent to printer.";
inline constexpr const char *kSoldSent = "Sold Bond Report sent to printer.";
inline constexpr const char *kInterestSent = "Interest Report sent to printer.";
std::string file_created_message(const std::string &name); // "File NAME created."

// The message refusing a kind that has no bonds to show, if any. Kind 3 is never refused.
std::optional<std::string> go_refusal(int report_kind, const ReportLists &lists);
// Every kind but the ASCII files needs a printer font that is not empty or blank.
bool needs_font(int report_kind);
bool font_name_valid(const Settings &s);

// The proposed name of an ASCII report file: the setting when it is not empty, otherwise
// the bond file's name with its extension (whatever its length, or none) replaced by ext,
// in the program directory.
std::string proposed_report_file(const std::string &setting, const std::string &bond_file_name,
                                 const std::filesystem::path &dir, const std::string &ext);
std::string proposed_bond_report_file(const Program &p); // "ASC"
std::string proposed_sold_report_file(const Program &p); // "SLD"

} // namespace ee::reports
