#include "app/run_program.h"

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

namespace ee::app {

namespace {

std::string env(const char *name)
{
    const char *v = std::getenv(name);
    return v ? v : "";
}

} // namespace

int run_program(int argc, char *argv[], const RunHooks &hooks)
{
    // The options first: --help, --version and a bad option need no display.
    const ParsedOptions parsed = parse_options(std::vector<std::string>(argv + 1, argv + argc));
    switch (parsed.action) {
    case Action::Help:
        std::fputs(usage_text().c_str(), stdout);
        return 0;
    case Action::Version:
        std::fputs(version_text().c_str(), stdout);
        return 0;
    case Action::Error:
        std::fprintf(stderr, "eevault: %s\nTry \"eevault --help\" for the options.\n",
                     parsed.message.c_str());
        return 2;
    case Action::Run:
        break;
    }
    const Options &opt = parsed.options;

    QApplication app(argc, argv);
    QApplication::setApplicationName("EeVault");
    QApplication::setOrganizationName("EeVault");
    QApplication::setApplicationVersion(EEVAULT_VERSION);
    QApplication::setDesktopFileName("eevault");
    QApplication::setWindowIcon(QIcon(":/eevault.png"));

    ProgramDirChoice choice = choose_program_dir(
        opt.dir, QCoreApplication::applicationDirPath().toStdString(), env("XDG_DATA_HOME"), env("HOME"));
    if (Status st = prepare_program_dir(choice); !st)
        std::fprintf(stderr, "eevault: %s\n", st.message().c_str());
    auto printer = platform::make_printer(opt.printer, choice.dir);
    if (!printer) {
        std::fprintf(stderr, "eevault: %s\n", printer.message().c_str());
        return 2;
    }
    std::unique_ptr<platform::Clock> clock;
    if (opt.today)
        clock = std::make_unique<platform::FixedClock>(*opt.today);
    else
        clock = std::make_unique<platform::SystemClock>();

    platform::QtServices platform(std::move(*printer), std::move(clock));
    Program program(choice.dir);
    MainWindow window(program, platform.services());
    platform.set_main_window(&window);
    if (!window.start())
        return 1;
    window.show();
    if (hooks.started)
        hooks.started(window, program, platform.services());
    return app.exec();
}

} // namespace ee::app
