#pragma once

#include "platform/qt_window_place.h"
#include "platform/window_opener.h"

#include <QDialog>

namespace ee::platform {

// The program's window opener: the window centred over the one that opens it, inside the
// screen, in its own modal loop.
class QtWindowOpener : public WindowOpener {
protected:
    int open_window(QDialog &window, const std::string &) override
    {
        place_over_opener(window);
        return window.exec();
    }
};

} // namespace ee::platform
