// eevault-cli: the program's files from the command line. The work is done by the
// eevault_cli library; this file only hands it the arguments and checks the output. Built
// with the windows, it also hands it the program's PDF printer, which starts Qt only when a
// command writes a PDF file (offscreen when there is no display), so every other command
// runs without it; the printer itself is the windows' print module, loaded then.

#include "cli/commands.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#ifdef EEVAULT_CLI_PDF
#include "platform/print_module.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_file_chooser.h"

#include <QApplication>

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

// The PDF printer, starting Qt for the first one. The application lives in main, so it goes
// before the program's statics do.
ee::cli::PdfPrinterMaker pdf_printer_maker(std::unique_ptr<QApplication> &app)
{
    return [&app](const std::filesystem::path &file) -> ee::Result<std::unique_ptr<ee::platform::Printer>> {
        if (!app) {
            static int argc = 1;
            static char name[] = "eevault-cli";
            static char *argv[] = {name, nullptr};
            if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
                setenv("QT_QPA_PLATFORM", "offscreen", 0);
            qInstallMessageHandler(quiet_qt);
            app = std::make_unique<QApplication>(argc, argv);
        }
        auto choice = ee::platform::printer_choice("pdf:" + file.string(), std::filesystem::current_path());
        if (!choice)
            return choice.status();
        return std::unique_ptr<ee::platform::Printer>(std::make_unique<PdfPrinter>(*choice));
    };
}

} // namespace
#endif

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef EEVAULT_CLI_PDF
    std::unique_ptr<QApplication> app;
    int rc = ee::cli::run(args, std::cout, std::cerr, pdf_printer_maker(app));
    app.reset();
#else
    int rc = ee::cli::run(args, std::cout, std::cerr);
#endif
    // A full disk or a closed pipe must not pass for success.
    if (!std::cout.flush() && rc == ee::cli::kExitOk) {
        std::cerr << "eevault-cli: cannot write the output\n";
        return ee::cli::kExitRefused;
    }
    return rc;
}
