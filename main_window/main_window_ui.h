#pragma once

// The controls of MainWindow and how they are laid out: built once by setup(),
// each named with its control name (option arrays by index: ee1_series_0 = EE ..
// ee1_series_3 = SN, ee1_denom_0 .. ee1_denom_8 (the series' denominations, $50 .. $10000 for
// Series EE), ee1_issue_year_0 = the series' first issue year (1980 for Series EE),
// ee1_issue_month_0 = JAN). Nothing here reacts to anything; MainWindow connects the
// controls and decides their state.

#include "core/period_banner.h"
#include "main_window/maintenance.h"
#include "main_window/sell_frame.h"
#include "main_window/window_fit.h"
#include "main_window/window_state.h"

#include <array>
#include <string>
#include <vector>

class QAction;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTimer;
class QToolButton;
class QWidget;

namespace ee {

class BondListBox;
namespace platform {
class RichLabel;
}

// A text box the user cannot type in: no Tab stop and the window's background; false gives
// both back.
void look_read_only(QWidget *box, bool read_only);
// A caption in bold, its size scale times its font's.
void make_bold(QWidget *w, double scale = 1.0);

struct MainWindowUi {
    // Builds what the idle window shows (the title, the period banner, the file name and its
    // total, the help symbol, the status line), the menus, their actions and Timer2, on window.
    void setup(QMainWindow *window);
    // Builds the controls of an open bond file in their place below the title, hidden: the
    // list, the view option, the choice frames, the buttons, the owner, the sell data and the
    // glance at the current bond. Once only; until then their pointers are nullptr (so is
    // widget() for them), and build_year_options(), widget(Focus) and box() wait for it.
    void build_body();
    bool body_built() const { return ee1_serial != nullptr; }
    // Lays the controls of a bond file out for a body of that width: three columns when
    // they fit side by side, else two, the buttons under the frames and the year frame
    // wrapped to the width (view::arrange_body). Nothing is ever hidden or cut off.
    void fit_body(int width);
    const view::BodyArrangement &arrangement() const { return arranged_; }

    // Replaces the issue year options by first_year .. last_year (first_year at least), then
    // sets the Tab order again; nothing changes when they are those already.
    void build_year_options(int last_year, int first_year = kFirstIssueYear);
    // Shows the denomination options of a series: as many options as it has denominations,
    // each captioned with its own, the others hidden and unchosen.
    void show_denominations(std::span<const int> denominations);

    // The redemption period banner in Picture1: the banner as a table, its three lines as
    // the accessible description.
    // ended: the line saying the table's period is over, or empty.
    void show_banner(const PeriodBanner &banner, const std::array<std::string, 3> &lines,
                     const std::string &ended);

    // The glance at the open file (bond_glance.h; built by setup() through these, in
    // glance_ui.cpp): the three lines under the current bond's details, and the file's total.
    QWidget *make_bond_glance(QWidget *parent);
    QLabel *make_file_total(QWidget *parent);

    // The widget of a control whose state changes with the mode; nullptr for the menu items.
    QWidget *widget(view::Control c) const;
    // The menu action of a control; nullptr for the widgets.
    QAction *action(view::Control c) const;
    // The control a mode gives the focus; nullptr for none.
    QWidget *widget(view::Focus f) const;
    // The box of an entry a refusal names; nullptr for none.
    QLineEdit *box(maint::Field f) const;

    QScrollArea *scroll = nullptr; // the window's client area, scrolling when it is too small
    QWidget *client = nullptr;     // every control below the menu bar, in scroll
    QWidget *body_host = nullptr;  // where build_body() puts its controls
    // The parts of the body that arrange() places: the serial box with the list and the view
    // option, the denomination and month frames, the glance, the operation buttons, the owner.
    QWidget *left_part = nullptr;
    QWidget *frames_part = nullptr;
    QWidget *glance = nullptr;
    QWidget *ops_part = nullptr;
    QWidget *owner_part = nullptr;

    QLabel *label11 = nullptr;     // "Series EE "
    QLabel *label12 = nullptr;     // "BONDS"
    platform::RichLabel *picture1 = nullptr; // the redemption period banner
    QLabel *table_ended = nullptr; // the banner's line once the table's period is over
    QLineEdit *file_box = nullptr;
    QToolButton *f1 = nullptr;

    QLabel *label4 = nullptr;
    QLineEdit *enter_serial = nullptr;
    BondListBox *ee1_serial = nullptr; // the bond list, or the file list while a file is chosen
    QGroupBox *show_box = nullptr;
    QRadioButton *show_mode1 = nullptr;
    QRadioButton *show_mode2 = nullptr;
    QButtonGroup *show_group = nullptr; // ids 0 "Normal", 1 "Show All"

    QLabel *label1 = nullptr;
    QLabel *label2 = nullptr;
    QLabel *label3 = nullptr;
    QLabel *label6 = nullptr; // "SERIES"
    QGroupBox *series_box = nullptr;
    QButtonGroup *series = nullptr; // ids are the series options (maint::series_option)
    QGroupBox *denom_box = nullptr;
    QGroupBox *year_box = nullptr;
    QGroupBox *month_box = nullptr;
    QButtonGroup *denom = nullptr;             // ids are the option indices into the series' denominations
    std::vector<QRadioButton *> denom_options; // as many as the series with the most; the others hidden
    QButtonGroup *year = nullptr;
    QButtonGroup *month = nullptr;
    std::vector<QRadioButton *> year_options;
    int first_year_shown = kFirstIssueYear; // of year_options

    QPushButton *add_bond = nullptr;
    QPushButton *change_bond = nullptr;
    QPushButton *delete_bond = nullptr;
    QPushButton *sell_bond = nullptr;
    QPushButton *update_file = nullptr;
    QPushButton *cancel_update = nullptr;

    QLabel *owner_title = nullptr;
    QComboBox *owner_box = nullptr;
    QLabel *owner_msg = nullptr;

    SellFrame *sell_picture = nullptr; // the sell data, with its boxes

    QLabel *bond_value = nullptr;    // "Value MAY 2019: $1,234.56  Interest: $734.56"
    QLabel *bond_maturity = nullptr; // "Final maturity: JAN 2010"
    QLabel *bond_note = nullptr;     // once the bond has stopped earning, in the label colour
    QLabel *file_total = nullptr;    // beside file_box: the file's total value and bond count

    QPlainTextEdit *msg1 = nullptr;
    QTimer *timer2 = nullptr; // opens the default bond file once the idle window has painted

    QMenu *file_menu = nullptr;
    QMenu *options_menu = nullptr;
    QAction *open_bonds = nullptr;
    QAction *backup = nullptr;
    QAction *exit = nullptr;
    QAction *undo = nullptr; // Edit, "&Undo": the last change to the bond file
    QMenu *reports_menu = nullptr;
    QAction *reports = nullptr;   // "&Reports...": the report window
    QAction *inventory = nullptr; // "&Inventory"
    QAction *import = nullptr;
    QAction *export_ = nullptr;
    QAction *redemption_tables = nullptr;
    QAction *update_tables = nullptr; // under "&Tables": the table from the Treasury's web service
    QAction *maturity_tables = nullptr;
    QAction *fixed_rates = nullptr; // under "&Tables", after "Rates/&Maturity Tables"
    QAction *user_options = nullptr;
    QAction *owner_file = nullptr;
    QAction *assign_owners = nullptr;
    QAction *help = nullptr;
    QAction *about = nullptr;

private:
    static constexpr int kBodySpacing = 12;
    void arrange(const view::BodyArrangement &a);
    void lay_out_years(); // the year options in the arrangement's columns
    view::BodyWidths body_widths() const;
    void build_menus(QMainWindow *window);
    // The Tab order of every control; each choice frame has one Tab stop, its chosen option.
    void set_tab_order();

    view::BodyArrangement arranged_;
};

} // namespace ee
