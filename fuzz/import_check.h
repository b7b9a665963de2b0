#pragma once

// An import input of one kind read to its end without pausing, in small batches as the window
// reads it: every bond it adds is in the bond file, whole, once, with a denomination and an
// issue date a bond of its series can have, and every record it tells of is counted.

#include "fuzz/fuzz_support.h"

#include "core/bond_file.h"
#include "core/program.h"
#include "core/series.h"
#include "core/text.h"
#include "exchange/import_run.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

namespace ee::fuzz {

inline int check_import(const std::uint8_t *data, std::size_t size, exchange::InputKind kind)
{
    using namespace ee::exchange;
    constexpr int kLastOffered = 2026;
    Program p;
    p.set_today(Date{kLastOffered - 1, 6, 1});
    open_empty_memory_bond_file(p);

    ImportRun run(p);
    int told_added = 0, told = 0, told_skipped = 0;
    run.on_record = [&](const RecordEvent &e) {
        ++told;
        told_added += e.added ? 1 : 0;
        told_skipped += e.skipped ? 1 : 0;
    };
    if (!run.open_text(std::string(reinterpret_cast<const char *>(data), size), kind)) {
        EE_FUZZ_CHECK(!run.is_open()); // refused whole: nothing opened, nothing written
        return 0;
    }
    run.nonstop_mode = true;
    ImportRun::Stop stop;
    while ((stop = run.run(7)) == ImportRun::Stop::Budget) {
    }
    EE_FUZZ_CHECK(stop == ImportRun::Stop::Finished);
    EE_FUZZ_CHECK(run.records_added == told_added);
    EE_FUZZ_CHECK(run.records_added + run.records_rejected + told_skipped == told);
    EE_FUZZ_CHECK(told_skipped <= run.records_skipped);

    BondList back;
    EE_FUZZ_CHECK(load_bond_file(*p.bond_file, back).is_ok());
    EE_FUZZ_CHECK(back.size() == run.records_added);
    std::set<std::string> serials;
    for (int i = 0; i < back.size(); ++i) {
        const Bond &b = back[i];
        EE_FUZZ_CHECK(b.record_no == i + 1);
        // A face value and an issue month that bonds of the bond's own series had.
        EE_FUZZ_CHECK(series_denomination(b.series, b.denom));
        EE_FUZZ_CHECK(issued_in(b.series, YearMonth{b.issue_year, b.issue_month}));
        EE_FUZZ_CHECK(b.issue_year <= kLastOffered);
        if (b.series == Series::EE)
            EE_FUZZ_CHECK(denomination_option(b.denom) >= 0 && denomination_valid(b.issue_year, b.denom));
        EE_FUZZ_CHECK(serials.insert(trim_right(b.serial)).second);
        EE_FUZZ_CHECK(b.owner == "00" && !b.sold());
    }
    return 0;
}

} // namespace ee::fuzz
