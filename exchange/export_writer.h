#pragma once

// The export file: the unsold bonds in the chosen order with their values for the chosen
// months, or one price per issue month of the table, as each interface lays it out.

#include "core/bond_file.h"
#include "core/money.h"
#include "core/rate_table.h"
#include "core/valuation.h"
#include "exchange/export_form.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ee::exchange {

// The CSV Prices file: its heading and the namespace and currency of every price.
inline constexpr const char *kCsvPricesHeading = "date,amount,symbol,namespace,currency";
inline constexpr const char *kCsvPriceNamespace = "FUND";
inline constexpr const char *kCsvPriceCurrency = "USD";
// The day of the month a QIF Prices file dates its prices on.
inline constexpr int kQifPriceDay = 15;

// What the export reads from the program state.
struct ExportSource {
    const BondList &bonds;
    ValueTables tables;
    bool bond_file_open = false;
    std::string title = {}; // a GBonds inventory's title: the bond file's name without its extension
};

// The unsold, live bonds as indices into the list, in the order of the exchange sort by
// the key: the issue date as "yyyymm", the serial as stored (blank-padded, compared by
// character code), or the denomination as a number; ascending unless Descending.
std::vector<int> export_order(const BondList &bonds, SortKey key, Direction direction);

// A bond's value and interest for each month of the period. A bond issued after the table's
// last year, or one whose table entry is 0, is worth its purchase price; a damaged entry (not
// a number or infinite) is out of range. With share values every amount is that of one $50
// share of the bond.
struct BondValues {
    std::array<Cents, 6> value{};
    std::array<Cents, 6> interest{};
};
BondValues bond_values(const Bond &b, const ValueTables &tables, bool share);

// "######.00" without its leading blanks: no forced integer digit (0.5 gives ".50"); an
// out-of-range amount is "******", as in the program's other delimited output.
std::string export_amount(Cents c);

// The whole file, lines ending with CR LF: Custom and Quicken Standard lay out the chosen
// fields, Quicken Special one line per issue month, the price files their own formats. A
// price keyed by a bond's serial is that bond's value; one keyed by issue month (EEyyyymm),
// that of a $50 unit (share_values).
// status is told "Sorting" and "Formatting" as the work gets there. An out-of-range amount is
// stars in a Custom file; any other file, which its reader takes as prices, is refused with a
// message naming the bond (or issue month) and the month.
Result<std::string> export_text(const ExportForm &f, const ExportSource &src,
                                const std::function<void(const char *)> &status = {});

// Writes the file whole through a temporary name, so a failed export leaves the old file.
Status write_export_file(const std::filesystem::path &file, const std::string &text);

// The retry prompt after the output file could not be written.
std::string open_error_prompt(const std::string &system_text);

} // namespace ee::exchange
