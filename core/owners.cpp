/*
 * Turns the owner table into the bytes of the owner file and back, and creates, loads and saves
 * that file. Encoding writes a count and then each record's fields in one order, and decoding
 * reads them in that same order, so the two must change together. A load decodes the bytes it read
 * and a save decodes the bytes it wrote, both through decode_into, so after either the caller's
 * table is in the form the file gives.
 */
#include "core/owners.h"

#include "core/field_io.h"
#include "core/text.h"

#include <cmath>

namespace ee {

int OwnerTable::index_of_code(std::string_view code) const
{
    // A code is read by its numeric value, as far as it is numeric: blanks and a code with no
    // leading digits read as 0, the first owner; a fraction rounds half to even.
    const double v = std::nearbyint(val(code));
    // The range is tested on the double, since casting one that does not fit an int is undefined;
    // !(v >= 0) turns away NaN as well. With 3 owners, 2 passes and 3 gives -1.
    if (!(v >= 0) || v >= owner_count())
        return -1;
    return static_cast<int>(v);
}

// The reference points into the owner vector, so it must not be kept across a load, a save or a
// resize of the table.
const Owner &OwnerTable::by_code(std::string_view code) const
{
    int i = index_of_code(code);
    return i < 0 ? spare() : owner[static_cast<std::size_t>(i)];
}

std::string owner_code(int index)
{
    // A negative index reads as owner 0. Two digits are a minimum: 7 gives "07" and 100 gives
    // "100".
    if (index < 0)
        index = 0;
    std::string s = std::to_string(index);
    return s.size() < 2 ? "0" + s : s;
}

std::vector<std::uint8_t> encode_owner_file(const OwnerTable &t)
{
    detail::Writer w;
    // Owners past kMaxOwners are left out. The spare entry is not written either, as owner_count
    // leaves it out.
    int n = std::min(t.owner_count(), kMaxOwners);
    w.i16(static_cast<std::int16_t>(n));
    auto text = [&](const std::string &s) {
        // The length written is that of b, the converted bytes, as the UTF-8 text in s can have
        // another length.
        std::string b = detail::counted(s);
        w.i16(static_cast<std::int16_t>(b.size()));
        w.bytes(b);
    };
    for (int i = 0; i < n; ++i) {
        const Owner &o = t.owner[static_cast<std::size_t>(i)];
        text(o.name);
        w.bytes(fixed_1252(o.ssn, 11));
        text(o.address);
        text(o.city);
        w.bytes(fixed_1252(o.state, 2));
        w.bytes(fixed_1252(o.zip, 10));
        w.bytes(fixed_1252(o.second_kind, 1));
        text(o.second_name);
        w.bytes(fixed_1252(o.second_ssn, 11));
    }
    return std::move(w.out);
}

Result<OwnerTable> decode_owner_file(const std::vector<std::uint8_t> &bytes)
{
    OwnerTable t;
    if (bytes.empty())
        return t; // no count at all: no owners
    detail::Reader r(bytes, "owner file");
    std::int16_t count = 0;
    if (!r.i16(count, "the owner count"))
        return Status::fail(r.error());
    // Tested before the cast below, where a negative count would become a huge size.
    if (count < 0 || count > kMaxOwners)
        return Status::fail("owner file: the owner count at byte offset 0 is " + std::to_string(count) +
                            "; it must be 0 to " + std::to_string(kMaxOwners) + ".");
    t.owner.assign(static_cast<std::size_t>(count) + 1, Owner{});
    for (int i = 0; i < count; ++i) {
        Owner &o = t.owner[static_cast<std::size_t>(i)];
        std::string rec = "owner record " + std::to_string(i + 1) + ", ";
        auto f = [&](const char *name) { return rec + name; };
        // The chain stops at the first field that fails, so r.error() tells of that one.
        bool ok = r.counted_text(o.name, f("name")) && r.fixed(11, o.ssn, f("SSN")) &&
                  r.counted_text(o.address, f("address")) && r.counted_text(o.city, f("city")) &&
                  r.fixed(2, o.state, f("state")) && r.fixed(10, o.zip, f("ZIP code")) &&
                  r.fixed(1, o.second_kind, f("second person kind")) &&
                  r.counted_text(o.second_name, f("second person name")) &&
                  r.fixed(11, o.second_ssn, f("second person SSN"));
        if (!ok)
            return Status::fail(r.error());
    }
    return t;
}

Status create_owner_file_if_missing(const std::filesystem::path &file)
{
    if (!file_absent(file))
        return Status::ok();
    // Two zero bytes are a count of 0, which decodes to a table without owners.
    auto st = detail::write_in_place(file, std::vector<std::uint8_t>{0, 0});
    if (!st)
        return st.reworded("Cannot create the owner file " + printable_path(file) + ": " + st.message());
    return st;
}

namespace {

// The table that the bytes of file hold, into out.
Status decode_into(const std::filesystem::path &file, const std::vector<std::uint8_t> &bytes, OwnerTable &out)
{
    try {
        auto t = decode_owner_file(bytes);
        if (!t)
            return Status::fail(printable_path(file) + ": " + t.message());
        // Reached only after a full decode, so a failure leaves the caller's table as it was.
        out = std::move(*t);
    } catch (const std::bad_alloc &) {
        return Status::fail("There is not enough memory to load the owners from " + printable_path(file) +
                            ".");
    }
    return Status::ok();
}

} // namespace

Status load_owner_file(const std::filesystem::path &file, OwnerTable &out)
{
    auto b = detail::read_bytes(file, kMaxOwnerFileBytes);
    if (!b)
        return b.status();
    return decode_into(file, *b, out);
}

Status save_owner_file(const std::filesystem::path &file, OwnerTable &t, const ReplaceOptions &opt)
{
    const std::vector<std::uint8_t> bytes = encode_owner_file(t);
    auto st = detail::save_in_place(file, bytes, opt, "the owners");
    if (!st)
        return st;
    // What the file holds now, taken from the bytes written rather than read back.
    return decode_into(file, bytes, t);
}

} // namespace ee
