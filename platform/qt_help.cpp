/*
 * Shows a help topic in a single reusable window, after finding the help folder and checking that
 * the page exists. Without a folder it reports where it looked and stops; without the page it says
 * so and falls back to the contents. The window is kept between calls as long as its parent stays
 * right.
 */
#include "platform/qt_help.h"

#include "platform/help_locator.h"
#include "platform/qt_window_place.h"

#include <QApplication>
#include <QCoreApplication>

namespace ee::platform {

std::vector<std::filesystem::path> default_help_search_path()
{
    // applicationDirPath needs an application object; without one the folder is passed as unknown.
    const std::filesystem::path exe =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath().toStdString() : std::string();
    return program_help_search_path(exe);
}

QtHelp::QtHelp(Dialogs &dialogs, QWidget *owner, std::vector<std::filesystem::path> search)
    : dialogs_(dialogs), owner_(owner), search_(std::move(search))
{
}

QtHelp::~QtHelp()
{
    // A window with a parent is deleted by that parent, so only a parentless one is deleted here.
    if (window_ && !window_->parentWidget())
        delete window_;
}

void QtHelp::show(int topic)
{
    // Searched on each call, so a folder added while the program runs is found.
    const auto dir = find_help_dir(search_);
    if (!dir) {
        std::string text = "The help file " + help_page_name(0) + " cannot be found.  Folders searched:\n";
        for (const auto &f : search_)
            text += "\n" + f.string();
        if (search_.empty())
            text += "\n(none)";
        text += "\n\nSet EEVAULT_HELP_DIR to the folder of the help files.";
        dialogs_.message(kProgramTitle, text, Icon::Stop);
        return;
    }
    std::string page = help_page_name(topic);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*dir / page, ec)) {
        dialogs_.message(kProgramTitle,
                         "The help file " + (*dir / page).string() +
                             " cannot be found.  The contents are shown instead.",
                         Icon::Exclamation);
        page = help_page_name(0);
    }

    // A modal window blocks input to other windows except its own children, so the help has to be
    // its child to be usable.
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = owner_;
    if (window_ && window_->parentWidget() != parent) {
        if (!window_->parentWidget())
            delete window_;
        else
            window_->deleteLater();
        // deleteLater leaves the old window alive until the event loop runs; clearing the pointer
        // makes the next step build a new one.
        window_ = nullptr;
    }
    if (!window_) {
        window_ = new HelpWindow(parent);
        place_over_opener(*window_); // a help window the user moved stays where it was put
    }
    window_->show_page(*dir, page);
    // show alone would not bring an already open window to the front.
    window_->show();
    window_->raise();
    window_->activateWindow();
}

} // namespace ee::platform
