#pragma once

// GridWindow, the on-screen reports: shows the value, interest, sold bond or future value
// report that the grid logic builds for the report kind of the report lists, and for the
// future values takes the extra monthly purchases (CALC), prints and draws the projection.

#include "core/program.h"
#include "platform/qt_form_window.h"
#include "platform/services.h"
#include "reports/grid_report.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ee {

class ReportWindow;

namespace platform {
class Grid;
}
namespace reports {
class ProjectionChart;
}

class GridWindow : public platform::FormWindow {
    Q_OBJECT
public:
    // Builds the report of program.reports.report_kind from the report lists as they are.
    GridWindow(Program &program, platform::Services &services, QWidget *parent = nullptr);

    const reports::GridReport &report() const { return report_; }
    platform::Grid *grid() const { return grid_; }
    // The chart of the future value report; built once the window has shown, else nullptr.
    reports::ProjectionChart *chart() const { return chart_; }

    void calc();  // gobutton
    void print(); // printbutton

protected:
    void activated() override; // the captions in the label colour
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void fill_grid();
    void apply_controls();
    void layout_controls();
    void place_totals();
    void build_chart();
    int px(int twips) const;
    QWidget *widget(reports::Control c) const;
    QLabel *label(reports::Control c) const;

    Program &program_;
    platform::Services &services_;
    reports::GridReport report_;
    platform::Grid *grid_ = nullptr;
    QLabel *f1_ = nullptr;
    QWidget *chart_place_ = nullptr;
    reports::ProjectionChart *chart_ = nullptr;
    std::array<QWidget *, reports::kControlCount> controls_{};
    QPushButton *exit_ = nullptr;
    QSize design_size_;
    bool chart_pending_ = false;
};

// Shows a GridWindow modally over parent, through services.windows, for the report kind of the
// report lists.
void open_grid_window(Program &program, platform::Services &services, QWidget *parent);
// Lets GO of the report window open a GridWindow for the kinds 0 to 3 and the maturity report.
void install_grid_window(ReportWindow &window, Program &program, platform::Services &services);

} // namespace ee
