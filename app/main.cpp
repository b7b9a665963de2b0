// eevault [--dir DIR] [--today YYYY-MM-DD] [--printer none|pdf:PATH|system]

#include "core/date.h"
#include "core/program.h"
#include "main_window/main_window.h"
#include "main_window/program_dir.h"
#include "platform/clock.h"
#include "platform/qt_printer.h"
#include "platform/qt_services.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

struct Options {
    std::optional<std::filesystem::path> dir;
    std::optional<ee::Date> today;
    std::string printer;
};

// Exits on --help and --version; std::nullopt (said on stderr) for a bad --today.
std::optional<Options> parse_options(const QApplication &app)
{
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

    Options opt;
    if (parser.isSet(dir_opt))
        opt.dir = parser.value(dir_opt).toStdString();
    if (parser.isSet(today_opt)) {
        opt.today = ee::parse_iso_date(parser.value(today_opt).toStdString());
        if (!opt.today) {
            std::fprintf(stderr, "eevault: --today wants a date as YYYY-MM-DD, not \"%s\"\n",
                         qPrintable(parser.value(today_opt)));
            return std::nullopt;
        }
    }
    opt.printer = parser.value(printer_opt).toStdString();
    return opt;
}

std::string env(const char *name)
{
    const char *v = std::getenv(name);
    return v ? v : "";
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("EeVault");
    QApplication::setApplicationVersion("5.2");
    QApplication::setDesktopFileName("eevault");
    QApplication::setWindowIcon(QIcon(":/eevault.png"));

    std::optional<Options> opt = parse_options(app);
    if (!opt)
        return 2;
    ee::ProgramDirChoice choice = ee::choose_program_dir(
        opt->dir, QCoreApplication::applicationDirPath().toStdString(), env("XDG_DATA_HOME"), env("HOME"));
    if (ee::Status st = ee::prepare_program_dir(choice); !st)
        std::fprintf(stderr, "eevault: %s\n", st.message().c_str());
    auto printer = ee::platform::make_printer(opt->printer, choice.dir);
    if (!printer) {
        std::fprintf(stderr, "eevault: %s\n", printer.message().c_str());
        return 2;
    }
    std::unique_ptr<ee::platform::Clock> clock;
    if (opt->today)
        clock = std::make_unique<ee::platform::FixedClock>(*opt->today);
    else
        clock = std::make_unique<ee::platform::SystemClock>();

    ee::platform::QtServices platform(std::move(*printer), std::move(clock));
    ee::Program program(choice.dir);
    ee::MainWindow window(program, platform.services());
    platform.set_main_window(&window);
    if (!window.start())
        return 1;
    window.show();
    return app.exec();
}
