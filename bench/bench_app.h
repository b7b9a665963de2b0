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
    // Never destroyed: a QApplication destroyed among the static objects at exit outlives
    // Qt's own and crashes the program after its figures are printed.
    static QApplication *a = new QApplication(argc, argv);
    return *a;
}

} // namespace ee::bench
