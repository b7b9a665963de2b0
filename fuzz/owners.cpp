// The owner file as the program reads it: at most 100 owners and a spare entry, and the
// file it writes from them reads back as the same owners.

#include "fuzz/fuzz_support.h"

#include "core/owners.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace ee;
    auto t = decode_owner_file(fuzz::bytes_of(data, std::min(size, kMaxOwnerFileBytes)));
    if (!t)
        return 0;
    EE_FUZZ_CHECK(t->owner_count() >= 0 && t->owner_count() <= kMaxOwners);
    for (int i = 0; i < t->owner_count(); ++i) {
        EE_FUZZ_CHECK(t->index_of_code(owner_code(i)) == i);
        EE_FUZZ_CHECK(&t->by_code(owner_code(i)) == &t->owner[static_cast<std::size_t>(i)]);
    }
    EE_FUZZ_CHECK(t->index_of_code(owner_code(t->owner_count())) == -1);
    const auto written = encode_owner_file(*t);
    EE_FUZZ_CHECK(written.size() <= kMaxOwnerFileBytes);
    auto again = decode_owner_file(written);
    EE_FUZZ_CHECK(again.is_ok());
    EE_FUZZ_CHECK(encode_owner_file(*again) == written);
    return 0;
}
