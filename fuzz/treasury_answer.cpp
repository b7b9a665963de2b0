// An answer of the Treasury's web service as the update reads it: a page of a period's
// records, and the newest-period answer. A page that passes holds only checked Series EE
// lines of the period, and the table they give writes and loads back unchanged.

#include "fuzz/fuzz_support.h"

#include "core/rate_table.h"
#include "tables/treasury_answer.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace ee;
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    if (auto newest = parse_newest_period(text))
        EE_FUZZ_CHECK(newest->month >= 1 && newest->month <= 12 && parse_period_name(period_name(*newest)));

    const YearMonth period{2026, 12};
    auto page = parse_values_page(text, period, 1);
    if (!page)
        return 0;
    EE_FUZZ_CHECK(static_cast<long>(page->lines.size()) <= page->records);
    EE_FUZZ_CHECK(page->records <= page->total_count && page->total_count <= kMaxTreasuryRecords);
    for (const ValueLine &v : page->lines) {
        EE_FUZZ_CHECK(v.redemption_month >= 1 && v.redemption_month <= 12);
        EE_FUZZ_CHECK(v.redemption_year * 12 + v.redemption_month >= period.year * 12 + period.month);
        EE_FUZZ_CHECK(v.issue_year <= v.redemption_year);
        for (float f : v.values)
            EE_FUZZ_CHECK(f >= 0.0f && f <= 20000.0f);
    }
    if (!check_no_repeats(page->lines))
        return 0;
    auto t = table_from_lines(page->lines, period, "The answer");
    if (!t)
        return 0;
    const std::string bytes = encode_rate_file(*t);
    RateFile file(std::make_unique<fuzz::MemoryFile>(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
    RateTable loaded;
    Period loaded_period;
    EE_FUZZ_CHECK(load_rate_file(file, loaded, loaded_period).is_ok());
    EE_FUZZ_CHECK(loaded_period.period_start_year == 2026 && loaded_period.period_start_month == 12);
    EE_FUZZ_CHECK(loaded.values.size() == t->table.values.size());
    EE_FUZZ_CHECK(
        std::memcmp(loaded.values.data(), t->table.values.data(), loaded.values.size() * sizeof(float)) == 0);
    return 0;
}
