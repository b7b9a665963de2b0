#pragma once

// Small helpers every window uses on its controls: texts between the program (UTF-8
// std::string) and Qt, the colours of the settings on Qt
// widgets (every window shows its labels in the label colour of the settings and applies
// it again when it becomes active), groups of option buttons, and text boxes that select
// their text when they get the focus.

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QColor>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <string_view>

namespace ee::platform {

inline QString to_qt(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

inline std::string from_qt(const QString &s)
{
    return s.toStdString();
}

// A label that shows a value: its text, and the same as its accessible description, so a
// screen reader says the value and not only the label's name ("Value", "File total").
inline void show_value(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setAccessibleDescription(text);
}

// A colour of the settings, 0x00BBGGRR.
inline QColor qt_colour(std::uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// Which looks of a control take a text colour: only the enabled ones, so that a locked
// control keeps the style's disabled look and still reads as locked, or the disabled look too.
enum class TextLooks { Enabled, All };

// The text of w in colour c.
inline void set_text_colour(QWidget *w, const QColor &c, TextLooks looks = TextLooks::Enabled)
{
    QPalette pal = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (g == QPalette::Disabled && looks == TextLooks::Enabled)
            continue;
        for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            pal.setColor(g, r, c);
    }
    w->setPalette(pal);
}

// Checks the option of the given id, or none for an id the group does not hold. setChecked
// emits no click, so click handlers only ever see the user's clicks.
inline void select_option(QButtonGroup *group, int id)
{
    if (QAbstractButton *b = group->button(id)) {
        b->setChecked(true);
        return;
    }
    group->setExclusive(false);
    for (QAbstractButton *x : group->buttons())
        x->setChecked(false);
    group->setExclusive(true);
}

// The whole text of box is selected each time it gets the focus (by Tab or by a click).
inline void select_all_on_focus(QLineEdit *box)
{
    struct Filter : QObject {
        using QObject::QObject;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // After the focus change has settled: a click would otherwise place the cursor.
            if (event->type() == QEvent::FocusIn) {
                auto *e = static_cast<QLineEdit *>(watched);
                QTimer::singleShot(0, e, [e] { e->selectAll(); });
            }
            return false;
        }
    };
    box->installEventFilter(new Filter(box));
}

} // namespace ee::platform
