#pragma once

// The chart beside the future value grid: the projected total of every month over the
// twenty years, and the extra monthly purchases as a series of their own. The chart module
// makes it (reports/loaded_chart.h); its chart view is named "chartview".

#include "reports/grid_report.h"

#include <QWidget>

class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;

namespace ee::reports {

class ProjectionChart : public QWidget {
    Q_OBJECT
public:
    explicit ProjectionChart(QWidget *parent = nullptr);

    // Redraws both series from the projection.
    void set_projection(const Projection &p);

private:
    QChartView *view_ = nullptr;
    QChart *chart_ = nullptr;
    QLineSeries *total_ = nullptr;
    QLineSeries *extra_ = nullptr;
    QValueAxis *years_ = nullptr;
    QValueAxis *dollars_ = nullptr;
};

} // namespace ee::reports
