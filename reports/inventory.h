#pragma once

// The inventory: every live bond of the open file in one table, valued this month, to sort
// by any column, filter and total; the window shows it through a model, the command line
// prints it, and both copy and export it as text. Built once per opening: rows keep their
// texts and the numbers they sort by, so sorting and filtering 32,767 bonds touch no value.

#include "core/money.h"
#include "core/program.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ee::reports {

enum class InventoryColumn {
    Serial,
    Series,
    Denomination,
    Issue,
    Value,
    Interest,
    Yield,
    NextAccrual,
    FinalMaturity,
    Notes,
    Owner,
};
inline constexpr std::size_t kInventoryColumns = 11;

struct InventoryRow {
    int bond_index = -1; // in the program's bond list
    std::array<std::string, kInventoryColumns> text;
    // What the columns sort by: money in cents, months as year * 12 + month, the rest by text.
    std::array<std::int64_t, kInventoryColumns> key{};
    bool has_value = false; // an unsold bond with a value this month: counted in the totals
    Cents value = 0;
    Cents interest = 0;
};

struct InventoryTotals {
    int bonds = 0;       // rows shown
    int valued = 0;      // of them, unsold with a value
    Cents value = 0;     // their values
    Cents interest = 0;  // and interest
    std::string text;    // "15 bonds shown  Value $9,249.53  Interest $5,012.53"
};

class Inventory {
public:
    // Every live bond of the program's list, valued in today's month as the main window
    // values a bond now; a sold bond shows its sale instead.
    static Inventory build(const Program &p);

    static const char *heading(InventoryColumn c);
    // The column of a name as the command line takes it ("serial", "value", "final-maturity").
    static std::optional<InventoryColumn> column_named(std::string_view name);
    static std::string column_name(InventoryColumn c);

    const std::vector<InventoryRow> &rows() const { return rows_; }
    // The rows shown, in their order: indices into rows().
    const std::vector<int> &shown() const { return shown_; }
    const InventoryRow &shown_row(int i) const { return rows_[static_cast<std::size_t>(shown_[i])]; }

    // Shows the rows whose serial, owner or notes hold the text, in any letter case ("l10",
    // "ann", "stopped earning"); all of them for an empty text. The order stays.
    void filter(std::string_view text);
    // Orders the shown rows (and those a later filter shows) by a column, ties in file order.
    void sort(InventoryColumn c, bool ascending);

    InventoryTotals totals() const;
    // The shown rows as text: a heading line, then one line per row, the cells separated by
    // tabs (copy) or as comma-separated values with quotes where a cell needs them (CSV
    // export), each line ended by CR LF.
    std::string text(bool csv) const;
    // The same for some of the shown rows: their places in shown(), ascending (a place out
    // of range is left out).
    std::string text(bool csv, const std::vector<int> &places) const;

private:
    void apply();
    std::vector<InventoryRow> rows_;
    std::vector<std::string> haystack_; // each row's serial, owner and notes in lower case
    std::vector<int> order_;            // every row, in the sort order
    std::vector<int> shown_;
    std::string filter_;
};

} // namespace ee::reports
