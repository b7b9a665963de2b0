/*
 * Holds the working copy of the fixed rates while the user edits them, and words the messages
 * shown about it. read loads the rates file and remembers its stamp; add and remove change only
 * the copy in memory and set dirty_; save writes the copy back if the file still matches the
 * stamp. When the file cannot be read, the shipped rates stand in and changes are refused. Rates
 * act on the kind in kind_, and a rate from the file can cover a shipped one for the same period.
 */
#include "tables/fixed_rates_edit.h"

#include "core/accrual_value.h"
#include "core/maturity.h"

#include <algorithm>

namespace ee {

namespace {

// Accepts one to four digits and nothing else, so signs and blanks fail and the sum cannot
// overflow an int. A short text such as "05" parses as 5 and is left to the range check in add.
std::optional<int> parse_year(std::string_view s)
{
    if (s.empty() || s.size() > 4 ||
        !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int y = 0;
    for (char c : s)
        y = y * 10 + (c - '0');
    return y;
}

} // namespace

std::string issue_months_text(IssuePeriod p)
{
    const YearMonth first{p.year, p.month};
    const YearMonth next{next_period(p).year, next_period(p).month};
    return month_year_text(first) + " - " + month_year_text(months_after(next, -1));
}

namespace {

// "the rate for bonds issued MAY 2005 - OCT 2005", "the Series I fixed rate for ...", "the
// inflation rate for half-years starting ...".
std::string rate_named(IssuePeriod p, RateKind kind)
{
    // The texts carry no article and no final stop, because callers put "The " in front and go on
    // with the sentence. The inflation text ends in a comma for that reason.
    switch (kind) {
    case RateKind::SeriesEE:
        break;
    case RateKind::SeriesI:
        return "Series I fixed rate for bonds issued " + issue_months_text(p);
    case RateKind::Inflation:
        return "inflation rate announced " + month_year_text({p.year, p.month}) +
               ", for Series I half-years starting " + issue_months_text(p) + ",";
    }
    return "rate for bonds issued " + issue_months_text(p);
}

} // namespace

std::string rate_set_text(IssuePeriod p, RateKind kind)
{
    return "The " + rate_named(p, kind) + " is set. Choose Save to keep it.";
}

std::string rate_removed_text(IssuePeriod p, RateKind kind)
{
    return "The " +
           std::string(kind == RateKind::SeriesEE
                           ? "rate of the rates file for bonds issued " + issue_months_text(p)
                           : rate_named(p, kind) + " of the rates file") +
           " is removed. Choose Save to keep the change.";
}

std::string kind_explanation(RateKind kind)
{
    switch (kind) {
    case RateKind::SeriesEE:
        break;
    case RateKind::SeriesI:
        return "Fixed rates of Series I bonds, from September 1998. Bonds issued from May to October earn "
               "the fixed rate announced that May, bonds issued from November to April the rate announced "
               "that November (the first rate was for September and October 1998).";
    case RateKind::Inflation:
        return "Semiannual inflation rates of Series I bonds, announced each May and November. A bond's "
               "half-year that starts from May to October earns by the rate announced that May, one that "
               "starts from November to April by the rate announced that November.";
    }
    return "Fixed rates of Series EE bonds issued from May 2005. Bonds issued from May to October earn the "
           "rate announced that May, bonds issued from November to April the rate announced that November.";
}

std::string rates_saved_text()
{
    return "The fixed rates are saved in " + std::string(kFixedRatesFileName) + ".";
}

FixedRatesEdit::FixedRatesEdit(std::filesystem::path program_dir, int last_year)
    : dir_(std::move(program_dir)), last_year_(last_year)
{
    read();
}

void FixedRatesEdit::read()
{
    load_error_.clear();
    // The stamp is taken before the rates are loaded. If the file changes in between, the stamp is
    // the older one and save notices the difference; in the other order that change could be
    // overwritten unnoticed.
    stamp_ = stamp_of(find_file_nocase(dir_, kFixedRatesFileName));
    auto loaded = load_fixed_rates(dir_);
    if (loaded) {
        rates_ = std::move(*loaded);
    } else {
        load_error_ = loaded.message();
        // The window still has rates to show, while load_error_ keeps the reason that the refusals
        // of add, remove and save quote.
        rates_ = shipped_fixed_rates();
    }
}

std::string FixedRatesEdit::load_error_text() const
{
    std::string why = load_error_;
    // Adds a full stop only where the message lacks one, so that the next sentence can follow.
    if (!why.empty() && why.back() != '.')
        why += '.';
    return why + " Correct or remove the file, then open this window again.";
}

// The row is an index into rates_shown(), the same order in which rows() lists them. A negative
// row, as when nothing is selected, is simply not removable.
bool FixedRatesEdit::removable(int row) const
{
    const auto &all = rates_shown();
    return editable() && row >= 0 && row < static_cast<int>(all.size()) &&
           all[static_cast<std::size_t>(row)].origin == RateOrigin::File;
}

std::vector<RateRow> FixedRatesEdit::rows() const
{
    std::vector<RateRow> out;
    out.reserve(rates_shown().size());
    for (const FixedRate &r : rates_shown()) {
        RateRow row;
        row.period = r.period;
        row.issue_months = issue_months_text(r.period);
        row.rate = r.kind == RateKind::Inflation ? format_signed_rate(r.rate) : format_rate(r.rate);
        row.extension = r.extension ? format_rate(*r.extension) : std::string();
        row.origin = r.origin == RateOrigin::File && r.line == 0 ? "added, not saved" : origin_text(r);
        out.push_back(std::move(row));
    }
    return out;
}

IssuePeriod FixedRatesEdit::proposed_period() const
{
    if (rates_shown().empty())
        return kind_ == RateKind::SeriesEE ? kFirstFixedRatePeriod : kFirstSeriesIPeriod;
    // Proposes the period after the last one shown, which takes the list to be in period order.
    return next_period(rates_shown().back().period);
}

// Checks the entries one after another and returns the first complaint, naming the entry it
// belongs to. Nothing is stored until every check has passed, so a refused entry leaves the rates
// and dirty_ unchanged.
std::optional<EntryComplaint> FixedRatesEdit::add(std::string_view year_text, int month,
                                                  std::string_view rate_text, std::string_view extension_text)
{
    using Entry = EntryComplaint::Entry;
    if (!editable())
        return EntryComplaint{Entry::None,
                              "The rates file cannot be read, so no rate can be changed: " + load_error_};
    // True for inflation rates as well, since they begin with the same first period and have no
    // extension rate.
    const bool series_i = kind_ != RateKind::SeriesEE;
    const IssuePeriod first = series_i ? kFirstSeriesIPeriod : kFirstFixedRatePeriod;
    auto year = parse_year(year_text);
    if (!year || *year < first.year || *year > last_year_)
        return EntryComplaint{
            Entry::Year, std::string(kind_ == RateKind::Inflation ? "Enter the year of the announcement, "
                                                                  : "Enter the issue year of the period, ") +
                             std::to_string(first.year) + " to " + std::to_string(last_year_) + "."};
    const IssuePeriod p{*year, month};
    if ((month != 5 && month != 11) && !(series_i && p == kFirstSeriesIPeriod))
        return EntryComplaint{Entry::Month, series_i
                                                ? "Choose the first month of the period, MAY or NOV (SEP "
                                                  "with 1998, the first)."
                                                : "Choose the first issue month of the period, MAY or NOV."};
    // The year check alone lets May 1998 through for Series I, as 1998 is the first year and May a
    // valid month; comparing the whole period refuses it.
    if (p < first)
        return EntryComplaint{Entry::Month, std::string(series_i ? "Series I rates" : "Fixed rates") +
                                                " begin with bonds issued " + issue_months_text(first) + "."};
    // Inflation rates can be negative, so they have a parser of their own that takes a sign.
    auto rate = kind_ == RateKind::Inflation ? parse_signed_rate(rate_text) : parse_rate(rate_text);
    if (!rate)
        return EntryComplaint{
            Entry::Rate, kind_ == RateKind::Inflation
                             ? "Enter the inflation rate as a percentage from -20 to 20 with at most two "
                               "decimals, such as 0.84 or -2.78."
                             : "Enter the rate as a percentage from 0 to 20 with at most two decimals, such "
                               "as 2.70."};
    FixedRate r;
    r.period = p;
    r.rate = *rate;
    r.origin = RateOrigin::File;
    r.kind = kind_;
    // An empty text leaves r.extension unset, which means no extension rate and is different from
    // a rate of 0.
    if (!extension_text.empty()) {
        if (series_i)
            return EntryComplaint{Entry::Extension,
                                  "Only Series EE rates have an extension rate; leave it empty."};
        auto ext = parse_rate(extension_text);
        if (!ext)
            return EntryComplaint{Entry::Extension,
                                  "Leave the extension rate empty, or enter it as a percentage "
                                  "from 0 to 20 with at most two decimals."};
        r.extension = *ext;
    }
    rates_.set(r);
    dirty_ = true;
    return std::nullopt;
}

std::optional<std::string> FixedRatesEdit::remove(IssuePeriod p)
{
    if (!editable())
        return "The rates file cannot be read, so no rate can be changed: " + load_error_;
    const FixedRate *r = rates_.find(p, kind_);
    if (r == nullptr || r->origin != RateOrigin::File)
        return "The " + rate_named(p, kind_) +
               " is shipped with the program; only rates of the rates file can be removed.";
    rates_.remove(p, kind_);
    // A rate of the file may have covered a shipped one. Putting the shipped rate back keeps the
    // period from being left without a rate until the next load.
    if (const FixedRate *shipped = shipped_fixed_rates().find(p, kind_))
        rates_.set(*shipped);
    dirty_ = true;
    return std::nullopt;
}

Status FixedRatesEdit::save()
{
    // After a failed read the copy holds only shipped rates, so writing it would destroy what the
    // unreadable file contains.
    if (!editable())
        return Status::fail("The rates file cannot be read, so it is not overwritten: " + load_error_);
    ReplaceOptions opt;
    // expect makes the save fail if the file no longer matches what was read. written points at
    // the same member, so after a successful save the next one compares with the file just
    // written.
    opt.expect = stamp_;
    opt.written = &stamp_;
    opt.wrap = wrap;
    auto st = save_fixed_rates(dir_, rates_, opt);
    // Still returned as a failure although the rates are fresh again, because the user's change is
    // gone. dirty_ is cleared since the copy now equals the file.
    if (!st && st.cause() == Cause::Changed) {
        // Another window saved its rates since these were read: they are shown now, and
        // the change made here is to be made again.
        read();
        dirty_ = false;
        return st.reworded(std::string(kFixedRatesFileName) +
                           " was changed by another EeVault window since the rates were read: they have been "
                           "read again, and nothing was saved. Make the change again.");
    }
    // On any other failure the changes and dirty_ stay as they are, so the user can try to save
    // again.
    if (!st)
        return st;
    // The file holds the rates of the file one per line, in the order of every_rate.
    int line = 0;
    for (FixedRate r : every_rate(rates_)) {
        if (r.origin != RateOrigin::File)
            continue;
        r.line = ++line;
        rates_.set(r);
    }
    dirty_ = false;
    return Status::ok();
}

} // namespace ee
