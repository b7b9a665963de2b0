/*
 * Drives the report window with simulated clicks while test services stand in for dialogs,
 * printer, PDF viewer, help and child windows. Each test adjusts the bonds, settings or services,
 * opens the window, picks a report and presses GO, then reads what the services recorded. Answers
 * to dialogs are queued before the click, because the window asks for them while the click is
 * being handled. The tests cover the layout, the month list, refusals, printing, file output with
 * its failures, help and exit.
 */
#include "platform/qt_form_units.h"
#include "platform/testing/test_services.h"
#include "report_fixture.h"
#include "reports/report_go.h"
#include "reports/report_window.h"

#include "core/file_io.h"
#include "tests/support/faulty_output_file.h"
#include "tests/support/qt/window_test.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <optional>

using namespace ee;
namespace fs = std::filesystem;
using platform::Answer;
using platform::Icon;

// QtTest runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. The members are shared by all of them, so init builds them afresh and no
// test may count on what an earlier one left.
class TestReportWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Program> program;
    std::unique_ptr<platform::TestServices> t;
    // Optional because the directory is made anew for each test and let go in cleanup.
    std::optional<ee::test::TempDir> tmp;
    fs::path dir;

    std::unique_ptr<ReportWindow> open_window()
    {
        // The window is handed the member, not this local, so the services live on after the
        // function returns. A second call replaces them, so a test opens one window and keeps
        // using it.
        auto s = t->services();
        services = std::make_unique<platform::Services>(s);
        auto w = std::make_unique<ReportWindow>(*program, *services);
        w->show();
        return w;
    }
    std::unique_ptr<platform::Services> services;

    static void choose(ReportWindow &w, const char *button)
    {
        auto *b = w.findChild<QRadioButton *>(button);
        QVERIFY(b);
        // The click lands near the left edge, on the button's indicator. The middle of a control
        // wider than its caption may lie outside the area that takes clicks.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
        QVERIFY(b->isChecked());
    }
    static void click_go(ReportWindow &w)
    {
        auto *go = w.findChild<QPushButton *>("Reportbutton");
        QVERIFY(go);
        QTest::mouseClick(go, Qt::LeftButton);
    }
    void make_all_sold()
    {
        // The list is rebuilt and assigned as a whole, so the bonds get new positions. Callers do
        // this before opening the window, whose lists are already counted when it appears.
        BondList list;
        for (const Bond &b : program->bonds.all())
            if (b.sold())
                list.append(b);
        program->bonds = list;
    }

private slots:
    // Runs before every test and before every data row, so each row starts with the full set of
    // bonds and empty recorders.
    void init()
    {
        tmp.emplace("eevault-report-window-");
        dir = tmp->path();
        // The program works in the temporary directory, so proposed names such as FAMILY.ASC fall
        // inside it.
        program = std::make_unique<Program>(dir);
        reports::testing::fill_fixture(*program);
        program->bond_file_name = "FAMILY.BND";
        // Without a printer two of the print choices are hidden, and the tests that click them
        // could not.
        program->printer_available = true;
        t = std::make_unique<platform::TestServices>();
    }
    void cleanup()
    {
        // Dropped before the next init replaces the TestServices object it was made from.
        services.reset();
        tmp.reset();
    }

    void controls()
    {
        auto w = open_window();
        QCOMPARE(w->objectName(), QString("EE4"));
        QCOMPARE(w->windowTitle(), QString("EEVAULT REPORTS"));
        // Positions as the form gives them, in twips.
        const platform::FormUnits units(w->font());
        const auto px = [&units](int twips) { return units.px(twips); };
        // Left, top, width and height are each converted by themselves, so rounding agrees only if
        // the form converts them the same way.
        const auto rect = [&px](int l, int t, int wd, int h) { return QRect(px(l), px(t), px(wd), px(h)); };
        struct C {
            const char *name;
            const char *caption;
            int top;
        };
        // Buttons are 360 twips apart, with 480 before the first Create and the first Print
        // choice. The two maturity buttons follow at 3600 and 3960, one ordinary step each.
        const C choices[] = {{"Detailbutton", "View Bond Value Report", 120},
                             {"interestbutton", "View Interest Report", 480},
                             {"Soldbutton", "View Sold Bond Report", 840},
                             {"Futurebutton", "View Future Values", 1200},
                             {"asciifile", "Create ASCII bond file", 1680},
                             {"asciisold", "Create ASCII sold file", 2040},
                             {"print_bond_report", "Print Bond Value Report", 2520},
                             {"print_int_report", "Print Interest Report", 2880},
                             {"print_sold_bond_report", "Print Sold Bond Report", 3240},
                             {"Maturitybutton", "View Maturity Report", 3600},
                             {"asciimaturity", "Create maturity file", 3960}};
        for (const C &c : choices) {
            auto *b = w->findChild<QRadioButton *>(c.name);
            QVERIFY2(b, c.name);
            QCOMPARE(b->text(), QString(c.caption));
            QCOMPARE(b->pos(), QPoint(px(120), px(c.top)));
            QCOMPARE(b->parentWidget()->objectName(), QString("reportbox"));
        }
        QVERIFY(w->findChild<QRadioButton *>("Detailbutton")->isChecked());
        // The frame, 3615 twips high for the nine buttons, grows by 720 for the maturity report's two.
        QCOMPARE(w->findChild<QGroupBox *>("reportbox")->geometry(), rect(120, 480, 2655, 4335));
        // The label below the frame moves down by the same 720 twips, two button steps of 360.
        QCOMPARE(w->findChild<QLabel *>("Label2")->pos(), QPoint(px(120), px(4320 + 720)));
        QCOMPARE(w->findChild<QPushButton *>("Reportbutton")->text(), QString("&GO"));
        QCOMPARE(w->findChild<QPushButton *>("Reportbutton")->pos(), QPoint(px(3240), px(960)));
        QCOMPARE(w->findChild<QPushButton *>("exitbutton")->text(), QString("E&XIT"));
        QCOMPARE(w->findChild<QListWidget *>("List1")->geometry(), rect(3120, 2520, 1215, 1200));
        // Every caption fits its control at the desktop font.
        for (auto *b : w->findChildren<QRadioButton *>())
            QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(b->objectName()));
        QCOMPARE(w->findChild<QLabel *>("Label1")->text(), QString("Report Type"));
        QCOMPARE(w->findChild<QLabel *>("Label2")->text(), QString("Current File"));
        QCOMPARE(w->findChild<QLabel *>("Label3")->text(),
                 QString("Select month(s) to appear on ASCII bond file or printed Bond Value Report "));
        QCOMPARE(w->findChild<QLabel *>("filenamebox")->text(), QString("FAMILY.BND"));
        QCOMPARE(w->findChild<QLabel *>("F1")->pos(), QPoint(px(1920), 0));
        // Kind 0 is the one behind Detailbutton, which is checked when the window opens.
        QCOMPARE(reports::stored_kind(w->chosen_kind()), 0);
        QCOMPARE(w->lists().report_count, 3);
        QCOMPARE(w->lists().sold_count, 3);
    }

    void month_list()
    {
        auto w = open_window();
        auto *list = w->findChild<QListWidget *>("List1");
        QCOMPARE(list->count(), 6);
        const char *captions[] = {"NOV,  1995", "DEC,  1995", "JAN,  1996",
                                  "FEB,  1996", "MAR,  1996", "APR,  1996"};
        for (int k = 0; k < 6; ++k) {
            QCOMPARE(list->item(k)->text(), QString(captions[k]));
            // Today is in December, so item 1 is preselected, and tests that print start with that
            // month already chosen.
            QCOMPARE(list->item(k)->isSelected(), k == 1); // today is in December
        }
        // A second month chosen after the first: the selection is still in period order.
        list->item(4)->setSelected(true);
        // The months are chosen in the order 1, 4, 0, yet must come back as 0, 1, 4.
        list->item(0)->setSelected(true);
        auto sel = w->month_selection();
        QCOMPARE(reports::selected_months(sel), (std::vector<int>{0, 1, 4}));
    }

    void no_printer_hides_two_choices()
    {
        // Set before opening, since the window is checked as it first appears. Only the value and
        // sold choices disappear; the interest report stays on offer.
        program->printer_available = false;
        auto w = open_window();
        QVERIFY(w->findChild<QRadioButton *>("print_bond_report")->isHidden());
        QVERIFY(w->findChild<QRadioButton *>("print_sold_bond_report")->isHidden());
        QVERIFY(!w->findChild<QRadioButton *>("print_int_report")->isHidden());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("all_sold");
        QTest::addColumn<QString>("message");
        // Futurebutton has no row because it needs no bonds; the test after this one covers it.
        for (const char *b : {"Detailbutton", "interestbutton", "asciifile", "print_bond_report",
                              "print_int_report", "Maturitybutton", "asciimaturity"})
            QTest::newRow(b) << QString(b) << true << QString(reports::kNoUnsold);
        for (const char *b : {"Soldbutton", "asciisold", "print_sold_bond_report"})
            QTest::newRow(b) << QString(b) << false << QString(reports::kNoSold);
    }
    void refusals()
    {
        QFETCH(QString, button);
        QFETCH(bool, all_sold);
        QFETCH(QString, message);
        // Only the bonds the report needs are taken away and the others stay, so a check of the
        // wrong count would let the report through.
        if (all_sold) {
            make_all_sold();
        } else {
            BondList list;
            for (const Bond &b : program->bonds.all())
                if (!b.sold())
                    list.append(b);
            program->bonds = list;
        }
        auto w = open_window();
        bool grid = false;
        // Stands in for the grid window: it notes that the window was opened and returns at once,
        // so a refusal that came too late would show.
        t->windows.on_open("GRIDFRM", [&](QDialog &) {
            grid = true;
            return int(QDialog::Accepted);
        });
        choose(*w, button.toUtf8().constData());
        t->dialogs.expect_message(Answer::Ok);
        click_go(*w);
        QCOMPARE(t->dialogs.asked.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(t->dialogs.last().text), message);
        QCOMPARE(t->dialogs.last().title, std::string("EEVAULT"));
        QCOMPARE(t->dialogs.last().icon, Icon::Stop);
        QVERIFY(!grid);
        // The refusal must come before any document is started.
        QVERIFY(t->printer.documents().empty());
        EXPECT_NO_SURPRISES(*t);
    }

    void future_values_need_no_bonds_but_a_font()
    {
        make_all_sold();
        auto w = open_window();
        int grids = 0;
        t->windows.on_open("GRIDFRM", [&](QDialog &) {
            ++grids;
            return int(QDialog::Accepted);
        });
        choose(*w, "Futurebutton");
        click_go(*w);
        QCOMPARE(grids, 1);
        QVERIFY(t->dialogs.asked.empty());

        // Changed while the window is open: the second GO must see the new value, so the font is
        // checked at each press and not just at opening. The grid count stays at 1.
        program->settings.printer_font_name = "  ";
        t->dialogs.expect_message(Answer::Ok);
        click_go(*w);
        QCOMPARE(grids, 1);
        QCOMPARE(t->dialogs.last().text, std::string(reports::kInvalidFont));
        QCOMPARE(t->dialogs.last().icon, Icon::Stop);
        EXPECT_NO_SURPRISES(*t);
    }

    void invalid_font_stops_printing()
    {
        program->settings.printer_font_name = "";
        auto w = open_window();
        choose(*w, "print_bond_report");
        t->dialogs.expect_message(Answer::Ok);
        click_go(*w);
        QCOMPARE(t->dialogs.last().text, std::string(reports::kInvalidFont));
        // The font is checked before printing begins, so not even an empty document is left
        // behind.
        QVERIFY(t->printer.documents().empty());
        EXPECT_NO_SURPRISES(*t);
    }

    void print_confirmations_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("first_line");
        // Each first line is compared whole, leading spaces included, and carries the test date.
        QTest::newRow("value") << "print_bond_report"
                               << "Bond Report sent to printer."
                               << "        Series EE Bond listing as of 12-04-1995";
        QTest::newRow("interest") << "print_int_report"
                                  << "Interest Report sent to printer."
                                  << "        Series EE Bond Interest Report as of 12-04-1995";
        QTest::newRow("sold") << "print_sold_bond_report"
                              << "Sold Bond Report sent to printer."
                              << "               Series EE Sold Bond listing as of 12-04-1995";
    }
    void print_confirmations()
    {
        QFETCH(QString, button);
        QFETCH(QString, confirmation);
        QFETCH(QString, first_line);
        auto w = open_window();
        w->findChild<QListWidget *>("List1")->item(0)->setSelected(true); // with December: two months
        choose(*w, button.toUtf8().constData());
        t->dialogs.expect_message(Answer::Ok);
        click_go(*w);
        QCOMPARE(QString::fromStdString(t->dialogs.last().text), confirmation);
        QCOMPARE(t->dialogs.last().icon, Icon::Information);
        // The busy state is switched on once for the printing and is over when the confirmation
        // appears, so the user is not asked to answer under a busy pointer.
        QVERIFY(!t->dialogs.last().busy);
        QCOMPARE(t->dialogs.busy_calls, 1);
        // Two chosen months still make a single document, and it has been ended.
        QCOMPARE(t->printer.documents().size(), std::size_t(1));
        QVERIFY(t->printer.documents()[0].ended);
        QCOMPARE(QString::fromStdString(t->printer.lines().at(0)), first_line);
        EXPECT_NO_SURPRISES(*t);
    }

    // With no printer the platform printer writes a PDF file: the confirmation says where,
    // and the desktop's viewer shows it when the user says Yes.
    void print_to_a_pdf_names_the_file_and_offers_the_viewer_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("report");
        QTest::newRow("value") << "print_bond_report"
                               << "Bond Report";
        QTest::newRow("interest") << "print_int_report"
                                  << "Interest Report";
        QTest::newRow("sold") << "print_sold_bond_report"
                              << "Sold Bond Report";
    }
    void print_to_a_pdf_names_the_file_and_offers_the_viewer()
    {
        QFETCH(QString, button);
        QFETCH(QString, report);
        const fs::path pdf = dir / "eevault-report-20261224-113445.pdf";
        // Gives the printer a file to report, which turns the plain confirmation into a Yes or No
        // question.
        t->printer.writes_file = pdf;
        auto w = open_window();
        choose(*w, button.toUtf8().constData());

        // Answering No must leave the viewer alone; the report has been printed all the same.
        t->dialogs.expect_message(Answer::No);
        click_go(*w);
        const std::string written = report.toStdString() + " written to " + pdf.string() + ".";
        QCOMPARE(t->dialogs.last().text, written + "\n\nOpen it with the PDF viewer?");
        QCOMPARE(t->dialogs.last().buttons, platform::Buttons::YesNo);
        QCOMPARE(t->dialogs.last().icon, Icon::Question);
        QVERIFY(!t->dialogs.last().busy);
        QVERIFY(t->viewer.opened.empty());

        t->dialogs.expect_message(Answer::Yes);
        click_go(*w);
        QCOMPARE(t->viewer.opened, std::vector<fs::path>{pdf});
        // Each GO prints again, so the two presses give two documents, while the viewer was opened
        // only for the Yes.
        QCOMPARE(t->printer.documents().size(), std::size_t(2));
        EXPECT_NO_SURPRISES(*t);
    }

    void a_desktop_without_a_pdf_viewer_says_where_the_report_is()
    {
        const fs::path pdf = dir / "out.pdf";
        t->printer.writes_file = pdf;
        // The viewer still records the attempt but reports failure, so the Yes is followed by a
        // second message that tells where the file is.
        t->viewer.opens = false;
        auto w = open_window();
        choose(*w, "print_int_report");
        t->dialogs.expect_message(Answer::Yes);
        t->dialogs.expect_message(Answer::Ok);
        click_go(*w);
        QCOMPARE(t->dialogs.asked.size(), std::size_t(2));
        QCOMPARE(t->dialogs.last().text,
                 "No program to show PDF files was found on this desktop.  The report is in " + pdf.string() +
                     ".");
        QCOMPARE(t->viewer.opened.size(), std::size_t(1));
        EXPECT_NO_SURPRISES(*t);
    }

    void a_preview_closed_without_printing_shows_no_confirmation()
    {
        // The document is still recorded, but closing the preview counts as not printed. No answer
        // is queued because no dialog is due.
        t->printer.preview_closed = true;
        auto w = open_window();
        choose(*w, "print_bond_report");
        click_go(*w);
        QCOMPARE(t->printer.documents().size(), std::size_t(1));
        QVERIFY(t->dialogs.asked.empty());
        EXPECT_NO_SURPRISES(*t);
    }

    void print_error_shows_no_confirmation()
    {
        // The text given here comes back inside the error message, after the name of the report
        // that failed.
        t->printer.reject_fonts("Invalid property value");
        auto w = open_window();
        choose(*w, "print_int_report");
        t->dialogs.expect_message(Answer::Ok);
        click_go(*w);
        // The error takes the place of the confirmation; a second dialog would mean the report was
        // also announced as sent.
        QCOMPARE(t->dialogs.asked.size(), std::size_t(1));
        QCOMPARE(t->dialogs.last().text,
                 std::string("An error was encountered trying to print the Interest Report:\n\n\nError was "
                             "Invalid property "
                             "value\n\nCheck User Options panel for valid font and fontsize."));
        QCOMPARE(t->dialogs.last().icon, Icon::Stop);
        EXPECT_NO_SURPRISES(*t);
    }

    void ascii_file_with_the_proposed_name_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("ext");
        QTest::newRow("bond") << "asciifile" << reports::kAsciiBondPrompt << "ASC";
        QTest::newRow("sold") << "asciisold" << reports::kAsciiSoldPrompt << "SLD";
        QTest::newRow("maturity") << "asciimaturity" << reports::kAsciiMaturityPrompt << "MAT";
    }
    void ascii_file_with_the_proposed_name()
    {
        QFETCH(QString, button);
        QFETCH(QString, prompt);
        QFETCH(QString, ext);
        auto w = open_window();
        choose(*w, button.toUtf8().constData());
        // With no file setting, the name is the bond file's with the extension of the chosen
        // report, in the program's directory.
        std::string proposed = (dir / ("FAMILY." + ext.toStdString())).string();
        t->dialogs.expect_input(proposed);
        t->dialogs.expect_message(Answer::Ok);
        click_go(*w);
        QCOMPARE(t->dialogs.asked.size(), std::size_t(2));
        const auto &ask = t->dialogs.asked[0];
        QVERIFY(ask.is_input());
        QCOMPARE(QString::fromStdString(ask.prompt()), prompt);
        QCOMPARE(ask.title, std::string("EEVAULT"));
        QCOMPARE(ask.default_answer, proposed);
        // Unlike the confirmation after printing, the question for the file name is asked while
        // the window is busy.
        QVERIFY(ask.busy);
        QCOMPARE(t->dialogs.last().text, "File " + proposed + " created.");
        QCOMPARE(t->dialogs.last().icon, Icon::Information);
        QVERIFY(fs::exists(proposed));
        QCOMPARE(w->output_file_name(), proposed);
        EXPECT_NO_SURPRISES(*t);
    }

    void ascii_file_setting_and_cancel()
    {
        // A name in the settings is offered in place of FAMILY.ASC.
        program->settings.bond_report_file = (dir / "mine.txt").string();
        auto w = open_window();
        choose(*w, "asciifile");
        // No value stands for Cancel. The empty answer given further down must have the same
        // effect: one question, no file and no confirmation.
        t->dialogs.expect_input(std::nullopt);
        click_go(*w);
        QCOMPARE(t->dialogs.asked.size(), std::size_t(1));
        QCOMPARE(t->dialogs.last().default_answer, program->settings.bond_report_file);
        QVERIFY(!fs::exists(dir / "mine.txt"));
        t->dialogs.expect_input(std::string());
        click_go(*w);
        QCOMPARE(t->dialogs.asked.size(), std::size_t(2));
        QVERIFY(!fs::exists(dir / "mine.txt"));
        EXPECT_NO_SURPRISES(*t);
    }

    void open_failure_offers_another_name()
    {
        auto w = open_window();
        choose(*w, "asciisold");
        // The directory named missing is never created, so opening the file fails with the
        // system's own error text.
        std::string bad = (dir / "missing" / "x.sld").string();
        std::string good = (dir / "x.sld").string();
        t->dialogs.expect_input(bad);
        t->dialogs.expect_input(good);
        t->dialogs.expect_message(Answer::Ok);
        click_go(*w);
        QCOMPARE(t->dialogs.asked.size(), std::size_t(3));
        // The failed name is offered again for correction. This refers into the recorded dialogs,
        // so it is read before the reset below.
        const auto &retry = t->dialogs.asked[1];
        QVERIFY(retry.is_input());
        QCOMPARE(retry.prompt(),
                 std::string("An error was encountered trying to open the following file:\n\n\n"
                             "Error was No such file or directory"));
        QCOMPARE(retry.default_answer, bad);
        QCOMPARE(t->dialogs.last().text, "File " + good + " created.");
        QVERIFY(fs::exists(good));

        // Giving up after a failed open: no confirmation.
        t->dialogs.reset();
        t->dialogs.expect_input(bad);
        t->dialogs.expect_input(std::nullopt);
        click_go(*w);
        QCOMPARE(t->dialogs.asked.size(), std::size_t(2));
        QVERIFY(t->dialogs.asked[1].is_input());
        EXPECT_NO_SURPRISES(*t);
    }

    void write_failure_is_reported_without_confirmation()
    {
        auto w = open_window();
        // Replaces the way the window opens its output. The real file is created first, so opening
        // succeeds and the fault falls on the writing; a real failure to open is passed on
        // unchanged.
        w->open_output = [](const fs::path &p) -> Result<std::unique_ptr<reports::OutputFile>> {
            auto f = reports::create_output_file(p);
            if (!f)
                return f.status();
            auto failing = std::make_unique<test::FaultyOutputFile>(std::move(*f));
            failing->fail_write_from(1);
            return std::unique_ptr<reports::OutputFile>(std::move(failing));
        };
        choose(*w, "asciifile");
        std::string name = (dir / "x.asc").string();
        t->dialogs.expect_input(name);
        t->dialogs.expect_message(Answer::Ok);
        click_go(*w);
        // A failed write ends the report after one message. Unlike a failed open, it does not ask
        // for another name.
        QCOMPARE(t->dialogs.asked.size(), std::size_t(2));
        QCOMPARE(t->dialogs.last().text, "An error was encountered trying to write the following file:\n" +
                                             name + "\n\n\nError was No space left on device");
        QCOMPARE(t->dialogs.last().icon, Icon::Stop);
        EXPECT_NO_SURPRISES(*t);
    }

    void help_picture_and_f1()
    {
        auto w = open_window();
        QTest::mouseClick(w->findChild<QLabel *>("F1"), Qt::LeftButton);
        QTest::keyClick(w.get(), Qt::Key_F1);
        // The click on the F1 label and the key itself must lead to the same topic, hence two
        // equal entries.
        QCOMPARE(t->help.topics, (std::vector<int>{40, 40}));
    }

    void exit_closes()
    {
        auto w = open_window();
        QTest::mouseClick(w->findChild<QPushButton *>("exitbutton"), Qt::LeftButton);
        // Polls while events are processed, since the window need not be closed yet when the click
        // returns.
        QTRY_VERIFY(!w->isVisible());
    }
};

// Supplies main with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestReportWindow)
#include "test_report_window.moc"
