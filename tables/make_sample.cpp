// Writes the demo program directory: eevault.rat and the tables of the other series
// (eevaulti.rat, eevaulte.rat, eevaults.rat) imported from the newest Treasury value file, the
// bond file FAMILY.BND and the owner file eevault.own.
//
//   eevault_make_sample TREASURY_DIR OUT_DIR
//
// The sold bonds' prices are their real redemption values in the month they were cashed,
// taken from the Treasury file of that period, so the demo holds no invented amounts.

#include "core/bond_file.h"
#include "core/file_io.h"
#include "core/money.h"
#include "core/owners.h"
#include "core/rate_table.h"
#include "core/text.h"
#include "core/valuation.h"
#include "tables/treasury_import.h"

#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace ee;

// The table the demo runs on: JUN 2020 - NOV 2020.
constexpr const char *kNewestValueFile = "sb202006.asc";

struct DemoBond {
    const char *serial;
    int denom;
    int issue_month;
    int issue_year;
    const char *owner;
    // Cashed bonds: the month cashed and the value file of the period holding it.
    int sell_month = 0;
    int sell_year = 0;
    const char *sell_file = nullptr;
    bool deleted = false;
};

// A household's bonds as bought over the years, in the order they were keyed in. Serials
// follow the Series EE pattern: a letter for the denomination, a number, "EE".
const std::vector<DemoBond> kBonds = {
    {"L107735021EE", 50, 3, 1985, "00"},
    {"C110482260EE", 100, 6, 1985, "00"},
    {"L107992418EE", 50, 6, 1986, "01", 8, 1997, "sb199705.asc"},
    {"C123015577EE", 100, 12, 1987, "01"},
    {"D100284310EE", 500, 5, 1988, "00"},
    {"R100917464EE", 200, 9, 1989, "02"},
    {"C140773958EE", 100, 11, 1990, "00", 2, 2003, "sb200212.asc"},
    {"L144620781EE", 50, 2, 1991, "02"},
    {"K100558203EE", 75, 7, 1993, "02"},
    {"M100402719EE", 1000, 1, 1994, "00"},
    {"D102551864EE", 500, 4, 1995, "01", 10, 2009, "sb200906.asc"},
    {"C180334120EE", 100, 8, 1996, "02"},
    {"C180334121EE", 100, 8, 1996, "02", 0, 0, nullptr, true},
    {"R104417095EE", 200, 10, 1998, "01"},
    {"M102886350EE", 1000, 9, 2001, "00", 3, 2016, "sb201512.asc"},
    {"V100021784EE", 5000, 5, 2003, "00"},
    {"L307214456EE", 50, 12, 2006, "02"},
    {"C311860029EE", 100, 4, 2010, "01"},
    {"R300551873EE", 200, 1, 2014, "02"},
    {"C320047711EE", 100, 3, 2018, "02"},
};

OwnerTable demo_owners()
{
    // Name, SSN, address, city, state, ZIP, then the second person: "1" co-owner or
    // "2" beneficiary, name and SSN.
    OwnerTable t;
    t.owner = {
        {"Robert J. Miller", "123-45-6789", "1417 Maple Avenue", "Springfield", "IL", "62704", "1",
         "Linda A. Miller", "234-56-7890"},
        {"Linda A. Miller", "234-56-7890", "1417 Maple Avenue", "Springfield", "IL", "62704", "2",
         "Emily R. Miller", "345-67-8901"},
        {"Emily R. Miller", "345-67-8901", "88 College Street, Apt 3", "Champaign", "IL", "61820-4102", "1",
         "", ""},
    };
    t.owner.emplace_back(); // the spare entry
    return t;
}

int fail(const std::string &message)
{
    std::cerr << "eevault_make_sample: " << message << "\n";
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: eevault_make_sample TREASURY_DIR OUT_DIR\n";
        return 2;
    }
    const std::filesystem::path treasury = argv[1];
    const std::filesystem::path out = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);

    // eevault.rat and the tables of the other series, as `table import` writes them.
    auto st = import_treasury_file(treasury / kNewestValueFile, out);
    if (!st)
        return fail(st.message());

    // The sold bonds are valued from the tables of their sell months alone.
    const FixedRates no_rates;
    std::map<std::string, ImportedTable> periods;
    std::string bonds;
    int record_no = 0;
    for (const DemoBond &d : kBonds) {
        BondRecord r;
        r.serial_number = d.serial;
        r.denomination = static_cast<std::int16_t>(d.denom);
        r.issue_month = static_cast<std::int16_t>(d.issue_month);
        r.issue_year = static_cast<std::int16_t>(d.issue_year);
        r.owner_code = d.owner;
        if (d.sell_file != nullptr) {
            auto it = periods.find(d.sell_file);
            if (it == periods.end()) {
                auto text = read_whole_file(treasury / d.sell_file);
                if (!text)
                    return fail(text.message());
                auto t = parse_treasury_values(*text);
                if (!t)
                    return fail(std::string(d.sell_file) + ": " + t.message());
                it = periods.emplace(d.sell_file, std::move(*t)).first;
            }
            const ImportedTable &t = it->second;
            const Period period = Period::starting(t.start_year, t.start_month);
            Bond bond;
            bond.denom = d.denom;
            bond.issue_month = d.issue_month;
            bond.issue_year = d.issue_year;
            const BondValue v = Valuer({t.table, period, no_rates})
                                    .value({bond, {d.sell_year, d.sell_month}, ValueBasis::TableEntry});
            if (v.value <= 0)
                return fail(std::string("bond ") + d.serial + " has no value in " + d.sell_file);
            r.sell_month = static_cast<std::int16_t>(d.sell_month);
            r.sell_year = static_cast<std::int16_t>(d.sell_year);
            r.sell_price = to_stored(v.value);
            r.sell_interest = to_stored(v.interest);
        }
        if (d.deleted) {
            // A deleted bond stays in the file, flagged and with its serial in lower case.
            r.status_flag = 'D';
            r.serial_number = lower(r.serial_number);
        }
        BondBytes b = encode_bond_record(r);
        bonds.append(reinterpret_cast<const char *>(b.data()), b.size());
        ++record_no;
    }
    st = replace_file(out / "FAMILY.BND", bonds);
    if (!st)
        return fail(st.message());

    auto owners = encode_owner_file(demo_owners());
    st = replace_file(out / "eevault.own",
                      std::string_view(reinterpret_cast<const char *>(owners.data()), owners.size()));
    if (!st)
        return fail(st.message());

    std::cout << "Wrote eevault.rat, " << kSeriesITableFileName << ", " << kSeriesETableFileName << ", "
              << kNoteTableFileName << ", FAMILY.BND (" << record_no << " records) and eevault.own to "
              << out.string() << "\n";
    return 0;
}
