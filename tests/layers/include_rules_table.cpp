// The source folders and the role of their files. A new folder is one row; a window file
// whose name matches none of its folder's patterns is taken for logic, so Qt in it fails
// the check until the row names it.

#include "include_rules.h"

namespace ee::layers {

const std::vector<FolderRule> &source_folders()
{
    // Subsystem windows are named for what they are (report_window, rates_window), and so are
    // the widgets they are built from (main_window_ui, sell_frame, projection_chart).
    static const std::vector<std::string> kWindows = {"*window*", "*dialog*", "*_ui.*", "*_frame.*",
                                                      "*_chart.*"};
    static const std::vector<FolderRule> rows = {
        // Each row: folder, role of its files, names of the files with the other role, folders
        // whose logic it may include besides core/ and the platform interfaces, shared.
        {"core", Role::Logic, {}, {}, true},
        // The platform interfaces are Qt-free; the Qt implementations and the grid are windows.
        {"platform", Role::Logic, {"qt_*", "grid.*", "help_window.*"}, {}, true},
        {"platform/testing", Role::Logic, {}, {}, false},
        {"main_window", Role::Logic, kWindows, {}, false},
        {"tables", Role::Logic, kWindows, {}, false},
        {"reports", Role::Logic, kWindows, {}, false},
        {"options", Role::Logic, kWindows, {}, false},
        {"exchange", Role::Logic, kWindows, {}, false},
        // The command line is a front end over the subsystems' logic, none of the main window's
        // (the start-up it shares is core's); its PDF module is the program's PDF printer, Qt's.
        // The program stands over all.
        {"cli", Role::Logic, {"qt_*"}, {"tables", "reports", "options", "exchange"}, false},
        {"app", Role::Window, {}, {"*"}, false},
        {"tests/support", Role::Logic, {}, {"*"}, false},
        // The window suites' own support is Qt.
        {"tests/support/qt", Role::Window, {}, {"*"}, false},
    };
    return rows;
}

} // namespace ee::layers
