/*
 * Runs a modal window over pages already laid out and hands back what became of them. The function
 * from qt_print_preview builds the window, runs it and returns its outcome. One paint function
 * draws the pages everywhere: on printer_ for the preview and for printing, on a separate QPrinter
 * for a saved PDF. Both print and save_pdf set outcome_ before accept, because the caller reads
 * outcome_ and ignores the result of exec.
 */
#include "platform/qt_print_preview.h"

#include "core/file_io.h"
#include "platform/qt_help_key.h"
#include "platform/qt_window_place.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <system_error>

namespace ee::platform {

namespace {

QPushButton *button(const char *caption, const char *name, const char *tip, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    // Push buttons in a QDialog are auto-default, so without this Enter could press one of them,
    // such as Print.
    b->setAutoDefault(false);
    return b;
}

} // namespace

std::filesystem::path proposed_pdf_file(const std::filesystem::path &dir)
{
    const std::string stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss").toStdString();
    return dir / ("eevault-report-" + stamp + ".pdf");
}

std::filesystem::path as_pdf_file(std::filesystem::path chosen)
{
    // The extension is the part from the last dot, so "report.PDF" stays as it is, while
    // "table.dat" becomes "table.dat.pdf" and "report" becomes "report.pdf".
    const QString ext = QString::fromStdString(chosen.extension().string());
    if (ext.compare(".pdf", Qt::CaseInsensitive) != 0)
        chosen += ".pdf";
    return chosen;
}

// The printer, files and dialogs are kept as references and must outlive the window.
PrintPreviewWindow::PrintPreviewWindow(QPrinter &printer, QtPrinter::Paint paint, FileChooser &files,
                                       Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), printer_(printer), paint_(std::move(paint)), files_(files), dialogs_(dialogs)
{
    setObjectName("print_preview");
    setWindowTitle("EEVAULT Print Preview");
    // An accepted dialog leaves its choices in p itself, which is how print() later finds the
    // output format and file name.
    choose_printer = [this](QPrinter &p) {
        QPrintDialog dialog(&p, this);
        return dialog.exec() == QDialog::Accepted;
    };
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    documents_dir = (docs.isEmpty() ? QDir::homePath() : docs).toStdString();

    preview_ = new QPrintPreviewWidget(&printer_, this);
    preview_->setObjectName("print_preview_pages");
    preview_->setAccessibleName("Pages");
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *p) { paint_(*p); });
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, &PrintPreviewWindow::show_page_count);

    auto *print = button("&Print...", "print_preview_print", "Print on a printer you choose", this);
    auto *save = button("Save as P&DF...", "print_preview_save", "Save the pages as a PDF file", this);
    auto *zoom_in = button("Zoom &In", "print_preview_zoom_in", "Larger pages (Ctrl++)", this);
    auto *zoom_out = button("Zoom &Out", "print_preview_zoom_out", "Smaller pages (Ctrl+-)", this);
    auto *fit = button("&Fit Width", "print_preview_fit", "Pages as wide as the window", this);
    auto *close = button("&Close", "print_preview_close", "Close without printing (Esc)", this);
    zoom_in->setShortcut(QKeySequence::ZoomIn);
    zoom_out->setShortcut(QKeySequence::ZoomOut);
    print->setShortcut(QKeySequence::Print);
    // F1 opens the help of the window the preview stands over (a report's page tells of the
    // preview), as F1 does in that window.
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // HelpKey has no Q_OBJECT, so it takes dynamic_cast to find it among the window's direct
    // children. Without a parent F1 does nothing.
    connect(help, &QShortcut::activated, this, [this] {
        if (QWidget *opener = parentWidget())
            for (QObject *o : opener->window()->children())
                if (auto *key = dynamic_cast<HelpKey *>(o))
                    key->show_help();
    });
    // Has to exist before updatePreview below, which can lead to show_page_count writing to it.
    pages_ = new QLabel(this);
    pages_->setObjectName("print_preview_count");

    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {print, save})
        bar->addWidget(b);
    bar->addSpacing(16);
    for (QPushButton *b : {zoom_in, zoom_out, fit})
        bar->addWidget(b);
    bar->addSpacing(16);
    bar->addWidget(pages_);
    bar->addStretch(1);
    bar->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(preview_, 1);

    connect(print, &QPushButton::clicked, this, &PrintPreviewWindow::print);
    connect(save, &QPushButton::clicked, this, &PrintPreviewWindow::save_pdf);
    // The lambda drops the bool that clicked carries; connected directly, it would be taken as the
    // zoom factor.
    connect(zoom_in, &QPushButton::clicked, preview_, [this] { preview_->zoomIn(); });
    connect(zoom_out, &QPushButton::clicked, preview_, [this] { preview_->zoomOut(); });
    connect(fit, &QPushButton::clicked, preview_, &QPrintPreviewWidget::fitToWidth);
    // Leaves outcome_ at its initial Closed with no error, which end_document records as a
    // document closed without printing.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(820, 900);
    preview_->fitToWidth();
    // Asks for the pages through paintRequested, so that signal must be connected by now.
    preview_->updatePreview();
    print->setFocus();
}

int PrintPreviewWindow::page_count() const
{
    return preview_->pageCount();
}

void PrintPreviewWindow::show_page_count()
{
    const int n = page_count();
    pages_->setText(n == 1 ? QString("1 page") : QString("%1 pages").arg(n));
}

void PrintPreviewWindow::print()
{
    // Cancelling the dialog returns to the preview with outcome_ unchanged.
    if (!choose_printer(printer_))
        return;
    // The dialog can turn the printer to PDF output, and the outcome is then Saved with its file
    // instead of Printed.
    const bool to_file = printer_.outputFormat() == QPrinter::PdfFormat;
    const std::filesystem::path file = printer_.outputFileName().toStdString();
    // Unlike a failed save, a failed print closes the preview. The error text makes end_document
    // return a printer error before it looks at the kind.
    if (!paint_(printer_)) {
        outcome_ = {PreviewOutcome::Kind::Closed,
                    {},
                    "cannot print to " + (to_file ? file.string() : printer_.printerName().toStdString())};
        accept();
        return;
    }
    outcome_ = {
        to_file ? PreviewOutcome::Kind::Saved : PreviewOutcome::Kind::Printed, to_file ? file : "", {}};
    accept();
}

void PrintPreviewWindow::save_pdf()
{
    auto chosen = files_.save_file("Save as PDF", proposed_pdf_file(documents_dir), {"PDF files", "*.pdf"});
    if (!chosen)
        return;
    // The suffix is added first, so the name checked below is the very one written.
    const std::filesystem::path file = as_pdf_file(*chosen);
    // By its type, before it is opened: a named pipe nobody reads would stop the program.
    if (const char *what = not_a_file_at(file)) {
        dialogs_.message(kProgramTitle, "The PDF file " + file.string() + " could not be written: it is " + what +
                                            ", not a file.",
                         Icon::Stop);
        return;
    }
    // A printer of its own leaves printer_ as it was for the preview and a later print; the copied
    // page layout keeps paper and margins the same.
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(QString::fromStdString(file.string()));
    pdf.setPageLayout(printer_.pageLayout());
    pdf.setDocName(printer_.docName());
    std::error_code ec;
    // The order matters: painting finishes the file, file_size then sets ec if it cannot be read,
    // and ec is tested last. An empty file counts as a failure too.
    if (!paint_(pdf) || std::filesystem::file_size(file, ec) == 0 || ec) {
        // The preview stays for another place.
        dialogs_.message(kProgramTitle, "The PDF file " + file.string() + " could not be written.",
                         Icon::Stop);
        return;
    }
    outcome_ = {PreviewOutcome::Kind::Saved, file, {}};
    accept();
}

QtPrinter::Preview qt_print_preview(FileChooser &files, Dialogs &dialogs)
{
    // Both references are captured, so files and dialogs must live as long as the returned
    // function.
    return [&files, &dialogs](QPrinter &printer, const QtPrinter::Paint &paint) {
        // The report waits for the preview with the busy pointer; the preview takes the
        // normal one while it is shown.
        int busy = 0;
        // Override cursors form a stack, so each one is taken off and counted. With two set, busy
        // ends at 2 and two wait cursors go back on afterwards.
        for (; QApplication::overrideCursor() && busy < 16; ++busy)
            QApplication::restoreOverrideCursor();
        PrintPreviewWindow w(printer, paint, files, dialogs, QApplication::activeWindow());
        place_over_opener(w);
        // Blocks until the window closes, which keeps the caller's printer and pages alive while
        // paint uses them.
        w.exec();
        for (; busy > 0; --busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        return w.outcome();
    };
}

} // namespace ee::platform
