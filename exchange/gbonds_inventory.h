#pragma once

// GBonds inventories: the XML files in which GBonds, the GNOME savings bond inventory program,
// keeps a list of bonds. The root element is Bond-Inventory (older files: Bond-List) in the
// namespace http://snaught.com/gbonds/2.0/, with an optional Title and one empty Bond element
// per bond:
//
//   <gbonds:Bond-Inventory xmlns:gbonds="http://snaught.com/gbonds/2.0/">
//     <gbonds:Title>FAMILY</gbonds:Title>
//     <gbonds:Bond series="EE" idate=" 1/1990" denom="100" sn="C123456789EE"/>
//   </gbonds:Bond-Inventory>
//
// series is E, EE, I or S; idate the issue month and year as "month/year"; denom the face
// value; sn the serial number, which a bond may lack. Element names are matched without their
// prefix and without regard to letter case, as GBonds reads them.

#include "core/status.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ee::exchange {

inline constexpr const char *kGBondsNamespace = "http://snaught.com/gbonds/2.0/";

// One Bond element as written: its attributes, present or not.
struct GBondsBond {
    std::string series, idate, denom, sn;
    bool has_series = false, has_idate = false, has_denom = false, has_sn = false;
    std::size_t line = 0; // where the element starts, from 1
};

struct GBondsInventory {
    std::string title;
    std::vector<GBondsBond> bonds;
};

// Reads an inventory: well-formed XML (UTF-8, or ISO-8859-1 when its declaration says so) whose
// root is Bond-Inventory or Bond-List. A document type declaration is refused (an inventory
// never has one, and its entities could make a small file expand without end). A malformed
// file is refused with its line number: "line 3: the element Bond is not closed".
Result<GBondsInventory> parse_gbonds_inventory(std::string_view text);

// Whether a text looks like an XML document rather than a list of bonds: its first character
// after a byte-order mark and blanks is "<".
bool looks_like_xml(std::string_view text);

// The bond of an issue month "m/yyyy" (blanks allowed around each number, as GBonds writes
// " 1/1990"): month and year, or false when the text is no such date.
bool parse_gbonds_idate(std::string_view idate, int &month, int &year);

// What one bond of an inventory to be written holds.
struct GBondsOut {
    std::string serial; // empty: no sn attribute
    int denom = 0;
    int issue_month = 0;
    int issue_year = 0;
    std::string series = "EE"; // as GBonds names it: EE, I, E, or S (savings notes)
};
// The inventory as GBonds writes one, lines ending with CR LF. Text is
// UTF-8 with &, <, > and " escaped.
std::string gbonds_inventory_text(const std::string &title, const std::vector<GBondsOut> &bonds);

} // namespace ee::exchange
