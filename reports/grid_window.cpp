/*
 * Shows a GridReport in a Qt window and lets the user recalculate and print the projection. The
 * constructor makes one widget per Control, copies the report into them and runs the layout twice,
 * first to measure the design height and then at that size. report_ holds the state: calc and
 * print let the report functions change it, then copy the changes to the widgets. Later resizes
 * share out the space beyond the design size, and place_totals keeps the totals under their month
 * columns as the grid scrolls.
 */
#include "reports/grid_window.h"

#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/qt_controls.h"
#include "reports/loaded_chart.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <string>

namespace ee {

namespace {

using platform::to_qt;
using reports::Control;

constexpr const char *kTitle = platform::kProgramTitle;
// The heading sits above the grid; the grid starts at this top.
constexpr int kGridTop = 480;
// Height of the value, interest and sold grids, which leaves room for the totals.
constexpr int kTableGridHeight = 4260;
// The chart beside the future value grid.
constexpr int kChartGap = 120;
constexpr int kChartWidth = 5400;

// The tips of the controls whose captions say little on their own.
struct ControlTip {
    Control control;
    const char *tip;
};
constexpr ControlTip kControlTips[] = {
    {Control::monthenter, "The month of the first extra purchase, 1 to 12"},
    {Control::yearenter, "The year of the first extra purchase, within the twenty years shown"},
    {Control::amountenter,
     "The dollars you will spend on bonds each month from then on, 0 to 5000 (0 removes them)"},
    {Control::gobutton, "Add the monthly purchases to the projection (Alt+C)"},
};

} // namespace

// The help callback is handed to the base class before services_ and report_ are initialised; it
// reads them only when it is called. The report is moved in, so later changes stay within this
// window.
GridWindow::GridWindow(const Program &program, platform::Services &services, reports::GridReport report,
                       QWidget *parent)
    : FormWindow(
          "GRIDFRM", QString(), [this] { services_.help.show(report_.help_topic); }, parent),
      program_(program), services_(services), report_(std::move(report))
{
    setWindowTitle(to_qt(report_.caption));
    setSizeGripEnabled(true);

    grid_ = new platform::Grid(this);
    grid_->setObjectName("Grid1");

    // Each widget is stored at the index of its Control, which is how widget() finds it. The three
    // entries are line edits, the two buttons push buttons and the rest labels; the static_casts
    // further down depend on that choice.
    for (int i = 0; i < reports::kControlCount; ++i) {
        const auto c = static_cast<Control>(i);
        const QString name = to_qt(reports::control_name(c));
        QWidget *w = nullptr;
        if (c == Control::monthenter || c == Control::yearenter || c == Control::amountenter) {
            w = new QLineEdit(this);
        } else if (c == Control::gobutton) {
            auto *b = new QPushButton(this);
            connect(b, &QPushButton::clicked, this, &GridWindow::calc);
            w = b;
        } else if (c == Control::printbutton) {
            auto *b = new QPushButton(this);
            b->setToolTip("Print the projection (Ctrl+P)");
            connect(b, &QPushButton::clicked, this, &GridWindow::print);
            // Ctrl+P besides the caption's Alt key, while the button is there to press.
            auto *key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
            // The shortcut belongs to the window and would fire in reports that hide the button,
            // hence the test. Going through click() gives the key the same path as the mouse.
            connect(key, &QShortcut::activated, b, [b] {
                if (b->isVisible() && b->isEnabled())
                    b->click();
            });
            w = b;
        } else {
            auto *l = new QLabel(this);
            // Keeps Qt from taking a text that contains tags for rich text.
            l->setTextFormat(Qt::PlainText);
            w = l;
        }
        w->setObjectName(name);
        w->hide();
        controls_[static_cast<std::size_t>(i)] = w;
    }
    for (const ControlTip &t : kControlTips)
        controls_[static_cast<std::size_t>(t.control)]->setToolTip(t.tip);
    for (int k = 0; k < 6; ++k)
        label(reports::total_control(k))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label(Control::totalbox)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label(Control::bondcntno)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label(Control::purchamt)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label(Control::Label1)->setAlignment(Qt::AlignCenter);
    QFont heading = label(Control::Label1)->font();
    heading.setBold(true);
    label(Control::Label1)->setFont(heading);
    label(Control::msglabel)->setWordWrap(true);

    exit_ = new QPushButton("E&xit", this);
    exit_->setObjectName("exitbutton");
    connect(exit_, &QPushButton::clicked, this, &QDialog::accept);

    f1_ = help_picture(px(360));

    if (report_.layout == reports::GridLayout::Projection) {
        // The chart is drawn once the window shows, so opening the window does not wait for it.
        chart_place_ = new QWidget(this);
        chart_place_->setObjectName("chartplace");
        chart_pending_ = true;
        // As the dialog's default button, CALC is pressed by Enter in any of the entries.
        static_cast<QPushButton *>(widget(Control::gobutton))->setDefault(true);
        for (Control c : {Control::monthenter, Control::yearenter, Control::amountenter})
            static_cast<QLineEdit *>(widget(c))->setMaxLength(12);
    }

    // The grid and the texts are filled before the first layout, which reads column positions and
    // row heights from the grid's headers.
    fill_grid();
    apply_controls();
    // In the projection the grid passes the focus on to the amount entry. isHidden is asked rather
    // than isVisible, which is false for every child until the window itself shows.
    connect(grid_, &platform::Grid::focus_received, this, [this] {
        if (!widget(Control::amountenter)->isHidden())
            widget(Control::amountenter)->setFocus();
    });
    QHeaderView *header = grid_->view()->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, &GridWindow::place_totals);
    connect(grid_->view()->horizontalScrollBar(), &QScrollBar::valueChanged, this, &GridWindow::place_totals);
    // The view lays out its viewport when it shows and when it resizes; the totals follow.
    grid_->view()->viewport()->installEventFilter(this);

    const int width = px(report_.geometry.window_width) + (chart_place_ ? px(kChartGap + kChartWidth) : 0);
    // The first layout, at the design size, measures the window's height.
    design_size_ = QSize(width, 0);
    // The height of 400 is provisional. While the design height is 0 the layout ignores the
    // window's height and resizeEvent does no layout, so the calls here decide when it happens.
    resize(width, 400);
    layout_controls();
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // The minimum is cut to the screen's free area in each direction, so a small screen does not
    // get a window that cannot shrink to fit.
    setMinimumSize(screen ? design_size_.boundedTo(screen->availableGeometry().size()) : design_size_);
    resize(design_size_);
    // Called directly because Qt may hold back the resize event of a hidden window until it shows.
    layout_controls();
    // The window opener places it over the report window.
    activated();
}

// Heights go through the same horizontal conversion as widths, so a distance in twips gives the
// same pixels both ways.
int GridWindow::px(int twips) const
{
    return grid_->twips_to_x(twips); // the grid is made before anything is placed
}

QWidget *GridWindow::widget(Control c) const
{
    return controls_[static_cast<std::size_t>(c)];
}

// Gives nullptr for an entry or a button; callers use the result unchecked, so they may pass only
// controls made as labels.
QLabel *GridWindow::label(Control c) const
{
    return qobject_cast<QLabel *>(widget(c));
}

void GridWindow::fill_grid()
{
    const reports::GridCells &g = report_.grid;
    grid_->set_back_colour(report_.back_colour);
    grid_->set_fore_colour(report_.fore_colour);
    grid_->set_fixed_rows(g.fixed_rows);
    grid_->set_fixed_cols(g.fixed_cols);
    // Every cell in one go: a grid of every bond is filled without a signal per cell.
    grid_->set_table(g.rows(), g.cols(), g.cells());
    for (int c = 0; c < g.cols(); ++c) {
        const auto i = static_cast<std::size_t>(c);
        if (g.col_width[i] >= 0)
            grid_->set_col_width(c, g.col_width[i]);
        grid_->set_col_alignment(c, g.col_alignment[i]);
        grid_->set_fixed_alignment(c, g.fixed_alignment[i]);
    }
    if (g.heading_height >= 0 && g.rows() > 0)
        grid_->set_row_height(0, g.heading_height);
}

// Overwrites the entry boxes too, so what the user typed must be read before this runs, as calc()
// does.
void GridWindow::apply_controls()
{
    for (int i = 0; i < reports::kControlCount; ++i) {
        const auto c = static_cast<Control>(i);
        const reports::ControlState &s = report_.control(c);
        QWidget *w = controls_[static_cast<std::size_t>(i)];
        if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(to_qt(s.text));
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setText(to_qt(s.text));
        else if (auto *b = qobject_cast<QPushButton *>(w))
            b->setText(to_qt(s.text));
        // Scrolling is not considered here; in the table reports a layout has to follow, so that
        // place_totals hides the totals of columns out of view.
        w->setVisible(s.visible);
    }
}

void GridWindow::activated()
{
    const QColor c = platform::qt_colour(program_.settings.label_color);
    for (Control k : {Control::Label1, Control::bondcntcap, Control::purchcap, Control::totalbox,
                      Control::monthlabel, Control::yearlabel, Control::amountlabel, Control::totcap})
        platform::set_text_colour(label(k), c, platform::TextLooks::All);
}

// Works from top to bottom: design positions in twips are shifted by the extra height, and a row
// starts no higher than the end of what lies above it, so a larger font pushes rows down instead
// of overlapping them.
void GridWindow::layout_controls()
{
    const reports::GridGeometry &geo = report_.geometry;
    const bool future = report_.layout == reports::GridLayout::Projection;
    // The space beyond the design size, 0 while that size is still being measured. It does not go
    // below 0: a window smaller than the design keeps the design positions and is cut off at the
    // edge.
    const int dw = design_size_.height() > 0 ? std::max(0, width() - design_size_.width()) : 0;
    const int dh = design_size_.height() > 0 ? std::max(0, height() - design_size_.height()) : 0;
    const int line = std::max(fontMetrics().height() + 6, px(260));
    const int margin = px(120);

    // The projection splits extra width between grid and chart: with dw = 101 the grid gains 50
    // pixels and the chart, given dw - dw / 2, the other 51.
    const int grid_width = px(geo.grid_width) + (future ? dw / 2 : dw);
    int grid_height = px(future ? geo.grid_height : kTableGridHeight);
    if (future) {
        // All twenty years in view, whatever the height of a row in the grid's font.
        const QTableView *view = grid_->view();
        const int rows = report_.grid.rows() - report_.grid.fixed_rows;
        grid_height = std::max(grid_height, view->horizontalHeader()->sizeHint().height() +
                                                rows * view->verticalHeader()->defaultSectionSize() +
                                                2 * view->frameWidth());
    }
    // Added after the minimum is worked out, so extra window height makes the grid taller instead
    // of being swallowed by that minimum.
    grid_height += dh;
    const int grid_left = px(geo.grid_left);
    grid_->setGeometry(grid_left, px(kGridTop), grid_width, grid_height);
    // QRect::bottom() is top + height - 1, so one is added to get the first pixel row below the
    // grid.
    const int grid_bottom = grid_->geometry().bottom() + 1;

    f1_->setGeometry(px(60), px(40), px(400), px(400));
    const int label_left = std::max(grid_left, px(600));
    widget(Control::Label1)
        ->setGeometry(label_left, px(60), std::max(grid_left + grid_width - label_left, px(2000)), px(380));

    int bottom = grid_bottom;
    // Returns the lower edge of the control, from which the next row can be placed.
    auto place = [&](Control c, int x, int y, int w, int h) {
        widget(c)->setGeometry(x, y, w, h);
        return y + h;
    };

    if (!future) {
        // The totals row: each total under its month column, placed by place_totals.
        const int totals_top = grid_bottom + px(40);
        // Only the top and height matter here; place_totals keeps them and replaces the left edge
        // of 0 and the width of 10, so it has to run after this.
        for (int k = 0; k < 6; ++k)
            widget(reports::total_control(k))->setGeometry(0, totals_top, 10, line);
        const int count_top = totals_top + line;
        const int cap = fontMetrics().horizontalAdvance("Purchase Price") + px(120);
        const int num = fontMetrics().horizontalAdvance("$00000000") + px(60);
        int x = grid_left + px(120);
        place(Control::bondcntcap, x, count_top, cap, line);
        x += cap;
        place(Control::bondcntno, x, count_top, num, line);
        x += num + px(480);
        place(Control::purchcap, x, count_top, cap, line);
        x += cap;
        place(Control::purchamt, x, count_top, num, line);
        const int totcap_top = std::max(px(geo.totcap_top) + dh, count_top + line);
        const int totcap_bottom = place(Control::totcap, grid_left, totcap_top, grid_width, line);
        // The sold bond report shows none of the totals: its buttons follow the grid.
        bottom = report_.layout == reports::GridLayout::Plain ? grid_bottom : totcap_bottom;
        place_totals();
    } else {
        const int chart_left = grid_left + grid_width + px(kChartGap);
        const int chart_width = px(kChartWidth) + dw - dw / 2;
        chart_place_->setGeometry(chart_left, px(kGridTop), chart_width, grid_height);
        // At most one of the two exists, and neither does until build_chart has run; it then takes
        // its place from chart_place_.
        for (QWidget *w : {chart_, static_cast<QWidget *>(no_chart_)})
            if (w)
                w->setGeometry(chart_place_->geometry());
        // calc moves totcap down when it refuses an entry. The rows below are always placed from
        // that low position, so they do not jump when it moves.
        const int totcap_top = std::max(px(geo.totcap_top) + dh, grid_bottom);
        place(Control::totcap, grid_left, totcap_top, grid_width, line);
        // The message line keeps its place below the grid whether shown or not.
        const int msg_top = std::max(px(reports::GridGeometry::kTotcapLowTop) + dh, grid_bottom) + line;
        const int msg_bottom = place(Control::msglabel, grid_left, msg_top, grid_width, line * 2);
        const int labels_top = msg_bottom + px(40);
        const int boxes_top = labels_top + line;
        const int box_h = std::max(line, px(330));
        struct Entry {
            Control label, box;
            int left, width;
        };
        // Left edges and widths in twips from the grid's left edge. The boxes cover 0 to 700, 860
        // to 1760 and 1920 to 3020, and the buttons start at 3180, which leaves a gap of 160 after
        // each box.
        const Entry entries[] = {{Control::monthlabel, Control::monthenter, 0, 700},
                                 {Control::yearlabel, Control::yearenter, 860, 900},
                                 {Control::amountlabel, Control::amountenter, 1920, 1100}};
        for (const Entry &e : entries) {
            place(e.label, grid_left + px(e.left), labels_top, px(e.width) + px(400), line);
            place(e.box, grid_left + px(e.left), boxes_top, px(e.width), box_h);
        }
        const int button_w = std::max(px(1100), fontMetrics().horizontalAdvance("&CALC") + px(360));
        place(Control::gobutton, grid_left + px(3180), boxes_top, button_w, box_h);
        place(Control::printbutton, grid_left + px(3180) + button_w + margin, boxes_top, button_w, box_h);
        bottom = boxes_top + box_h;
    }

    const int exit_w = std::max(px(1100), exit_->sizeHint().width());
    const int exit_h = std::max(px(375), exit_->sizeHint().height());
    // In the projection Exit stands on the row of the entries with its lower edge level with
    // theirs; in the other reports it gets a row of its own.
    const int exit_top = future ? bottom - exit_h : bottom + px(120);
    exit_->setGeometry(width() - exit_w - margin, exit_top, exit_w, exit_h);

    // Done by the first layout only. Later layouts measure the extra height against this value, so
    // it must not follow the window.
    if (design_size_.height() == 0)
        design_size_.setHeight(exit_top + exit_h + margin);
}

// Puts total k under column 4 + k, the column of the same month. It runs after every layout of a
// table report and whenever the columns or the viewport move.
void GridWindow::place_totals()
{
    if (report_.layout == reports::GridLayout::Projection || !grid_)
        return;
    QTableView *view = grid_->view();
    QHeaderView *header = view->horizontalHeader();
    const QWidget *viewport = view->viewport();
    // The header gives positions within the viewport, while the totals are children of the window,
    // so the viewport's left edge is mapped to window coordinates first.
    const int vp_left = viewport->mapTo(this, QPoint(0, 0)).x();
    const int vp_right = vp_left + viewport->width();
    int first_left = -1;
    for (int k = 0; k < 6; ++k) {
        // The view's header does not count the fixed columns; with none, total 0 belongs to
        // section 4.
        const int col = 4 + k - grid_->fixed_cols();
        QWidget *l = widget(reports::total_control(k));
        const int x = vp_left + header->sectionViewportPosition(col);
        const int w = header->sectionSize(col);
        l->setGeometry(x, l->y(), w - 3, l->height());
        // A total whose column is scrolled out of view is not shown beside the wrong column.
        const bool inside = x >= vp_left && x + w <= vp_right + 1;
        // Both conditions count, so scrolling cannot bring up totals the report hides. With the
        // viewport from 2 to 602, a column at 550 of width 63 ends at 613, past the limit of 603,
        // and its total is hidden.
        l->setVisible(report_.control(reports::total_control(k)).visible && inside);
        if (k == 0)
            first_left = x;
    }
    QWidget *totals = widget(Control::totalbox);
    // totalbox fills the space left of the first month column; the minimum of 600 twips keeps its
    // width positive when that column is scrolled away to the left.
    const int left = grid_->x();
    totals->setGeometry(left, widget(Control::col1tot)->y(), std::max(first_left - left - px(60), px(600)),
                        widget(Control::col1tot)->height());
}

void GridWindow::resizeEvent(QResizeEvent *e)
{
    FormWindow::resizeEvent(e);
    if (design_size_.height() > 0)
        layout_controls();
}

void GridWindow::build_chart()
{
    // Two Show events before the timer fires queue two calls; the second one stops here, so only
    // one chart is made.
    if (!chart_pending_ || chart_)
        return;
    chart_pending_ = false;
    std::string why;
    // Without a chart, why holds the reason, and a label showing it takes the chart's place.
    QWidget *made = chart_ = reports::make_projection_chart(this, why);
    if (chart_) {
        chart_->setObjectName("chart");
        reports::show_projection(chart_, report_.projection);
    } else {
        made = no_chart_ = new QLabel(to_qt(why), this);
        no_chart_->setObjectName("no_chart");
        no_chart_->setWordWrap(true);
        no_chart_->setAlignment(Qt::AlignCenter);
    }
    made->setGeometry(chart_place_->geometry());
    // A child added to a window already on screen stays hidden until it is shown itself.
    made->show();
}

bool GridWindow::event(QEvent *e)
{
    // A timer of 0 runs once control is back in the event loop, after this event is handled. With
    // the window as its context, the call is dropped if the window is destroyed first.
    if (e->type() == QEvent::Show && chart_pending_)
        QTimer::singleShot(0, this, &GridWindow::build_chart);
    return FormWindow::event(e);
}

bool GridWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only watches: the event goes on to the base class, so the view still handles it.
    if (grid_ && watched == grid_->view()->viewport() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show))
        place_totals();
    return FormWindow::eventFilter(watched, event);
}

void GridWindow::calc()
{
    auto text = [this](Control c) { return static_cast<QLineEdit *>(widget(c))->text().toStdString(); };
    const reports::CalcOutcome r = reports::calc(report_, text(Control::monthenter), text(Control::yearenter),
                                                 text(Control::amountenter));
    // Needed after a refusal as well, because the message is then in totcap and totcap has moved:
    // the first call shows the text, the second places it.
    apply_controls();
    layout_controls();
    if (!r.ok) {
        auto *box = static_cast<QLineEdit *>(widget(r.field));
        box->selectAll();
        box->setFocus();
        services_.dialogs.beep();
        return;
    }
    // Row 0 and column 0 keep the texts from fill_grid, and widths and alignments are not touched.
    for (int row = 1; row < report_.grid.rows(); ++row)
        for (int col = 1; col < report_.grid.cols(); ++col)
            grid_->set_text(row, col, to_qt(report_.grid.cell(row, col)));
    // If the chart is not built yet, nothing is lost: build_chart draws from the same projection
    // later.
    if (chart_)
        reports::show_projection(chart_, report_.projection);
}

void GridWindow::print()
{
    // Declared outside the block so that the busy cursor ends with the block, before a message box
    // can open.
    Status st;
    {
        platform::BusyCursor busy(services_.dialogs);
        st = reports::print_future_report(report_, program_.today, program_.settings, services_.printer);
    }
    if (!st) {
        services_.dialogs.message(kTitle, st.message(), platform::Icon::Stop);
        return;
    }
    // Printing shows no box; when the printer wrote the report to a file, the message line
    // says where it is.
    if (reports::note_written_file(report_, services_.printer.last_document_file())) {
        // Only totcap is refreshed; apply_controls would also overwrite what the user has typed in
        // the entries.
        const reports::ControlState &totcap = report_.control(Control::totcap);
        label(Control::totcap)->setText(to_qt(totcap.text));
        label(Control::totcap)->setVisible(totcap.visible);
    }
}

} // namespace ee
