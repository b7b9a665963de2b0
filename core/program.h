#pragma once

#include "core/bond_file.h"
#include "core/date.h"
#include "core/fixed_rates.h"
#include "core/owners.h"
#include "core/rate_table.h"
#include "core/settings.h"
#include "core/shared.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ee {

inline constexpr const char *kRateFileName = "eevault.rat";

// The report lists the report window prepares for every report. Position 0 is not used.
struct ReportLists {
    int report_kind = 0;
    int report_count = 0;
    std::vector<int> report_order{0}; // bond indices of the unsold bonds, in report order
    int sold_count = 0;
    std::vector<int> sold_order{0}; // bond indices of the sold bonds
};

// Everything the windows share for one run of the program. There is one per run (and as
// many as a test likes); windows receive it by reference.
class Program {
public:
    explicit Program(std::filesystem::path dir = ".") : dir(std::move(dir)) {}

    std::filesystem::path dir; // the program directory: table, settings, owners, bond files
    std::filesystem::path path_of(std::string_view file_name) const;

    // Set at start-up.
    Date today;
    int last_offered_year = 1981;
    std::int32_t today_day_number = 0;
    int printer_available = 0;

    // The open bond file.
    BondList bonds;
    std::unique_ptr<BondFile> bond_file;
    std::string bond_file_name; // "FAMILY.BND": upper case whatever the case on disk
    int bond_file_open() const { return bond_file ? 1 : 0; }

    // The redemption table.
    std::unique_ptr<RateFile> rate_file;
    RateTable rate;
    Period period;

    // compute_bond_value's inputs and outputs.
    int value_year = 0;
    int value_month = 0;
    float value_amount = 0;
    float value_interest = 0;

    // The fixed rates of the bonds issued from May 2005 on: the shipped ones until
    // load_fixed_rates() reads eevault.rts over them.
    FixedRates fixed_rates = shipped_fixed_rates();

    Settings settings;
    OwnerTable owners;
    ReportLists reports;

    // Values the bond at bonds.bond_current for (value_month, value_year).
    Valuation compute_bond_value();
    // Purchase price of the bond at bonds.bond_current.
    Cents purchase_price() const;
    bool denomination_valid() const;

    void set_today(const Date &d); // also last_offered_year and today_day_number

    // Start-up steps: each opens or loads one of the program's files from dir.
    Status open_rate_table(); // refuses a missing or damaged table
    Status load_settings();   // creates eevault.usr on the first run
    Status load_owners();     // creates eevault.own holding no owners when absent
    // The shipped rates overridden and extended by eevault.rts. A malformed file is refused
    // with its line and left as it is; the shipped rates are used in its place.
    Status load_fixed_rates();
    Status save_settings();
    Status save_owners();

    // Opens (creating when absent) and loads a bond file of dir, found without regard to
    // letter case; bond_file_name is the name in upper case. On failure nothing changes.
    Status open_bond_file(const std::string &file_name);
    Status reload_bond_file();
    void close_bond_file();
};

} // namespace ee
