#pragma once

// Dialogs on Qt Widgets: QMessageBox, QInputDialog, the system beep and the wait cursor.

#include "platform/dialogs.h"

#include <QMessageBox>
#include <QPointer>

#include <memory>

class QInputDialog;
class QWidget;

namespace ee::platform {

QMessageBox::Icon qt_icon(Icon icon);
QMessageBox::StandardButtons qt_buttons(Buttons buttons);
// The button of an answer.
QMessageBox::StandardButton qt_button(Answer answer);
// The answer a button of the box stands for; Escape and closing the box give the
// answer of the button that does nothing (Ok on an Ok box, Cancel, No).
Answer answer_of(QMessageBox::StandardButton button, Buttons buttons);

// The window a box or a chooser opens over: the modal window up now, else parent, else the
// active window (nullptr: none).
QWidget *dialog_owner(QWidget *parent);

// The boxes as they will be shown, for a caller (or a test) that wants to look first.
std::unique_ptr<QMessageBox> make_message_box(const std::string &title, const std::string &text, Icon icon,
                                              Buttons buttons, QWidget *parent = nullptr,
                                              std::optional<Answer> default_answer = {});
std::unique_ptr<QInputDialog> make_input_dialog(const std::string &prompt, const std::string &title,
                                                const std::string &default_answer, QWidget *parent = nullptr);

class QtDialogs : public Dialogs {
public:
    // Boxes are centred on parent, or on the active window when there is none.
    explicit QtDialogs(QWidget *parent = nullptr) : parent_(parent) {}
    ~QtDialogs() override;
    QtDialogs(const QtDialogs &) = delete;
    QtDialogs &operator=(const QtDialogs &) = delete;

    void set_parent(QWidget *parent) { parent_ = parent; }

    Answer message(const std::string &title, const std::string &text, Icon icon,
                   Buttons buttons = Buttons::Ok, std::optional<Answer> default_answer = {}) override;
    std::optional<std::string> input(const std::string &prompt, const std::string &title,
                                     const std::string &default_answer) override;
    void beep() override;
    void set_busy(bool busy) override;

    int busy_depth() const { return busy_depth_; }

private:
    QPointer<QWidget> parent_;
    int busy_depth_ = 0;
};

} // namespace ee::platform
