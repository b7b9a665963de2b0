#pragma once

// Help on Qt: the HTML help pages in a help window, opened at a window's topic.

#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/help_window.h"

#include <QPointer>

#include <filesystem>
#include <vector>

class QWidget;

namespace ee::platform {

// The folders help is looked for in when the program runs: EEVAULT_HELP_DIR, the
// installed help beside the executable, then the help folder of the source tree.
std::vector<std::filesystem::path> default_help_search_path();

class QtHelp : public Help {
public:
    // A missing help folder or page is reported through dialogs. The help window belongs
    // to the modal window that asks for it, or else to owner, so it takes input while a
    // modal window is up.
    explicit QtHelp(Dialogs &dialogs, QWidget *owner = nullptr,
                    std::vector<std::filesystem::path> search = default_help_search_path());
    ~QtHelp() override;
    QtHelp(const QtHelp &) = delete;
    QtHelp &operator=(const QtHelp &) = delete;

    void show(int topic) override;

    void set_owner(QWidget *owner) { owner_ = owner; }
    // The window shown by the last show(), or null.
    HelpWindow *window() const { return window_; }

private:
    Dialogs &dialogs_;
    QPointer<QWidget> owner_;
    std::vector<std::filesystem::path> search_;
    QPointer<HelpWindow> window_;
};

} // namespace ee::platform
