#include "exchange/import_run.h"

#include "core/bond_append.h"
#include "core/file_io.h"
#include "core/bond_file.h"
#include "core/text.h"
#include "exchange/gbonds_inventory.h"

#include <cmath>

namespace ee::exchange {

namespace {

Submission refused(const char *message)
{
    return {Verdict::Rejected, message};
}

bool year_offered(const Program &p, int year)
{
    return year >= kFirstIssueYear && year <= p.last_offered_year;
}

// A bond may have its denomination when the issue date allows it and it is one of the
// eight that exist: a QIF price and quantity can give any number.
bool denomination_allowed(const ParsedBond &b)
{
    return denomination_valid(b.issue_year, b.denom) && denomination_option(b.denom) >= 0;
}

Submission accept(Program &p, const ParsedBond &b, const std::string &serial)
{
    Bond bond;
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
    if (!year_offered(p, b.issue_year))
        return refused(import_msg::invalid_year);
    if (!denomination_allowed(b))
        return refused(import_msg::invalid_bond);
    return accept(p, b, serial);
}

Submission submit_qif(Program &p, const ParsedBond &b)
{
    if (!year_offered(p, b.issue_year))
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
    case ImportItem::Kind::Ascii:
        line_in_ = item.line_in;
        return take(submit_ascii(p_, item.bond));
    case ImportItem::Kind::Record:
        line_in_ = item.line_in;
        return take(submit_qif(p_, item.bond));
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
    const std::size_t limit = max_lines > std::numeric_limits<std::size_t>::max() - start ? max_lines : start + max_lines;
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
