#include "exchange/import_run.h"

#include "core/bond_append.h"
#include "core/bond_file.h"
#include "core/file_io.h"
#include "core/text.h"
#include "exchange/gbonds_inventory.h"

#include <cmath>

namespace ee::exchange {

namespace {

Submission refused(const char *message)
{
    return {Verdict::Rejected, message};
}

// The series of a bond the run submits: set by the run before it submits.
Series series_of(const ParsedBond &b)
{
    return b.series.value_or(Series::EE);
}

// A Series EE issue year from 1980; another series' from its first to its last; none
// after the last year offered.
bool year_offered(const Program &p, const ParsedBond &b)
{
    const Series s = series_of(b);
    if (b.issue_year > p.last_offered_year)
        return false;
    if (s == Series::EE)
        return b.issue_year >= kFirstIssueYear;
    const SeriesFacts &f = series_facts(s);
    return b.issue_year >= f.first_issue.year && (!f.last_issue || b.issue_year <= f.last_issue->year);
}

// A bond may have its denomination when the issue date allows it and its series was printed
// in it: a QIF price and quantity can give any number. A Series I, Series E or savings note
// bond must also have been sold in its issue month.
bool denomination_allowed(const ParsedBond &b)
{
    const Series s = series_of(b);
    if (s == Series::EE)
        return denomination_valid(b.issue_year, b.denom) && denomination_option(b.denom) >= 0;
    return series_denomination(s, b.denom) && issued_in(s, {b.issue_year, b.issue_month});
}

Submission accept(Program &p, const ParsedBond &b, const std::string &serial)
{
    Bond bond;
    bond.series = series_of(b);
    bond.serial = serial;
    bond.denom = b.denom;
    bond.issue_month = b.issue_month;
    bond.issue_year = b.issue_year;
    bond.owner = "00";
    // Put on the disk by the run, once per batch, before the batch is reported. An import
    // leaves the latest bond, which the presets of ADD follow, as it was.
    AppendResult r = append_new_bond(p, std::move(bond), Sync::Later, LatestIssue::Kept);
    if (!r.status)
        return {Verdict::WriteFailed, r.status.message()};
    return {Verdict::Added, import_msg::added};
}

} // namespace

Submission submit_ascii(Program &p, const ParsedBond &b)
{
    if (!b.complete())
        return refused(import_msg::missing_fields);
    const std::string serial = serial_field(b.serial);
    if (!fits_1252(b.serial))
        return refused(import_msg::invalid_serial_chars);
    if (p.bonds.serial_in_use(serial))
        return refused(import_msg::duplicate);
    if (!year_offered(p, b))
        return refused(import_msg::invalid_year);
    if (!denomination_allowed(b))
        return refused(import_msg::invalid_bond);
    return accept(p, b, serial);
}

Submission submit_qif(Program &p, const ParsedBond &b)
{
    if (!year_offered(p, b))
        return refused(import_msg::invalid_year);
    if (!denomination_allowed(b))
        return refused(import_msg::invalid_bond);
    const std::string serial = serial_field(b.serial);
    if (!fits_1252(b.serial))
        return refused(import_msg::invalid_serial_chars);
    if (p.bonds.serial_in_use(serial))
        return refused(import_msg::duplicate);
    return accept(p, b, serial);
}

std::string finishing_message(int added, int rejected, int skipped, const std::string &skipped_reason,
                              const std::string &note)
{
    std::string m = "End of file.  Import complete.     Records added = " + str_signed(added) +
                    "                   Records rejected = " + str_signed(rejected);
    if (skipped > 0)
        m += "                   Records skipped = " + str_signed(skipped) + " " + skipped_reason;
    if (!note.empty())
        m += "     " + note;
    return m;
}

Status ImportRun::open(const std::filesystem::path &file)
{
    // One read: a directory or another non-file is refused by its type, a file too large
    // unread.
    auto text = read_whole_file(file, kMaxImportBytes, "a list of bonds");
    if (!text)
        return text.status();
    const InputKind kind = input_format_of(file.filename().string(), *text).kind;
    return open_text(std::move(*text), kind);
}

Status ImportRun::open_text(std::string text, InputKind kind)
{
    close();
    auto reader = input_format(kind).make(std::move(text), p_.last_offered_year);
    if (Status st = reader->readable(); !st)
        return st;
    kind_ = kind;
    reader_ = std::move(reader);
    reader_->set_date_order(date_order_);
    open_ = true;
    return Status::ok();
}

void ImportRun::set_date_order(DateOrder order)
{
    date_order_ = order;
    if (reader_)
        reader_->set_date_order(order);
}

void ImportRun::close()
{
    open_ = false;
    kind_ = InputKind::Ascii;
    finished_ = false;
    failed_ = false;
    reader_.reset();
    nonstop_mode = false;
    records_added = 0;
    records_rejected = 0;
    records_skipped = 0;
    line_in_.clear();
    message_.clear();
    batch_added_ = 0;
    batch_events_.clear();
}

bool ImportRun::take(const Submission &s)
{
    if (s.verdict == Verdict::WriteFailed) {
        failed_ = true;
        message_ = s.message;
        return false;
    }
    message_ = s.message;
    const bool added = s.verdict == Verdict::Added;
    if (added) {
        ++records_added;
        ++batch_added_;
    } else {
        ++records_rejected;
    }
    if (on_record)
        batch_events_.push_back(RecordEvent{line_in_, message_, added, false});
    return added || nonstop_mode;
}

bool ImportRun::take(const ImportItem &item)
{
    switch (item.kind) {
    case ImportItem::Kind::SkippedQuietly:
        ++records_skipped;
        return true;
    case ImportItem::Kind::Skipped:
        ++records_skipped;
        line_in_ = item.line_in;
        message_ = item.message;
        if (on_record)
            batch_events_.push_back(RecordEvent{line_in_, message_, false, true});
        return true;
    case ImportItem::Kind::Refused:
        line_in_ = item.line_in;
        return take(refused(item.message.c_str()));
    case ImportItem::Kind::Ascii: {
        line_in_ = item.line_in;
        // The series first: its denominations and years decide what the tokens stand for.
        const Series s = series_of_ascii_line(item.line_in, series_);
        ParsedBond b = parse_ascii_line(item.line_in, p_.last_offered_year, s);
        b.series = s;
        return take(submit_ascii(p_, b));
    }
    case ImportItem::Kind::Record: {
        line_in_ = item.line_in;
        ParsedBond b = item.bond;
        b.series = import_series(b, series_);
        // What was paid is the series' share of the face value, to the cent; any other sum
        // is no bond of the series.
        if (*b.series != Series::EE && b.cost > 0) {
            const int percent = series_facts(*b.series).price_percent;
            const double face = std::nearbyint(b.cost * 100.0 / percent);
            const bool whole = std::isfinite(face) && face < 1e9 &&
                               std::llround(b.cost * 100.0) == static_cast<long long>(face) * percent;
            b.denom = whole ? static_cast<int>(face) : -1;
            line_in_ = qif_record_text(b);
        }
        return take(submit_qif(p_, b));
    }
    }
    return true;
}

bool ImportRun::commit_batch()
{
    const int added = batch_added_;
    batch_added_ = 0;
    std::vector<RecordEvent> events = std::move(batch_events_);
    batch_events_.clear();
    if (added > 0 && p_.bond_file) {
        if (Status st = p_.bond_file->sync(); !st) {
            // Nothing of the batch is claimed: its bonds may not be on the disk.
            records_added -= added;
            failed_ = true;
            finished_ = false;
            message_ = st.message() + " The last " + std::to_string(added) +
                       (added == 1 ? " bond" : " bonds") + " read may not be in " + p_.bond_file_name + ".";
            return false;
        }
    }
    if (on_record)
        for (const RecordEvent &e : events)
            on_record(e);
    return true;
}

ImportRun::Stop ImportRun::run(std::size_t max_lines)
{
    const Stop stop = run_lines(max_lines);
    if (!commit_batch())
        return Stop::Failed;
    return stop;
}

ImportRun::Stop ImportRun::run_lines(std::size_t max_lines)
{
    if (!open_ || failed_)
        return failed_ ? Stop::Failed : Stop::Finished;
    if (finished_)
        return Stop::Finished;
    const std::size_t start = reader_->position();
    constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();
    const std::size_t limit = max_lines > kNoLimit - start ? kNoLimit : start + max_lines;
    for (;;) {
        ImportItem item;
        switch (reader_->next(item, limit)) {
        case ImportReader::Step::Budget:
            return Stop::Budget;
        case ImportReader::Step::End:
            finished_ = true;
            nonstop_mode = false;
            message_ = finishing_message(records_added, records_rejected, records_skipped,
                                         reader_->skipped_reason(), reader_->finishing_note());
            return Stop::Finished;
        case ImportReader::Step::Item:
            if (!take(item))
                return failed_ ? Stop::Failed : Stop::Paused;
            break;
        }
    }
}

} // namespace ee::exchange
