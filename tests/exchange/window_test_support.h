#pragma once

// What the exchange window tests share: finding a control by its name, and the check that
// the platform doubles were asked no question the test did not script.

#include "platform/testing/test_services.h"

#include <QWidget>
#include <QtTest>

namespace ee::test {

// The control of that name; a missing control ends the test run with its name.
template <class T> T *get(QWidget &w, const char *name)
{
    auto *c = w.findChild<T *>(name);
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// No unscripted box, no answer left over, the hourglass back to normal.
inline void expect_no_surprises(platform::TestServices &t)
{
    QVERIFY2(t.dialogs.unexpected().empty(),
             t.dialogs.unexpected().empty() ? "" : t.dialogs.unexpected().front().c_str());
    QVERIFY(t.dialogs.all_answered());
    QCOMPARE(t.dialogs.busy_depth, 0);
}

} // namespace ee::test
