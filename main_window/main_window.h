#pragma once

// MainWindow: the menus, the period banner, the bond list and the
// four bond operations. MainWindowUi builds its controls; view::window_state says which of
// them are shown and usable in each mode; maint::, files:: and startup:: do the checks and
// the file work. This class connects them and shows what they return.

#include "core/program.h"
#include "core/startup.h"
#include "main_window/bond_files.h"
#include "main_window/bond_list_view.h"
#include "main_window/main_window_ui.h"
#include "main_window/maintenance.h"
#include "main_window/window_state.h"
#include "platform/services.h"
#include "tables/update_dialog.h"

#include <QMainWindow>
#include <QString>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QButtonGroup;

namespace ee {

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(Program &program, platform::Services &services, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence of the window load. False when the program must end (the
    // redemption table is missing or cannot be read): the message has been shown.
    bool start();

    // The window state, for tests and for the windows that come later.
    view::Mode window_mode() const { return mode_; }
    QString mode() const { return QString::fromLatin1(view::mode_text(mode_)); } // "ADD", "CHG", ...
    bool choosing_file() const { return view::is_choosing_file(mode_); }
    bool show_unsold_only() const { return show_unsold_only_; }
    bool file_has_no_bonds() const { return file_has_no_bonds_; }
    int last_owner_index() const { return last_owner_index_; }

    // Menu actions, callable directly (the default-file timer's Alt, F, O is open_bonds()).
    void open_bonds();
    void show_help_for_window(); // the F1 key and the F1 picture
    void show_period_banner();   // show_table_period

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

public:
    // The size the controls are laid out for; the window's first size when the screen has room.
    QSize natural_size() const;

private:
    // Where the window goes when it is first shown: where it was left in the last run, or
    // its natural size centred on its screen; either way inside the screen's available area.
    void place_on_screen();
    void keep_on_screen(); // again once the desktop has put its frame around the window
    // The controls of a bond file (MainWindowUi::build_body), made once the idle window has
    // painted or when a mode needs them sooner, connected and set as the window stands.
    void build_body();
    void fit_to_body();
    void fit_body();         // the body laid out for the width the window gives it
    void connect_controls(); // the help symbol, the menus and Timer2
    void connect_body();
    void build_year_options();
    void apply_label_colour();
    void set_msg1(const QString &text);
    void show_messages(const std::vector<startup::Message> &messages);

    // The mode and the state of the controls.
    void enter(view::Mode mode); // the mode's state, with its message and focus
    void refresh_state();        // the mode's state again, after the shown bond changed
    void apply_state(const view::WindowState &state, bool entering);
    view::StateInputs state_inputs() const;
    // The current bond's value, maturity and note, and the file's total (main_window_glance.cpp).
    void show_glance();
    void show_bond_glance();
    void show_file_total();
    bool sold_bond_shown() const;
    // Edit, Undo: enabled and named for the last change while a file is shown; carried out.
    bool can_undo() const;
    void show_undo();
    void undo_last_change();

    // Bond files.
    void fill_list(std::vector<std::string> entries, int row = -1); // the file list, or empty
    void to_idle();
    void choose_entry();
    void open_chosen(bool typed_name);
    files::OpenAttempt open_chosen_file(bool typed_name);
    void add_file();
    void refuse_name(bool beep);
    void close_file();
    void redraw();
    void redraw_as_on_disk(); // the file taken as holding no bonds while it holds no record
    void show_current_bond();
    void set_view_option();

    // Controls' handlers.
    void on_list_clicked();
    void on_view_option(int id);
    void on_choice_clicked(QButtonGroup *group);
    void on_update_file();
    void on_cancel_update();
    void on_default_file_timer();

    // The windows of the menus (child_windows.cpp), each opened modally through
    // services.windows, and what this window shows anew while or after each is open.
    void connect_menus();
    void on_reports();
    void on_inventory(); // Reports, Inventory; a bond chosen there becomes current
    void on_import();
    void on_export();
    void on_redemption_tables();
    void on_update_tables();
    void on_maturity_tables();
    void on_fixed_rates();
    void on_user_options();
    void on_owner_file();
    void on_assign_owners();
    void on_backup();
    void on_about();
    void after_import();
    void settings_changed();     // the label colour and the owner information switch
    void follow_changed_files(); // files another window saved are read again
    void fill_owner_box();       // the owner names, last_owner_index_ selected
    void reload_fixed_rates();   // eevault.rts was saved

    // Bond maintenance.
    void start_mode(view::Mode mode);
    void carry_out_mode();
    maint::Entry read_entry() const;
    // A refusal: its message in msg1, the focus to its box with the text selected.
    void show_refusal(const std::string &message, maint::Field field, bool beep);

    // The choice frames: the options of a series, date and denomination (none for one not
    // offered), the chosen ones in the label colour.
    void select_issue(Series series, int denom, int issue_month, int issue_year);
    // The denomination and year options of the series, the series option chosen; returns
    // the options shown.
    maint::SeriesOptions show_series_options(Series series);
    // A series chosen in ADD or CHANGE: its options, the denomination and year kept where
    // the series has them.
    void on_series_clicked(int option);
    void colour_choices();

    Program &p_;
    platform::Services &s_;
    MainWindowUi ui_;

    view::Mode mode_ = view::Mode::Idle;
    bool show_unsold_only_ = true;
    bool file_has_no_bonds_ = true;
    bool select_first_listed_ = false;
    int last_owner_index_ = 0;
    Series last_series_ = Series::EE;  // of the last bond added or changed: ADD's preset
    Series shown_series_ = Series::EE; // whose denomination and year options are shown
    view::ListedBonds listed_;
    std::string chosen_name_;         // bond_file_name while it is being opened
    bool placed_ = false;             // place_on_screen() has run
    bool body_queued_ = false;        // build_body() waits for the event loop
    bool default_file_waits_ = false; // Timer2 starts once the idle window has painted
    // The default bond file, read on a thread of its own from the window's first show until
    // Timer2 takes it; dropped (its lock with it) when another file opens first.
    std::future<files::DefaultRead> default_read_;
    std::optional<QSize> first_size_; // the size place_on_screen() gave before build_body()
    // The check at start-up for newer values, when the user turned it on, and what it found.
    std::unique_ptr<tables::NewerValuesWatch> newer_watch_;
    std::optional<YearMonth> newest_period_;
};

} // namespace ee
