/*
 * Runs the owner assignment window against a real bond file in a temporary program directory and
 * checks the grid, the drop-down list and the bytes that end up in the file. Each test first calls
 * open_family, which writes the owners and bonds and then opens the window. A choice travels from
 * a clicked owner cell through the list back into the cell, where it stays pending until the save
 * button writes it as a two-digit code. Dialog answers are queued before the click that raises the
 * question, since the scripted double replies while that click is still being handled.
 */
#include "options/assign_owners_window.h"
#include "platform/grid.h"
#include "window_test.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace ee;
using ee::test::bond_record;
using ee::test::Bytes;
using ee::test::full_owner;
using ee::test::sold;
using platform::Answer;
using platform::Icon;

// The harness h holds the window, the program directory (h->d) and the platform doubles (h->t). It
// is replaced for every test, so no file, choice or queued answer carries over.
class TestAssignOwnersWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<ee::test::WindowHarness<AssignOwnersWindow>> h;

    // The controls are looked up by object name at each call, so these helpers work only once the
    // window in h exists.
    platform::Grid *grid() const { return h->find<platform::Grid>("Grid1"); }
    QComboBox *list() const { return h->find<QComboBox>("Combo1"); }
    QPushButton *button(const char *name) const { return h->find<QPushButton>(name); }
    QString owner_cell(int row) const { return grid()->text(row, 4); }
    Bytes bond_file() const { return ee::test::read_bytes(h->d.path("FAMILY.BND")); }

    // A click on a data row's owner cell.
    void click_row(int row)
    {
        // Column 4 holds the owner. A failed QVERIFY in here returns from this helper only, not
        // from the test that called it, so the test may go on and report further failures.
        QTableView *view = grid()->view();
        const QModelIndex i = grid()->model()->view_index(row, 4);
        QVERIFY(i.isValid());
        // A row outside the viewport has no spot a mouse click could land on, so it is scrolled
        // into view before its rectangle is taken.
        view->scrollTo(i);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(i).center());
        QVERIFY(list()->isVisible());
        // The list opens over the cell clicked, inside the window.
        const QRect cell(view->viewport()->mapTo(h->window.get(), view->visualRect(i).topLeft()),
                         view->visualRect(i).size());
        // The cell's rectangle is in viewport coordinates and was mapped to the window's, so it
        // can be compared with the list's geometry. The point tested lies 2 pixels in from the
        // cell's left edge, at half its height.
        const QRect open = list()->geometry();
        QVERIFY2(open.contains(QPoint(cell.left() + 2, cell.center().y())),
                 qPrintable(QString("row %1: cell at %2,%3, list at %4,%5")
                                .arg(row)
                                .arg(cell.x())
                                .arg(cell.y())
                                .arg(open.x())
                                .arg(open.y())));
        QVERIFY(h->window->rect().contains(open));
    }
    // Picks an owner in the open list by its position, as a click on the entry does.
    void pick(int position)
    {
        QVERIFY(list()->isVisible());
        // Setting the index in code does not make a combo box emit activated, which Qt keeps for
        // the user's own choice, so the signal is emitted by hand afterwards.
        list()->setCurrentIndex(position);
        emit list()->activated(position);
    }

    // Four bonds: a deleted one (record 2), a sold one, and one whose code names no owner.
    void open_family(const std::vector<Owner> &owners)
    {
        // Owners, then bonds, then the window: it opens on data already in place. Codes count
        // owners from 0, so with Ann and Bob "01" is Bob and "07" is nobody.
        h->d.write_owners(owners);
        BondRecord dead = bond_record("dead1", 50, 1, 1985, "00");
        dead.status_flag = 'D';
        QVERIFY(h->d.open_bonds({bond_record("A100", 100, 3, 1990, "01"), dead,
                                 sold(bond_record("S200", 1000, 11, 1986, "00"), 3, 1995, 700, 200),
                                 bond_record("P300", 50, 1, 1992, "07")}));
        h->open();
    }

private slots:
    void init()
    {
        // Qt Test calls init before each test function and cleanup after it. The window is not
        // opened here, so a test can still change the settings first.
        h = std::make_unique<ee::test::WindowHarness<AssignOwnersWindow>>();
        Settings s = default_settings();
        s.owner_info = 1;
        h->d.write_settings(s);
    }
    void cleanup() { h.reset(); }

    void gridShowsLiveBondsWithOwners()
    {
        open_family({full_owner("Ann"), full_owner("Bob")});
        QCOMPARE(grid()->rows(), 4); // heading and three live bonds
        QCOMPARE(grid()->cols(), 6);
        QCOMPARE(grid()->text(0, 4), QString("Owner"));
        QCOMPARE(grid()->text(0, 3), QString("Denom- ination"));
        QCOMPARE(grid()->col_width(4), 2950);
        QCOMPARE(grid()->row_height(0), 500);
        QCOMPARE(grid()->col_alignment(3), int(platform::kAlignRight));
        QCOMPARE(grid()->col_alignment(5), int(platform::kAlignCentre));
        QCOMPARE(grid()->text(1, 0), QString("A100"));
        QCOMPARE(grid()->text(1, 1), QString("03"));
        QCOMPARE(grid()->text(1, 2), QString("1990"));
        QCOMPARE(grid()->text(1, 3), QString("100"));
        QCOMPARE(owner_cell(1), QString("Bob"));
        QCOMPARE(grid()->text(1, 5), QString());
        QCOMPARE(grid()->text(2, 0), QString("S200"));
        QCOMPARE(grid()->text(2, 5), QString("Y"));
        QCOMPARE(owner_cell(3), QString()); // code 07 names no owner
        // The map holds positions in program.bonds, which leaves out the deleted record, and not
        // record numbers in the file: grid row 3 maps to 2, the bond P300, which is record 4 of
        // the file.
        QCOMPARE(h->window->row_map(), (std::vector<int>{0, 1, 2}));
        QCOMPARE(list()->count(), 2);
        QCOMPARE(grid()->back_colour(), 0xFFFF00u);
        EXPECT_NO_SURPRISES(h->t);
    }

    void choosingAnOwnerFromTheList()
    {
        open_family({full_owner("Ann"), full_owner("Bob")});
        QVERIFY(!list()->isVisible());
        click_row(1);
        QCOMPARE(list()->currentIndex(), 1); // Bob, the row's owner
        QVERIFY(list()->hasFocus());
        QVERIFY(!button("savebutton")->isEnabled());
        QVERIFY(!button("exitbutton")->isEnabled());
        QVERIFY(!grid()->isEnabled());
        QVERIFY(h->find<QLabel>("Label3")->isVisible());
        QVERIFY(!h->window->pending()); // the window's own selection is no choice
        pick(0);
        QCOMPARE(owner_cell(1), QString("Ann"));
        QVERIFY(h->window->pending());
        QVERIFY(!list()->isVisible());
        QVERIFY(!h->find<QLabel>("Label3")->isVisible());
        QVERIFY(button("savebutton")->isEnabled());

        // Enter in the grid opens the list; Enter in it with nothing selected takes the first owner.
        grid()->setFocus();
        // Row 3 is P300, whose code 07 matches no owner, so the list opens with index -1. That is
        // the state needed to see Enter fall back to the first owner.
        grid()->set_row(3);
        QCoreApplication::processEvents();
        QTest::keyClick(grid()->view(), Qt::Key_Return);
        QVERIFY(list()->isVisible());
        QCOMPARE(list()->currentIndex(), -1);
        QTest::keyClick(list(), Qt::Key_Return);
        QCOMPARE(owner_cell(3), QString("Ann"));
        QVERIFY(grid()->view()->hasFocus());
        QCOMPARE(grid()->col(), 4);
        EXPECT_NO_SURPRISES(h->t);
    }

    void saveWritesOnlyTheOwnerCodes()
    {
        // Two owners share a name so that the save has to settle which number the text "Ann"
        // stands for: 00 or 02.
        open_family({full_owner("Ann"), full_owner("Bob"), full_owner("Ann")});
        const Bytes before = bond_file();
        click_row(2);
        pick(1); // Bob
        click_row(1);
        QCOMPARE(list()->currentIndex(), 1);
        pick(0); // "Ann": two owners of that name, the higher number is written
        h->t.dialogs.expect_message(Answer::Ok);
        QTest::mouseClick(button("savebutton"), Qt::LeftButton);
        QCOMPARE(h->t.dialogs.last().text, std::string("   File Saved"));
        QCOMPARE(h->t.dialogs.last().title, std::string("EEVAULT"));
        QCOMPARE(h->t.dialogs.last().icon, Icon::Information);
        QVERIFY(!h->window->pending());

        Bytes expected = before;
        // A record is 49 bytes long with its owner code at offsets 34 and 35, so record 3 has its
        // last digit at 2 * 49 + 35 = 133. Record 4 goes from 07 to 03 although nobody touched its
        // row: a blank cell is saved as the number of owners, one past the last valid code, 02.
        // Comparing the whole file also proves that the deleted record and the marked bytes from
        // offset 36 on are unchanged.
        expected[0 * 49 + 35] = '2';                              // record 1: Ann, owner 02
        expected[2 * 49 + 35] = '1';                              // record 3: Bob
        expected[3 * 49 + 34] = '0', expected[3 * 49 + 35] = '3'; // record 4: empty cell, 3 owners
        QCOMPARE(bond_file(), expected);
        // The bonds in memory must follow the file. Index 1 here is record 3, as the deleted
        // record is not in the list.
        QCOMPARE(h->d.program.bonds[0].owner, std::string("02"));
        QCOMPARE(h->d.program.bonds[1].owner, std::string("01"));
        QCOMPARE(h->d.program.bonds[2].owner, std::string("03"));
        // The assignment is the change Edit, Undo puts back, every record byte for byte.
        QVERIFY(h->d.program.last_change);
        QCOMPARE(h->d.program.last_change->what(), std::string("owner assignment"));
        // Undo has to restore the codes in memory as well as the file, hence the check of both.
        QVERIFY(h->d.program.undo_last_change());
        QCOMPARE(bond_file(), before);
        QCOMPARE(h->d.program.bonds[0].owner, std::string("01"));
        EXPECT_NO_SURPRISES(h->t);
    }

    void aFailedWriteKeepsTheChoicesPending()
    {
        open_family({full_owner("Ann"), full_owner("Bob")});
        // This must come after open_family, because it reopens the file under the name the program
        // has by then and puts it in place of program.bond_file. The program owns the faulty file;
        // f is only a borrowed pointer to steer it.
        ee::test::FaultyFile *f = h->d.make_bond_file_faulty();
        QVERIFY(f);
        f->fail_write_from(1);
        click_row(2);
        pick(1);
        h->t.dialogs.expect_message(Answer::Ok);
        QTest::mouseClick(button("savebutton"), Qt::LeftButton);
        const std::string m = h->t.dialogs.last().text;
        QVERIFY2(m.find("The owner changes were not all saved.") == 0, m.c_str());
        QCOMPARE(h->t.dialogs.last().icon, Icon::Stop);
        // After the failure the grid still shows Bob and the choice is still pending, while the
        // bond in memory keeps its old code 00, in step with what the file holds.
        QVERIFY(h->window->pending());
        QCOMPARE(owner_cell(2), QString("Bob"));
        QCOMPARE(h->d.program.bonds[1].owner, std::string("00"));
        QCOMPARE(h->d.program.bonds[0].owner, std::string("01")); // already held 01: nothing to write
        EXPECT_NO_SURPRISES(h->t);
    }

    void exitQuestion()
    {
        open_family({full_owner("Ann"), full_owner("Bob")});
        click_row(1);
        pick(0);
        // No must leave both the window and the unsaved choice as they were, so the same question
        // can be asked again below.
        h->t.dialogs.expect_message(Answer::No);
        QTest::mouseClick(button("exitbutton"), Qt::LeftButton);
        QCOMPARE(h->t.dialogs.last().title, std::string("UPDATES NOT SAVED"));
        QCOMPARE(h->t.dialogs.last().text, std::string("   Exit without saving?"));
        QVERIFY(h->window->isVisible());
        QCOMPARE(owner_cell(1), QString("Ann"));

        // Yes closes the window and drops the choice: the first bond still has 01, Bob, though its
        // cell showed Ann.
        h->t.dialogs.expect_message(Answer::Yes);
        QTest::mouseClick(button("exitbutton"), Qt::LeftButton);
        QVERIFY(!h->window->isVisible());
        QCOMPARE(h->d.program.bonds[0].owner, std::string("01"));
        EXPECT_NO_SURPRISES(h->t);
    }

    void listTakesTheLabelColour()
    {
        // The colour has to be in the settings before open_family opens the window. The value
        // keeps blue in its highest byte, so 0xFF0000 is expected as QColor(0, 0, 255), not as
        // red.
        Settings s = h->d.program.settings;
        s.label_color = 0xFF0000; // Lt Blue
        h->d.write_settings(s);
        open_family({full_owner("Ann")});
        const QPalette p = list()->palette();
        QCOMPARE(p.color(QPalette::Active, QPalette::Text), QColor(0, 0, 255));
        QCOMPARE(p.color(QPalette::Active, QPalette::Base), QColor(255, 255, 255));
        QCOMPARE(h->find<QLabel>("Label3")->palette().color(QPalette::Active, QPalette::WindowText),
                 QColor(0, 0, 255));
        EXPECT_NO_SURPRISES(h->t);
    }
};

// Supplies main with a QApplication, which widgets need. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAssignOwnersWindow)
#include "test_assign_owners_window.moc"
