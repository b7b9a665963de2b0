// A Treasury savings bond value file as the table import reads it; the table it gives,
// written as eevault.rat, loads back with the same period and values.

#include "fuzz/fuzz_support.h"

#include "core/rate_table.h"
#include "tables/treasury_import.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace ee;
    auto t = parse_treasury_values(std::string_view(reinterpret_cast<const char *>(data), size));
    if (!t)
        return 0;
    EE_FUZZ_CHECK(t->months_found >= 1 && t->months_found <= 6);
    EE_FUZZ_CHECK(t->lines_used + t->lines_outside_period + t->lines_before_1980 == t->lines_read);
    EE_FUZZ_CHECK(2 * (t->lines_read - t->lines_outside_period) > t->lines_read);
    int outside = 0;
    for (const MonthLines &m : t->months_outside_period)
        outside += m.lines;
    EE_FUZZ_CHECK(outside == t->lines_outside_period);
    EE_FUZZ_CHECK(!import_summary(*t).empty());

    const std::string bytes = encode_rate_file(*t);
    RateFile file(std::make_unique<fuzz::MemoryFile>(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
    RateTable loaded;
    Period period;
    Status st = load_rate_file(file, loaded, period);
    EE_FUZZ_CHECK(st.is_ok());
    EE_FUZZ_CHECK(period.period_start_year == t->start_year && period.period_start_month == t->start_month);
    EE_FUZZ_CHECK(loaded.rate_year_count == t->table.rate_year_count);
    EE_FUZZ_CHECK(loaded.values.size() == t->table.values.size());
    EE_FUZZ_CHECK(
        std::memcmp(loaded.values.data(), t->table.values.data(), loaded.values.size() * sizeof(float)) == 0);
    EE_FUZZ_CHECK(loaded.rate_last_issue_year == t->last_issue_year());

    // Every series: the same Series EE table, and each other series' table loads back with
    // its own first issue year.
    auto all = parse_treasury_file(std::string_view(reinterpret_cast<const char *>(data), size));
    if (!all)
        return 0;
    EE_FUZZ_CHECK(encode_rate_file(all->ee()) == bytes);
    for (Series s : {Series::I, Series::E, Series::SN}) {
        if (!(*all)[s])
            continue;
        const ImportedTable &other = *(*all)[s];
        const std::string b = encode_rate_file(other);
        RateFile f(std::make_unique<fuzz::MemoryFile>(std::vector<std::uint8_t>(b.begin(), b.end())));
        RateTable back;
        EE_FUZZ_CHECK(load_rate_file(f, back, period, series_facts(s).table_first_year).is_ok());
        EE_FUZZ_CHECK(back.values == other.table.values);
        EE_FUZZ_CHECK(back.rate_last_issue_year == other.last_issue_year());
    }
    return 0;
}
