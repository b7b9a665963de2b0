/*
 * Drives GridWindow, the dialog that shows a listed report, through its real widgets, looked up by
 * object name. A test starts from a new Program with a filled rate table and held and sold bonds,
 * lists a report from it and hands that to the window; what the window then does is read from its
 * widgets and from the recording services, which keep help topics, beeps, dialogs, printed pages
 * and opened windows. Program data that shapes a report must be set before the report is listed.
 * Two tests start one step earlier, from the GO button of ReportWindow.
 */
#include "grid_fixture.h"
#include "platform/grid.h"
#include "platform/testing/test_services.h"
#include "reports/grid_window.h"
#include "reports/report_window.h"
#include "tests/support/maturity_fixture.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QValueAxis>
#include <QtTest>

#include <memory>

using namespace ee;
using platform::Answer;
using platform::Icon;
using reports::Control;
using reports::ReportKind;

namespace {

// The chart the chart module made, as Qt Charts has it.
QChart *chart_of(const GridWindow &w)
{
    // Null until the chart widget exists, so that callers can poll this function while the window
    // is still building it.
    auto *view = w.chart() ? w.chart()->findChild<QChartView *>("chartview") : nullptr;
    return view ? view->chart() : nullptr;
}

QLineSeries *series_named(const GridWindow &w, const char *name)
{
    // Needs a finished chart: chart_of() is used without a null check, so wait for it with
    // QTRY_VERIFY first.
    for (QAbstractSeries *s : chart_of(w)->series())
        if (s->name() == QLatin1String(name))
            return qobject_cast<QLineSeries *>(s);
    return nullptr;
}

QValueAxis *axis_of(const GridWindow &w, Qt::Orientation o)
{
    // Takes the first axis of that orientation, and gives null when there is none or it is not a
    // value axis.
    const QList<QAbstractAxis *> axes = chart_of(w)->axes(o);
    return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis *>(axes.first());
}

} // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each one and around
// each data row of help_topic_by_kind(). The helpers stay outside that section so that they are
// not run as tests.
class TestGridWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Program> program;
    std::unique_ptr<platform::TestServices> t;
    std::unique_ptr<platform::Services> services;

    // The report is a snapshot taken here, so bonds, settings or printer state that should affect
    // it must be changed before the call. The window is given *program and *services and must not
    // outlive them; the tests hold it in a local variable.
    std::unique_ptr<GridWindow> open_window(ReportKind kind)
    {
        auto w = std::make_unique<GridWindow>(*program, *services,
                                              reports::testing::listed_report(*program, kind));
        w->show();
        return w;
    }
    template <class W = QWidget> static W *child(GridWindow &w, const char *name)
    {
        // Null when no child has both this name and this type. The default QWidget is enough for
        // checks of visibility and position.
        return w.findChild<W *>(name);
    }
    // Where the month column k (0..5) of the value grid starts, in the window.
    static int column_x(GridWindow &w, int k)
    {
        // The first four columns hold the serial number, issue month, issue year and denomination,
        // so month k is grid column 4 + k. The header's position is relative to the viewport and
        // is mapped to the window to be comparable with a label's x.
        QTableView *view = w.grid()->view();
        return view->viewport()
            ->mapTo(&w, QPoint(view->horizontalHeader()->sectionViewportPosition(4 + k), 0))
            .x();
    }
    static void expect_totals_aligned(GridWindow &w)
    {
        // The labels count from 1, so k = 0 checks col1tot against grid column 4. A label's x and
        // y are relative to its parent, which is why the comparison needs labels placed directly
        // in the window. A failed check leaves only this helper, not the test that called it.
        for (int k = 0; k < 6; ++k) {
            auto *l = child<QLabel>(w, qPrintable(QString("col%1tot").arg(k + 1)));
            QVERIFY(l);
            QVERIFY(!l->isHidden());
            QCOMPARE(l->x(), column_x(w, k));
            QVERIFY(l->y() > w.grid()->geometry().bottom());
        }
    }

private slots:
    void init()
    {
        // Held and sold bonds go into one list, and each report picks its own: the value report
        // has four bond rows and the sold report starts with S1. The services are taken from t, so
        // t has to be created first.
        program = std::make_unique<Program>();
        reports::testing::fill_table(*program);
        std::vector<Bond> bonds = reports::testing::four_bonds();
        for (const Bond &b : reports::testing::three_sold())
            bonds.push_back(b);
        reports::testing::set_bonds(*program, bonds);
        t = std::make_unique<platform::TestServices>();
        services = std::make_unique<platform::Services>(t->services());
    }
    void cleanup()
    {
        // A dialog that no test announced fails the test here, as does a busy pointer that was set
        // and not taken back.
        QVERIFY2(t->dialogs.unexpected().empty(),
                 t->dialogs.unexpected().empty() ? "" : t->dialogs.unexpected().front().c_str());
        QCOMPARE(t->dialogs.busy_depth, 0);
        services.reset();
    }

    void value_report_shows_the_logic()
    {
        auto w = open_window(ReportKind::ViewValue);
        QCOMPARE(w->objectName(), QString("GRIDFRM"));
        QCOMPARE(w->windowTitle(), QString("BOND VALUE REPORT"));
        platform::Grid *grid = child<platform::Grid>(*w, "Grid1");
        QVERIFY(grid);
        const reports::GridCells &cells = w->report().grid;
        // Five rows are the headings and the four held bonds; the sold ones are left out. Ten
        // columns are the four that describe the bond and six months.
        QCOMPARE(grid->rows(), 5);
        QCOMPARE(grid->cols(), 10);
        QCOMPARE(grid->fixed_rows(), 1);
        QCOMPARE(grid->fixed_cols(), 0);
        for (int r = 0; r < cells.rows(); ++r)
            for (int c = 0; c < cells.cols(); ++c)
                QCOMPARE(grid->text(r, c), QString::fromStdString(cells.cell(r, c)));
        // Row 2 is the $1000 bond of March 1990, and column 4 the first month of the table,
        // November 1995.
        QCOMPARE(grid->text(2, 4), QString("$904.00"));
        QCOMPARE(grid->col_width(0), 1400);
        QCOMPARE(grid->row_height(0), 500);
        QCOMPARE(grid->col_alignment(1), int(platform::kAlignCentre));
        QCOMPARE(grid->col_alignment(9), int(platform::kAlignRight));
        QCOMPARE(grid->back_colour(), program->settings.grid_back_color);
        QCOMPARE(child<QLabel>(*w, "Label1")->text(), QString("BOND VALUE FOR REDEMPTION MONTHS"));
        QCOMPARE(child<QLabel>(*w, "col1tot")->text(), QString("$1092"));
        QCOMPARE(child<QLabel>(*w, "purchamt")->text(), QString("$688"));
        QCOMPARE(child<QLabel>(*w, "bondcntno")->text(), QString("4"));
        QVERIFY(child<QLabel>(*w, "totcap")->isVisible());
        // These belong to the future value report. isHidden() tells that a widget was itself
        // hidden, while isVisible() would also be false because of a hidden parent.
        for (const char *hidden :
             {"monthenter", "yearenter", "amountenter", "gobutton", "printbutton", "msglabel"})
            QVERIFY2(child(*w, hidden)->isHidden(), hidden);
        expect_totals_aligned(*w);
        // The grid's left edge and width are the design's.
        QCOMPARE(grid->x(), 0);
        // The design sizes are in twips. Converting them with the grid's own scale keeps the
        // expected pixels right whatever the screen resolution.
        QCOMPARE(grid->width(), grid->twips_to_x(9500));
        QCOMPARE(w->width(), grid->twips_to_x(9630));
    }

    void grid_follows_a_resize()
    {
        auto w = open_window(ReportKind::ViewInterest);
        platform::Grid *grid = w->grid();
        // The extra 300 by 200 pixels must go to the grid in full, and the line below it must move
        // down by the same 200.
        const QRect before = grid->geometry();
        const int totcap_top = child(*w, "totcap")->y();
        w->resize(w->width() + 300, w->height() + 200);
        QCOMPARE(grid->width(), before.width() + 300);
        QCOMPARE(grid->height(), before.height() + 200);
        QCOMPARE(child(*w, "totcap")->y(), totcap_top + 200);
        expect_totals_aligned(*w);
        // A wider column moves the totals after it.
        grid->set_col_width(3, 1600);
        // Column 3 lies left of all the month columns, so all six labels have to move, this time
        // without a resize of the window.
        expect_totals_aligned(*w);
        auto *exit = child<QPushButton>(*w, "exitbutton");
        QVERIFY(exit->geometry().right() < w->width());
        QVERIFY(exit->geometry().bottom() < w->height());
    }

    void help_topic_by_kind_data()
    {
        // The kinds are the numeric values of ReportKind, cast back in the test. Renumbering the
        // enumeration means changing this table.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("topic");
        QTest::newRow("value") << 0 << 42;
        QTest::newRow("interest") << 1 << 44;
        QTest::newRow("sold") << 2 << 46;
        QTest::newRow("future") << 3 << 48;
        QTest::newRow("maturity") << 10 << 49;
    }
    void help_topic_by_kind()
    {
        QFETCH(int, kind);
        QFETCH(int, topic);
        auto w = open_window(static_cast<ReportKind>(kind));
        // The key and the button named F1 must each ask for the topic, so it is expected twice.
        QTest::keyClick(w.get(), Qt::Key_F1);
        QTest::mouseClick(child(*w, "F1"), Qt::LeftButton);
        QCOMPARE(t->help.topics, (std::vector<int>{topic, topic}));
    }

    void label_colour_on_activation()
    {
        // Colours are stored with red in the lowest byte: 0x00FF00 is green, and 0xFF0000 is blue,
        // not red.
        program->settings.label_color = 0x00FF00; // green
        auto w = open_window(ReportKind::ViewFuture);
        for (const char *name : {"Label1", "monthlabel", "yearlabel", "amountlabel", "totcap", "bondcntcap",
                                 "purchcap", "totalbox"})
            QCOMPARE(child<QLabel>(*w, name)->palette().color(QPalette::WindowText), QColor(0, 255, 0));
        program->settings.label_color = 0xFF0000; // blue
        // Sent by hand, so that the test does not depend on a window manager activating the
        // window. Labels must take up a colour changed while the window is open.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(w.get(), &activate);
        QCOMPARE(child<QLabel>(*w, "monthlabel")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    }

    void exit_closes()
    {
        auto w = open_window(ReportKind::ViewSold);
        QCOMPARE(w->windowTitle(), QString("SOLD BOND INTEREST REPORT"));
        // Serial numbers are padded with blanks in the cells, and the comparison includes them.
        QCOMPARE(w->grid()->text(1, 0), QString("S1             "));
        QCOMPARE(w->width(), w->grid()->twips_to_x(7200));
        QTest::mouseClick(child(*w, "exitbutton"), Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Accepted));
    }

    void calc_refuses_and_recalculates()
    {
        auto w = open_window(ReportKind::ViewFuture);
        auto *month = child<QLineEdit>(*w, "monthenter");
        auto *year = child<QLineEdit>(*w, "yearenter");
        auto *amount = child<QLineEdit>(*w, "amountenter");
        auto *totcap = child<QLabel>(*w, "totcap");
        // The proposal is the month after the latest bond and half that bond's face value: a $100
        // bond of January 1996 gives 02, 1996 and 50.
        QCOMPARE(month->text(), QString("02"));
        QCOMPARE(year->text(), QString("1996"));
        QCOMPARE(amount->text(), QString("50"));
        QVERIFY(!child(*w, "printbutton")->isHidden());
        QVERIFY(totcap->isHidden());
        // Row 1 is 1995 and column 1 January, so this cell is July 1996. It must survive the
        // refused entry below.
        const QString kept = w->grid()->text(2, 7);

        month->setText("13");
        QTest::mouseClick(child(*w, "gobutton"), Qt::LeftButton);
        QVERIFY(totcap->isVisible());
        QCOMPARE(totcap->text(), QString("Invalid month"));
        // The message line sits between the grid and the input prompt.
        QVERIFY(totcap->y() > w->grid()->geometry().bottom());
        QVERIFY(totcap->geometry().bottom() < child(*w, "msglabel")->y());
        QCOMPARE(t->dialogs.beeps, 1);
        // Focus may arrive only after events are processed, hence the polling. The refused entry
        // is selected, so typing replaces it.
        QTRY_COMPARE(QApplication::focusWidget(), month);
        QCOMPARE(month->selectedText(), QString("13"));
        QCOMPARE(w->grid()->text(2, 7), kept);

        // With the month corrected and the year still valid, the check gets as far as the amount;
        // 5000 is the highest accepted.
        amount->setText("5001");
        month->setText("7");
        QTest::mouseClick(child(*w, "gobutton"), Qt::LeftButton);
        QCOMPARE(totcap->text(), QString("Invalid amount"));
        QTRY_COMPARE(QApplication::focusWidget(), amount);
        QCOMPARE(t->dialogs.beeps, 2);

        amount->setText("25");
        QTest::mouseClick(child(*w, "gobutton"), Qt::LeftButton);
        QCOMPARE(totcap->text(), QString());
        QCOMPARE(t->dialogs.beeps, 2);
        QCOMPARE(w->grid()->text(2, 7), QString("1155")); // July 1996: 1130 + 25
        // June comes before the first purchase and keeps the bonds' value alone.
        QCOMPARE(w->grid()->text(2, 6), QString("1126"));

        // The chart follows: the total of July 1996 and the purchases from there on.
        QTRY_VERIFY(chart_of(*w) != nullptr);
        // Both pointers are used again after later clicks, so a recalculation has to refill these
        // series and not replace them.
        QLineSeries *total = series_named(*w, "Projected total");
        QLineSeries *extra = series_named(*w, "Extra purchases");
        QVERIFY(total && extra);
        QCOMPARE(total->count(), 240 - 10); // from November 1995, the first month of the table
        // Month indexes count from January 1995, so July 1996 is 12 + 6 = 18. The series begins at
        // index 10, which makes it point 8, drawn at 1995 + 18 / 12 = 1996.5. The sum has a
        // fraction and is rounded for the comparison.
        QCOMPARE(qRound(total->at(18 - 10).y()), 1155);
        QCOMPARE(total->at(18 - 10).x(), 1996.5);
        // The purchases are drawn from their first month on, so the 18 months before it have no
        // points.
        QCOMPARE(extra->count(), 240 - 18);
        QCOMPARE(extra->at(0).y(), 25.0);
        amount->setText("0");
        QTest::mouseClick(child(*w, "gobutton"), Qt::LeftButton);
        QCOMPARE(extra->count(), 0);
        QCOMPARE(qRound(total->at(18 - 10).y()), 1130);
        // Purchases before the table's first month start the total with them.
        month->setText("1");
        year->setText("1995");
        amount->setText("10");
        QTest::mouseClick(child(*w, "gobutton"), Qt::LeftButton);
        // The purchases now begin at index 0, so the total has all 240 months. Bonds count only
        // from November 1995, which leaves the first point at the 10 dollars bought.
        QCOMPARE(total->count(), 240);
        QCOMPARE(total->at(0), QPointF(1995.0, 10.0));
    }

    void grid_focus_goes_to_the_amount()
    {
        auto w = open_window(ReportKind::ViewFuture);
        // Widgets get keyboard focus only in an active window, so without this wait the focus
        // might never move.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->grid()->view()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), child<QWidget>(*w, "amountenter"));
    }

    void chart_is_built_after_the_window_shows()
    {
        // Built directly because open_window() would already have shown it, and the chart must
        // still be absent before show().
        GridWindow w(*program, *services, reports::testing::listed_report(*program, ReportKind::ViewFuture));
        QVERIFY(w.chart() == nullptr);
        w.show();
        QTRY_VERIFY(chart_of(w) != nullptr);
        QVERIFY(w.chart()->isVisible());
        QVERIFY(w.chart()->geometry().left() > w.grid()->geometry().right());
        QValueAxis *years = axis_of(w, Qt::Horizontal);
        QValueAxis *dollars = axis_of(w, Qt::Vertical);
        QVERIFY(years && dollars);
        // The 240 months from January 1995 span twenty years, so the axis ends at 2015, just after
        // the last point, December 2014.
        QCOMPARE(years->min(), 1995.0);
        QCOMPARE(years->max(), 2015.0);
        QCOMPARE(dollars->labelFormat(), QString("$%.0f"));
        // The amount field holds a proposal, but nothing is added to the projection until the
        // calculation is asked for.
        QCOMPARE(series_named(w, "Extra purchases")->count(), 0);
        const int height = w.chart()->height();
        w.resize(w.width() + 200, w.height() + 100);
        QCOMPARE(w.chart()->height(), height + 100);
    }

    void print_sends_the_projection()
    {
        auto w = open_window(ReportKind::ViewFuture);
        QTest::mouseClick(child(*w, "printbutton"), Qt::LeftButton);
        QCOMPARE(t->printer.documents().size(), std::size_t(1));
        QCOMPARE(t->printer.documents()[0].font_name, program->settings.printer_font_name);
        // The expected lines are made from the window's own report and the program's date, so this
        // checks the passing on of the report and not its wording.
        QCOMPARE(QString::fromStdString(t->printer.text()),
                 QString::fromStdString(
                     reports::print_lines_text(reports::future_print_lines(w->report(), program->today))));
        QCOMPARE(t->dialogs.busy_calls, 1);
        QVERIFY(t->dialogs.asked.empty());
        QVERIFY(child(*w, "totcap")->isHidden() ||
                qobject_cast<QLabel *>(child(*w, "totcap"))->text().isEmpty());

        // Written to a PDF file by a printer that writes files: the message line says where.
        t->printer.writes_file = "/tmp/eevault-report-20261224-113445.pdf";
        QTest::mouseClick(child(*w, "printbutton"), Qt::LeftButton);
        QVERIFY(t->dialogs.asked.empty());
        auto *totcap = qobject_cast<QLabel *>(child(*w, "totcap"));
        QVERIFY(!totcap->isHidden());
        QCOMPARE(totcap->text(),
                 QString("Future Value Report written to /tmp/eevault-report-20261224-113445.pdf."));
        t->printer.writes_file.clear();

        t->printer.reset();
        t->printer.fail_end_line(3, {482, "Printer error: jammed"});
        // Announced before the click, since cleanup() rejects a dialog that was not expected.
        t->dialogs.expect_message(Answer::Ok);
        QTest::mouseClick(child(*w, "printbutton"), Qt::LeftButton);
        QCOMPARE(t->dialogs.asked.size(), std::size_t(1));
        QCOMPARE(t->dialogs.last().title, std::string("EEVAULT"));
        QCOMPARE(t->dialogs.last().icon, Icon::Stop);
        QCOMPARE(t->dialogs.last().text,
                 std::string("An error was encountered trying to print the Future Value "
                             "Report:\n\n\nError was Printer error: jammed"));
        QVERIFY(!t->dialogs.last().busy); // the pointer is back before the message
    }

    void no_printer_no_print_button()
    {
        // Must come before open_window(): listing the report decides whether the print button is
        // shown.
        program->printer_available = false;
        auto w = open_window(ReportKind::ViewFuture);
        QVERIFY(child(*w, "printbutton")->isHidden());
    }

    void go_in_the_report_window_opens_it()
    {
        program->bond_file_name = "FAMILY.BND";
        ReportWindow reports(*program, *services);
        reports.show();
        auto *future = reports.findChild<QRadioButton *>("Futurebutton");
        // Clicks near the left edge, where the round indicator is; the middle of a wide radio
        // button may lie outside the part that reacts.
        QTest::mouseClick(future, Qt::LeftButton, {}, QPoint(8, future->height() / 2));
        QString seen;
        // The handler stands in for running the dialog and returns its result. It runs during the
        // click on Reportbutton, so it has to be registered before that, and the local it captures
        // by reference is still alive.
        t->windows.on_open("GRIDFRM", [&](QDialog &grid) {
            grid.show();
            seen = grid.objectName() + " " + grid.windowTitle();
            if (auto *exit = grid.findChild<QPushButton *>("exitbutton"))
                exit->click();
            return grid.result();
        });
        QTest::mouseClick(reports.findChild<QPushButton *>("Reportbutton"), Qt::LeftButton);
        QCOMPARE(seen, QString("GRIDFRM BOND FUTURE VALUE REPORT"));
        QCOMPARE(t->windows.opened, std::vector<std::string>{"GRIDFRM"});
        QVERIFY(reports.isVisible());
    }

    // GO with "View Maturity Report" on the maturity tests' bonds: the bonds that have stopped
    // or stop within 12 months by final maturity, the total under the value column, the count
    // and the footnote.
    void maturity_report_from_go()
    {
        test::TempDir dir("eevault-maturity-grid-");
        program = std::make_unique<Program>(dir.path());
        QVERIFY(test::open_maturity_files(*program));
        // The date fixes the Months Left column. It falls in December 2026, so DEC 2026 gives 0,
        // JUN 2027 gives 6, and MAR 2015, 11 years and 9 months back, gives -141.
        program->set_today(test::kMaturityToday);
        ReportWindow reports(*program, *services);
        reports.show();
        auto *maturity = reports.findChild<QRadioButton *>("Maturitybutton");
        QTest::mouseClick(maturity, Qt::LeftButton, {}, QPoint(8, maturity->height() / 2));
        // The handler copies what it sees into these locals and the checks follow after the click:
        // the Qt Test macros return without a value, which a handler returning a result cannot do.
        QStringList cells;
        QString total, count, footnote;
        bool total_under_value = false, purchase_hidden = false;
        t->windows.on_open("GRIDFRM", [&](QDialog &dialog) {
            dialog.show();
            auto &w = static_cast<GridWindow &>(dialog);
            platform::Grid *grid = w.grid();
            for (int r = 0; r < grid->rows(); ++r)
                for (int c = 0; c < grid->cols(); ++c)
                    cells << grid->text(r, c);
            total = child<QLabel>(w, "col3tot")->text();
            // Index 2 means grid column 4 + 2 = 6, the Value column, so col3tot is the one total
            // label in use here.
            total_under_value = child<QLabel>(w, "col3tot")->x() == column_x(w, 2) &&
                                child<QLabel>(w, "col3tot")->isVisible() &&
                                child<QLabel>(w, "col1tot")->isHidden();
            count = child<QLabel>(w, "bondcntno")->text();
            footnote =
                child<QLabel>(w, "totcap")->isVisible() ? child<QLabel>(w, "totcap")->text() : QString();
            purchase_hidden = child(w, "purchamt")->isHidden() && child(w, "gobutton")->isHidden();
            return QDialog::Accepted;
        });
        QTest::mouseClick(reports.findChild<QPushButton *>("Reportbutton"), Qt::LeftButton);
        QCOMPARE(t->windows.opened, std::vector<std::string>{"GRIDFRM"});
        // The headings and five bonds make six rows of seven cells, stored row by row, so row r
        // starts at 7 * r.
        QCOMPARE(cells.size(), 6 * 7);
        QCOMPARE(cells.mid(4, 3), (QStringList{"Final Maturity", "Months Left", "Value"}));
        QCOMPARE(cells.mid(7, 7),
                 (QStringList{"L100000001EE   ", "MAR", "1985", "$50", "MAR 2015", "-141", "$59.53"}));
        QCOMPARE(cells.mid(14, 7),
                 (QStringList{"V100000007EE   ", "MAR", "1985", "$5000", "MAR 2015", "-141", "$5953.00"}));
        QCOMPARE(cells.mid(21, 7),
                 (QStringList{"C100000002EE   ", "DEC", "1996", "$100", "DEC 2026", "0", "$97.24"}));
        QCOMPARE(cells.mid(35, 7),
                 (QStringList{"R100000004EE   ", "JUN", "1997", "$200", "JUN 2027", "6", "No Value"}));
        // The three amounts compared above make $6109.77. The row at 28, not compared itself,
        // brings the other $195.02, and No Value adds nothing.
        QCOMPARE(total, QString("$6304.79"));
        QVERIFY(total_under_value);
        QVERIFY(purchase_hidden);
        QCOMPARE(count, QString("5"));
        QCOMPARE(footnote,
                 QString("Values for MAY 2019.  A bond earns nothing after its final maturity: cash it "
                         "or reinvest."));
        // program is a member and outlives dir, so the file is closed before the temporary
        // directory goes.
        program->close_bond_file();
    }
};

// The generated include has to stay below the class, because it needs the full declaration of a
// Q_OBJECT class defined in a source file.
QTEST_MAIN(TestGridWindow)
#include "test_grid_window.moc"
