// The duplicate check runs on every add and change and must not grow with the file; an add
// on a file near the record limit must stay instant too.

#include "main_window/maintenance.h"

#include "bench/bond_dir.h"
#include "core/text.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

ee::BondRecord bench_record(int i)
{
    ee::BondRecord r;
    r.serial_number = "Q" + std::to_string(100000000 + i) + "EE";
    r.denomination = 100;
    r.issue_month = static_cast<std::int16_t>(1 + i % 12);
    r.issue_year = static_cast<std::int16_t>(1980 + i % 15);
    return r;
}

// A program directory holding a bond file of `records` records, opened.
ee::bench::BondDir bench_dir(int records)
{
    std::vector<ee::BondRecord> r;
    r.reserve(static_cast<std::size_t>(records));
    for (int i = 0; i < records; ++i)
        r.push_back(bench_record(i));
    return ee::bench::BondDir("BENCH.BND", r, ee::Date{1996, 3, 1});
}

void BM_SerialInUse(benchmark::State &state)
{
    ee::BondList list;
    for (int i = 0; i < ee::kMaxBondRecords; ++i) {
        ee::Bond b;
        b.serial = ee::pad_right(bench_record(i).serial_number, ee::kSerialWidth);
        b.record_no = i + 1;
        list.append(std::move(b));
    }
    const std::string present = "Q100020000EE   ";
    const std::string absent = "Q999999999EE";
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.serial_in_use(present, 20000));
        benchmark::DoNotOptimize(list.serial_in_use(absent));
        ++n;
    }
    state.counters["bonds"] = list.size();
    state.SetItemsProcessed(2 * static_cast<std::int64_t>(n));
}
BENCHMARK(BM_SerialInUse);

// Adds of new bonds to a 32,000-bond file, the write included; one add in a hundred
// reaches bond_capacity and reloads the file. The run is capped so the file stays below
// the record limit.
void BM_AddBond(benchmark::State &state)
{
    ee::bench::BondDir d = bench_dir(32000);
    int last_owner = -1;
    int n = 0;
    for (auto _ : state) {
        ee::maint::Entry e;
        e.serial = "NEW" + std::to_string(n++);
        e.denom = 100;
        e.issue_month = 6;
        e.issue_year = 1995;
        auto o = ee::maint::add_bond(*d.p, e, last_owner);
        if (!o.done)
            state.SkipWithError(o.message.c_str());
    }
    state.counters["bonds"] = d.p->bonds.size();
}
BENCHMARK(BM_AddBond)->Iterations(500)->Unit(benchmark::kMicrosecond);

// The add that reaches bond_capacity: written, then the 32,000-record file loaded again.
void BM_AddBondWithReload(benchmark::State &state)
{
    ee::bench::BondDir d = bench_dir(32000);
    int last_owner = -1;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        d.p->bonds.bond_capacity = d.p->bonds.bond_last + 1;
        ee::maint::Entry e;
        e.serial = "GROW" + std::to_string(n++);
        state.ResumeTiming();
        auto o = ee::maint::add_bond(*d.p, e, last_owner);
        if (!o.done || !o.reloaded)
            state.SkipWithError("the add did not reload");
    }
}
BENCHMARK(BM_AddBondWithReload)->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace
