#pragma once

// What the three exchange windows share on Qt: the label colour of the settings, the help
// picture, and Qt strings of the program's UTF-8 texts.

#include <QColor>
#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

class QLabel;
class QWidget;

namespace ee::platform {
class Help;
}

namespace ee::exchange_ui {

inline QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

// A colour of the settings (0x00BBGGRR) as Qt's.
QColor colour_of(std::uint32_t bgr);
// Sets the text colour of a label, a text box or a combo box.
void set_text_colour(QWidget *w, std::uint32_t bgr);
// The help picture F1: a question mark that opens the window's help when clicked.
QLabel *help_picture(QWidget *parent);

// Opens a window's help topic on the F1 key anywhere in the window and on a click on its
// help picture: install it on the window and on the picture.
class HelpKeys : public QObject {
public:
    HelpKeys(platform::Help &help, int topic, QObject *parent) : QObject(parent), help_(help), topic_(topic)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    platform::Help &help_;
    int topic_;
};
// The help picture of a window, with the window's help on F1 and on the picture.
QLabel *help_for(QWidget *window, platform::Help &help, int topic);

} // namespace ee::exchange_ui
