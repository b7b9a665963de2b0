#pragma once

// The builders of the single report kinds, called by build_grid_report.

#include "reports/grid_report.h"

namespace ee::reports::detail {

// The report every kind starts from: a GridReport's defaults (every control hidden, totcap at
// its top, the projection and its extra purchase table empty) in the settings' grid colours.
GridReport blank_report(const Program &p, ReportKind kind);
// Issue month, issue year and denomination ("MAR", "1990", "$100").
std::array<std::string, 3> issue_columns(const Bond &b);
// Serial and the issue columns, shared by the value and sold reports.
void set_bond_columns(GridCells &g, int row, const Bond &b);
// The heading texts and widths of the first four columns.
void set_bond_headings(GridCells &g);

void build_value_or_interest(const Program &p, GridReport &r);
void build_sold(const Program &p, GridReport &r);
void build_future(const Program &p, GridReport &r);
void build_maturity(const Program &p, GridReport &r);
// Writes sum + extra of every month into the future grid.
void fill_future_cells(GridReport &r);

// A bond of the report lists, or nullptr where a position names no bond.
const Bond *listed_bond(const Program &p, const std::vector<int> &order, int position);

} // namespace ee::reports::detail
