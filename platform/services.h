#pragma once

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/document_viewer.h"
#include "platform/file_chooser.h"
#include "platform/help.h"
#include "platform/network.h"
#include "platform/printer.h"
#include "platform/removable_media.h"
#include "platform/window_opener.h"
#include "platform/window_places.h"

namespace ee::platform {

// What a window is given besides the program state: every way it reaches the desktop.
struct Services {
    Dialogs &dialogs;
    Printer &printer;
    Help &help;
    Clock &clock;
    WindowOpener &windows;  // opens every child window
    FileChooser &files;     // asks for a file or a directory
    RemovableMedia &media;  // the USB sticks and cards mounted now
    DocumentViewer &viewer; // shows a written PDF in the desktop's viewer
    WindowPlaces &places;   // where the windows were left in the last run
    Network &network;       // the Treasury's values, fetched only when the user asks
};

} // namespace ee::platform
