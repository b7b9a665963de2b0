// A QIF file as the import reads it, to its end without pausing (fuzz/import_check.h).

#include "fuzz/import_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return ee::fuzz::check_import(data, size, ee::exchange::InputKind::Qif);
}
