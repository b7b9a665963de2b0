// The windows the main window's menus open, and how the main window follows what each
// changed. Every window is opened modally through services.windows, never by its own exec().

#include "main_window/main_window.h"

#include "core/text.h"
#include "exchange/backup_window.h"
#include "exchange/export_window.h"
#include "exchange/import_window.h"
#include "main_window/menu_checks.h"
#include "main_window/welcome_window.h"
#include "options/assign_owners_window.h"
#include "options/maturity_window.h"
#include "options/owner_window.h"
#include "options/user_options_window.h"
#include "platform/qt_controls.h"
#include "reports/inventory_window.h"
#include "reports/report_window.h"
#include "tables/rates_window.h"
#include "tables/table_window.h"
#include "tables/update_dialog.h"

#include <QAction>
#include <QComboBox>

namespace ee {

using startup::kTitle;

void MainWindow::connect_menus()
{
    connect(ui_.open_bonds, &QAction::triggered, this, &MainWindow::open_bonds);
    connect(ui_.backup, &QAction::triggered, this, &MainWindow::on_backup);
    connect(ui_.exit, &QAction::triggered, this, &QWidget::close);
    connect(ui_.undo, &QAction::triggered, this, &MainWindow::undo_last_change);
    connect(ui_.reports, &QAction::triggered, this, &MainWindow::on_reports);
    connect(ui_.inventory, &QAction::triggered, this, &MainWindow::on_inventory);
    connect(ui_.import, &QAction::triggered, this, &MainWindow::on_import);
    connect(ui_.export_, &QAction::triggered, this, &MainWindow::on_export);
    connect(ui_.redemption_tables, &QAction::triggered, this, &MainWindow::on_redemption_tables);
    connect(ui_.update_tables, &QAction::triggered, this, &MainWindow::on_update_tables);
    connect(ui_.maturity_tables, &QAction::triggered, this, &MainWindow::on_maturity_tables);
    connect(ui_.fixed_rates, &QAction::triggered, this, &MainWindow::on_fixed_rates);
    connect(ui_.user_options, &QAction::triggered, this, &MainWindow::on_user_options);
    connect(ui_.owner_file, &QAction::triggered, this, &MainWindow::on_owner_file);
    connect(ui_.assign_owners, &QAction::triggered, this, &MainWindow::on_assign_owners);
    connect(ui_.help, &QAction::triggered, this, [this] { s_.help.show(help_topic::contents); });
    connect(ui_.about, &QAction::triggered, this, &MainWindow::on_about);
}

void MainWindow::on_reports()
{
    ReportWindow w(p_, s_, this);
    s_.windows.open_modal(w);
}

void MainWindow::on_inventory()
{
    if (!p_.bond_file_open() || !view::is_file_shown(mode_))
        return;
    InventoryWindow w(p_, s_, this);
    if (s_.windows.open_modal(w) != QDialog::Accepted || w.chosen_bond() < 0)
        return;
    // The bond chosen becomes current; a sold one is listed with Show All.
    const int chosen = w.chosen_bond();
    if (chosen >= p_.bonds.size() || p_.bonds[chosen].deleted())
        return;
    if (p_.bonds[chosen].sold())
        show_unsold_only_ = false;
    p_.bonds.bond_current = chosen;
    select_first_listed_ = false;
    file_has_no_bonds_ = false;
    redraw();
}

void MainWindow::on_import()
{
    if (auto why = menu::import_refusal(p_)) {
        s_.dialogs.message(kTitle, *why, platform::Icon::Stop);
        return;
    }
    ImportWindow w(p_, s_, this);
    s_.windows.open_modal(w);
    after_import();
}

// With a bond file open its list is drawn again, the file taken as holding bonds (a file
// that still lists none shows so once more); with none open the window is idle again.
void MainWindow::after_import()
{
    if (p_.bond_file_open()) {
        file_has_no_bonds_ = false;
        redraw();
    } else if (!choosing_file()) {
        to_idle();
    }
}

void MainWindow::on_export()
{
    ExportWindow w(p_, s_, this);
    s_.windows.open_modal(w);
}

void MainWindow::on_redemption_tables()
{
    TableWindow w(p_, s_, this);
    // The banner follows a period change or an imported table at once, and once more after.
    connect(&w, &TableWindow::period_changed, this, &MainWindow::show_period_banner);
    connect(&w, &TableWindow::table_changed, this, &MainWindow::show_period_banner);
    s_.windows.open_modal(w);
    show_period_banner();
}

void MainWindow::on_update_tables()
{
    const tables::UpdateMessage m = tables::update_from_treasury(p_, s_, this);
    if (m.text.empty())
        set_msg1("The update from the Treasury was cancelled; the redemption table is unchanged.");
    else
        s_.dialogs.message(platform::kProgramTitle, m.text, m.icon);
    if (m.table_changed)
        show_period_banner();
}

void MainWindow::on_maturity_tables()
{
    MaturityWindow w(p_, s_, this);
    s_.windows.open_modal(w);
}

void MainWindow::on_fixed_rates()
{
    RatesWindow w(p_, s_, this);
    connect(&w, &RatesWindow::rates_saved, this, &MainWindow::reload_fixed_rates);
    s_.windows.open_modal(w);
}

void MainWindow::reload_fixed_rates()
{
    if (Status st = p_.load_fixed_rates(); !st)
        s_.dialogs.message(kTitle, startup::bad_rates_message(st.message()), platform::Icon::Stop);
    show_glance(); // the values follow the rates
}

void MainWindow::on_user_options()
{
    UserOptionsWindow w(p_, s_, this);
    connect(&w, &UserOptionsWindow::settings_changed, this, &MainWindow::settings_changed);
    s_.windows.open_modal(w);
}

// The settings in memory changed: the labels and the chosen options take the label colour
// now, and the owner box of the next ADD follows the owner information switch. Reports
// read the settings when they run, so they use the new ones without more.
void MainWindow::settings_changed()
{
    apply_label_colour();
    colour_choices();
    refresh_state();
    show_file_total(); // the total follows the settings it counts by
}

void MainWindow::on_owner_file()
{
    OwnerWindow w(p_, s_, this);
    connect(&w, &OwnerWindow::owners_changed, this, &MainWindow::fill_owner_box);
    s_.windows.open_modal(w);
}

void MainWindow::fill_owner_box()
{
    build_body();
    ui_.owner_box->clear();
    for (int i = 0; i < p_.owners.owner_count(); ++i)
        ui_.owner_box->addItem(
            platform::to_qt(trim_right(p_.owners.owner[static_cast<std::size_t>(i)].name)));
    ui_.owner_box->setCurrentIndex(maint::owner_selection(p_, last_owner_index_));
}

void MainWindow::on_assign_owners()
{
    if (auto why = menu::assign_owners_refusal(p_)) {
        s_.dialogs.message(kTitle, *why, platform::Icon::Stop);
        return;
    }
    AssignOwnersWindow w(p_, s_, this);
    s_.windows.open_modal(w);
    show_undo(); // a saved assignment can be undone
}

void MainWindow::on_backup()
{
    if (auto why = menu::backup_refusal(p_)) {
        s_.dialogs.message(kTitle, *why, platform::Icon::Stop);
        return;
    }
    BackupWindow w(p_, s_, this);
    s_.windows.open_modal(w);
    // OK after a successful backup ends the program as "E&xit" does.
    if (w.end_program_requested())
        close();
}

void MainWindow::on_about()
{
    WelcomeWindow w(this);
    s_.windows.open_modal(w);
}

} // namespace ee
