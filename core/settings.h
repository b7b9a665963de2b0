#pragma once

#include "core/file_io.h"
#include "core/status.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ee {

inline constexpr const char *kSettingsFileName = "eevault.usr";
// The longest settings file: 54 bytes of fixed fields and four texts of at most 32,767
// bytes. A reader never looks further.
inline constexpr std::size_t kMaxSettingsBytes = 54 + 4 * 0x7FFF;

// The user's preferences, field for field as the settings file holds them. Texts are UTF-8.
struct Settings {
    std::int16_t spare_option_word = 0; // no window uses it; written back as read
    std::int16_t totals_include_price = 0;
    std::int16_t sort_descending = 0;
    std::int16_t sort_sequence = 0; // 0 issue date, 1 serial, 2 denomination, 3 owner
    std::string bond_report_file;
    std::string sold_report_file;
    std::string printer_font_name = "Courier";
    std::int16_t printer_font_size = 8;
    std::int32_t reserved_9 = 0; // written back as read
    std::int16_t owner_info = 0;
    std::uint32_t grid_back_color = 0xFFFF00; // Lt Cyan
    std::uint32_t grid_fore_color = 0x000000; // Black
    std::int16_t show_purchase_price = 0;
    std::int16_t auto_advance = 0; // 0 = on
    std::string default_bond_file;
    std::int32_t last_backup_date = 0;
    std::uint32_t label_color = 0x0000FF; // Lt Red
};

// A new file's values.
Settings default_settings();

// Byte layout of the settings file.
std::vector<std::uint8_t> encode_settings(const Settings &s);
// Reads the fields from the first byte; bytes after the last field are ignored. A count
// past the end or a truncated field is refused with the byte offset. Black on black grid
// colours are repaired to Lt Cyan on Black.
Result<Settings> decode_settings(const std::vector<std::uint8_t> &bytes);

// Loads the settings file (opened only to be read); an absent or empty file is a first run:
// the defaults are written and used. Where the system refuses to create the file (a
// read-only program directory) and in_memory is given, the defaults are used without a
// file and *in_memory is set. A damaged file is left as it is and refused. Only the first
// kMaxSettingsBytes are read.
Status load_settings(const std::filesystem::path &file, Settings &out, bool *in_memory = nullptr);
// Writes every field from the first byte; the file is not truncated (old bytes after the
// record stay). The new content takes the old file's place whole, under the file's lock.
Status save_settings(const std::filesystem::path &file, const Settings &s, const ReplaceOptions &opt = {});

} // namespace ee
