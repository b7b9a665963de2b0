#include "options/window_support.h"

#include <QKeyEvent>
#include <QPushButton>

namespace ee::options {

FormDialog::FormDialog(const char *form_name, const char *caption, platform::Help &help, QWidget *parent)
    : FormWindow(form_name, caption, help, help_topic::options, parent)
{
}

void FormDialog::setVisible(bool visible)
{
    FormWindow::setVisible(visible);
    if (!visible)
        return;
    // Showing made the first button the default one; no button is, so none looks it.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setDefault(false);
}

void FormDialog::keyPressEvent(QKeyEvent *e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && !qobject_cast<QPushButton *>(focusWidget()))
        return;
    FormWindow::keyPressEvent(e);
}

} // namespace ee::options
