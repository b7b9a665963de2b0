// The yardstick of the program benchmark: a bare Qt main window of the program's size,
// started as the program starts (one QApplication, the window shown), reporting once its
// first paint is done.

#include "bench/child_report.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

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
                QCoreApplication::exit(0);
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
    FirstPaint watch;
    window.installEventFilter(&watch);
    window.show();
    return app.exec();
}
