/*
 * Parses a whole GBonds inventory when the reader is built, then hands out one bond per call of
 * next, either as a Record for the run to check or as a Refused item with its reason. A failed
 * parse leaves the inventory empty and its message in refusal_, so readable() has to be asked
 * first: next alone would just report End. After construction only the index next_ changes.
 */
#include "exchange/gbonds_reader.h"

#include "core/text.h"

#include <cmath>
#include <cstdlib>

namespace ee::exchange {

namespace {

// The element as the file gives it, for a bond that is skipped or refused.
std::string element_text(const GBondsBond &b)
{
    std::string t = "<Bond";
    auto add = [&](const char *name, const std::string &v, bool has) {
        // An absent attribute is left out, while one present but empty still shows, as sn="".
        if (has)
            t += std::string(" ") + name + "=\"" + v + "\"";
    };
    add("series", b.series, b.has_series);
    add("idate", b.idate, b.has_idate);
    add("denom", b.denom, b.has_denom);
    add("sn", b.sn, b.has_sn);
    return t + "/>";
}

// A face value as GBonds writes it ("%.0f"), or -1 (no denomination) for anything else.
int denomination_of(const std::string &text)
{
    const std::string t = trim(text);
    if (t.empty() || t.size() > 12)
        return -1;
    char *end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // strtod stops at the first character it cannot use, so "100x" fails the end test; the finite
    // test refuses "inf" and "nan", and "50.5" differs from its floor. The 1e9 bound keeps the
    // cast within an int.
    if (end != t.c_str() + t.size() || !std::isfinite(v) || std::floor(v) != v || std::fabs(v) > 1e9)
        return -1;
    return static_cast<int>(v);
}

} // namespace

GBondsReader::GBondsReader(std::string text)
{
    auto inv = parse_gbonds_inventory(text);
    if (!inv) {
        refusal_ = inv.message();
        return;
    }
    inventory_ = std::move(*inv);
}

ImportReader::Step GBondsReader::next(ImportItem &item, std::size_t limit)
{
    // End is tested before Budget, so a finished reader says End whatever the limit. The limit is
    // a position, not a count: with five bonds and a limit of 2, two items come, then Budget until
    // a higher limit is passed.
    if (next_ >= inventory_.bonds.size())
        return Step::End;
    if (next_ >= limit)
        return Step::Budget;
    // The index moves on before the checks, so a refused bond counts in position() and is not
    // offered again.
    const GBondsBond &b = inventory_.bonds[next_++];
    const std::string as_written = element_text(b);
    const std::string series = upper(trim(b.series));
    if (!b.has_series || series.empty() || !b.has_idate || !b.has_denom || !b.has_sn || trim(b.sn).empty()) {
        item = ImportItem{ImportItem::Kind::Refused, {}, as_written, import_msg::missing_fields};
        return Step::Item;
    }
    // GBonds names the series as the Treasury does: EE, I, E, and S for a savings note.
    const std::optional<Series> known =
        series == "S" ? std::optional<Series>(Series::SN) : parse_series_name(series);
    // The literal text "SN" is refused even where parse_series_name knows it, since an inventory
    // writes savings notes as "S".
    if (!known || series == "SN") {
        item =
            ImportItem{ImportItem::Kind::Refused, {}, as_written, "Unknown series " + ee::quoted(b.series)};
        return Step::Item;
    }
    ParsedBond bond;
    bond.series = *known;
    bond.serial = trim(b.sn);
    if (!parse_gbonds_idate(b.idate, bond.issue_month, bond.issue_year)) {
        item = ImportItem{ImportItem::Kind::Refused, {}, as_written, import_msg::invalid_date};
        return Step::Item;
    }
    // An unreadable denomination does not refuse the bond here: it goes on as a Record with -1,
    // which ParsedBond::complete() counts as present, unlike 0.
    bond.denom = denomination_of(b.denom);
    item = ImportItem{ImportItem::Kind::Record, bond, qif_record_text(bond), {}};
    return Step::Item;
}

std::string GBondsReader::preview_note() const
{
    const std::size_t n = inventory_.bonds.size();
    const std::string count = std::to_string(n) + (n == 1 ? " bond." : " bonds.");
    if (inventory_.title.empty())
        return "It lists " + count;
    return "\"" + printable(inventory_.title) + "\" lists " + count;
}

// The year is not needed here; the parameter is there to fit MakeReader.
std::unique_ptr<ImportReader> make_gbonds_reader(std::string text, int)
{
    return std::make_unique<GBondsReader>(std::move(text));
}

} // namespace ee::exchange
