#pragma once

#include "core/bond_file.h"
#include "core/status.h"

#include <string_view>

namespace ee {

// Puts a bond's two-character owner code into its record in the open bond file: the record
// is read, its owner-code bytes replaced and the 49 bytes written back at the same place, so
// every other byte of the record (the reserved ones too) stays as it was. A record that is
// not a live bond, or a code that is not two characters, is refused and nothing is written.
// `written` tells whether the file was changed (a record that already holds the code is left
// alone). Synced at once unless sync says the caller syncs the batch.
Status write_bond_owner_code(BondFile &file, int record_no, std::string_view code, bool *written = nullptr,
                             Sync sync = Sync::Now);

} // namespace ee
