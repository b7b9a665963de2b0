// eevault [--dir DIR] [--today YYYY-MM-DD] [--printer none|pdf:PATH|system]

#include "core/date.h"
#include "core/program.h"
#include "main_window/main_window.h"
#include "main_window/program_dir.h"
#include "platform/clock.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_help.h"
#include "platform/qt_printer.h"
#include "platform/qt_window_opener.h"
#include "platform/services.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("EeVault");
    QApplication::setApplicationVersion("5.2");
    QApplication::setDesktopFileName("eevault");
    QApplication::setWindowIcon(QIcon(":/eevault.png"));

    QCommandLineParser parser;
    parser.setApplicationDescription("Keeps United States Series EE savings bonds and values them.");
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption dir_opt(
        "dir",
        "The program directory: the redemption table eevault.rat, the settings, the owners "
        "and the bond files. Default: the program's own directory when it holds "
        "eevault.rat, else $XDG_DATA_HOME/eevault (~/.local/share/eevault).",
        "DIR");
    QCommandLineOption today_opt("today", "Take DATE (YYYY-MM-DD) as today.", "DATE");
    QCommandLineOption printer_opt(
        "printer",
        "none: no printer; pdf:PATH: print to that PDF file; system (default): the "
        "default printer, or a PDF file in the program directory.",
        "PRINTER");
    parser.addOptions({dir_opt, today_opt, printer_opt});
    parser.process(app);

    std::optional<std::filesystem::path> dir_arg;
    if (parser.isSet(dir_opt))
        dir_arg = parser.value(dir_opt).toStdString();
    const char *data_home = std::getenv("XDG_DATA_HOME");
    const char *home = std::getenv("HOME");
    ee::ProgramDirChoice choice =
        ee::choose_program_dir(dir_arg, QCoreApplication::applicationDirPath().toStdString(),
                               data_home ? data_home : "", home ? home : "");
    if (ee::Status st = ee::prepare_program_dir(choice); !st)
        std::fprintf(stderr, "eevault: %s\n", st.message().c_str());

    std::unique_ptr<ee::platform::Clock> clock;
    if (parser.isSet(today_opt)) {
        auto d = ee::parse_iso_date(parser.value(today_opt).toStdString());
        if (!d) {
            std::fprintf(stderr, "eevault: --today wants a date as YYYY-MM-DD, not \"%s\"\n",
                         qPrintable(parser.value(today_opt)));
            return 2;
        }
        clock = std::make_unique<ee::platform::FixedClock>(*d);
    } else {
        clock = std::make_unique<ee::platform::SystemClock>();
    }

    auto printer = ee::platform::make_printer(parser.value(printer_opt).toStdString(), choice.dir);
    if (!printer) {
        std::fprintf(stderr, "eevault: %s\n", printer.message().c_str());
        return 2;
    }

    ee::Program program(choice.dir);
    ee::platform::QtDialogs dialogs;
    ee::platform::QtHelp help(dialogs);
    ee::platform::QtWindowOpener windows;
    ee::platform::Services services{dialogs, **printer, help, *clock, windows};
    ee::MainWindow window(program, services);
    dialogs.set_parent(&window);
    help.set_owner(&window);
    if (!window.start())
        return 1;
    window.show();
    return app.exec();
}
