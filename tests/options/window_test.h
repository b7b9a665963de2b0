#pragma once

// A window of this folder on a program directory in a temporary folder, with the platform
// doubles answering for the desktop, driven through its controls by objectName.

#include "options_fixture.h"
#include "platform/testing/test_services.h"
#include "tests/support/qt/window_test.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>

namespace ee::test {

// Types the text into the focused widget one key at a time, accented letters too (the
// test library's key clicks know only ASCII).
inline void type_text(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

template <class Window> class WindowHarness {
public:
    WindowHarness() : services_(t.services()) {}

    Window &open()
    {
        window = std::make_unique<Window>(d.program, services_);
        window->show();
        window->activateWindow();
        (void)QTest::qWaitForWindowExposed(window.get());
        return *window;
    }

    template <class T = QWidget> T *find(const char *name) const { return control<T>(*window, name); }

    ProgramDir d;
    platform::TestServices t;
    std::unique_ptr<Window> window;

private:
    platform::Services services_;
};

} // namespace ee::test
