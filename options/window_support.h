#pragma once

// What the four windows of this folder share: the exit question of a window with unsaved
// changes, their help page, and their frame, which adds to the form window's that no
// button is the default one.

#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/qt_controls.h"
#include "platform/qt_form_window.h"

class QKeyEvent;

namespace ee::options {

using platform::from_qt;
using platform::to_qt;

inline constexpr const char *kTitle = platform::kProgramTitle;

using platform::confirm_exit_without_saving;

// The frame of each window here: the form window's, with its help the page of the options,
// owners and maturity tables (help_topic::options); and the windows take no default button,
// so Enter in a box does not press one.
class FormDialog : public platform::FormWindow {
    Q_OBJECT

public:
    FormDialog(const char *form_name, const char *caption, platform::Help &help, QWidget *parent);
    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
};

} // namespace ee::options
