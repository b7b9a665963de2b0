#pragma once

// What GO of the report window decides before a report runs, shared with the command line:
// the refusals, the printer font check and the proposed file names, each read from the
// kind's row (report_kinds.h).

#include "core/program.h"
#include "core/settings.h"
#include "platform/dialogs.h"
#include "reports/report_kinds.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ee::reports {

inline constexpr const char *kTitle = platform::kProgramTitle;
inline constexpr const char *kNoUnsold = "There are no unsold bonds on this file.  Report is not available.";
inline constexpr const char *kNoSold = "There are no sold bonds on this file.  Report is not available.";
inline constexpr const char *kInvalidFont =
    "Invalid font. Select printer font on User Options panel before printing reprorts";
inline constexpr const char *kAsciiBondPrompt =
    "Ascii bond report will be created with name and directory as shown below.  You may change this name";
inline constexpr const char *kAsciiSoldPrompt = "Ascii sold bond report will be created with name and "
                                                "directory as shown below.  You may change this name";
inline constexpr const char *kAsciiMaturityPrompt = "Ascii maturity report will be created with name and "
                                                    "directory as shown below.  You may change this name";
inline constexpr const char *kValueSent = "Bond Report sent to printer.";
inline constexpr const char *kSoldSent = "Sold Bond Report sent to printer.";
inline constexpr const char *kInterestSent = "Interest Report sent to printer.";
// Asked after a printed report went to a PDF file.
inline constexpr const char *kOpenPdf = "Open it with the PDF viewer?";

// The confirmation of a printed report: the kind's own ("Bond Report sent to printer.")
// when it went to a printer; when the printer wrote it to a file (a PDF writer, with no
// printer installed), where it is: "Bond Report written to /home/ann/eevault-report-....pdf.".
std::string printed_confirmation(const ReportKindInfo &k, const std::filesystem::path &written);
// What the desktop said when it had no viewer for the written file.
std::string no_viewer_message(const std::filesystem::path &written);

// The message refusing a kind whose list has no bonds, if any. The future values are never
// refused.
std::optional<std::string> go_refusal(const ReportKindInfo &k, const ReportLists &lists);
// What a kind that needs a printer font asks of the font name.
bool font_name_valid(const Settings &s);
// GO's checks in their order: the refusal of a kind whose list has no bonds, then
// kInvalidFont for a kind that needs a printer font while the name is blank.
std::optional<std::string> go_refusal(const ReportKindInfo &k, const ReportLists &lists, const Settings &s);

// The proposed name of a report file: the setting when it is not empty, otherwise the bond
// file's name with its extension (whatever its length, or none) replaced by ext, in dir (the
// program directory for the ASCII reports).
std::string proposed_report_file(const std::string &setting, const std::string &bond_file_name,
                                 const std::filesystem::path &dir, const std::string &ext);
// The proposed name of the file of a kind with File output.
std::string proposed_report_file(const ReportKindInfo &k, const Program &p);

} // namespace ee::reports
