#pragma once

// The grid of the on-screen reports and the owner assignment: a table of text cells with
// an optional heading row and heading column, sized and filled cell by cell by its window,
// or filled whole at once (set_table). Cells live in one vector of a table model, as UTF-8
// text that becomes a QString only when the view draws the cell; the view draws only what
// is visible, so a grid of tens of thousands of rows fills and scrolls quickly.
//
// Rows and columns are numbered from 0 and include the fixed ones. A fixed row 0 is drawn
// as the horizontal header and a fixed column 0 as the vertical header: they stay in view
// when the grid scrolls and cannot be selected, yet their cells are read and written like
// any other, at row 0 or column 0.

#include <QAbstractTableModel>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QTableView;

namespace ee::platform {

class GridHeader;

// Alignment codes of the grid's columns.
enum GridAlignment { kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2 };
Qt::Alignment qt_alignment(int code);

class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit GridModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    int grid_rows() const { return rows_; }
    int grid_cols() const { return cols_; }
    int fixed_rows() const { return fixed_rows_; }
    int fixed_cols() const { return fixed_cols_; }
    void set_size(int rows, int cols); // keeps the cells that remain, new ones empty
    void set_fixed(int fixed_rows, int fixed_cols);
    // Every cell at once, row-major, in one reset of the model: rows x cols texts, the
    // missing ones empty and any beyond ignored.
    void set_table(int rows, int cols, std::vector<std::string> cells);

    QString cell(int row, int col) const;
    void set_cell(int row, int col, const QString &text);
    int alignment(int col) const;
    int fixed_alignment(int col) const;
    void set_alignment(int col, int code);
    void set_fixed_alignment(int col, int code);

    // Grid row and column of a view index, and back.
    int grid_row(int view_row) const { return view_row + fixed_rows_; }
    int grid_col(int view_col) const { return view_col + fixed_cols_; }
    QModelIndex view_index(int row, int col) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    bool inside(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }
    void set_counts(int rows, int cols); // rows_ and cols_ within kMaxCount cells, and the alignments

    int rows_ = 0;
    int cols_ = 0;
    int fixed_rows_ = 0;
    int fixed_cols_ = 0;
    std::vector<std::string> cells_; // row-major, rows_ x cols_, UTF-8
    std::vector<int> alignment_;
    std::vector<int> fixed_alignment_;
};

class Grid : public QWidget {
    Q_OBJECT

public:
    explicit Grid(QWidget *parent = nullptr);

    // Sizes, including the fixed rows and columns. Out-of-range values are clamped
    // (counts to 0.., fixed counts to 0..1) so no caller can index past the cells.
    int rows() const { return model_->grid_rows(); }
    int cols() const { return model_->grid_cols(); }
    void set_rows(int n);
    void set_cols(int n);
    int fixed_rows() const { return model_->fixed_rows(); }
    int fixed_cols() const { return model_->fixed_cols(); }
    void set_fixed_rows(int n);
    void set_fixed_cols(int n);

    // The current cell. Setting a row or column outside the grid is ignored.
    int row() const { return row_; }
    int col() const { return col_; }
    void set_row(int r);
    void set_col(int c);
    QString text() const { return text(row_, col_); }
    void set_text(const QString &s) { set_text(row_, col_, s); }
    // Direct access; a cell outside the grid reads as empty and ignores writes.
    QString text(int row, int col) const;
    void set_text(int row, int col, const QString &s);
    // The whole grid at once: its size (clamped as set_rows and set_cols clamp) and every
    // cell, row-major in UTF-8, with no signal per cell; widths, heights and alignments set
    // before stay. A window that fills a grid of every bond fills it this way.
    void set_table(int rows, int cols, std::vector<std::string> cells);

    // Sizes in twips (1440 to the inch) at the screen's logical resolution.
    int col_width(int col) const;
    void set_col_width(int col, int twips);
    int row_height(int row) const;
    void set_row_height(int row, int twips);
    int twips_to_x(int twips) const;
    int twips_to_y(int twips) const;

    // Codes 0 left, 1 right, 2 centred; any other code reads as left.
    int col_alignment(int col) const { return model_->alignment(col); }
    void set_col_alignment(int col, int code);
    int fixed_alignment(int col) const { return model_->fixed_alignment(col); }
    void set_fixed_alignment(int col, int code);

    std::uint32_t back_colour() const { return back_; }
    std::uint32_t fore_colour() const { return fore_; }
    void set_back_colour(std::uint32_t bgr);
    void set_fore_colour(std::uint32_t bgr);

    QTableView *view() const { return view_; }
    GridModel *model() const { return model_; }

signals:
    void cell_clicked(int row, int col);
    void focus_received();
    // A key pressed while the grid has the focus, as a Qt::Key code.
    void key_pressed(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void on_clicked(const QModelIndex &index);
    void on_current_changed(const QModelIndex &current);
    void schedule_selection();
    void apply_selection();
    void apply_sizes();
    void apply_fixed_sizes();
    void apply_colours();

    GridModel *model_;
    QTableView *view_;
    GridHeader *top_;
    GridHeader *left_;
    QWidget *corner_ = nullptr;
    int row_ = 0;
    int col_ = 0;
    bool selection_pending_ = false;
    bool selecting_ = false;
    std::vector<int> col_twips_;
    std::vector<int> row_twips_;
    std::uint32_t back_ = 0xFFFFFF;
    std::uint32_t fore_ = 0x000000;
};

} // namespace ee::platform
