// A QIF file as the import reads it, to its end without pausing: every bond it adds is in the
// bond file, whole, once, with a denomination and an issue date a bond can have.

#include "fuzz/fuzz_support.h"

#include "core/bond_file.h"
#include "core/program.h"
#include "core/text.h"
#include "exchange/import_run.h"

#include <set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace ee;
    using namespace ee::exchange;
    constexpr int kLastOffered = 2026;
    Program p;
    p.set_today(Date{kLastOffered - 1, 6, 1});
    fuzz::open_empty_memory_bond_file(p);

    ImportRun run(p);
    int told_added = 0, told = 0, told_skipped = 0;
    run.on_record = [&](const RecordEvent &e) {
        ++told;
        told_added += e.added ? 1 : 0;
        told_skipped += e.skipped ? 1 : 0;
    };
    run.open_text(std::string(reinterpret_cast<const char *>(data), size), true);
    run.nonstop_mode = true;
    ImportRun::Stop stop;
    // In small batches, as the window reads it.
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
        EE_FUZZ_CHECK(denomination_option(b.denom) >= 0 && denomination_valid(b.issue_year, b.denom));
        EE_FUZZ_CHECK(b.issue_month >= 1 && b.issue_month <= 12);
        EE_FUZZ_CHECK(b.issue_year >= 1980 && b.issue_year <= kLastOffered);
        EE_FUZZ_CHECK(serials.insert(trim_right(b.serial)).second);
        EE_FUZZ_CHECK(b.owner == "00" && !b.sold());
    }
    return 0;
}
