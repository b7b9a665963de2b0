/*
 * Turns a Settings object into the bytes of the settings file and back, driven by one table,
 * kSettings, whose rows tie a field number and type to a member. Encoding and decoding walk the
 * same list of places, sorted by field number, so the layout is set in one spot. Settings of type
 * Extension go in a marked and checksummed block after the last field. Loading an absent or empty
 * file first writes the defaults to it; saving looks for a block left by an earlier save before it
 * writes in place.
 */
#include "core/settings.h"

#include "core/colours.h"
#include "core/field_io.h"
#include "core/file_io.h"
#include "core/le.h"
#include "core/text.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <type_traits>

namespace ee {

namespace {

using T = SettingType;

// The settings in the order eevault-cli lists them, then the reserved fields.
constexpr SettingInfo kSettings[] = {
    {.name = "spare_option_word",
     .what = "spare option word",
     .field = 1,
     .type = T::Int16,
     .member = &Settings::spare_option_word},
    {.name = "sort_sequence",
     .what = "sort sequence",
     .field = 4,
     .type = T::Int16,
     .member = &Settings::sort_sequence,
     .control = "sort_box"},
    {.name = "sort_descending",
     .what = "sort direction",
     .field = 3,
     .type = T::Int16,
     .member = &Settings::sort_descending,
     .toggle = SettingSwitch{.on = 1, .off = 0, .on_unless_off = true},
     .control = "report_des",
     .control_off = "report_asc"},
    {.name = "totals_include_price",
     .what = "totals include price",
     .field = 2,
     .type = T::Int16,
     .member = &Settings::totals_include_price,
     .toggle = SettingSwitch{.on = 0, .off = 1},
     .control = "report_include",
     .control_off = "report_include_no"},
    {.name = "show_purchase_price",
     .what = "show purchase price",
     .field = 13,
     .type = T::Int16,
     .member = &Settings::show_purchase_price,
     .toggle = SettingSwitch{.on = 1, .off = 0},
     .control = "price_include",
     .control_off = "price_include_no"},
    {.name = "auto_advance",
     .what = "auto advance",
     .field = 14,
     .type = T::Int16,
     .member = &Settings::auto_advance,
     .toggle = SettingSwitch{.on = 0, .off = 1},
     .control = "user_auto_adv",
     .sense = SettingSense::CheckedWhenOff,
     .caption = "Auto Advance",
     .tip = "When on, ADD proposes the month after your latest bond and the same denomination"},
    {.name = "owner_info",
     .what = "owner information",
     .field = 10,
     .type = T::Int16,
     .member = &Settings::owner_info,
     .toggle = SettingSwitch{.on = 1, .off = 0},
     .control = "user_owner_opt",
     .caption = "Owner Information",
     .tip = "When on, bonds have owners: new bonds get one, and reports can sort and total by owner"},
    {.name = "bond_report_file",
     .what = "ASCII bond report file",
     .field = 5,
     .type = T::Text,
     .member = &Settings::bond_report_file,
     .control = "bond_report_filename"},
    {.name = "sold_report_file",
     .what = "ASCII sold bond report file",
     .field = 6,
     .type = T::Text,
     .member = &Settings::sold_report_file,
     .control = "sold_bond_report_filename"},
    {.name = "default_bond_file",
     .what = "default bond file",
     .field = 21,
     .type = T::TextAtEnd,
     .member = &Settings::default_bond_file,
     .length_field = 15,
     .control = "Combo5"},
    {.name = "printer_font_name",
     .what = "printer font name",
     .field = 7,
     .type = T::Text,
     .member = &Settings::printer_font_name,
     .default_text = "Courier",
     .control = "Combo1"},
    {.name = "printer_font_size",
     .what = "printer font size",
     .field = 8,
     .type = T::Int16,
     .member = &Settings::printer_font_size,
     .default_number = 8,
     .control = "fontsizebox"},
    {.name = "grid_back_color",
     .what = "grid back colour",
     .field = 11,
     .type = T::Colour,
     .member = &Settings::grid_back_color,
     .default_number = static_cast<std::int32_t>(kLtCyan),
     .control = "Combo2"},
    {.name = "grid_fore_color",
     .what = "grid fore colour",
     .field = 12,
     .type = T::Colour,
     .member = &Settings::grid_fore_color,
     .default_number = static_cast<std::int32_t>(kBlack),
     .control = "Combo3"},
    {.name = "label_color",
     .what = "label colour",
     .field = 18,
     .type = T::Colour,
     .member = &Settings::label_color,
     .default_number = static_cast<std::int32_t>(kLtRed),
     .control = "Combo4"},
    {.name = "last_backup_date",
     .what = "last backup date",
     .field = 17,
     .type = T::Int32,
     .member = &Settings::last_backup_date},
    {.name = "look_for_new_values",
     .what = "look for new values at start-up",
     .field = kFirstExtensionField,
     .type = T::Extension,
     .member = &Settings::look_for_new_values,
     .toggle = SettingSwitch{.on = 1, .off = 0},
     .control = "user_new_values",
     .caption = "Look for New Values at Start-up",
     .tip = "When on, each start asks the Treasury whether it has newer values than your table; "
            "nothing is fetched until you choose Update from the Treasury"},
    // Reserved: field 9 is written back as read, the others as 0.
    {.name = nullptr, .what = "reserved", .field = 9, .type = T::Int32, .member = &Settings::reserved_9},
    {.name = nullptr, .what = "reserved", .field = 16, .type = T::Int16},
    {.name = nullptr, .what = "reserved", .field = 19, .type = T::Int32},
    {.name = nullptr, .what = "reserved", .field = 20, .type = T::Int32},
};

// One place in the file: a row's field, or the length of a TextAtEnd row.
struct Place {
    int field;
    const SettingInfo *row;
    // True for the place of the row's text length, false for the place of the value itself. One
    // TextAtEnd row yields both, so field may differ from row->field.
    bool length_only;
};

// The places in file order, up to the last field.
const std::vector<Place> &file_layout()
{
    // Built on the first call and kept; the row pointers stay good because kSettings has static
    // storage.
    static const std::vector<Place> places = [] {
        std::vector<Place> v;
        for (const SettingInfo &r : kSettings) {
            if (r.type == T::Extension)
                continue;
            v.push_back({r.field, &r, false});
            if (r.type == T::TextAtEnd)
                v.push_back({r.length_field, &r, true});
        }
        // The table is in listing order, so this sort decides the byte layout. For
        // default_bond_file it puts the length at 15 and the text at 21, with fields 16 to 20
        // between them.
        std::sort(v.begin(), v.end(), [](const Place &a, const Place &b) { return a.field < b.field; });
        return v;
    }();
    return places;
}

std::string field_label(const Place &at)
{
    return "field " + std::to_string(at.field) + " (" + at.row->what + (at.length_only ? " length)" : ")");
}

template <class V> V *field_of(Settings &s, const SettingInfo &row)
{
    // Null when the row has no member, as reserved field 16, or one of another type. Callers that
    // may meet a reserved row must test the result.
    auto *m = std::get_if<V Settings::*>(&row.member);
    return m ? &(s.**m) : nullptr;
}

template <class V> V value_of(const Settings &s, const SettingInfo &row)
{
    auto *m = std::get_if<V Settings::*>(&row.member);
    // A row without a member yields V{}, which is how reserved fields 16, 19 and 20 come to be
    // written as 0.
    return m ? s.**m : V{};
}

// The rows of the extension block, by field.
const std::vector<const SettingInfo *> &extension_rows()
{
    static const std::vector<const SettingInfo *> rows = [] {
        std::vector<const SettingInfo *> v;
        for (const SettingInfo &r : kSettings)
            if (r.type == T::Extension)
                v.push_back(&r);
        // A value's position in the block follows from this order and is not stored. A new
        // extension setting therefore needs a field number above the existing ones, or older
        // blocks would be read into the wrong members.
        std::sort(v.begin(), v.end(),
                  [](const SettingInfo *a, const SettingInfo *b) { return a->field < b->field; });
        return v;
    }();
    return rows;
}

constexpr std::array<std::uint8_t, 4> kExtensionMark = {0x00, 'E', 'V', 'X'};

// The check of a block's count and fields: their bytes summed, complemented.
std::uint16_t extension_check(const std::uint8_t *count_and_fields, std::size_t n)
{
    // A count of 1 with one field of 0 has the bytes 1, 0, 0, 0, so the sum is 1 and the check
    // 0xFFFE. Because of the complement, a count and check that are both zero do not match.
    unsigned sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += count_and_fields[i];
    return static_cast<std::uint16_t>(~sum & 0xFFFF);
}

bool extension_needed(const Settings &s)
{
    // One extension setting away from its default is enough. With all at their defaults no block
    // is called for, as decoding gets the same values from the Settings constructor.
    for (const SettingInfo *row : extension_rows())
        if (value_of<std::int16_t>(s, *row) != row->default_number)
            return true;
    return false;
}

void append_extension(std::vector<std::uint8_t> &out, const Settings &s)
{
    out.insert(out.end(), kExtensionMark.begin(), kExtensionMark.end());
    // The check covers the count and the fields but not the mark, so the counted bytes start here.
    // With n fields the block takes 4 + 2 + 2n + 2 bytes: 10 for one field.
    const std::size_t counted_from = out.size();
    detail::Writer w;
    w.i16(static_cast<std::int16_t>(extension_rows().size()));
    for (const SettingInfo *row : extension_rows())
        w.i16(value_of<std::int16_t>(s, *row));
    out.insert(out.end(), w.out.begin(), w.out.end());
    std::uint8_t check[2];
    le::put_i16(check, static_cast<std::int16_t>(extension_check(out.data() + counted_from, w.out.size())));
    out.insert(out.end(), check, check + 2);
}

// The fields of the extension block at byte `at`, when one stands there whole and right.
std::optional<std::vector<std::int16_t>> read_extension(const std::vector<std::uint8_t> &b, std::size_t at)
{
    // The smallest block is eight bytes: mark, count and check. The size test comes first so that
    // the comparison cannot run past the end.
    if (b.size() < at + kExtensionMark.size() + 4 || !std::equal(kExtensionMark.begin(), kExtensionMark.end(),
                                                                 b.begin() + static_cast<std::ptrdiff_t>(at)))
        return std::nullopt;
    const std::size_t count_at = at + kExtensionMark.size();
    const std::int16_t count = le::get_i16(b.data() + count_at);
    // The negative test must precede the cast, which would turn -1 into a huge size.
    if (count < 0 || static_cast<std::size_t>(count) > kMaxExtensionFields)
        return std::nullopt;
    const std::size_t counted = 2 + 2 * static_cast<std::size_t>(count);
    // For a count of 1, counted is 4: two bytes of count and two of field. The 2 added here is the
    // check; bytes after it are ignored.
    if (b.size() < count_at + counted + 2)
        return std::nullopt;
    const auto check = static_cast<std::uint16_t>(le::get_i16(b.data() + count_at + counted));
    if (check != extension_check(b.data() + count_at, counted))
        return std::nullopt;
    std::vector<std::int16_t> fields;
    for (std::int16_t i = 0; i < count; ++i)
        fields.push_back(le::get_i16(b.data() + count_at + 2 + 2 * static_cast<std::size_t>(i)));
    return fields;
}

} // namespace

Settings::Settings()
{
    // Each member named in a row gets that row's default, text or number, the number cast to the
    // member's own type. Reserved rows holding monostate have nothing to set and fall through both
    // branches.
    for (const SettingInfo &row : kSettings)
        std::visit(
            [&](auto m) {
                using M = decltype(m);
                if constexpr (std::is_same_v<M, std::string Settings::*>)
                    this->*m = row.default_text;
                else if constexpr (!std::is_same_v<M, std::monostate>)
                    this->*m = static_cast<std::remove_reference_t<decltype(this->*m)>>(row.default_number);
            },
            row.member);
}

std::span<const SettingInfo> settings_table()
{
    return kSettings;
}

const SettingInfo &setting_info(std::int16_t Settings::*member)
{
    // Member pointers are compared, so a row is found whether its type is Int16 or Extension. A
    // 16-bit member without a row ends the program on its first lookup.
    for (const SettingInfo &row : kSettings)
        if (const auto *m = std::get_if<std::int16_t Settings::*>(&row.member); m && *m == member)
            return row;
    std::abort(); // every member has its row
}

void apply_changed_settings(Settings &into, const Settings &before, const Settings &after)
{
    // Merges member by member: what differs between before and after is copied, the rest of into
    // stays. If the sort sequence went from 1 to 2 while into has another font size, into takes
    // the 2 and keeps its font size.
    for (const SettingInfo &row : kSettings)
        std::visit(
            [&](auto member) {
                if constexpr (!std::is_same_v<decltype(member), std::monostate>)
                    if (!(after.*member == before.*member))
                        into.*member = after.*member;
            },
            row.member);
}

bool switch_on(const Settings &s, const SettingInfo &row)
{
    const std::int16_t v = value_of<std::int16_t>(s, row);
    const SettingSwitch t = row.toggle.value_or(SettingSwitch{});
    // This settles stored values that are neither on nor off. With on = 1 and off = 0, a 5 counts
    // as on when on_unless_off is set, as for sort_descending, and as off when it is not.
    return t.on_unless_off ? v != t.off : v == t.on;
}

void set_switch(Settings &s, const SettingInfo &row, bool on)
{
    const SettingSwitch t = row.toggle.value_or(SettingSwitch{});
    // Stores exactly the row's on or off number, which may be the reverse of what one expects:
    // turning totals_include_price on writes 0. A row whose member is not 16-bit is left alone.
    if (std::int16_t *v = field_of<std::int16_t>(s, row))
        *v = on ? t.on : t.off;
}

Settings default_settings()
{
    return Settings();
}

std::vector<std::uint8_t> encode_settings(const Settings &s)
{
    detail::Writer w;
    for (const Place &at : file_layout()) {
        const SettingInfo &row = *at.row;
        switch (row.type) {
        case T::Int16:
            w.i16(value_of<std::int16_t>(s, row));
            break;
        case T::Int32:
            w.u32(static_cast<std::uint32_t>(value_of<std::int32_t>(s, row)));
            break;
        case T::Colour:
            w.u32(value_of<std::uint32_t>(s, row));
            break;
        case T::Text:
        case T::TextAtEnd: {
            // A TextAtEnd row comes here twice, and both visits derive the text the same way, so
            // the length written at field 15 matches the bytes written at field 21.
            const std::string text = detail::counted(value_of<std::string>(s, row));
            if (row.type == T::Text || at.length_only)
                w.i16(static_cast<std::int16_t>(text.size()));
            if (!at.length_only)
                w.bytes(text);
            break;
        }
        case T::Extension:
            break; // after the last field
        }
    }
    if (extension_needed(s))
        append_extension(w.out, s);
    // w.out is a member of a local object, so a plain return would copy it.
    return std::move(w.out);
}

Result<Settings> decode_settings(const std::vector<std::uint8_t> &bytes)
{
    // Starts from the defaults, so extension settings keep theirs when the file has no valid block
    // or a shorter one.
    Settings s;
    detail::Reader r(bytes, "settings file");
    // The lengths of the texts at the end, each read at its own place before its text.
    std::vector<std::pair<const SettingInfo *, int>> lengths;
    for (const Place &at : file_layout()) {
        const SettingInfo &row = *at.row;
        const std::string label = field_label(at);
        std::int16_t i16 = 0;
        std::int32_t i32 = 0;
        std::uint32_t u32 = 0;
        std::string text;
        bool ok = true;
        switch (row.type) {
        case T::Int16:
            ok = r.i16(i16, label);
            // A reserved row without a member still has its bytes read, which keeps the later
            // fields aligned; the value is then dropped.
            if (auto *v = field_of<std::int16_t>(s, row))
                *v = i16;
            break;
        case T::Int32:
            ok = r.i32(i32, label);
            if (auto *v = field_of<std::int32_t>(s, row))
                *v = i32;
            break;
        case T::Colour:
            ok = r.u32(u32, label);
            if (auto *v = field_of<std::uint32_t>(s, row))
                *v = u32;
            break;
        case T::Text:
            ok = r.counted_text(text, label);
            *field_of<std::string>(s, row) = std::move(text);
            break;
        case T::TextAtEnd:
            if (at.length_only) {
                int n = 0;
                ok = r.count(n, label);
                // Held by row until the text's own place comes up. The length arrives first only
                // while the row's length_field is below its field.
                lengths.emplace_back(&row, n);
            } else {
                auto it = std::find_if(lengths.begin(), lengths.end(),
                                       [&](const auto &l) { return l.first == &row; });
                ok = r.text(it == lengths.end() ? 0 : it->second, text, label);
                *field_of<std::string>(s, row) = std::move(text);
            }
            break;
        case T::Extension:
            break; // after the last field
        }
        // The first failed read ends decoding. The half-filled s is discarded, so members may be
        // assigned before this test.
        if (!ok)
            return Status::fail(r.error());
    }
    // The reader now stands just past the last field, where a block would begin. A missing or
    // damaged block is not an error.
    if (auto fields = read_extension(bytes, r.pos())) {
        // A block of a later program may hold more fields than these; one of an earlier, fewer.
        const auto &rows = extension_rows();
        for (std::size_t i = 0; i < rows.size() && i < fields->size(); ++i)
            *field_of<std::int16_t>(s, *rows[i]) = (*fields)[i];
    }
    if (s.grid_back_color == kBlack && s.grid_fore_color == kBlack) {
        // Black on black would make the grids unreadable.
        s.grid_back_color = kLtCyan;
        s.grid_fore_color = kBlack;
    }
    return s;
}

Status load_settings(const std::filesystem::path &file, Settings &out, bool *in_memory)
{
    if (in_memory)
        *in_memory = false;
    std::vector<std::uint8_t> bytes;
    if (!file_absent(file)) {
        auto b = detail::read_bytes(file, kMaxSettingsBytes);
        if (!b)
            return b.status();
        bytes = std::move(*b);
    }
    // An absent file leaves bytes empty, so it and a file of no bytes are treated alike: the
    // defaults are written out and returned.
    if (bytes.empty()) {
        Settings s = default_settings();
        auto st = save_settings(file, s);
        // A caller that passed in_memory learns through it that the defaults could not be stored,
        // and still gets them. Without it the same failure is returned and out stays untouched.
        if (!st && st.cause() == Cause::NotWritable && in_memory) {
            *in_memory = true;
            out = s;
            return Status::ok();
        }
        if (!st)
            return st;
        out = s;
        return Status::ok();
    }
    try {
        auto s = decode_settings(bytes);
        if (!s)
            return Status::fail(printable_path(file) + ": " + s.message());
        out = *s;
    } catch (const std::bad_alloc &) {
        return Status::fail("There is not enough memory to load the settings from " + printable_path(file) +
                            ".");
    }
    return Status::ok();
}

Status save_settings(const std::filesystem::path &file, const Settings &s, const ReplaceOptions &opt)
{
    std::vector<std::uint8_t> bytes = encode_settings(s);
    // When the block is needed, encode_settings has already appended it, so only the other case
    // calls for a look at the old file.
    if (!extension_needed(s) && !file_absent(file)) {
        // The block an earlier save left where this record ends would be read back.
        auto old = detail::read_bytes(file, bytes.size() + kMaxExtensionBytes);
        // Looks at the new record's end, the same place decode_settings will look. A valid block
        // there is replaced by one holding the defaults; otherwise none is added. If the old file
        // cannot be read, saving goes on without this step.
        if (old && read_extension(*old, bytes.size()))
            append_extension(bytes, s);
    }
    return detail::save_in_place(file, bytes, opt, "the settings");
}

} // namespace ee
