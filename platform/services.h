#pragma once

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/printer.h"

namespace ee::platform {

// What a window is given besides the program state: every way it reaches the desktop.
struct Services {
    Dialogs &dialogs;
    Printer &printer;
    Help &help;
    Clock &clock;
};

} // namespace ee::platform
