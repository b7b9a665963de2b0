// The main window shows its glance at the open file (bond_glance.h) whenever it enters a
// mode, and again when the table, the fixed rates or the settings change under it; the
// current bond's lines also when another bond becomes current, which leaves the total as
// it is.

#include "main_window/bond_glance.h"
#include "main_window/main_window.h"
#include "platform/qt_controls.h"

#include <QLabel>

namespace ee {

void MainWindow::show_glance()
{
    show_bond_glance();
    show_file_total();
}

void MainWindow::show_bond_glance()
{
    using platform::to_qt;
    if (!ui_.body_built())
        return;
    const view::BondGlance g = view::bond_glance(p_, p_.bonds.bond_current);
    platform::show_value(ui_.bond_value, to_qt(g.value));
    platform::show_value(ui_.bond_maturity, to_qt(g.maturity));
    platform::show_value(ui_.bond_note, to_qt(g.note));
    ui_.bond_value->parentWidget()->setVisible(p_.bond_file_open());
}

void MainWindow::show_file_total()
{
    using platform::to_qt;
    if (p_.bond_file_open()) {
        const QString total = to_qt(view::file_total_text(p_));
        platform::show_value(ui_.file_total, total);
        ui_.file_total->setToolTip(total);
    } else {
        platform::show_value(ui_.file_total, QString());
        ui_.file_total->setToolTip(QString());
    }
}

} // namespace ee
