/*
 * Bundles the program's report data; the result refers into p, which must outlive it.
 */
#include "reports/report_inputs.h"

namespace ee::reports {

ReportInputs report_inputs(const Program &p, const MonthSelection &months)
{
    return ReportInputs{p.bonds, p.reports, value_tables(p), p.settings, p.owners, p.today, months};
}

} // namespace ee::reports
