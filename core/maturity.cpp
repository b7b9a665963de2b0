/*
 * Picks the unsold bonds whose final maturity is at most a given number of months away, soonest
 * first, and sums their worth. maturity_rows() values each pick; maturity_total() and
 * maturity_footnote() both pass the rows through a MonthTotals, which keeps a separate sum for
 * each month that values are for, so the total and the note under it rest on the same grouping.
 */
#include "core/maturity.h"

#include "core/money.h"

#include <algorithm>

namespace ee {

Cents counted_in_total(const BondValue &v, const Settings &settings)
{
    if (v.has_value())
        return v.value;
    // A bond without a value counts at its purchase price when the setting is 0, and otherwise
    // adds nothing.
    return settings.totals_include_price == 0 ? v.purchase_price : 0;
}

std::vector<MaturityRow> maturity_rows(const BondList &bonds, const std::vector<int> &order, int within,
                                       const ValueTables &tables, YearMonth today)
{
    const Valuer valuer(tables);
    std::vector<MaturityRow> found;
    // Sorted by final maturity (by the months left to it), then by place in `order`: the keys
    // are sorted, not the rows.
    std::vector<std::pair<int, int>> keys;
    for (int i : order) {
        if (i < 0 || i >= bonds.size() || !bonds[i].live_unsold())
            continue;
        const Bond &b = bonds[i];
        const int left = months_left(b, today);
        // There is no lower limit, so bonds already past final maturity are kept.
        if (left > within)
            continue;
        // The second key is the row's index in found, which settles ties by place in `order` and
        // leads back to the row after the sort.
        keys.emplace_back(left, static_cast<int>(found.size()));
        found.push_back({i, final_maturity(b), left, valuer.value({b, today, ValueBasis::Now})});
    }
    std::sort(keys.begin(), keys.end());
    std::vector<MaturityRow> rows;
    rows.reserve(found.size());
    for (const auto &k : keys)
        rows.push_back(found[static_cast<std::size_t>(k.second)]);
    return rows;
}

void MonthTotals::add(const BondValue &v)
{
    const Cents counted = counted_in_total(v, settings_);
    if (!v.has_value()) {
        unvalued_total_ = add_cents(unvalued_total_, counted);
        ++unvalued_;
        return;
    }
    const bool computed = v.source == ValueSource::Computed;
    auto it = std::find_if(valued_.begin(), valued_.end(),
                           [&](const MonthTotal &t) { return t.month && *t.month == v.month; });
    if (it == valued_.end()) {
        valued_.push_back({v.month, computed, 0, 0});
        it = valued_.end() - 1;
    }
    // One value that was not computed makes the whole month a table month, whichever bond came
    // first.
    it->by_rates = it->by_rates && computed;
    it->total = add_cents(it->total, counted);
    ++it->bonds;
}

std::vector<MonthTotal> MonthTotals::totals() const
{
    std::vector<MonthTotal> out = valued_;
    // The table's months, earliest first, before the rates' months.
    std::stable_sort(out.begin(), out.end(), [](const MonthTotal &a, const MonthTotal &b) {
        // A table month of May goes before a rates month of January, and so becomes the front
        // entry that maturity_total() reports.
        if (a.by_rates != b.by_rates)
            return !a.by_rates;
        return month_number(*a.month) < month_number(*b.month);
    });
    // Without any valued bond an entry with no month stands in, so front() exists even for no
    // rows. It is added after the sort, which reads every month.
    if (out.empty())
        out.push_back({});
    out.front().total = add_cents(out.front().total, unvalued_total_);
    out.front().bonds += unvalued_;
    return out;
}

Cents maturity_total(const std::vector<MaturityRow> &rows, const Settings &settings)
{
    MonthTotals totals(settings);
    for (const MaturityRow &r : rows)
        totals.add(r.worth);
    return totals.totals().front().total;
}

std::string maturity_footnote(const std::vector<MaturityRow> &rows, const Settings &settings)
{
    if (rows.empty())
        return "No bond has stopped earning interest or will within 12 months.";
    MonthTotals totals(settings);
    for (const MaturityRow &r : rows)
        totals.add(r.worth);
    const std::vector<MonthTotal> months = totals.totals();
    std::string valued;
    // Nothing is listed when the front entry has no month, as then no bond was valued.
    for (std::size_t i = 0; months.front().month && i < months.size(); ++i) {
        const MonthTotal &t = months[i];
        if (i == 0) {
            valued = month_year_text(*t.month);
            continue;
        }
        valued += std::string(t.by_rates ? "; bonds valued by their fixed rates: " : "; ") +
                  month_year_text(*t.month) + " (" + format_dollars_cents(t.total) + ", not in TOTAL)";
    }
    const std::string stop = "A bond earns nothing after its final maturity: cash it or reinvest.";
    return valued.empty() ? stop : "Values for " + valued + ".  " + stop;
}

} // namespace ee
