// Valuing the largest bond file a record number can address, its bonds of the four series in
// turn, against the same file of Series EE bonds alone: once in a month of the tables' period
// (the tables give every value) and once in a month past it (the rates, and the final values
// of the series that have stopped earning, give them). Each pass values every bond through
// the valuation call; the two files are valued in turn within one run, and the counter
// `ratio` is the median of the mixed file's times over the Series EE file's (goal: 1.5 at
// most).

#include "core/bond_file.h"
#include "core/fixed_rates.h"
#include "core/series.h"
#include "core/valuation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using namespace ee;

// A bond of the series issued in the n-th month it was sold in (counted round), of the n-th
// of its denominations.
Bond bond_of(Series s, int n, int record_no)
{
    const SeriesFacts &f = series_facts(s);
    const int first = month_number(f.first_issue);
    const int last = f.last_issue ? month_number(*f.last_issue) : month_number({2026, 12});
    const YearMonth issue = month_of_number(first + (n * 7) % (last - first + 1));
    Bond b;
    b.serial = "Q" + std::to_string(100000000 + record_no);
    b.series = s;
    b.denom = f.denominations[static_cast<std::size_t>(n) % f.denominations.size()];
    b.issue_year = issue.year;
    b.issue_month = issue.month;
    b.record_no = record_no;
    return b;
}

std::vector<Bond> bonds_of(bool mixed)
{
    std::vector<Bond> bonds;
    bonds.reserve(kMaxBondRecords);
    for (int r = 0; r < kMaxBondRecords; ++r)
        bonds.push_back(
            bond_of(mixed ? kAllSeries[static_cast<std::size_t>(r % 4)] : Series::EE, r / 4, r + 1));
    return bonds;
}

// A table of every issue year of the series for JUN 2020 - NOV 2020, a value in every cell.
void fill(RateTable &t, int first_year)
{
    t.first_year = first_year;
    t.resize(2026 - first_year + 1);
    t.rate_last_issue_year = 2026;
    for (int y = 0; y < t.rate_year_count; ++y)
        for (int c = 0; c < kTableColumns; ++c)
            t.set(y, c, 50.0f + static_cast<float>(y + c % 12) / 4.0f);
}

struct Tables {
    RateTable ee;
    Period period = Period::starting(2020, 6);
    std::array<SeriesTable, kAllSeries.size()> series;
    FixedRates rates = shipped_fixed_rates();

    Tables()
    {
        fill(ee, kFirstIssueYear);
        for (Series s : {Series::I, Series::E, Series::SN}) {
            SeriesTable &t = series[static_cast<std::size_t>(s)];
            fill(t.table, series_facts(s).table_first_year);
            t.period = period;
        }
        // Rates to the end of 2026, so that every bond issued since has its value past the
        // table: Series EE and Series I fixed rates, and the inflation rates.
        for (IssuePeriod p{2020, 5}; p < IssuePeriod{2027, 5}; p = next_period(p)) {
            rates.set({p, 10, {}, RateOrigin::File, 1, RateKind::SeriesEE});
            rates.set({p, 0, {}, RateOrigin::File, 1, RateKind::SeriesI});
            rates.set({p, 100, {}, RateOrigin::File, 1, RateKind::Inflation});
        }
    }
    ValueTables value_tables() const { return ValueTables{ee, period, rates, &series}; }
};

// One pass over the file: every bond valued in `month`; the seconds it took.
double pass(const Valuer &valuer, const std::vector<Bond> &bonds, YearMonth month, ValueBasis basis,
            int &valued)
{
    const auto start = std::chrono::steady_clock::now();
    Cents total = 0;
    valued = 0;
    for (const Bond &b : bonds) {
        const BondValue v = valuer.value({b, month, basis});
        if (v.has_value()) {
            total = add_cents(total, v.value);
            ++valued;
        }
    }
    benchmark::DoNotOptimize(total);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void value_mixed_file(benchmark::State &state, YearMonth month, ValueBasis basis)
{
    const Tables tables;
    const std::vector<Bond> ee = bonds_of(false), mixed = bonds_of(true);
    std::vector<double> ee_times, mixed_times;
    int ee_valued = 0, mixed_valued = 0;
    for (auto _ : state) {
        // A valuer of its own for each pass: what it keeps of one pass does not help the next.
        const Valuer for_ee(tables.value_tables()), for_mixed(tables.value_tables());
        ee_times.push_back(pass(for_ee, ee, month, basis, ee_valued));
        mixed_times.push_back(pass(for_mixed, mixed, month, basis, mixed_valued));
    }
    const double e = median(ee_times), m = median(mixed_times);
    state.counters["ee_ms"] = e * 1000;
    state.counters["mixed_ms"] = m * 1000;
    state.counters["ratio"] = e > 0 ? m / e : 0;
    state.counters["valued"] = mixed_valued;
    // Past the period a Series EE bond issued before May 2005 has no value (no rate gives one).
    state.counters["ee_valued"] = ee_valued;
    if (ee_valued < kMaxBondRecords / 3 || mixed_valued < kMaxBondRecords / 3)
        state.SkipWithError("few bonds were valued");
}

void SeriesMixInThePeriod(benchmark::State &state)
{
    value_mixed_file(state, {2020, 9}, ValueBasis::Report);
}

void SeriesMixPastThePeriod(benchmark::State &state)
{
    value_mixed_file(state, {2027, 1}, ValueBasis::TableOrRate);
}

} // namespace

BENCHMARK(SeriesMixInThePeriod)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(SeriesMixPastThePeriod)->Iterations(15)->Unit(benchmark::kMillisecond);
