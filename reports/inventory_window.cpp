/*
 * Shows the inventory as a table in a dialog, where bonds can be chosen, copied or exported. The
 * window owns the Inventory; the model only refers to it and turns Qt's rows into places in
 * shown(). A heading click or typed filter therefore changes the Inventory itself, and Copy,
 * Export and the totals work from the same rows. Choosing a row stores the bond's list index and
 * accepts the dialog, after which the caller can read it from chosen_bond.
 */
#include "reports/inventory_window.h"

#include "core/file_io.h"
#include "platform/qt_controls.h"
#include "reports/report_go.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace ee {

using platform::to_qt;
using reports::InventoryColumn;

namespace {

bool right_aligned(int column)
{
    switch (InventoryColumn(column)) {
    case InventoryColumn::Denomination:
    case InventoryColumn::Value:
    case InventoryColumn::Interest:
    case InventoryColumn::Yield:
        return true;
    default:
        return false;
    }
}

} // namespace

// A table has no child rows, so Qt's convention asks for 0 under any valid parent. The count is
// that of the filtered rows, not of the whole inventory.
int InventoryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(inv_.shown().size());
}

int InventoryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(reports::kInventoryColumns);
}

QVariant InventoryModel::data(const QModelIndex &index, int role) const
{
    // shown_row does not check its index, so a row past the filtered list must stop here.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return to_qt(inv_.shown_row(index.row()).text[static_cast<std::size_t>(index.column())]);
    if (role == Qt::TextAlignmentRole)
        return int((right_aligned(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

QVariant InventoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < columnCount())
        return QString::fromLatin1(reports::Inventory::heading(InventoryColumn(section)));
    // Rows are numbered from 1 by their place on screen, not by their place in the bond file.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

void InventoryModel::sort(int column, Qt::SortOrder order)
{
    // Qt passes -1 when no column is the sort column. Returning here leaves the order as it is and
    // keeps the number from being cast to a column.
    if (column < 0 || column >= columnCount())
        return;
    emit layoutAboutToBeChanged();
    inv_.sort(InventoryColumn(column), order == Qt::AscendingOrder);
    emit layoutChanged();
}

// A filter can add and drop rows anywhere, so the whole model is reset rather than reporting
// single rows. The reset also clears the view's selection and current row, so a Copy right
// afterwards takes all the rows shown.
void InventoryModel::set_filter(const QString &text)
{
    beginResetModel();
    inv_.filter(text.toStdString());
    endResetModel();
}

// Builds the inventory before the body runs, as the model created there keeps a reference to it.
// program and services are kept by reference too and must outlive the window.
InventoryWindow::InventoryWindow(Program &program, platform::Services &services, QWidget *parent)
    : FormWindow("inventory", "EEVAULT INVENTORY", services.help, help_topic::inventory, parent), p_(program),
      s_(services), inv_(reports::Inventory::build(program))
{
    auto *caption = new QLabel(to_qt("Bonds of " + program.bond_file_name + ", valued " +
                                     month_year_text({program.today.year, program.today.month})),
                               this);
    caption->setObjectName("inventory_caption");
    filter_ = new QLineEdit(this);
    filter_->setObjectName("inventory_filter");
    filter_->setPlaceholderText("Filter: a serial, an owner, or \"stopped earning\"  (Ctrl+F)");
    filter_->setAccessibleName("Filter");
    filter_->setToolTip("Show only the bonds whose serial, owner or notes hold this text");
    filter_->setClearButtonEnabled(true);

    model_ = new InventoryModel(inv_, this);
    table_ = new QTableView(this);
    table_->setObjectName("inventory_table");
    table_->setAccessibleName("Bonds");
    table_->setModel(model_);
    table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder); // file order until a click
    // Turning sorting on sorts at once by the header's indicator. That was set to -1 just before,
    // so the model's sort returns without touching the file order; the two calls must stay in this
    // sequence.
    table_->setSortingEnabled(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAlternatingRowColors(true);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed); // no row is measured
    table_->verticalHeader()->hide();
    table_->setWordWrap(false);
    table_->setToolTip("Click a heading to sort by it; double-click a bond to make it current");
    // Widths from the headings and a typical cell, never from measuring every row.
    const QFontMetrics fm = table_->fontMetrics();
    // One entry per column, in the order of InventoryColumn: the loop below reads typical[c] for
    // each, so a new column needs an entry here.
    const char *typical[] = {"M100402719EE", "EE", "$10,000", "MMM 2000", "$12,345.67", "$12,345.67",
                             "10.00",        "MMM 2000", "MMM 2000", "stopped earning", "Robert J. Miller"};
    // The wider of the typical cell and the heading, plus 24 pixels of room.
    for (int c = 0; c < static_cast<int>(reports::kInventoryColumns); ++c)
        table_->setColumnWidth(c, std::max(fm.horizontalAdvance(typical[c]),
                                           fm.horizontalAdvance(reports::Inventory::heading(InventoryColumn(c)))) +
                                      24);
    table_->horizontalHeader()->setStretchLastSection(true);

    totals_ = new QLabel(this);
    totals_->setObjectName("inventory_totals");
    totals_->setAccessibleName("Totals of the bonds shown");

    auto *copy = new QPushButton("&Copy", this);
    copy->setObjectName("inventory_copy");
    copy->setToolTip("Copy the selected bonds, or all shown, as text with tabs (Ctrl+C)");
    auto *csv = new QPushButton("&Export CSV...", this);
    csv->setObjectName("inventory_export");
    csv->setToolTip("Save the bonds shown as a CSV file for a spreadsheet");
    auto *close = new QPushButton("C&lose", this);
    close->setObjectName("inventory_close");
    // Push buttons in a dialog are auto-default, so without this Return in the filter box could
    // press one of them.
    for (QPushButton *b : {copy, csv, close})
        b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(totals_, 1);
    buttons->addWidget(copy);
    buttons->addWidget(csv);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(filter_);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);

    // The totals come second because they read the rows the filter has just chosen. Sorting needs
    // no such refresh: it shows the same bonds in another order.
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString &t) {
        model_->set_filter(t);
        show_totals();
    });
    connect(table_, &QTableView::doubleClicked, this, &InventoryWindow::choose);
    connect(copy, &QPushButton::clicked, this, &InventoryWindow::copy);
    connect(csv, &QPushButton::clicked, this, &InventoryWindow::export_csv);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(find, &QShortcut::activated, this, [this] {
        filter_->setFocus();
        filter_->selectAll();
    });
    auto *copy_key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), table_);
    // Only while the table itself has the focus, so that Ctrl+C in the filter box still copies the
    // text selected there.
    copy_key->setContext(Qt::WidgetShortcut);
    connect(copy_key, &QShortcut::activated, this, &InventoryWindow::copy);
    auto *enter = new QShortcut(QKeySequence(Qt::Key_Return), table_);
    // Limited to the table as well: Return typed in the filter box must not choose a bond and
    // close the window.
    enter->setContext(Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this] { choose(table_->currentIndex()); });

    show_totals();
    // Wide enough for all columns side by side, with 40 pixels over.
    int width = 40;
    for (int c = 0; c < static_cast<int>(reports::kInventoryColumns); ++c)
        width += table_->columnWidth(c);
    resize(width, 560);
    table_->setFocus();
}

void InventoryWindow::show_totals()
{
    const reports::InventoryTotals t = inv_.totals();
    platform::show_value(totals_, to_qt(t.text));
}

// Converts the place on screen to the bond's index in the program's list, which sorting and
// filtering do not alter. An invalid index, as when Return is pressed with no current row, leaves
// the window open. Closing it any other way leaves chosen_ at -1.
void InventoryWindow::choose(const QModelIndex &index)
{
    if (!index.isValid() || index.row() >= static_cast<int>(inv_.shown().size()))
        return;
    chosen_ = inv_.shown_row(index.row()).bond_index;
    accept();
}

void InventoryWindow::copy()
{
    // The rows selected, in the order shown; all rows shown when none is.
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    std::string text;
    if (rows.isEmpty()) {
        text = inv_.text(false);
    } else {
        std::vector<int> places;
        places.reserve(static_cast<std::size_t>(rows.size()));
        for (const QModelIndex &i : rows)
            places.push_back(i.row());
        // The selection model promises no row order: rows picked as 5, then 2 may come back that
        // way, and text writes places in the order given.
        std::sort(places.begin(), places.end());
        text = inv_.text(false, places);
    }
    QApplication::clipboard()->setText(to_qt(text));
}

// Writes every row shown, in the current order, whatever is selected; only Copy looks at the
// selection.
void InventoryWindow::export_csv()
{
    // The bond file's name with .csv, in the documents folder (the program directory without one).
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const std::filesystem::path proposed = reports::proposed_report_file(
        "", p_.bond_file_name, docs.isEmpty() ? p_.dir : std::filesystem::path(docs.toStdString()), "csv");
    auto chosen = s_.files.save_file("Export CSV", proposed, {"CSV files", "*.csv"});
    if (!chosen)
        return;
    // st carries either the refusal or the result of the write, so one message below reports both.
    // The file is written only if the chosen path was not refused.
    Status st = p_.refuse_own_file(*chosen, "The CSV file");
    if (st)
        st = replace_file(*chosen, inv_.text(true));
    if (!st) {
        s_.dialogs.message(kProgramTitle, "The CSV file was not written.\n\n" + st.message(), platform::Icon::Stop);
        return;
    }
    s_.dialogs.message(kProgramTitle, "Inventory written to " + chosen->string() + ".", platform::Icon::Information);
}

} // namespace ee
