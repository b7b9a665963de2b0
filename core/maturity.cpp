#include "core/maturity.h"

#include "core/money.h"

#include <algorithm>

namespace ee {

Cents counted_in_total(const BondValue &v, const Settings &settings)
{
    if (v.has_value())
        return v.value;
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
        if (left > within)
            continue;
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

std::vector<MaturityRow> maturity_report_rows(const BondList &bonds, const ReportLists &lists,
                                              const ValueTables &tables, YearMonth today)
{
    const std::size_t n =
        std::min(static_cast<std::size_t>(std::max(lists.report_count, 0)) + 1, lists.report_order.size());
    const std::vector<int> order(lists.report_order.begin() + (n > 0 ? 1 : 0),
                                 lists.report_order.begin() + static_cast<std::ptrdiff_t>(n));
    return maturity_rows(bonds, order, kMaturityReportMonths, tables, today);
}

Cents maturity_total(const std::vector<MaturityRow> &rows, const Settings &settings)
{
    Cents total = 0;
    for (const MaturityRow &r : rows)
        total = add_cents(total, counted_in_total(r.worth, settings));
    return total;
}

void ValuedMonths::add(const BondValue &v)
{
    if (!v.has_value())
        return;
    auto &m = v.source == ValueSource::Computed ? rate_month_ : table_month_;
    if (!m)
        m = v.month;
}

std::string ValuedMonths::text() const
{
    if (table_month_ && rate_month_ && !(*table_month_ == *rate_month_))
        return month_year_text(*table_month_) +
               "; bonds valued by their fixed rates: " + month_year_text(*rate_month_);
    if (table_month_)
        return month_year_text(*table_month_);
    if (rate_month_)
        return month_year_text(*rate_month_);
    return "";
}

std::string maturity_footnote(const std::vector<MaturityRow> &rows)
{
    if (rows.empty())
        return "No bond has stopped earning interest or will within 12 months.";
    ValuedMonths months;
    for (const MaturityRow &r : rows)
        months.add(r.worth);
    const std::string valued = months.text();
    const std::string stop = "A bond earns nothing after its final maturity: cash it or reinvest.";
    return valued.empty() ? stop : "Values for " + valued + ".  " + stop;
}

} // namespace ee
