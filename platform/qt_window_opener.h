#pragma once

#include "platform/window_opener.h"

#include <QDialog>

namespace ee::platform {

// The program's window opener: the window's own modal loop.
class QtWindowOpener : public WindowOpener {
protected:
    int open_window(QDialog &window, const std::string &) override { return window.exec(); }
};

} // namespace ee::platform
