#pragma once

// What the program does around an update from the Treasury, without widgets: the request
// for its table, and once the values have come, the table written and read again and the
// message the user reads. The window that shows the progress is tables/update_dialog; the
// main window's menu and the table window both end here.

#include "core/program.h"
#include "platform/dialogs.h"
#include "tables/treasury_update.h"

#include <string>
#include <string_view>

namespace ee::tables {

// The Treasury's newest period, or only a newer one than the table holds.
TreasuryRequest update_request(const Program &p);

struct UpdateMessage {
    std::string text; // empty: nothing to tell (a cancel)
    platform::Icon icon = platform::Icon::Information;
    bool table_changed = false; // the table in memory is the new one
};

// Writes the values fetched as the table (the old table or the new one, whole) and opens it
// again; the message tells what became of the update, every failure with the table left as
// it was.
UpdateMessage finish_update(Program &p, const TreasuryUpdate &u);

// After the table file was replaced by `t`: opens the new file, and reads the other series'
// tables again. When it cannot be opened the table in memory is taken from t all the same,
// and the failure is returned.
Status adopt_replaced_table(Program &p, const ImportedTable &t);
// What the user reads when adopt_replaced_table failed: `done` ("The table was updated from
// the Treasury"), then that no change can be saved until a restart, and the failure.
std::string not_reopened_text(std::string_view done, const Status &failure);

} // namespace ee::tables
