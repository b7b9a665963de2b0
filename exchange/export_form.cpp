/*
 * Holds the rules of the export form as functions on an ExportForm value, apart from any widget. A
 * form starts in fresh_export_form, may take saved values through apply_export_settings, changes
 * through the select, set and choose functions, and returns to storage through export_settings_of.
 * Choosing an interface clears the fields and fills in that interface's presets. Throughout, the
 * checked fields hold positions 1 to field_count in seq and the unchecked ones 0; select_field
 * keeps this and renumber restores it after loading. Before writing, export_refusal tells what is
 * still missing and export_path where the file goes.
 */
#include "exchange/export_form.h"

#include "core/calendar.h"
#include "core/file_io.h"
#include "core/text.h"

#include <algorithm>
#include <cstdio>

namespace ee::exchange {

namespace {

// The month box whose caption starts with today's month abbreviation, or -1.
int todays_month_box(const ExportContext &ctx)
{
    // Only the month is compared, not the year: if box 3 holds April and today is in April, the
    // result is 3 whatever the two years are.
    for (int k = 0; k < 6; ++k)
        if (period_month(ctx.period, k).month == ctx.today.month)
            return k;
    return -1;
}

// date_box for a single-month interface once month box k is the checked one.
void set_month_date(ExportForm &f, int k, const ExportContext &ctx)
{
    // Price files take a four-digit year and the other interfaces two digits: March 2024 gives
    // 03/01/2024 or 03/01/24.
    const YearMonth ym = period_month(ctx.period, k);
    f.date_text = price_file(f.interface_index) ? first_of_month_yyyy(ym.month, ym.year)
                                                : first_of_month_yy(ym.month, ym.year);
}

// The presets shared by every interface but Custom: the delimiter, share values, symbols
// and the month box of today.
void quicken_presets(ExportForm &f, const ExportContext &ctx)
{
    // Reads f.interface_index to pick the date form, so the interface must be set before this is
    // called.
    f.delimiter = Delimiter::Spaces;
    f.share = true;
    f.symbol = true;
    f.month.fill(false);
    const int k = todays_month_box(ctx);
    if (k >= 0)
        f.month[static_cast<std::size_t>(k)] = true;
    // A price file takes its date from the matching box, whose year may differ from today's: in
    // July 2025 a box for July 2024 gives 07/01/2024. Without a matching box, and for the other
    // interfaces, the date is the first of the current month.
    if (price_file(f.interface_index) && k >= 0)
        set_month_date(f, k, ctx);
    else if (price_file(f.interface_index))
        f.date_text = first_of_month_yyyy(ctx.today.month, ctx.today.year);
    else
        f.date_text = first_of_month_yy(ctx.today.month, ctx.today.year);
}

// Option values from the file: a value that is not 0 selects the option; 0 deselects it
// when it is the one selected, as setting an option button's value does.
template <class E> void set_option(E &group, E option, std::int16_t stored)
{
    // A 0 clears the group only if this very option is selected, so calls for one group can follow
    // each other. With serial 0, month -1 and denom 0, Month is selected by the second call and
    // the third leaves it alone.
    if (stored != 0)
        group = option;
    else if (group == option)
        group = E::None;
}

std::int16_t option_value(bool selected)
{
    // A selected option is stored as -1, while set_option accepts any value but 0.
    return selected ? -1 : 0;
}

// The stored positions of the checked fields numbered 1..n without gaps, in their stored
// order: a damaged file cannot leave two fields at one position or a field at none.
void renumber(ExportForm &f)
{
    std::vector<int> checked;
    for (int i = 0; i < kFieldCount; ++i) {
        if (f.field[static_cast<std::size_t>(i)])
            checked.push_back(i);
        else
            f.seq[static_cast<std::size_t>(i)] = 0;
    }
    std::stable_sort(checked.begin(), checked.end(), [&](int a, int b) {
        auto key = [&](int i) {
            // A checked field stored without a position sorts behind positions 1 to kFieldCount,
            // and the stable sort keeps ties in field order. Three checked fields stored as 3, 3
            // and 0 thus become 1, 2 and 3.
            int s = f.seq[static_cast<std::size_t>(i)];
            return s == 0 ? kFieldCount + 1 : s;
        };
        return key(a) < key(b);
    });
    for (std::size_t n = 0; n < checked.size(); ++n)
        f.seq[static_cast<std::size_t>(checked[n])] = static_cast<int>(n) + 1;
    f.field_count = static_cast<int>(checked.size());
}

} // namespace

// Custom is the one interface for which set_month lets several month boxes stay checked.
bool single_month(int interface_index)
{
    return interface_index != kCustom;
}

bool price_file(int interface_index)
{
    return interface_index == kQifPrices || interface_index == kCsvPrices;
}

// Cuts at the last dot, so FAMILY.OLD.BND gives FAMILY.OLD. A name whose only dot comes first,
// such as .BND, is kept whole. It expects a bare name, since a dot in a folder name would count as
// well.
std::string bond_file_title(std::string_view bond_file_name)
{
    std::string stem(bond_file_name);
    if (const std::size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0)
        stem.resize(dot);
    return stem;
}

std::string gbonds_file_name(std::string_view bond_file_name)
{
    const std::string stem = bond_file_title(bond_file_name);
    // The stem is empty only for an empty name, as when no bond file is named; EEVAULT then stands
    // in, so the result is never a bare extension.
    return (stem.empty() ? std::string("EEVAULT") : stem) + kGBondsExtension;
}

bool lays_out_fields(int interface_index)
{
    return interface_index != kGBonds;
}

// For these interfaces one switch governs both symbols and share values: set_symbol copies it into
// share, and share_values reads symbol.
bool keyed_prices(int interface_index)
{
    return interface_index == kQuickenStandard || price_file(interface_index);
}

bool share_values(const ExportForm &f)
{
    return keyed_prices(f.interface_index) ? f.symbol : f.share;
}

// Custom and the kGBonds interface show no unit. The special interface is priced per unit whatever
// the symbol switch says; the rest follow that switch.
std::string price_unit_text(const ExportForm &f)
{
    if (f.interface_index == kCustom || f.interface_index == kGBonds)
        return {};
    if (f.interface_index == kQuickenSpecial)
        return export_msg::price_per_unit;
    return f.symbol ? export_msg::price_per_unit : export_msg::price_per_bond;
}

void set_symbol(ExportForm &f, bool checked)
{
    f.symbol = checked;
    if (keyed_prices(f.interface_index))
        f.share = checked;
}

YearMonth period_month(const Period &p, int k)
{
    return p.month_at(k);
}

std::string month_caption(const Period &p, int k)
{
    const YearMonth ym = period_month(p, k);
    return std::string(month_abbrev(ym.month)) + ", " + str_signed(ym.year);
}

std::string symbol_caption(bool checked)
{
    return checked ? "EEyyyymm format" : "Use serial number";
}

std::string last_two_digits(int v)
{
    char buf[8];
    // Adding 100 and taking the remainder again keeps the result within 0 to 99 for negative input
    // too: -3 gives 97, and 2007 gives "07".
    std::snprintf(buf, sizeof buf, "%02d", ((v % 100) + 100) % 100);
    return buf;
}

std::string first_of_month_yy(int month, int year)
{
    return last_two_digits(month) + "/01/" + last_two_digits(year);
}

std::string first_of_month_yyyy(int month, int year)
{
    return last_two_digits(month) + "/01/" + std::to_string(year);
}

// Reads month, day and year separated by slashes or dashes, so "3-1-24" is March 1, 2024. Anything
// else, including a date valid_date rejects, gives no value.
std::optional<Date> parse_date_text(std::string_view text)
{
    std::string t = trim(text);
    int part[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int n = 0;
    for (char c : t) {
        if (c >= '0' && c <= '9') {
            // At most four digits per part keeps the sums far from overflow.
            if (digits[n] >= 4)
                return std::nullopt;
            part[n] = part[n] * 10 + (c - '0');
            ++digits[n];
        } else if ((c == '/' || c == '-') && n < 2 && digits[n] > 0) {
            ++n;
        } else {
            return std::nullopt;
        }
    }
    if (n != 2 || digits[0] > 2 || digits[1] > 2 || (digits[2] != 2 && digits[2] != 4))
        return std::nullopt;
    Date d{part[2], part[0], part[1]};
    // Two-digit years below 80 fall in the 2000s and the rest in the 1900s: 79 is 2079 and 80 is
    // 1980.
    if (digits[2] == 2)
        d.year += part[2] < 80 ? 2000 : 1900;
    if (!valid_date(d))
        return std::nullopt;
    return d;
}

// With its two-digit year, the text reads back through parse_date_text as the same day for the
// years 1980 to 2079.
std::string date_text_of(std::int32_t day_number)
{
    const Date d = date_of_day_number(day_number);
    return last_two_digits(d.month) + "/" + last_two_digits(d.day) + "/" + last_two_digits(d.year);
}

ExportForm fresh_export_form(const ExportContext &ctx)
{
    ExportForm f;
    // Comes first because it sets the interface, caption, months and switches. The lines after it
    // override some of that: Custom turns a Spaces delimiter into None, so Spaces has to be set
    // afterwards.
    choose_interface(f, kCustom, ctx);
    f.seq.fill(0);
    f.field_count = 0;
    f.direction = Direction::Ascending;
    f.delimiter = Delimiter::Spaces;
    f.export_enabled = ctx.bond_file_open;
    f.status.clear();
    f.file_name = (ctx.dir / kDefaultExportName).string();
    f.date_text = first_of_month_yy(ctx.today.month, ctx.today.year);
    return f;
}

void select_field(ExportForm &f, int field, bool checked)
{
    if (field < 0 || field >= kFieldCount)
        return;
    const auto i = static_cast<std::size_t>(field);
    // Checking a field twice must not count it twice or move it to the end.
    if (checked == f.field[i])
        return;
    f.field[i] = checked;
    if (checked) {
        ++f.field_count;
        f.seq[i] = f.field_count;
        // The first field checked also proposes the sort key, if it is one of these three. Other
        // fields, and later ones, leave the sort as it is.
        if (f.field_count == 1) {
            if (field == kSerial)
                f.sort = SortKey::Serial;
            else if (field == kIssueMonth)
                f.sort = SortKey::Month;
            else if (field == kDenomination)
                f.sort = SortKey::Denom;
        }
        return;
    }
    // Closes the gap the field leaves: with positions 1, 2 and 3, clearing the second moves the
    // third to 2. Unchecked fields hold 0 and are never above the removed position.
    const int was = f.seq[i];
    for (int &s : f.seq)
        if (s > was)
            --s;
    f.field_count = std::max(0, f.field_count - 1);
    f.seq[i] = 0;
}

void clear_fields(ExportForm &f)
{
    f.field.fill(false);
    f.seq.fill(0);
    f.field_count = 0;
    f.sort = SortKey::None;
}

void choose_interface(ExportForm &f, int index, const ExportContext &ctx)
{
    // An index out of range, which a settings file could hold, leaves the whole form unchanged.
    if (index < 0 || index >= kInterfaceCount)
        return;
    f.interface_index = index;
    // No field or sort key carries over from the previous interface. The special and kGBonds
    // interfaces check no fields afterwards, and export_refusal lets them pass without any.
    clear_fields(f);
    switch (index) {
    case kCustom:
        if (!ctx.bond_file_open)
            f.export_enabled = false;
        f.direction = Direction::Ascending;
        // Spaces is what the Quicken presets set, so it is dropped here; Tabs or Commas stay.
        if (f.delimiter == Delimiter::Spaces)
            f.delimiter = Delimiter::None;
        f.share = false;
        f.symbol = false;
        f.month.fill(false);
        f.intercaption = export_msg::custom;
        break;
    case kQuickenStandard:
    case kQifPrices:
    case kCsvPrices:
        if (index == kQuickenStandard && !ctx.bond_file_open)
            f.export_enabled = false;
        if (index != kQuickenStandard)
            f.export_enabled = true; // with no bond file open they write a price per issue month
        // The order of these calls fixes the columns as serial, value, date. Serial being first
        // also selects the serial sort, without which export_refusal would turn the form down.
        select_field(f, kSerial, true);
        select_field(f, kValue, true);
        select_field(f, kDate, true);
        f.direction = Direction::Ascending;
        quicken_presets(f, ctx);
        f.intercaption = index == kQuickenStandard ? export_msg::quicken_standard
                         : index == kQifPrices     ? export_msg::qif_prices
                                                   : export_msg::csv_prices;
        break;
    case kQuickenSpecial:
        f.export_enabled = true;
        quicken_presets(f, ctx);
        f.intercaption = export_msg::quicken_special;
        break;
    case kGBonds: {
        // The bonds in issue order, to a file named after the bond file beside the one named.
        f.export_enabled = ctx.bond_file_open;
        f.sort = SortKey::Month;
        f.direction = Direction::Ascending;
        f.share = false;
        f.symbol = false;
        f.month.fill(false);
        // Only the file name changes; the folder stays. With out/EEVAULT.EXP named and FAMILY.BND
        // open, the result is out/FAMILY plus the kGBonds extension.
        const std::filesystem::path current(f.file_name);
        f.file_name = (current.parent_path() / gbonds_file_name(ctx.bond_file_name)).string();
        f.intercaption = export_msg::gbonds;
        break;
    }
    }
}

void set_month(ExportForm &f, int k, bool checked, const ExportContext &ctx)
{
    if (k < 0 || k >= 6)
        return;
    f.month[static_cast<std::size_t>(k)] = checked;
    // Clearing a box leaves the date text alone, and so does any box under Custom.
    if (!checked || !single_month(f.interface_index))
        return;
    // The single-month interfaces treat the boxes like option buttons: checking one clears the
    // other five, and the date follows it.
    for (int j = 0; j < 6; ++j)
        if (j != k)
            f.month[static_cast<std::size_t>(j)] = false;
    set_month_date(f, k, ctx);
}

void select_sort(ExportForm &f, SortKey k)
{
    f.sort = k;
}

// Expects a fresh form, since it checks stored fields but never unchecks one. Its order matters:
// an interface other than Custom resets fields, sort and months and may replace the date, so the
// file name and symbol switch are restored after it.
void apply_export_settings(ExportForm &f, const ExportSettings &s, const ExportContext &ctx)
{
    for (int i = 0; i < kFieldCount; ++i)
        if (s.field[static_cast<std::size_t>(i)] != 0)
            select_field(f, i, true);
    // select_field has numbered the fields in index order; the stored positions replace that, and
    // renumber then closes gaps and settles duplicates.
    for (int i = 0; i < kFieldCount; ++i)
        f.seq[static_cast<std::size_t>(i)] = s.seq[static_cast<std::size_t>(i)];
    renumber(f);
    // These calls also undo the sort key select_field may have proposed: if Serial was proposed
    // but the file holds serial 0 and month -1, Month remains.
    set_option(f.sort, SortKey::Serial, s.sort_serial);
    set_option(f.sort, SortKey::Month, s.sort_month);
    set_option(f.sort, SortKey::Denom, s.sort_denom);
    set_option(f.direction, Direction::Ascending, s.sort_asc);
    set_option(f.direction, Direction::Descending, s.sort_des);
    for (int k = 0; k < 6; ++k)
        f.month[static_cast<std::size_t>(k)] = s.month[static_cast<std::size_t>(k)] != 0;
    set_option(f.delimiter, Delimiter::Spaces, s.del1);
    set_option(f.delimiter, Delimiter::Tabs, s.del2);
    set_option(f.delimiter, Delimiter::Commas, s.del3);
    f.share = s.spec1 != 0;
    f.file_name = s.file_name;
    // Kept so that export_settings_of can save this date again if the text cannot be read as one.
    f.stored_date = s.date;
    if (s.date != 0)
        f.date_text = date_text_of(s.date);
    // Custom is the interface the window opened with: choosing it again changes nothing.
    if (s.interface_index != kCustom)
        choose_interface(f, s.interface_index, ctx);
    f.file_name = s.file_name; // the interface's proposal gives way to the name saved
    // Goes last because choose_interface sets the symbol switch itself. For the keyed interfaces
    // it also overwrites the share value loaded from spec1.
    set_symbol(f, s.symbol != 0);
}

ExportSettings export_settings_of(const ExportForm &f)
{
    ExportSettings s;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        s.field[i] = f.field[i] ? 1 : 0;
        s.seq[i] = static_cast<std::int16_t>(f.seq[i]);
    }
    s.sort_serial = option_value(f.sort == SortKey::Serial);
    s.sort_month = option_value(f.sort == SortKey::Month);
    s.sort_denom = option_value(f.sort == SortKey::Denom);
    s.sort_asc = option_value(f.direction == Direction::Ascending);
    s.sort_des = option_value(f.direction == Direction::Descending);
    for (std::size_t k = 0; k < 6; ++k)
        s.month[k] = f.month[k] ? 1 : 0;
    s.del1 = option_value(f.delimiter == Delimiter::Spaces);
    s.del2 = option_value(f.delimiter == Delimiter::Tabs);
    s.del3 = option_value(f.delimiter == Delimiter::Commas);
    s.spec1 = f.share ? 1 : 0;
    s.file_name = f.file_name;
    auto d = parse_date_text(f.date_text);
    // Text that is not a valid date does not erase the saved one; the day number loaded earlier is
    // written back.
    s.date = d ? day_number(*d) : f.stored_date;
    s.interface_index = static_cast<std::int16_t>(f.interface_index);
    s.symbol = f.symbol ? 1 : 0;
    return s;
}

// No value means the export may go ahead; otherwise the first rule broken gives the message.
std::optional<std::string> export_refusal(const ExportForm &f, bool bond_file_open)
{
    // These cases do not depend on the checked fields, so the rules below do not apply to them.
    if (f.interface_index == kQuickenSpecial || f.interface_index == kGBonds ||
        (price_file(f.interface_index) && !bond_file_open))
        return std::nullopt;
    const bool any_field = std::any_of(f.field.begin(), f.field.end(), [](bool b) { return b; });
    const bool any_month = std::any_of(f.month.begin(), f.month.end(), [](bool b) { return b; });
    if (!any_field)
        return std::string(export_msg::no_fields);
    if (f.sort == SortKey::None)
        return std::string(export_msg::no_sort);
    // Value and interest are worked out for a month, so at least one box must be checked.
    if ((f.field[kValue] || f.field[kInterest]) && !any_month)
        return std::string(export_msg::month_required);
    if (!f.field[kValue] && share_values(f))
        return std::string(export_msg::value_for_share);
    if (share_values(f) && f.field[kInterest])
        return std::string(export_msg::interest_with_share);
    return std::nullopt;
}

std::filesystem::path export_path(const ExportForm &f, const std::filesystem::path &dir)
{
    // A stored name with a drive or backslashes (C:\EEVAULT\EEVAULT.EXP) names a folder this
    // computer lacks: its last part is written in the program directory.
    if (auto dos = dos_file_name(f.file_name))
        return dir / *dos;
    // A relative name is taken from dir, not from the current directory; an absolute path is used
    // as it stands. The DOS form has to be tested first, because on Linux a backslash is an
    // ordinary character and such a name would pass as relative.
    std::filesystem::path p(f.file_name);
    return p.is_relative() ? dir / p : p;
}

} // namespace ee::exchange
