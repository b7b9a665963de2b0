// The chart module (eevault-chart.so): the projection's chart on Qt Charts, loaded by the
// program when a future value window first shows (reports/loaded_chart.h).

#include "reports/loaded_chart.h"
#include "reports/projection_chart.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) QWidget *eevault_make_chart(QWidget *parent)
{
    return new ee::reports::ProjectionChart(parent);
}

extern "C" __attribute__((visibility("default"))) void eevault_show_projection(QWidget *chart,
                                                                               const ee::reports::Projection &p)
{
    static_cast<ee::reports::ProjectionChart *>(chart)->set_projection(p);
}

static_assert(std::is_same_v<decltype(&eevault_make_chart), ee::reports::MakeChart>);
static_assert(std::is_same_v<decltype(&eevault_show_projection), ee::reports::ShowProjection>);
