// The settings file's fields as the program reads them: a file it reads is written back
// the same way, and what it writes it reads back unchanged.

#include "fuzz/fuzz_support.h"

#include "core/settings.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace ee;
    // The reader never looks past the largest settings file.
    auto s = decode_settings(fuzz::bytes_of(data, std::min(size, kMaxSettingsBytes)));
    if (!s)
        return 0;
    const auto written = encode_settings(*s);
    EE_FUZZ_CHECK(written.size() <= kMaxSettingsBytes);
    auto again = decode_settings(written);
    EE_FUZZ_CHECK(again.is_ok());
    EE_FUZZ_CHECK(encode_settings(*again) == written);
    return 0;
}
