#include "core/program.h"

#include "core/file_io.h"
#include "core/shared.h"
#include "core/text.h"

#include <utility>

namespace ee {

std::filesystem::path Program::path_of(std::string_view file_name) const
{
    return find_file_nocase(dir, file_name);
}

Valuation Program::compute_bond_value()
{
    value_amount = 0;
    value_interest = 0;
    int i = bonds.bond_current;
    if (i < 0 || i >= bonds.size() || bonds[i].deleted())
        return {};
    const Bond &b = bonds[i];
    Valuation v = value_bond(rate, period, b.issue_month, b.issue_year, b.denom, value_month, value_year);
    value_amount = to_stored(v.amount);
    value_interest = to_stored(v.interest);
    return v;
}

Cents Program::purchase_price() const
{
    int i = bonds.bond_current;
    if (i < 0 || i >= bonds.size())
        return 0;
    return purchase_price_cents(bonds[i].denom);
}

bool Program::denomination_valid() const
{
    int i = bonds.bond_current;
    if (i < 0 || i >= bonds.size())
        return true;
    return ee::denomination_valid(bonds[i].issue_year, bonds[i].denom);
}

void Program::set_today(const Date &d)
{
    today = d;
    last_offered_year = d.year + 1;
    today_day_number = day_number(d);
}

Status Program::open_rate_table()
{
    std::filesystem::path path = find_file_nocase(dir, kRateFileName);
    if (file_absent(path))
        return Status::fail(std::string("The redemption table file ") + kRateFileName + " was not found in " +
                            printable_path(dir) + ". EEVAULT cannot value bonds without it.");
    auto f = RateFile::open(path);
    if (!f)
        return f.status();
    RateTable t;
    Period p;
    auto st = load_rate_file(**f, t, p);
    if (!st)
        return st;
    rate_file = std::move(*f);
    rate = std::move(t);
    period = p;
    return Status::ok();
}

Status Program::load_settings()
{
    return ee::load_settings(path_of(kSettingsFileName), settings);
}

Status Program::load_owners()
{
    auto path = path_of(kOwnerFileName);
    auto st = create_owner_file_if_missing(path);
    if (!st)
        return st;
    return load_owner_file(path, owners);
}

Status Program::load_fixed_rates()
{
    Result<FixedRates> loaded = ee::load_fixed_rates(dir);
    if (!loaded) {
        fixed_rates = shipped_fixed_rates();
        return loaded.status();
    }
    fixed_rates = std::move(*loaded);
    return Status::ok();
}

Status Program::save_settings()
{
    return ee::save_settings(path_of(kSettingsFileName), settings);
}

Status Program::save_owners()
{
    return save_owner_file(path_of(kOwnerFileName), owners);
}

Status Program::open_bond_file(const std::string &file_name)
{
    auto f = BondFile::open(path_of(file_name));
    if (!f)
        return f.status();
    BondList list;
    auto st = load_bond_file(**f, list);
    if (!st)
        return st;
    bond_file = std::move(*f);
    bonds = std::move(list);
    // The name the windows show and derive report names from: upper case, as bond file
    // names are, whatever the case of the file on disk ("family.bnd" reads FAMILY.BND).
    bond_file_name = upper(file_name);
    return Status::ok();
}

Status Program::reload_bond_file()
{
    if (!bond_file)
        return Status::fail("No bond file is open.");
    BondList list;
    auto st = load_bond_file(*bond_file, list);
    if (!st)
        return st;
    bonds = std::move(list);
    return Status::ok();
}

void Program::close_bond_file()
{
    bond_file.reset();
    bond_file_name.clear();
    bonds.bond_next_record = 0;
}

} // namespace ee
