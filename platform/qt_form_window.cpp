/*
 * Gives a modal window its name, caption and help key, and calls activated() before QDialog
 * handles a show or activation.
 */
#include "platform/qt_form_window.h"

#include <QEvent>

#include <utility>

namespace ee::platform {

// The lambda keeps a reference, so help must outlive the window.
FormWindow::FormWindow(const char *form_name, const QString &caption, Help &help, int help_topic,
                       QWidget *parent)
    : FormWindow(
          form_name, caption, [&help, help_topic] { help.show(help_topic); }, parent)
{
}

FormWindow::FormWindow(const char *form_name, const QString &caption, std::function<void()> show_help,
                       QWidget *parent)
    : QDialog(parent), help_key_(new HelpKey(this, std::move(show_help)))
{
    setObjectName(form_name);
    setWindowTitle(caption);
    setModal(true);
}

bool FormWindow::event(QEvent *e)
{
    // One opening can bring both events, so activated() must tolerate repeated calls.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        activated();
    return QDialog::event(e);
}

} // namespace ee::platform
