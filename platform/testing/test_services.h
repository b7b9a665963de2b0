#pragma once

#include "platform/services.h"
#include "platform/testing/fixed_removable_media.h"
#include "platform/testing/memory_window_places.h"
#include "platform/testing/recording_help.h"
#include "platform/testing/recording_printer.h"
#include "platform/testing/recording_viewer.h"
#include "platform/testing/scripted_dialogs.h"
#include "platform/testing/scripted_file_chooser.h"
#include "platform/testing/scripted_network.h"
#include "platform/testing/scripted_windows.h"

namespace ee::platform {

// The doubles together, for a window under test: `TestServices t; Window w(program, t.services());`
struct TestServices {
    ScriptedDialogs dialogs;
    RecordingPrinter printer;
    RecordingHelp help;
    FixedClock clock{Date{1995, 6, 15}};
    ScriptedWindows windows;
    ScriptedFileChooser files;
    FixedRemovableMedia media; // none mounted unless the test sets some
    RecordingViewer viewer;    // starts no viewer
    MemoryWindowPlaces places; // nothing remembered unless the test sets it
    ScriptedNetwork network;   // answers only what the test scripts

    Services services()
    {
        return Services{dialogs, printer, help, clock, windows, files, media, viewer, places, network};
    }
};

} // namespace ee::platform
