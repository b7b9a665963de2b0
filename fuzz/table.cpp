// A redemption table file as the program loads it at start-up, then every value the reports
// take from it: each issue month of each year it holds, and the value report of a few bonds
// over the six months.

#include "fuzz/fuzz_support.h"

#include "core/money.h"
#include "core/rate_table.h"
#include "reports/report_kinds.h"
#include "reports/report_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace ee;
    RateFile file(std::make_unique<fuzz::MemoryFile>(fuzz::bytes_of(data, size)));
    RateTable table;
    Period period;
    if (!load_rate_file(file, table, period))
        return 0;
    // Only a whole table loads: whole records, six for each year the header counts.
    EE_FUZZ_CHECK(size % kRateRecordSize == 0);
    EE_FUZZ_CHECK(size / kRateRecordSize >= 1 + 6 * static_cast<std::size_t>(table.rate_year_count));
    EE_FUZZ_CHECK(table.rate_year_count >= 0 && table.rate_year_count <= kMaxRateYears);
    EE_FUZZ_CHECK(table.values.size() == static_cast<std::size_t>(table.rate_year_count) * kTableColumns);
    EE_FUZZ_CHECK(period.offset_of(period.period_end_month, period.period_end_year) == 5);

    // Every entry scaled to the largest and the most negative denomination a bond record
    // holds, and valued for a $75 bond as the sell window does.
    BondList bonds;
    for (int y = 0; y < table.rate_year_count; ++y) {
        Cents total = 0;
        for (int m = 1; m <= 12; ++m) {
            for (int k = 0; k < 6; ++k) {
                const YearMonth when = period.month_at(k);
                const Valuation v =
                    value_bond(table, period, m, kFirstIssueYear + y, 75, when.month, when.year);
                EE_FUZZ_CHECK(v.amount == value_in_period_month(table, m, kFirstIssueYear + y, 75, k));
                total = add_cents(total, v.interest);
                total = add_cents(total, value_in_period_month(table, m, kFirstIssueYear + y, 32767, k));
                total = add_cents(total, value_in_period_month(table, m, kFirstIssueYear + y, -32768, k));
            }
        }
        EE_FUZZ_CHECK(!format_dollars_cents(total, 10).empty());
        if (y < 3)
            for (int m = 1; m <= 12; m += 5)
                bonds.append(Bond{"S" + std::to_string(y * 12 + m), 100, m, kFirstIssueYear + y});
    }

    Settings settings;
    settings.show_purchase_price = 1;
    reports::ReportLists lists;
    reports::build_report_lists(bonds, settings, lists);
    OwnerTable owners;
    const FixedRates rates;
    using reports::ReportKind;
    reports::ReportRequest in{.kind = ReportKind::AsciiBond,
                              .lists = lists,
                              .months = {},
                              .calc = std::nullopt,
                              .bonds = bonds,
                              .tables = {table, period, rates},
                              .settings = settings,
                              .owners = owners,
                              .today = Date{1995, 12, 4},
                              .printer_available = true};
    in.months.fill(true);
    std::string text;
    const reports::OutputOpener memory = fuzz::memory_outputs(text);
    EE_FUZZ_CHECK(
        reports::write_report_file(reports::report_kind_info(ReportKind::AsciiBond), in, "table.asc", memory)
            .ok());
    return 0;
}
