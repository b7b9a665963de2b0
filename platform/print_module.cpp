/*
 * Reads the printer option into a destination and path, and forwards printer calls to an object
 * made by a separately loaded module. The forwarding methods get that object from printer(), which
 * makes it on the first call and remembers either it or the error. Without it, calls that return a
 * PrintError give the stored error, and the others give an empty or zero value.
 */
#include "platform/print_module.h"

#include "platform/modules.h"

#include <system_error>
#include <utility>

namespace ee::platform {

Result<PrinterChoice> printer_choice(std::string_view option, const std::filesystem::path &program_dir)
{
    using Destination = PrinterChoice::Destination;
    if (option.empty() || option == "system")
        return PrinterChoice{Destination::System, program_dir};
    if (option == "none")
        return PrinterChoice{Destination::None, {}};
    // "pdf:" with nothing after it fails the size test and ends in the error below.
    if (option.starts_with("pdf:") && option.size() > 4) {
        // A relative name is taken from where the user typed it, before the program
        // moves to its own directory.
        std::error_code ec;
        // With /home/u as the current directory, "pdf:out.pdf" becomes /home/u/out.pdf. If the
        // current directory cannot be had, the name is kept as typed.
        std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(option.substr(4)), ec);
        if (ec)
            p = std::filesystem::path(option.substr(4));
        return PrinterChoice{Destination::Pdf, p};
    }
    return Status::fail("The printer option \"" + std::string(option) +
                        "\" is not understood: use none, pdf:FILE or system.");
}

ModulePrinter::ModulePrinter(PrinterChoice choice, FileChooser &files, Dialogs &dialogs)
    : choice_(std::move(choice)), files_(files), dialogs_(dialogs)
{
}

ModulePrinter::~ModulePrinter() = default;

Printer *ModulePrinter::printer()
{
    // One attempt only: after a failure error_ is set, so later calls return null without trying
    // again.
    if (printer_ || !error_.ok())
        return printer_.get();
    std::string why;
    if (auto make = module_entry<MakePrinter>(kPrintModule, kMakePrinter, why))
        printer_.reset(make(choice_, files_, dialogs_));
    // Also reached when the entry point was found but returned null; why is then empty and the
    // general wording is used.
    if (!printer_)
        error_ = {kPrinterError, "Printer error: " + (why.empty() ? "the printer could not be made" : why)};
    return printer_.get();
}

std::vector<std::string> ModulePrinter::font_list()
{
    // With destination None the list is empty and the module is not loaded. The calls below do not
    // ask available() first.
    Printer *p = available() ? printer() : nullptr;
    return p ? p->font_list() : std::vector<std::string>{};
}

PrintError ModulePrinter::check_font(const std::string &font_name, int font_size)
{
    Printer *p = printer();
    return p ? p->check_font(font_name, font_size) : error_;
}

PrintError ModulePrinter::begin_document(const std::string &font_name, int font_size)
{
    Printer *p = printer();
    return p ? p->begin_document(font_name, font_size) : error_;
}

int ModulePrinter::lines_per_page()
{
    Printer *p = printer();
    // Zero means there is no printer, so a caller must not divide by it.
    return p ? p->lines_per_page() : 0;
}

PrintError ModulePrinter::text_at(int column, std::string_view text)
{
    Printer *p = printer();
    return p ? p->text_at(column, text) : error_;
}

PrintError ModulePrinter::end_line()
{
    Printer *p = printer();
    return p ? p->end_line() : error_;
}

PrintError ModulePrinter::new_page()
{
    Printer *p = printer();
    return p ? p->new_page() : error_;
}

PrintError ModulePrinter::end_document()
{
    Printer *p = printer();
    return p ? p->end_document() : error_;
}

std::filesystem::path ModulePrinter::last_document_file() const
{
    // Being const, this cannot make the printer; before first use the path is empty.
    return printer_ ? printer_->last_document_file() : std::filesystem::path();
}

bool ModulePrinter::last_document_closed() const
{
    return printer_ && printer_->last_document_closed();
}

} // namespace ee::platform
