#pragma once

// What the four windows of this folder share: text conversion, the form units their layouts
// are given in, the label colour, and the exit question of a window with unsaved changes.

#include "platform/dialogs.h"
#include "platform/help.h"

#include <QDialog>
#include <QRect>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

class QFont;
class QKeyEvent;
class QWidget;

namespace ee::options {

inline constexpr const char *kTitle = "EEVAULT";
// Every window of this folder opens the help page of the options, owners and maturity tables.
inline constexpr int kHelpTopic = 90;

inline QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string ss(const QString &s)
{
    return s.toStdString();
}

// Positions given in twips, 15 to a pixel for a 13-pixel system font, grown with the
// desktop font so that captions still fit.
class FormUnits {
public:
    explicit FormUnits(const QFont &font);
    int px(int twips) const;
    QRect rect(int left, int top, int width, int height) const;

private:
    double scale_;
};

// The text of a label (or caption) in a settings colour; the disabled look stays the style's,
// so a locked control still reads as locked.
void set_label_colour(QWidget *w, std::uint32_t bgr);

// "   Exit without saving?" in a box titled "UPDATES NOT SAVED": true for Yes.
bool confirm_exit_without_saving(platform::Dialogs &dialogs);

// The frame of each window here: its form name and caption, modal; F1 opens the help; the
// windows take no default button, so Enter in a box does not press one; and activated()
// runs each time the window becomes active (the captions take the label colour then).
class FormDialog : public QDialog {
    Q_OBJECT

public:
    FormDialog(const char *form_name, const char *caption, platform::Help &help, QWidget *parent);
    void setVisible(bool visible) override;

protected:
    virtual void activated() {}
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    platform::Help &help_;
};

} // namespace ee::options
