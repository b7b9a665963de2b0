#pragma once

// What every report reads, and how a run of one ends.

#include "core/calendar.h"
#include "core/owners.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/valuation.h"
#include "reports/report_lists.h"

#include <string>

namespace ee::reports {

// The lists and month selection of the report window, the bonds, what values them, the
// settings and the owners.
struct ReportInputs {
    const BondList &bonds;
    const ReportLists &lists;
    ValueTables tables;
    const Settings &settings;
    const OwnerTable &owners;
    Date today;
    MonthSelection months{};
};
ReportInputs report_inputs(const Program &p, const MonthSelection &months);

// How a report run ended. The caller words the file errors, which carry the system's text;
// a printed report's failure carries the whole message for the user.
struct ReportOutcome {
    enum class Kind { Done, OpenFailed, WriteFailed, PrintFailed };
    Kind kind = Kind::Done;
    std::string error_text; // OpenFailed, WriteFailed: the system's text; PrintFailed: the message
    bool ok() const { return kind == Kind::Done; }
};

} // namespace ee::reports
