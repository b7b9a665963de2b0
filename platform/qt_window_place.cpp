#include "platform/qt_window_place.h"

#include "platform/window_geometry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ee::platform {

namespace {

Box box_of(const QRect &r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

} // namespace

void place_over_opener(QWidget &window)
{
    QWidget *opener = window.parentWidget() ? window.parentWidget()->window() : QApplication::activeWindow();
    if (opener == &window)
        opener = nullptr;
    QScreen *screen = opener ? opener->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // A window its code never sized takes its layout's size when it first shows, keeping its
    // top left corner: give it that size now, so the place is worked out for the size it shows.
    if (!window.testAttribute(Qt::WA_Resized) && window.layout())
        window.adjustSize();
    const QRect over = opener && opener->isVisible() ? opener->frameGeometry() : available;
    // A window not shown yet has no frame: it will have one like its opener's.
    const QSize frame = opener ? opener->frameGeometry().size() - opener->geometry().size() : QSize();
    const QSize size = window.size().expandedTo(window.minimumSizeHint().boundedTo(window.size())) + frame;
    const Box b = centred_over(size.width(), size.height(), box_of(over), box_of(available));
    const QSize client(b.width - frame.width(), b.height - frame.height());
    if (client != window.size())
        window.resize(client.expandedTo(QSize(1, 1)));
    window.move(b.x, b.y);
}

} // namespace ee::platform
