#pragma once

// What the window test suites share: a control found by its objectName, failing clearly
// when the window has none of that name, and the check that the platform doubles were
// asked nothing the test did not script.

#include "platform/testing/test_services.h"

#include <QString>
#include <QWidget>
#include <QtTest>

#include <string>

namespace ee::test {

// The control of that name in window; a missing control ends the test run with its name.
template <class T = QWidget> T *control(const QWidget &window, const char *name)
{
    T *c = window.findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s in %s", name, qPrintable(window.objectName()));
    return c;
}

// A line for each box the window asked with no scripted answer, for answers left over and
// for an hourglass still showing; empty when the doubles saw only what the test scripted.
inline std::string surprises(const platform::TestServices &t)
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

} // namespace ee::test

// In a test function: fails it, listing the surprises of the TestServices t, if there are any.
#define EXPECT_NO_SURPRISES(t)                                                                               \
    do {                                                                                                     \
        const std::string surprises_ = ::ee::test::surprises(t);                                             \
        QVERIFY2(surprises_.empty(), surprises_.c_str());                                                    \
    } while (0)
