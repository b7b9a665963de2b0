#include "exchange/import_window.h"

#include "exchange_fixture.h"
#include "platform/testing/test_services.h"
#include "tests/support/qt/window_test.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <optional>

using namespace ee;
using ee::test::control;
namespace msg = exchange::import_msg;

// Qt Test runs each private slot as a test, with init() before it and cleanup() after it. The
// helpers are plain private functions so that they are not taken for tests.
class TestImportWindow : public QObject {
    Q_OBJECT

private:
    // An optional, so that each test starts with a new directory and program state and cleanup()
    // can end them at a chosen moment.
    std::optional<test::ExchangeDir> d;
    std::unique_ptr<platform::TestServices> t;
    // Held here and not in open_window(), so that it outlives the window that the test owns.
    std::unique_ptr<platform::Services> services;

    // The bond file, the files to import and the settings have to be in place before this call:
    // the window takes its first message, its file list and its colours from them. The caller owns
    // the window, which therefore goes before cleanup() runs.
    std::unique_ptr<ImportWindow> open_window()
    {
        services = std::make_unique<platform::Services>(t->services());
        auto w = std::make_unique<ImportWindow>(*d->p, *services);
        w->show();
        return w;
    }
    static QString message(QWidget &w) { return control<QPlainTextEdit>(w, "msg2")->toPlainText(); }
    // Clicks the entry where it is drawn, so the choice takes the same way as a user's;
    // visualItemRect gives viewport coordinates, hence the click on the viewport. A failed
    // QVERIFY2 returns from this helper only, and the test itself runs on.
    static void choose(QWidget &w, const char *file)
    {
        auto *list = control<QListWidget>(w, "File1");
        auto items = list->findItems(file, Qt::MatchExactly);
        QVERIFY2(!items.empty(), file);
        const QRect r = list->visualItemRect(items.front());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    static void click(QWidget &w, const char *button)
    {
        auto *b = control<QPushButton>(w, button);
        // A click on a hidden or disabled button would do nothing, and the test would then fail
        // later at a place that does not show why.
        QVERIFY2(b->isVisible() && b->isEnabled(), button);
        QTest::mouseClick(b, Qt::LeftButton);
    }

private slots:
    void init()
    {
        d.emplace();
        t = std::make_unique<platform::TestServices>();
        // One removable medium whose directory does not exist, for the test of an unreadable
        // device.
        t->media.set({"/nonexistent-stick"});
    }
    void cleanup()
    {
        EXPECT_NO_SURPRISES(*t);
        services.reset();
        d.reset();
    }

    // With no bond file open there is nothing to import into, so the controls for choosing and
    // importing are disabled and the message says so. The three buttons that serve a chosen file
    // or a paused run stay hidden.
    void without_a_bond_file_only_cancel_works()
    {
        auto w = open_window();
        QCOMPARE(w->objectName(), QString("ee3"));
        QCOMPARE(w->windowTitle(), QString("EEVAULT Import"));
        QCOMPARE(message(*w), QString(msg::no_target));
        QVERIFY(!control<QComboBox>(*w, "Drive1")->isEnabled());
        QVERIFY(!control<QListWidget>(*w, "File1")->isEnabled());
        QVERIFY(!control<QPushButton>(*w, "import")->isEnabled());
        QVERIFY(control<QPlainTextEdit>(*w, "Text1")->toPlainText().startsWith("This option will allow you"));
        QCOMPARE(control<QPushButton>(*w, "Cancel_update")->text(), QString("&CANCEL"));
        for (const char *hidden : {"non_stop", "Continue", "close1"})
            QVERIFY2(!control<QPushButton>(*w, hidden)->isVisible(), hidden);
        QCOMPARE(control<QLabel>(*w, "Text12")->text(), QString("Import from"));
        click(*w, "Cancel_update");
        QVERIFY(!w->isVisible());
    }

    // Tab follows the window from top left to bottom right: the series and the dates come
    // before the buttons under them.
    void tab_goes_as_the_controls_stand()
    {
        d->open("FAMILY.BND", {test::record("C100000001EE", 100, 1, 1990)});
        auto w = open_window();
        QStringList chain;
        QWidget *at = control(*w, "Drive1");
        // Walks 13 stops along the focus chain from Drive1. The inner loop passes over what is no
        // stop of its own: widgets that take no focus, nameless ones, and the inner parts of other
        // controls, whose parent is not the window. Visibility is not tested, so a button that is
        // hidden for now still has its place in the order.
        for (int i = 0; i < 13; ++i, at = at->nextInFocusChain()) {
            while (at->focusPolicy() == Qt::NoFocus || !at->objectName().size() ||
                   at->parentWidget() != w.get())
                at = at->nextInFocusChain();
            chain << at->objectName();
        }
        QCOMPARE(chain, (QStringList{"Drive1", "Dir1", "File1", "import_from", "import_to", "import_series",
                                     "date_order", "import", "non_stop", "Continue", "close1",
                                     "Cancel_update", "line_in"}));
    }

    // Of the seven lines the second, fourth and sixth are refused, so four bonds join the one
    // already there. The import is taken past the first refusal with Continue and past the rest
    // with non_stop.
    void an_import_pauses_continues_and_runs_non_stop()
    {
        d->open("FAMILY.BND", {test::record("C100000001EE", 100, 1, 1990)});
        test::write_text(d->dir / "bonds.txt", "C100000002EE 100 JAN05\r\n"
                                               "C100000001EE 50 FEB 1991\r\n" // duplicate
                                               "C100000003EE 50 MAR 1992\r\n"
                                               "AB\r\n" // too short for a serial
                                               "C100000004EE 50 APR 1993\r\n"
                                               "nothing\r\n"
                                               "C100000005EE 50 MAY 1994\r\n");
        auto w = open_window();
        QCOMPARE(message(*w), QString(msg::choose_file));
        QCOMPARE(control<QLineEdit>(*w, "import_to")->text(), QString("FAMILY.BND"));
        QCOMPARE(w->current_dir(), d->dir.path());
        choose(*w, "bonds.txt");
        QCOMPARE(control<QLineEdit>(*w, "import_from")->text(), QString("bonds.txt"));
        QCOMPARE(message(*w), QString(msg::file_selected));
        // The list is locked once a file is chosen. Another file can be chosen only through
        // close1, which appears at the same time.
        QVERIFY(!control<QListWidget>(*w, "File1")->isEnabled());
        QVERIFY(control<QPushButton>(*w, "close1")->isVisible());

        // Set up before the import, so that an early signal would be counted too.
        QSignalSpy changed(w.get(), &ImportWindow::bonds_changed);
        click(*w, "import");
        QTRY_VERIFY(control<QPushButton>(*w, "Continue")->isVisible());
        QCOMPARE(message(*w), QString(msg::duplicate));
        QCOMPARE(control<QLineEdit>(*w, "line_in")->text(), QString("C100000001EE 50 FEB 1991"));
        QVERIFY(!control<QPushButton>(*w, "import")->isEnabled());
        // A pause at a refused line beeps once.
        QCOMPARE(t->dialogs.beeps, 1);

        click(*w, "Continue");
        QTRY_COMPARE(message(*w), QString(msg::missing_fields));
        QCOMPARE(control<QLineEdit>(*w, "line_in")->text(), QString("AB"));
        QVERIFY(control<QPushButton>(*w, "non_stop")->isVisible());

        click(*w, "non_stop");
        QTRY_COMPARE(control<QPushButton>(*w, "Cancel_update")->text(), QString("EXIT"));
        QCOMPARE(message(*w), QString("End of file.  Import complete.     Records added =  4"
                                      "                   Records rejected =  3"));
        QVERIFY(!control<QPushButton>(*w, "import")->isEnabled());
        // Progress counts the lines read, refused ones included, and not the bonds added.
        QCOMPARE(control<QProgressBar>(*w, "import_progress")->value(), 7);
        QCOMPARE(d->p->bonds.size(), 5);
        QCOMPARE(d->file_bytes("FAMILY.BND").size(), std::size_t(5 * kBondRecordSize));

        click(*w, "Cancel_update");
        // One signal stands for the whole import, not one for each of the four bonds.
        QCOMPARE(changed.count(), 1);
        QVERIFY(w->bonds_added());
        // The run itself moves the current bond to the last one added; after the window has closed
        // it is the first again.
        QCOMPARE(d->p->bonds.bond_current, 0);
    }

    // Starts over in the middle of a paused import. Nothing of the first file may remain: its
    // counters, its name and the Continue button all go, and the second file is read by its own
    // mode.
    void reselect_starts_over_with_a_quicken_file()
    {
        d->open("FAMILY.BND");
        test::write_text(d->dir / "a.txt", "x\n");
        test::write_text(d->dir / "Bonds.QIF", "D1/15'05\nYC1EE\nI50\nQ1\n^\n");
        auto w = open_window();
        // The single line x is too short for a serial and lacks the other fields, so the import
        // pauses at once.
        choose(*w, "a.txt");
        click(*w, "import");
        QTRY_VERIFY(control<QPushButton>(*w, "Continue")->isVisible());
        QCOMPARE(w->run().records_rejected, 1);
        click(*w, "close1");
        QCOMPARE(message(*w), QString(msg::select_from));
        QVERIFY(control<QListWidget>(*w, "File1")->isEnabled());
        QVERIFY(!control<QPushButton>(*w, "Continue")->isVisible());
        QVERIFY(control<QLineEdit>(*w, "import_from")->text().isEmpty());
        QCOMPARE(w->run().records_rejected, 0);

        choose(*w, "Bonds.QIF");
        QCOMPARE(message(*w), QString(msg::qif_selected));
        click(*w, "import");
        QTRY_COMPARE(control<QPushButton>(*w, "Cancel_update")->text(), QString("EXIT"));
        // The field shows the record read last. 50 paid for a Series EE bond gives 100, and the
        // apostrophe before 05 makes the year 2005.
        QCOMPARE(control<QLineEdit>(*w, "line_in")->text(),
                 QString("Serial=C1EE            Denom=100 Month=1 Year=2005"));
        QCOMPARE(d->p->bonds[0].issue_year, 2005);
    }

    // A date such as 01.07.1993 reads well in either order, so the window has to tell which one it
    // will use, before the import and after it. At index 0 dotted dates are read day first, at
    // index 1 month first.
    void the_date_order_is_chosen_before_the_import()
    {
        d->open("FAMILY.BND");
        // Holds one purchase only. The account entry and the sale are no bond purchases; they
        // appear as 2 skipped and not as rejected. The price 25,00 has a decimal comma and gives a
        // $50 bond.
        test::write_text(d->dir / "kmm.qif", "!Account\nNBonds\nTInvst\n^\n!Type:Invst\n"
                                             "D01.07.1993\nNBuy\nYL1\nI25,00\nQ1\n^\n"
                                             "D01.07.1993\nNSellX\nYL2\nI25\nQ1\n^\n");
        auto w = open_window();
        auto *order = control<QComboBox>(*w, "date_order");
        QCOMPARE(order->currentIndex(), 0);
        QCOMPARE(order->count(), 3);
        choose(*w, "kmm.qif");
        const QString selected = QString(msg::qif_selected) + "  Dates with dots will be read ";
        QCOMPARE(message(*w),
                 selected + "day first (01.07.1993: JUL 1993); choose Dates if the file means otherwise.");
        // The message has to follow a change made after the file was chosen, or it would promise
        // an order that the import does not use.
        order->setCurrentIndex(1); // month first, after the file was chosen
        QCOMPARE(message(*w),
                 selected + "month first (01.07.1993: JAN 1993); choose Dates if the file means otherwise.");
        click(*w, "import");
        // Checked right after the click, without waiting: the order must be locked before the
        // first record is read, so that one file is not read in two ways.
        QVERIFY(!order->isEnabled());
        QTRY_COMPARE(control<QPushButton>(*w, "Cancel_update")->text(), QString("EXIT"));
        // Read month first, the date falls in January; day first it would be July.
        QCOMPARE(d->p->bonds[0].issue_month, 1);
        QCOMPARE(message(*w),
                 QString("End of file.  Import complete.     Records added =  1                   "
                         "Records rejected =  0                   Records skipped =  2 (not bond "
                         "purchases)     Dates with dots read month first (01.07.1993: JAN 1993)."));
        click(*w, "close1");
        QVERIFY(order->isEnabled());
    }

    // An inventory is read whole when it is chosen, so a broken one is refused at that point and
    // not in the middle of an import. The file list then stays enabled for another choice.
    void a_gbonds_inventory_through_the_window()
    {
        d->open("FAMILY.BND", {test::record("C100000001EE", 100, 1, 1990)});
        test::write_text(d->dir / "broken.gbonds", "<Bond-Inventory>\n<Bond series=\"EE\"\n");
        test::write_text(
            d->dir / "family.gbonds",
            "<?xml version=\"1.0\"?>\n<gbonds:Bond-Inventory "
            "xmlns:gbonds=\"http://snaught.com/gbonds/2.0/\">\n"
            "  <gbonds:Title>Savings</gbonds:Title>\n"
            "  <gbonds:Bond series=\"EE\" idate=\" 1/1990\" denom=\"100\" sn=\"C100000001EE\"/>\n"
            "  <gbonds:Bond series=\"EE\" idate=\"11/2004\" denom=\"50\" sn=\"L100000002EE\"/>\n"
            "  <gbonds:Bond series=\"I\" idate=\" 9/2001\" denom=\"50\" sn=\"L100000003I\"/>\n"
            "</gbonds:Bond-Inventory>\n");
        auto w = open_window();
        // An inventory that is no well-formed XML is refused whole, before anything is read.
        choose(*w, "broken.gbonds");
        QCOMPARE(message(*w),
                 QString("The GBonds inventory cannot be read: line 3: the tag Bond is not closed."));
        QCOMPARE(t->dialogs.beeps, 1);
        QVERIFY(control<QListWidget>(*w, "File1")->isEnabled());

        choose(*w, "family.gbonds");
        QCOMPARE(message(*w), QString(msg::gbonds_selected) + "  \"Savings\" lists 3 bonds.");
        // An inventory's dates give month and year without a day, so there is no order to choose.
        QVERIFY(!control<QComboBox>(*w, "date_order")->isEnabled());
        // The total comes from the inventory's bonds, not from its lines.
        QCOMPARE(control<QProgressBar>(*w, "import_progress")->text(), QString("0 of 3 bonds read"));
        // The first bond is already in the bond file, so the import pauses at once. The other two
        // are added after non_stop, which makes 1 + 2 = 3.
        click(*w, "import");
        QTRY_VERIFY(control<QPushButton>(*w, "Continue")->isVisible());
        QCOMPARE(message(*w), QString(msg::duplicate));
        click(*w, "non_stop");
        QTRY_COMPARE(control<QPushButton>(*w, "Cancel_update")->text(), QString("EXIT"));
        QCOMPARE(message(*w),
                 QString("End of file.  Import complete.     Records added =  2                   "
                         "Records rejected =  1"));
        QCOMPARE(d->p->bonds.size(), 3);
        QCOMPARE(d->p->bonds[2].series, Series::I); // the inventory names it
        click(*w, "close1");
        QVERIFY(control<QComboBox>(*w, "date_order")->isEnabled());
    }

    // The series chosen is the series of the bonds read, but for a serial that names its own;
    // a line is read by its series' denominations and years.
    void the_series_chosen_is_the_bonds_series()
    {
        d->open("FAMILY.BND");
        test::write_text(d->dir / "old.txt",
                         "Q123456780 25 JAN 1975\nL100000009I 50 JAN 2010\nQ123456781 10000 1 1944\n");
        auto w = open_window();
        auto *series = control<QComboBox>(*w, "import_series");
        QCOMPARE(series->currentText(), QString("EE"));
        // Chosen before the import starts; from then on the box is locked until close1.
        series->setCurrentIndex(series->findText("E"));
        choose(*w, "old.txt");
        click(*w, "import");
        QTRY_COMPARE(control<QPushButton>(*w, "Cancel_update")->text(), QString("EXIT"));
        QVERIFY(!series->isEnabled());
        QCOMPARE(d->p->bonds.size(), 3);
        QCOMPARE(d->p->bonds[0].series, Series::E);
        QCOMPARE(d->p->bonds[0].denom, 25);
        QCOMPARE(d->p->bonds[0].issue_year, 1975);
        QCOMPARE(d->p->bonds[1].series, Series::I);
        QCOMPARE(d->p->bonds[2].series, Series::E);
        QCOMPARE(d->p->bonds[2].issue_year, 1944);
        click(*w, "close1");
        QVERIFY(series->isEnabled());
    }

    // Return on a directory entry opens it, and the file list then shows that directory's files. A
    // device that cannot be read must leave everything as it was: the directory, and the entry
    // shown in the drive box.
    void directories_and_devices()
    {
        d->open("FAMILY.BND");
        std::filesystem::create_directory(d->dir / "sub");
        test::write_text(d->dir / "sub" / "inner.txt", "x\n");
        auto w = open_window();
        auto *dir1 = control<QListWidget>(*w, "Dir1");
        auto items = dir1->findItems("sub", Qt::MatchEndsWith);
        QVERIFY(!items.empty());
        dir1->setCurrentItem(items.front());
        QTest::keyClick(dir1, Qt::Key_Return);
        QCOMPARE(w->current_dir(), d->dir / "sub");
        QCOMPARE(control<QListWidget>(*w, "File1")->count(), 1);
        QCOMPARE(control<QListWidget>(*w, "File1")->item(0)->text(), QString("inner.txt"));

        // The stick the system reports is gone: its directory cannot be read.
        auto *drive = control<QComboBox>(*w, "Drive1");
        const int before = drive->currentIndex();
        const int stick = drive->findText("/nonexistent-stick");
        // Entry 0 is the program's directory, so a device found has to stand further down.
        QVERIFY(stick > 0);
        drive->setCurrentIndex(stick);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
        // test sends it itself.
        emit drive->activated(stick);
        QCOMPARE(message(*w), QString(msg::device_unavailable));
        QCOMPARE(drive->currentIndex(), before);
        QCOMPARE(w->current_dir(), d->dir / "sub");
    }

    void an_unreadable_choice_says_why()
    {
        d->open("FAMILY.BND");
        test::write_text(d->dir / "gone.txt", "x\n");
        auto w = open_window();
        // Removed after the window has listed it, so the entry can still be clicked but the file
        // can no longer be opened.
        std::filesystem::remove(d->dir / "gone.txt");
        choose(*w, "gone.txt");
        QVERIFY(message(*w).contains("gone.txt"));
        QCOMPARE(t->dialogs.beeps, 1);
        // The failed choice does not lock the list as a successful one does, and import stays
        // disabled because there is nothing to read.
        QVERIFY(control<QListWidget>(*w, "File1")->isEnabled());
        QVERIFY(!control<QPushButton>(*w, "import")->isEnabled());
    }

    // Builds the window itself instead of calling open_window(), because the media are to be
    // emptied before the window fills its list. The program's directory has to come first, and the
    // root directory is offered even with no medium mounted.
    void the_drive_list_starts_at_the_program_directory()
    {
        services = std::make_unique<platform::Services>(t->services());
        t->media.set({});
        ImportWindow w(*d->p, *services); // no removable media mounted
        auto *drive = control<QComboBox>(w, "Drive1");
        QVERIFY(drive->count() >= 3);
        QCOMPARE(drive->itemText(0), QString::fromStdString(d->dir.path().string()));
        QVERIFY(drive->findText("/") > 0);
    }

    void help_and_label_colour()
    {
        d->p->settings.label_color = 0x00FF00; // Lt Green
        auto w = open_window();
        QTest::keyClick(w.get(), Qt::Key_F1);
        QTest::mouseClick(control<QLabel>(*w, "F1"), Qt::LeftButton);
        // The F1 key and a click on the F1 label both ask for the same help topic, so it is
        // recorded twice.
        QCOMPARE(t->help.topics, (std::vector<int>{60, 60}));
        // The colour setting reaches the message text as well as the labels.
        QCOMPARE(control<QLabel>(*w, "Text13")->palette().color(QPalette::WindowText), QColor(0, 255, 0));
        QCOMPARE(control<QPlainTextEdit>(*w, "msg2")->palette().color(QPalette::Text), QColor(0, 255, 0));
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestImportWindow)
#include "test_import_window.moc"
