#pragma once

// The exchange sort every sorted list of bonds is ordered by (the report lists, the export):
//   for i = first..last, for j = i+1..last: if before(key(j), key(i)) exchange i and j.
// (Ascending: before is <; descending: >.) Taken literally it costs O(n^2) compares, so the
// same permutation is computed here in O(n log n) from how that sort treats equal keys; see
// the comment in exchange_sort.cpp.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ee {

// The sort over positions first..last of keys and order; both vectors are permuted alike.
template <class Key, class Before>
void exchange_sort(std::vector<Key> &keys, std::vector<int> &order, int first, int last, Before before);

// Which element ends at each position of the exchange sort: perm[p] = index (0-based into
// keys) of the element that the sort leaves at position p.
template <class Key, class Before>
std::vector<int> exchange_sort_permutation(const std::vector<Key> &keys, Before before);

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

} // namespace ee
