#pragma once

// The file chooser on Qt Widgets: Qt's own file dialog (not the desktop's), whose name
// filter matches without regard to case, so "*.asc" lists SB199505.ASC as well.

#include "platform/file_chooser.h"

#include <QPointer>

#include <memory>

class QFileDialog;
class QWidget;

namespace ee::platform {

// The dialog as it will be shown, for a caller (or a test) that wants to look first.
std::unique_ptr<QFileDialog> make_file_dialog(const std::string &title,
                                              const std::filesystem::path &start_dir,
                                              const FileFilter &filter, QWidget *parent = nullptr);

class QtFileChooser : public FileChooser {
public:
    explicit QtFileChooser(QWidget *parent = nullptr) : parent_(parent) {}
    std::optional<std::filesystem::path> open_file(const std::string &title,
                                                   const std::filesystem::path &start_dir,
                                                   const FileFilter &filter) override;
    std::optional<std::filesystem::path> save_file(const std::string &title,
                                                   const std::filesystem::path &proposed,
                                                   const FileFilter &filter) override;
    std::optional<std::filesystem::path> choose_directory(const std::string &title,
                                                          const std::filesystem::path &start_dir) override;

private:
    QPointer<QWidget> parent_;
};

} // namespace ee::platform
