// The PDF module (eevault-pdf.so, cli/pdf_module.h): the program's printer, itself the
// windows' print module, with the application it needs, for eevault-cli's PDF files.

#include "cli/pdf_module.h"
#include "platform/print_module.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_file_chooser.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <type_traits>

namespace {

// Qt's own chatter (a missing runtime directory, fonts it looked at) is none of the command's
// output; what would end the program still goes to standard error.
void quiet_qt(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << "eevault-cli: " << text.toStdString() << '\n';
}

// A PDF printer's file chooser and message boxes: it shows no preview, so neither ever asks
// anything, but the print module takes both. Made before the printer, which keeps them.
struct PdfPrinterParts {
    ee::platform::QtFileChooser files;
    ee::platform::QtDialogs dialogs;
};

struct PdfPrinter : private PdfPrinterParts, public ee::platform::ModulePrinter {
    explicit PdfPrinter(ee::platform::PrinterChoice choice) : ModulePrinter(std::move(choice), files, dialogs) {}
};

std::unique_ptr<QApplication> g_app;

} // namespace

extern "C" __attribute__((visibility("default"))) ee::platform::Printer *
eevault_make_pdf_printer(const std::filesystem::path &file, std::string &why)
{
    if (!g_app) {
        static int argc = 1;
        static char name[] = "eevault-cli";
        static char *argv[] = {name, nullptr};
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
        qInstallMessageHandler(quiet_qt);
        g_app = std::make_unique<QApplication>(argc, argv);
    }
    auto choice = ee::platform::printer_choice("pdf:" + file.string(), std::filesystem::current_path());
    if (!choice) {
        why = choice.message();
        return nullptr;
    }
    return new PdfPrinter(*choice);
}

extern "C" __attribute__((visibility("default"))) void eevault_end_pdf_printing()
{
    g_app.reset();
}

static_assert(std::is_same_v<decltype(&eevault_make_pdf_printer), ee::cli::MakePdfPrinter>,
              "the entry point is what eevault-cli calls");
static_assert(std::is_same_v<decltype(&eevault_end_pdf_printing), ee::cli::EndPdfPrinting>,
              "the entry point is what eevault-cli calls");
