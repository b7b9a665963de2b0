#pragma once

// The options window's rules without any widget: what its controls show when it opens,
// what the check boxes and the colour lists do, the checks of SAVE and the settings record
// SAVE makes from the controls.

#include "core/colours.h"
#include "core/program.h"
#include "core/settings.h"
#include "platform/printer.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ee::options {

inline constexpr const char *kNoPrinter = "No printer available";
inline constexpr const char *kNoFontSize = "N/A";
inline constexpr const char *kNoDefaultFile = "None";
inline constexpr const char *kOptionsSaved = "OPTIONS SAVED";
inline constexpr int kWhite = 7; // the window's own background: refused as the label colour

namespace msg {
inline constexpr const char *owner_sort =
    "Report by owner cannot be selected unless Owner Information is ON.";
inline constexpr const char *font_size = "Invalid Font Size";
inline constexpr const char *font = "Invalid Font";
inline constexpr const char *no_owner =
    "You must enter at least one bond owner on the Owner File screen before turning this option on.";
inline constexpr const char *white = "White is an invalid Selection";
} // namespace msg

// The window's switches, each on or off: the settings with a SettingSwitch, in the order of
// the settings table. A new one holds the defaults.
struct SwitchStates {
    SwitchStates() : SwitchStates(Settings()) {}
    explicit SwitchStates(const Settings &s);
    bool on(std::int16_t Settings::*setting) const;
    void set(std::int16_t Settings::*setting, bool on);
    std::vector<std::pair<const SettingInfo *, bool>> states;
};

// The controls of the window as values.
struct OptionsForm {
    int sort = 0;          // 0 report_date, 1 report_serial, 2 report_denom, 3 report_owner
    SwitchStates switches; // the radio pairs and check boxes of the settings table
    std::string bond_report_filename;
    std::string sold_bond_report_filename;
    std::vector<std::string> fonts; // Combo1's list
    std::string font;               // Combo1's text
    bool font_enabled = true;       // false when no printer can be reached
    std::string font_size;          // fontsizebox
    int back_colour = -1;           // Combo2, Combo3, Combo4: palette index, -1 for none
    int fore_colour = -1;
    int label_colour = -1;
    std::vector<std::string> bond_files; // Combo5: "None", then the bond files
    int default_file = 0;                // Combo5's selection
};

// The ASCII report names proposed when the settings hold none: the open bond file's name (or
// "EEVAULT.ASC" with no file open) with the extension "ASC", and with "SLD", in the program
// directory ("/" between the folder and the name).
struct AsciiNames {
    std::string bond;
    std::string sold;
};
AsciiNames default_ascii_names(std::string_view bond_file_name, const std::filesystem::path &dir);

// The files of dir that match "*.BND" without regard to letter case, sorted case-blind.
std::vector<std::string> bond_files_in(const std::filesystem::path &dir);

// The window's controls as it opens. printer_fonts is the printer's font list; it is not
// read when no printer can be reached.
OptionsForm load_form(const Program &p, bool printer_available, const std::vector<std::string> &printer_fonts,
                      const std::vector<std::string> &bond_files);

// The switches the window shows as check boxes (a switch with a control that is not one of
// a pair of radio buttons), in the order of their places in the settings file.
std::vector<const SettingInfo *> check_box_switches();
// Whether a switch's control is checked when the switch is on or off, as its row's sense says.
bool checked_when(const SettingInfo &row, bool on);
bool on_when(const SettingInfo &row, bool checked);
// A switch's check box caption: "Owner Information ON", "Auto Advance OFF".
std::string switch_caption(const SettingInfo &row, bool checked);

// Ticking or unticking user_owner_opt. Ticking with no owner is refused with a message; the
// box then stays unticked.
struct OwnerTick {
    bool ticked = false;
    std::string message; // empty when the tick was taken
};
OwnerTick tick_owner_info(bool want_ticked, int owner_count);

// A label colour choice: White is refused and the choice goes back to `current`.
struct LabelChoice {
    int index = 0;
    bool refused = false;
};
LabelChoice choose_label_colour(int chosen, int current);

// SAVE's checks in order; the first that fails names its message and the control that
// takes the focus ("" for none).
struct SaveRefusal {
    std::string message;
    std::string focus;
};
std::optional<SaveRefusal> check_save(const OptionsForm &f);
// SAVE's check of the printer font, after check_save: a font the printer would refuse (one
// not installed, a size it cannot print) is refused now, with the printer's own words,
// rather than saved and refused only when a report prints.
std::optional<SaveRefusal> check_printer_font(const OptionsForm &f, platform::Printer &printer);

// An ASCII report name as SAVE stores it: the file name after the last "/" in upper case,
// the folders as typed (upper-casing them would name another folder).
std::string upper_file_name(std::string_view path);

// The value of colour `index` of the standard list, or `kept` for an index outside it (a
// colour list with no entry selected).
std::uint32_t colour_or(const ColourLists &colours, int index, std::uint32_t kept);

// The settings record SAVE writes: `current` with every field the window edits taken from
// the form. Call only after check_save passed.
Settings settings_from_form(const OptionsForm &f, const Settings &current, const ColourLists &colours);

} // namespace ee::options
