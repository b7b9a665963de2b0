#pragma once

// The report lists of the report window: the unsold and sold bonds of the open
// file in report order, with their sort keys, and the month list of the period.

#include "core/bond_file.h"
#include "core/date.h"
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
// list ascending by its key. report_kind is left as it is.
ReportKeys build_report_lists(const BondList &bonds, const Settings &settings, ReportLists &lists);

// The report lists' exchange sort over positions first..last of keys and order, which
// decides where equal keys end:
//   for i = first..last, for j = i+1..last: if before(key(j), key(i)) exchange i and j.
// (Ascending: before is <; descending: >.) Run as written it takes O(n^2) compares, so the
// same permutation is computed here in O(n log n) from how that sort treats equal keys;
// see the comment in report_lists.cpp. Both vectors are permuted alike.
template <class Key, class Before>
void exchange_sort(std::vector<Key> &keys, std::vector<int> &order, int first, int last, Before before);

// Which element ends at each position of the exchange sort: perm[p] = index (0-based into
// keys) of the element that the sort leaves at position p.
template <class Key, class Before>
std::vector<int> exchange_sort_permutation(const std::vector<Key> &keys, Before before);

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

namespace detail {
// The order in which one group of equal keys leaves the exchange sort. positions: the
// group's positions in the input, ascending; smaller_between[t] = number of elements with
// a key that sorts before the group's key lying between positions[t-1] and positions[t]
// (t >= 1), and smaller_between[g] those after the last. Returns indices into positions.
std::vector<int> equal_key_order(const std::vector<int> &smaller_between);

// Counts of already-inserted positions, for smaller_between.
class Fenwick {
public:
    explicit Fenwick(int n) : t_(static_cast<std::size_t>(n) + 1, 0) {}
    void add(int pos) // 0-based
    {
        for (std::size_t i = static_cast<std::size_t>(pos) + 1; i < t_.size(); i += i & (~i + 1))
            ++t_[i];
    }
    int below(int pos) const // inserted positions < pos
    {
        int s = 0;
        for (std::size_t i = static_cast<std::size_t>(pos); i > 0; i -= i & (~i + 1))
            s += t_[i];
        return s;
    }

private:
    std::vector<int> t_;
};
} // namespace detail

template <class Key, class Before>
std::vector<int> exchange_sort_permutation(const std::vector<Key> &keys, Before before)
{
    const int n = static_cast<int>(keys.size());
    std::vector<int> by_key(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        by_key[static_cast<std::size_t>(i)] = i;
    std::stable_sort(by_key.begin(), by_key.end(), [&](int a, int b) {
        return before(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]);
    });

    std::vector<int> perm;
    perm.reserve(static_cast<std::size_t>(n));
    detail::Fenwick inserted(n);
    int inserted_count = 0;
    std::vector<int> counts;
    for (int g0 = 0; g0 < n;) {
        int g1 = g0 + 1;
        const Key &k = keys[static_cast<std::size_t>(by_key[static_cast<std::size_t>(g0)])];
        while (g1 < n && !before(k, keys[static_cast<std::size_t>(by_key[static_cast<std::size_t>(g1)])]))
            ++g1;
        // by_key[g0..g1) is one group of equal keys, in input order (stable sort).
        if (g1 - g0 == 1) {
            perm.push_back(by_key[static_cast<std::size_t>(g0)]);
        } else {
            counts.assign(static_cast<std::size_t>(g1 - g0 + 1), 0);
            int prev = 0;
            for (int t = 0; t < g1 - g0; ++t) {
                int below = inserted.below(by_key[static_cast<std::size_t>(g0 + t)]);
                counts[static_cast<std::size_t>(t)] = below - prev;
                prev = below;
            }
            counts[static_cast<std::size_t>(g1 - g0)] = inserted_count - prev;
            for (int t : detail::equal_key_order(counts))
                perm.push_back(by_key[static_cast<std::size_t>(g0 + t)]);
        }
        for (int t = g0; t < g1; ++t)
            inserted.add(by_key[static_cast<std::size_t>(t)]);
        inserted_count += g1 - g0;
        g0 = g1;
    }
    return perm;
}

template <class Key, class Before>
void exchange_sort(std::vector<Key> &keys, std::vector<int> &order, int first, int last, Before before)
{
    if (last <= first)
        return;
    auto f = static_cast<std::ptrdiff_t>(first);
    std::vector<Key> part(keys.begin() + f, keys.begin() + last + 1);
    std::vector<int> perm = exchange_sort_permutation(part, before);
    std::vector<Key> new_keys;
    std::vector<int> new_order;
    new_keys.reserve(perm.size());
    new_order.reserve(perm.size());
    for (int p : perm) {
        new_keys.push_back(std::move(part[static_cast<std::size_t>(p)]));
        new_order.push_back(order[static_cast<std::size_t>(first + p)]);
    }
    std::move(new_keys.begin(), new_keys.end(), keys.begin() + f);
    std::copy(new_order.begin(), new_order.end(), order.begin() + f);
}

} // namespace ee::reports
