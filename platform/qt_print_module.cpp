// The print module (eevault-print.so): the Qt printer and its print preview, loaded by the
// program the first time a report needs the printer (platform/print_module.h).

#include "platform/print_module.h"
#include "platform/qt_print_preview.h"
#include "platform/qt_printer.h"

#include <memory>
#include <type_traits>

extern "C" __attribute__((visibility("default"))) ee::platform::Printer *
eevault_make_printer(const ee::platform::PrinterChoice &choice, ee::platform::FileChooser &files,
                     ee::platform::Dialogs &dialogs)
{
    auto printer = std::make_unique<ee::platform::QtPrinter>(choice);
    // Every printed report opens in the print preview first (pdf:FILE writes at once).
    printer->set_preview(ee::platform::qt_print_preview(files, dialogs));
    return printer.release();
}

static_assert(std::is_same_v<decltype(&eevault_make_printer), ee::platform::MakePrinter>,
              "the entry point is what the program calls");
