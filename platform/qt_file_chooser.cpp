/*
 * Asks the user for a file to open, a file to save or a folder, and returns the choice as a path,
 * or nothing when the user cancels. Opening and saving share make_file_dialog, which builds a
 * dialog set up for opening; save_file then changes its modes before showing it. The calls block
 * until the dialog closes, and the owner window is worked out anew each time.
 */
#include "platform/qt_file_chooser.h"

#include "platform/qt_dialogs.h"

#include <QDir>
#include <QFileDialog>

namespace ee::platform {

namespace {

// The folder a chooser starts in: start_dir, or the home folder when it is empty or no directory.
QString start_folder(const std::filesystem::path &start_dir)
{
    // With the error code a folder that cannot be examined counts as no directory instead of
    // throwing.
    std::error_code ec;
    if (start_dir.empty() || !std::filesystem::is_directory(start_dir, ec))
        return QDir::homePath();
    return QString::fromStdString(start_dir.string());
}

} // namespace

std::unique_ptr<QFileDialog> make_file_dialog(const std::string &title,
                                              const std::filesystem::path &start_dir,
                                              const FileFilter &filter, QWidget *parent)
{
    auto dlg = std::make_unique<QFileDialog>(parent);
    dlg->setObjectName("file_chooser");
    dlg->setWindowTitle(QString::fromStdString(title));
    // Qt's own dialog: its filter ignores letter case, which a desktop's dialog may not.
    dlg->setOption(QFileDialog::DontUseNativeDialog, true);
    // Defaults for opening: only a file that exists can be accepted. save_file overrides both
    // modes.
    dlg->setFileMode(QFileDialog::ExistingFile);
    dlg->setAcceptMode(QFileDialog::AcceptOpen);
    // Qt reads the patterns from the parentheses: description "Data" and pattern "*.asc" give
    // "Data (*.asc)". The first filter is the one selected at the start.
    dlg->setNameFilters({QString::fromStdString(filter.description + " (" + filter.pattern + ")"),
                         QStringLiteral("All files (*)")});
    dlg->setDirectory(start_folder(start_dir));
    return dlg;
}

std::optional<std::filesystem::path> QtFileChooser::open_file(const std::string &title,
                                                              const std::filesystem::path &start_dir,
                                                              const FileFilter &filter)
{
    auto dlg = make_file_dialog(title, start_dir, filter, dialog_owner(parent_));
    // exec runs its own event loop until the user answers; a rejected dialog gives no path.
    if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty())
        return std::nullopt;
    return std::filesystem::path(dlg->selectedFiles().front().toStdString());
}

std::optional<std::filesystem::path> QtFileChooser::save_file(const std::string &title,
                                                              const std::filesystem::path &proposed,
                                                              const FileFilter &filter)
{
    // A proposed name without a folder has an empty parent path, so the dialog starts in the home
    // folder.
    auto dlg = make_file_dialog(title, proposed.parent_path(), filter, dialog_owner(parent_));
    // Needed for a new file, since ExistingFile would refuse a name that is not there yet.
    dlg->setFileMode(QFileDialog::AnyFile);
    dlg->setAcceptMode(QFileDialog::AcceptSave); // asks before an existing file is replaced
    // Only the file name is passed, because the folder was set when the dialog was made.
    dlg->selectFile(QString::fromStdString(proposed.filename().string()));
    if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty())
        return std::nullopt;
    return std::filesystem::path(dlg->selectedFiles().front().toStdString());
}

std::optional<std::filesystem::path> QtFileChooser::choose_directory(const std::string &title,
                                                                     const std::filesystem::path &start_dir)
{
    // This does not go through make_file_dialog, so the option that rules out the desktop's dialog
    // is not set here. Cancelling gives an empty string.
    const QString dir =
        QFileDialog::getExistingDirectory(dialog_owner(parent_), QString::fromStdString(title),
                                          start_folder(start_dir), QFileDialog::ShowDirsOnly);
    if (dir.isEmpty())
        return std::nullopt;
    return std::filesystem::path(dir.toStdString());
}

} // namespace ee::platform
