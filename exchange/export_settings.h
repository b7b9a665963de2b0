#pragma once

// The export settings file eevault.us1: the export window's choices, 79 bytes plus the
// length of the output name. Check-box values are 0 or 1, option-button values -1
// (selected) or 0, all 16-bit little-endian.

#include "core/file_io.h"
#include "core/status.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ee::exchange {

inline constexpr const char *kExportSettingsFileName = "eevault.us1";
inline constexpr int kExportSettingsFixedBytes = 79;
// Entries of the interfaces list: Custom, Quicken Standard, Quicken Special, QIF Prices, CSV
// Prices, GBonds Inventory.
inline constexpr int kInterfaceCount = 6;

struct ExportSettings {
    std::array<std::int16_t, 6>
        field{}; // check_serial, check_month, check_denom, check_value, check_interest, check_date
    std::array<std::int16_t, 6> seq{}; // the numbers of seq1 .. seq6, 0 for an empty label
    std::int16_t sort_serial = 0;
    std::int16_t sort_month = 0;
    std::int16_t sort_denom = 0;
    std::int16_t sort_asc = 0;
    std::int16_t sort_des = 0;
    std::array<std::int16_t, 6> month{}; // check_month1 .. check_month6
    std::int16_t del1 = 0;               // Spaces
    std::int16_t del2 = 0;               // Tabs
    std::int16_t del3 = 0;               // Commas
    std::int16_t spec1 = 0;              // Share values
    std::string file_name;               // as typed (UTF-8 here, Windows-1252 in the file)
    std::int32_t date = 0;               // date_box as a day number; 0 when none was stored
    std::int16_t interface_index = 0;
    std::int16_t symbol = 0; // symbolbox
};

// The bytes of the file: 79 + the name's length.
std::vector<std::uint8_t> encode_export_settings(const ExportSettings &s);
// Reads the fields in file order; the second copies of the interface and symbol words and
// the four zero words are not read. A field the file ends inside, a name or marker length
// past the end, a sequence number outside 0..6 or an interface index outside the list are
// refused with the byte offset.
Result<ExportSettings> decode_export_settings(const std::vector<std::uint8_t> &bytes);

// The file's settings; std::nullopt when it is absent or empty (a fresh window's choices).
Result<std::optional<ExportSettings>> load_export_settings(const std::filesystem::path &file);
// As load_export_settings, for the export window as it opens: an absent file is created, empty.
Result<std::optional<ExportSettings>> open_export_settings(const std::filesystem::path &file);
// Writes the record from the file's first byte; the file is not truncated (old bytes after
// the record stay). The new content takes the old file's place whole, under its lock.
Status save_export_settings(const std::filesystem::path &file, const ExportSettings &s,
                            const ReplaceOptions &opt = {});

} // namespace ee::exchange
