#include "app/run_program.h"

#include "app/app_options.h"
#include "core/program.h"
#include "main_window/main_window.h"
#include "main_window/program_dir.h"
#include "platform/clock.h"
#include "platform/print_module.h"
#include "platform/qt_services.h"

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ee::app {

namespace {

// Building a std::string from a null pointer is undefined, so an unset variable becomes an empty
// string. Callers cannot tell unset from empty.
std::string env(const char *name)
{
    const char *v = std::getenv(name);
    return v ? v : "";
}

// An icon of one square image that is read the first time it is drawn: the windows start
// without waiting for it, and where the desktop never asks for it, it is never read.
class ImageOnDemand : public QIconEngine {
public:
    ImageOnDemand(QString file, int side) : file_(std::move(file)), side_(side) {}

    // The copy gets the file name and side but not the loaded image, so cloning never triggers a
    // read.
    QIconEngine *clone() const override { return new ImageOnDemand(file_, side_); }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // The largest square that fits the request without enlarging the image: with a side of
        // 256, 64 by 32 gives 32 and 512 by 512 gives 256.
        const int s = std::min({size.width(), size.height(), side_});
        return QSize(s, s);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(side_, side_)}; }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // A null pixmap marks the image as not read yet.
        if (image_.isNull())
            image_ = QPixmap(file_);
        const QSize s = actualSize(size, mode, state);
        // The full-size image is kept and each smaller one is scaled from it, so repeated requests
        // lose no quality.
        return image_.size() == s ? image_ : image_.scaled(s, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

private:
    QString file_;
    int side_;
    QPixmap image_;
};

// Gives the program its window icon once the main window has painted. An X server is sent
// the whole image the moment a window gets an icon (256 by 256, a quarter of a megabyte,
// decoded from its PNG first): the idle window does not wait for that, and the desktop
// shows the icon a moment later.
class IconOncePainted : public QObject {
public:
    explicit IconOncePainted(QWidget *window) : window_(window) { window_->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == window_) {
            window_->removeEventFilter(this);
            QTimer::singleShot(
                0, this, [] { QApplication::setWindowIcon(QIcon(new ImageOnDemand(":/eevault.png", 256))); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *window_;
};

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

    ProgramDirChoice choice = choose_program_dir(
        opt.dir, QCoreApplication::applicationDirPath().toStdString(), env("XDG_DATA_HOME"), env("HOME"));
    if (Status st = prepare_program_dir(choice); !st)
        std::fprintf(stderr, "eevault: %s\n", st.message().c_str());
    Result<platform::PrinterChoice> printer = platform::printer_choice(opt.printer, choice.dir);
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
    program.treasury_endpoint = opt.treasury_url;
    MainWindow window(program, platform.services());
    platform.set_main_window(&window);
    if (!window.start())
        return 1;
    IconOncePainted icon(&window);
    window.show();
    if (hooks.started)
        hooks.started(window, program, platform.services());
    return app.exec();
}

} // namespace ee::app
