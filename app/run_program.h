#pragma once

// The eevault program as a function: reads the options, starts the main window and runs
// the event loop. main() calls it as it is; a benchmark driver passes a hook that watches
// the started window, so that the figures are those of the program's own start-up.

#include <functional>

namespace ee {

class MainWindow;
class Program;

namespace platform {
struct Services;
}

namespace app {

struct RunHooks {
    // Called once, when the main window has run its start-up and is shown, before the event
    // loop starts.
    std::function<void(MainWindow &window, Program &program, platform::Services &services)> started;
};

// The exit status of the program.
int run_program(int argc, char *argv[], const RunHooks &hooks = {});

} // namespace app
} // namespace ee
