#include "platform/grid.h"

#include "bench/bench_app.h"

#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ee::bench::app;

// The bond value report of a large bond file, a heading row and rows of 8 columns, filled
// by fill into a grid on screen, then shown.
template <class Fill> void fill_shown_grid(benchmark::State &state, Fill fill)
{
    app();
    const int rows = int(state.range(0));
    for (auto _ : state) {
        ee::platform::Grid grid;
        grid.resize(800, 600);
        grid.show();
        grid.set_fixed_rows(1);
        fill(grid, rows);
        QApplication::processEvents();
        benchmark::DoNotOptimize(grid.text(rows, 7));
    }
    state.SetItemsProcessed(state.iterations() * rows * 8);
}

// Cell by cell through the current cell.
void BM_GridFillByCurrentCell(benchmark::State &state)
{
    fill_shown_grid(state, [](ee::platform::Grid &grid, int rows) {
        grid.set_rows(rows + 1);
        grid.set_cols(8);
        for (int r = 1; r <= rows; ++r) {
            grid.set_row(r);
            for (int c = 0; c < 8; ++c) {
                grid.set_col(c);
                grid.set_text(QStringLiteral("$12345.67"));
            }
        }
    });
}
BENCHMARK(BM_GridFillByCurrentCell)->Arg(1000)->Arg(33000)->Unit(benchmark::kMillisecond);

// Whole at once, as the grid window and the owner assignment fill theirs.
void BM_GridFillWhole(benchmark::State &state)
{
    fill_shown_grid(state, [](ee::platform::Grid &grid, int rows) {
        grid.set_table(rows + 1, 8, std::vector<std::string>(std::size_t(rows + 1) * 8, "$12345.67"));
    });
}
BENCHMARK(BM_GridFillWhole)->Arg(1000)->Arg(33000)->Unit(benchmark::kMillisecond);

// Scrolling from top to bottom of a full grid, a page at a time.
void BM_GridScroll(benchmark::State &state)
{
    app();
    ee::platform::Grid grid;
    grid.resize(800, 600);
    grid.show();
    grid.set_rows(33001);
    grid.set_cols(8);
    grid.set_fixed_rows(1);
    for (int r = 1; r <= 33000; ++r)
        for (int c = 0; c < 8; ++c)
            grid.set_text(r, c, QString::number(r));
    for (auto _ : state) {
        grid.view()->scrollToTop();
        QApplication::processEvents();
        grid.view()->scrollToBottom();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_GridScroll)->Unit(benchmark::kMillisecond);

} // namespace
