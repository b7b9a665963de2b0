/*
 * Builds the whole text of an export file in memory and hands it to replace_file as a separate
 * step. export_text picks the layout from the form's interface: one line per issue month of the
 * redemption table, an XML inventory, lines of chosen fields, or a QIF or CSV price list. The
 * layouts that list bonds take their order from export_order, and the amounts come from
 * bond_values. An amount the layout cannot hold ends the work with a failed Status, and the text
 * built so far is dropped, so the caller gets a complete file or none.
 */
#include "exchange/export_writer.h"

#include "core/calendar.h"
#include "core/exchange_sort.h"
#include "core/file_io.h"
#include "core/maturity.h"
#include "core/series.h"
#include "core/text.h"
#include "exchange/gbonds_inventory.h"

#include <cmath>
#include <set>

namespace ee::exchange {

namespace {

constexpr const char *kCrLf = "\r\n";

// The year comes first and the month has two digits, so comparing the strings as text gives date
// order: "199002" sorts before "199011", where an unpadded "19902" would sort after it.
std::string date_key(const Bond &b)
{
    return std::to_string(b.issue_year) + last_two_digits(b.issue_month);
}

std::string symbol_of(int issue_year, int issue_month)
{
    return "EE" + std::to_string(issue_year) + last_two_digits(issue_month);
}

// Sorts order by the keys beside it: keys[n] must belong to order[n], and both vectors must have
// the same length. The bounds are inclusive, so an empty list gives last = -1, a range with
// nothing in it. Both comparisons are strict, so equal keys never count as out of order.
template <class Key>
std::vector<int> sorted(std::vector<Key> keys, std::vector<int> order, Direction direction)
{
    const int last = static_cast<int>(keys.size()) - 1;
    if (direction == Direction::Descending)
        exchange_sort(keys, order, 0, last, [](const Key &a, const Key &b) { return a > b; });
    else
        exchange_sort(keys, order, 0, last, [](const Key &a, const Key &b) { return a < b; });
    return order;
}

std::string delimiter_text(Delimiter d)
{
    switch (d) {
    case Delimiter::Tabs:
        return "\t";
    case Delimiter::Commas:
        return ",";
    case Delimiter::Spaces:
    case Delimiter::None: // Custom with no delimiter chosen separates by blanks
        return "  ";
    }
    // Reached for a value outside the enumeration, which is then treated like blanks.
    return "  ";
}

// The period month the single-month layouts use: the checked box, else the first month.
int chosen_month(const ExportForm &f)
{
    for (int k = 0; k < 6; ++k)
        if (f.month[static_cast<std::size_t>(k)])
            return k;
    return 0;
}

// Only Custom files, read by people and their own programs, show an out-of-range amount (as
// stars); the Quicken and price files would take it for a price, so they are not written.
bool holds_stars(const ExportForm &f)
{
    return f.interface_index == kCustom;
}

// The cast turns a negative index into a very large one, so the single bound check covers both
// ends and the messages fall back to "export".
const char *interface_name(const ExportForm &f)
{
    const auto i = static_cast<std::size_t>(f.interface_index);
    return i < kInterfaceNames.size() ? kInterfaceNames[i] : "export";
}

// Gives the issue month beside the serial because the table is looked up by issue, so that is
// where the user finds the entry.
Status bond_out_of_range(const ExportForm &f, const Bond &b, const char *what, YearMonth ym)
{
    return Status::fail("The " + std::string(what) + " of bond " + trim_right(b.serial) + " for " +
                        month_year_text(ym) + " is out of range (not a number, or $10^15 or more); a " +
                        interface_name(f) + " file cannot hold it, so none was written. Check the " +
                        "redemption table's entry for " + month_year_text({b.issue_year, b.issue_month}) +
                        " issues.");
}

// Writes one line per bond. f.seq holds each field's position counted from 1, and a field at 0 is
// left out. With the serial at 1, the value at 2, commas, and two months checked, a line reads
// serial,value,value. No bonds give an empty text, which is a success.
Result<std::string> custom_lines(const ExportForm &f, const std::vector<int> &order, const ExportSource &src)
{
    const BondList &bonds = src.bonds;
    const std::string delim = delimiter_text(f.delimiter);
    // The highest position in use, which sets how many columns each line has.
    int last = 0;
    for (int s : f.seq)
        last = std::max(last, s);
    std::string out;
    out.reserve(order.size() * static_cast<std::size_t>(16 + 12 * last));
    for (int index : order) {
        const Bond &b = bonds[index];
        const BondValues v = bond_values(b, src.tables, share_values(f));
        // A default Status counts as success. The tests below rely on that: the first amount out
        // of range replaces it, and later ones leave it alone, so the message names the first.
        Status refused;
        // Joins the amounts of the checked months into one field's text, using the same delimiter
        // as between fields, so each month becomes a column of its own. With no month checked the
        // text is empty.
        auto amounts = [&](const std::array<Cents, 6> &a, const char *what) {
            std::string t;
            for (int k = 0; k < 6; ++k) {
                if (!f.month[static_cast<std::size_t>(k)])
                    continue;
                const Cents c = a[static_cast<std::size_t>(k)];
                if (!in_range(c) && !holds_stars(f) && refused)
                    refused = bond_out_of_range(f, b, what, period_month(src.tables.period, k));
                if (!t.empty())
                    t += delim;
                t += export_amount(c);
            }
            return t;
        };
        auto text_of = [&](int field) -> std::string {
            switch (field) {
            case kSerial:
                return f.symbol ? symbol_of(b.issue_year, b.issue_month) : trim_right(b.serial);
            case kIssueMonth:
                return std::string(month_abbrev(b.issue_month)) + std::to_string(b.issue_year);
            case kDenomination:
                return std::to_string(b.denom);
            case kValue:
                return amounts(v.value, "value");
            case kInterest:
                return amounts(v.interest, "interest");
            case kDate:
                return f.date_text;
            }
            return "";
        };
        // A position that no field holds still gets its delimiter, so positions 1 and 3 alone give
        // "a,,c" and later columns stay in place. Fields that share a position would be written
        // together with nothing between them.
        for (int pos = 1; pos <= last; ++pos) {
            for (int field = 0; field < kFieldCount; ++field)
                if (f.seq[static_cast<std::size_t>(field)] == pos)
                    out += text_of(field);
            if (pos < last)
                out += delim;
        }
        // Checked once the line is complete because text_of returns a plain string and cannot
        // report the failure itself.
        if (!refused)
            return refused;
        out += kCrLf;
    }
    return out;
}

// One price per issue month that has a value in period month k, or a damaged entry (not a
// number or infinite), which is out of range.
struct IssuePrice {
    int year;
    int month;
    Cents price; // of a $50 bond
};
// Walks the table by issue year and month, so the result is in date order. Each period month takes
// twelve columns: for k = 2, May (m = 4) is read from column 4 + 24 = 28.
std::vector<IssuePrice> issue_prices(const RateTable &rate, int k)
{
    std::vector<IssuePrice> out;
    for (int y = 0; y < rate.rate_year_count; ++y)
        for (int m = 0; m < 12; ++m) {
            const float v = rate.rate_table(y, m + 12 * k);
            // A comparison with a NaN is false, so v > 0 alone would drop a damaged entry without
            // a word. The second test keeps it, and the caller's in_range check then refuses the
            // file. Zero and negative finite entries are skipped as having no price.
            if (v > 0 || !std::isfinite(v))
                out.push_back({kFirstIssueYear + y, m + 1, cents_of(v)});
        }
    return out;
}

struct Price {
    std::string symbol;
    Cents price;
};

// The file's bytes in Windows-1252; plain ASCII, the usual case, is that already.
std::string to_file_bytes(std::string text)
{
    // The cast matters where char is signed: a byte of 0x80 or more would be negative there and
    // never reach the limit.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return to_1252(text);
    return text;
}

// The unsold bonds as a GBonds inventory. GBonds refuses a whole inventory that lists a serial
// twice, so a bond file that does is refused here, naming the serial.
Result<std::string> gbonds_text(const std::vector<int> &order, const ExportSource &src)
{
    std::vector<GBondsOut> out;
    out.reserve(order.size());
    std::set<std::string> serials;
    for (int index : order) {
        const Bond &b = src.bonds[index];
        const std::string serial = trim_right(b.serial);
        // insert reports false in second when the serial is already in the set. Bonds with no
        // serial are exempt, so several of them can be listed. Serials are compared after their
        // trailing blanks are cut, since that is the form written to the file.
        if (!serial.empty() && !serials.insert(serial).second)
            return Status::fail(
                "Bond " + serial + " is in the bond file twice; GBonds opens no inventory that " +
                "lists a serial number twice, so none was written. Change or delete one of them.");
        // GBonds names savings notes S; the other series as this program does.
        const std::string series =
            b.series == Series::SN ? std::string("S") : std::string(series_name(b.series));
        out.push_back({serial, b.denom, b.issue_month, b.issue_year, series});
    }
    return gbonds_inventory_text(src.title, out);
}

} // namespace

// Collects indices and sort keys in one pass, so the nth key belongs to the nth index, as sorted
// requires. Sold or dead bonds get neither.
std::vector<int> export_order(const BondList &bonds, SortKey key, Direction direction)
{
    std::vector<int> order;
    std::vector<std::string> text_keys;
    std::vector<int> denom_keys;
    // bond_last is the index of the last bond, not a count, hence the <=. The test against size()
    // keeps the loop inside the list if the two disagree.
    for (int i = 0; i <= bonds.bond_last && i < bonds.size(); ++i) {
        const Bond &b = bonds[i];
        if (!b.live_unsold())
            continue;
        order.push_back(i);
        if (key == SortKey::Denom)
            denom_keys.push_back(b.denom);
        else if (key == SortKey::Month)
            text_keys.push_back(date_key(b));
        else
            text_keys.push_back(to_1252(b.serial));
    }
    // Without a sort key the bonds keep their order in the list, and the direction has no effect.
    if (key == SortKey::None)
        return order;
    if (key == SortKey::Denom)
        return sorted(std::move(denom_keys), std::move(order), direction);
    return sorted(std::move(text_keys), std::move(order), direction);
}

BondValues bond_values(const Bond &b, const ValueTables &tables, bool share)
{
    BondValues v;
    // A share is valued as the $50 bond of the bond's issue.
    Bond share_bond;
    share_bond.issue_month = b.issue_month;
    share_bond.issue_year = b.issue_year;
    share_bond.denom = 50;
    // A reference to one of two objects that both outlive the loop, so the bond itself is not
    // copied.
    const Bond &valued = share ? share_bond : b;
    const Valuer valuer(tables);
    for (int k = 0; k < 6; ++k) {
        const BondValue in_month = valuer.value({valued, tables.period.month_at(k), ValueBasis::Report});
        // A month without a value falls back to the purchase price, which makes the interest on
        // the line below zero. A $50 bond bought for 25.00 then shows 25.00 and 0.00.
        const Cents value = in_month.has_value() ? in_month.value : in_month.purchase_price;
        v.value[static_cast<std::size_t>(k)] = value;
        v.interest[static_cast<std::size_t>(k)] = subtract_cents(value, in_month.purchase_price);
    }
    return v;
}

std::string export_amount(Cents c)
{
    return in_range(c) ? format_mask(c, "######.00") : "******";
}

Result<std::string> export_text(const ExportForm &f, const ExportSource &src,
                                const std::function<void(const char *)> &status)
{
    // Calling an empty std::function throws, and the default argument is an empty one, so the test
    // is needed.
    auto tell = [&](const char *s) {
        if (status)
            status(s);
    };
    const int k = chosen_month(f);
    const YearMonth ym = period_month(src.tables.period, k);

    auto issue_out_of_range = [&](const IssuePrice &p) {
        return Status::fail("The redemption table's value for " + month_year_text({p.year, p.month}) +
                            " issues in " + month_year_text(ym) +
                            " is out of range (not a number, or $10^15 or more); a " + interface_name(f) +
                            " file cannot hold it, so none was written. Check the table's entry.");
    };

    // Handled before the sort because this layout reads the table alone: the bond list, its order
    // and whether a bond file is open make no difference to it.
    if (f.interface_index == kQuickenSpecial) {
        tell(export_msg::formatting);
        std::string out;
        for (const IssuePrice &p : issue_prices(src.tables.rate, k)) {
            if (!in_range(p.price))
                return issue_out_of_range(p);
            out += symbol_of(p.year, p.month) + "  " + export_amount(p.price) + "  " + f.date_text + kCrLf;
        }
        return to_file_bytes(std::move(out));
    }

    // Stays empty when no bond file is open. The inventory then lists no bonds and the field
    // layouts give an empty text, while the price files turn to the table instead.
    std::vector<int> order;
    if (src.bond_file_open) {
        tell(export_msg::sorting);
        order = export_order(src.bonds, f.sort, f.direction);
    }
    tell(export_msg::formatting);
    if (f.interface_index == kGBonds)
        return gbonds_text(order, src);
    if (!price_file(f.interface_index)) {
        auto lines = custom_lines(f, order, src);
        if (!lines)
            return lines.status();
        return to_file_bytes(std::move(*lines));
    }

    // Both sources fill the same list, so the two price formats below need not know whether a
    // price came from a bond or from the table. Several bonds of one issue month give several
    // entries with the same symbol when symbols are chosen, as nothing is merged here.
    std::vector<Price> prices;
    if (src.bond_file_open) {
        for (int index : order) {
            const Bond &b = src.bonds[index];
            const Cents price =
                bond_values(b, src.tables, share_values(f)).value[static_cast<std::size_t>(k)];
            if (!in_range(price))
                return bond_out_of_range(f, b, "value", ym);
            prices.push_back(
                {f.symbol ? symbol_of(b.issue_year, b.issue_month) : trim_right(b.serial), price});
        }
    } else {
        for (const IssuePrice &p : issue_prices(src.tables.rate, k)) {
            if (!in_range(p.price))
                return issue_out_of_range(p);
            prices.push_back({symbol_of(p.year, p.month), p.price});
        }
    }
    // Today's programs read these two files as UTF-8.
    std::string out;
    // Each price is a record of two lines, the quoted symbol, amount and date and then "^" to end
    // it. For March 2004 the date reads 03/15/2004.
    if (f.interface_index == kQifPrices) {
        // Dated the 15th: a day over 12 tells a reader that guesses the order of day and month
        // from the file's dates (KMyMoney, GnuCash) that the month comes first.
        const std::string date =
            last_two_digits(ym.month) + "/" + std::to_string(kQifPriceDay) + "/" + std::to_string(ym.year);
        out = std::string("!Type:Prices") + kCrLf;
        for (const Price &p : prices)
            out +=
                "\"" + p.symbol + "\"," + format_plain(p.price) + ",\"" + date + "\"" + kCrLf + "^" + kCrLf;
    } else {
        // GnuCash finds a security by its namespace and symbol: the help tells to give each
        // bond's security the namespace FUND. GnuCash skips the heading when told to.
        const std::string date = std::to_string(ym.year) + "-" + last_two_digits(ym.month) + "-01";
        // The columns below must keep the order of this heading: date, amount, symbol, namespace,
        // currency. For March 2004 the date is 2004-03-01.
        out = std::string(kCsvPricesHeading) + kCrLf;
        for (const Price &p : prices)
            out += date + "," + format_plain(p.price) + "," + csv_field(p.symbol) + "," + kCsvPriceNamespace +
                   "," + kCsvPriceCurrency + kCrLf;
    }
    return out;
}

Status write_export_file(const std::filesystem::path &file, const std::string &text)
{
    return replace_file(file, text);
}

std::string open_error_prompt(const std::string &system_text)
{
    return std::string(export_msg::open_error_lead) + "\n\n\nError was " + system_text;
}

} // namespace ee::exchange
