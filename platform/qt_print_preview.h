#pragma once

// The print preview: the pages of a document as they will print (Qt Print Support's
// preview), and what the user does with them: print them on a printer chosen in the
// desktop's print dialog, save them as a PDF file where they choose (the documents folder
// first), or close the preview without printing.

#include "platform/dialogs.h"
#include "platform/file_chooser.h"
#include "platform/qt_printer.h"

#include <QDialog>

#include <filesystem>
#include <functional>

class QLabel;
class QPrintPreviewWidget;
class QPrinter;

namespace ee::platform {

class PrintPreviewWindow : public QDialog {
    Q_OBJECT

public:
    PrintPreviewWindow(QPrinter &printer, QtPrinter::Paint paint, FileChooser &files, Dialogs &dialogs,
                       QWidget *parent = nullptr);

    // Asks where to print, as the desktop's print dialog does; false when the user cancels.
    // A test replaces it.
    std::function<bool(QPrinter &)> choose_printer;
    // The folder a PDF file is first proposed in: the desktop's documents folder.
    std::filesystem::path documents_dir;

    const PreviewOutcome &outcome() const { return outcome_; }
    int page_count() const;

private:
    void print();
    void save_pdf();
    void show_page_count();

    QPrinter &printer_;
    QtPrinter::Paint paint_;
    FileChooser &files_;
    Dialogs &dialogs_;
    QPrintPreviewWidget *preview_ = nullptr;
    QLabel *pages_ = nullptr;
    PreviewOutcome outcome_;
};

// The proposed name of a saved report: eevault-report-YYYYMMDD-HHMMSS.pdf in dir.
std::filesystem::path proposed_pdf_file(const std::filesystem::path &dir);
// A chosen name made a PDF file's: ".pdf" added unless it ends so (in any case), so a saved
// report never takes the name of a bond file, the table or the settings.
std::filesystem::path as_pdf_file(std::filesystem::path chosen);

// The preview the program's printer shows every document in, over the active window.
QtPrinter::Preview qt_print_preview(FileChooser &files, Dialogs &dialogs);

} // namespace ee::platform
