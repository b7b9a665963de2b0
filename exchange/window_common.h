#pragma once

// What the three exchange windows share on Qt: the label colour of the settings, the help
// picture, and Qt strings of the program's UTF-8 texts.

#include <QColor>
#include <QString>

#include <cstdint>
#include <string>

class QLabel;
class QWidget;

namespace ee::exchange_ui {

inline QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

// A colour of the settings (0x00BBGGRR) as Qt's.
QColor colour_of(std::uint32_t bgr);
// Sets the text colour of a label, a text box or a combo box.
void set_text_colour(QWidget *w, std::uint32_t bgr);
// The help picture F1: a question mark that opens the window's help when clicked (the
// window installs its event filter on it).
QLabel *help_picture(QWidget *parent);

} // namespace ee::exchange_ui
