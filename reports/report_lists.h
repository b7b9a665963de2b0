#pragma once

// The report lists of the report window: the unsold and sold bonds of the open
// file in report order, with their sort keys, and the month list of the period.

#include "core/bond_file.h"
#include "core/calendar.h"
#include "core/exchange_sort.h"
#include "core/program.h"
#include "core/rate_table.h"
#include "core/settings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace ee::reports {

// The settings' sort_sequence values; any value past these sorts by owner too.
inline constexpr int kSortByIssueDate = 0;
inline constexpr int kSortBySerial = 1;
inline constexpr int kSortByDenomination = 2;
inline constexpr int kSortByOwner = 3;

// The report lists every report reads, made when the report window opens (the command line
// makes them for its one report). Position 0 is not used.
struct ReportLists {
    int report_count = 0;
    std::vector<int> report_order{0}; // bond indices of the unsold bonds, in report order
    int sold_count = 0;
    std::vector<int> sold_order{0}; // bond indices of the sold bonds
};

// Sort keys, parallel to the lists of ReportLists: position 0 is not used by the unsold
// keys; the sold keys hold the empty key at position 0. Texts are Windows-1252 bytes, so
// they compare by character code.
struct ReportKeys {
    std::vector<std::string> date_key{""};   // "199503"
    std::vector<std::string> serial_key{""}; // 15 characters, blank-padded
    std::vector<int> denom_key{0};
    std::vector<std::string> owner_key{""}; // owner code + date_key
    std::vector<std::string> sold_key{""};  // "199503  ", or owner code + "199503"
};

std::string date_key_of(const Bond &b);
std::string sold_key_of(const Bond &b, bool owner_info);

// Counts the live unsold and sold bonds, sizes the lists to those counts, fills them in
// bond order and sorts them: the unsold list by the key of sort_sequence (0 date, 1 serial,
// 2 denomination, anything else owner), descending when sort_descending is not 0; the sold
// list ascending by its key.
ReportKeys build_report_lists(const BondList &bonds, const Settings &settings, ReportLists &lists);

// The exchange sort the report lists are ordered by (core/exchange_sort.h).
using ee::exchange_sort;
using ee::exchange_sort_permutation;

struct MonthEntry {
    std::string caption; // "NOV,  1995"
    bool selected = false;
};
// The six months of the period; the entries whose month (not year) is today's are selected.
std::array<MonthEntry, 6> period_month_list(const Period &period, const Date &today);

// The month selection of the list: entry k for period month k (0..5).
using MonthSelection = std::array<bool, 6>;
MonthSelection selection_of(const std::array<MonthEntry, 6> &list);
// The selected k in period order, whatever order they were chosen in.
std::vector<int> selected_months(const MonthSelection &sel);

} // namespace ee::reports
