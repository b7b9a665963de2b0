/*
 * Looks up the chart module's entry points by name on each call and forwards to them.
 */
#include "reports/loaded_chart.h"

#include "platform/modules.h"

namespace ee::reports {

QWidget *make_projection_chart(QWidget *parent, std::string &why)
{
    const auto make = platform::module_entry<MakeChart>(platform::kChartModule, kMakeChart, why);
    return make ? make(parent) : nullptr;
}

void show_projection(QWidget *chart, const Projection &p)
{
    // The reason is dropped here: without the entry point nothing is drawn.
    std::string why;
    if (const auto show = platform::module_entry<ShowProjection>(platform::kChartModule, kShowProjection, why))
        show(chart, p);
}

} // namespace ee::reports
