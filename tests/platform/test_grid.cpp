/*
 * Exercises a grid widget that holds a table of texts and shows it through a Qt table view.
 * Callers address cells by grid row and column, counted from 0 with headings included, while the
 * model behind the view leaves fixed rows and columns out and serves them as header data. Much of
 * the testing is therefore about the shift between the two: with one fixed row, grid row 3 is
 * model row 2. The view follows the current cell with some delay, so tests wait for it before they
 * rely on it.
 */
#include "platform/grid.h"
#include "platform/qt_controls.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

using namespace ee::platform;

// Each test starts from a new grid without rows, columns or headings set by another test, because
// init and cleanup run around every one.
class TestGrid : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void resizing_keeps_the_cells_that_remain();
    void cells_outside_the_grid_are_empty_and_ignore_writes();
    void current_cell_reads_and_writes_and_is_selected();
    void fixed_row_and_column_are_headings_that_cannot_be_selected();
    void fixed_cells_stay_addressable();
    // Qt Test pairs this slot with alignment_codes by its _data suffix and runs that test once for
    // each row it adds.
    void alignment_codes_data();
    void alignment_codes();
    void click_names_the_clicked_cell();
    void keyboard_moves_the_current_cell();
    void sizes_are_in_twips();
    void tall_heading_row_sets_the_header_height();
    void colours_come_from_bgr_values();
    void key_and_focus_signals();
    void disabled_grid_takes_no_clicks();
    void fills_a_large_grid();
    void whole_table_at_once();

private:
    Grid *grid = nullptr;
};

void TestGrid::init()
{
    // Made without a parent, so nothing else deletes it and cleanup must.
    grid = new Grid;
    grid->setObjectName("Grid1");
    grid->resize(640, 400);
}

void TestGrid::cleanup()
{
    delete grid;
    // Cleared so that no dangling pointer is left between tests.
    grid = nullptr;
}

void TestGrid::resizing_keeps_the_cells_that_remain()
{
    grid->set_rows(3);
    grid->set_cols(3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid->set_text(r, c, QString("%1,%2").arg(r).arg(c));
    // Growing keeps the cells already there and adds empty ones at the bottom and the right.
    grid->set_rows(5);
    grid->set_cols(4);
    QCOMPARE(grid->rows(), 5);
    QCOMPARE(grid->cols(), 4);
    QCOMPARE(grid->text(2, 2), QString("2,2"));
    QCOMPARE(grid->text(0, 1), QString("0,1"));
    QCOMPARE(grid->text(4, 3), QString());
    QCOMPARE(grid->text(1, 3), QString());

    // Shrinking to 2 by 2 and growing back to 3 by 3 shows whether the cells cut off were really
    // dropped or merely hidden.
    grid->set_rows(2);
    grid->set_cols(2);
    grid->set_rows(3);
    grid->set_cols(3);
    QCOMPARE(grid->text(1, 1), QString("1,1"));
    QCOMPARE(grid->text(2, 2), QString()); // cut off and added again: empty
    QCOMPARE(grid->text(1, 2), QString());
    // No row or column is fixed here, so the model counts equal the grid counts.
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(grid->model()->columnCount(), 3);
}

void TestGrid::cells_outside_the_grid_are_empty_and_ignore_writes()
{
    grid->set_rows(2);
    grid->set_cols(2);
    // Writes outside the grid must neither fail nor enlarge it.
    grid->set_text(5, 0, "x");
    grid->set_text(0, -1, "x");
    QCOMPARE(grid->text(5, 0), QString());
    QCOMPARE(grid->text(-1, -1), QString());
    // Row and column are checked separately: row 7 of 2 is refused and the row stays 0, while
    // column 1 is accepted.
    grid->set_row(7); // ignored
    grid->set_col(1);
    QCOMPARE(grid->row(), 0);
    QCOMPARE(grid->col(), 1);
    // A negative count is taken as 0. The current cell then has no text to give, and reading it
    // returns an empty string.
    grid->set_rows(-4);
    QCOMPARE(grid->rows(), 0);
    QCOMPARE(grid->text(), QString());
    // One heading row is the most the grid keeps, so 3 becomes 1, even while the grid has no rows.
    grid->set_fixed_rows(3);
    QCOMPARE(grid->fixed_rows(), 1);
}

void TestGrid::current_cell_reads_and_writes_and_is_selected()
{
    grid->set_rows(10);
    grid->set_cols(4);
    grid->set_fixed_rows(1);
    // The current cell is set in two steps, row and then column; the set_text and text that take
    // no position work on it.
    grid->set_row(3);
    grid->set_col(2);
    grid->set_text("$77.24");
    QCOMPARE(grid->text(3, 2), QString("$77.24"));
    QCOMPARE(grid->text(), QString("$77.24"));
    // Grid cell (3, 2) is model cell (2, 2), since one row is fixed and no column is. The
    // comparison is retried because the view may take up the new current cell later.
    QTRY_COMPARE(grid->view()->currentIndex(), grid->model()->index(2, 2));
    QVERIFY(grid->view()->selectionModel()->isSelected(grid->model()->index(2, 2)));
    QCOMPARE(grid->view()->model()->data(grid->model()->index(2, 2)).toString(), QString("$77.24"));
}

void TestGrid::fixed_row_and_column_are_headings_that_cannot_be_selected()
{
    grid->set_rows(21);
    grid->set_cols(13);
    grid->set_fixed_rows(1);
    grid->set_fixed_cols(1);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid));
    QVERIFY(grid->view()->horizontalHeader()->isVisible());
    QVERIFY(grid->view()->verticalHeader()->isVisible());
    // One heading row and one heading column are taken off, so 21 by 13 becomes 20 by 12.
    QCOMPARE(grid->model()->rowCount(), 20);
    QCOMPARE(grid->model()->columnCount(), 12);
    // view_index takes grid positions and gives an invalid index for a heading cell, as the view
    // has no cell for it.
    QVERIFY(!grid->model()->view_index(0, 3).isValid());
    QVERIFY(!grid->model()->view_index(4, 0).isValid());

    // A click on a heading selects nothing and names no cell.
    QSignalSpy clicks(grid, &Grid::cell_clicked);
    QHeaderView *top = grid->view()->horizontalHeader();
    // A header receives the mouse in its viewport. The point is 5 pixels inside the left edge of
    // section 2, which is grid column 3 here.
    QTest::mouseClick(top->viewport(), Qt::LeftButton, {}, QPoint(top->sectionViewportPosition(2) + 5, 5));
    QCOMPARE(clicks.count(), 0);
    QVERIFY(grid->view()->selectionModel()->selectedIndexes().isEmpty());

    // A fixed cell made current is written but not highlighted.
    grid->set_row(0);
    grid->set_col(0);
    grid->set_text("YEAR");
    // Lets a pending update of the selection run first; without the wait the check could pass
    // before the highlight had a chance to appear.
    QTest::qWait(1);
    QVERIFY(grid->view()->selectionModel()->selectedIndexes().isEmpty());

    // With no fixed row left, the heading text YEAR turns into an ordinary cell and keeps its
    // place at (0, 0).
    grid->set_fixed_rows(0);
    grid->set_fixed_cols(0);
    QVERIFY(!grid->view()->horizontalHeader()->isVisible());
    QCOMPARE(grid->model()->rowCount(), 21);
    QCOMPARE(grid->text(0, 0), QString("YEAR"));
}

void TestGrid::fixed_cells_stay_addressable()
{
    grid->set_rows(3);
    grid->set_cols(3);
    grid->set_fixed_rows(1);
    grid->set_fixed_cols(1);
    grid->set_row(0);
    grid->set_col(2);
    grid->set_text("Issue Year");
    grid->set_row(2);
    grid->set_col(0);
    grid->set_text("1996");
    QCOMPARE(grid->text(0, 2), QString("Issue Year"));
    auto *m = grid->model();
    // Header sections count from the first cell that is not fixed, so grid column 2 is section 1,
    // and below, grid row 2 is section 1 as well.
    QCOMPARE(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Issue Year"));
    QCOMPARE(m->headerData(1, Qt::Vertical, Qt::DisplayRole).toString(), QString("1996"));
}

void TestGrid::alignment_codes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("horizontal");
    QTest::newRow("left") << 0 << int(Qt::AlignLeft);
    QTest::newRow("right") << 1 << int(Qt::AlignRight);
    QTest::newRow("centred") << 2 << int(Qt::AlignHCenter);
    // A code outside the known ones falls back to left alignment.
    QTest::newRow("unknown") << 7 << int(Qt::AlignLeft);
}

void TestGrid::alignment_codes()
{
    QFETCH(int, code);
    QFETCH(int, horizontal);
    grid->set_rows(3);
    grid->set_cols(3);
    grid->set_fixed_rows(1);
    // Cells and headings have separate alignments, so both are set to the same code and checked.
    grid->set_col_alignment(2, code);
    grid->set_fixed_alignment(2, code);
    auto *m = grid->model();
    // Model row 0 is grid row 1, the first below the heading; the column number is the same in
    // both, as no column is fixed.
    const int cell = m->data(m->index(0, 2), Qt::TextAlignmentRole).toInt();
    const int heading = m->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
    // The mask takes out the vertical flags that the alignment value may also hold.
    QCOMPARE(cell & int(Qt::AlignHorizontal_Mask), horizontal);
    QCOMPARE(heading & int(Qt::AlignHorizontal_Mask), horizontal);
    // Column 1 was never given a code, so it shows that the setting stays within its own column.
    QCOMPARE(m->data(m->index(0, 1), Qt::TextAlignmentRole).toInt() & int(Qt::AlignHorizontal_Mask),
             int(Qt::AlignLeft));
    // The unknown code is not kept either: 7 reads back as 0.
    QCOMPARE(grid->col_alignment(2), code <= 2 ? code : 0);
}

void TestGrid::click_names_the_clicked_cell()
{
    grid->set_rows(6);
    grid->set_cols(4);
    grid->set_fixed_rows(1);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid));
    QSignalSpy clicks(grid, &Grid::cell_clicked);
    // The position of a cell is known once the grid is shown and laid out, so this comes after the
    // wait.
    const QRect r = grid->view()->visualRect(grid->model()->index(2, 3)); // grid cell (3, 3)
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(clicks.count(), 1);
    // The signal carries the grid row and then the grid column, not the model position (2, 3), and
    // the clicked cell becomes the current one.
    QCOMPARE(clicks.at(0).at(0).toInt(), 3);
    QCOMPARE(clicks.at(0).at(1).toInt(), 3);
    QCOMPARE(grid->row(), 3);
    QCOMPARE(grid->col(), 3);
}

void TestGrid::keyboard_moves_the_current_cell()
{
    grid->set_rows(6);
    grid->set_cols(4);
    grid->set_fixed_rows(1);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid));
    grid->set_row(1);
    grid->set_col(1);
    // The view must have caught up before the key is sent, because Down moves from the view's own
    // current index.
    QTRY_COMPARE(grid->view()->currentIndex(), grid->model()->index(0, 1));
    QTest::keyClick(grid->view(), Qt::Key_Down);
    // A move made in the view comes back to the grid with the heading row added: model row 1 is
    // grid row 2.
    QCOMPARE(grid->row(), 2);
    QCOMPARE(grid->col(), 1);
}

void TestGrid::sizes_are_in_twips()
{
    grid->set_rows(4);
    grid->set_cols(3);
    grid->set_fixed_cols(1);
    // There are 1440 twips to an inch, so this column is as many pixels wide as the logical DPI:
    // 96 at 96 DPI.
    grid->set_col_width(2, 1440);
    grid->set_row_height(3, 720);
    QCOMPARE(grid->col_width(2), 1440);
    QCOMPARE(grid->row_height(3), 720);
    QCOMPARE(grid->view()->columnWidth(1), grid->logicalDpiX());
    // Half an inch, 720 twips, with halves rounded up: 48 pixels at 96 DPI and 49 at 97.
    QCOMPARE(grid->view()->rowHeight(3), (grid->logicalDpiY() + 1) / 2);
    grid->set_col_width(0, 1440); // the heading column
    // The heading column is not a view column, so its width shows up as the width of the vertical
    // header.
    QCOMPARE(grid->view()->verticalHeader()->sizeHint().width(), grid->logicalDpiX());
    // Fixing or freeing the heading column keeps every column's width.
    grid->set_fixed_cols(0);
    // Once column 0 is freed, view and grid columns have the same numbers, and the width that was
    // checked at view column 1 is found at 2.
    QCOMPARE(grid->view()->columnWidth(0), grid->logicalDpiX());
    QCOMPARE(grid->view()->columnWidth(2), grid->logicalDpiX());
    QCOMPARE(grid->view()->rowHeight(3), (grid->logicalDpiY() + 1) / 2);
}

void TestGrid::tall_heading_row_sets_the_header_height()
{
    grid->set_rows(5);
    grid->set_cols(3);
    grid->set_fixed_rows(1);
    // At 96 DPI, 500 twips are about 33 pixels and the column below is 40 pixels wide, so a text
    // such as Issue Month needs the height for a second line.
    grid->set_row_height(0, 500);
    grid->set_col_width(1, 600);
    grid->set_text(0, 1, "Issue Month");
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid));
    QCOMPARE(grid->view()->horizontalHeader()->height(), grid->twips_to_y(500));
    // The heading has to have room for two lines of text in the grid's font.
    QVERIFY(grid->twips_to_y(500) >= 2 * grid->fontMetrics().height());
}

void TestGrid::colours_come_from_bgr_values()
{
    // The value is read as blue, green, red from the high byte down: 0xFFFF00 has full blue and
    // green and no red, which gives cyan.
    QCOMPARE(qt_colour(0xFFFF00), QColor(0, 255, 255)); // Lt Cyan
    QCOMPARE(qt_colour(0x0000FF), QColor(255, 0, 0));   // Lt Red
    QCOMPARE(qt_colour(0x800000), QColor(0, 0, 128));   // Blue
    grid->set_back_colour(0xFFFF00);
    grid->set_fore_colour(0x000080);
    QCOMPARE(grid->view()->palette().color(QPalette::Base), QColor(0, 255, 255));
    QCOMPARE(grid->view()->palette().color(QPalette::Text), QColor(128, 0, 0));
    // The getter returns the number as it was set, not one converted to Qt's order.
    QCOMPARE(grid->back_colour(), 0xFFFF00u);
}

void TestGrid::key_and_focus_signals()
{
    grid->set_rows(3);
    grid->set_cols(3);
    QSignalSpy focus(grid, &Grid::focus_received);
    QSignalSpy keys(grid, &Grid::key_pressed);
    grid->show();
    grid->activateWindow();
    // A widget gets the focus only in an active window, so activation is awaited, not just
    // exposure.
    QVERIFY(QTest::qWaitForWindowActive(grid));
    grid->setFocus();
    // At least one, because activating the window can bring a focus event of its own besides the
    // one from setFocus.
    QTRY_VERIFY(focus.count() >= 1);
    // The key is sent to the inner view, where typing lands, and the grid has to pass it on
    // exactly once.
    QTest::keyClick(grid->view(), Qt::Key_F1);
    QCOMPARE(keys.count(), 1);
    QCOMPARE(keys.at(0).at(0).toInt(), int(Qt::Key_F1));
}

void TestGrid::disabled_grid_takes_no_clicks()
{
    grid->set_rows(4);
    grid->set_cols(2);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid));
    // Disabling the grid disables the view inside it as well, so the click sent to the view's
    // viewport names no cell.
    grid->setEnabled(false);
    QSignalSpy clicks(grid, &Grid::cell_clicked);
    const QRect r = grid->view()->visualRect(grid->model()->index(1, 1));
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(clicks.count(), 0);
}

void TestGrid::fills_a_large_grid()
{
    // The bond value report of a large file: 33,000 rows of 8 columns, filled the way
    // the windows do it, cell by cell through the current cell.
    grid->show();
    // The grid is already visible while it is filled, so the cost of keeping the view up to date
    // is part of the test.
    grid->set_rows(33000);
    grid->set_cols(8);
    grid->set_fixed_rows(1);
    for (int r = 0; r < 33000; ++r) {
        grid->set_row(r);
        for (int c = 0; c < 8; ++c) {
            grid->set_col(c);
            // Each cell gets its own number, r * 8 + c, so a misplaced write would show; the last
            // one is 32999 * 8 + 7 = 263999.
            grid->set_text(QString::number(r * 8 + c));
        }
    }
    QCOMPARE(grid->text(32999, 7), QString::number(32999 * 8 + 7));
    QCOMPARE(grid->model()->rowCount(), 32999);
    // Scrolling to the end and letting events run makes the view deal with the last rows too.
    grid->view()->scrollToBottom();
    QTest::qWait(1);
}

void TestGrid::whole_table_at_once()
{
    grid->set_rows(6);
    grid->set_cols(3);
    // Widths, alignments, the fixed row and the current cell are set first, to see what survives
    // the replacement of the table.
    grid->set_col_width(1, 2000);
    grid->set_col_alignment(2, kAlignRight);
    grid->set_fixed_rows(1);
    grid->set_row(4);
    grid->set_col(2);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid));
    QSignalSpy resets(grid->model(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(grid->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy headings(grid->model(), &QAbstractItemModel::headerDataChanged);
    // Row-major UTF-8 texts; the last row is short and its missing cells are empty.
    grid->set_table(3, 3, {"Serial", "Month", "Year", "Q1", "JAN", "1990", "Q2 \xc3\xa9"});
    // The view hears of the new table through a single model reset, with no signals for separate
    // cells or headings.
    QCOMPARE(resets.count(), 1);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(headings.count(), 0);
    QCOMPARE(grid->rows(), 3);
    QCOMPARE(grid->cols(), 3);
    // The current row was 4 and the new last row is 2, so it is pulled back to 2; column 2 still
    // exists and stays.
    QCOMPARE(grid->row(), 2); // the current cell stays inside the grid, and is shown
    QCOMPARE(grid->col(), 2);
    QTRY_COMPARE(grid->view()->currentIndex(), grid->model()->index(1, 2));
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Month"));
    QCOMPARE(grid->model()->data(grid->model()->index(1, 0), Qt::DisplayRole).toString(),
             QString::fromUtf8("Q2 \xc3\xa9"));
    QCOMPARE(grid->text(1, 2), QString("1990"));
    // Seven texts fill nine places: the seventh is cell (2, 0), which leaves (2, 1) and (2, 2)
    // empty.
    QCOMPARE(grid->text(2, 1), QString());
    // Sizes and alignments set before stay.
    QCOMPARE(grid->col_width(1), 2000);
    QCOMPARE(grid->view()->horizontalHeader()->sectionSize(1), grid->twips_to_x(2000));
    QCOMPARE(grid->col_alignment(2), int(kAlignRight));
    // The cell-by-cell operations go on from there.
    grid->set_row(2);
    grid->set_col(1);
    grid->set_text("FEB");
    QCOMPARE(grid->text(2, 1), QString("FEB"));
    // The replacement above sent no dataChanged, so this one signal belongs to the single cell
    // written.
    QCOMPARE(changes.count(), 1);
    // Counts are clamped as set_rows clamps them.
    grid->set_table(-5, 2, {"x"});
    // A row count of -5 is taken as 0, and the text handed over has no cell to go to.
    QCOMPARE(grid->rows(), 0);
    QCOMPARE(grid->text(0, 0), QString());
}

// Supplies main with a QApplication, without which no widget can be made.
QTEST_MAIN(TestGrid)
#include "test_grid.moc"
