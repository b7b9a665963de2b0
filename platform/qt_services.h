#pragma once

// The Qt implementations of every platform service, owned together for one run of the
// program: what the program passes to its windows where a test passes TestServices.

#include "platform/clock.h"
#include "platform/curl_network.h"
#include "platform/print_module.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_document_viewer.h"
#include "platform/qt_file_chooser.h"
#include "platform/qt_help.h"
#include "platform/qt_window_opener.h"
#include "platform/qt_window_places.h"
#include "platform/removable_media.h"
#include "platform/services.h"

#include <memory>
#include <utility>

namespace ee::platform {

class QtServices {
public:
    // The printer is the print module's, loaded when a report first needs it; every printed
    // report opens in its print preview first (pdf:FILE writes at once).
    QtServices(PrinterChoice printer, std::unique_ptr<Clock> clock)
        : printer_(std::move(printer), files_, dialogs_), clock_(std::move(clock))
    {
    }
    QtServices(const QtServices &) = delete;
    QtServices &operator=(const QtServices &) = delete;

    Services &services() { return services_; }
    // Message boxes and help windows open over the main window.
    void set_main_window(QWidget *window)
    {
        dialogs_.set_parent(window);
        help_.set_owner(window);
    }

private:
    QtDialogs dialogs_;
    QtHelp help_{dialogs_};
    QtWindowOpener windows_;
    QtFileChooser files_; // over the active window
    LinuxRemovableMedia media_;
    QtDocumentViewer viewer_;
    QtWindowPlaces places_;
    CurlNetwork network_;
    ModulePrinter printer_;
    std::unique_ptr<Clock> clock_;
    Services services_{dialogs_, printer_, help_,   *clock_, windows_,
                       files_,   media_,   viewer_, places_, network_};
};

} // namespace ee::platform
