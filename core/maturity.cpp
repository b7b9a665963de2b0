/*
 * Works out how long a bond still earns and what it is worth today, and builds the maturity list
 * with its total and footnote. The month arithmetic rests on months_between, which counts from its
 * first argument to its second, so swapping them flips the sign. maturity_report_rows picks the
 * indices and hands them to maturity_rows, which calls current_worth for each bond it keeps. The
 * kind stored in that worth then steers the text shown, the amount totalled and the months named
 * in the footnote.
 */
#include "core/maturity.h"

#include "core/money.h"
#include "core/shared.h"

#include <algorithm>

namespace ee {

std::string month_year_text(YearMonth m)
{
    return std::string(month_abbrev(m.month)) + " " + std::to_string(m.year);
}

int months_left(const Bond &b, YearMonth month)
{
    return months_between(month, final_maturity(b));
}

bool stopped_earning(const Bond &b, YearMonth month)
{
    // Zero counts as stopped: the month of final maturity itself earns nothing more.
    return months_left(b, month) <= 0;
}

int minimum_holding_months(int issue_month, int issue_year)
{
    // An issue of January 2003 gives -1 and so 6 months; February 2003 gives 0 and so 12.
    const bool twelve = months_between(kTwelveMonthHoldingFrom, {issue_year, issue_month}) >= 0;
    return twelve ? 12 : 6;
}

bool can_be_cashed(int issue_month, int issue_year, int month, int year)
{
    // The month in which the holding time is reached counts: a bond of January 2003 can be cashed
    // from July 2003, one of February 2003 from February 2004.
    return months_between({issue_year, issue_month}, {year, month}) >=
           minimum_holding_months(issue_month, issue_year);
}

std::optional<YearMonth> report_value_month(const Period &period, YearMonth today)
{
    if (period.offset_of(today.month, today.year) >= 0)
        return today;
    const YearMonth last = period.month_at(5);
    // Today is outside the period here, so a positive count means after it and anything else means
    // before it.
    if (months_between(last, today) > 0)
        return last;
    return std::nullopt;
}

CurrentWorth current_worth(const RateTable &table, const Period &period, const Bond &b, YearMonth today,
                           const FixedRates &rates)
{
    CurrentWorth w;
    // The bond's value in month m from the table or its fixed rate, when either gives one.
    auto valued_in = [&](YearMonth m) {
        // `w` is changed only on success, so a failed attempt leaves it clean for the next month
        // tried.
        const SourcedValuation v = value_from_table_or_rate(table, period, b, m.month, m.year, rates);
        if (v.source == ValueSource::None)
            return false;
        w.kind = CurrentWorth::Kind::Value;
        w.month = m;
        w.valuation = v.valuation;
        w.source = v.source;
        return true;
    };
    // Past the table's period a fixed rate still gives this month's value.
    if (period.offset_of(today.month, today.year) < 0 && valued_in(today))
        return w;
    // Reached when the table's period holds today, or when no value was found for a month outside
    // it.
    const std::optional<YearMonth> m = report_value_month(period, today);
    if (!m)
        return w;
    // Set before the attempt so that a worth without a value still names the month tried.
    w.month = *m;
    if (valued_in(*m))
        return w;
    w.kind =
        b.issue_year > table.rate_last_issue_year ? CurrentWorth::Kind::NoTable : CurrentWorth::Kind::NoValue;
    return w;
}

const char *no_value_text(const CurrentWorth &w)
{
    switch (w.kind) {
    case CurrentWorth::Kind::Value:
        break;
    case CurrentWorth::Kind::NoTable:
        return "No Table";
    case CurrentWorth::Kind::NoValue:
        return "No Value";
    case CurrentWorth::Kind::NoMonth:
        return "-";
    }
    return "";
}

Cents counted_in_total(const CurrentWorth &w, int denom, const Settings &settings)
{
    if (w.kind == CurrentWorth::Kind::Value)
        return w.valuation.amount;
    // The setting runs opposite to its name: 0 counts the purchase price, any other value counts
    // nothing.
    return settings.totals_include_price == 0 ? purchase_price_cents(denom) : 0;
}

std::vector<MaturityRow> maturity_rows(const BondList &bonds, const std::vector<int> &order, int within,
                                       const RateTable &table, const Period &period, YearMonth today,
                                       const FixedRates &rates)
{
    std::vector<MaturityRow> rows;
    for (int i : order) {
        // The range tests must precede the indexing, since `order` may hold indices that name no
        // bond.
        if (i < 0 || i >= bonds.size() || !bonds[i].live_unsold())
            continue;
        const Bond &b = bonds[i];
        const int left = months_left(b, today);
        // Months left are negative after maturity, so bonds long stopped stay in the list; with a
        // reach of 12, 12 is kept and 13 dropped.
        if (left > within)
            continue;
        rows.push_back({i, final_maturity(b), left, current_worth(table, period, b, today, rates)});
    }
    // A negative count from b to a means a matures first. The stable sort keeps the given order
    // within one month.
    std::stable_sort(rows.begin(), rows.end(), [](const MaturityRow &a, const MaturityRow &b) {
        return months_between(b.final_maturity, a.final_maturity) < 0;
    });
    return rows;
}

std::vector<MaturityRow> maturity_report_rows(const BondList &bonds, const ReportLists &lists,
                                              const RateTable &table, const Period &period, YearMonth today,
                                              const FixedRates &rates)
{
    // Slot 0 of report_order is not a report entry, so n is the end position: a count of 3 takes
    // slots 1 to 3. A negative count is taken as 0, and an empty list gives n = 0, for which the
    // start below stays at begin().
    const std::size_t n =
        std::min(static_cast<std::size_t>(std::max(lists.report_count, 0)) + 1, lists.report_order.size());
    const std::vector<int> order(lists.report_order.begin() + (n > 0 ? 1 : 0),
                                 lists.report_order.begin() + static_cast<std::ptrdiff_t>(n));
    return maturity_rows(bonds, order, kMaturityReportMonths, table, period, today, rates);
}

Cents maturity_total(const BondList &bonds, const std::vector<MaturityRow> &rows, const Settings &settings)
{
    Cents total = 0;
    // Each index refers to the list the rows were built from, so `bonds` must not have been
    // reordered since.
    for (const MaturityRow &r : rows)
        total = add_cents(total, counted_in_total(r.worth, bonds[r.index].denom, settings));
    return total;
}

void ValuedMonths::add(const CurrentWorth &w)
{
    if (w.kind != CurrentWorth::Kind::Value)
        return;
    // Only the first month of each source is kept; later ones do not replace it.
    auto &m = w.source == ValueSource::Computed ? rate_month_ : table_month_;
    if (!m)
        m = w.month;
}

std::string ValuedMonths::text() const
{
    // When both sources gave the same month, it is named once by the next branch.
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
    // Rows may all lack a value, and then only the advice remains.
    return valued.empty() ? stop : "Values for " + valued + ".  " + stop;
}

} // namespace ee
