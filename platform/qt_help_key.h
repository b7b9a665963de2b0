#pragma once

// F1 on a window or on any of its controls opens the window's help topic. Every window
// makes one, with the function its help picture calls too:
//
//     new platform::HelpKey(this, [this] { services.help.show(help_topic::reports); });

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

#include <functional>
#include <utility>

namespace ee::platform {

class HelpKey : public QObject {
public:
    // Watches window and every control it holds now; owned by window.
    HelpKey(QWidget *window, std::function<void()> show_help)
        : QObject(window), show_help_(std::move(show_help))
    {
        watch(window);
    }

    // Watches w and its children too: for controls made after the window, such as rebuilt options.
    void watch(QWidget *w)
    {
        w->installEventFilter(this);
        for (QWidget *c : w->findChildren<QWidget *>())
            c->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
            show_help_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> show_help_;
};

} // namespace ee::platform
