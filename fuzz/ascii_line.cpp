// One line of an ASCII import as the import reads it: the bond it finds holds only what a
// bond can hold, and a bond the import adds is in the bond file as it was read.

#include "fuzz/fuzz_support.h"

#include "core/bond_file.h"
#include "core/program.h"
#include "exchange/import_rules.h"
#include "exchange/import_run.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace ee;
    using namespace ee::exchange;
    constexpr int kLastOffered = 2026;
    const std::string line = decode_line(std::string_view(reinterpret_cast<const char *>(data), size));
    EE_FUZZ_CHECK(ascii_tokens(line).size() <= static_cast<std::size_t>(kMaxTokens));
    const ParsedBond b = parse_ascii_line(line, kLastOffered);
    if (b.denom != 0)
        EE_FUZZ_CHECK(denomination_option(b.denom) >= 0);
    if (b.issue_month != 0)
        EE_FUZZ_CHECK(b.issue_month >= 1 && b.issue_month <= 12);
    // A year token may read as 1979 ("79.5" is above 79); the import refuses that year.
    if (b.issue_year != 0)
        EE_FUZZ_CHECK(b.issue_year >= 1979 && b.issue_year <= kLastOffered);

    Program p;
    p.set_today(Date{kLastOffered - 1, 6, 1});
    fuzz::open_empty_memory_bond_file(p);
    const Submission s = submit_ascii(p, b);
    EE_FUZZ_CHECK(s.verdict != Verdict::WriteFailed);
    if (s.verdict != Verdict::Added) {
        EE_FUZZ_CHECK(p.bonds.size() == 0);
        return 0;
    }
    EE_FUZZ_CHECK(b.complete() && b.issue_year >= 1980);
    BondList back;
    EE_FUZZ_CHECK(load_bond_file(*p.bond_file, back).is_ok());
    EE_FUZZ_CHECK(back.size() == 1 && p.bonds.size() == 1);
    EE_FUZZ_CHECK(back[0].serial == p.bonds[0].serial);
    EE_FUZZ_CHECK(back[0].serial == serial_field(b.serial));
    EE_FUZZ_CHECK(back[0].denom == b.denom && back[0].issue_month == b.issue_month &&
                  back[0].issue_year == b.issue_year);
    EE_FUZZ_CHECK(denomination_valid(back[0].issue_year, back[0].denom));
    return 0;
}
