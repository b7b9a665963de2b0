#include "options/window_support.h"

#include "platform/grid.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace ee::options {

FormUnits::FormUnits(const QFont &font) : scale_(std::max(1.0, QFontMetricsF(font).height() / 13.0)) {}

int FormUnits::px(int twips) const
{
    return qRound(twips * scale_ / 15.0);
}

QRect FormUnits::rect(int left, int top, int width, int height) const
{
    return {px(left), px(top), px(width), px(height)};
}

void set_label_colour(QWidget *w, std::uint32_t bgr)
{
    QPalette pal = w->palette();
    const QColor c = platform::colour_of(bgr);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            pal.setColor(g, r, c);
    w->setPalette(pal);
}

bool confirm_exit_without_saving(platform::Dialogs &dialogs)
{
    return dialogs.message("UPDATES NOT SAVED", "   Exit without saving?", platform::Icon::Question,
                           platform::Buttons::YesNo) == platform::Answer::Yes;
}

FormDialog::FormDialog(const char *form_name, const char *caption, platform::Help &help, QWidget *parent)
    : QDialog(parent), help_(help)
{
    setObjectName(form_name);
    setWindowTitle(caption);
    setModal(true);
}

bool FormDialog::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        activated();
    return QDialog::event(e);
}

void FormDialog::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    if (!visible)
        return;
    // Showing made the first button the default one; no button is, so none looks it.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setDefault(false);
}

void FormDialog::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1) {
        help_.show(kHelpTopic);
        return;
    }
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && !qobject_cast<QPushButton *>(focusWidget()))
        return;
    QDialog::keyPressEvent(e);
}

} // namespace ee::options
