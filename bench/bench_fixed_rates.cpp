// Valuing the largest bond file a record number can address, every bond issued from May 2005
// and valued from its fixed rate, for one month: what a value line, a report column or one
// month of a projection costs when the table's period does not hold the month.

#include "core/accrual_value.h"
#include "core/bond_file.h"
#include "core/fixed_rates.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

std::vector<ee::Bond> fixed_rate_bonds()
{
    // May 2005 to April 2019: every month with a shipped rate or the one after (which the
    // rates file adds below).
    constexpr int kIssueMonths = 14 * 12;
    std::vector<ee::Bond> bonds;
    bonds.reserve(ee::kMaxBondRecords);
    for (int r = 0; r < ee::kMaxBondRecords; ++r) {
        ee::Bond b;
        b.serial = "Q" + std::to_string(100000000 + r) + "EE";
        b.denom = ee::kDenominations[static_cast<std::size_t>(r % 8)];
        const int i = 2005 * 12 + 4 + (r * 7) % kIssueMonths; // May 2005 onward
        b.issue_year = i / 12;
        b.issue_month = i % 12 + 1;
        b.record_no = r + 1;
        bonds.push_back(b);
    }
    return bonds;
}

void ValueFixedRateBondsOneMonth(benchmark::State &state)
{
    const std::vector<ee::Bond> bonds = fixed_rate_bonds();
    ee::FixedRates rates = ee::shipped_fixed_rates();
    rates.set({{2018, 11}, 10, {}, ee::RateOrigin::File, 1});
    int valued = 0;
    for (auto _ : state) {
        ee::Cents total = 0;
        valued = 0;
        for (const ee::Bond &b : bonds) {
            if (auto v = ee::fixed_rate_value(b, 1, 2026, rates)) {
                total += *v;
                ++valued;
            }
        }
        benchmark::DoNotOptimize(total);
    }
    if (valued != ee::kMaxBondRecords)
        state.SkipWithError("not every bond was valued");
    state.counters["bonds"] = valued;
}

} // namespace

BENCHMARK(ValueFixedRateBondsOneMonth)->Unit(benchmark::kMillisecond);
