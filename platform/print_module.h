#pragma once

// The printer of the windows, made by the print module (platform/modules.h) the first time a
// report needs it: the program starts without Qt Print Support. Qt-free.

#include "core/status.h"
#include "platform/dialogs.h"
#include "platform/file_chooser.h"
#include "platform/printer.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace ee::platform {

// Where printed documents go, as the --printer option says.
struct PrinterChoice {
    enum class Destination {
        System, // the default printer, or a PDF file in the program directory when there is none
        Pdf,    // always the PDF file given
        None,   // no printer can be reached
    };
    Destination destination = Destination::System;
    std::filesystem::path path; // the PDF file (Pdf) or the program directory (System)
};

// The --printer option: "none" (no printer reachable), "pdf:PATH" (always that PDF file; a
// relative PATH is taken from the current directory, so call this before changing it), ""
// or "system" (the default printer, or a PDF file in the program directory when there is
// none).
Result<PrinterChoice> printer_choice(std::string_view option, const std::filesystem::path &program_dir);

// The print module's entry point: the printer of a choice, which shows every document of the
// System destination in the print preview first, over the active window. The caller owns it.
using MakePrinter = Printer *(*)(const PrinterChoice &choice, FileChooser &files, Dialogs &dialogs);
inline constexpr const char *kMakePrinter = "eevault_make_printer";

// The printer of a choice, as the module makes it: it answers whether a printer can be
// reached from the choice alone, and loads the module when a report first asks for more.
// Without the module every call fails with the reason, as a printer that cannot print does.
class ModulePrinter : public Printer {
public:
    ModulePrinter(PrinterChoice choice, FileChooser &files, Dialogs &dialogs);
    ~ModulePrinter() override;

    bool available() override { return choice_.destination != PrinterChoice::Destination::None; }
    std::vector<std::string> font_list() override;
    PrintError check_font(const std::string &font_name, int font_size) override;
    PrintError begin_document(const std::string &font_name, int font_size) override;
    int lines_per_page() override;
    PrintError text_at(int column, std::string_view text) override;
    PrintError end_line() override;
    PrintError new_page() override;
    PrintError end_document() override;
    std::filesystem::path last_document_file() const override;
    bool last_document_closed() const override;

private:
    // The module's printer, made on first use; null when the module cannot be had (error_).
    Printer *printer();

    PrinterChoice choice_;
    FileChooser &files_;
    Dialogs &dialogs_;
    std::unique_ptr<Printer> printer_;
    PrintError error_;
};

} // namespace ee::platform
