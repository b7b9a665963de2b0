#include "core/exchange_sort.h"

namespace ee {

// How the exchange sort orders equal keys.
//
// Pass i of the sort behaves like a hand that holds the element at position i and walks
// right: meeting an element strictly before the one held, it puts the held one down in that
// place and picks the other up; at the end it puts what it holds at position i. So
// position i receives the first occurrence of the smallest key of i..last, and the chain of
// elements picked up moves one link to the right.
//
// Take one key v and call the elements with a key before v "small". (1) The elements with
// keys up to v move among themselves exactly as if the others were absent: an element
// after v is never picked up once a small or v element is held, and pass i of the whole
// list is pass i of the reduced list for as long as the reduced list has elements left.
// (2) In the reduced list v is the largest key, so a v element is only ever held as the
// first element of a pass; it is then put down at the first small element after it and
// every other v stays where it is. Only the pattern of v and small positions matters.
//
// Reading that pattern left to right, the run of v elements at the front of the unsorted
// part behaves as a queue: at each small element, if the queue is not empty its first
// element goes to its end (it is put down where the small one was, just behind the run),
// and the v elements up to the next small one join the end. When the queue is empty the
// small element just takes its place in front. So the group's final order comes from a
// circular list: per stretch of c small elements between two v elements, rotate by c (mod
// the queue's length, once the queue is not empty), then append the next v; finally rotate
// by the small elements after the last v. Rotating costs at most min(c, group size)
// steps, so a whole sort costs O(n log n) for the grouping plus at most O(n^1.5) steps.
std::vector<int> detail::equal_key_order(const std::vector<int> &smaller_between)
{
    const int g = static_cast<int>(smaller_between.size()) - 1;
    std::vector<int> next(static_cast<std::size_t>(g));
    int size = 1;
    int tail = 0; // the last element of the queue; next[tail] is its first
    next[0] = 0;
    auto rotate = [&](int c) {
        for (int s = c % size; s > 0; --s)
            tail = next[static_cast<std::size_t>(tail)];
    };
    for (int t = 1; t < g; ++t) {
        rotate(smaller_between[static_cast<std::size_t>(t)]);
        next[static_cast<std::size_t>(t)] = next[static_cast<std::size_t>(tail)];
        next[static_cast<std::size_t>(tail)] = t;
        tail = t;
        ++size;
    }
    rotate(smaller_between[static_cast<std::size_t>(g)]);
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(g));
    for (int e = next[static_cast<std::size_t>(tail)], s = 0; s < g;
         ++s, e = next[static_cast<std::size_t>(e)])
        out.push_back(e);
    return out;
}

} // namespace ee
