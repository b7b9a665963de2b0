// The print preview of the program's printer, offscreen: every document of the System
// printer shows in it first, and what the user does there (save a PDF file where they
// choose, print on a printer chosen, close) is what the printer reports.

#include "platform/qt_help_key.h"
#include "platform/qt_print_preview.h"
#include "platform/testing/scripted_dialogs.h"
#include "platform/testing/scripted_file_chooser.h"
#include "tests/support/temp_dir.h"

#include <QPrinter>
#include <QPushButton>
#include <QtTest>

#include <fstream>
#include <functional>
#include <iterator>

using namespace ee::platform;

// Most tests go through print_two_pages(): the printer calls the preview function set on it, that
// opens a PrintPreviewWindow, the test's own function clicks in it, and the window's outcome goes
// back to the printer. The tests then read the result from the printer, from last_end_ and from
// the files on disk. File choices and messages are scripted, so nothing waits for a user.
class TestQtPrintPreview : public QObject {
    Q_OBJECT

    std::unique_ptr<ee::test::TempDir> dir;
    ScriptedFileChooser files;
    ScriptedDialogs dialogs;
    // Set while the preview runs; it stays 0 if no preview was opened.
    int pages_shown = 0;

    std::filesystem::path file(const char *name) const { return dir->path() / name; }

    // A missing or shorter file leaves NUL characters in head, so it is simply not a PDF.
    static bool is_pdf(const std::filesystem::path &p)
    {
        std::ifstream in(p, std::ios::binary);
        std::string head(5, '\0');
        in.read(head.data(), 5);
        return head == "%PDF-";
    }

    // A two-page document printed on a System printer whose preview `act` drives.
    std::unique_ptr<QtPrinter> print_two_pages(const std::function<void(PrintPreviewWindow &)> &act)
    {
        auto p = std::make_unique<QtPrinter>(QtPrinter::Destination::System, dir->path());
        // The function refers to act, which lives only as long as the call of print_two_pages().
        // The printer returned is there to be asked about this document, not to print another.
        p->set_preview([&](QPrinter &printer, const QtPrinter::Paint &paint) {
            PrintPreviewWindow w(printer, paint, files, dialogs);
            w.documents_dir = file("Documents");
            // show() returns at once, with no event loop of its own, so act can click straight
            // away and the outcome is read while the window still exists.
            w.show();
            pages_shown = w.page_count();
            act(w);
            return w.outcome();
        });
        if (!p->begin_document("Courier", 10).ok())
            return p;
        (void)p->text_at(1, "Series EE Bond listing");
        (void)p->end_line();
        (void)p->new_page();
        (void)p->text_at(5, "TOTAL");
        // Kept in a member because the function returns the printer, and the tests check both.
        last_end_ = p->end_document();
        return p;
    }
    PrintError last_end_;

    // A failed check returns from this helper only. The test is marked as failed, but its caller
    // carries on after the click.
    static void click(PrintPreviewWindow &w, const char *name)
    {
        auto *b = w.findChild<QPushButton *>(name);
        QVERIFY2(b, name);
        QTest::mouseClick(b, Qt::LeftButton);
    }

private slots:
    void init()
    {
        dir = std::make_unique<ee::test::TempDir>("eevault-preview-");
        std::filesystem::create_directory(file("Documents"));
        // New objects drop the requests and any answers left unused by the test before.
        files = ScriptedFileChooser();
        dialogs = ScriptedDialogs();
        pages_shown = 0;
    }

    // F1 in the preview is F1 in the window it stands over: that window's help opens.
    void f1_opens_the_help_of_the_window_below()
    {
        QWidget opener;
        int helped = 0;
        new HelpKey(&opener, [&] { ++helped; });
        QPrinter printer;
        // The paint function draws nothing and reports success, as only the keyboard matters here.
        PrintPreviewWindow w(printer, [](QPrinter &) { return true; }, files, dialogs, &opener);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The key goes to a button inside the preview, so it has to get from a control of one
        // window to the help of the window below.
        QTest::keyClick(w.findChild<QPushButton *>("print_preview_close"), Qt::Key_F1);
        QCOMPARE(helped, 1);
        QVERIFY(w.isVisible());
    }

    void saving_writes_the_pdf_where_the_user_chose()
    {
        files.expect(file("Documents") / "family report"); // ".pdf" is added
        auto p = print_two_pages([](PrintPreviewWindow &w) { click(w, "print_preview_save"); });
        QVERIFY2(last_end_.ok(), last_end_.text.c_str());
        QCOMPARE(pages_shown, 2);
        const auto saved = file("Documents") / "family report.pdf";
        // The printer reports the name with the ending added, not the one the chooser gave.
        QCOMPARE(p->last_document_file(), saved);
        QVERIFY(!p->last_document_closed());
        QVERIFY(is_pdf(saved));
        // Proposed in the documents folder, under a name of its own.
        QCOMPARE(files.requests.size(), std::size_t(1));
        QCOMPARE(files.requests[0].kind, ScriptedFileChooser::Request::Kind::Save);
        // start_dir holds the folder and the proposed file name together, hence parent_path() for
        // the folder.
        QCOMPARE(files.requests[0].start_dir.parent_path(), file("Documents"));
        QVERIFY(files.requests[0].start_dir.filename().string().starts_with("eevault-report-"));
        // Nothing went to the program directory.
        QCOMPARE(std::distance(std::filesystem::directory_iterator(dir->path()), {}), 1); // Documents alone
    }

    void a_name_of_the_programs_files_becomes_a_pdf_files()
    {
        // The ending is added, not exchanged, so a PDF cannot land on the data file that was
        // picked. A name already ending in .pdf, in capitals too, stays as it is.
        QCOMPARE(as_pdf_file("/d/eevault.rat"), std::filesystem::path("/d/eevault.rat.pdf"));
        QCOMPARE(as_pdf_file("/d/FAMILY.BND"), std::filesystem::path("/d/FAMILY.BND.pdf"));
        QCOMPARE(as_pdf_file("/d/Report.PDF"), std::filesystem::path("/d/Report.PDF"));
    }

    void closing_prints_nothing_and_says_so()
    {
        auto p = print_two_pages([](PrintPreviewWindow &w) { click(w, "print_preview_close"); });
        // Closing the preview is not an error: end_document() succeeds, and last_document_closed()
        // is what tells it from a printed report.
        QVERIFY(last_end_.ok());
        QVERIFY(p->last_document_closed());
        QVERIFY(p->last_document_file().empty());
        QVERIFY(files.requests.empty());
    }

    void a_cancelled_choice_keeps_the_preview_open()
    {
        // Three tries in one preview: a cancelled save, a cancelled print, then a print that goes
        // through. The first two must leave the window open for the next.
        auto p = print_two_pages([this](PrintPreviewWindow &w) {
            files.expect(std::nullopt);
            click(w, "print_preview_save"); // the file chooser cancelled
            QVERIFY(w.isVisible());
            w.choose_printer = [](QPrinter &) { return false; };
            click(w, "print_preview_print"); // the print dialog cancelled
            QVERIFY(w.isVisible());
            // Then printed, the print dialog choosing its file output.
            w.choose_printer = [this](QPrinter &printer) {
                // Output to a file lets the test go through the print button without a real
                // printer, and leaves something to check.
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(QString::fromStdString(file("printed.pdf").string()));
                return true;
            };
            click(w, "print_preview_print");
        });
        QVERIFY(last_end_.ok());
        QCOMPARE(p->last_document_file(), file("printed.pdf"));
        QVERIFY(is_pdf(file("printed.pdf")));
    }

    void a_pdf_that_cannot_be_written_is_told_and_the_preview_stays()
    {
        auto p = print_two_pages([this](PrintPreviewWindow &w) {
            // The folder does not exist, so writing the file fails after the choice was made.
            files.expect(file("no such folder") / "x.pdf");
            dialogs.expect_message(Answer::Ok);
            click(w, "print_preview_save");
            QVERIFY(w.isVisible());
            QCOMPARE(dialogs.asked.size(), std::size_t(1));
            QVERIFY(dialogs.last().text.find("could not be written") != std::string::npos);
            // The failed save has not settled the outcome; closing does, and the printer then
            // reports a closed document.
            click(w, "print_preview_close");
        });
        QVERIFY(p->last_document_closed());
    }

    void the_pdf_option_never_previews()
    {
        QtPrinter p(QtPrinter::Destination::Pdf, file("script.pdf"));
        bool previewed = false;
        // A preview is set all the same, to show that the PDF destination passes it by.
        p.set_preview([&](QPrinter &, const QtPrinter::Paint &) {
            previewed = true;
            return PreviewOutcome{};
        });
        QVERIFY(p.begin_document("Courier", 10).ok());
        QVERIFY(p.text_at(1, "x").ok());
        QVERIFY(p.end_document().ok());
        QVERIFY(!previewed);
        QVERIFY(is_pdf(file("script.pdf")));
    }
};

QTEST_MAIN(TestQtPrintPreview)
#include "test_qt_print_preview.moc"
