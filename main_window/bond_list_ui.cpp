/*
 * Feeds one list view from one model that holds either bond indices or fixed entries. A non-null
 * bonds_ means bonds are listed, and the row count and texts choose their source by it. The box
 * refills the model first and sets the current row afterwards, since a model reset clears it.
 * Changes of the current row leave the box through current_row_changed.
 */
#include "main_window/bond_list_ui.h"

#include "core/text.h"

#include "main_window/bond_list_view.h"
#include "platform/qt_controls.h"

#include <QItemSelectionModel>

namespace ee {

void BondListModel::show_bonds(const BondList &bonds, std::vector<int> listed)
{
    // Qt wants the fields changed between begin and end, so that no view reads a half-changed
    // list.
    beginResetModel();
    bonds_ = &bonds;
    listed_ = std::move(listed);
    entries_.clear();
    endResetModel();
}

void BondListModel::show_entries(std::vector<std::string> entries)
{
    beginResetModel();
    bonds_ = nullptr;
    listed_.clear();
    entries_ = std::move(entries);
    endResetModel();
}

QString BondListModel::text(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const auto r = static_cast<std::size_t>(row);
    if (!bonds_)
        return platform::to_qt(printable(entries_[r]));
    const int i = listed_[r];
    // The indices date from the listing, and the bond list may have shrunk since. With listed_ {0,
    // 4} and four bonds left, row 1 reads as empty while rowCount() still gives 2.
    if (i < 0 || i >= bonds_->size())
        return {};
    return platform::to_qt(view::list_text((*bonds_)[i]));
}

std::string BondListModel::entry(int row) const
{
    // While bonds are listed rowCount() counts listed_, so without the bonds_ test a valid row
    // could index the empty entries_.
    if (bonds_ || row < 0 || row >= rowCount())
        return {};
    return entries_[static_cast<std::size_t>(row)];
}

int BondListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent has none to count.
    if (parent.isValid())
        return 0;
    return static_cast<int>(bonds_ ? listed_.size() : entries_.size());
}

QVariant BondListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    return text(index.row());
}

BondListBox::BondListBox(QWidget *parent) : QListView(parent), model_(new BondListModel(this))
{
    // Comes before the connect below, because setModel gives the view a new selection model.
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) {
                emit current_row_changed(current.isValid() ? current.row() : -1);
            });
}

void BondListBox::show_bonds(const BondList &bonds, std::vector<int> listed, int row)
{
    // Every serial is one line of the same font: the view measures the first row for all, so
    // laying out 32,767 rows measures one.
    setUniformItemSizes(true);
    model_->show_bonds(bonds, std::move(listed));
    set_current_row(row);
}

void BondListBox::show_entries(std::vector<std::string> entries, int row)
{
    // File names differ in length: each row is measured, so a long one gets its scroll bar.
    setUniformItemSizes(false);
    model_->show_entries(std::move(entries));
    set_current_row(row);
}

int BondListBox::current_row() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void BondListBox::set_current_row(int row)
{
    // A row outside the list becomes an invalid index, which clears both the selection and the
    // current row.
    const QModelIndex i = row >= 0 && row < count() ? model_->index(row) : QModelIndex();
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
}

int BondListBox::row_at(const QPoint &viewport_pos) const
{
    // Blank space below the last row gives an invalid index, so a double click there chooses no
    // file.
    const QModelIndex i = indexAt(viewport_pos);
    return i.isValid() ? i.row() : -1;
}

} // namespace ee
