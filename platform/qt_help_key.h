#pragma once

// F1 on a window or on any of its controls opens the window's help topic, and so does a
// click on the window's help picture. Every window makes one, with the function that shows
// its help (the form windows' base, FormWindow, makes it for them):
//
//     auto *help = new platform::HelpKey(this, [this] { services.help.show(help_topic::reports); });
//     QLabel *f1 = help->picture(size);

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QObject>
#include <QStyle>
#include <QWidget>

#include <functional>
#include <utility>

namespace ee::platform {

class HelpKey : public QObject {
public:
    // Watches window and every control it holds, those made later too; owned by window.
    HelpKey(QWidget *window, std::function<void()> show_help)
        : QObject(window), window_(window), show_help_(std::move(show_help))
    {
        watch(window);
    }

    // Watches w and the controls it holds now and later.
    void watch(QWidget *w)
    {
        w->installEventFilter(this);
        for (QWidget *c : w->findChildren<QWidget *>())
            c->installEventFilter(this);
    }

    // Opens the window's help, as F1 there does: for a window made over it that has no help of
    // its own.
    void show_help() { show_help_(); }

    // The help picture "F1": a question mark size pixels square, under a pointing hand.
    QLabel *picture(int size)
    {
        picture_ = new QLabel(window_);
        picture_->setObjectName("F1");
        picture_->setPixmap(window_->style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(size, size));
        picture_->setToolTip("Help (F1)");
        picture_->setCursor(Qt::PointingHandCursor);
        return picture_;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded: {
            // Another window made over this one (a message, the help, a report) has its own help.
            QObject *child = static_cast<QChildEvent *>(event)->child();
            if (child->isWidgetType() && !static_cast<QWidget *>(child)->isWindow())
                watch(static_cast<QWidget *>(child));
            break;
        }
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1 && watched->isWidgetType() &&
                static_cast<QWidget *>(watched)->window() == window_) {
                show_help_();
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (watched == picture_ && picture_) {
                show_help_();
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *window_;
    std::function<void()> show_help_;
    QLabel *picture_ = nullptr;
};

} // namespace ee::platform
