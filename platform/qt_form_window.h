#pragma once

// The frame every form window of the program has: its form name (the window's objectName)
// and caption, modal; F1 on the window or on any of its controls opens its help, as does a
// click on its help picture; and activated() runs each time the window shows or becomes
// active, when the window gives its captions the label colour of the settings again.

#include "platform/help.h"
#include "platform/qt_help_key.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;

namespace ee::platform {

class FormWindow : public QDialog {
    Q_OBJECT

public:
    // F1 opens the help topic.
    FormWindow(const char *form_name, const QString &caption, Help &help, int help_topic, QWidget *parent);
    // F1 calls show_help, for a window whose topic is known only once it is made.
    FormWindow(const char *form_name, const QString &caption, std::function<void()> show_help,
               QWidget *parent);

protected:
    virtual void activated() {}
    // The window's help picture "F1", size pixels square; the window places it.
    QLabel *help_picture(int size) { return help_key_->picture(size); }
    bool event(QEvent *e) override;

private:
    HelpKey *help_key_;
};

} // namespace ee::platform
