#pragma once

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/file_chooser.h"
#include "platform/help.h"
#include "platform/printer.h"
#include "platform/removable_media.h"
#include "platform/window_opener.h"

namespace ee::platform {

// What a window is given besides the program state: every way it reaches the desktop.
struct Services {
    Dialogs &dialogs;
    Printer &printer;
    Help &help;
    Clock &clock;
    WindowOpener &windows; // opens every child window
    FileChooser &files;    // asks for a file or a directory
    RemovableMedia &media; // the USB sticks and cards mounted now
};

} // namespace ee::platform
