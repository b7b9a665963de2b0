#pragma once

// The inventory window: every live bond of the open file in a sortable table (a model over
// reports::Inventory, one row object for none of them), a filter box (Ctrl+F), the totals of
// the rows shown, Copy and Export CSV. A double click (or Enter) on a row closes the window
// with that bond chosen, for the main window to make current.

#include "core/program.h"
#include "platform/qt_form_window.h"
#include "platform/services.h"
#include "reports/inventory.h"

#include <QAbstractTableModel>

class QLabel;
class QLineEdit;
class QTableView;

namespace ee {

class InventoryModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit InventoryModel(reports::Inventory &inventory, QObject *parent = nullptr)
        : QAbstractTableModel(parent), inv_(inventory)
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;
    void set_filter(const QString &text);

private:
    reports::Inventory &inv_;
};

class InventoryWindow : public platform::FormWindow {
    Q_OBJECT

public:
    InventoryWindow(Program &program, platform::Services &services, QWidget *parent = nullptr);

    // The bond chosen by a double click, as an index of the program's bond list; -1 for none.
    int chosen_bond() const { return chosen_; }
    const reports::Inventory &inventory() const { return inv_; }

private:
    void show_totals();
    void choose(const QModelIndex &index);
    void copy();
    void export_csv();

    Program &p_;
    platform::Services &s_;
    reports::Inventory inv_;
    InventoryModel *model_ = nullptr;
    QLineEdit *filter_ = nullptr;
    QTableView *table_ = nullptr;
    QLabel *totals_ = nullptr;
    int chosen_ = -1;
};

} // namespace ee
