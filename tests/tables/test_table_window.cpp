/*
 * Drives a TableWindow through simulated clicks and keys and compares what it shows, what it asks
 * and what it writes. Each test starts with a program built on a fixture table and with test
 * doubles for dialogs, printer, help and file chooser. The usual path is to choose an issue year,
 * open the cells for editing, type values and then save, cancel or close. Answers to dialogs are
 * queued before the click that raises them, because the click runs straight through the dialog.
 * Results are read from the widgets, the program's table in memory and the bytes of its file.
 */
#include "tables/table_window.h"

#include "platform/qt_form_units.h"
#include "platform/testing/test_services.h"
#include "table_fixture.h"
#include "tests/support/qt/window_test.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <optional>

using namespace ee;
using platform::Answer;
using platform::Icon;
using test::fixture_cents;
using test::fixture_record;
using test::record_bytes;
using test::TableProgram;

// Qt Test runs each private slot as a test, with init() before it and cleanup() after it, so no
// test sees the edits of another. The helpers stand in plain private sections because in the slots
// section they would be run as tests themselves.
class TestTableWindow : public QObject {
    Q_OBJECT

private:
    // The window is built on references to the program and the services, so it is declared last
    // and destroyed first. Code that replaces either of them must reset w beforehand.
    std::unique_ptr<TableProgram> t;
    std::unique_ptr<platform::TestServices> doubles;
    std::unique_ptr<platform::Services> services;
    platform::ScriptedFileChooser &chooser() { return doubles->files; }
    std::unique_ptr<TableWindow> w;

    // Builds a new program and a window on it, and can be called again within a test. The doubles
    // are not replaced, so beep counts, recorded questions and queued answers carry over to the
    // new window.
    void open(bool faulty = false, const std::string &table = test::fixture_table())
    {
        w.reset();
        t = std::make_unique<TableProgram>(faulty, table);
        services = std::make_unique<platform::Services>(doubles->services());
        w = std::make_unique<TableWindow>(t->program, *services);
        w->show();
        w->activateWindow();
        // Keyboard focus is only given within an active window, and type_and_tab checks the focus
        // widget, so the tests must not start typing earlier.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    // Cells are numbered column by column: index = 12 * period month + calendar month, both from
    // 0. Cell 0 is January of the first period month, cell 17 is June of the second, and cell 71
    // is December of the sixth.
    QLineEdit *cell(int i) const { return w->findChild<QLineEdit *>(QString("month_val_%1").arg(i)); }
    QPushButton *button(const char *name) const { return w->findChild<QPushButton *>(name); }
    QListWidget *list() const { return w->findChild<QListWidget *>("List1"); }
    QString label(const QString &name) const { return w->findChild<QLabel *>(name)->text(); }
    // The shown year stands one digit per label, so 1980 comes back as "1", "9", "8", "0".
    QStringList year_side() const
    {
        QStringList out;
        for (int i = 0; i < 4; ++i)
            out << label(QString("year_side_%1").arg(i));
        return out;
    }
    QStringList headings() const
    {
        QStringList out;
        for (int k = 0; k < 6; ++k)
            out << w->findChild<QLineEdit *>(QString("redeem_head_month_%1").arg(k))->text();
        return out;
    }
    // Works only while the list starts at kFirstIssueYear, since the row is the distance from that
    // year: 1990 is row 10. The row must exist and the list must be enabled, which it is not
    // during an edit.
    void choose_year(int year)
    {
        auto *item = list()->item(year - kFirstIssueYear);
        QVERIFY(item);
        // An item view takes its mouse events on the viewport, and visualItemRect gives viewport
        // coordinates, so the click goes there and not to the list widget.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(item).center());
        QCOMPARE(w->editor().shown_year(), year);
    }
    // Types into a cell that has the focus and leaves it with Tab.
    void type_and_tab(int i, const QString &text)
    {
        QCOMPARE(QApplication::focusWidget(), cell(i));
        QTest::keyClicks(cell(i), text);
        QTest::keyClick(cell(i), Qt::Key_Tab);
    }
    // Ends a test by checking both directions: nothing was asked that the test had not scripted,
    // and no scripted file choice was left unused. The chooser's own record is gone through here
    // in addition to the macro.
    void expect_no_surprises()
    {
        EXPECT_NO_SURPRISES(*doubles);
        for (const std::string &u : chooser().unexpected())
            QFAIL(u.c_str());
        QVERIFY(chooser().all_answered());
    }

private slots:
    void init()
    {
        doubles = std::make_unique<platform::TestServices>();
        open();
    }
    void cleanup()
    {
        // The order matters: the window goes before the services and the program it refers to.
        w.reset();
        services.reset();
        t.reset();
    }

    void controls_stand_where_the_form_puts_them()
    {
        QCOMPARE(w->objectName(), QString("ee2"));
        QCOMPARE(w->windowTitle(), QString("EeVault Tables"));
        // The expected positions are in twips and go through the same font-based conversion for
        // the window's own font, so the checks hold whatever pixel size the font gives.
        const platform::FormUnits units(w->font());
        const auto px = [&units](int twips) { return units.px(twips); };
        const auto rect = [&px](int l, int top, int wd, int h) {
            return QRect(px(l), px(top), px(wd), px(h));
        };
        QCOMPARE(w->size(), QSize(px(8445), px(5610)));
        for (int c = 0; c < 6; ++c)
            for (int m = 0; m < 12; ++m) {
                QLineEdit *e = cell(c * 12 + m);
                QVERIFY(e);
                // Columns run to the right and months run upwards: January (m = 0) is at 4680 and
                // December (m = 11) at 4680 - 2640 = 2040. The step of 960 is less than the width
                // of 975, so neighbouring frames overlap by 15.
                QCOMPARE(e->geometry(), rect(1080 + 960 * c, 4680 - 240 * m, 975, 285));
                // Cells are locked until an edit is begun.
                QVERIFY(!e->isEnabled());
            }
        for (int k = 0; k < 6; ++k) {
            auto *h = w->findChild<QLineEdit *>(QString("redeem_head_month_%1").arg(k));
            QVERIFY(h);
            QCOMPARE(h->geometry(), rect(1080 + 960 * k, 1680, 975, 255));
        }
        QCOMPARE(headings(),
                 QStringList({"MAY 1995", "JUN 1995", "JUL 1995", "AUG 1995", "SEP 1995", "OCT 1995"}));
        QCOMPARE(w->findChild<QLabel *>("year_side_0")->pos(), QPoint(px(120), px(2280)));
        QCOMPARE(year_side(), QStringList({"1", "9", "8", "0"}));
        QCOMPARE(label("Label12"), QString("JAN"));
        QCOMPARE(w->findChild<QLabel *>("Label12")->pos(), QPoint(px(480), px(4720)));
        QCOMPARE(label("Label1"), QString("DEC"));
        QCOMPARE(w->findChild<QLabel *>("Label1")->pos(), QPoint(px(480), px(2070)));
        QCOMPARE(label("Label13"), QString("Series EE"));
        QCOMPARE(label("Label14"), QString("Redemption Tables"));
        QCOMPARE(label("Text2"), QString("Issue year       month"));
        QCOMPARE(label("Text3"), QString("Redemption month/year"));
        QCOMPARE(label("Text4"), QString("*  Change redemption start month   and year"));
        QCOMPARE(label("Text5"), QString("Issue Year"));
        QCOMPARE(label("Text6"), QString("Add New Issue Year"));
        QCOMPARE(list()->geometry(), rect(5520, 240, 975, 1200));
        // One row for each issue year from 1980 to 1995.
        QCOMPARE(list()->count(), 16);
        QCOMPARE(list()->item(0)->text(), QString(" 1980"));
        QCOMPARE(list()->currentRow(), 0);
        QVERIFY(w->findChild<QLabel *>("F1"));

        const struct {
            const char *name, *caption;
            // Save, cancel and audit are hidden at first; the first two appear with an edit, the
            // audit button with a key combination.
            bool visible;
        } buttons[] = {{"add_new_year", "&ADD", true},
                       {"import_treasury", "&Import Treasury File\u2026", true},
                       {"update_rates", "&UPDATE RATES", true},
                       {"update_file", "&SAVE FILE", false},
                       {"cancel_update", "CANCE&L UPDATE", false},
                       {"auditbutton", "&Audit", false},
                       {"New_start_year", "&Change", true},
                       {"ExitButton", "E&xit", true}};
        for (const auto &b : buttons) {
            QPushButton *p = button(b.name);
            QVERIFY2(p, b.name);
            QCOMPARE(p->text(), QString::fromUtf8(b.caption));
            QCOMPARE(p->isVisible(), b.visible);
            // The caption fits inside the button's frame.
            const int text = p->fontMetrics().horizontalAdvance(p->text().remove('&'));
            QVERIFY2(text + 8 <= p->width(),
                     qPrintable(QString("%1: %2 + 8 > %3").arg(b.name).arg(text).arg(p->width())));
        }
        // Nothing lies outside the window.
        for (QWidget *c : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(w->rect().contains(c->geometry()), qPrintable(c->objectName()));
        // The cells are tabbed through by index.
        for (int i = 0; i + 1 < 72; ++i) {
            // The focus chain also holds widgets that Tab passes over, such as labels, so these
            // are skipped before comparing. The step from cell 71 back to 0 is left to the typing
            // test.
            QWidget *next = cell(i)->nextInFocusChain();
            while (!(next->focusPolicy() & Qt::TabFocus))
                next = next->nextInFocusChain();
            QCOMPARE(next, cell(i + 1));
        }
        // The year 1980 shown, every cell "####.00" in ten characters.
        QCOMPARE(cell(0)->text(), QString::fromStdString(tables::cell_text(fixture_cents(1980, 0, 1))));
        QCOMPARE(cell(71)->text().size(), 10);
    }

    void cells_take_values_as_typed()
    {
        choose_year(1990);
        QTest::mouseClick(button("update_rates"), Qt::LeftButton);
        QVERIFY(cell(0)->isEnabled());
        // The year cannot be switched while its cells are being edited.
        QVERIFY(!list()->isEnabled());
        QVERIFY(button("update_file")->isVisible());
        // The whole ten-character text is selected on entry, so the first typed character replaces
        // the old value instead of being added to it.
        QCOMPARE(cell(0)->selectedText().size(), 10);

        type_and_tab(0, "25.4");
        QCOMPARE(cell(0)->text(), QString("     25.40"));
        QCOMPARE(cell(1)->selectedText().size(), 10);
        // An emptied cell.
        QTest::keyClick(cell(1), Qt::Key_Delete);
        // An empty text is allowed while the cell has the focus; it becomes a zero value only when
        // the cell is left.
        QCOMPARE(cell(1)->text(), QString());
        QCOMPARE(doubles->dialogs.beeps, 0);
        type_and_tab(1, "");
        QCOMPARE(cell(1)->text(), QString("       .00"));
        type_and_tab(2, "12.5");
        // "*" copies the value of the cell left last.
        type_and_tab(3, "*");
        QCOMPARE(cell(3)->text(), QString("     12.50"));
        type_and_tab(4, "30001");
        // A value too large for the column is cut to the highest one it can show, without a
        // dialog.
        QCOMPARE(cell(4)->text(), QString("   9999.99"));

        // Rejected characters beep and leave the text as it was; Backspace is one of them.
        QTest::keyClicks(cell(5), "7");
        for (Qt::Key k : {Qt::Key_A, Qt::Key_Minus, Qt::Key_Space, Qt::Key_Backspace, Qt::Key_Return})
            QTest::keyClick(cell(5), k);
        // One beep for each of the five keys above.
        QCOMPARE(doubles->dialogs.beeps, 5);
        QCOMPARE(cell(5)->text(), QString("7"));
        // Arrows and Delete are keys: they move and delete without a beep.
        QTest::keyClick(cell(5), Qt::Key_Left);
        QTest::keyClick(cell(5), Qt::Key_Delete);
        QCOMPARE(cell(5)->text(), QString());
        QCOMPARE(doubles->dialogs.beeps, 5);
        QTest::keyClick(cell(5), Qt::Key_Tab);
        QCOMPARE(cell(5)->text(), QString("       .00"));
        QVERIFY(w->editor().table_dirty());

        // Leaving the last cell goes round to the first.
        cell(71)->setFocus(Qt::OtherFocusReason);
        // The focus was set directly and not by Tab, so the text is selected here to make sure
        // that "5" replaces it.
        cell(71)->selectAll();
        type_and_tab(71, "5");
        QCOMPARE(cell(71)->text(), QString("      5.00"));
        // Polls for the focus instead of testing it once, so the test does not depend on the move
        // being finished when the key press returns.
        QTRY_COMPARE(QApplication::focusWidget(), cell(0));
        QCOMPARE(cell(0)->selectedText(), QString("     25.40"));
        expect_no_surprises();
    }

    void save_rewrites_only_the_years_records()
    {
        const std::string before = t->file();
        choose_year(1990);
        QTest::mouseClick(button("update_rates"), Qt::LeftButton);
        // Set up after the edit has begun, so the count of 1 belongs to the typing and saving
        // alone.
        QSignalSpy changed(w.get(), &TableWindow::table_changed);
        type_and_tab(0, "99.99");
        QTest::mouseClick(button("update_file"), Qt::LeftButton);
        expect_no_surprises();

        RateYearRecord r = fixture_record(1990, 0);
        r.table_values[0] = 99.99f;
        std::string expected = before;
        // The file is a sequence of 65-byte records: one header, then six per issue year, one for
        // each period month. 1990 is year 10, so its first record is number 1 + 6 * 10 = 61 and
        // starts at byte 3965. Comparing the whole file proves that no other byte changed.
        expected.replace(65 * (1 + 6 * 10), 65, record_bytes(r));
        QVERIFY(t->file() == expected);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!cell(0)->isEnabled());
        QVERIFY(!button("update_file")->isVisible());
        QVERIFY(list()->isEnabled());
        // The table in memory must follow the file, otherwise the window would go on showing the
        // old value.
        QCOMPARE(t->program.rate.rate_table(10, 0), 99.99f);
    }

    void add_writes_the_next_year_after_the_last_record()
    {
        const std::string before = t->file();
        // A year in the middle is chosen to show that the added year follows the last one in the
        // table, 1995, and not the selected one.
        choose_year(1985);
        QTest::mouseClick(button("add_new_year"), Qt::LeftButton);
        QCOMPARE(year_side(), QStringList({"1", "9", "9", "6"}));
        for (int i = 0; i < 72; ++i)
            QCOMPARE(cell(i)->text(), QString("       .00"));
        QVERIFY(!list()->isEnabled());
        QVERIFY(!button("add_new_year")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), cell(0));
        // Tab takes the focus from each cell to the next, so the loop must fill the cells in index
        // order; type_and_tab checks this at each step.
        for (int i = 0; i < 72; ++i) {
            const int k = i / 12, m = i % 12 + 1;
            type_and_tab(i, QString::fromStdString(format_plain(fixture_cents(1996, k, m))));
        }
        QTest::mouseClick(button("update_file"), Qt::LeftButton);
        expect_no_surprises();

        // Only the header is rewritten, with the count raised from 16 to 17 and the same start of
        // period. The old records keep their bytes and the six records of 1996 follow them.
        std::string expected = test::fixture_header(17, 1995, 5) + before.substr(65);
        for (int k = 0; k < 6; ++k)
            expected += record_bytes(fixture_record(1996, k));
        QVERIFY(t->file() == expected);
        QCOMPARE(list()->count(), 17);
        QCOMPARE(list()->currentItem()->text(), QString(" 1996"));
        QCOMPARE(year_side(), QStringList({"1", "9", "9", "6"}));
        QVERIFY(list()->isEnabled());
    }

    void cancel_with_and_without_changes()
    {
        choose_year(1990);
        const QString shown = cell(0)->text();
        QTest::mouseClick(button("update_rates"), Qt::LeftButton);
        QTest::mouseClick(button("cancel_update"), Qt::LeftButton);
        // With nothing typed, cancelling ends the edit without a question.
        QVERIFY(doubles->dialogs.asked.empty());
        QVERIFY(!cell(0)->isEnabled());

        QTest::mouseClick(button("update_rates"), Qt::LeftButton);
        // The digit is typed without leaving the cell: an unfinished entry already counts as a
        // change to ask about.
        QTest::keyClicks(cell(0), "1");
        doubles->dialogs.expect_message(Answer::No);
        QTest::mouseClick(button("cancel_update"), Qt::LeftButton);
        // After No the edit goes on with the cells open; only Yes brings back the stored value.
        QVERIFY(cell(0)->isEnabled());
        QCOMPARE(doubles->dialogs.last().text, std::string("   Cancel Update?"));
        doubles->dialogs.expect_message(Answer::Yes);
        QTest::mouseClick(button("cancel_update"), Qt::LeftButton);
        QCOMPARE(cell(0)->text(), shown);
        QVERIFY(!cell(0)->isEnabled());
        QVERIFY(list()->isEnabled());

        // An added year given up: the last year of the table is shown again.
        QTest::mouseClick(button("add_new_year"), Qt::LeftButton);
        QTest::mouseClick(button("cancel_update"), Qt::LeftButton);
        QCOMPARE(year_side(), QStringList({"1", "9", "9", "5"}));
        // Row 15 is 1995, although 1990 was shown before the add, and the year count is back at
        // 16.
        QCOMPARE(list()->currentRow(), 15);
        QCOMPARE(t->program.rate.rate_year_count, 16);
        expect_no_surprises();
    }

    void audit_shows_with_shift_alt_and_opens_inconsistent_cells()
    {
        QVERIFY(!button("auditbutton")->isVisible());
        QTest::keyClick(list(), Qt::Key_Alt, Qt::ShiftModifier);
        QVERIFY(button("auditbutton")->isVisible());

        choose_year(1990);
        QTest::mouseClick(button("auditbutton"), Qt::LeftButton);
        // The fixture table is consistent, so the audit opens no cell and does not beep.
        for (int i = 0; i < 72; ++i)
            QVERIFY(!cell(i)->isEnabled());
        QCOMPARE(doubles->dialogs.beeps, 0);

        // June of the second period month worth more than May above it.
        t->program.rate.set(10, 12 + 5, 99.0f);
        choose_year(1991);
        choose_year(1990);
        QTest::mouseClick(button("auditbutton"), Qt::LeftButton);
        QCOMPARE(doubles->dialogs.beeps, 1);
        QList<int> open;
        for (int i = 0; i < 72; ++i)
            if (cell(i)->isEnabled())
                open << i;
        // May (16) lies below a rise; June is worth less in the next period month (29).
        QCOMPARE(open, QList<int>({16, 29}));
    }

    void alt_p_prints_the_shown_year()
    {
        choose_year(1995);
        QTest::keyClick(list(), Qt::Key_P, Qt::AltModifier);
        QCOMPARE(doubles->printer.documents().size(), std::size_t(1));
        // The job must be closed as well as filled.
        QVERIFY(doubles->printer.documents()[0].ended);
        const auto lines = doubles->printer.lines();
        // The window must print just what printed_lines gives for the year, so the layout itself
        // is checked only by the samples below.
        QCOMPARE(lines, tables::printed_lines(t->program.rate, t->program.period, 1995));
        QCOMPARE(lines.front(), std::string("Eevault rate table for       1995"));
        // The bar character takes two bytes in UTF-8, so "DEC" and the bar make up the first five
        // bytes.
        QCOMPARE(lines[5].substr(0, 5), std::string("DEC\u00A6"));
        QCOMPARE(doubles->dialogs.busy_calls, 1);

        // From inside a cell too, without typing the letter.
        QTest::mouseClick(button("update_rates"), Qt::LeftButton);
        const QString before = cell(0)->text();
        // During an edit a letter would normally beep as a rejected character, so the shortcut has
        // to be taken before the cell's own key check.
        QTest::keyClick(cell(0), Qt::Key_P, Qt::AltModifier);
        QCOMPARE(doubles->printer.documents().size(), std::size_t(2));
        QCOMPARE(cell(0)->text(), before);
        QCOMPARE(doubles->dialogs.beeps, 0);
        expect_no_surprises();
    }

    void f1_opens_help_topic_65()
    {
        // Help must open wherever the focus is, so the key is sent to the list and to a button;
        // the third request comes from clicking the F1 label.
        QTest::keyClick(list(), Qt::Key_F1);
        QCOMPARE(doubles->help.last(), 65);
        QTest::keyClick(button("ExitButton"), Qt::Key_F1);
        QCOMPARE(doubles->help.topics.size(), std::size_t(2));
        QTest::mouseClick(w->findChild<QLabel *>("F1"), Qt::LeftButton);
        QCOMPARE(doubles->help.topics, std::vector<int>({65, 65, 65}));
    }

    void period_change_redraws_the_headings()
    {
        QSignalSpy changed(w.get(), &TableWindow::period_changed);
        // The year is asked for first and the month second. 1940 is refused, and then neither the
        // headings nor the signal may show a change.
        doubles->dialogs.expect_input("1940");
        doubles->dialogs.expect_input("11");
        doubles->dialogs.expect_message(Answer::Ok);
        QTest::mouseClick(button("New_start_year"), Qt::LeftButton);
        QCOMPARE(doubles->dialogs.last().title, std::string("Invalid Entry - No Update"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(headings().front(), QString("MAY 1995"));

        doubles->dialogs.expect_input("1995");
        doubles->dialogs.expect_input("11");
        doubles->dialogs.expect_message(Answer::Ok);
        QTest::mouseClick(button("New_start_year"), Qt::LeftButton);
        QCOMPARE(headings(),
                 QStringList({"NOV 1995", "DEC 1995", "JAN 1996", "FEB 1996", "MAR 1996", "APR 1996"}));
        QCOMPARE(changed.count(), 1);
        QVERIFY(w->changed_period());
        // Six months from November 1995 run over the turn of the year and end in April 1996.
        QCOMPARE(t->program.period.period_end_year, 1996);
        expect_no_surprises();
    }

    void import_replaces_the_table_or_leaves_it()
    {
        QSignalSpy table_changed(w.get(), &TableWindow::table_changed);
        QSignalSpy period_changed(w.get(), &TableWindow::period_changed);
        choose_year(1990);

        // Refused: the table, the list and the cells stay as they were.
        test::write_text(t->dir / "SB199511.ASC", "N19951119900016\r\n");
        const std::string before = t->file();
        const QString shown = cell(0)->text();
        chooser().expect(t->dir / "SB199511.ASC");
        doubles->dialogs.expect_message(Answer::Ok);
        QTest::mouseClick(button("import_treasury"), Qt::LeftButton);
        QCOMPARE(doubles->dialogs.last().icon, Icon::Stop);
        QVERIFY(t->file() == before);
        QCOMPARE(list()->count(), 16);
        QCOMPARE(cell(0)->text(), shown);
        QCOMPARE(headings().front(), QString("MAY 1995"));
        QCOMPARE(table_changed.count(), 0);
        QCOMPARE(chooser().requests.back().filter.pattern, std::string("*.asc"));

        // Cancelled: nothing at all.
        chooser().expect(std::nullopt);
        QTest::mouseClick(button("import_treasury"), Qt::LeftButton);
        QCOMPARE(doubles->dialogs.asked.size(), std::size_t(1));

        test::write_text(t->dir / "sb199511.asc", test::fixture_value_file());
        chooser().expect(t->dir / "sb199511.asc");
        doubles->dialogs.expect_message(Answer::Ok);
        QTest::mouseClick(button("import_treasury"), Qt::LeftButton);
        QCOMPARE(doubles->dialogs.last().icon, Icon::Information);
        QVERIFY(doubles->dialogs.last().text.find(
                    "Period NOV 1995 thru APR 1996\nIssue years 1980 to 1996") != std::string::npos);
        QCOMPARE(list()->count(), 17);
        // The list is rebuilt with 17 years but stays on row 10, the 1990 chosen before the
        // import, now with its new values.
        QCOMPARE(list()->currentRow(), 10);
        QCOMPARE(headings().front(), QString("NOV 1995"));
        QCOMPARE(cell(0)->text(), QString("     21.22"));
        QCOMPARE(table_changed.count(), 1);
        QCOMPARE(period_changed.count(), 1);
        // The chooser starts where the last file was chosen.
        QCOMPARE(chooser().requests.back().start_dir, t->dir.path());
        expect_no_surprises();
    }

    // The Series I table beside eevault.rat, chosen in table_series: its issue years from 1998,
    // its own period, every edit locked; back on Series EE the table is as it was.
    void another_series_is_shown_read_only()
    {
        test::TableSpec series_i;
        series_i.start_year = 2019;
        series_i.start_month = 12;
        series_i.year_count = 3;
        series_i.first_year = 1998;
        series_i.last_year = 2000;
        // Gives each cell a value that tells its place: 1998, January, first period month is 50 +
        // 0 + 0.01 + 0 = 50.01, which cell 0 must show below.
        series_i.value = [](int y, int m, int k) {
            return static_cast<float>(50 + (y - 1998) + m / 100.0 + k);
        };
        const test::Bytes bytes = test::rate_file_bytes(series_i);
        test::write_bytes(t->dir / kSeriesITableFileName, bytes);
        QVERIFY(t->program.load_series_tables());
        auto *series = w->findChild<QComboBox *>("table_series");
        QVERIFY(series);
        QCOMPARE(series->currentText(), QString("Series EE"));
        series->setCurrentIndex(1);
        // Setting the index from code does not emit activated, which Qt sends only for a user's
        // choice, so the test emits it itself.
        emit series->activated(1);
        QCOMPARE(label("Label13"), QString("Series I"));
        QCOMPARE(list()->count(), 3);
        QCOMPARE(list()->item(0)->text(), QString(" 1998"));
        QCOMPARE(headings().front(), QString("DEC 2019"));
        QCOMPARE(cell(0)->text(), QString("     50.01"));
        for (const char *b : {"update_rates", "add_new_year", "New_start_year"})
            QVERIFY2(!button(b)->isEnabled(), b);
        QVERIFY(!cell(0)->isEnabled());
        // Import stays available although the three editing buttons are locked.
        QVERIFY(button("import_treasury")->isEnabled());

        // Savings notes have no table here: said once, and nothing to show.
        doubles->dialogs.expect_message(Answer::Ok);
        series->setCurrentIndex(3);
        emit series->activated(3);
        QVERIFY(doubles->dialogs.last().text.find("There is no Savings note table (eevaults.rat)") == 0);
        QCOMPARE(list()->count(), 0);

        series->setCurrentIndex(0);
        emit series->activated(0);
        QCOMPARE(list()->count(), 16);
        QCOMPARE(list()->item(0)->text(), QString(" 1980"));
        QVERIFY(button("update_rates")->isEnabled());
        expect_no_surprises();
    }

    void write_failure_keeps_the_edit_open()
    {
        // Replaces the program made by init() with one whose file access can be made to fail.
        open(true);
        const std::string before = t->file();
        choose_year(1990);
        QTest::mouseClick(button("update_rates"), Qt::LeftButton);
        type_and_tab(0, "11");
        // Set only after the typing, just before the save, so the program has already loaded its
        // table normally.
        t->fault->fail_write_from(1);
        doubles->dialogs.expect_message(Answer::Ok);
        QTest::mouseClick(button("update_file"), Qt::LeftButton);
        QCOMPARE(doubles->dialogs.last().icon, Icon::Stop);
        QVERIFY(doubles->dialogs.last().text.find("No space left on device") != std::string::npos);
        // The failed save must leave the file as it was and keep the typed value in an open cell,
        // so that the user can try again. changed_table() stays false because nothing was stored.
        QVERIFY(t->file() == before);
        QVERIFY(button("update_file")->isVisible());
        QVERIFY(cell(0)->isEnabled());
        QCOMPARE(cell(0)->text(), QString("     11.00"));
        QVERIFY(!w->changed_table());
        expect_no_surprises();
    }

    void closing_offers_to_save()
    {
        choose_year(1990);
        QTest::mouseClick(button("update_rates"), Qt::LeftButton);
        type_and_tab(0, "44.44");
        doubles->dialogs.expect_message(Answer::Yes);
        // Closing the window with a changed cell offers to save, and Yes stores the value before
        // the window goes. The Exit button below asks the opposite question, where Yes throws the
        // typed values away.
        w->close();
        QVERIFY(!w->isVisible());
        QCOMPARE(doubles->dialogs.last().text, std::string("   Save updates?"));
        QCOMPARE(t->program.rate.rate_table(10, 0), 44.44f);

        // Exit asks whether to give up the typed values; No keeps the window open.
        open();
        QTest::mouseClick(button("update_rates"), Qt::LeftButton);
        QTest::keyClicks(cell(0), "3");
        doubles->dialogs.expect_message(Answer::No);
        QTest::mouseClick(button("ExitButton"), Qt::LeftButton);
        QVERIFY(w->isVisible());
        QCOMPARE(doubles->dialogs.last().text, std::string("   Cancel Update?"));
        doubles->dialogs.expect_message(Answer::Yes);
        QTest::mouseClick(button("ExitButton"), Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QCOMPARE(t->program.rate.rate_table(0, 0), test::fixture_record(1980, 0).table_values[0]);
        expect_no_surprises();
    }

    void colours_of_the_settings()
    {
        t->program.settings.grid_back_color = 0x00FFFF; // yellow, 0x00BBGGRR
        t->program.settings.grid_fore_color = 0x800000;
        t->program.settings.label_color = 0x008000;
        // open() would build a new program and lose the colours just set, so only the window is
        // made again.
        open_with_settings();
        // The settings hold red in the lowest byte: 0x00FFFF gives red 255 and green 255, and
        // 0x800000 gives blue 128.
        QCOMPARE(cell(5)->palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 0));
        QCOMPARE(cell(5)->palette().color(QPalette::Active, QPalette::Text), QColor(0, 0, 128));
        QCOMPARE(w->findChild<QLabel *>("Label3")->palette().color(QPalette::Active, QPalette::WindowText),
                 QColor(0, 128, 0));
        QCOMPARE(w->findChild<QLabel *>("Text3")->palette().color(QPalette::Active, QPalette::WindowText),
                 QColor(0, 128, 0));
        // The label colour is applied again each time the window becomes active.
        t->program.settings.label_color = 0x0000FF;
        // The event is sent straight to the window, so the test needs no real change of the active
        // window. 0x0000FF is red in this byte order.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(w.get(), &activate);
        QCOMPARE(w->findChild<QLabel *>("Label3")->palette().color(QPalette::Active, QPalette::WindowText),
                 QColor(255, 0, 0));
    }

private:
    // Replaces the window but keeps the program and its settings. It does not wait for activation,
    // which is enough for reading palettes but not for typing.
    void open_with_settings()
    {
        w.reset();
        w = std::make_unique<TableWindow>(t->program, *services);
        w->show();
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestTableWindow)
#include "test_table_window.moc"
