// The fixed rates window, driven through its controls on the offscreen platform.

#include "core/program.h"
#include "platform/testing/test_services.h"
#include "tables/rates_window.h"
#include "tests/support/faulty_file.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <memory>

using namespace ee;
using platform::Answer;
using platform::Icon;
using test::write_text;

class TestRatesWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lists_the_shipped_rates();
    void adds_and_saves_a_rate();
    void shows_and_adds_the_series_i_rates();
    void refuses_a_wrong_rate();
    void a_failed_save_says_why_and_saves_nothing();
    void a_damaged_file_is_shown_and_kept();
    void exit_asks_before_dropping_changes();
    void f1_opens_its_help();

private:
    // Kept out of the private slots, since Qt Test would otherwise run it as a test of its own.
    void open();
    // Needs an open window and the object name of a child of type T; findChild gives null when
    // either the name or the type does not match.
    template <class T = QWidget> T *find(const char *name)
    {
        return w->findChild<T *>(QString::fromLatin1(name));
    }
    // Select all and Delete first, so the text replaces what the window proposed: "2021" typed
    // over "2020" gives 2021, not 20202021.
    void type_into(const char *name, const QString &text)
    {
        auto *e = find<QLineEdit>(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }
    void click(const char *name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
    QString cell(int row, int column) { return find<QTableWidget>("rates_list")->item(row, column)->text(); }
    int rows() { return find<QTableWidget>("rates_list")->rowCount(); }
    QString auditmsg() { return find<QLabel>("auditmsg")->text(); }

    // Members are destroyed in reverse order, so the window goes before the services and the
    // program it was built from, and the directory goes last.
    std::unique_ptr<test::TempDir> dir;
    std::unique_ptr<Program> program;
    std::unique_ptr<platform::TestServices> t;
    std::unique_ptr<platform::Services> services;
    std::unique_ptr<RatesWindow> w;
};

void TestRatesWindow::init()
{
    dir = std::make_unique<test::TempDir>("eevault-rates-");
    program = std::make_unique<Program>(dir->path());
    // A set day keeps the offered periods the same whenever the tests run. A test that needs later
    // periods sets its own day before open().
    program->set_today(Date{2019, 3, 15});
    t = std::make_unique<platform::TestServices>();
    services = std::make_unique<platform::Services>(t->services());
}

void TestRatesWindow::cleanup()
{
    const auto &unexpected = t->dialogs.unexpected();
    // The message can be evaluated even when the check passes, so the condition keeps front() away
    // from an empty list.
    QVERIFY2(unexpected.empty(), unexpected.empty() ? "" : unexpected.front().c_str());
    // The window must be gone before the next init() replaces the program and services it was
    // built on.
    w.reset();
}

void TestRatesWindow::open()
{
    w = std::make_unique<RatesWindow>(*program, *services);
    w->show();
    // A failure here returns from open() only; the calling test carries on but is still reported
    // as failed.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
}

void TestRatesWindow::lists_the_shipped_rates()
{
    open();
    QCOMPARE(w->objectName(), QString("fixedrates"));
    QCOMPARE(rows(), static_cast<int>(shipped_fixed_rates().all().size()));
    QCOMPARE(cell(0, 0), QString("MAY 2005 - OCT 2005"));
    QCOMPARE(cell(0, 1), QString("3.50"));
    QCOMPARE(cell(0, 3), QString("shipped"));
    // The next period is proposed; nothing to save or remove yet.
    QCOMPARE(find<QComboBox>("period_month")->currentText(), QString("MAY"));
    // Follows the last shipped period, NOV 2019, so this and the month above change when a newer
    // rate is shipped.
    QCOMPARE(find<QLineEdit>("period_year")->text(), QString("2020"));
    QVERIFY(!find<QPushButton>("savebutton")->isEnabled());
    QVERIFY(!find<QPushButton>("remove_rate")->isEnabled());
}

void TestRatesWindow::adds_and_saves_a_rate()
{
    open();
    QSignalSpy saved(w.get(), &RatesWindow::rates_saved);
    type_into("rate_enter", "0.1");
    click("add_rate");
    QCOMPARE(rows(), static_cast<int>(shipped_fixed_rates().all().size()) + 1);
    const int last = rows() - 1;
    QCOMPARE(cell(last, 0), QString("MAY 2020 - OCT 2020"));
    QCOMPARE(cell(last, 1), QString("0.10"));
    QCOMPARE(cell(last, 3), QString("added, not saved"));
    // The year is 2020 for both halves and cannot show the step by itself; the next rate landing
    // on NOV 2020 does.
    QCOMPARE(find<QLineEdit>("period_year")->text(), QString("2020")); // on to NOV 2020
    QVERIFY(find<QPushButton>("remove_rate")->isEnabled());            // the new row is selected

    // Enter in the rate box adds too.
    type_into("rate_enter", "0.10");
    type_into("extension_enter", "2.5");
    QTest::keyClick(find<QLineEdit>("rate_enter"), Qt::Key_Return);
    QCOMPARE(cell(rows() - 1, 0), QString("NOV 2020 - APR 2021"));
    QCOMPARE(cell(rows() - 1, 2), QString("2.50"));

    click("savebutton");
    QCOMPARE(saved.count(), 1);
    // Only the added rates are written, not the shipped ones. The typed 0.1 becomes 0.10, and the
    // third field appears only where an extension rate was given.
    QCOMPARE(QString::fromStdString(test::read_text(dir->path() / "eevault.rts")),
             QString("2020-05\t0.10\r\n2020-11\t0.10\t2.50\r\n"));
    QCOMPARE(cell(rows() - 1, 3), QString("eevault.rts line 2"));
    QVERIFY(auditmsg().contains("saved"));
    QVERIFY(!find<QPushButton>("savebutton")->isEnabled());
}

// The kind box shows the Series I fixed rates and the inflation rates in their turn; each
// kind's rates are added and saved beside the others, an inflation rate below zero too.
void TestRatesWindow::shows_and_adds_the_series_i_rates()
{
    write_text(dir->path() / "eevault.rts", "2020-05\t0.10\r\n");
    program->set_today(Date{2021, 3, 1}); // periods up to 2022 are offered
    open();
    auto *kind = find<QComboBox>("rate_kind");
    kind->setCurrentIndex(1);
    QCOMPARE(rows(), static_cast<int>(shipped_fixed_rates().series_i().size()));
    QCOMPARE(cell(0, 0), QString("SEP 1998 - OCT 1998"));
    QCOMPARE(cell(0, 1), QString("3.40"));
    QVERIFY(find<QTableWidget>("rates_list")->isColumnHidden(2));
    QVERIFY(!find<QLineEdit>("extension_enter")->isEnabled());
    QCOMPARE(find<QLineEdit>("period_year")->text(), QString("2020")); // after NOV 2019
    type_into("rate_enter", "0.00");
    click("add_rate");
    QCOMPARE(cell(rows() - 1, 0), QString("MAY 2020 - OCT 2020"));
    QVERIFY(auditmsg().contains("Series I fixed rate"));

    kind->setCurrentIndex(2);
    QCOMPARE(rows(), static_cast<int>(shipped_fixed_rates().inflation().size()));
    QCOMPARE(find<QTableWidget>("rates_list")->horizontalHeaderItem(0)->text(),
             QString("Half-years starting"));
    QCOMPARE(find<QComboBox>("period_month")->currentText(), QString("NOV")); // after MAY 2020
    type_into("rate_enter", "0.84");
    click("add_rate");
    // Index 0 is MAY; with the year typed next, the period is chosen by hand and ends up as CPI
    // 2021-05.
    find<QComboBox>("period_month")->setCurrentIndex(0);
    type_into("period_year", "2021");
    type_into("rate_enter", "-0.5");
    click("add_rate");
    QCOMPARE(cell(rows() - 1, 1), QString("-0.50"));
    click("savebutton");
    QCOMPARE(QString::fromStdString(test::read_text(dir->path() / "eevault.rts")),
             QString("2020-05\t0.10\r\nI 2020-05\t0.00\r\nCPI 2020-11\t0.84\r\nCPI 2021-05\t-0.50\r\n"));
    QCOMPARE(cell(rows() - 1, 3), QString("eevault.rts line 4"));

    // Back on the Series EE rates, its own rows.
    kind->setCurrentIndex(0);
    QCOMPARE(rows(), static_cast<int>(shipped_fixed_rates().all().size()) + 1);
    QVERIFY(find<QLineEdit>("extension_enter")->isEnabled());
}

void TestRatesWindow::refuses_a_wrong_rate()
{
    open();
    type_into("rate_enter", "2,7");
    click("add_rate");
    QCOMPARE(rows(), static_cast<int>(shipped_fixed_rates().all().size()));
    QVERIFY(auditmsg().contains("Enter the rate as a percentage"));
    QCOMPARE(t->dialogs.beeps, 1);
    QCOMPARE(QApplication::focusWidget(), find<QWidget>("rate_enter"));

    // The rate 1 is valid, so only the year, before the first period of MAY 2005, can be refused.
    type_into("period_year", "2004");
    type_into("rate_enter", "1");
    click("add_rate");
    QVERIFY(auditmsg().contains("issue year"));
    // Typing the rate last put the focus in rate_enter, so finding it here shows that the window
    // moved it to the wrong entry.
    QCOMPARE(QApplication::focusWidget(), find<QWidget>("period_year"));
}

void TestRatesWindow::a_failed_save_says_why_and_saves_nothing()
{
    // The disk refuses the write.
    test::Faults plan;
    plan.fail_write_from(1);
    program->wrap_files = test::faulty_files(plan);
    open();
    type_into("rate_enter", "0.10");
    click("add_rate");
    // The answer is set before the click because the dialog is raised and answered within it.
    t->dialogs.expect_message(Answer::Ok);
    click("savebutton");
    QCOMPARE(static_cast<int>(t->dialogs.messages().size()), 1);
    const auto &m = t->dialogs.last();
    QCOMPARE(m.icon, Icon::Stop);
    QVERIFY2(m.text.rfind("An error was encountered trying to save the fixed rates:\n\n\nError was ", 0) == 0,
             m.text.c_str());
    QVERIFY2(m.text.find("No space left on device") != std::string::npos, m.text.c_str());
    QVERIFY(!std::filesystem::exists(dir->path() / "eevault.rts"));
    QVERIFY(!auditmsg().contains("are saved"));
    QVERIFY(find<QPushButton>("savebutton")->isEnabled()); // still unsaved
    QCOMPARE(cell(rows() - 1, 3), QString("added, not saved"));
    // The failed save left the rate pending, so leaving asks first.
    t->dialogs.expect_message(Answer::Yes);
    click("exitbutton");
}

void TestRatesWindow::a_damaged_file_is_shown_and_kept()
{
    const std::string damaged = "2018-11\t0.10\r\n2019-05\t1 %\r\n";
    test::write_text(dir->path() / "eevault.rts", damaged);
    open();
    QVERIFY2(auditmsg().contains("line 2: the rate \"1 %\""), qPrintable(auditmsg()));
    QCOMPARE(rows(), static_cast<int>(shipped_fixed_rates().all().size()));
    // With adding and saving both off, the window cannot write over a file it could not read.
    QVERIFY(!find<QPushButton>("add_rate")->isEnabled());
    QVERIFY(!find<QPushButton>("savebutton")->isEnabled());
    // No answer is set: nothing is pending, and a question here would fail the test in cleanup().
    click("exitbutton");
    QVERIFY(!w->isVisible());
    QCOMPARE(test::read_text(dir->path() / "eevault.rts"), damaged);
}

void TestRatesWindow::exit_asks_before_dropping_changes()
{
    open();
    type_into("rate_enter", "0.10");
    click("add_rate");
    t->dialogs.expect_message(Answer::No);
    click("exitbutton");
    QVERIFY(w->isVisible());
    QCOMPARE(t->dialogs.last().title, std::string("UPDATES NOT SAVED"));
    QCOMPARE(t->dialogs.last().text, std::string("   Exit without saving?"));
    t->dialogs.expect_message(Answer::Yes);
    // Escape takes the same way out as the exit button, including the question, which is now
    // answered Yes.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QVERIFY(!std::filesystem::exists(dir->path() / "eevault.rts"));
}

void TestRatesWindow::f1_opens_its_help()
{
    open();
    QTest::keyClick(w.get(), Qt::Key_F1);
    QCOMPARE(t->help.last(), help_topic::fixed_rates);
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestRatesWindow)
#include "test_rates_window.moc"
