#include "core/settings.h"

#include "core/colours.h"
#include "core/field_io.h"
#include "core/file_io.h"
#include "core/text.h"

#include <algorithm>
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
     .caption = "Auto Advance"},
    {.name = "owner_info",
     .what = "owner information",
     .field = 10,
     .type = T::Int16,
     .member = &Settings::owner_info,
     .toggle = SettingSwitch{.on = 1, .off = 0},
     .control = "user_owner_opt",
     .caption = "Owner Information"},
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
    bool length_only;
};

// The places in file order.
const std::vector<Place> &file_layout()
{
    static const std::vector<Place> places = [] {
        std::vector<Place> v;
        for (const SettingInfo &r : kSettings) {
            v.push_back({r.field, &r, false});
            if (r.type == T::TextAtEnd)
                v.push_back({r.length_field, &r, true});
        }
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
    auto *m = std::get_if<V Settings::*>(&row.member);
    return m ? &(s.**m) : nullptr;
}

template <class V> V value_of(const Settings &s, const SettingInfo &row)
{
    auto *m = std::get_if<V Settings::*>(&row.member);
    return m ? s.**m : V{};
}

} // namespace

Settings::Settings()
{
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
    for (const SettingInfo &row : kSettings)
        if (const auto *m = std::get_if<std::int16_t Settings::*>(&row.member); m && *m == member)
            return row;
    std::abort(); // every member has its row
}

bool switch_on(const Settings &s, const SettingInfo &row)
{
    const std::int16_t v = value_of<std::int16_t>(s, row);
    const SettingSwitch t = row.toggle.value_or(SettingSwitch{});
    return t.on_unless_off ? v != t.off : v == t.on;
}

void set_switch(Settings &s, const SettingInfo &row, bool on)
{
    const SettingSwitch t = row.toggle.value_or(SettingSwitch{});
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
            const std::string text = detail::counted(value_of<std::string>(s, row));
            if (row.type == T::Text || at.length_only)
                w.i16(static_cast<std::int16_t>(text.size()));
            if (!at.length_only)
                w.bytes(text);
            break;
        }
        }
    }
    return std::move(w.out);
}

Result<Settings> decode_settings(const std::vector<std::uint8_t> &bytes)
{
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
                lengths.emplace_back(&row, n);
            } else {
                auto it = std::find_if(lengths.begin(), lengths.end(),
                                       [&](const auto &l) { return l.first == &row; });
                ok = r.text(it == lengths.end() ? 0 : it->second, text, label);
                *field_of<std::string>(s, row) = std::move(text);
            }
            break;
        }
        if (!ok)
            return Status::fail(r.error());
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
    if (bytes.empty()) {
        Settings s = default_settings();
        auto st = save_settings(file, s);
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
    return detail::save_in_place(file, encode_settings(s), opt, "the settings");
}

} // namespace ee
