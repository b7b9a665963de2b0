// The inventory window on the offscreen platform, through its controls: the table over the
// model, the filter box and Ctrl+F, sorting by a heading, the totals, copy, CSV export and
// the double click that chooses a bond.

#include "reports/inventory_window.h"

#include "core/file_io.h"
#include "platform/testing/test_services.h"
#include "tests/support/maturity_fixture.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace ee;

// Drives a real window by sending key and mouse events to widgets found by object name, then reads
// the results back through the table's model, the labels, the clipboard and the written files.
// Each private slot is a test with its own directory, program, scripted services and window, so no
// filter, sort or selection carries over. Answers for file choosers and message boxes have to be
// queued before the click that needs them.
class TestInventoryWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDir> dir;
    std::unique_ptr<Program> p;
    std::unique_ptr<platform::TestServices> t;
    std::unique_ptr<platform::Services> s;
    // Declared last, so it is destroyed before the program and the services it was built on.
    std::unique_ptr<InventoryWindow> w;

    // findChild matches type and object name together and returns null when either differs;
    // callers dereference the result directly.
    template <class T> T *find(const char *name) const { return w->findChild<T *>(name); }
    QTableView *table() const { return find<QTableView>("inventory_table"); }
    // Rows count in the order now on screen, after filter and sort, not in file order.
    QString cell(int row, int col) const { return table()->model()->index(row, col).data().toString(); }
    QString totals() const { return find<QLabel>("inventory_totals")->text(); }

private slots:
    void init()
    {
        dir = std::make_unique<test::TempDir>("eevault-inventory-window-");
        p = std::make_unique<Program>(dir->path());
        QVERIFY(test::open_maturity_files(*p));
        p->set_today(test::kMaturityToday);
        t = std::make_unique<platform::TestServices>();
        s = std::make_unique<platform::Services>(t->services());
        w = std::make_unique<InventoryWindow>(*p, *s);
        w->show();
        // Clicks and focus checks need a window that is on screen and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    void cleanup()
    {
        // The window goes first, so the checks below also cover whatever closing it asks for.
        w.reset();
        QVERIFY(t->dialogs.unexpected().empty());
        QVERIFY(t->files.unexpected().empty());
    }

    void shows_every_live_bond_and_their_totals()
    {
        QCOMPARE(w->objectName(), QString("inventory"));
        QCOMPARE(table()->model()->rowCount(), 9);
        QCOMPARE(table()->model()->columnCount(), 11);
        QCOMPARE(table()->model()->headerData(4, Qt::Horizontal).toString(), QString("Value"));
        QCOMPARE(cell(0, 0), QString("L100000001EE"));
        QCOMPARE(cell(0, 4), QString("$59.53"));
        QVERIFY(totals().startsWith("9 bonds shown  Value $"));
        QCOMPARE(find<QLabel>("inventory_totals")->accessibleDescription(), totals());
    }

    void the_filter_and_a_heading_click()
    {
        // Sent to the window rather than the box, so the focus must come from the shortcut.
        QTest::keyClick(w.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(find<QLineEdit>("inventory_filter")->hasFocus());
        QTest::keyClicks(find<QLineEdit>("inventory_filter"), "stopped earning");
        QCOMPARE(table()->model()->rowCount(), 3);
        QVERIFY(totals().startsWith("3 bonds shown"));
        // A click on "Denom" sorts by it; a second the other way.
        QHeaderView *header = table()->horizontalHeader();
        // Middle of the "Denom" heading (column 2), in the viewport coordinates that the clicks
        // below use.
        const int x = header->sectionViewportPosition(2) + header->sectionSize(2) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        const QString first = cell(0, 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        QVERIFY(cell(0, 2) != first);
        // The $5,000 bond sorts to one end of the three rows, so this holds whichever direction
        // came first.
        QCOMPARE(QStringList({cell(0, 2), cell(2, 2)}).contains("$5,000"), true);
    }

    void copy_and_export()
    {
        table()->selectRow(1);
        QTest::mouseClick(find<QPushButton>("inventory_copy"), Qt::LeftButton);
        const QString copied = QApplication::clipboard()->text();
        QVERIFY(copied.startsWith("Serial\tSeries\t"));
        QCOMPARE(copied.count("\r\n"), 2); // the heading and the selected bond
        QVERIFY(copied.contains("C100000002EE"));

        const auto csv = dir->path() / "family.csv";
        t->files.expect(csv);
        t->dialogs.expect_message(platform::Answer::Ok);
        QTest::mouseClick(find<QPushButton>("inventory_export"), Qt::LeftButton);
        auto written = read_whole_file(csv);
        QVERIFY(written);
        QVERIFY(written->starts_with("Serial,Series,Denom,"));
        // One heading and nine bonds: the row still selected from the copy does not narrow the
        // export.
        QCOMPARE(std::count(written->begin(), written->end(), '\n'), 10);
        QCOMPARE(t->files.requests.back().kind, platform::ScriptedFileChooser::Request::Kind::Save);
        QCOMPARE(t->files.requests.back().start_dir.filename().string(), std::string("FAMILY.csv"));
        // Never over one of the program's own files.
        t->files.expect(dir->path() / "FAMILY.BND");
        t->dialogs.expect_message(platform::Answer::Ok);
        // Read before the click, to show afterwards that the refusal left the bond file byte for
        // byte the same.
        const std::string before = read_whole_file(dir->path() / "FAMILY.BND").value();
        QTest::mouseClick(find<QPushButton>("inventory_export"), Qt::LeftButton);
        QVERIFY(t->dialogs.last().text.find("was not written") != std::string::npos);
        QCOMPARE(read_whole_file(dir->path() / "FAMILY.BND").value(), before);
    }

    void a_double_click_chooses_the_bond()
    {
        QTest::keyClicks(find<QLineEdit>("inventory_filter"), "x1");
        QCOMPARE(table()->model()->rowCount(), 1);
        // Lets pending layout finish, so that visualRect gives the row's place after filtering.
        QCoreApplication::processEvents();
        const QRect r = table()->visualRect(table()->model()->index(0, 0));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, r.center()); // a double click's first
        QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(w->result(), int(QDialog::Accepted));
        // A failed QVERIFY leaves the slot, so a negative index never reaches the lookup below.
        QVERIFY(w->chosen_bond() >= 0);
        // The result indexes the program's bonds, not the table: the bond sits in row 0 here only
        // because of the filter.
        QCOMPARE(QString::fromStdString(p->bonds[w->chosen_bond()].serial).trimmed(), QString("X100000010EE"));
    }
};

QTEST_MAIN(TestInventoryWindow)
#include "test_inventory_window.moc"
