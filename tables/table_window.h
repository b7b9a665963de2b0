#pragma once

// TableWindow, the redemption table ("EeVault Tables"): one issue year of the redemption
// table at a time, in 72 cells month_val_0 .. month_val_71 (cell = period column x 12 +
// issue month - 1), with the keying in, adding, audit, printing and period change of
// tables::TableEditor, the import of a Treasury value file and the update from the
// Treasury's web service.

#include "core/program.h"
#include "platform/qt_form_window.h"
#include "platform/services.h"
#include "tables/table_editor.h"

#include <array>
#include <filesystem>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ee {

class TableWindow : public platform::FormWindow {
    Q_OBJECT

public:
    TableWindow(Program &program, platform::Services &services, QWidget *parent = nullptr);
    ~TableWindow() override;

    const tables::TableEditor &editor() const { return editor_; }
    // Whether anything the main window shows from the table changed while the window was open.
    bool changed_table() const { return changed_table_; }
    bool changed_period() const { return changed_period_; }

signals:
    // The table in memory changed (a year saved or added, a Treasury file imported): every
    // later valuation uses the new values.
    void table_changed();
    // The redemption period changed: the main window redraws its period banner.
    void period_changed();

protected:
    void activated() override { apply_label_colour(); }
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void build();
    void apply_cell_colours();
    void apply_label_colour();
    void apply_controls();
    void show_cells(const tables::CellTexts &cells);
    void show_year_side();
    void fill_year_list();
    void select_shown_year();
    void show_headings();
    tables::CellTexts cell_texts() const;
    void focus_first_cell();
    bool cell_key(QKeyEvent *k);
    void cell_left(int cell);
    bool close_approved();
    void note_table_changed();
    void note_period_changed();

    void on_list_row(int row);
    // Another series chosen in table_series: its table shown, read-only unless Series EE.
    void on_series(int index);
    void on_update_rates();
    void on_add();
    void on_import();
    void on_update_from_treasury();
    // After a Treasury file or the Treasury's service replaced the table: everything shown
    // anew, and the main window told.
    void show_new_table(const Period &before);
    void on_save();
    void on_cancel();
    void on_audit();
    void on_change_period();
    void on_exit();
    void print_year();

    Program &program_;
    platform::Services &services_;
    tables::TableEditor editor_;
    std::filesystem::path import_dir_; // where the last value file was chosen

    bool list_filling_ = false;
    bool setting_cells_ = false; // cells change by program, not by the user
    bool close_approved_ = false;
    bool changed_table_ = false;
    bool changed_period_ = false;

    std::array<QLineEdit *, tables::kCellCount> cells_{};
    std::array<QLineEdit *, 6> headings_{};
    std::array<QLabel *, 4> year_side_{};
    std::array<QLabel *, 12> month_labels_{}; // index 0 = JAN (Label12) .. 11 = DEC (Label1)
    std::array<QLabel *, 4> caption_boxes_{}; // Text2, Text3, Text4, Text6
    QListWidget *list1_ = nullptr;
    QComboBox *series_ = nullptr; // table_series: EE, I, E, SN
    QLabel *title_ = nullptr;     // Label13: "Series EE", "Series I", ...
    QPushButton *change_period_ = nullptr;
    QPushButton *add_new_year_ = nullptr;
    QPushButton *import_treasury_ = nullptr;
    QPushButton *update_treasury_ = nullptr;
    QPushButton *update_rates_ = nullptr;
    QPushButton *update_file_ = nullptr;
    QPushButton *cancel_update_ = nullptr;
    QPushButton *auditbutton_ = nullptr;
};

} // namespace ee
