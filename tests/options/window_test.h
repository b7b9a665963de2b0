#pragma once

// A window of this folder on a program directory in a temporary folder, with the platform
// doubles answering for the desktop, driven through its controls by objectName.

#include "options_fixture.h"
#include "platform/testing/test_services.h"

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

    template <class T = QWidget> T *find(const char *name) const
    {
        T *w = window->template findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qWarning("no control %s", name);
        return w;
    }

    // Every question the window asked was scripted and every scripted answer used.
    std::string surprises() const
    {
        std::string out;
        for (const std::string &u : t.dialogs.unexpected())
            out += u + "\n";
        if (!t.dialogs.all_answered())
            out += "scripted answers left over\n";
        if (t.dialogs.busy_depth != 0)
            out += "the hourglass is still showing\n";
        return out;
    }

    ProgramDir d;
    platform::TestServices t;
    std::unique_ptr<Window> window;

private:
    platform::Services services_;
};

} // namespace ee::test

// QVERIFY2 with the harness's surprises.
#define EXPECT_NO_SURPRISES(h)                                                                               \
    do {                                                                                                     \
        const std::string s_ = (h).surprises();                                                              \
        QVERIFY2(s_.empty(), s_.c_str());                                                                    \
    } while (0)
