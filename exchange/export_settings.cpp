#include "exchange/export_settings.h"

#include "core/field_io.h"
#include "core/file_io.h"

namespace ee::exchange {

// The fixed part adds up as 27 words before the name (54 bytes), the name's length word (2), the
// marker with its length (3), the date (4) and eight closing words (16): 79 bytes. With the name
// "EEVAULT.EXP" the record is 90 bytes.
std::vector<std::uint8_t> encode_export_settings(const ExportSettings &s)
{
    detail::Writer w;
    for (std::int16_t v : s.field)
        w.i16(v);
    for (std::int16_t v : s.seq)
        w.i16(v);
    w.i16(s.sort_serial);
    w.i16(s.sort_month);
    w.i16(s.sort_denom);
    w.i16(s.sort_asc);
    w.i16(s.sort_des);
    for (std::int16_t v : s.month)
        w.i16(v);
    w.i16(s.del1);
    w.i16(s.del2);
    w.i16(s.del3);
    w.i16(s.spec1);
    // The length word must come from this converted text: a letter that takes two bytes in UTF-8
    // can take one in the file.
    const std::string name = detail::counted(s.file_name);
    w.i16(static_cast<std::int16_t>(name.size()));
    w.bytes(name);
    // A one-character text "X" with its length word: a marker no reader uses.
    w.i16(1);
    w.bytes("X");
    // The cast keeps the bit pattern, so a negative day number comes back unchanged through the
    // decoder's signed read.
    w.u32(static_cast<std::uint32_t>(s.date));
    w.i16(s.interface_index);
    w.i16(s.interface_index);
    w.i16(s.symbol);
    w.i16(s.symbol);
    for (int i = 0; i < 4; ++i)
        w.i16(0);
    return std::move(w.out);
}

Result<ExportSettings> decode_export_settings(const std::vector<std::uint8_t> &bytes)
{
    ExportSettings s;
    detail::Reader r(bytes, "export settings file");
    static const char *const kFieldNames[6] = {"check_serial", "check_month",    "check_denom",
                                               "check_value",  "check_interest", "check_date"};
    // Once a read fails, ok stops the later ones, so the error returned below belongs to the field
    // that failed.
    bool ok = true;
    for (std::size_t i = 0; ok && i < 6; ++i)
        ok = r.i16(s.field[i], kFieldNames[i]);
    for (std::size_t i = 0; ok && i < 6; ++i) {
        // Taken before the read moves on, so the message points at the start of the bad number:
        // the third position begins at 12 + 2 * 2 = 16.
        const std::size_t at = r.pos();
        ok = r.i16(s.seq[i], "a field's position");
        if (ok && (s.seq[i] < 0 || s.seq[i] > 6))
            return Status::fail("export settings file: the position of field " + std::to_string(i + 1) +
                                " at byte offset " + std::to_string(at) + " is " + std::to_string(s.seq[i]) +
                                "; positions run from 0 to 6.");
    }
    ok = ok && r.i16(s.sort_serial, "sort_serial") && r.i16(s.sort_month, "sort_month") &&
         r.i16(s.sort_denom, "sort_denom") && r.i16(s.sort_asc, "sort_asc") && r.i16(s.sort_des, "sort_des");
    for (std::size_t i = 0; ok && i < 6; ++i)
        ok = r.i16(s.month[i], "a month box");
    int marker = 0;
    std::string ignored;
    // The marker's length is taken from the file, so a marker of another length is still stepped
    // over and the date is found behind it.
    ok = ok && r.i16(s.del1, "del1") && r.i16(s.del2, "del2") && r.i16(s.del3, "del3") &&
         r.i16(s.spec1, "spec1") && r.counted_text(s.file_name, "the output file name") &&
         r.count(marker, "the marker") && r.text(marker, ignored, "the marker") && r.i32(s.date, "the date");
    std::size_t interface_at = r.pos();
    std::int16_t second = 0;
    // The interface's copy is read only because the symbol word lies behind it.
    ok = ok && r.i16(s.interface_index, "the interface") && r.i16(second, "the interface's copy") &&
         r.i16(s.symbol, "symbolbox");
    if (!ok)
        return Status::fail(r.error());
    // The index selects a list row and a name, so it has to fit the list before anyone uses it: 4
    // passes, 5 and -1 do not.
    if (s.interface_index < 0 || s.interface_index >= kInterfaceCount)
        return Status::fail("export settings file: the interface at byte offset " +
                            std::to_string(interface_at) + " is " + std::to_string(s.interface_index) +
                            "; the list has entries 0 to " + std::to_string(kInterfaceCount - 1) + ".");
    return s;
}

// The largest file the layout can hold: the 27 words before the name, the name and the marker
// with their length words at their longest, the date, and the eight words after it. Bytes after
// that are ignored, as stale bytes after the record are.
constexpr std::size_t kMaxExportSettingsBytes = 27 * 2 + 2 * (2 + detail::kMaxCountedBytes) + 4 + 8 * 2;

namespace {

// Only nothing at all is no settings: a link loop or a directory there is refused by the
// read, with what it is.
bool settings_absent(const std::filesystem::path &file)
{
    return file_absent(file);
}

// The settings of a file that is there; std::nullopt when it is empty.
Result<std::optional<ExportSettings>> read_export_settings(const std::filesystem::path &file)
{
    auto bytes = detail::read_bytes(file, kMaxExportSettingsBytes);
    if (!bytes)
        return bytes.status();
    // An empty file is what opening the window leaves behind before the first save, so it means no
    // saved choices rather than damage.
    if (bytes->empty())
        return std::optional<ExportSettings>();
    auto s = decode_export_settings(*bytes);
    // The decoder sees only bytes, so the path is put before its message here.
    if (!s)
        return Status::fail(printable_path(file) + ": " + s.message());
    return std::optional<ExportSettings>(std::move(*s));
}

} // namespace

Result<std::optional<ExportSettings>> load_export_settings(const std::filesystem::path &file)
{
    if (settings_absent(file))
        return std::optional<ExportSettings>();
    return read_export_settings(file);
}

Result<std::optional<ExportSettings>> open_export_settings(const std::filesystem::path &file)
{
    if (settings_absent(file)) {
        // A failure to create it changes nothing: the window opens fresh all the same.
        (void)open_random_file(file, OpenMode::ReadWriteCreate);
        return std::optional<ExportSettings>();
    }
    return read_export_settings(file);
}

Status save_export_settings(const std::filesystem::path &file, const ExportSettings &s,
                            const ReplaceOptions &opt)
{
    auto st = detail::write_in_place(file, encode_export_settings(s), opt);
    // A Busy status goes back with its own wording; other failures get the path added.
    if (!st && st.cause() != Cause::Busy)
        return st.reworded("Cannot save the export settings to " + printable_path(file) + ": " +
                           st.message());
    return st;
}

} // namespace ee::exchange
