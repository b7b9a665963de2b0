/*
 * Passes a file to the desktop as a local URL and returns Qt's success flag.
 */
#include "platform/qt_document_viewer.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace ee::platform {

bool QtDocumentViewer::open(const std::filesystem::path &file)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

} // namespace ee::platform
