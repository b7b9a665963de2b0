// What putting each bond write on the disk costs: an add synced (fdatasync) before it is
// reported done, against the same add left to the system's cache; and an import, which
// syncs once per batch of lines.

#include "bench/bond_dir.h"
#include "core/bond_append.h"
#include "exchange/import_run.h"
#include "tests/support/builders.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// An empty bond file, opened.
ee::bench::BondDir sync_dir()
{
    return ee::bench::BondDir("SYNC.BND", {}, ee::Date{2025, 6, 15});
}

// One add, the record written at the end of the file; Sync::Now puts it on the disk first.
void add_bonds(benchmark::State &state, ee::Sync sync)
{
    ee::bench::BondDir d = sync_dir();
    int n = 0;
    for (auto _ : state) {
        ee::Bond b = ee::test::make_bond("S" + std::to_string(1000000 + n++) + "EE", 100, 6, 1995);
        if (!ee::append_new_bond(*d.p, std::move(b), sync).status)
            state.SkipWithError("the add failed");
    }
    state.SetItemsProcessed(n);
}

void BM_AddSynced(benchmark::State &state)
{
    add_bonds(state, ee::Sync::Now);
}
BENCHMARK(BM_AddSynced)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_AddNotSynced(benchmark::State &state)
{
    add_bonds(state, ee::Sync::Later);
}
BENCHMARK(BM_AddNotSynced)->Iterations(300)->Unit(benchmark::kMicrosecond);

// A 5,000-line import in batches of state.range(0) lines, one sync each; per bond.
void BM_ImportBatches(benchmark::State &state)
{
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "I" + std::to_string(3000000 + i) + "EE 100 " + std::to_string(1 + i % 12) + " 1995\n";
    for (auto _ : state) {
        state.PauseTiming();
        ee::bench::BondDir d = sync_dir();
        ee::exchange::ImportRun run(*d.p);
        run.open_text(text, false);
        run.nonstop_mode = true;
        state.ResumeTiming();
        while (run.run(static_cast<std::size_t>(state.range(0))) == ee::exchange::ImportRun::Stop::Budget) {
        }
        if (run.records_added != 5000)
            state.SkipWithError("the import did not add every bond");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 5000);
}
BENCHMARK(BM_ImportBatches)->Arg(100)->Arg(5000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
