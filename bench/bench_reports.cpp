// The ASCII bond report of the largest bond file a record number can address, with all six
// months of the period and the list sorted by serial: building the sorted report lists
// (the exchange sort's order, kept exactly) and writing the file.

#include "bench/ascii_report.h"
#include "core/program.h"
#include "reports/report_kinds.h"
#include "reports/report_lists.h"
#include "tests/support/builders.h"
#include "tests/support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void fill(ee::Program &p)
{
    p.today = ee::Date{1995, 12, 4};
    p.period = ee::Period::starting(1995, 11);
    p.rate = ee::test::cent_step_table();
    p.bonds.clear();
    int r = 0;
    for (ee::Bond &b : ee::test::scattered_bonds(16)) {
        b.owner = "0" + std::to_string(++r % 10);
        p.bonds.append(b);
    }
}

void BM_AsciiBondReport_32767_SixMonths_BySerial(benchmark::State &state)
{
    ee::Program p;
    fill(p);
    p.settings.sort_sequence = 1;
    ee::test::TempDir dir("eevault-bench-");
    for (auto _ : state) {
        auto r = ee::bench::write_ascii_bond_report(p, dir / "BIG.ASC");
        if (!r.ok())
            state.SkipWithError(r.error_text.c_str());
    }
}
BENCHMARK(BM_AsciiBondReport_32767_SixMonths_BySerial)->Unit(benchmark::kMillisecond);

// Descending by issue date over bonds in date order: the literal sort's worst case, with
// about 190 bonds to each key.
void BM_ReportLists_32767_DescendingByDate(benchmark::State &state)
{
    ee::Program p;
    fill(p);
    p.settings.sort_sequence = 0;
    p.settings.sort_descending = 1;
    for (auto _ : state) {
        ee::reports::ReportLists lists;
        ee::reports::build_report_lists(p.bonds, p.settings, lists);
        benchmark::DoNotOptimize(lists.report_order.data());
    }
}
BENCHMARK(BM_ReportLists_32767_DescendingByDate)->Unit(benchmark::kMillisecond);

} // namespace
