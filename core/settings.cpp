/*
 * Turns the settings into a sequence of 21 numbered fields and back, and keeps them in a file.
 * encode_settings() and decode_settings() walk the same fields in the same order, so a change to
 * one needs the matching change in the other. load_settings() decodes what it reads or, when there
 * are no bytes, saves the defaults through save_settings() and hands those out. It assigns its
 * result only after decoding has succeeded, so a damaged file leaves the caller's settings as they
 * were.
 */
#include "core/settings.h"

#include "core/field_io.h"
#include "core/file_io.h"
#include "core/shared.h"
#include "core/text.h"

namespace ee {

Settings default_settings()
{
    // These values repeat the member initialisers of Settings, so a changed default has to be
    // changed in both places.
    Settings s;
    s.printer_font_name = "Courier";
    s.printer_font_size = 8;
    s.grid_back_color = kLtCyan;
    s.grid_fore_color = kBlack;
    s.label_color = kLtRed;
    return s;
}

std::vector<std::uint8_t> encode_settings(const Settings &s)
{
    detail::Writer w;
    // Each length written below is the size of one of these strings, the very bytes that go into
    // the file, so a count cannot disagree with its text. The casts to 16 bits rely on each being
    // at most 32,767 bytes long.
    std::string report = detail::counted(s.bond_report_file);
    std::string sold = detail::counted(s.sold_report_file);
    std::string font = detail::counted(s.printer_font_name);
    std::string dflt = detail::counted(s.default_bond_file);
    w.i16(s.spare_option_word);                      // 1
    w.i16(s.totals_include_price);                   // 2
    w.i16(s.sort_descending);                        // 3
    w.i16(s.sort_sequence);                          // 4
    w.i16(static_cast<std::int16_t>(report.size())); // 5
    w.bytes(report);
    w.i16(static_cast<std::int16_t>(sold.size())); // 6
    w.bytes(sold);
    w.i16(static_cast<std::int16_t>(font.size())); // 7
    w.bytes(font);
    w.i16(s.printer_font_size);                            // 8
    w.u32(static_cast<std::uint32_t>(s.reserved_9));       // 9
    w.i16(s.owner_info);                                   // 10
    w.u32(s.grid_back_color);                              // 11
    w.u32(s.grid_fore_color);                              // 12
    w.i16(s.show_purchase_price);                          // 13
    w.i16(s.auto_advance);                                 // 14
    // Unlike the other three texts, this one is split: its length is stored here and its bytes
    // come last, after fields 16 to 20.
    w.i16(static_cast<std::int16_t>(dflt.size()));         // 15
    w.i16(0);                                              // 16
    w.u32(static_cast<std::uint32_t>(s.last_backup_date)); // 17
    w.u32(s.label_color);                                  // 18
    w.u32(0);                                              // 19
    w.u32(0);                                              // 20
    w.bytes(dflt);                                         // 21
    // w.out is a member of a local object, which a plain return would copy; the move hands over
    // the buffer.
    return std::move(w.out);
}

Result<Settings> decode_settings(const std::vector<std::uint8_t> &bytes)
{
    Settings s;
    detail::Reader r(bytes, "settings file");
    std::int16_t field16 = 0;
    std::uint32_t field32 = 0;
    int dflt_len = 0;
    // The && chain stops at the first field that cannot be read, so no later field is taken from a
    // wrong position.
    bool ok = r.i16(s.spare_option_word, "field 1 (spare option word)") &&
              r.i16(s.totals_include_price, "field 2 (totals include price)") &&
              r.i16(s.sort_descending, "field 3 (sort direction)") &&
              r.i16(s.sort_sequence, "field 4 (sort sequence)") &&
              r.counted_text(s.bond_report_file, "field 5 (ASCII bond report file)") &&
              r.counted_text(s.sold_report_file, "field 6 (ASCII sold bond report file)") &&
              r.counted_text(s.printer_font_name, "field 7 (printer font name)") &&
              r.i16(s.printer_font_size, "field 8 (printer font size)") &&
              r.i32(s.reserved_9, "field 9 (reserved)") &&
              r.i16(s.owner_info, "field 10 (owner information)") &&
              r.u32(s.grid_back_color, "field 11 (grid back colour)") &&
              r.u32(s.grid_fore_color, "field 12 (grid fore colour)");
    if (ok && s.grid_back_color == kBlack && s.grid_fore_color == kBlack) {
        // Black on black would make the grids unreadable.
        s.grid_back_color = kLtCyan;
        s.grid_fore_color = kBlack;
    }
    // dflt_len is kept from field 15 until the text is read as field 21. field16 and field32 only
    // step over reserved values, which are written back as 0, whereas reserved_9 is preserved.
    ok = ok && r.i16(s.show_purchase_price, "field 13 (show purchase price)") &&
         r.i16(s.auto_advance, "field 14 (auto advance)") &&
         r.count(dflt_len, "field 15 (default bond file length)") && r.i16(field16, "field 16 (reserved)") &&
         r.i32(s.last_backup_date, "field 17 (last backup date)") &&
         r.u32(s.label_color, "field 18 (label colour)") && r.u32(field32, "field 19 (reserved)") &&
         r.u32(field32, "field 20 (reserved)") &&
         r.text(dflt_len, s.default_bond_file, "field 21 (default bond file)");
    if (!ok)
        return Status::fail(r.error());
    return s;
}

Status load_settings(const std::filesystem::path &file, Settings &out, bool *in_memory)
{
    // Cleared first, so that it is true only after the one return below that sets it.
    if (in_memory)
        *in_memory = false;
    std::vector<std::uint8_t> bytes;
    // An absent file leaves bytes empty and so joins the empty file in the first-run branch. A
    // file that fails to be read returns here instead, so defaults are not written over it.
    if (!file_absent(file)) {
        auto b = detail::read_bytes(file, kMaxSettingsBytes);
        if (!b)
            return b.status();
        bytes = std::move(*b);
    }
    if (bytes.empty()) {
        Settings s = default_settings();
        auto st = save_settings(file, s);
        // Only a refusal by the system is tolerated, and only if the caller can be told through
        // in_memory. Another cause, such as a busy file, is still a failure.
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
    // Decoding and copying the texts allocate memory; running out of it becomes an ordinary
    // failure message here.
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
    // All fields are written from s, so a caller that changes one setting must start from the
    // loaded Settings, or it resets the others, spare_option_word and reserved_9 included.
    return detail::save_in_place(file, encode_settings(s), opt, "the settings");
}

} // namespace ee
