/*
 * Turns the program's bond list into text rows that can be sorted, filtered and totalled. build
 * makes each row once, with its cell texts, sort keys and lower-case search string. After that
 * sort replaces order_ and filter replaces filter_, and both end in apply, which derives shown_
 * from the two. totals and text go through shown_, so they follow the current filter and order.
 * rows_ and haystack_ share one index and stay as build left them, which is why order_ and shown_
 * can hold plain row numbers.
 */
#include "reports/inventory.h"

#include "core/accrual_value.h"
#include "core/calendar.h"
#include "core/text.h"
#include "core/valuation.h"

#include <algorithm>
#include <unordered_map>

namespace ee::reports {

namespace {

// In the order of InventoryColumn, whose value is the index here. column_name makes its names from
// these too, so a changed heading also changes the name that column_named accepts.
constexpr std::array<const char *, kInventoryColumns> kHeadings{
    "Serial", "Series", "Denom", "Issued", "Value", "Interest", "Yield %", "Next accrual", "Final maturity",
    "Notes", "Owner"};

// Puts months on one scale: December 1999 (1999 * 12 + 12 = 24000) comes just before January 2000
// (24001).
std::int64_t month_key(YearMonth m)
{
    return std::int64_t(m.year) * 12 + m.month;
}

// Folds A to Z only; other bytes stay as they are, so an accented capital does not match its small
// letter.
std::string lower_ascii(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// What bonds of one series, issue month, year and denomination share this month.
struct Shared {
    BondValue value;
    std::optional<int> yield;
    Accrual next;
};

// A code of exactly two digits is an index into the owner table: "07" gives the name of entry 7 if
// the table reaches that far. Any other code, or a number past the end, is shown as the trimmed
// code itself.
std::string owner_text(const Program &p, const Bond &b)
{
    const std::string code = trim(b.owner);
    if (code.size() == 2 && code[0] >= '0' && code[0] <= '9' && code[1] >= '0' && code[1] <= '9') {
        const int n = (code[0] - '0') * 10 + (code[1] - '0');
        if (n < p.owners.owner_count())
            return trim(p.owners.owner[static_cast<std::size_t>(n)].name);
    }
    return code;
}

// A sale replaces all other notes. Otherwise those that apply are joined, as in "not yet payable,
// under five years", with the reason last when there is no value.
std::string notes_of(const Bond &b, const BondValue &v)
{
    if (b.sold())
        return "sold " + month_year_text({b.sell_year, b.sell_month});
    std::string n;
    auto add = [&n](const char *note) { n += (n.empty() ? "" : ", ") + std::string(note); };
    if (v.stopped_earning)
        add("stopped earning");
    if (v.not_yet_payable)
        add("not yet payable");
    if (v.under_five_years)
        add("under five years");
    if (!v.has_value() && !b.sold())
        add(no_value_text(v));
    return n;
}

} // namespace

const char *Inventory::heading(InventoryColumn c)
{
    return kHeadings[static_cast<std::size_t>(c)];
}

std::string Inventory::column_name(InventoryColumn c)
{
    std::string n = lower_ascii(heading(c));
    // The general rule below would make "yield-%" of this heading.
    if (c == InventoryColumn::Yield)
        return "yield";
    std::replace(n.begin(), n.end(), ' ', '-');
    return n;
}

std::optional<InventoryColumn> Inventory::column_named(std::string_view name)
{
    // Both sides are in lower case, so "Final-Maturity" finds FinalMaturity.
    for (std::size_t i = 0; i < kInventoryColumns; ++i)
        if (column_name(InventoryColumn(i)) == lower_ascii(name))
            return InventoryColumn(i);
    return std::nullopt;
}

Inventory Inventory::build(const Program &p)
{
    Inventory inv;
    const YearMonth month{p.today.year, p.today.month};
    const Valuer valuer(value_tables(p));
    std::unordered_map<std::uint64_t, Shared> shared;
    const auto &all = p.bonds.all();
    inv.rows_.reserve(all.size());
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        const Bond &b = all[static_cast<std::size_t>(i)];
        if (b.deleted())
            continue;
        // Bonds with equal keys are valued once: try_emplace inserts for the first one, which runs
        // the valuer, and later ones reuse its result.
        auto [at, fresh] = shared.try_emplace(same_value_key(b));
        Shared &s = at->second;
        if (fresh) {
            s.value = valuer.value({b, month, ValueBasis::Now});
            s.yield = yield_of(b, s.value);
            s.next = valuer.next_accrual(b, month);
        }
        InventoryRow r;
        // The place in the full list, deleted bonds included: if bond 1 is deleted, bond 2 becomes
        // row 1 but keeps index 2.
        r.bond_index = i;
        // Columns sorted by their text leave the key at 0, since sort does not read it for them.
        auto set = [&r](InventoryColumn c, std::string text, std::int64_t key = 0) {
            r.text[static_cast<std::size_t>(c)] = std::move(text);
            r.key[static_cast<std::size_t>(c)] = key;
        };
        const YearMonth issue{b.issue_year, b.issue_month};
        const YearMonth final_month = final_maturity(b);
        set(InventoryColumn::Serial, trim_right(b.serial));
        set(InventoryColumn::Series, std::string(series_name(b.series)), static_cast<int>(b.series));
        set(InventoryColumn::Denomination, "$" + with_thousands(b.denom), b.denom);
        set(InventoryColumn::Issue, month_year_text(issue), month_key(issue));
        set(InventoryColumn::FinalMaturity, month_year_text(final_month), month_key(final_month));
        set(InventoryColumn::Owner, owner_text(p, b));
        set(InventoryColumn::Notes, notes_of(b, s.value));
        // The keys of a sold bond lie at the ends of the scale: INT64_MIN sorts below the
        // INT32_MIN of an unsold bond without a yield, and INT64_MAX after every month. has_value
        // stays false, which keeps the bond out of the totals.
        if (b.sold()) {
            // Its value is what it was cashed for: shown in its sale, not in this month's total.
            set(InventoryColumn::Value, "", -1);
            set(InventoryColumn::Interest, "", -1);
            set(InventoryColumn::Yield, "", INT64_MIN);
            set(InventoryColumn::NextAccrual, "", INT64_MAX);
        } else {
            r.has_value = s.value.has_value();
            r.value = s.value.value;
            r.interest = s.value.interest;
            set(InventoryColumn::Value, r.has_value ? format_grouped_dollars(r.value) : no_value_text(s.value),
                r.has_value ? r.value : -1);
            set(InventoryColumn::Interest, r.has_value ? format_grouped_dollars(r.interest) : "",
                r.has_value ? r.interest : -1);
            set(InventoryColumn::Yield, yield_text(s.yield), s.yield.value_or(INT32_MIN));
            // The same key as a sold bond's, so ascending order lists both after the bonds that
            // still have an accrual to come.
            if (s.next.how == NextAccrual::Stopped)
                set(InventoryColumn::NextAccrual, "-", INT64_MAX);
            else
                set(InventoryColumn::NextAccrual, month_year_text(s.next.month), month_key(s.next.month));
        }
        // Must run before the row is moved from, and once per row, so that the indexes match
        // rows_. The line breaks keep a filter from matching across the end of a serial and the
        // start of an owner.
        inv.haystack_.push_back(lower_ascii(r.text[0] + "\n" + r.text[static_cast<std::size_t>(InventoryColumn::Owner)] +
                                            "\n" + r.text[static_cast<std::size_t>(InventoryColumn::Notes)]));
        inv.rows_.push_back(std::move(r));
    }
    inv.order_.resize(inv.rows_.size());
    for (std::size_t i = 0; i < inv.order_.size(); ++i)
        inv.order_[i] = static_cast<int>(i);
    inv.apply();
    return inv;
}

void Inventory::filter(std::string_view text)
{
    // A filter of blanks trims to nothing and so shows every row.
    filter_ = lower_ascii(trim(std::string(text)));
    apply();
}

void Inventory::sort(InventoryColumn c, bool ascending)
{
    const std::size_t k = static_cast<std::size_t>(c);
    const bool by_text = c == InventoryColumn::Serial || c == InventoryColumn::Notes || c == InventoryColumn::Owner;
    // Starts from file order, not from the last sort, so the stable sort leaves ties in file
    // order. That holds for descending too, because it tests cmp > 0 instead of reversing an
    // ascending result.
    std::vector<int> order(rows_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const InventoryRow &x = rows_[static_cast<std::size_t>(a)];
        const InventoryRow &y = rows_[static_cast<std::size_t>(b)];
        const int cmp = by_text ? x.text[k].compare(y.text[k]) : (x.key[k] < y.key[k] ? -1 : x.key[k] > y.key[k]);
        return ascending ? cmp < 0 : cmp > 0;
    });
    order_ = std::move(order);
    apply();
}

void Inventory::apply()
{
    shown_.clear();
    shown_.reserve(order_.size());
    // Walking order_ keeps the sort order in what is shown; haystack_ is indexed by row number,
    // not by place.
    for (int i : order_)
        if (filter_.empty() || haystack_[static_cast<std::size_t>(i)].find(filter_) != std::string::npos)
            shown_.push_back(i);
}

InventoryTotals Inventory::totals() const
{
    InventoryTotals t;
    t.bonds = static_cast<int>(shown_.size());
    for (int i : shown_) {
        const InventoryRow &r = rows_[static_cast<std::size_t>(i)];
        // Such a row still counts in bonds: 15 rows shown with 2 of them sold give at most 13
        // valued.
        if (!r.has_value)
            continue;
        ++t.valued;
        t.value = add_cents(t.value, r.value);
        t.interest = add_cents(t.interest, r.interest);
    }
    t.text = with_thousands(t.bonds) + (t.bonds == 1 ? " bond" : " bonds") + " shown  Value " +
             format_grouped_dollars(t.value) + "  Interest " + format_grouped_dollars(t.interest);
    return t;
}

std::string Inventory::text(bool csv) const
{
    std::vector<int> all(shown_.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    return text(csv, all);
}

// The heading line is written even when places is empty. Places count within shown_, so they hold
// only until the next sort or filter.
std::string Inventory::text(bool csv, const std::vector<int> &places) const
{
    std::string out;
    out.reserve((places.size() + 1) * 96);
    auto line = [&](auto cell) {
        for (std::size_t c = 0; c < kInventoryColumns; ++c) {
            if (c > 0)
                out += csv ? ',' : '\t';
            out += csv ? csv_field(cell(c)) : cell(c);
        }
        out += "\r\n";
    };
    line([](std::size_t c) { return std::string(kHeadings[c]); });
    for (int place : places)
        if (place >= 0 && place < static_cast<int>(shown_.size()))
            line([&](std::size_t c) { return shown_row(place).text[c]; });
    return out;
}

} // namespace ee::reports
