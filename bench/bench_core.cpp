// Loading the largest bond file a record number can address and valuing every bond for each
// month of the period: what the grids and reports do before they show anything.

#include "core/bond_file.h"
#include "core/rate_table.h"
#include "tests/support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// Writes a full BIG.BND into a temporary directory and prepares the rate table and period, all
// outside the timed loops. Each benchmark opens the file again for itself.
class FullBondFile : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State &) override
    {
        tmp_.emplace("eevault-bench-");
        dir_ = tmp_->path();
        auto f = ee::BondFile::open(dir_ / "BIG.BND");
        if (!f)
            throw std::runtime_error(f.message());
        std::vector<std::uint8_t> all;
        all.reserve(static_cast<std::size_t>(ee::kMaxBondRecords) * ee::kBondRecordSize);
        // The remainders spread the fields repeatably: record 47 gets denomination index 7,
        // December 1995 and owner "07". Month and year repeat together every 48 records.
        for (int r = 1; r <= ee::kMaxBondRecords; ++r) {
            ee::BondRecord rec;
            rec.serial_number = "Q" + std::to_string(100000000 + r) + "EE";
            rec.denomination = static_cast<std::int16_t>(ee::kDenominations[static_cast<std::size_t>(r % 8)]);
            rec.issue_month = static_cast<std::int16_t>(1 + r % 12);
            rec.issue_year = static_cast<std::int16_t>(1980 + r % 16);
            rec.owner_code = "0" + std::to_string(r % 10);
            if (r % 7 == 0)
                rec.status_flag = 'D';
            auto b = ee::encode_bond_record(rec);
            all.insert(all.end(), b.begin(), b.end());
        }
        // One write from offset 0 puts record 1 at the very start of the file.
        if (!(*f)->raw().write_at(0, all))
            throw std::runtime_error("cannot write the bond file");

        table_.resize(30);
        // Row 1, column 2 holds 25.00 + 1.37 + 0.10 = 26.47.
        for (int y = 0; y < 30; ++y)
            for (int c = 0; c < ee::kTableColumns; ++c)
                // Two-decimal dollar values, as real tables hold.
                table_.set(y, c,
                           static_cast<float>(std::round((25.0 + y * 1.37 + c * 0.05) * 100.0) / 100.0));
        period_ = ee::Period::starting(1995, 5);
    }

    void TearDown(const benchmark::State &) override { tmp_.reset(); }

protected:
    std::optional<ee::test::TempDir> tmp_;
    std::filesystem::path dir_;
    ee::RateTable table_;
    ee::Period period_;
};

// Times opening, loading and valuing together, with a fresh list each round so that bonds do not
// pile up.
BENCHMARK_DEFINE_F(FullBondFile, LoadAndValueSixMonths)(benchmark::State &state)
{
    for (auto _ : state) {
        auto f = ee::BondFile::open(dir_ / "BIG.BND");
        ee::BondList list;
        // The open is tested first, since a failed result must not be dereferenced.
        // SkipWithError() does not leave the loop, hence the break.
        if (!f || !ee::load_bond_file(**f, list)) {
            state.SkipWithError("load failed");
            break;
        }
        ee::Cents total = 0;
        for (const ee::Bond &b : list.all()) {
            if (b.deleted())
                continue;
            for (int k = 0; k < 6; ++k) {
                ee::YearMonth ym = period_.month_at(k);
                total +=
                    ee::value_bond(table_, period_, b.issue_month, b.issue_year, b.denom, ym.month, ym.year)
                        .amount;
            }
        }
        // Keeps the compiler from discarding the sums as unused work.
        benchmark::DoNotOptimize(total);
        state.counters["bonds"] = list.size();
    }
}

// The same opening and loading without the valuing, to show how much of the combined time is the
// file's.
BENCHMARK_DEFINE_F(FullBondFile, LoadOnly)(benchmark::State &state)
{
    for (auto _ : state) {
        auto f = ee::BondFile::open(dir_ / "BIG.BND");
        ee::BondList list;
        if (!f || !ee::load_bond_file(**f, list)) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(list.bond_last);
    }
}

// Loads once before timing starts. Its figure is not simply the difference of the other two: it
// values deleted bonds as well, and calls value_in_period_month() with the month's index where the
// combined run passes a calendar month to value_bond().
BENCHMARK_DEFINE_F(FullBondFile, ValueSixMonthsOnly)(benchmark::State &state)
{
    auto f = ee::BondFile::open(dir_ / "BIG.BND");
    ee::BondList list;
    if (!f || !ee::load_bond_file(**f, list)) {
        state.SkipWithError("load failed");
        return;
    }
    for (auto _ : state) {
        ee::Cents total = 0;
        for (const ee::Bond &b : list.all())
            for (int k = 0; k < 6; ++k)
                total += ee::value_in_period_month(table_, b.issue_month, b.issue_year, b.denom, k);
        benchmark::DoNotOptimize(total);
    }
}

} // namespace

// BENCHMARK_DEFINE_F only defines a benchmark; without its registration here it would not run.
BENCHMARK_REGISTER_F(FullBondFile, LoadAndValueSixMonths)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(FullBondFile, LoadOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(FullBondFile, ValueSixMonthsOnly)->Unit(benchmark::kMillisecond);
