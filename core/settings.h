#pragma once

#include "core/file_io.h"
#include "core/status.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace ee {

inline constexpr const char *kSettingsFileName = "eevault.usr";
// The settings newer than the file's layout are kept in an extension block after its last
// field: a mark, the count of its 16-bit fields, the fields (22, 23, ... in order) and a
// check. A reader of the layout never reaches it, and a block that is not whole and right
// (the stale bytes of a longer default bond file name saved before) is no block.
inline constexpr int kFirstExtensionField = 22;
inline constexpr std::size_t kMaxExtensionFields = 32;
inline constexpr std::size_t kMaxExtensionBytes = 4 + 2 + 2 * kMaxExtensionFields + 2;
// The longest settings file: 54 bytes of fixed fields, four texts of at most 32,767 bytes and
// the extension block. A reader never looks further.
inline constexpr std::size_t kMaxSettingsBytes = 54 + 4 * 0x7FFF + kMaxExtensionBytes;

// The user's preferences, field for field as the settings file holds them. Texts are UTF-8.
// Each one's place in the file, default, name on the command line and control in the options
// window are its row of the settings table (settings_table()); a new Settings holds the
// defaults.
struct Settings {
    Settings();

    std::int16_t spare_option_word{}; // no window uses it; written back as read
    std::int16_t totals_include_price{};
    std::int16_t sort_descending{};
    std::int16_t sort_sequence{}; // 0 issue date, 1 serial, 2 denomination, 3 owner
    std::string bond_report_file;
    std::string sold_report_file;
    std::string printer_font_name;
    std::int16_t printer_font_size{};
    std::int32_t reserved_9{}; // written back as read
    std::int16_t owner_info{};
    std::uint32_t grid_back_color{};
    std::uint32_t grid_fore_color{};
    std::int16_t show_purchase_price{};
    std::int16_t auto_advance{}; // on when 0
    std::string default_bond_file;
    std::int32_t last_backup_date{};
    std::uint32_t label_color{};
    // In the extension block: ask the Treasury at start-up whether a newer period exists.
    std::int16_t look_for_new_values{};
};

// How a setting is kept in the settings file, little-endian.
enum class SettingType {
    Int16,
    Int32,
    Colour,    // 32 bits, 0x00BBGGRR
    Text,      // a 16-bit length, then the text in the Windows character set
    TextAtEnd, // its 16-bit length at its length_field, the text after the last field
    Extension, // 16 bits in the extension block after the last field (kFirstExtensionField on)
};

// A setting that is on or off: what it stores for each, and how a stored value reads.
struct SettingSwitch {
    std::int16_t on = 1;
    std::int16_t off = 0;
    bool on_unless_off = false; // any value but `off` reads as on (else only `on` does)
};

// How the options window's control shows a switch: checked when the setting is on, or off.
enum class SettingSense { CheckedWhenOn, CheckedWhenOff };

using SettingMember = std::variant<std::monostate, std::int16_t Settings::*, std::int32_t Settings::*,
                                   std::uint32_t Settings::*, std::string Settings::*>;

// One row of the settings table.
struct SettingInfo {
    const char *name; // its name on the command line (eevault-cli settings); none: reserved
    const char *what; // how a damaged file's message names the field: "sort direction"
    int field;        // its place in the file: the field number (for TextAtEnd, the text's)
    SettingType type;
    SettingMember member = {}; // none: a reserved field, read over and written as 0
    std::int32_t default_number = 0;
    const char *default_text = "";
    int length_field = 0; // TextAtEnd: the field of its length
    std::optional<SettingSwitch> toggle = std::nullopt;
    // The options window's control that shows it (its objectName), or none. A switch's
    // control is a check box, captioned by `caption` and " ON" or " OFF", or the first of two
    // radio buttons, `control_off` being the other.
    const char *control = nullptr;
    SettingSense sense = SettingSense::CheckedWhenOn;
    const char *control_off = nullptr;
    const char *caption = nullptr;
    const char *tip = nullptr; // the control's tooltip, where its caption does not explain it
};

// Every setting and reserved field: the settings' rows in the order eevault-cli lists them,
// then the reserved fields.
std::span<const SettingInfo> settings_table();
// The row of a setting.
const SettingInfo &setting_info(std::int16_t Settings::*member);

// Whether a switch is on, and setting it.
bool switch_on(const Settings &s, const SettingInfo &row);
void set_switch(Settings &s, const SettingInfo &row, bool on);

// Puts into `into` each setting that `after` changed from `before`, and nothing else: how
// a window's edit of the settings it read goes onto what another program saved since.
void apply_changed_settings(Settings &into, const Settings &before, const Settings &after);

// A new file's values.
Settings default_settings();

// Byte layout of the settings file: the fields, then the extension block when a setting of
// it differs from its default (so a file of the defaults is the layout's alone).
std::vector<std::uint8_t> encode_settings(const Settings &s);
// Reads the fields from the first byte, then the extension block when one follows the last
// field whole (else its settings keep their defaults); bytes after them are ignored. A count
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
// An extension block the file holds where the new record ends is written anew, even for the
// defaults, so a setting turned off does not read back on.
Status save_settings(const std::filesystem::path &file, const Settings &s, const ReplaceOptions &opt = {});

} // namespace ee
