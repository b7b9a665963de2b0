#pragma once

// Adding, changing, deleting and selling bonds: the checks in their order, the messages,
// and the write of the 49-byte record. The main window shows what these return.

#include "core/program.h"

#include <string>

namespace ee::maint {

enum class Field { None, Serial, SellMonth, SellYear, SellPrice };

// What the user has entered in the main window.
struct Entry {
    std::string serial;     // as typed; upper-cased before any check
    int denom = 50;         // the number after "$" of the chosen denomination option
    int issue_month = 1;    // chosen month option + 1
    int issue_year = 1980;  // year shown on the chosen year option
    std::string sell_month; // texts of the sell boxes, read as far as they are numeric
    std::string sell_year;
    std::string sell_price; // a leading "$" is ignored
    int owner_index = -1;   // position selected in the owner box; -1 when the box is empty
};

struct Outcome {
    bool done = false;         // written to the file and the list updated
    std::string message;       // for msg1 when refused; the system's text when a write failed
    Field focus = Field::None; // box that gets the focus, its text selected
    bool beep = false;
    bool write_failed = false; // the system refused the write: shown in a message box
    bool reloaded = false;     // the add reached bond_capacity and the file was reloaded
};

// The sell checks: 0 when they pass, else which failed (1 month, 2 year, 3 date, 4 price).
struct SellData {
    int month = 0;
    int year = 0;
    double price = 0;
};
int sell_check(const Bond &bond, const Entry &e, SellData &out);
std::string sell_error_message(int sell_error);
Field sell_error_focus(int sell_error);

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
};
AddPreset add_preset(const Program &p);

// Leaving sell_month or sell_year: the price and interest the table gives for that date.
struct AutoSell {
    std::string message; // non-empty when refused
    Field focus = Field::None;
    bool beep = false;
    bool clear = false; // clear sell_price and sell_interest
    bool fill = false;  // show price and interest
    std::string price;    // "$#####.00"
    std::string interest; // "$#####.00"
};
AutoSell auto_sell_values(Program &p, const std::string &month_text, const std::string &year_text);
// Leaving sell_price: the interest for the typed price, "$#####.00".
std::string interest_for_price(const Program &p, const std::string &price_text);

} // namespace ee::maint
