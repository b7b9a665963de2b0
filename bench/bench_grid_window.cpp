// Opening the grid report window on a full bond file: building the report, filling the
// grid and showing the window until its first paint is done. The projection's chart is
// drawn after the window shows; its own cost is measured apart.

#include "bench/grid_bench_fixture.h"
#include "platform/testing/test_services.h"
#include "reports/grid_window.h"
#include "reports/projection_chart.h"

#include "bench/bench_app.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using ee::bench::app;

void open_window(benchmark::State &state, ee::reports::ReportKind kind)
{
    app();
    ee::Program p;
    ee::bench::fill_grid_program(p);
    const auto lists = ee::bench::grid_lists(p);
    ee::platform::TestServices t;
    ee::platform::Services s = t.services();
    for (auto _ : state) {
        auto w = std::make_unique<ee::GridWindow>(p, s, ee::bench::grid_of(p, lists, kind));
        w->show();
        w->repaint();
        benchmark::DoNotOptimize(w->grid());
        state.PauseTiming();
        w.reset(); // closing is not part of opening
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_OpenValueGridWindow_32767(benchmark::State &state)
{
    open_window(state, ee::reports::ReportKind::ViewValue);
}
BENCHMARK(BM_OpenValueGridWindow_32767)->Unit(benchmark::kMillisecond);

void BM_OpenFutureGridWindow_32767(benchmark::State &state)
{
    open_window(state, ee::reports::ReportKind::ViewFuture);
}
BENCHMARK(BM_OpenFutureGridWindow_32767)->Unit(benchmark::kMillisecond);

// The chart the future value window adds once it shows.
void BM_ProjectionChart(benchmark::State &state)
{
    app();
    ee::Program p;
    ee::bench::fill_grid_program(p);
    const auto lists = ee::bench::grid_lists(p);
    constexpr auto kind = ee::reports::ReportKind::ViewFuture;
    const ee::reports::GridReport r = ee::bench::grid_of(p, lists, kind);
    for (auto _ : state) {
        ee::reports::ProjectionChart chart;
        chart.resize(360, 340);
        chart.set_projection(r.projection);
        chart.show();
        chart.repaint();
        benchmark::DoNotOptimize(&chart);
    }
}
BENCHMARK(BM_ProjectionChart)->Unit(benchmark::kMillisecond);

} // namespace
