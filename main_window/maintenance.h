#pragma once

// Adding, changing, deleting and selling bonds: the checks in their order, the messages,
// and the write of the 49-byte record. The main window shows what these return.

#include "core/program.h"

#include <span>
#include <string>
#include <string_view>

namespace ee::maint {

enum class Field { None, Serial, SellMonth, SellYear, SellPrice };

// What the user has entered in the main window.
struct Entry {
    std::string serial;     // as typed; upper-cased before any check
    Series series = Series::EE; // the chosen series option
    int denom = 50;         // the number after "$" of the chosen denomination option
    int issue_month = 1;    // chosen month option + 1
    int issue_year = 1980;  // year shown on the chosen year option
    std::string sell_month; // texts of the sell boxes, read as far as they are numeric
    std::string sell_year;
    std::string sell_price; // a leading "$" is ignored
    int owner_index = -1;   // position selected in the owner box; -1 when the box is empty
};

// bonds[bond_current], or nullptr when bond_current names no element of the list.
const Bond *current_bond(const Program &p);

// The series, denomination, issue month and issue year of the options chosen in the choice
// frames (option indices, -1 for none chosen). The denomination and year options are those
// of the series chosen: its denominations, and its issue years from its first (options_of).
// Where no option is chosen the current bond's value stays: a bond issued before its
// series' first year shows no year option.
void set_issue_from_options(Entry &e, const Program &p, int series_option, int denom_option, int month_option,
                            int year_option);

// The options the choice frames offer for a series: its denominations, and its issue years
// from its first to its last (last_offered_year for a series still sold).
struct SeriesOptions {
    std::span<const int> denominations;
    int first_year = kFirstIssueYear;
    int last_year = kFirstIssueYear;
};
SeriesOptions options_of(Series s, int last_offered_year);
// The series option of a series (its place in kAllSeries), and back.
int series_option(Series s);
Series series_of_option(int option);

struct Outcome {
    bool done = false;         // written to the file and the list updated
    std::string message;       // for msg1 when refused; the system's text when a write failed
    Field focus = Field::None; // box that gets the focus, its text selected
    bool beep = false;
    bool write_failed = false; // the system refused the write: shown in a message box
    bool reloaded = false;     // the add reached bond_capacity and the file was reloaded
    // The file had changed on disk since it was loaded: it was loaded again, nothing written,
    // and the list must be drawn again.
    bool file_reloaded = false;
};

// The sell checks' verdict: None when they pass, else the first that failed.
enum class SellError {
    None,
    Month,         // "Invalid sell month."
    Year,          // "Invalid sell year"
    Date,          // held too briefly (6 months, 12 from February 2003): "Bond cannot be sold on this date"
    Price,         // below the purchase price
    PriceTooLarge, // $10^15 or more: "Sell price is too large."
};
struct SellData {
    int month = 0;
    int year = 0;
    double price = 0;
};
SellError sell_check(const Bond &bond, const Entry &e, SellData &out);
std::string sell_error_message(SellError sell_error);
Field sell_error_focus(SellError sell_error);

// ADD: serial check, denomination check, write at bond_next_record. last_owner_index is
// the window's memory of the owner chosen in the last add.
Outcome add_bond(Program &p, const Entry &e, int &last_owner_index);
// CHG of bond_current; a sold bond also runs the sell checks (month and year both 0 clear the sale).
Outcome change_bond(Program &p, const Entry &e);
// DEL of bond_current, once the user has answered Yes.
Outcome delete_bond(Program &p);
// SELL: refused with "Bond already sold..." when bond_current is sold.
bool sell_allowed(const Program &p, std::string &message);
Outcome sell_bond(Program &p, const Entry &e);

// The date preselected by ADD with auto advance on: the month after the latest unsold bond.
struct AddPreset {
    int issue_month = 1;
    int issue_year = 1980;
    int denom = 50;
    Series series = Series::EE; // the series last used (last_series)
    bool advance = false; // auto advance is on: preselect these; off: leave the options as they are
};
AddPreset add_preset(const Program &p, Series last_series = Series::EE);

// Leaving sell_month or sell_year: the price and interest the table gives for that date.
struct AutoSell {
    std::string message; // non-empty when refused
    Field focus = Field::None;
    bool beep = false;
    bool clear = false;   // clear sell_price and sell_interest
    bool fill = false;    // show price and interest
    std::string price;    // "$#####.00"
    std::string interest; // "$#####.00"
};
AutoSell auto_sell_values(const Program &p, const std::string &month_text, const std::string &year_text);
// Leaving sell_price: the interest for the typed price, "$#####.00".
std::string interest_for_price(const Program &p, const std::string &price_text);

// The messages shown in msg1, as the functions above return them.
namespace msg {
inline constexpr const char *invalid_serial = "Invalid serial number.  Must be 1 to 15 digits";
inline constexpr const char *duplicate_serial = "Duplicate serial number.  Bond already exists on file.";
inline constexpr const char *denom_invalid_add = "Bond denomination invalid for issue year and month";
inline constexpr const char *denom_invalid_chg = "Bond denomination invalid for issue year and month.";
inline constexpr const char *already_sold = "Bond already sold.  Use CHANGE to modify data.";
inline constexpr const char *invalid_sell_month = "Invalid sell month.";
inline constexpr const char *invalid_sell_year = "Invalid sell year";
inline constexpr const char *cannot_sell_on_date = "Bond cannot be sold on this date";
inline constexpr const char *price_below_buy = "Sell price must be greater than buy price";
inline constexpr const char *price_too_large = "Sell price is too large.";
// Leaving sell_month or sell_year: "month" without the full stop of the sell check's message.
inline constexpr const char *auto_invalid_month = "Invalid sell month";
inline constexpr const char *auto_invalid_year = "Invalid sell year";
inline constexpr const char *no_bond = "No bond is selected.";
inline constexpr const char *no_file = "No bond file is open.";
} // namespace msg

// The serial as it is checked: upper-cased (ASCII and Latin-1 letters).
std::string typed_serial(std::string_view typed);
// The serial check of ADD (skip_index -1) and CHG (skip_index = bond_current): length
// 1 to 15 Windows-1252 characters, not all blank, every character one Windows-1252 holds,
// and no live bond other than skip_index with the same serial (trailing blanks removed).
// done is true when it passes; otherwise the message, focus Serial and beep are set.
Outcome check_serial(const Program &p, const std::string &serial, int skip_index);

// The owner code a new bond gets for the position selected in owner_box: "00", "01", ...;
// "00" when the box is empty (-1) or the position names no owner, as the import writes.
std::string owner_code_for(const Program &p, int owner_index);
// The position to select in owner_box when ADD starts: last_owner_index kept inside the
// owners there are; -1 when the owner file holds none (the box is empty).
int owner_selection(const Program &p, int last_owner_index);

// The purchase price of bond_current formatted "$#####.00" (SELL's sell_buy_price).
std::string purchase_price_text(const Program &p);

} // namespace ee::maint
