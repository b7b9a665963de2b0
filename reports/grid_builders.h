#pragma once

// What the grid builders of the report kinds share.

#include "reports/grid_report.h"
#include "reports/report_kinds.h"

namespace ee::reports::detail {

// The report every grid starts from: a GridReport's defaults (every control hidden, totcap at
// its top, the projection and its extra purchase table empty) in the settings' grid colours.
GridReport blank_report(const ReportRequest &r);
// Issue month, issue year and denomination ("MAR", "1990", "$100").
std::array<std::string, 3> issue_columns(const Bond &b);
// Serial and the issue columns, shared by the value and sold reports.
void set_bond_columns(GridCells &g, int row, const Bond &b);
// The heading texts and widths of the first four columns.
void set_bond_headings(GridCells &g);
// Writes sum + extra of every month into the future grid.
void fill_future_cells(GridReport &r);
// The future value grid, before any CALC.
GridReport build_future(const ReportRequest &r);

// A bond of the report lists, or nullptr where a position names no bond.
const Bond *listed_bond(const BondList &bonds, const std::vector<int> &order, int position);

} // namespace ee::reports::detail
