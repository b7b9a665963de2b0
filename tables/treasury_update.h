#pragma once

// The update of the redemption table from the Treasury's web service, shared by the
// window's "Update from the Treasury..." and `eevault-cli table update`: the newest period
// the service holds (or the one asked for), every page of its records of every series, each
// record checked, then the tables built from them exactly as the import of a value file
// builds them. Nothing is written until all of it has come and passed; the front end then
// writes the tables whole (write_imported_tables), so any failure, and a cancel, leaves the
// tables as they were.
//
// Nothing here runs unless the user asked: the front ends call it on a menu choice or a
// command, or at start-up only when the user turned that check on.

#include "core/rate_table.h"
#include "platform/network.h"
#include "tables/treasury_answer.h"
#include "tables/treasury_import.h"

#include <functional>
#include <optional>
#include <string>

namespace ee {

struct TreasuryRequest {
    std::string endpoint = kTreasuryEndpoint;
    std::optional<YearMonth> period; // the period asked for (its first month); the newest when none
    std::optional<YearMonth> held;   // the first month of the table's period now: an older one is refused
    platform::NetworkLimits limits;
};

// What the update tells its front end while it runs. Each may be empty.
struct UpdateProgress {
    std::function<void(const std::string &line)> step{}; // one line per step: "Fetching page 2 of 3..."
    std::function<bool()> keep_going{};                  // false: cancel as soon as possible
    std::function<void(int done, int of)> pages{};       // after each page of the values
};

struct TreasuryUpdate {
    enum class End {
        Fetched,   // tables hold the period's values, checked
        Current,   // the table already holds the newest period; nothing fetched beyond asking
        Failed,    // message says why
        Cancelled, // keep_going said stop
    };
    End end = End::Failed;
    ImportedTables tables; // Fetched: a table for Series EE and each series the period has
    YearMonth period;      // Fetched, Current: the period's first month
    int pages = 0;         // pages fetched
    int records = 0;       // records received, of every series
    std::string message;

    // The Series EE table fetched, or null.
    const ImportedTable *ee() const { return tables[Series::EE] ? &*tables[Series::EE] : nullptr; }
};

TreasuryUpdate fetch_treasury_values(platform::Network &network, const TreasuryRequest &request,
                                     const UpdateProgress &progress = {});

// Only asks which period is the newest (the check at start-up): the period, or why not.
Result<YearMonth> newest_treasury_period(platform::Network &network, const std::string &endpoint,
                                         const platform::NetworkLimits &limits,
                                         const std::function<bool()> &keep_going = {});

// "Updated to DEC 2026 - MAY 2027 from the Treasury"
std::string updated_line(const ImportedTable &t);
// "Series EE issue years 1980 to 2026; also Series I, Series E and savings notes": what the
// tables hold.
std::string tables_text(const ImportedTables &t);
// "DEC 2026 - MAY 2027"
std::string period_months_text(YearMonth first_month);

} // namespace ee
