/*
 * Gathers the program's state and the chosen months into the one ReportInputs reports read.
 */
#include "reports/report_inputs.h"

namespace ee::reports {

ReportInputs report_inputs(const Program &p, const MonthSelection &months)
{
    return ReportInputs{p.bonds,  p.reports,     p.rate,  p.period, p.settings,
                        p.owners, p.fixed_rates, p.today, months};
}

} // namespace ee::reports
