// The yardstick of the program benchmark: a bare Qt main window of the program's size,
// started as the program starts (one QApplication, the window shown), reporting once its
// first paint is done. With --text it has a menu bar with one menu and shows one line of
// text: what any window with words and menus costs beyond the bare one (the fonts found and
// read, the line shaped and drawn, the image readers the menu bar's own icon looks for).

#include "bench/child_report.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <cstdlib>
#include <cstring>

namespace {

class FirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Once the whole window has painted.
            QTimer::singleShot(0, [] {
                ee::bench::report_reached();
                std::_Exit(0); // as the program's driver ends, so that a profile ends here too
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("EEVAULT");
    window.resize(1240, 730);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        window.menuBar()->addMenu("&File")->addAction("&Open Bonds");
        window.setCentralWidget(new QLabel("Series EE BONDS"));
    }
    FirstPaint watch;
    window.installEventFilter(&watch);
    window.show();
    return app.exec();
}
