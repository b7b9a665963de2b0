#pragma once

// Opening a child window modally. Every window that opens another goes through this
// interface rather than calling exec() itself, so a test replaces it with
// platform::ScriptedWindows and never has to race a modal loop.
//
//     ReportWindow w(program, services, this);
//     if (services.windows.open_modal(w) == QDialog::Accepted) ...
//
// The header needs no Qt: open_modal is a template, instantiated only by the windows.

#include <string>

class QDialog;

namespace ee::platform {

class WindowOpener {
public:
    virtual ~WindowOpener() = default;

    // Shows window modally and returns its result code once it has closed
    // (QDialog::Accepted, QDialog::Rejected or the code given to done()).
    template <class Window> int open_modal(Window &window)
    {
        return open_window(window, window.objectName().toStdString());
    }

protected:
    // open_modal's work; object_name is the window's objectName (its form name).
    virtual int open_window(QDialog &window, const std::string &object_name) = 0;
};

} // namespace ee::platform
