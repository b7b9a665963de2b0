/*
 * Patches two bytes of one bond record in memory and writes the whole record back. The checks that
 * need no file access come first, then the status flag, then a comparison with the stored code, so
 * a refusal or a needless change returns before the write.
 */
#include "core/bond_owner_code.h"

#include <string>

namespace ee {

Status write_bond_owner_code(BondFile &file, int record_no, std::string_view code, bool *written, Sync sync)
{
    // Cleared before the first check, so an early return leaves it false, including the successful
    // one for a code already stored.
    if (written)
        *written = false;
    const std::string where = "record " + std::to_string(record_no) + " of " + file.records().file_name();
    if (code.size() != 2)
        return Status::fail("The owner code \"" + std::string(code) + "\" for " + where +
                            " is not two characters; the record was left as it was.");
    if (record_no < 1 || record_no > kMaxBondRecords)
        return Status::fail("There is no " + where + ".");
    constexpr auto flag_at = static_cast<std::size_t>(bond_layout::status_flag.offset);
    constexpr auto code_at = static_cast<std::size_t>(bond_layout::owner_code.offset);
    BondBytes bytes;
    if (Status st = file.records().read(record_no, bytes, where); !st)
        return st;
    // Tested before the code is compared, so a record without a live bond is refused even when its
    // bytes already match.
    if (!series_of_letter(static_cast<char>(bytes[flag_at])))
        return Status::fail("The bond in " + where + " is no longer in the file; its owner was not changed.");
    if (bytes[code_at] == static_cast<std::uint8_t>(code[0]) &&
        bytes[code_at + 1] == static_cast<std::uint8_t>(code[1]))
        return Status::ok();
    bytes[code_at] = static_cast<std::uint8_t>(code[0]);
    bytes[code_at + 1] = static_cast<std::uint8_t>(code[1]);
    if (Status st = file.write_at(record_no, bytes, sync); !st) {
        // A specific cause is passed on untouched so the caller can still act on it; only an Other
        // failure is reworded to name the record.
        if (st.cause() != Cause::Other)
            return st;
        return Status::fail("Cannot write " + where + ": " + st.reason(), st.reason());
    }
    if (written)
        *written = true;
    return Status::ok();
}

} // namespace ee
