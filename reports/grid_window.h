#pragma once

// GridWindow, the on-screen reports: shows the value, interest, sold bond, future value or
// maturity report that a grid kind's builder made, and for the future values takes the extra
// monthly purchases (CALC), prints and draws the projection.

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

namespace platform {
class Grid;
}

class GridWindow : public platform::FormWindow {
    Q_OBJECT
public:
    // Shows the report a grid kind's builder made (reports/report_kinds.h); the program gives
    // the label colour, today and the printer font of the projection's printout.
    GridWindow(const Program &program, platform::Services &services, reports::GridReport report,
               QWidget *parent = nullptr);

    const reports::GridReport &report() const { return report_; }
    platform::Grid *grid() const { return grid_; }
    // The chart of the future value report (reports/projection_chart.h); made once the window
    // has shown, else nullptr.
    QWidget *chart() const { return chart_; }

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

    const Program &program_;
    platform::Services &services_;
    reports::GridReport report_;
    platform::Grid *grid_ = nullptr;
    QLabel *f1_ = nullptr;
    QWidget *chart_place_ = nullptr;
    QWidget *chart_ = nullptr;
    QLabel *no_chart_ = nullptr; // in the chart's place when it cannot be made: why
    std::array<QWidget *, reports::kControlCount> controls_{};
    QPushButton *exit_ = nullptr;
    QSize design_size_;
    bool chart_pending_ = false;
};

} // namespace ee
