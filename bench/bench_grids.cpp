// Building the grid reports of a full bond file: the value grid (every bond valued for the
// six months of the period, with owner subtotals) and the twenty-year projection.

#include "bench/grid_bench_fixture.h"
#include "reports/grid_report.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ValueGrid_32767_ByOwner(benchmark::State &state)
{
    ee::Program p;
    ee::bench::fill_grid_program(p);
    const auto lists = ee::bench::grid_lists(p);
    constexpr auto kind = ee::reports::ReportKind::ViewValue;
    for (auto _ : state) {
        ee::reports::GridReport r = ee::bench::grid_of(p, lists, kind);
        benchmark::DoNotOptimize(r.grid.cell(r.grid.rows() - 1, 9).data());
    }
}
BENCHMARK(BM_ValueGrid_32767_ByOwner)->Unit(benchmark::kMillisecond);

void BM_FutureGrid_32767(benchmark::State &state)
{
    ee::Program p;
    ee::bench::fill_grid_program(p);
    const auto lists = ee::bench::grid_lists(p);
    constexpr auto kind = ee::reports::ReportKind::ViewFuture;
    for (auto _ : state) {
        ee::reports::GridReport r = ee::bench::grid_of(p, lists, kind);
        benchmark::DoNotOptimize(r.grid.cell(20, 12).data());
    }
}
BENCHMARK(BM_FutureGrid_32767)->Unit(benchmark::kMillisecond);

// The text the command line writes for the value grid.
void BM_ValueGridText_32767(benchmark::State &state)
{
    ee::Program p;
    ee::bench::fill_grid_program(p);
    const auto lists = ee::bench::grid_lists(p);
    constexpr auto kind = ee::reports::ReportKind::ViewValue;
    const ee::reports::GridReport r = ee::bench::grid_of(p, lists, kind);
    for (auto _ : state) {
        std::string text = ee::reports::grid_report_text(r);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_ValueGridText_32767)->Unit(benchmark::kMillisecond);

} // namespace
