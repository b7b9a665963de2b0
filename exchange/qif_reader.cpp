/*
 * Turns the text of a QIF file into import items in two passes. The constructor splits the text
 * and scans every line once, gathering security types and evidence about dot dates, because a
 * record may depend on something further down the file. The second pass is next(), which collects
 * lines into record_ until "^", a header or the end of input closes the record, and end_record()
 * then judges it by the section in force. The date order is consulted as each date is read, so it
 * has to be set before the records it should govern. preview_note() speaks from the scan,
 * finishing_note() from the dates next() has read.
 */
#include "exchange/qif_reader.h"

#include "core/maturity.h"
#include "core/money.h"
#include "core/text.h"

#include <cmath>

namespace ee::exchange {

namespace {

// What a "!" line starts.
enum class Header {
    Investment, // !Type:Invst, !Type:Port
    Register,   // !Type:Bank, Cash, CCard, Oth A, Oth L, Invoice: dated transactions, no bonds
    Securities, // !Type:Security
    List,       // every other !Type and !Account: no dates, no bonds
    Option,     // !Option:... (AutoSwitch starts the account list)
    Clear,      // !Clear:... (back to where the option found the file)
};

// Takes the text after the "!". Everything is lowered and trimmed first, so the names compared
// here must be in lower case: "Type:Oth A " becomes "oth a" and gives Register. A header that
// matches nothing gives List, so the records under an unknown header are passed over instead of
// being read as bonds.
Header header_of(std::string_view rest)
{
    const std::string h = lower(trim(rest));
    if (h.rfind("type:", 0) == 0) {
        const std::string t = trim(h.substr(5));
        if (t == "invst" || t == "port")
            return Header::Investment;
        if (t == "bank" || t == "cash" || t == "ccard" || t == "oth a" || t == "oth l" || t == "invoice")
            return Header::Register;
        if (t == "security")
            return Header::Securities;
        return Header::List;
    }
    if (h.rfind("option:", 0) == 0)
        return Header::Option;
    if (h.rfind("clear:", 0) == 0)
        return Header::Clear;
    return Header::List;
}

std::string key_of(std::string_view name)
{
    return lower(trim(name));
}

// NaN differs from itself, so without the isfinite test it would count as a fraction.
bool has_fraction(double v)
{
    return std::isfinite(v) && std::floor(v) != v;
}

} // namespace

bool is_purchase_action(std::string_view action)
{
    const std::string a = key_of(action);
    return a == "buy" || a == "buyx" || a == "shrsin";
}

bool is_stock_or_fund(std::string_view security_type)
{
    const std::string t = key_of(security_type);
    return t.find("stock") != std::string::npos || t.find("fund") != std::string::npos || t == "etf";
}

QifReader::QifReader(std::string text, int last_offered_year)
    : text_(std::move(text)), last_offered_year_(last_offered_year)
{
    // The lines are views into text_, which must stay unchanged as long as lines_ is in use.
    lines_ = split_lines(text_);
    scan();
}

// Follows the sections by the same rules as read_header(). The two must agree, or dates and types
// would be gathered under headers that next() treats differently.
void QifReader::scan()
{
    Header section = Header::Investment;
    Header before_option = Header::Investment;
    std::string name, symbol, type;
    // Stores the type under both the name and the symbol, since a "Y" line may give either. A
    // later entry with the same key replaces the earlier one. The three strings are cleared even
    // when there is no type, so that nothing carries over into the next security.
    auto end_security = [&] {
        if (!type.empty()) {
            if (!name.empty())
                security_types_[key_of(name)] = type;
            if (!symbol.empty())
                security_types_[key_of(symbol)] = type;
        }
        name.clear();
        symbol.clear();
        type.clear();
    };
    for (std::string_view line : lines_) {
        if (line.empty())
            continue;
        if (line[0] == '!') {
            // A security cut off by a header without its "^" is still stored, before the section
            // changes.
            end_security();
            const Header h = header_of(line.substr(1));
            if (h == Header::Option)
                before_option = section, section = Header::List;
            else if (h == Header::Clear)
                section = before_option;
            else
                section = h;
            continue;
        }
        if (section == Header::Securities) {
            const std::string value = trim(decode_line(line.substr(1)));
            switch (line[0]) {
            case '^':
                end_security();
                break;
            case 'N':
                name = value;
                break;
            case 'S':
                symbol = value;
                break;
            case 'T':
                type = value;
                break;
            default:
                break;
            }
        } else if ((section == Header::Investment || section == Header::Register) && line[0] == 'D') {
            // Register dates count as evidence too, although their records give no bonds: one file
            // is taken to write all its dot dates the same way.
            const std::string text = trim(decode_line(line.substr(1)));
            if (auto d = split_qif_date(text, last_offered_year_);
                d && !d->year_first && d->separator == '.') {
                // One date settles it for the whole file: "05.13.1995" cannot have 13 as its
                // month, so under Auto "05.06.1995" is then read as May instead of June.
                if (d->second > 12)
                    dot_second_over_12_ = true;
                if (first_dot_date_.empty())
                    first_dot_date_ = text;
            }
        }
    }
}

bool QifReader::day_first(const QifDateParts &d) const
{
    switch (order_) {
    case DateOrder::MonthFirst:
        return false;
    case DateOrder::DayFirst:
        return true;
    case DateOrder::Auto:
        break;
    }
    // Reached only under Auto. A separator other than a dot means month first.
    return d.separator == '.' && !dot_second_over_12_;
}

void QifReader::read_header(std::string_view rest)
{
    switch (header_of(rest)) {
    case Header::Investment:
        section_ = Section::Investment;
        break;
    case Header::Option:
        section_before_option_ = section_;
        section_ = Section::Other;
        break;
    case Header::Clear:
        section_ = section_before_option_;
        break;
    case Header::Register:
    case Header::Securities:
    case Header::List:
        section_ = Section::Other;
        break;
    }
}

QifReader::Step QifReader::next(ImportItem &item, std::size_t limit)
{
    while (next_line_ < lines_.size()) {
        // The limit is a line index in the file, not a count of lines for this call. Stopping here
        // keeps the half-read record in record_, and the next call goes on from the same line.
        if (next_line_ >= limit)
            return Step::Budget;
        const std::string_view line = lines_[next_line_++];
        if (line.empty())
            continue;
        const char code = line[0];
        if (code == '^') {
            if (end_record(item))
                return Step::Item;
            continue;
        }
        if (code == '!') {
            // A header starts a new section: a record it cuts off ends with it.
            const bool gave = end_record(item);
            read_header(line.substr(1));
            if (gave)
                return Step::Item;
            continue;
        }
        // Set in every section, so that a record outside the investment sections still gives an
        // item to count at its "^", though none of its values are kept.
        record_.any = true;
        if (section_ != Section::Investment)
            continue;
        std::string value = trim(decode_line(line.substr(1)));
        switch (code) {
        case 'D':
            // Keeps the "D" in front, because a refused date is shown as the whole line. Code that
            // needs the date itself drops the first character.
            record_.date_line = trim_right(decode_line(line));
            break;
        case 'N':
            record_.action = std::move(value);
            // An "N" line with nothing after it counts as no action, so the record is treated like
            // one of the program's own.
            record_.has_action = !record_.action.empty();
            break;
        case 'Y':
            record_.security = std::move(value);
            break;
        case 'I':
            record_.price = std::move(value);
            break;
        case 'Q':
            record_.quantity = std::move(value);
            break;
        case 'T':
            record_.total = std::move(value);
            record_.has_total = true;
            break;
        case 'O':
            record_.commission = std::move(value);
            record_.has_commission = true;
            break;
        default:
            break;
        }
    }
    // A record the input ends inside ends with it.
    if (!ended_) {
        // The last record is closed once. If it gives an item, the call after that goes straight
        // to End.
        ended_ = true;
        if (end_record(item))
            return Step::Item;
    }
    return Step::End;
}

bool QifReader::end_record(ImportItem &item)
{
    // record_ is emptied before any return, so the next record starts clean whatever becomes of
    // this one. A "^" with no lines before it gives nothing.
    Record r = std::move(record_);
    record_ = Record{};
    if (!r.any)
        return false;
    if (section_ != Section::Investment) {
        item = ImportItem{ImportItem::Kind::SkippedQuietly, {}, {}, {}};
        return true;
    }
    return investment_item(r, item);
}

bool QifReader::investment_item(const Record &r, ImportItem &item)
{
    // The record as the file has it, for a record that is not a bond or cannot be read.
    auto as_written = [&] {
        // Builds one line such as "NSell YAcme I25 Q2", leaving out absent fields. An empty "T"
        // line still shows as a bare T, because has_total records that the line was there.
        std::string t;
        auto add = [&](char code, const std::string &v, bool present) {
            if (!present)
                return;
            if (!t.empty())
                t += ' ';
            t += code;
            t += v;
        };
        add('D', r.date_line.empty() ? std::string() : trim(r.date_line.substr(1)), !r.date_line.empty());
        add('N', r.action, r.has_action);
        add('Y', r.security, !r.security.empty());
        add('I', r.price, !r.price.empty());
        add('Q', r.quantity, !r.quantity.empty());
        add('T', r.total, r.has_total);
        return t;
    };
    auto skipped = [&](std::string why) {
        item = ImportItem{ImportItem::Kind::Skipped, {}, as_written(), "Skipped: " + std::move(why)};
        return true;
    };
    auto refused = [&](std::string line_in, std::string why) {
        item = ImportItem{ImportItem::Kind::Refused, {}, std::move(line_in), std::move(why)};
        return true;
    };

    // Tested before the fields are checked, so a sale or a dividend with no price is skipped and
    // not refused as incomplete.
    if (r.has_action && !is_purchase_action(r.action))
        return skipped(r.action + " is not a bond purchase");
    if (auto t = security_types_.find(key_of(r.security));
        !r.security.empty() && t != security_types_.end() && is_stock_or_fund(t->second))
        return skipped(r.security + " is a " + t->second + " in the file's list of securities, not a bond");
    const double price = qif_number(r.price);
    const double quantity = qif_number(r.quantity);
    if (has_fraction(quantity))
        return skipped("a quantity of " + r.quantity + " is shares, not bonds");

    ParsedBond b;
    b.serial = r.security;
    if (!r.date_line.empty()) {
        const std::string text = trim(r.date_line.substr(1));
        const auto parts = split_qif_date(text, last_offered_year_);
        const bool dmy = parts && day_first(*parts);
        const auto d = parts ? qif_date_of(*parts, dmy) : std::nullopt;
        if (!d)
            return refused(r.date_line, import_msg::invalid_date);
        b.issue_month = d->month;
        b.issue_year = d->year;
        // Keeps the first dot date that could be read, along with the order used for it, so the
        // finishing message reports what was done even if the order is changed later.
        if (!parts->year_first && parts->separator == '.' && dot_example_.empty()) {
            dot_example_ = text;
            dot_example_date_ = *d;
            dots_read_day_first_ = dmy;
        }
    }
    // A price or quantity of zero counts as missing.
    const bool complete =
        !b.serial.empty() && b.issue_month != 0 && b.issue_year != 0 && price != 0 && quantity != 0;
    if (!complete) {
        // The program's own kind of record is passed over without a word when a field is
        // missing; a purchase another program wrote is a bond the user expects, so it is refused.
        if (!r.has_action)
            return false;
        return refused(as_written(), import_msg::missing_fields);
    }
    // One cent of difference is allowed for rounding. With price 25, quantity 2 and commission 5,
    // the product is 5000 cents and 5500 with the commission, so totals of 50.01 and 55.00 pass
    // and 50.02 is refused.
    if (r.has_total) {
        // Cents of price x quantity, and with the commission added when the record has one.
        const double total = std::fabs(qif_number(r.total));
        const double product = std::fabs(price * quantity);
        auto cents = [](double v) {
            // The bound keeps the cents within a long long. The amounts passed in are not
            // negative, so -1 can only mean one that is not finite or too large.
            return std::isfinite(v) && std::fabs(v) < 1e15 ? std::llround(v * 100) : -1;
        };
        const long long t = cents(total);
        const long long pq = cents(product);
        const long long with_commission =
            r.has_commission ? cents(product + std::fabs(qif_number(r.commission))) : pq;
        if (t < 0 || pq < 0 || (std::llabs(t - pq) > 1 && std::llabs(t - with_commission) > 1))
            return refused(as_written(), "Total " + format_plain(t < 0 ? 0 : t) +
                                             " disagrees with price x quantity " +
                                             format_plain(pq < 0 ? 0 : pq));
    }
    b.cost = std::fabs(price * quantity);
    // The denomination is twice the price paid, and the whole record becomes a single bond: 2 at
    // 25 cost 50 and give a denomination of 100.
    const double denom = std::nearbyint(price * quantity * 2);
    // A product beyond any int keeps no meaning; it is refused as a denomination that does not exist.
    b.denom = std::isfinite(denom) && std::fabs(denom) < 1e9 ? static_cast<int>(denom) : -1;
    item = ImportItem{ImportItem::Kind::Record, b, qif_record_text(b), {}};
    return true;
}

std::string QifReader::preview_note() const
{
    if (first_dot_date_.empty())
        return {};
    // Worked out afresh on each call with the order now set, so the note changes when another
    // order is chosen. A date that does not fit that order shows the invalid date message in place
    // of a month.
    const auto parts = split_qif_date(first_dot_date_, last_offered_year_);
    const bool dmy = parts && day_first(*parts);
    const auto d = parts ? qif_date_of(*parts, dmy) : std::nullopt;
    return std::string("Dates with dots will be read ") + (dmy ? "day" : "month") + " first (" +
           first_dot_date_ + ": " +
           (d ? month_year_text({d->year, d->month}) : std::string(import_msg::invalid_date)) +
           "); choose Dates if the file means otherwise.";
}

std::string QifReader::finishing_note() const
{
    if (dot_example_.empty())
        return {};
    return std::string("Dates with dots read ") + (dots_read_day_first_ ? "day" : "month") + " first (" +
           dot_example_ + ": " + month_year_text({dot_example_date_.year, dot_example_date_.month}) + ").";
}

std::unique_ptr<ImportReader> make_qif_reader(std::string text, int last_offered_year)
{
    return std::make_unique<QifReader>(std::move(text), last_offered_year);
}

} // namespace ee::exchange
