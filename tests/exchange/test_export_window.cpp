/*
 * Drives the export window by clicks and key presses on its child widgets, then checks both what
 * the labels show and the exact bytes of the files it leaves behind. Each test slot starts from a
 * new directory, a fixed date and new test services; it opens a window on them, sets the fields
 * through small helpers that find widgets by object name, and reads the output back from the
 * directory. Answers to dialogs are queued before the click that raises them, because the dialog
 * is answered while the click is still being handled.
 */
#include "exchange/export_window.h"

#include "exchange/export_settings.h"
#include "exchange_fixture.h"
#include "platform/testing/test_services.h"
#include "tests/support/qt/window_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <limits>
#include <memory>
#include <optional>

using namespace ee;
using ee::test::control;
using namespace ee::exchange;
using platform::Answer;

// Qt Test runs each private slot below as a test, with init before it and cleanup after it, so no
// slot depends on the state another one left.
class TestExportWindow : public QObject {
    Q_OBJECT

private:
    // An optional lets init build the directory anew for each test and lets cleanup destroy it at
    // a chosen point, before the next test begins.
    std::optional<test::ExchangeDir> d;
    std::unique_ptr<platform::TestServices> t;
    std::unique_ptr<platform::Services> services;

    // The returned window is a local of the calling slot, so it is destroyed before cleanup drops
    // the objects it was built from. Dialogs, beeps and help requests are read from t afterwards,
    // not from the window.
    std::unique_ptr<ExportWindow> open_window()
    {
        services = std::make_unique<platform::Services>(t->services());
        auto w = std::make_unique<ExportWindow>(*d->p, *services);
        w->show();
        return w;
    }
    // A failed QVERIFY2 returns from this helper alone: the failure is recorded under the widget's
    // name, but the calling test goes on. A disabled button counts as a failure, so each use also
    // checks that the button can be pressed.
    static void click(QWidget &w, const char *name)
    {
        auto *b = w.findChild<QAbstractButton *>(name);
        QVERIFY2(b && b->isEnabled(), name);
        // Check boxes and radio buttons react to the indicator and its text, not to the whole
        // widget. Clicking the centre of a wide box with a short caption could miss, so the click
        // lands 6 pixels from the left edge at half height.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // Joins the six order labels into one string, with "-" for an empty label, so that a single
    // comparison covers all of them. "2-13--" means that the first label reads 2, the third 1 and
    // the fourth 3.
    static QString seqs(QWidget &w)
    {
        QString s;
        for (int i = 1; i <= 6; ++i) {
            QString t = control<QLabel>(w, qPrintable(QString("seq%1").arg(i)))->text();
            s += (t.isEmpty() ? "-" : t);
        }
        return s;
    }
    static void choose_interface(QWidget &w, int index)
    {
        auto *c = control<QComboBox>(w, "interfaces");
        c->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user.
        // Without this line a slot connected to activated would not run.
        emit c->activated(index);
    }

private slots:
    void init()
    {
        d.emplace();
        d->p->set_today(Date{2025, 6, 15}); // June: month 2 of the May to October period
        t = std::make_unique<platform::TestServices>();
    }
    // Qt Test calls this even when the slot failed. t is left in place here and replaced by the
    // next init.
    void cleanup()
    {
        EXPECT_NO_SURPRISES(*t);
        services.reset();
        d.reset();
    }

    void opens_as_custom_and_creates_the_settings_file()
    {
        auto w = open_window();
        QCOMPARE(w->objectName(), QString("export"));
        QCOMPARE(w->windowTitle(), QString("EEVAULT EXPORT"));
        auto *interfaces = control<QComboBox>(*w, "interfaces");
        QCOMPARE(interfaces->count(), 6);
        QCOMPARE(interfaces->itemText(3), QString("QIF Prices"));
        QCOMPARE(interfaces->itemText(5), QString("GBonds Inventory"));
        QCOMPARE(interfaces->currentText(), QString("Custom"));
        QVERIFY(control<QLabel>(*w, "intercaption")->text().startsWith("Custom setting"));
        QVERIFY(!control<QPushButton>(*w, "exportbutton")->isEnabled()); // no bond file open
        QVERIFY(control<QRadioButton>(*w, "sort_asc")->isChecked());
        QVERIFY(control<QRadioButton>(*w, "del1")->isChecked());
        // The month boxes carry the year of the redemption table, 1995, while the date box below
        // starts from today's date, put back to the first of the month: June 15, 2025 gives
        // 06/01/25.
        QCOMPARE(control<QCheckBox>(*w, "check_month1")->text(), QString("MAY,  1995"));
        QCOMPARE(control<QCheckBox>(*w, "symbolbox")->text(), QString("Use serial number"));
        QCOMPARE(control<QLineEdit>(*w, "date_box")->text(), QString("06/01/25"));
        QCOMPARE(control<QLineEdit>(*w, "file_box")->text(),
                 QString::fromStdString((d->dir / "EEVAULT.EXP").string()));
        QVERIFY(std::filesystem::exists(d->dir / "eevault.us1"));
        // Opening the window is enough to create the file, but it stays empty until the settings
        // are saved; after a save it holds 91 bytes in saved_settings_come_back.
        QCOMPARE(std::filesystem::file_size(d->dir / "eevault.us1"), std::uintmax_t(0));
    }

    void fields_are_numbered_as_they_are_checked()
    {
        d->open("FAMILY.BND", {test::record("C1", 100, 1, 1990)});
        auto w = open_window();
        // Numbers follow the order of the clicks, not the position on the window: denomination
        // gets 1, serial 2 and value 3, which reads "2-13--" from left to right.
        click(*w, "check_denom");
        click(*w, "check_serial");
        click(*w, "check_value");
        QCOMPARE(seqs(*w), QString("2-13--"));
        // The sort key goes to the field that was checked first, with no click on a sort button.
        QVERIFY(control<QRadioButton>(*w, "sort_denom")->isChecked());
        // Unchecking closes the gap: serial gives up number 2 and value moves from 3 to 2, while
        // denomination keeps 1.
        click(*w, "check_serial");
        QCOMPARE(seqs(*w), QString("--12--"));
        click(*w, "clearbutton");
        QCOMPARE(seqs(*w), QString("------"));
        QVERIFY(!control<QRadioButton>(*w, "sort_denom")->isChecked());
        // The button stays enabled with no field chosen, so the refusal comes from the export
        // itself: a label text and one beep, with no output file created.
        click(*w, "exportbutton");
        QCOMPARE(control<QLabel>(*w, "Label13")->text(), QString("No fields selected"));
        QCOMPARE(t->dialogs.beeps, 1);
        QVERIFY(!std::filesystem::exists(d->dir / "EEVAULT.EXP"));
    }

    void quicken_standard_exports_the_bonds_prices()
    {
        // The bonds are entered in descending order of serial, so the ascending output below shows
        // that the export sorts them.
        d->open("FAMILY.BND",
                {test::record("C200000002EE", 100, 3, 1990), test::record("C100000001EE", 50, 6, 1985)});
        auto w = open_window();
        choose_interface(*w, 1);
        QCOMPARE(seqs(*w), QString("1--2-3"));
        QVERIFY(control<QCheckBox>(*w, "spec1")->isChecked());
        QCOMPARE(control<QCheckBox>(*w, "symbolbox")->text(), QString("EEyyyymm format"));
        QVERIFY(control<QCheckBox>(*w, "check_month2")->isChecked()); // JUN
        click(*w, "check_month3");
        QVERIFY(!control<QCheckBox>(*w, "check_month2")->isChecked());
        // Picking a month box also moves the date to the first of that month in the table's year:
        // the third month of a period starting in May is July, hence 07/01/95.
        QCOMPARE(control<QLineEdit>(*w, "date_box")->text(), QString("07/01/95"));
        click(*w, "exportbutton");
        QCOMPARE(control<QLabel>(*w, "Label13")->text(), QString("File Created"));
        QCOMPARE(t->dialogs.busy_calls, 1);
        // Sorted by serial; a $50 share of each bond in July (period month 3).
        QCOMPARE(test::read_text(d->dir / "EEVAULT.EXP"), std::string("EE198506  35.26  07/01/95\r\n"
                                                                      "EE199003  30.23  07/01/95\r\n"));
        QCOMPARE(control<QLabel>(*w, "price_unit")->text(), QString(exchange::export_msg::price_per_unit));
        // A symbol such as EE199003 names an issue month but no denomination, so the price beside
        // it has to be for a fixed unit. The box is held checked while symbols are in use and is
        // cleared when serial numbers replace them.
        QVERIFY(!control<QCheckBox>(*w, "spec1")->isEnabled());

        // By serial each price is the bond's own value, and the window says so.
        click(*w, "symbolbox");
        QVERIFY(!control<QCheckBox>(*w, "spec1")->isChecked());
        QCOMPARE(control<QLabel>(*w, "price_unit")->text(), QString(exchange::export_msg::price_per_bond));
        click(*w, "exportbutton");
        // The $50 bond is one unit, so its price stays 35.26; the $100 bond is two, so 30.23
        // becomes 60.46.
        QCOMPARE(test::read_text(d->dir / "EEVAULT.EXP"), std::string("C100000001EE  35.26  07/01/95\r\n"
                                                                      "C200000002EE  60.46  07/01/95\r\n"));
    }

    void a_gbonds_inventory_of_the_open_bond_file()
    {
        d->open("FAMILY.BND",
                {test::record("C200000002EE", 100, 3, 1990), test::record("L100000001EE", 50, 6, 1985),
                 test::record("S100000003EE", 100, 1, 1990, 60.0f)}); // sold: not written
        auto w = open_window();
        choose_interface(*w, 5);
        QVERIFY(control<QLabel>(*w, "intercaption")->text().startsWith("GBonds Inventory writes"));
        // Its layout is GBonds's: nothing that shapes a line applies.
        for (const char *name : {"check_serial", "check_value", "sort_serial", "sort_des", "del3",
                                 "check_month1", "symbolbox", "spec1", "date_box"})
            QVERIFY2(!control<QWidget>(*w, name)->isEnabled(), name);
        // An inventory line holds no price, so there is no unit to name.
        QCOMPARE(control<QLabel>(*w, "price_unit")->text(), QString());
        // The file name and the title inside the file both come from the open bond file's name
        // without its extension: FAMILY.BND gives FAMILY.gbonds and the title FAMILY.
        const std::filesystem::path target = d->dir / "FAMILY.gbonds";
        QCOMPARE(control<QLineEdit>(*w, "file_box")->text(), QString::fromStdString(target.string()));
        click(*w, "exportbutton");
        QCOMPARE(control<QLabel>(*w, "Label13")->text(), QString("File Created"));
        // The L bond is written first although it was entered second, and the month is padded to
        // two places, as in " 6/1985".
        QCOMPARE(test::read_text(target),
                 std::string(
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                     "<gbonds:Bond-Inventory xmlns:gbonds=\"http://snaught.com/gbonds/2.0/\">\r\n"
                     "  <gbonds:Title>FAMILY</gbonds:Title>\r\n"
                     "  <gbonds:Bond series=\"EE\" idate=\" 6/1985\" denom=\"50\" sn=\"L100000001EE\"/>\r\n"
                     "  <gbonds:Bond series=\"EE\" idate=\" 3/1990\" denom=\"100\" sn=\"C200000002EE\"/>\r\n"
                     "</gbonds:Bond-Inventory>\r\n"));
        // Saved and opened again, the interface keeps the name the file box held.
        click(*w, "savebutton");
        auto again = open_window();
        QCOMPARE(control<QComboBox>(*again, "interfaces")->currentIndex(), 5);
        QCOMPARE(control<QLineEdit>(*again, "file_box")->text(), QString::fromStdString(target.string()));
        choose_interface(*again, 0);
        QVERIFY(control<QWidget>(*again, "check_serial")->isEnabled());
        QVERIFY(control<QWidget>(*again, "date_box")->isEnabled());
    }

    void an_output_that_cannot_be_written_asks_for_another_name()
    {
        auto w = open_window();
        choose_interface(*w, 2); // Quicken Special: no bond file needed
        auto *file_box = control<QLineEdit>(*w, "file_box");
        file_box->clear();
        // The directory "no" does not exist, so opening the file for output must fail. Typing the
        // name makes the line edit emit textEdited, as a user would.
        QTest::keyClicks(file_box, QString::fromStdString((d->dir / "no" / "such.exp").string()));
        const std::string good = (d->dir / "good.exp").string();
        t->dialogs.expect_input(good);
        click(*w, "exportbutton");
        QCOMPARE(t->dialogs.asked.size(), std::size_t(1));
        const auto &q = t->dialogs.asked[0];
        QCOMPARE(q.title, std::string("EEVAULT"));
        // Only the start of the prompt is compared, since the error text after it can differ
        // between systems.
        QVERIFY(q.prompt().rfind(
                    "An error was encountered trying to open the following file:\n\n\nError was ", 0) == 0);
        // The name that failed is offered again for correction, and the name accepted in its place
        // goes back into the file box.
        QCOMPARE(q.default_answer, (d->dir / "no" / "such.exp").string());
        QCOMPARE(control<QLabel>(*w, "Label13")->text(), QString("File Created"));
        QCOMPARE(file_box->text(), QString::fromStdString(good));
        QVERIFY(test::read_text(d->dir / "good.exp").rfind("EE198001  40.11  06/01/25\r\n", 0) == 0);

        file_box->setText("/no/such/dir/x.exp");
        // setText does not emit textEdited, so the signal is sent by hand to stand for typing.
        emit file_box->textEdited(file_box->text());
        // An empty optional stands for a cancelled prompt. The export then ends quietly, and the
        // "File Created" of the first run is gone from the label.
        t->dialogs.expect_input(std::nullopt);
        click(*w, "exportbutton");
        QCOMPARE(control<QLabel>(*w, "Label13")->text(), QString(""));
    }

    void a_price_out_of_range_is_told_and_no_file_written()
    {
        // The second index is the period month counted from 0 at May, times 12, plus the issue
        // month counted from 0: 1 * 12 + 0 = 12. A NaN fails every ordered comparison, so a test
        // for "too low or too high" alone would let it through.
        d->p->rate.set(0, 1 * 12 + 0, std::numeric_limits<float>::quiet_NaN()); // JAN 1980 in June
        auto w = open_window();
        choose_interface(*w, 2); // Quicken Special
        t->dialogs.expect_message(Answer::Ok);
        click(*w, "exportbutton");
        QCOMPARE(t->dialogs.messages().size(), std::size_t(1));
        const auto &m = t->dialogs.last();
        QCOMPARE(m.title, std::string("EEVAULT"));
        QCOMPARE(m.icon, platform::Icon::Stop);
        QVERIFY2(m.text.rfind("The redemption table's value for JAN 1980 issues in JUN 1995 is out of range",
                              0) == 0,
                 m.text.c_str());
        // The busy state has ended by the time the message box opens.
        QVERIFY(!m.busy);
        QCOMPARE(control<QLabel>(*w, "Label13")->text(), QString(""));
        QVERIFY(!std::filesystem::exists(d->dir / "EEVAULT.EXP"));
    }

    void saved_settings_come_back()
    {
        // The inner block destroys the first window before the second is opened, so what the
        // second shows has come from the settings file.
        d->open("FAMILY.BND", {test::record("C1", 100, 1, 1990)});
        {
            auto w = open_window();
            click(*w, "check_month");
            click(*w, "check_date");
            click(*w, "sort_des");
            click(*w, "del2");
            click(*w, "check_month4");
            click(*w, "symbolbox");
            auto *file_box = control<QLineEdit>(*w, "file_box");
            file_box->clear();
            QTest::keyClicks(file_box, "My Bonds.txt");
            click(*w, "savebutton");
        }
        // 12 is the length of "My Bonds.txt"; the size of the file therefore changes with the
        // output name.
        QCOMPARE(test::read_bytes(d->dir / "eevault.us1").size(), std::size_t(79 + 12));
        auto w = open_window();
        QCOMPARE(seqs(*w), QString("-1---2"));
        QVERIFY(control<QRadioButton>(*w, "sort_month")->isChecked());
        QVERIFY(control<QRadioButton>(*w, "sort_des")->isChecked());
        QVERIFY(control<QRadioButton>(*w, "del2")->isChecked());
        QVERIFY(control<QCheckBox>(*w, "check_month4")->isChecked());
        QVERIFY(control<QCheckBox>(*w, "symbolbox")->isChecked());
        QCOMPARE(control<QLineEdit>(*w, "file_box")->text(), QString("My Bonds.txt"));
        click(*w, "exportbutton");
        // The relative name is resolved in the test directory, and del2 puts a tab between the
        // fields. The date is again the first of today's month, even though the fourth month box
        // came back checked.
        QCOMPARE(test::read_text(d->dir / "My Bonds.txt"), std::string("JAN1990\t06/01/25\r\n"));
    }

    void a_damaged_settings_file_is_told_and_left_alone()
    {
        // Five bytes are too few for saved settings. The window still opens with the Custom
        // interface, names the file in its label, and does not write over it.
        test::write_text(d->dir / "eevault.us1", "short");
        auto w = open_window();
        QVERIFY(control<QLabel>(*w, "Label13")->text().contains("eevault.us1"));
        QCOMPARE(control<QComboBox>(*w, "interfaces")->currentText(), QString("Custom"));
        QCOMPARE(test::read_text(d->dir / "eevault.us1"), std::string("short"));
    }

    void help()
    {
        auto w = open_window();
        QTest::keyClick(w.get(), Qt::Key_F1);
        QTest::mouseClick(control<QLabel>(*w, "F1"), Qt::LeftButton);
        // The F1 key and a click on the label of that name each ask for the same topic, so it is
        // recorded twice.
        QCOMPARE(t->help.topics, (std::vector<int>{70, 70}));
    }
};

// QTEST_MAIN creates the QApplication that widgets need. The .moc include follows because a
// Q_OBJECT class defined in a .cpp file needs its generated code compiled after the definition.
QTEST_MAIN(TestExportWindow)
#include "test_export_window.moc"
