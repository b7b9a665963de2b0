// A bond file as the program loads it, then everything the program does with the bonds of a
// file it has not checked: the report lists in every sort order (their fast exchange sort
// checked against the exchange sort itself), both ASCII reports, and every amount converted
// and summed.

#include "fuzz/fuzz_support.h"

#include "core/bond_file.h"
#include "core/money.h"
#include "core/rate_table.h"
#include "reports/report_kinds.h"
#include "reports/report_lists.h"

#include <numeric>

namespace {

using namespace ee;

// The exchange sort as it reads: for i, for j after i, exchange when j's key goes first.
template <class Key, class Before> std::vector<int> plain_exchange_sort(std::vector<Key> keys, Before before)
{
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.size(); ++j)
            if (before(keys[j], keys[i])) {
                std::swap(keys[i], keys[j]);
                std::swap(order[i], order[j]);
            }
    return order;
}

template <class Key> void check_sorts(const std::vector<Key> &keys)
{
    auto less = [](const Key &a, const Key &b) { return a < b; };
    auto greater = [](const Key &a, const Key &b) { return a > b; };
    EE_FUZZ_CHECK(reports::exchange_sort_permutation(keys, less) == plain_exchange_sort(keys, less));
    EE_FUZZ_CHECK(reports::exchange_sort_permutation(keys, greater) == plain_exchange_sort(keys, greater));
}

// A table of the period November 1995: $50 bonds of every issue month of 1980 to 1995.
const RateTable &table()
{
    static const RateTable t = [] {
        RateTable r;
        r.resize(16);
        for (int y = 0; y < 16; ++y)
            for (int c = 0; c < kTableColumns; ++c)
                r.set(y, c, 25.0f + static_cast<float>(y * kTableColumns + c) / 7.0f);
        r.rate_last_issue_year = 1995;
        return r;
    }();
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    BondFile file(std::make_unique<fuzz::MemoryFile>(fuzz::bytes_of(data, size)));
    BondList bonds;
    Status st = load_bond_file(file, bonds);
    const std::int64_t records = static_cast<std::int64_t>(size) / kBondRecordSize;
    if (!st) {
        EE_FUZZ_CHECK(records > kMaxBondRecords);
        return 0;
    }
    EE_FUZZ_CHECK(bonds.bond_next_record == records + 1);
    // Bytes after the last whole record are kept: no record is added over them.
    const int tail = static_cast<int>(size % kBondRecordSize);
    EE_FUZZ_CHECK(file.partial_tail() == tail);
    if (tail > 0 && records < kMaxBondRecords) {
        EE_FUZZ_CHECK(!file.write(static_cast<int>(records) + 1, BondRecord{}, Sync::Later));
        EE_FUZZ_CHECK(*file.raw().size() == static_cast<std::int64_t>(size));
    }
    EE_FUZZ_CHECK(bonds.bond_capacity == records + kCapacityMargin);
    EE_FUZZ_CHECK(bonds.bond_last == bonds.size() - 1);

    Cents total = 0;
    for (int i = 0; i < bonds.size(); ++i) {
        const Bond &b = bonds[i];
        EE_FUZZ_CHECK(b.record_no >= 1 && b.record_no <= records);
        EE_FUZZ_CHECK(bonds.serial_in_use(b.serial));
        EE_FUZZ_CHECK(bonds.find_serial(b.serial) >= 0);
        total = add_cents(total, cents_of(b.sell_price));
        total = add_cents(total, cents_of(b.sell_interest));
        for (int k = 0; k < 6; ++k)
            total = add_cents(total, value_in_period_month(table(), b.issue_month, b.issue_year, b.denom, k));
        // A record written back from the list reads back as the same bond.
        BondRecord again = decode_bond_record(encode_bond_record(record_of(b)).data());
        EE_FUZZ_CHECK(again.denomination == b.denom && again.issue_year == b.issue_year);
        EE_FUZZ_CHECK(std::memcmp(&again.sell_price, &b.sell_price, sizeof b.sell_price) == 0);
    }
    EE_FUZZ_CHECK(format_dollars_cents(total, 10).size() >= 10);
    EE_FUZZ_CHECK(!format_plain(total).empty());

    Settings settings;
    settings.show_purchase_price = 1;
    settings.owner_info = 1;
    OwnerTable owners;
    const Period period = Period::starting(1995, 11);
    for (int sequence = 0; sequence <= 4; ++sequence) {
        settings.sort_sequence = static_cast<std::int16_t>(sequence);
        settings.sort_descending = static_cast<std::int16_t>(sequence % 2);
        reports::ReportLists lists;
        reports::ReportKeys keys = reports::build_report_lists(bonds, settings, lists);
        EE_FUZZ_CHECK(lists.report_count + lists.sold_count <= bonds.size());
        if (sequence == 0) {
            check_sorts(keys.date_key);
            check_sorts(keys.serial_key);
            check_sorts(keys.denom_key);
            check_sorts(keys.owner_key);
            check_sorts(keys.sold_key);
        }
        if (sequence != 3)
            continue;
        const FixedRates rates;
        using reports::ReportKind;
        reports::ReportRequest in{.kind = ReportKind::AsciiBond,
                                  .lists = lists,
                                  .months = {},
                                  .calc = std::nullopt,
                                  .bonds = bonds,
                                  .tables = {table(), period, rates},
                                  .settings = settings,
                                  .owners = owners,
                                  .today = Date{1995, 12, 4},
                                  .printer_available = true};
        in.months.fill(true);
        std::string text;
        const reports::OutputOpener memory = fuzz::memory_outputs(text);
        for (ReportKind kind : {ReportKind::AsciiBond, ReportKind::AsciiSold}) {
            in.kind = kind;
            EE_FUZZ_CHECK(
                reports::write_report_file(reports::report_kind_info(kind), in,
                                           kind == ReportKind::AsciiBond ? "bonds.asc" : "bonds.sld", memory)
                    .ok());
        }
    }
    return 0;
}
