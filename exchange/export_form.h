#pragma once

// The export window's choices as data, and every change the window makes to them: the
// interfaces and their presets, the numbering of the selected fields, the month boxes and
// the date, the checks before an export, and the settings file's record of them.

#include "core/calendar.h"
#include "core/rate_table.h"
#include "exchange/export_settings.h"
#include "platform/dialogs.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ee::exchange {

// The six fields, in the order of their boxes and of seq1 .. seq6.
enum Field : int { kSerial = 0, kIssueMonth, kDenomination, kValue, kInterest, kDate, kFieldCount };
enum class SortKey { None, Serial, Month, Denom };
enum class Direction { None, Ascending, Descending };
enum class Delimiter { None, Spaces, Tabs, Commas };
enum Interface : int { kCustom = 0, kQuickenStandard, kQuickenSpecial, kQifPrices, kCsvPrices, kGBonds };

inline constexpr std::array<const char *, kInterfaceCount> kInterfaceNames{
    "Custom", "Quicken Standard", "Quicken Special", "QIF Prices", "CSV Prices", "GBonds Inventory"};
inline constexpr std::array<const char *, kFieldCount> kFieldCaptions{
    "Serial Number", "Issue Mon/Year", "Denomination", "Value", "Interest", "Date"};
inline constexpr const char *kDefaultExportName = "EEVAULT.EXP";
// The extension of a GBonds inventory.
inline constexpr const char *kGBondsExtension = ".gbonds";

namespace export_msg {
inline constexpr const char *custom = "Custom setting allows you to design any interface file desired.  "
                                      "Select the fields desired from each box.";
inline constexpr const char *quicken_standard =
    "Quicken Standard provides the necessary setup to create a price file from a bond file to export to "
    "Quicken to update a savings bond portfolio.";
inline constexpr const char *quicken_special =
    "Quicken Special setting provides the necessary setup to export to Quicken a price file to update bonds. "
    " "
    "A price is provided for each issue date so no bond file is needed.";
inline constexpr const char *qif_prices =
    "QIF Prices creates a QIF price file that KMyMoney and other programs import: one price per bond of the "
    "open bond file, or one per issue month when no bond file is open.";
inline constexpr const char *csv_prices =
    "CSV Prices creates a price file for the CSV price import of GnuCash (date, amount, symbol, namespace "
    "FUND, currency USD): one price per bond of the open bond file, or one per issue month when no bond "
    "file is open.";
inline constexpr const char *gbonds =
    "GBonds Inventory writes the bonds of the open bond file as an inventory that GBonds opens: series, "
    "issue month and year, denomination and serial number of each bond still held.";
// What a price stands for, as the window says it under the symbol box.
inline constexpr const char *price_per_unit =
    "Prices per $50 unit of an issue month (EEyyyymm): hold each bond as face value / 50 units.";
inline constexpr const char *price_per_bond =
    "Prices per bond (its serial number): hold each bond as 1 unit.";
inline constexpr const char *no_fields = "No fields selected";
inline constexpr const char *no_sort = "Select sort sequence";
inline constexpr const char *month_required = "Month required for fields selected";
inline constexpr const char *value_for_share = "Value field required for Share option";
inline constexpr const char *interest_with_share = "Interest option not available with share option";
inline constexpr const char *sorting = "Sorting";
inline constexpr const char *formatting = "Formatting";
inline constexpr const char *created = "File Created";
inline constexpr const char *open_error_lead = "An error was encountered trying to open the following file:";
inline constexpr const char *title = platform::kProgramTitle;
} // namespace export_msg

// What the window's choices depend on besides themselves.
struct ExportContext {
    bool bond_file_open = false;
    Date today;
    Period period;
    std::filesystem::path dir;  // the program directory
    std::string bond_file_name; // the open bond file's name ("FAMILY.BND"), empty when none
};

struct ExportForm {
    int interface_index = kCustom;
    std::string intercaption;
    std::array<bool, kFieldCount> field{};
    std::array<int, kFieldCount> seq{}; // 0: the label is empty
    int field_count = 0;
    SortKey sort = SortKey::None;
    Direction direction = Direction::Ascending;
    Delimiter delimiter = Delimiter::Spaces;
    bool symbol = false; // symbolbox
    bool share = false;  // spec1
    std::array<bool, 6> month{};
    std::string date_text;        // date_box
    std::string file_name;        // file_box
    std::int32_t stored_date = 0; // the day number the settings file holds
    bool export_enabled = false;
    std::string status; // Label13
};

// The interfaces whose month boxes hold one month and set the date: all but Custom.
bool single_month(int interface_index);
// The price files of the two newer interfaces.
bool price_file(int interface_index);
// A bond file's name without its extension, as a GBonds inventory's title: "FAMILY".
std::string bond_file_title(std::string_view bond_file_name);
// The name a GBonds inventory of the bond file gets: "FAMILY.BND" gives "FAMILY.gbonds".
std::string gbonds_file_name(std::string_view bond_file_name);
// Whether the fields, the sort, the delimiter, the symbol and the months shape the file: all
// but GBonds Inventory, whose layout is GBonds's.
bool lays_out_fields(int interface_index);
// The interfaces that write one price per bond, keyed by its serial or its issue month:
// Quicken Standard and the price files. Their share values follow the key: a price keyed by
// issue month is per $50 unit, one keyed by serial the bond's own value.
bool keyed_prices(int interface_index);
// Whether the amounts are per $50 share: the share box, or for keyed prices the key.
bool share_values(const ExportForm &f);
// What a price of the interface stands for (price_per_unit or price_per_bond); empty for
// Custom and GBonds Inventory, which price nothing.
std::string price_unit_text(const ExportForm &f);

// Month k (0..5) of the period; its caption: "MAY,  1996".
YearMonth period_month(const Period &p, int k);
std::string month_caption(const Period &p, int k);
std::string symbol_caption(bool checked); // "EEyyyymm format" / "Use serial number"

// The last two digits of a number, a leading zero kept: 5 gives "05", 1995 gives "95".
std::string last_two_digits(int v);
// "mm/01/yy", the first of a month with a two-digit year.
std::string first_of_month_yy(int month, int year);
// "mm/01/yyyy".
std::string first_of_month_yyyy(int month, int year);
// A date typed in date_box: month, day and year separated by "/" or "-"; a two-digit year
// is 2000 + it below 80 and 1900 + it from 80 on.
std::optional<Date> parse_date_text(std::string_view text);
// A stored day number shown in date_box: "mm/dd/yy".
std::string date_text_of(std::int32_t day_number);

// The window as it opens, before the settings file is read.
ExportForm fresh_export_form(const ExportContext &ctx);
// A click on field box f that leaves it checked or cleared.
void select_field(ExportForm &f, int field, bool checked);
// clearbutton.
void clear_fields(ExportForm &f);
// A choice in interfaces: the interface's presets.
void choose_interface(ExportForm &f, int index, const ExportContext &ctx);
// A click on month box k that leaves it checked or cleared.
void set_month(ExportForm &f, int k, bool checked, const ExportContext &ctx);
// A click on the symbol box; the share box follows it for keyed prices.
void set_symbol(ExportForm &f, bool checked);
// The sort, direction and delimiter options: selecting one deselects the others of its group.
void select_sort(ExportForm &f, SortKey k);

// The file's choices over a fresh window, as the window applies them when it opens.
void apply_export_settings(ExportForm &f, const ExportSettings &s, const ExportContext &ctx);
// The record Save Settings writes. A date_box text that is no date keeps the stored day number.
ExportSettings export_settings_of(const ExportForm &f);

// The first check an export fails, in order; nothing when it may go ahead. Quicken Special,
// and the price files with no bond file open, are not checked.
std::optional<std::string> export_refusal(const ExportForm &f, bool bond_file_open);
// The output file: file_box, relative names taken from the program directory.
std::filesystem::path export_path(const ExportForm &f, const std::filesystem::path &dir);

} // namespace ee::exchange
