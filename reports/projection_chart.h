#pragma once

// The chart beside the future value grid: the projected total of every month over the
// twenty years, and the extra monthly purchases as a series of their own.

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

    QChart *chart() const { return chart_; }
    QLineSeries *total_series() const { return total_; }
    QLineSeries *extra_series() const { return extra_; }
    QValueAxis *year_axis() const { return years_; }
    QValueAxis *dollar_axis() const { return dollars_; }

private:
    QChartView *view_ = nullptr;
    QChart *chart_ = nullptr;
    QLineSeries *total_ = nullptr;
    QLineSeries *extra_ = nullptr;
    QValueAxis *years_ = nullptr;
    QValueAxis *dollars_ = nullptr;
};

} // namespace ee::reports
