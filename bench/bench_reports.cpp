// The ASCII bond report of the largest bond file a record number can address, with all six
// months of the period and the list sorted by serial: building the sorted report lists
// (the exchange sort's order, kept exactly) and writing the file.

#include "core/program.h"
#include "reports/ascii_reports.h"
#include "reports/report_lists.h"
#include "tests/support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void fill(ee::Program &p)
{
    p.today = ee::Date{1995, 12, 4};
    p.period = ee::Period::starting(1995, 11);
    p.rate.resize(16);
    p.rate.rate_last_issue_year = 1995;
    for (int y = 0; y < 16; ++y)
        for (int c = 0; c < ee::kTableColumns; ++c)
            p.rate.set(y, c, 25.0f + static_cast<float>(y * 72 + c) * 0.01f);
    static constexpr int kDenoms[] = {50, 75, 100, 200, 500, 1000, 5000, 10000};
    p.bonds.clear();
    unsigned x = 12345;
    for (int r = 1; r <= ee::kMaxBondRecords; ++r) {
        x = x * 1103515245u + 12345u;
        ee::Bond b;
        // Scattered serials, a few of them shared, so the sort has real work and equal keys.
        std::string serial = "Q" + std::to_string(100000000 + (x >> 8) % 30000) + "EE";
        serial.resize(ee::kSerialWidth, ' ');
        b.serial = serial;
        b.denom = kDenoms[r % 8];
        b.issue_month = 1 + r % 12;
        b.issue_year = 1980 + r % 16;
        b.owner = "0" + std::to_string(r % 10);
        p.bonds.append(b);
    }
}

void BM_AsciiBondReport_32767_SixMonths_BySerial(benchmark::State &state)
{
    ee::Program p;
    fill(p);
    p.settings.sort_sequence = 1;
    ee::test::TempDir dir("eevault-bench-");
    ee::reports::MonthSelection all{true, true, true, true, true, true};
    for (auto _ : state) {
        ee::reports::build_report_lists(p.bonds, p.settings, p.reports);
        auto r = ee::reports::write_ascii_bond_file(ee::reports::report_inputs(p, all), dir / "BIG.ASC");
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
        ee::reports::build_report_lists(p.bonds, p.settings, p.reports);
        benchmark::DoNotOptimize(p.reports.report_order.data());
    }
}
BENCHMARK(BM_ReportLists_32767_DescendingByDate)->Unit(benchmark::kMillisecond);

} // namespace
