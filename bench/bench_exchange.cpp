// Importing a whole bond file's worth of ASCII lines into an empty file (goal: under a
// second; the duplicate test is a hash lookup and the list is reloaded at every hundredth
// bond, as adding by hand reloads it), and exporting the largest bond file a record number
// can address (goal: under 100 ms). Reading a GBonds inventory of as many bonds stays linear
// in its length (goal: under 100 ms; a line count from the start for every bond once made it
// eleven seconds).

#include "bench/bond_dir.h"
#include "core/bond_file.h"
#include "core/calendar.h"
#include "core/program.h"
#include "exchange/export_form.h"
#include "exchange/export_writer.h"
#include "exchange/gbonds_inventory.h"
#include "exchange/import_run.h"
#include "tests/support/builders.h"
#include "tests/support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::string import_text()
{
    std::string text;
    text.reserve(static_cast<std::size_t>(ee::kMaxBondRecords) * 40);
    for (int i = 0; i < ee::kMaxBondRecords; ++i)
        text += "C" + std::to_string(100000000 + i) + "EE " +
                std::to_string(ee::kDenominations[static_cast<std::size_t>(i % 8)]) + " " +
                std::string(ee::month_abbrev(1 + i % 12)) + " " + std::to_string(1980 + i % 40) + "\r\n";
    return text;
}

void BM_ImportAscii(benchmark::State &state)
{
    const std::string text = import_text();
    for (auto _ : state) {
        state.PauseTiming();
        auto d = std::make_unique<ee::bench::BondDir>("IMPORT.BND", std::vector<ee::BondRecord>{},
                                                      ee::Date{2025, 6, 15});
        ee::exchange::ImportRun run(*d->p);
        run.open_text(text, false);
        run.nonstop_mode = true;
        state.ResumeTiming();
        if (run.run() != ee::exchange::ImportRun::Stop::Finished || run.records_added != ee::kMaxBondRecords)
            state.SkipWithError("the import did not add every line");
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * ee::kMaxBondRecords);
}
BENCHMARK(BM_ImportAscii)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ReadGBondsInventory(benchmark::State &state)
{
    std::vector<ee::exchange::GBondsOut> bonds;
    bonds.reserve(static_cast<std::size_t>(ee::kMaxBondRecords));
    for (int i = 0; i < ee::kMaxBondRecords; ++i)
        bonds.push_back({"C" + std::to_string(100000000 + i) + "EE",
                         ee::kDenominations[static_cast<std::size_t>(i % 8)], 1 + i % 12, 1980 + i % 40});
    const std::string text = ee::exchange::gbonds_inventory_text("BENCH", bonds);
    for (auto _ : state) {
        auto inventory = ee::exchange::parse_gbonds_inventory(text);
        if (!inventory || inventory->bonds.size() != bonds.size()) {
            state.SkipWithError("the inventory was not read whole");
            break;
        }
        benchmark::DoNotOptimize(inventory->bonds.back().line);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * ee::kMaxBondRecords);
}
BENCHMARK(BM_ReadGBondsInventory)->Unit(benchmark::kMillisecond);

void fill(ee::Program &p)
{
    p.set_today(ee::Date{1995, 12, 4});
    p.period = ee::Period::starting(1995, 11);
    p.rate = ee::test::cent_step_table();
    int r = 0;
    for (ee::Bond &b : ee::test::scattered_bonds(17)) {
        b.record_no = ++r;
        p.bonds.append(b);
    }
}

// Custom with every field and all six months, sorted by serial, written to a file.
void BM_ExportCustom(benchmark::State &state)
{
    ee::Program p;
    fill(p);
    ee::test::TempDir dir("eevault-bench-");
    ee::exchange::ExportContext ctx{true, p.today, p.period, dir.path(), "BENCH.BND"};
    ee::exchange::ExportForm f = ee::exchange::fresh_export_form(ctx);
    for (int field = 0; field < ee::exchange::kFieldCount; ++field)
        ee::exchange::select_field(f, field, true);
    for (int k = 0; k < 6; ++k)
        ee::exchange::set_month(f, k, true, ctx);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto text =
            ee::exchange::export_text(f, ee::exchange::ExportSource{p.bonds, ee::value_tables(p), true});
        if (!text) {
            state.SkipWithError("the export was refused");
            break;
        }
        bytes = text->size();
        if (!ee::exchange::write_export_file(dir / "EEVAULT.EXP", *text))
            state.SkipWithError("the export file could not be written");
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportCustom)->Unit(benchmark::kMillisecond);

} // namespace
