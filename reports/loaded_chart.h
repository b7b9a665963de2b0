#pragma once

// The projection's chart beside the future value grid, made by the chart module
// (platform/modules.h) when such a window first shows: the program starts without Qt
// Charts and the Qt OpenGL it brings.

#include "reports/grid_report.h"

#include <string>

class QWidget;

namespace ee::reports {

// The module's entry points: a chart (reports/projection_chart.h) as a child of parent, and
// the projection drawn on a chart it made.
using MakeChart = QWidget *(*)(QWidget *parent);
using ShowProjection = void (*)(QWidget *chart, const Projection &p);
inline constexpr const char *kMakeChart = "eevault_make_chart";
inline constexpr const char *kShowProjection = "eevault_show_projection";

// A chart made by the module, or null with the reason in why when the module cannot be had.
QWidget *make_projection_chart(QWidget *parent, std::string &why);

// Draws the projection on a chart make_projection_chart made.
void show_projection(QWidget *chart, const Projection &p);

} // namespace ee::reports
