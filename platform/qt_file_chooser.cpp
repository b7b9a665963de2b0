#include "platform/qt_file_chooser.h"

#include <QApplication>
#include <QFileDialog>

namespace ee::platform {

QWidget *QtFileChooser::owner() const
{
    return parent_ ? parent_.data() : QApplication::activeWindow();
}

std::optional<std::string> QtFileChooser::choose_directory(const std::string &title, const std::string &start)
{
    QString dir = QFileDialog::getExistingDirectory(owner(), QString::fromStdString(title),
                                                    QString::fromStdString(start), QFileDialog::ShowDirsOnly);
    if (dir.isEmpty())
        return std::nullopt;
    return dir.toStdString();
}

std::optional<std::string> QtFileChooser::choose_file(const std::string &title, const std::string &start_dir,
                                                      const std::string &filter)
{
    QString file =
        QFileDialog::getOpenFileName(owner(), QString::fromStdString(title),
                                     QString::fromStdString(start_dir), QString::fromStdString(filter));
    if (file.isEmpty())
        return std::nullopt;
    return file.toStdString();
}

} // namespace ee::platform
