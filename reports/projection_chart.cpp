/*
 * Builds the chart once in the constructor and afterwards only replaces its points and adjusts its
 * axes. set_projection adds each month's sum and extra purchase for the total line and draws the
 * extras as a second line. Both lines share one pair of axes, so they are drawn to the same scale.
 */
#include "reports/projection_chart.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace ee::reports {

ProjectionChart::ProjectionChart(QWidget *parent) : QWidget(parent)
{
    chart_ = new QChart;
    chart_->setTitle("Projected value");
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->setMargins(QMargins(2, 2, 2, 2));
    // No animation: a redraw after CALC shows the new figures at once.
    chart_->setAnimationOptions(QChart::NoAnimation);

    total_ = new QLineSeries;
    total_->setName("Projected total");
    extra_ = new QLineSeries;
    extra_->setName("Extra purchases");
    chart_->addSeries(total_);
    chart_->addSeries(extra_);

    years_ = new QValueAxis;
    years_->setTitleText("Year");
    years_->setLabelFormat("%d");
    years_->setTickType(QValueAxis::TicksDynamic);
    years_->setTickInterval(5);
    // Four minor ticks split each five-year step into single years.
    years_->setMinorTickCount(4);
    dollars_ = new QValueAxis;
    dollars_->setTitleText("Dollars");
    dollars_->setLabelFormat("$%.0f");
    chart_->addAxis(years_, Qt::AlignBottom);
    chart_->addAxis(dollars_, Qt::AlignLeft);
    // Series and axes must already belong to the chart when they are attached, so this follows
    // addSeries and addAxis.
    for (QLineSeries *s : {total_, extra_}) {
        s->attachAxis(years_);
        s->attachAxis(dollars_);
    }

    // The view takes ownership of the chart, which owns its series and axes; the view itself is a
    // child of this widget.
    view_ = new QChartView(chart_, this);
    view_->setObjectName("chartview");
    view_->setRenderHint(QPainter::Antialiasing);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
}

void ProjectionChart::set_projection(const Projection &p)
{
    // A month is drawn at its year plus the months gone by: January 1996 at 1996.0.
    auto x_of = [&](int m) { return p.first_year + m / 12.0; };
    QList<QPointF> total;
    QList<QPointF> extra;
    total.reserve(kProjectionMonths);
    double top = 0;
    const bool any_extra = std::any_of(p.extra.begin(), p.extra.end(), [](double e) { return e != 0.0; });
    // The total starts with the first month that shows one: the table's first month, or an
    // earlier first extra purchase.
    int first = std::clamp(p.base, 0, kProjectionMonths - 1);
    // With base 6 and an extra purchase in month 2, first becomes 2 and the search stops there.
    for (int m = 0; m < first; ++m)
        if (p.sum[static_cast<std::size_t>(m)] + p.extra[static_cast<std::size_t>(m)] != 0.0) {
            first = m;
            break;
        }
    for (int m = first; m < kProjectionMonths; ++m) {
        const auto i = static_cast<std::size_t>(m);
        const double shown = p.sum[i] + p.extra[i];
        total.append(QPointF(x_of(m), shown));
        top = std::max(top, shown);
        // The line starts at the first month with a purchase, then keeps later months without one,
        // so that it falls to zero there.
        if (any_extra && (p.extra[i] != 0.0 || !extra.isEmpty()))
            extra.append(QPointF(x_of(m), p.extra[i]));
    }
    total_->replace(total);
    extra_->replace(extra);
    years_->setTickAnchor(p.first_year);
    years_->setRange(p.first_year, p.first_year + 20);
    // Leaves 5 percent above the highest total: 20,000 gives 21,000 before the axis is rounded.
    // With nothing to show, 100 keeps the range from having no height.
    dollars_->setRange(0, top > 0 ? top * 1.05 : 100.0);
    dollars_->applyNiceNumbers();
}

} // namespace ee::reports
