/*
 * Supplies text colours and a clickable help label to windows, with an event filter that help_for
 * installs on both window and label so that one object serves the key and the click.
 */
#include "exchange/window_common.h"

#include "platform/help.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QStyle>

namespace ee::exchange_ui {

QColor colour_of(std::uint32_t bgr)
{
    // The lowest byte is red, so 0x000080FF gives red 255, green 128 and blue 0.
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

void set_text_colour(QWidget *w, std::uint32_t bgr)
{
    QPalette pal = w->palette();
    const QColor c = colour_of(bgr);
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    pal.setColor(QPalette::ButtonText, c);
    w->setPalette(pal);
}

QLabel *help_picture(QWidget *parent)
{
    auto *f1 = new QLabel(parent);
    f1->setObjectName("F1");
    const int size = parent->fontMetrics().height() * 2;
    f1->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(size, size));
    f1->setToolTip("Help");
    f1->setCursor(Qt::PointingHandCursor);
    return f1;
}

bool HelpKeys::eventFilter(QObject *watched, QEvent *event)
{
    const bool key =
        event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1;
    // The label is recognised by the object name that help_picture gives it, so the two must stay
    // the same.
    const bool click = event->type() == QEvent::MouseButtonRelease && watched->objectName() == "F1";
    if (!key && !click)
        return false;
    help_.show(topic_);
    return true;
}

QLabel *help_for(QWidget *window, platform::Help &help, int topic)
{
    QLabel *f1 = help_picture(window);
    // The window is the filter's parent and deletes it.
    auto *keys = new HelpKeys(help, topic, window);
    window->installEventFilter(keys);
    f1->installEventFilter(keys);
    return f1;
}

} // namespace ee::exchange_ui
