/*
 * Keeps a table of text cells and shows it through a Qt table view, turning between grid
 * positions, which include a fixed row and column, and view positions, which do not. Writes go to
 * the model, which signals the cells or headings that changed; a change of width or of the fixed
 * counts resets it, and the reset makes the widget set its section sizes again. The widget keeps
 * sizes in twips and the current cell itself. Code that moves that cell reaches the view later
 * through the event loop, while clicks and keys in the view are written back at once.
 */
#include "platform/grid.h"

#include "platform/qt_controls.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>
#include <tuple>
#include <utility>

namespace ee::platform {

namespace {

// Twips a new column gets: a little under two-thirds of an inch, about eight characters.
constexpr int kDefaultColTwips = 960;
constexpr int kMaxCount = 10'000'000; // keeps rows x cols far from any allocation limit

// The counts a grid takes: neither below 0 nor beyond kMaxCount cells.
std::pair<int, int> clamp_counts(int rows, int cols)
{
    // Columns are kept and rows give way: 3 columns with 10,000,000 rows asked for become
    // 3,333,333 rows. Dividing, instead of multiplying rows by cols, keeps the test from
    // overflowing an int, and the check on cols avoids a division by zero.
    rows = std::clamp(rows, 0, kMaxCount);
    cols = std::clamp(cols, 0, kMaxCount);
    if (cols > 0 && rows > kMaxCount / cols)
        rows = kMaxCount / cols;
    return {rows, cols};
}

int clamp_code(int code)
{
    return code == kAlignRight || code == kAlignCentre ? code : kAlignLeft;
}

// Draws a heading cell: the style's header background and the text wrapped inside it, so
// that a taller heading row shows its text on two lines.
void paint_heading(QPainter *p, const QWidget *w, const QRect &rect, const QString &text, Qt::Alignment align,
                   bool enabled)
{
    QStyleOptionHeader opt;
    opt.initFrom(w);
    opt.rect = rect;
    // The state comes from the argument, not from the widget, because the corner button is itself
    // disabled and would otherwise be drawn greyed.
    opt.state.setFlag(QStyle::State_Enabled, enabled);
    opt.state |= QStyle::State_Raised;
    opt.position = QStyleOptionHeader::Middle;
    w->style()->drawControl(QStyle::CE_HeaderSection, &opt, p, w);
    p->save();
    p->setPen(w->palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p->drawText(rect.adjusted(3, 1, -3, -1), int(align) | Qt::TextWordWrap, text);
    p->restore();
}

} // namespace

Qt::Alignment qt_alignment(int code)
{
    switch (code) {
    case kAlignRight:
        return Qt::AlignRight | Qt::AlignVCenter;
    case kAlignCentre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The header of the fixed row or column: sized by the grid, not by its contents.
class GridHeader : public QHeaderView {
public:
    GridHeader(Qt::Orientation o, QWidget *parent) : QHeaderView(o, parent) {}

    // Gives the header its thickness in pixels: the height of the top one, the width of the left
    // one. A negative value returns to Qt's own size hint. updateGeometry is what makes the view
    // ask for the hint again.
    void set_extent(int px)
    {
        extent_ = px;
        updateGeometry();
    }
    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        if (extent_ < 0)
            return s;
        return orientation() == Qt::Horizontal ? QSize(s.width(), extent_) : QSize(extent_, s.height());
    }

protected:
    // Replaces Qt's own section painting, so the text and alignment come straight from the model's
    // headerData and look the same as in the corner cell.
    void paintSection(QPainter *p, const QRect &rect, int section) const override
    {
        if (!rect.isValid())
            return;
        const QString text = model()->headerData(section, orientation(), Qt::DisplayRole).toString();
        const auto align =
            Qt::Alignment(model()->headerData(section, orientation(), Qt::TextAlignmentRole).toInt());
        paint_heading(p, this, rect, text, align, isEnabled());
    }

private:
    int extent_ = -1;
};

// Sets the counts and alignments only; the caller must size cells_ to rows x cols itself, between
// the begin and end of a reset. Columns that remain keep their alignment, new ones start left.
void GridModel::set_counts(int rows, int cols)
{
    rows_ = rows;
    cols_ = cols;
    alignment_.resize(std::size_t(cols), kAlignLeft);
    fixed_alignment_.resize(std::size_t(cols), kAlignLeft);
}

void GridModel::set_size(int rows, int cols)
{
    std::tie(rows, cols) = clamp_counts(rows, cols);
    if (rows == rows_ && cols == cols_)
        return;

    if (cols != cols_) {
        // A change of width moves every cell, so the view starts over.
        beginResetModel();
        // The cells are moved while cols_ still holds the old width, since the index depends on
        // it: going from 3 to 4 columns, cell (1, 2) moves from place 5 to place 6.
        std::vector<std::string> cells(std::size_t(rows) * std::size_t(cols));
        for (int r = 0; r < std::min(rows, rows_); ++r)
            for (int c = 0; c < std::min(cols, cols_); ++c)
                cells[std::size_t(r) * cols + c] = std::move(cells_[std::size_t(r) * cols_ + c]);
        cells_ = std::move(cells);
        set_counts(rows, cols);
        endResetModel();
        return;
    }

    // Only the row count changes: rows come and go at the end, the view keeps its state.
    const int old_view = rowCount();
    // The view does not count the fixed row. With one fixed row, going from 3 to 5 rows takes the
    // view from 2 to 4 and announces rows 2 to 3; going from 0 to 1 adds only the heading, so no
    // row is announced.
    const int new_view = std::max(rows - fixed_rows_, 0);
    if (new_view > old_view)
        beginInsertRows({}, old_view, new_view - 1);
    else if (new_view < old_view)
        beginRemoveRows({}, new_view, old_view - 1);
    // With the width unchanged, row-major order leaves every remaining cell where it was, so
    // growing or cutting the end is enough. Qt needs the begin call before this change and the end
    // call after it.
    cells_.resize(std::size_t(rows) * std::size_t(cols));
    rows_ = rows;
    if (new_view > old_view)
        endInsertRows();
    else if (new_view < old_view)
        endRemoveRows();
}

void GridModel::set_table(int rows, int cols, std::vector<std::string> cells)
{
    std::tie(rows, cols) = clamp_counts(rows, cols);
    beginResetModel();
    cells.resize(std::size_t(rows) * std::size_t(cols));
    cells_ = std::move(cells);
    set_counts(rows, cols);
    endResetModel();
}

// The stored cells stay put; what shifts is the mapping between view and grid positions, which
// moves every view index and so needs a reset.
void GridModel::set_fixed(int fixed_rows, int fixed_cols)
{
    fixed_rows = std::clamp(fixed_rows, 0, 1);
    fixed_cols = std::clamp(fixed_cols, 0, 1);
    if (fixed_rows == fixed_rows_ && fixed_cols == fixed_cols_)
        return;
    beginResetModel();
    fixed_rows_ = fixed_rows;
    fixed_cols_ = fixed_cols;
    endResetModel();
}

QString GridModel::cell(int row, int col) const
{
    if (!inside(row, col))
        return {};
    const std::string &s = cells_[std::size_t(row) * cols_ + col];
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Gives an invalid index for a cell outside the grid and for a fixed one, which belongs to a
// header and has no place in the view. Callers must test isValid.
QModelIndex GridModel::view_index(int row, int col) const
{
    if (!inside(row, col) || row < fixed_rows_ || col < fixed_cols_)
        return {};
    return index(row - fixed_rows_, col - fixed_cols_);
}

void GridModel::set_cell(int row, int col, const QString &text)
{
    if (!inside(row, col))
        return;
    std::string &cell = cells_[std::size_t(row) * cols_ + col];
    const QByteArray utf8 = text.toUtf8();
    // Writing the same text again signals nothing, so refilling a grid with unchanged values costs
    // no repaint.
    if (std::string_view(utf8.constData(), std::size_t(utf8.size())) == cell)
        return;
    cell.assign(utf8.constData(), std::size_t(utf8.size()));
    // The row is tested first, so the corner cell ends in this branch. Header signals carry view
    // sections: with one fixed column, a change to cell (0, 3) is told as section 2.
    if (row < fixed_rows_) {
        if (col >= fixed_cols_)
            emit headerDataChanged(Qt::Horizontal, col - fixed_cols_, col - fixed_cols_);
        return; // the corner cell is drawn by the grid, which repaints it
    }
    if (col < fixed_cols_) {
        emit headerDataChanged(Qt::Vertical, row - fixed_rows_, row - fixed_rows_);
        return;
    }
    const QModelIndex i = index(row - fixed_rows_, col - fixed_cols_);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

int GridModel::alignment(int col) const
{
    return col >= 0 && col < cols_ ? alignment_[std::size_t(col)] : kAlignLeft;
}

int GridModel::fixed_alignment(int col) const
{
    return col >= 0 && col < cols_ ? fixed_alignment_[std::size_t(col)] : kAlignLeft;
}

void GridModel::set_alignment(int col, int code)
{
    if (col < 0 || col >= cols_)
        return;
    alignment_[std::size_t(col)] = clamp_code(code);
    // Without rows in the view there is no valid index to signal. A fixed column needs no signal
    // here, as headings take their alignment from fixed_alignment_.
    if (col >= fixed_cols_ && rowCount() > 0)
        emit dataChanged(index(0, col - fixed_cols_), index(rowCount() - 1, col - fixed_cols_),
                         {Qt::TextAlignmentRole});
}

void GridModel::set_fixed_alignment(int col, int code)
{
    if (col < 0 || col >= cols_)
        return;
    fixed_alignment_[std::size_t(col)] = clamp_code(code);
    // A scrolling column has one heading, in the top header. The code of the fixed column applies
    // to the whole left header, so all its sections are signalled.
    if (col >= fixed_cols_)
        emit headerDataChanged(Qt::Horizontal, col - fixed_cols_, col - fixed_cols_);
    else if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    // A table has no children, so a valid parent has no rows. The lower bound of 0 covers a fixed
    // row set while the grid has no rows yet.
    return parent.isValid() ? 0 : std::max(rows_ - fixed_rows_, 0);
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(cols_ - fixed_cols_, 0);
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int r = grid_row(index.row());
    const int c = grid_col(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return cell(r, c);
    case Qt::TextAlignmentRole:
        return int(qt_alignment(alignment(c)));
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const bool top = orientation == Qt::Horizontal;
    // Without a fixed row or column no grid cell stands behind the header, so Qt's default
    // numbering answers; Grid hides such a header.
    if (top ? fixed_rows_ == 0 : fixed_cols_ == 0)
        return QAbstractTableModel::headerData(section, orientation, role);
    const int r = top ? 0 : grid_row(section);
    const int c = top ? grid_col(section) : 0;
    switch (role) {
    case Qt::DisplayRole:
        return cell(r, c);
    case Qt::TextAlignmentRole:
        return int(qt_alignment(fixed_alignment(c)));
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

Grid::Grid(QWidget *parent) : QWidget(parent), model_(new GridModel(this)), view_(new QTableView(this))
{
    top_ = new GridHeader(Qt::Horizontal, view_);
    left_ = new GridHeader(Qt::Vertical, view_);
    view_->setHorizontalHeader(top_);
    view_->setVerticalHeader(left_);
    view_->setObjectName("grid_view");
    view_->setModel(model_);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectItems);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(true);
    // A cell too narrow for its text shows what fits, without an ellipsis eating two more characters.
    view_->setTextElideMode(Qt::ElideNone);
    view_->setCornerButtonEnabled(false);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (GridHeader *h : {top_, left_}) {
        // Heading cells are not for selecting whole rows or columns.
        h->setSectionsClickable(false);
        h->setHighlightSections(false);
        h->setSectionResizeMode(QHeaderView::Fixed);
        h->setMinimumSectionSize(1);
    }
    // The report layouts were sized for an 8 point screen font: their column widths fit
    // a serial number or a five-digit amount at that size.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    // Read after setFont, so that the default row height follows the 8 point font.
    const int line = fontMetrics().lineSpacing() + 4;
    left_->setDefaultSectionSize(line);
    top_->setDefaultSectionSize(twips_to_x(kDefaultColTwips));
    top_->hide();
    left_->hide();

    // QTableView has no accessor for its corner button, so it is looked up among the children.
    // corner_ stays null if none is found, which is why its users test it.
    if (auto *corner = view_->findChild<QAbstractButton *>()) {
        corner_ = corner;
        corner_->installEventFilter(this);
    }
    view_->installEventFilter(this);
    // Focus given to the grid goes to the view, where the event filter sees it and emits
    // focus_received.
    setFocusProxy(view_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    connect(view_, &QAbstractItemView::clicked, this, &Grid::on_clicked);
    // The selection model is created by setModel, so this connection must come after that call.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) { on_current_changed(current); });
    // A reset gives the view a new set of sections, which start at the default sizes.
    connect(model_, &QAbstractItemModel::modelReset, this, &Grid::apply_sizes);
    apply_colours();
}

// Heights of rows that remain are kept; -1 marks a row with no height of its own. The lists follow
// rows() and not n, since the model may have clamped the count.
void Grid::set_rows(int n)
{
    model_->set_size(n, cols());
    row_twips_.resize(std::size_t(rows()), -1);
    if (row_ >= rows())
        row_ = std::max(rows() - 1, 0);
}

void Grid::set_cols(int n)
{
    model_->set_size(rows(), n);
    col_twips_.resize(std::size_t(cols()), -1);
    apply_sizes();
    if (col_ >= cols())
        col_ = std::max(cols() - 1, 0);
}

void Grid::set_fixed_rows(int n)
{
    model_->set_fixed(n, fixed_cols());
    top_->setVisible(fixed_rows() > 0);
}

void Grid::set_fixed_cols(int n)
{
    model_->set_fixed(fixed_rows(), n);
    left_->setVisible(fixed_cols() > 0);
}

// row() gives the new value at once, while the view's highlight follows from the event loop.
void Grid::set_row(int r)
{
    if (r < 0 || r >= rows())
        return;
    row_ = r;
    schedule_selection();
}

void Grid::set_col(int c)
{
    if (c < 0 || c >= cols())
        return;
    col_ = c;
    schedule_selection();
}

QString Grid::text(int row, int col) const
{
    return model_->cell(row, col);
}

void Grid::set_text(int row, int col, const QString &s)
{
    model_->set_cell(row, col, s);
    if (row < fixed_rows() && col < fixed_cols() && corner_)
        corner_->update();
}

void Grid::set_table(int rows, int cols, std::vector<std::string> cells)
{
    // The model's reset applies the sizes: the twips kept for rows and columns that remain
    // are the same before the resizes below as after them.
    model_->set_table(rows, cols, std::move(cells));
    row_twips_.resize(std::size_t(this->rows()), -1);
    col_twips_.resize(std::size_t(this->cols()), -1);
    row_ = std::min(row_, std::max(this->rows() - 1, 0));
    col_ = std::min(col_, std::max(this->cols() - 1, 0));
    schedule_selection(); // the reset cleared the view's current cell
    if (corner_)
        corner_->update();
}

int Grid::twips_to_x(int twips) const
{
    // Adding 720, half of 1440, rounds to the nearest pixel: at 96 dpi, 100 twips are 6.67 pixels
    // and give 7.
    return (twips * logicalDpiX() + 720) / 1440;
}
int Grid::twips_to_y(int twips) const
{
    return (twips * logicalDpiY() + 720) / 1440;
}

int Grid::col_width(int col) const
{
    if (col < 0 || col >= cols())
        return 0;
    // The length is tested because a model reset asks for widths before col_twips_ has been
    // resized to the new column count.
    const int t = std::size_t(col) < col_twips_.size() ? col_twips_[std::size_t(col)] : -1;
    return t >= 0 ? t : kDefaultColTwips;
}

void Grid::set_col_width(int col, int twips)
{
    if (col < 0 || col >= cols())
        return;
    col_twips_[std::size_t(col)] = std::max(twips, 0);
    // A fixed column has no section in the top header; its width is the thickness of the left one.
    // The others are resized by their view section.
    if (col < fixed_cols())
        apply_fixed_sizes();
    else
        top_->resizeSection(col - fixed_cols(), twips_to_x(col_twips_[std::size_t(col)]));
}

int Grid::row_height(int row) const
{
    if (row < 0 || row >= rows())
        return 0;
    const int t = std::size_t(row) < row_twips_.size() ? row_twips_[std::size_t(row)] : -1;
    // The default height is held in pixels and turned back into twips, rounded: 17 pixels at 96
    // dpi give 255 twips, which twips_to_y turns into 17 again.
    return t >= 0 ? t : (left_->defaultSectionSize() * 1440 + logicalDpiY() / 2) / logicalDpiY();
}

void Grid::set_row_height(int row, int twips)
{
    if (row < 0 || row >= rows())
        return;
    row_twips_[std::size_t(row)] = std::max(twips, 0);
    if (row < fixed_rows())
        apply_fixed_sizes();
    else
        left_->resizeSection(row - fixed_rows(), twips_to_y(row_twips_[std::size_t(row)]));
}

void Grid::apply_sizes()
{
    apply_fixed_sizes();
    for (int c = 0; c < model_->columnCount(); ++c)
        top_->resizeSection(c, twips_to_x(col_width(model_->grid_col(c))));
    // Rows without a height of their own are passed over and keep the header's default. The second
    // bound matters during a reset, when row_twips_ may still be longer than the new grid.
    for (int r = fixed_rows(); r < int(row_twips_.size()) && r < rows(); ++r)
        if (row_twips_[std::size_t(r)] >= 0)
            left_->resizeSection(r - fixed_rows(), twips_to_y(row_twips_[std::size_t(r)]));
}

void Grid::apply_fixed_sizes()
{
    top_->set_extent(fixed_rows() > 0 && rows() > 0 ? twips_to_y(row_height(0)) : -1);
    left_->set_extent(fixed_cols() > 0 && cols() > 0 ? twips_to_x(col_width(0)) : -1);
}

void Grid::set_col_alignment(int col, int code)
{
    model_->set_alignment(col, code);
}

void Grid::set_fixed_alignment(int col, int code)
{
    model_->set_fixed_alignment(col, code);
    if (corner_ && col == 0)
        corner_->update();
}

void Grid::set_back_colour(std::uint32_t bgr)
{
    // Only the low 24 bits are kept, so back_colour() returns 0x123456 after 0xFF123456 was set.
    back_ = bgr & 0xFFFFFF;
    apply_colours();
}

void Grid::set_fore_colour(std::uint32_t bgr)
{
    fore_ = bgr & 0xFFFFFF;
    apply_colours();
}

void Grid::apply_colours()
{
    QPalette p = view_->palette();
    p.setColor(QPalette::Base, qt_colour(back_));
    p.setColor(QPalette::AlternateBase, qt_colour(back_));
    p.setColor(QPalette::Text, qt_colour(fore_));
    view_->setPalette(p);
}

void Grid::schedule_selection()
{
    // Windows fill a grid by moving the current cell thousands of times; the view follows
    // once, when control returns to the event loop.
    if (selection_pending_)
        return;
    selection_pending_ = true;
    QMetaObject::invokeMethod(this, &Grid::apply_selection, Qt::QueuedConnection);
}

void Grid::apply_selection()
{
    // Cleared first, so that a set_row or set_col made while the selection changes queues another
    // pass.
    selection_pending_ = false;
    const QModelIndex i = model_->view_index(row_, col_);
    if (!i.isValid())
        return; // a fixed cell is current: nothing to highlight
    // setCurrentIndex signals currentChanged before it returns; the flag tells on_current_changed
    // that the grid made this move and has nothing to write back.
    selecting_ = true;
    view_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    selecting_ = false;
}

void Grid::on_clicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // The current cell is updated before the signal, so a handler that reads row(), col() or
    // text() gets the clicked cell.
    row_ = model_->grid_row(index.row());
    col_ = model_->grid_col(index.column());
    emit cell_clicked(row_, col_);
}

// Follows moves made in the view, such as by the arrow keys, without emitting cell_clicked. An
// invalid index, when the view has no current cell, leaves row_ and col_ as they were.
void Grid::on_current_changed(const QModelIndex &current)
{
    if (selecting_ || !current.isValid())
        return;
    row_ = model_->grid_row(current.row());
    col_ = model_->grid_col(current.column());
}

bool Grid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == corner_ && event->type() == QEvent::Paint) {
        QPainter p(corner_);
        const QString text = fixed_rows() > 0 && fixed_cols() > 0 ? model_->cell(0, 0) : QString();
        // The corner button is disabled so that it selects nothing; it is drawn like the
        // other headings unless the whole grid is disabled.
        paint_heading(&p, corner_, corner_->rect(), text, qt_alignment(model_->fixed_alignment(0)),
                      view_->isEnabled());
        // Ends the event here, so the button does not paint itself over the heading.
        return true;
    }
    // These events are only reported and then go on to the view. key_pressed is therefore emitted
    // before the view acts on the key: during an arrow key's signal, row() and col() still give
    // the old cell.
    if (watched == view_) {
        if (event->type() == QEvent::FocusIn)
            emit focus_received();
        else if (event->type() == QEvent::KeyPress)
            emit key_pressed(static_cast<QKeyEvent *>(event)->key());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ee::platform
