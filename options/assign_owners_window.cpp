/*
 * Keeps the user's owner choices in the grid's owner column until they are saved. A click or Enter
 * on a row opens the combo box over its owner cell, a choice writes the name into that cell and
 * marks the window pending, and save() reads the cells back for save_assignment. row_map_ ties
 * each data row to a bond index, so the rows must stay in the order fill() gave them. While the
 * list is open the grid and both buttons are disabled, so that a choice is finished or dropped
 * before a save or an exit.
 */
#include "options/assign_owners_window.h"

#include "options/window_support.h"
#include "platform/grid.h"
#include "platform/qt_form_units.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace ee {

using namespace options;
using platform::Icon;

namespace {

// Index of the Owner entry in kColumns, and of the owner among the cells fill() pushes for a row;
// the three must move together.
constexpr int kOwnerColumn = 4;
// These are compared with the label colour as the settings hold it, where blue sits in the high
// byte: 0xFF0000 is blue here, not red.
constexpr std::uint32_t kBlue = 0x800000;
constexpr std::uint32_t kLtBlue = 0xFF0000;
constexpr std::uint32_t kBrightWhite = 0xFFFFFF;

// The widths are used twice, for the grid's columns and, summed, for the width of the window.
struct Column {
    int twips;
    const char *heading;
    int alignment;
};
// The order must match the list of row members in fill(), since the cells are passed to the grid
// as one flat sequence.
constexpr Column kColumns[] = {
    {1400, "      Serial              Number", platform::kAlignLeft},
    {600, "Issue Month", platform::kAlignCentre},
    {600, "Issue Year", platform::kAlignCentre},
    {750, "Denom- ination", platform::kAlignRight},
    {2950, "Owner", platform::kAlignLeft},
    {300, "SO LD", platform::kAlignCentre},
};

} // namespace

// build() comes first because fill() writes into the grid and the combo box it creates.
AssignOwnersWindow::AssignOwnersWindow(Program &program, platform::Services &services, QWidget *parent)
    : FormDialog("aowner", "EEVAULT Bond Owners", services.help, parent), p_(program), s_(services)
{
    build();
    fill();
}

void AssignOwnersWindow::build()
{
    const platform::FormUnits t(font());
    auto *label1 = new QLabel("Click on name to change owner name.", this);
    label1->setObjectName("Label1");
    label1->setGeometry(t.rect(120, 60, 6600, 330));

    grid1_ = new platform::Grid(this);
    grid1_->setObjectName("Grid1");
    grid1_->setToolTip("Click a bond's owner to choose another owner for it");
    int grid_twips = 0;
    // With the widths above this gives 1400 + 600 + 600 + 750 + 2950 + 300 = 6600 twips.
    for (const Column &c : kColumns)
        grid_twips += c.twips;
    // The scroll bar's extent is added so that a vertical scroll bar finds room beside the
    // columns.
    const int grid_width =
        grid1_->twips_to_x(grid_twips) + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    const int grid_top = t.px(420);
    const int grid_height = t.px(3900);
    grid1_->setGeometry(0, grid_top, grid_width, grid_height);

    const int right = grid_width + t.px(180);
    savebutton_ = new QPushButton("&SAVE", this);
    savebutton_->setObjectName("savebutton");
    savebutton_->setToolTip("Write the owners you chose into the bond file");
    savebutton_->setGeometry(right, grid_top, t.px(1095), t.px(375));
    exitbutton_ = new QPushButton("E&XIT", this);
    exitbutton_->setObjectName("exitbutton");
    exitbutton_->setGeometry(right, grid_top + t.px(500), t.px(1095), t.px(375));

    label3_ = new QLabel("Click on arrow and select desired owner.", this);
    label3_->setObjectName("Label3");
    label3_->setWordWrap(true);
    label3_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label3_->setGeometry(right, grid_top + t.px(1200), t.px(1500), t.px(1000));
    label3_->hide();

    auto *label2 = new QLabel(
        "Select SAVE to change all owner changes.  Select EXIT to cancel all changes since last save.", this);
    label2->setObjectName("Label2");
    label2->setWordWrap(true);
    label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label2->setGeometry(t.px(120), grid_top + grid_height + t.px(120), right + t.px(1095) - t.px(120),
                        t.px(560));

    // Over the grid, shown while an owner is being chosen.
    combo1_ = new QComboBox(this);
    combo1_->setObjectName("Combo1");
    combo1_->setToolTip("The owner of the bond clicked: choose one, or press Escape to keep it");
    combo1_->setGeometry(t.px(200), t.px(1000), t.px(3200), combo1_->sizeHint().height());
    // Lets eventFilter() take Enter, Escape and a double click before the combo box handles them.
    combo1_->installEventFilter(this);
    combo1_->hide();

    setFixedSize(right + t.px(1095) + t.px(180), label2->geometry().bottom() + t.px(120));

    // The clicked column is ignored, so a click anywhere in a data row opens that row's owner
    // list.
    connect(grid1_, &platform::Grid::cell_clicked, this, [this](int row, int) { open_list(row); });
    connect(grid1_, &platform::Grid::key_pressed, this, [this](int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            open_list(grid1_->row());
    });
    connect(grid1_, &platform::Grid::focus_received, this, [this] { grid1_->set_col(kOwnerColumn); });
    // Qt emits activated even when the current entry is picked again, so keeping the same owner
    // also closes the list.
    connect(combo1_, &QComboBox::activated, this, [this](int index) {
        if (!positioning_)
            choose(index);
    });
    connect(savebutton_, &QPushButton::clicked, this, &AssignOwnersWindow::save);
    connect(exitbutton_, &QPushButton::clicked, this, &AssignOwnersWindow::reject);
}

// Meant to run once: the names are appended to the combo box, so a second call would list each
// owner twice. They go in by owner number, which lets choose() check a list index against
// owner_count().
void AssignOwnersWindow::fill()
{
    grid1_->set_back_colour(p_.settings.grid_back_color);
    grid1_->set_fore_colour(p_.settings.grid_fore_color);
    for (const std::string &name : owner_names(p_.owners))
        combo1_->addItem(to_qt(name));

    std::vector<AssignmentRow> rows = assignment_rows(p_.bonds, p_.owners);
    // The heading row and a row for every live bond, set in one go.
    std::vector<std::string> cells;
    // One heading row plus the data rows: two live bonds need (2 + 1) * 6 = 18 cells.
    cells.reserve((rows.size() + 1) * std::size(kColumns));
    for (const Column &col : kColumns)
        cells.push_back(col.heading);
    row_map_.clear();
    row_map_.reserve(rows.size());
    for (AssignmentRow &row : rows) {
        // Pointers are listed rather than strings so that each text can be moved out of the row.
        // The rows are left without their texts, but rows.size() still holds below.
        for (std::string *cell :
             {&row.serial, &row.issue_month, &row.issue_year, &row.denomination, &row.owner, &row.sold})
            cells.push_back(std::move(*cell));
        // Element i belongs to grid row i + 1, because row 0 is the heading; save() relies on this
        // offset.
        row_map_.push_back(row.bond_index);
    }
    grid1_->set_fixed_rows(1);
    grid1_->set_fixed_cols(0);
    grid1_->set_table(static_cast<int>(rows.size()) + 1, static_cast<int>(std::size(kColumns)),
                      std::move(cells));
    grid1_->set_row_height(0, 500);
    // The bound is the number of entries in kColumns and has to follow it.
    for (int c = 0; c < 6; ++c) {
        const Column &col = kColumns[c];
        grid1_->set_col_width(c, col.twips);
        grid1_->set_col_alignment(c, col.alignment);
        grid1_->set_fixed_alignment(c, col.alignment);
    }
    // Without live bonds there is only the heading row, and no data row to make current.
    if (!rows.empty()) {
        grid1_->set_row(1);
        grid1_->set_col(kOwnerColumn);
    }
}

// The combo box's visibility is the only record of the open state, so showing or hiding it
// anywhere else would change what the other methods allow.
bool AssignOwnersWindow::list_open() const
{
    return combo1_->isVisible();
}

// Ignores the heading, rows past the end and a call while the list is already open. With three
// bonds rows() is 4, so rows 1 to 3 are accepted.
void AssignOwnersWindow::open_list(int row)
{
    if (row < 1 || row >= grid1_->rows() || list_open())
        return;
    list_row_ = row;
    grid1_->set_row(row);
    positioning_ = true;
    // Starts the list on the owner the cell names. A cell that names no owner gives -1, which
    // leaves the combo box without a current entry.
    combo1_->setCurrentIndex(owner_position(p_.owners, from_qt(grid1_->text(row, kOwnerColumn))));
    positioning_ = false;
    savebutton_->setEnabled(false);
    exitbutton_->setEnabled(false);
    grid1_->setEnabled(false);
    place_list_on(row);
    combo1_->show();
    combo1_->raise();
    combo1_->setFocus();
    label3_->show();
}

void AssignOwnersWindow::place_list_on(int row)
{
    // Over the owner cell of the row clicked, as wide as the cell or as the names need,
    // kept inside the window.
    QTableView *view = grid1_->view();
    const QModelIndex cell = grid1_->model()->view_index(row, kOwnerColumn);
    // Scrolling has to come before visualRect(), which reports where the cell lies in the current
    // scroll position.
    view->scrollTo(cell);
    const QRect r = view->visualRect(cell);
    const QPoint top_left = view->viewport()->mapTo(this, r.topLeft());
    // A cell 200 pixels wide with names needing 260 gives 260, unless the window itself is
    // narrower.
    const int w = std::min(std::max(r.width(), combo1_->sizeHint().width()), width());
    const int h = combo1_->sizeHint().height();
    const int x = std::clamp(top_left.x(), 0, std::max(width() - w, 0));
    // Centres the list on the cell's height: a cell of 20 and a list of 26 move it up by 3. The
    // inner max keeps the upper limit from falling below 0, which std::clamp requires.
    const int y = std::clamp(top_left.y() + (r.height() - h) / 2, 0, std::max(height() - h, 0));
    combo1_->setGeometry(x, y, w, h);
}

// Changes only the grid cell; the bond and the file wait for save(). An index outside the owner
// table leaves the cell as it was and just closes the list.
void AssignOwnersWindow::choose(int index)
{
    if (!list_open())
        return;
    if (index >= 0 && index < p_.owners.owner_count()) {
        grid1_->set_text(list_row_, kOwnerColumn, combo1_->itemText(index));
        pending_ = true;
    }
    close_list();
}

void AssignOwnersWindow::close_list()
{
    combo1_->hide();
    label3_->hide();
    savebutton_->setEnabled(true);
    exitbutton_->setEnabled(true);
    grid1_->setEnabled(true);
    // The grid must be enabled again before this, as a disabled widget does not take the focus.
    grid1_->setFocus();
}

void AssignOwnersWindow::save()
{
    // save_assignment dereferences the bond file, so this test has to come before it.
    if (!p_.bond_file) {
        s_.dialogs.message(kTitle, "Open bond file before requesting this function.", Icon::Stop);
        return;
    }
    std::vector<AssignedRow> rows;
    rows.reserve(row_map_.size());
    // All data rows are sent, changed or not, each with the bond index recorded by fill().
    for (std::size_t i = 0; i < row_map_.size(); ++i)
        rows.push_back({row_map_[i], from_qt(grid1_->text(static_cast<int>(i) + 1, kOwnerColumn))});
    AssignmentSave out;
    {
        // Lives only for the write, so it is gone before a message box below opens.
        platform::BusyCursor busy(s_.dialogs);
        out = save_assignment(p_, rows);
    }
    if (!out.status) {
        if (out.status.cause() == Cause::Changed || out.status.cause() == Cause::Written) {
            // The bond file changed on disk (or holds a write that could not be taken back):
            // it is loaded again, and the grid, made from the list as it was, is closed
            // rather than saved over it.
            const Status told = p_.after_bond_write_failure(out.status);
            s_.dialogs.message(kTitle, "The owner changes were not saved.\n\n" + told.message(), Icon::Stop);
            pending_ = false;
            FormDialog::reject();
            return;
        }
        // The codes written before the failure are in the file and in memory; the rest of the
        // choices stay on screen, pending, for another SAVE.
        s_.dialogs.message(kTitle, "The owner changes were not all saved.\n\n" + out.status.message(),
                           Icon::Stop);
        return;
    }
    pending_ = false;
    s_.dialogs.message(kTitle, kFileSaved, Icon::Information);
    if (grid1_->rows() > 1)
        grid1_->set_row(1);
}

void AssignOwnersWindow::reject()
{
    // An open list must be closed first, by a choice or by Escape, before the window can be left.
    if (list_open())
        return;
    if (pending_ && !confirm_exit_without_saving(s_.dialogs))
        return;
    pending_ = false;
    FormDialog::reject();
}

void AssignOwnersWindow::apply_label_colour()
{
    const std::uint32_t c = p_.settings.label_color;
    platform::set_text_colour(label3_, platform::qt_colour(c));
    // Text and ButtonText are both set, and below Base and Button, because a style may draw a
    // combo box with either pair.
    QPalette pal = combo1_->palette();
    pal.setColor(QPalette::Text, platform::qt_colour(c));
    pal.setColor(QPalette::ButtonText, platform::qt_colour(c));
    // Blue text needs a white ground to be read.
    if (c == kBlue || c == kLtBlue) {
        pal.setColor(QPalette::Base, platform::qt_colour(kBrightWhite));
        pal.setColor(QPalette::Button, platform::qt_colour(kBrightWhite));
    }
    combo1_->setPalette(pal);
}

void AssignOwnersWindow::activated()
{
    // The colour is read from the settings here and not at construction, so a changed label colour
    // is picked up the next time this runs.
    apply_label_colour();
}

bool AssignOwnersWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == combo1_) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // With no current entry Enter takes the first owner, as max(-1, 0) is 0. If the
                // owner table is empty, choose() finds 0 out of range and only closes the list.
                choose(std::max(combo1_->currentIndex(), 0));
                return true;
            }
            if (key == Qt::Key_Escape) {
                close_list(); // nothing chosen
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            choose(std::max(combo1_->currentIndex(), 0));
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}

} // namespace ee
