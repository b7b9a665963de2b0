#pragma once

// The command line's PDF printer as a module (eevault-pdf.so, platform/modules.h): it starts
// Qt, offscreen when there is no display, for the first PDF file a command writes, so that
// every other command runs without loading Qt at all. Qt-free.

#include "platform/printer.h"

#include <filesystem>
#include <string>

namespace ee::cli {

inline constexpr const char *kPdfModule = "eevault-pdf";

// The printer that writes this PDF file, starting Qt for the first one; null, with the
// reason in why, when it cannot be had. The caller owns it.
using MakePdfPrinter = platform::Printer *(*)(const std::filesystem::path &file, std::string &why);
inline constexpr const char *kMakePdfPrinter = "eevault_make_pdf_printer";

// Ends Qt once the last printer is gone, before the program's statics are destroyed.
using EndPdfPrinting = void (*)();
inline constexpr const char *kEndPdfPrinting = "eevault_end_pdf_printing";

} // namespace ee::cli
