/*
 * Translates the program's icons, button sets and answers to Qt's and back, and runs the modal
 * boxes built from them. A message or an input first puts an arrow over the hourglass if one is
 * up, then builds its box over the window dialog_owner picks, runs it and turns the outcome into
 * an Answer or a text. The busy depth ties set_busy, the boxes and the destructor together: it
 * counts the wait cursors this object has pushed onto Qt's application-wide cursor stack.
 */
#include "platform/qt_dialogs.h"

#include "platform/qt_controls.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>

namespace ee::platform {

namespace {

// A box asked while the hourglass shows must still get the arrow, or the user would
// think the program is busy and wait; the hourglass comes back when the box closes.
class ArrowWhileAsking {
public:
    explicit ArrowWhileAsking(bool busy) : pushed_(busy)
    {
        // Qt stacks override cursors, so popping this arrow uncovers the hourglass beneath it.
        if (pushed_)
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowWhileAsking()
    {
        if (pushed_)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would pop the cursor a second time for a single push.
    ArrowWhileAsking(const ArrowWhileAsking &) = delete;
    ArrowWhileAsking &operator=(const ArrowWhileAsking &) = delete;

private:
    // Fixed at construction, so the destructor pops exactly when the constructor pushed, even if
    // the busy depth changes while the box is open.
    bool pushed_;
};

} // namespace

QMessageBox::Icon qt_icon(Icon icon)
{
    switch (icon) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Stop:
        return QMessageBox::Critical;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qt_buttons(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton qt_button(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

Answer answer_of(QMessageBox::StandardButton button, Buttons buttons)
{
    switch (button) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // NoButton lands here too, which is what Qt reports when the box ended without a clicked
    // button.
    default:
        return escape_answer(buttons);
    }
}

std::unique_ptr<QMessageBox> make_message_box(const std::string &title, const std::string &text, Icon icon,
                                              Buttons buttons, QWidget *parent,
                                              std::optional<Answer> default_answer)
{
    auto box =
        std::make_unique<QMessageBox>(qt_icon(icon), to_qt(title), to_qt(text), qt_buttons(buttons), parent);
    box->setObjectName("message_box");
    // The messages are plain text with blank runs and line breaks that must show as typed.
    box->setTextFormat(Qt::PlainText);
    // An answer the box has no button for leaves its first button the default.
    const bool named = default_answer && has_answer(buttons, *default_answer);
    box->setDefaultButton(qt_button(named ? *default_answer : first_answer(buttons)));
    // Set explicitly so that Escape in the box agrees with the fallback in answer_of.
    box->setEscapeButton(qt_button(escape_answer(buttons)));
    return box;
}

std::unique_ptr<QInputDialog> make_input_dialog(const std::string &prompt, const std::string &title,
                                                const std::string &default_answer, QWidget *parent)
{
    auto dlg = std::make_unique<QInputDialog>(parent);
    dlg->setObjectName("input_box");
    dlg->setInputMode(QInputDialog::TextInput);
    dlg->setWindowTitle(to_qt(title));
    // The loop below reaches only labels that exist by then, so the prompt is set first.
    dlg->setLabelText(to_qt(prompt));
    // Prompts are plain text: blank lines stay, and a file name is never read as markup.
    for (QLabel *label : dlg->findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    dlg->setTextValue(to_qt(default_answer));
    return dlg;
}

// The cursor stack outlives this object, so each hourglass still pushed is popped here; otherwise
// the program would go on looking busy.
QtDialogs::~QtDialogs()
{
    while (busy_depth_ > 0)
        set_busy(false);
}

QWidget *dialog_owner(QWidget *parent)
{
    // An active modal window comes before the given parent, because it blocks input to the windows
    // beneath it.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (parent)
        return parent;
    return QApplication::activeWindow();
}

Answer QtDialogs::message(const std::string &title, const std::string &text, Icon icon, Buttons buttons,
                          std::optional<Answer> default_answer)
{
    // Declared before the box, so it is destroyed after it and the arrow stays until the box is
    // gone.
    ArrowWhileAsking arrow(busy_depth_ > 0);
    auto box = make_message_box(title, text, icon, buttons, dialog_owner(parent_), default_answer);
    box->exec();
    return answer_of(box->standardButton(box->clickedButton()), buttons);
}

std::optional<std::string> QtDialogs::input(const std::string &prompt, const std::string &title,
                                            const std::string &default_answer)
{
    ArrowWhileAsking arrow(busy_depth_ > 0);
    auto dlg = make_input_dialog(prompt, title, default_answer, dialog_owner(parent_));
    // Cancelling gives nullopt, while accepting an empty field gives an empty string, so a caller
    // can tell the two apart.
    if (dlg->exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg->textValue().toStdString();
}

void QtDialogs::beep()
{
    QApplication::beep();
}

// Calls nest: after two set_busy(true), one set_busy(false) takes the depth from 2 to 1 and the
// hourglass stays. A surplus false at depth 0 is ignored, since it could pop a cursor pushed
// elsewhere.
void QtDialogs::set_busy(bool busy)
{
    if (busy) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        ++busy_depth_;
    } else if (busy_depth_ > 0) {
        QGuiApplication::restoreOverrideCursor();
        --busy_depth_;
    }
}

} // namespace ee::platform
