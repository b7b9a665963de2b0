#pragma once

// AssignOwnersWindow, the owner assignment: the live bonds of the open bond file in a grid
// with their owners' names; a drop-down list over the grid changes a bond's owner and SAVE
// writes the owner codes into the bond file.

#include "core/program.h"
#include "options/owner_assignment.h"
#include "platform/services.h"

#include "options/window_support.h"

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace ee {

namespace platform {
class Grid;
}

class AssignOwnersWindow : public options::FormDialog {
    Q_OBJECT

public:
    AssignOwnersWindow(Program &program, platform::Services &services, QWidget *parent = nullptr);

    bool pending() const { return pending_; }
    // The bond index shown in each data row (row 1 is element 0).
    const std::vector<int> &row_map() const { return row_map_; }
    bool list_open() const;

    void open_list(int row); // a click on a data row, or Enter in the grid
    void save();             // savebutton

public slots:
    void reject() override; // EXIT and closing the window: asks first when changes are pending

protected:
    void activated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void fill();
    void choose(int index);
    void close_list();
    void place_list_on(int row); // Combo1 over the row's owner cell
    void apply_label_colour();

    Program &p_;
    platform::Services &s_;
    std::vector<int> row_map_;
    bool pending_ = false;
    // True while the window positions the list itself: no choice of the user's.
    bool positioning_ = false;
    int list_row_ = 0;

    platform::Grid *grid1_ = nullptr;
    QComboBox *combo1_ = nullptr;
    QPushButton *savebutton_ = nullptr;
    QPushButton *exitbutton_ = nullptr;
    QLabel *label3_ = nullptr;
};

} // namespace ee
