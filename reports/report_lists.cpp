/*
 * Turns the bonds of a file into index lists that reports walk, and a period into the six month
 * choices that go with them. build_report_lists passes over the bonds twice, first to count them,
 * then to fill each order list side by side with its keys; the sort then moves an index together
 * with its key. The bonds stay where they are and are reached through the indices. The month
 * helpers reduce captioned entries to plain flags, and flags to positions 0 to 5.
 */
#include "reports/report_lists.h"

#include "core/calendar.h"
#include "core/text.h"

namespace ee::reports {

// The month takes two digits so that comparing texts gives date order: March 1995 becomes "199503"
// and sorts before "199511".
std::string date_key_of(const Bond &b)
{
    return std::to_string(b.issue_year) + two_digits(b.issue_month);
}

std::string sold_key_of(const Bond &b, bool owner_info)
{
    std::string key = std::to_string(b.sell_year) + two_digits(b.sell_month) + "  ";
    // The owner code leads, so the bonds of one owner stand together and run by sale month within
    // the owner. substr(0, 6) drops the two blanks: "199503  " goes behind the code as "199503".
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
            // The owner key must copy the date before the next line moves that string away.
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
    // This sort can start at 0 because the empty key is less than every sold key, so the
    // placeholder stays in front. The unsold sorts start at 1, as a descending order would carry
    // their placeholder to the end.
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
        // The six months follow one another, so at most one entry matches, and none does when
        // today's month lies outside the period.
        e.selected = month == today.month;
        ++month;
        // A period that starts in November 1995 goes from December 1995 to January 1996 and ends
        // with April 1996.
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
