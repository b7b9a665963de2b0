#include "main_window/maintenance.h"

#include "core/bond_append.h"
#include "core/bond_file.h"
#include "core/maturity.h"
#include "core/money.h"
#include "core/text.h"
#include "core/valuation.h"

#include <cmath>
#include <limits>
#include <utility>

namespace ee::maint {

namespace {

// A number read from a text box becomes an integer by rounding half to even.
// Clamped first, so a long run of digits cannot overflow the conversion.
int int_of(double v)
{
    if (!std::isfinite(v))
        return 0;
    if (v > 1e6)
        v = 1e6;
    if (v < -1e6)
        v = -1e6;
    return static_cast<int>(std::nearbyint(v));
}

// The price box: a leading "$" is ignored (the box shows amounts as "$#####.00"). A number
// too long for a double, which val() reads as 0, is infinity of its sign: far too large.
double price_of(std::string_view text)
{
    std::string t = trim_left(text);
    if (!t.empty() && t[0] == '$')
        t.erase(0, 1);
    const double v = val(t);
    if (v != 0)
        return v;
    const std::string digits = trim_left(t);
    const bool negative = !digits.empty() && digits[0] == '-';
    for (std::size_t i = !digits.empty() && (digits[0] == '-' || digits[0] == '+') ? 1 : 0;
         i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i)
        if (digits[i] != '0')
            return negative ? -std::numeric_limits<double>::infinity()
                            : std::numeric_limits<double>::infinity();
    return 0;
}

Outcome refuse(std::string message, Field focus = Field::None)
{
    Outcome o;
    o.message = std::move(message);
    o.focus = focus;
    o.beep = true;
    return o;
}

Outcome write_failure(const Status &st)
{
    Outcome o;
    o.message = st.message();
    o.write_failed = true;
    o.file_reloaded = st.cause() == Cause::Changed || st.cause() == Cause::Written;
    return o;
}

bool current_valid(const Program &p)
{
    int i = p.bonds.bond_current;
    return i >= 0 && i < p.bonds.size() && !p.bonds[i].deleted();
}

// The sell checks leave their result in a Bond: sold at (month, year, price), interest
// the price less the purchase price, both kept as the float of the cents value.
void apply_sale(Bond &b, const SellData &s)
{
    Cents price = cents_from_dollars(s.price);
    b.sell_month = s.month;
    b.sell_year = s.year;
    b.sell_price = to_stored(price);
    b.sell_interest = to_stored(subtract_cents(price, purchase_price(b)));
}

void clear_sale(Bond &b)
{
    b.sell_month = 0;
    b.sell_year = 0;
    b.sell_price = 0;
    b.sell_interest = 0;
}

Outcome sell_refusal(SellError sell_error)
{
    return refuse(sell_error_message(sell_error), sell_error_focus(sell_error));
}

// A changed bond's issue date becomes the latest when it is later, as an added bond's
// does, sold or not: the next add's preset follows it.
void note_changed_issue_date(BondList &list, const Bond &b)
{
    if (b.issue_year > list.latest_issue_year ||
        (b.issue_year == list.latest_issue_year && b.issue_month > list.latest_issue_month)) {
        list.latest_issue_year = b.issue_year;
        list.latest_issue_month = b.issue_month;
        list.latest_denom = b.denom;
    }
}

// Runs a write of these records as an undoable change: the records as they stand before
// it become Program::last_change once it is done. A record that cannot be read leaves the
// change without an undo; the write itself decides.
template <class Write> Outcome undoable(Program &p, std::vector<int> records, const char *what, Write write)
{
    auto before = BondUndo::capture(*p.bond_file, records, what);
    Outcome o = write();
    if (o.done && before && p.bond_file) {
        before->done(*p.bond_file);
        p.last_change = std::move(*before);
    }
    return o;
}

enum class Latest { Unchanged, FollowsTheChange };

// Writes the bond at its record number and, only once the system has taken the record,
// puts it into the list: a refused write leaves the list as the file is.
Outcome rewrite(Program &p, int index, Bond b, Latest latest)
{
    auto st = p.bond_file->write(b.record_no, record_of(b));
    if (!st)
        return write_failure(p.after_bond_write_failure(st));
    if (latest == Latest::FollowsTheChange)
        note_changed_issue_date(p.bonds, b);
    p.bonds.replace(index, std::move(b));
    Outcome o;
    o.done = true;
    return o;
}

// A Series EE bond's denomination as it always was checked; a bond of another series must
// have one its series was printed in, and an issue month its series was sold in.
bool denomination_of_series(const Entry &e)
{
    if (e.series == Series::EE)
        return denomination_valid(e.issue_year, e.denom);
    return series_denomination(e.series, e.denom) && issued_in(e.series, {e.issue_year, e.issue_month});
}

} // namespace

const Bond *current_bond(const Program &p)
{
    const int i = p.bonds.bond_current;
    return i >= 0 && i < p.bonds.size() ? &p.bonds[i] : nullptr;
}

SeriesOptions options_of(Series s, int last_offered_year)
{
    const SeriesFacts &f = series_facts(s);
    SeriesOptions o;
    o.denominations = f.denominations;
    o.first_year = s == Series::EE ? kFirstIssueYear : f.first_issue.year;
    o.last_year = f.last_issue ? f.last_issue->year : std::max(last_offered_year, o.first_year);
    return o;
}

int series_option(Series s)
{
    return static_cast<int>(s);
}

Series series_of_option(int option)
{
    return option >= 0 && option < static_cast<int>(kAllSeries.size())
               ? kAllSeries[static_cast<std::size_t>(option)]
               : Series::EE;
}

void set_issue_from_options(Entry &e, const Program &p, int series_opt, int denom_option, int month_option,
                            int year_option)
{
    const Bond *cur = current_bond(p);
    e.series = series_opt >= 0 ? series_of_option(series_opt) : (cur ? cur->series : Series::EE);
    const SeriesOptions o = options_of(e.series, p.last_offered_year);
    if (denom_option >= 0 && denom_option < static_cast<int>(o.denominations.size()))
        e.denom = o.denominations[static_cast<std::size_t>(denom_option)];
    else
        e.denom = cur ? cur->denom : o.denominations.front();
    e.issue_month = month_option >= 0 ? month_option + 1 : (cur ? cur->issue_month : 1);
    e.issue_year = year_option >= 0 ? o.first_year + year_option : (cur ? cur->issue_year : o.first_year);
}

std::string typed_serial(std::string_view typed)
{
    return upper(typed);
}

Outcome check_serial(const Program &p, const std::string &serial, int skip_index)
{
    std::size_t n = length_1252(serial);
    // A serial of blanks only would be stored as 15 blanks and listed as an empty line;
    // a character Windows-1252 cannot hold would be written as "?". Both are refused with
    // the message of a bad length, as no serial can be made of them.
    if (n == 0 || n > static_cast<std::size_t>(kSerialWidth) || trim_right(serial).empty() ||
        !fits_1252(serial))
        return refuse(msg::invalid_serial, Field::Serial);
    if (p.bonds.bond_next_record > 0 && p.bonds.serial_in_use(serial, skip_index))
        return refuse(msg::duplicate_serial, Field::Serial);
    Outcome o;
    o.done = true;
    return o;
}

std::string owner_code_for(const Program &p, int owner_index)
{
    if (owner_index < 0 || owner_index >= p.owners.owner_count())
        return "00";
    return owner_code(owner_index);
}

int owner_selection(const Program &p, int last_owner_index)
{
    int n = p.owners.owner_count();
    if (n <= 0)
        return -1;
    if (last_owner_index < 0)
        return 0;
    return last_owner_index < n ? last_owner_index : n - 1;
}

std::string purchase_price_text(const Program &p)
{
    if (!current_valid(p))
        return format_dollars_cents(0);
    return format_dollars_cents(purchase_price(p.bonds[p.bonds.bond_current]));
}

SellError sell_check(const Bond &bond, const Entry &e, SellData &out)
{
    if (length_1252(trim_left(e.sell_month)) > 2)
        return SellError::Month;
    if (length_1252(trim_left(e.sell_year)) > 4)
        return SellError::Year;
    int m = int_of(val(e.sell_month));
    int y = int_of(val(e.sell_year));
    double price = price_of(e.sell_price);
    if (m < 1 || m > 12)
        return SellError::Month;
    if (y < bond.issue_year)
        return SellError::Year;
    // A bond cannot be cashed within six months of its issue, twelve for issues from
    // February 2003 on.
    if (!can_be_cashed(bond.issue_month, bond.issue_year, m, y))
        return SellError::Date;
    // Compared in cents, as the price is stored, so a price equal to the purchase price passes.
    // A price of $10^15 or more cannot be shown or summed: it is refused as too large.
    const Cents cents = cents_from_dollars(price);
    if (!in_range(cents) && price > 0)
        return SellError::PriceTooLarge;
    if (!in_range(cents) || cents < purchase_price(bond))
        return SellError::Price;
    out.month = m;
    out.year = y;
    out.price = price;
    return SellError::None;
}

std::string sell_error_message(SellError sell_error)
{
    switch (sell_error) {
    case SellError::None:
        break;
    case SellError::Month:
        return msg::invalid_sell_month;
    case SellError::Year:
        return msg::invalid_sell_year;
    case SellError::Date:
        return msg::cannot_sell_on_date;
    case SellError::Price:
        return msg::price_below_buy;
    case SellError::PriceTooLarge:
        return msg::price_too_large;
    }
    return "";
}

Field sell_error_focus(SellError sell_error)
{
    switch (sell_error) {
    case SellError::None:
        break;
    case SellError::Month:
    case SellError::Date:
        return Field::SellMonth;
    case SellError::Year:
        return Field::SellYear;
    case SellError::Price:
    case SellError::PriceTooLarge:
        return Field::SellPrice;
    }
    return Field::None;
}

Outcome add_bond(Program &p, const Entry &e, int &last_owner_index)
{
    if (!p.bond_file)
        return refuse(msg::no_file);
    BondList &list = p.bonds;
    // Record numbers are 16-bit, deleted records keep theirs: checked before anything else
    // so the user is not sent to correct a serial for an add that cannot be made.
    if (list.bond_next_record > kMaxBondRecords || list.bond_next_record < 1)
        return refuse("The bond file " + printable(p.bond_file_name) +
                      " is full: a bond file holds at most " + with_thousands(kMaxBondRecords) +
                      " records, deleted bonds included.  The bond was not added.");

    std::string serial = typed_serial(e.serial);
    Outcome check = check_serial(p, serial, -1);
    if (!check.done)
        return check;
    if (!denomination_of_series(e))
        return refuse(msg::denom_invalid_add);

    Bond b;
    b.series = e.series;
    b.serial = pad_right(serial, kSerialWidth); // as a load gives it
    b.denom = e.denom;
    b.issue_month = e.issue_month;
    b.issue_year = e.issue_year;
    b.owner = owner_code_for(p, e.owner_index);

    // Appended as an import appends: the record first, then the list, current and latest
    // bond; the add that reaches bond_capacity loads the file again, the new bond current.
    return undoable(p, {list.bond_next_record}, "ADD", [&] {
        AppendResult added = append_new_bond(p, std::move(b));
        if (!added.status)
            return write_failure(added.status);
        if (e.owner_index >= 0)
            last_owner_index = e.owner_index;
        Outcome o;
        o.done = true;
        o.reloaded = added.reloaded;
        return o;
    });
}

Outcome change_bond(Program &p, const Entry &e)
{
    if (!p.bond_file)
        return refuse(msg::no_file);
    if (!current_valid(p))
        return refuse(msg::no_bond);
    const int i = p.bonds.bond_current;
    const Bond &old = p.bonds[i];

    // Work on a copy: a refusal restores the four saved values by never touching the list.
    std::string serial = typed_serial(e.serial);
    Outcome check = check_serial(p, serial, i);
    if (!check.done)
        return check;
    if (!denomination_of_series(e))
        return refuse(msg::denom_invalid_chg);

    Bond b = old;
    b.series = e.series;
    b.serial = pad_right(serial, kSerialWidth);
    b.denom = e.denom;
    b.issue_month = e.issue_month;
    b.issue_year = e.issue_year;
    if (old.sold()) {
        if (int_of(val(e.sell_month)) == 0 && int_of(val(e.sell_year)) == 0) {
            clear_sale(b);
        } else {
            SellData s;
            SellError err = sell_check(b, e, s);
            if (err != SellError::None)
                return sell_refusal(err);
            apply_sale(b, s);
        }
    } else {
        clear_sale(b);
    }
    return undoable(p, {b.record_no}, "CHANGE",
                    [&] { return rewrite(p, i, std::move(b), Latest::FollowsTheChange); });
}

Outcome delete_bond(Program &p)
{
    if (!p.bond_file)
        return refuse(msg::no_file);
    if (!current_valid(p))
        return refuse(msg::no_bond);
    const int i = p.bonds.bond_current;
    const int record_no = p.bonds[i].record_no;

    return undoable(p, {record_no}, "DELETE", [&] {
        auto st = p.bond_file->mark_deleted(record_no);
        if (!st)
            return write_failure(p.after_bond_write_failure(st));
        p.bonds.mark_deleted(i);
        // The redraw makes the first listed bond current (select_first_listed); until then
        // the current bond is the first live one, or -1 when none is left.
        p.bonds.bond_current = -1;
        for (int k = 0; k <= p.bonds.bond_last; ++k)
            if (!p.bonds[k].deleted()) {
                p.bonds.bond_current = k;
                break;
            }
        Outcome o;
        o.done = true;
        return o;
    });
}

bool sell_allowed(const Program &p, std::string &message)
{
    if (!current_valid(p)) {
        message = msg::no_bond;
        return false;
    }
    if (p.bonds[p.bonds.bond_current].sold()) {
        message = msg::already_sold;
        return false;
    }
    message.clear();
    return true;
}

Outcome sell_bond(Program &p, const Entry &e)
{
    if (!p.bond_file)
        return refuse(msg::no_file);
    std::string why;
    if (!sell_allowed(p, why))
        return refuse(why);
    const int i = p.bonds.bond_current;
    // The choice frames are disabled in SELL and show the bond as stored: its own serial,
    // date and denomination are kept (a bond issued before 1980 shows no year option).
    Bond b = p.bonds[i];
    SellData s;
    SellError err = sell_check(b, e, s);
    if (err != SellError::None)
        return sell_refusal(err);
    apply_sale(b, s);
    // A sold bond is never the latest unsold.
    return undoable(p, {b.record_no}, "SELL", [&] { return rewrite(p, i, std::move(b), Latest::Unchanged); });
}

AddPreset add_preset(const Program &p, Series last_series)
{
    AddPreset a;
    a.series = last_series;
    a.advance = p.settings.auto_advance == 0;
    int month = p.bonds.latest_issue_month + 1;
    int year = p.bonds.latest_issue_year;
    if (month > 12) {
        month = 1;
        year += 1;
    }
    // The year options end at last_offered_year: an advance past it keeps the last month offered.
    if (year > p.last_offered_year && p.last_offered_year >= kFirstIssueYear) {
        year = p.last_offered_year;
        month = 12;
    }
    a.issue_month = month;
    a.issue_year = year;
    a.denom = denomination_option(p.bonds.latest_denom) >= 0 ? p.bonds.latest_denom : 50;
    if (last_series != Series::EE && !series_denomination(last_series, a.denom))
        a.denom = series_facts(last_series).denominations.front();
    return a;
}

AutoSell auto_sell_values(const Program &p, const std::string &month_text, const std::string &year_text)
{
    AutoSell a;
    const int m = int_of(val(month_text));
    const int y = int_of(val(year_text));
    if (!month_text.empty() && (m < 0 || m > 12)) {
        a.message = msg::auto_invalid_month;
        a.focus = Field::SellMonth;
        a.beep = true;
        return a;
    }
    if (!year_text.empty() && (y < 1980 || y > 2500) && y != 0) {
        a.message = msg::auto_invalid_year;
        a.focus = Field::SellYear;
        a.beep = true;
        return a;
    }
    if (!current_valid(p)) {
        a.clear = true;
        return a;
    }
    // offset_of admits exactly the six months of the period (month 0, a box left empty, is
    // no month of it). A date after the end year is valued as the text says, at 0 in both
    // boxes; any other date outside the period clears them.
    const int k = p.period.offset_of(m, y);
    if (k < 0 && !(m >= 1 && m <= 12 && y > p.period.period_end_year)) {
        a.clear = true;
        return a;
    }
    const BondValue v =
        Valuer(value_tables(p)).value({p.bonds[p.bonds.bond_current], {y, m}, ValueBasis::TableEntry});
    a.fill = true;
    a.price = format_dollars_cents(v.value);
    a.interest = format_dollars_cents(v.interest);
    return a;
}

std::string interest_for_price(const Program &p, const std::string &price_text)
{
    Cents price = cents_from_dollars(price_of(price_text));
    Cents buy = current_valid(p) ? purchase_price(p.bonds[p.bonds.bond_current]) : 0;
    return format_dollars_cents(subtract_cents(price, buy));
}

} // namespace ee::maint
