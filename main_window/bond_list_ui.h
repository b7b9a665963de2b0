#pragma once

// The list box ee1_serial: one view over one model that holds either the bonds listed from
// the bond list (their indices; each serial is read from the bond list when its row is drawn)
// or the entries of the file list. No row has an object of its own, so listing 32,767 bonds
// costs one model reset, whatever the file holds.

#include "core/bond_file.h"

#include <QAbstractListModel>
#include <QListView>

#include <string>
#include <vector>

namespace ee {

class BondListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // The serials of bonds[listed[0]], bonds[listed[1]], ...; bonds must outlive the listing
    // (the window's bond list does). A row whose bond is gone reads as empty.
    void show_bonds(const BondList &bonds, std::vector<int> listed);
    // Fixed texts: the file list.
    void show_entries(std::vector<std::string> entries);

    QString text(int row) const; // empty outside the list; an entry as printable() shows it
    // The entry of a row of the file list as it is, bytes and all (a file name need not be
    // UTF-8); empty outside the list or while bonds are listed.
    std::string entry(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    const BondList *bonds_ = nullptr;
    std::vector<int> listed_;
    std::vector<std::string> entries_;
};

class BondListBox : public QListView {
    Q_OBJECT

public:
    explicit BondListBox(QWidget *parent = nullptr);

    // What the list shows, each in one model reset; the current row is row (-1 for none),
    // selected as a click selects it.
    void show_bonds(const BondList &bonds, std::vector<int> listed, int row);
    void show_entries(std::vector<std::string> entries, int row);

    int count() const { return model_->rowCount(); }
    int current_row() const;
    void set_current_row(int row);
    QString text(int row) const { return model_->text(row); }
    QString current_text() const { return text(current_row()); }
    std::string entry(int row) const { return model_->entry(row); }
    std::string current_entry() const { return entry(current_row()); }
    // The row under a point of the viewport, or -1.
    int row_at(const QPoint &viewport_pos) const;

signals:
    // The current row changed, by the user or by set_current_row (-1 for none).
    void current_row_changed(int row);

private:
    BondListModel *model_;
};

} // namespace ee
