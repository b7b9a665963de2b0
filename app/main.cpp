// eevault [--dir DIR] [--today YYYY-MM-DD] [--printer none|pdf:PATH|system]

#include "app/app_options.h"
#include "core/program.h"
#include "main_window/main_window.h"
#include "main_window/program_dir.h"
#include "platform/clock.h"
#include "platform/qt_printer.h"
#include "platform/qt_services.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string env(const char *name)
{
    const char *v = std::getenv(name);
    return v ? v : "";
}

} // namespace

int main(int argc, char *argv[])
{
    // The options first: --help, --version and a bad option need no display.
    const ee::app::ParsedOptions parsed =
        ee::app::parse_options(std::vector<std::string>(argv + 1, argv + argc));
    switch (parsed.action) {
    case ee::app::Action::Help:
        std::fputs(ee::app::usage_text().c_str(), stdout);
        return 0;
    case ee::app::Action::Version:
        std::fputs(ee::app::version_text().c_str(), stdout);
        return 0;
    case ee::app::Action::Error:
        std::fprintf(stderr, "eevault: %s\nTry \"eevault --help\" for the options.\n",
                     parsed.message.c_str());
        return 2;
    case ee::app::Action::Run:
        break;
    }
    const ee::app::Options &opt = parsed.options;

    QApplication app(argc, argv);
    QApplication::setApplicationName("EeVault");
    QApplication::setOrganizationName("EeVault");
    QApplication::setApplicationVersion(EEVAULT_VERSION);
    QApplication::setDesktopFileName("eevault");
    QApplication::setWindowIcon(QIcon(":/eevault.png"));

    ee::ProgramDirChoice choice = ee::choose_program_dir(
        opt.dir, QCoreApplication::applicationDirPath().toStdString(), env("XDG_DATA_HOME"), env("HOME"));
    if (ee::Status st = ee::prepare_program_dir(choice); !st)
        std::fprintf(stderr, "eevault: %s\n", st.message().c_str());
    auto printer = ee::platform::make_printer(opt.printer, choice.dir);
    if (!printer) {
        std::fprintf(stderr, "eevault: %s\n", printer.message().c_str());
        return 2;
    }
    std::unique_ptr<ee::platform::Clock> clock;
    if (opt.today)
        clock = std::make_unique<ee::platform::FixedClock>(*opt.today);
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
