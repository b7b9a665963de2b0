#pragma once

// The one application the Qt benchmarks of a program share; offscreen unless a display is
// asked for.

#include <QApplication>

namespace ee::bench {

inline QApplication &app()
{
    static int argc = 1;
    static char name[] = "eevault_bench";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication a(argc, argv);
    return a;
}

} // namespace ee::bench
