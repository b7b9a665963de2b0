/*
 * Holds the fixed rates being edited and writes those of the rates file back on request. Adding
 * and removing change only the copy in memory and mark it dirty; nothing reaches the disk before
 * save. The stamp taken when the file is read goes along with the save, so a file changed in
 * between is reported and not overwritten. While the file cannot be read the shipped rates are
 * shown, and every change and the save are refused.
 */
#include "tables/fixed_rates_edit.h"

#include "core/accrual_value.h"
#include "core/maturity.h"

#include <algorithm>

namespace ee {

namespace {

// Digits only, so a sign or a blank is refused. The limit of four characters keeps the value at
// 9999 or less, so the sum below cannot overflow.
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

// A period is named by its first issue month and covers six, hence the 5: May runs to October, and
// November to April of the next year.
std::string issue_months_text(IssuePeriod p)
{
    const YearMonth first{p.year, p.month};
    return month_year_text(first) + " - " + month_year_text(months_after(first, 5));
}

std::string rate_set_text(IssuePeriod p)
{
    return "The rate for bonds issued " + issue_months_text(p) + " is set. Choose Save to keep it.";
}

std::string rate_removed_text(IssuePeriod p)
{
    return "The rate of the rates file for bonds issued " + issue_months_text(p) +
           " is removed. Choose Save to keep the change.";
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
    // The stamp is taken before the file is loaded. A change that falls between the two then makes
    // the next save report it; in the other order it would be overwritten unnoticed.
    stamp_ = stamp_of(find_file_nocase(dir_, kFixedRatesFileName));
    auto loaded = load_fixed_rates(dir_);
    if (loaded) {
        rates_ = std::move(*loaded);
    } else {
        load_error_ = loaded.message();
        // Something to show while the file is unreadable. load_error_ is set as well, and the
        // messages that refuse a change quote it.
        rates_ = shipped_fixed_rates();
    }
}

std::string FixedRatesEdit::load_error_text() const
{
    std::string why = load_error_;
    // Adds the full stop only when it is missing, so that the advice starts a new sentence.
    if (!why.empty() && why.back() != '.')
        why += '.';
    return why + " Correct or remove the file, then open this window again.";
}

// row counts in the order of rows(), which walks the same list. A negative row, as for no
// selection, gives false.
bool FixedRatesEdit::removable(int row) const
{
    const auto &all = rates_.all();
    return editable() && row >= 0 && row < static_cast<int>(all.size()) &&
           all[static_cast<std::size_t>(row)].origin == RateOrigin::File;
}

std::vector<RateRow> FixedRatesEdit::rows() const
{
    std::vector<RateRow> out;
    out.reserve(rates_.all().size());
    for (const FixedRate &r : rates_.all()) {
        RateRow row;
        row.period = r.period;
        row.issue_months = issue_months_text(r.period);
        row.rate = format_rate(r.rate);
        row.extension = r.extension ? format_rate(*r.extension) : std::string();
        row.origin = r.origin == RateOrigin::File && r.line == 0 ? "added, not saved" : origin_text(r);
        out.push_back(std::move(row));
    }
    return out;
}

IssuePeriod FixedRatesEdit::proposed_period() const
{
    if (rates_.empty())
        return kFirstFixedRatePeriod;
    // The last rate is the latest one because the rates are kept in period order, so the proposal
    // continues the table.
    return next_period(rates_.all().back().period);
}

// Checks the entries one after another and returns the first complaint with the entry it concerns.
// The rates stay untouched until all of them have passed.
std::optional<EntryComplaint> FixedRatesEdit::add(std::string_view year_text, int month,
                                                  std::string_view rate_text, std::string_view extension_text)
{
    using Entry = EntryComplaint::Entry;
    if (!editable())
        return EntryComplaint{Entry::None,
                              "The rates file cannot be read, so no rate can be changed: " + load_error_};
    const int first_year = kFirstFixedRatePeriod.year;
    auto year = parse_year(year_text);
    if (!year || *year < first_year || *year > last_year_)
        return EntryComplaint{Entry::Year, "Enter the issue year of the period, " +
                                               std::to_string(first_year) + " to " +
                                               std::to_string(last_year_) + "."};
    if (month != 5 && month != 11)
        return EntryComplaint{Entry::Month, "Choose the first issue month of the period, MAY or NOV."};
    const IssuePeriod p{*year, month};
    // The check above compares years only, so a period that lies in the first year but before the
    // first period is caught here.
    if (p < kFirstFixedRatePeriod)
        return EntryComplaint{Entry::Month, "Fixed rates begin with bonds issued " +
                                                issue_months_text(kFirstFixedRatePeriod) + "."};
    auto rate = parse_rate(rate_text);
    if (!rate)
        return EntryComplaint{
            Entry::Rate,
            "Enter the rate as a percentage from 0 to 20 with at most two decimals, such as 2.70."};
    FixedRate r;
    r.period = p;
    r.rate = *rate;
    // Also applies when the period has a shipped rate: the entry now counts as one of the file, so
    // it is saved and can be removed again.
    r.origin = RateOrigin::File;
    // An empty text leaves the extension unset, which is not the same as an extension rate of 0.
    if (!extension_text.empty()) {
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
    const FixedRate *r = rates_.find(p);
    if (r == nullptr || r->origin != RateOrigin::File)
        return "The rate for bonds issued " + issue_months_text(p) +
               " is shipped with the program; only rates of the rates file can be removed.";
    rates_.remove(p);
    // A rate of the file may have stood in for a shipped one, which comes back here. Otherwise the
    // period is left without a rate.
    if (const FixedRate *shipped = shipped_fixed_rates().find(p))
        rates_.set(*shipped);
    dirty_ = true;
    return std::nullopt;
}

Status FixedRatesEdit::save()
{
    if (!editable())
        return Status::fail("The rates file cannot be read, so it is not overwritten: " + load_error_);
    ReplaceOptions opt;
    // The same stamp serves both ways: the save compares the file with it, then stores the new
    // file's stamp in it. Without the second part the next save from this window would take its
    // own file for a foreign change.
    opt.expect = stamp_;
    opt.written = &stamp_;
    opt.wrap = wrap;
    auto st = save_fixed_rates(dir_, rates_, opt);
    if (!st && st.cause() == Cause::Changed) {
        // Another window saved its rates since these were read: they are shown now, and
        // the change made here is to be made again.
        read();
        // read() has replaced the edited rates and the stamp, so nothing is left to save and the
        // next save compares with the new file.
        dirty_ = false;
        return st.reworded(std::string(kFixedRatesFileName) +
                           " was changed by another EeVault window since the rates were read: they have been "
                           "read again, and nothing was saved. Make the change again.");
    }
    // After any other failure the edits and the dirty mark remain, so the save can be tried again.
    if (!st)
        return st;
    // The file holds the rates of the file in period order, one per line.
    int line = 0;
    for (FixedRate r : rates_.all()) {
        if (r.origin != RateOrigin::File)
            continue;
        r.line = ++line;
        rates_.set(r);
    }
    dirty_ = false;
    return Status::ok();
}

} // namespace ee
