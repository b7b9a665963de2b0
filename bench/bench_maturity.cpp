// The glance at a full bond file and the maturity report: the main window works out the
// file's total when a file is shown, a mode begins or the table, rates or settings change,
// so it has to stay well under a frame of redrawing (goal: under 10 ms for 32,767 bonds); the maturity grid
// is built when the grid window opens (goal: under 20 ms, as the value grid).

#include "bench/grid_bench_fixture.h"
#include "main_window/bond_glance.h"
#include "reports/grid_report.h"

#include <benchmark/benchmark.h>

namespace {

// Today inside the table's period, and long after it (every bond stopped or valued for the
// table's last month).
void BM_FileTotal_32767(benchmark::State &state)
{
    ee::Program p;
    ee::bench::fill_grid_program(p);
    if (state.range(0) == 1)
        p.today = ee::Date{2026, 12, 24};
    for (auto _ : state) {
        std::string text = ee::view::file_total_text(p);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_FileTotal_32767)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MaturityGrid_32767(benchmark::State &state)
{
    ee::Program p;
    ee::bench::fill_grid_program(p);
    const auto lists = ee::bench::grid_lists(p);
    constexpr auto kind = ee::reports::ReportKind::ViewMaturity;
    p.today = ee::Date{2026, 12, 24}; // every bond of 1981 to 1996 has stopped
    for (auto _ : state) {
        ee::reports::GridReport r = ee::bench::grid_of(p, lists, kind);
        benchmark::DoNotOptimize(r.grid.cell(r.grid.rows() - 1, 6).data());
    }
}
BENCHMARK(BM_MaturityGrid_32767)->Unit(benchmark::kMillisecond);

} // namespace
