#pragma once

// The main window EE1 (form ee1): the menus, the period banner, the
// bond list and the four bond operations. Its controls keep the form's names as their
// objectNames; option button arrays are named name_0, name_1, ... by index
// (ee1_denom_0 .. ee1_denom_7, ee1_issue_year_0 = 1980, ee1_issue_month_0 = JAN).

#include "core/program.h"
#include "main_window/bond_list_view.h"
#include "main_window/maintenance.h"
#include "main_window/startup.h"
#include "platform/services.h"

#include <QMainWindow>
#include <QString>

#include <vector>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;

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
    QString mode() const { return mode_; }
    bool choosing_file() const { return choosing_file_; }
    bool show_unsold_only() const { return show_unsold_only_; }
    bool file_has_no_bonds() const { return file_has_no_bonds_; }
    int last_owner_index() const { return last_owner_index_; }

    // Menu actions, callable directly (the default-file timer's Alt, F, O is open_bonds()).
    void open_bonds();
    void show_help_for_window(); // the F1 key and the F1 picture
    void show_period_banner();   // show_table_period

signals:
    // The bond list was redrawn; tests wait on it.
    void redrawn();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Mode { None, Add, Change, Delete, Sell };

    void build_controls();
    void build_menus();
    void build_year_options();
    void apply_label_colour();
    void set_msg1(const QString &text);
    void show_messages(const std::vector<startup::Message> &messages);

    // States.
    void idle_state();
    void choose_entry();
    void open_chosen(bool typed_name);
    void start_new_name();
    void add_file();
    void cancel_choice();
    void close_file();
    void redraw();
    void show_current_bond();
    void set_view_option();
    void show_sell_data(const Bond &b);

    // Controls' handlers.
    void on_list_clicked();
    void on_view_option(int id);
    void on_choice_clicked(QButtonGroup *group);
    void on_update_file();
    void on_cancel_update();
    void on_default_file_timer();
    void on_reports();
    void on_about();
    void on_backup();
    void on_assign_owners();

    // Bond maintenance.
    void start_mode(Mode m);
    void carry_out_mode();
    maint::Entry read_entry() const;
    void operation_done();
    void show_refusal(const maint::Outcome &o);
    void focus_field(maint::Field f);
    void sell_field_left(QObject *field);
    void set_sell_editable(bool editable);

    // Option buttons.
    void select_option(QButtonGroup *group, int id); // -1 selects none
    void colour_options(QButtonGroup *group);
    void select_bond_options(const Bond &b);

    Program &p_;
    platform::Services &s_;

    // Window state.
    QString mode_ = QStringLiteral("   ");
    Mode op_ = Mode::None;
    bool choosing_file_ = false;
    bool typing_name_ = false; // a new file name is being typed ("New File" was chosen)
    bool show_unsold_only_ = true;
    bool file_has_no_bonds_ = true;
    bool select_first_listed_ = false;
    bool ignore_clicks_ = false;
    int last_owner_index_ = 0;
    view::ListedBonds listed_;
    std::string chosen_name_; // bond_file_name while it is being opened

    // Controls.
    QLabel *label11_ = nullptr;
    QLabel *label12_ = nullptr;
    QLabel *label4_ = nullptr;
    QLineEdit *enter_serial_ = nullptr;
    QListWidget *ee1_serial_ = nullptr;
    QLabel *label1_ = nullptr;
    QLabel *label2_ = nullptr;
    QLabel *label3_ = nullptr;
    QGroupBox *denom_box_ = nullptr;
    QGroupBox *year_box_ = nullptr;
    QGroupBox *month_box_ = nullptr;
    QButtonGroup *denom_ = nullptr;
    QButtonGroup *year_ = nullptr;
    QButtonGroup *month_ = nullptr;
    std::vector<QRadioButton *> year_options_;
    QPushButton *add_bond_ = nullptr;
    QPushButton *change_bond_ = nullptr;
    QPushButton *delete_bond_ = nullptr;
    QPushButton *sell_bond_ = nullptr;
    QPushButton *update_file_ = nullptr;
    QPushButton *cancel_update_ = nullptr;
    QPlainTextEdit *msg1_ = nullptr;
    QLineEdit *file_box_ = nullptr;
    QGroupBox *sell_picture_ = nullptr;
    QLabel *label5_ = nullptr;
    QLineEdit *sell_month_ = nullptr;
    QLineEdit *sell_year_ = nullptr;
    QLineEdit *sell_buy_price_ = nullptr;
    QLineEdit *sell_price_ = nullptr;
    QLineEdit *sell_interest_ = nullptr;
    std::vector<QLabel *> sell_labels_;
    QGroupBox *show_box_ = nullptr;
    QRadioButton *show_mode1_ = nullptr;
    QRadioButton *show_mode2_ = nullptr;
    QButtonGroup *show_group_ = nullptr;
    QComboBox *owner_box_ = nullptr;
    QLabel *owner_title_ = nullptr;
    QLabel *owner_msg_ = nullptr;
    QLabel *picture1_ = nullptr;
    QToolButton *f1_ = nullptr;
    QTimer *timer2_ = nullptr;

    // Menus.
    QMenu *file_menu_ = nullptr;
    QMenu *options_menu_ = nullptr;
    QAction *open_bonds_ = nullptr;
    QAction *backup_ = nullptr;
    QAction *exit_ = nullptr;
    QAction *reports_ = nullptr;
};

} // namespace ee
