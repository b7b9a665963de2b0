#include "reports/report_lists.h"

#include "core/shared.h"
#include "core/text.h"

namespace ee::reports {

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

namespace {

std::string two_digits(int m)
{
    std::string s = std::to_string(m);
    return s.size() < 2 ? "0" + s : s;
}

} // namespace

std::string date_key_of(const Bond &b)
{
    return std::to_string(b.issue_year) + two_digits(b.issue_month);
}

std::string sold_key_of(const Bond &b, bool owner_info)
{
    std::string key = std::to_string(b.sell_year) + two_digits(b.sell_month) + "  ";
    if (owner_info)
        return to_1252(b.owner) + key.substr(0, 6);
    return key;
}

ReportKeys build_report_lists(const BondList &bonds, const Settings &settings, ReportLists &lists)
{
    int unsold = 0;
    int sold = 0;
    for (int b = 0; b <= bonds.bond_last && b < bonds.size(); ++b) {
        if (bonds[b].live_unsold())
            ++unsold;
        else if (bonds[b].live_sold())
            ++sold;
    }

    ReportKeys keys;
    auto n1 = static_cast<std::size_t>(unsold) + 1;
    auto s1 = static_cast<std::size_t>(sold) + 1;
    lists.report_count = 0;
    lists.sold_count = 0;
    lists.report_order.assign(1, 0);
    lists.sold_order.assign(1, 0);
    lists.report_order.reserve(n1);
    lists.sold_order.reserve(s1);
    keys.date_key.reserve(n1);
    keys.serial_key.reserve(n1);
    keys.denom_key.reserve(n1);
    keys.owner_key.reserve(n1);
    keys.sold_key.reserve(s1);

    for (int b = 0; b <= bonds.bond_last && b < bonds.size(); ++b) {
        const Bond &bond = bonds[b];
        if (bond.live_unsold()) {
            ++lists.report_count;
            std::string date = date_key_of(bond);
            keys.owner_key.push_back(to_1252(bond.owner) + date);
            keys.date_key.push_back(std::move(date));
            keys.serial_key.push_back(to_1252(bond.serial));
            keys.denom_key.push_back(bond.denom);
            lists.report_order.push_back(b);
        } else if (bond.live_sold()) {
            ++lists.sold_count;
            keys.sold_key.push_back(sold_key_of(bond, settings.owner_info == 1));
            lists.sold_order.push_back(b);
        }
    }

    const int last = lists.report_count;
    const bool descending = settings.sort_descending != 0;
    auto sort_by = [&](auto &key) {
        using K = typename std::decay_t<decltype(key)>::value_type;
        if (!descending)
            exchange_sort(key, lists.report_order, 1, last, [](const K &a, const K &b) { return a < b; });
        else
            exchange_sort(key, lists.report_order, 1, last, [](const K &a, const K &b) { return a > b; });
    };
    // Only the key that decides the order is permuted; the others no longer run parallel
    // to report_order after the sort, as no report reads them.
    switch (settings.sort_sequence) {
    case kSortByIssueDate:
        sort_by(keys.date_key);
        break;
    case kSortBySerial:
        sort_by(keys.serial_key);
        break;
    case kSortByDenomination:
        sort_by(keys.denom_key);
        break;
    default:
        sort_by(keys.owner_key);
        break;
    }
    exchange_sort(keys.sold_key, lists.sold_order, 0, lists.sold_count,
                  [](const std::string &a, const std::string &b) { return a < b; });
    return keys;
}

std::array<MonthEntry, 6> period_month_list(const Period &period, const Date &today)
{
    std::array<MonthEntry, 6> out;
    int month = period.period_start_month;
    int year = period.period_start_year;
    for (auto &e : out) {
        e.caption = std::string(month_abbrev(month)) + ", " + str_signed(year);
        e.selected = month == today.month;
        ++month;
        if (month == 13) {
            month = 1;
            ++year;
        }
    }
    return out;
}

MonthSelection selection_of(const std::array<MonthEntry, 6> &list)
{
    MonthSelection sel{};
    for (std::size_t k = 0; k < 6; ++k)
        sel[k] = list[k].selected;
    return sel;
}

std::vector<int> selected_months(const MonthSelection &sel)
{
    std::vector<int> out;
    for (int k = 0; k < 6; ++k)
        if (sel[static_cast<std::size_t>(k)])
            out.push_back(k);
    return out;
}

} // namespace ee::reports
