#include "exchange/import_run.h"

#include "core/bond_append.h"
#include "core/file_io.h"
#include "core/shared.h"
#include "core/text.h"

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

bool is_qif_name(std::string_view name)
{
    return name.size() >= 4 && upper(name.substr(name.size() - 4)) == ".QIF";
}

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

std::string finishing_message(int added, int rejected)
{
    return "End of file.  Import complete.     Records added = " + str_signed(added) +
           "                   Records rejected = " + str_signed(rejected);
}

Status ImportRun::open(const std::filesystem::path &file)
{
    // One read: a directory or another non-file is refused by its type, a file too large
    // unread.
    auto text = read_whole_file(file, kMaxImportBytes, "a list of bonds");
    if (!text)
        return text.status();
    open_text(std::move(*text), is_qif_name(file.filename().string()));
    return Status::ok();
}

void ImportRun::open_text(std::string text, bool qif)
{
    close();
    text_ = std::move(text);
    lines_ = split_lines(text_);
    qif_ = qif;
    open_ = true;
}

void ImportRun::close()
{
    open_ = false;
    qif_ = false;
    finished_ = false;
    failed_ = false;
    text_.clear();
    lines_.clear();
    next_line_ = 0;
    nonstop_mode = false;
    records_added = 0;
    records_rejected = 0;
    line_in_.clear();
    message_.clear();
    batch_added_ = 0;
    batch_events_.clear();
    reset_record();
}

void ImportRun::reset_record()
{
    record_ = ParsedBond{};
    price_ = 0;
    quantity_ = 0;
    has_values_ = false;
    bad_date_line_.clear();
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
        batch_events_.push_back(RecordEvent{line_in_, message_, added});
    return added || nonstop_mode;
}

bool ImportRun::end_qif_record()
{
    if (!bad_date_line_.empty()) {
        line_in_ = bad_date_line_;
        reset_record();
        return take(refused(import_msg::invalid_date));
    }
    // Values are cleared at every record end, so a record skipped for a missing field
    // passes nothing on to the next one.
    const bool complete = !record_.serial.empty() && record_.issue_month != 0 && record_.issue_year != 0 &&
                          price_ != 0 && quantity_ != 0;
    if (!complete) {
        reset_record();
        return true;
    }
    ParsedBond b = record_;
    const double denom = std::nearbyint(price_ * quantity_ * 2);
    // A product beyond any int keeps no meaning; it is refused as a denomination that does not exist.
    b.denom = std::isfinite(denom) && std::fabs(denom) < 1e9 ? static_cast<int>(denom) : -1;
    reset_record();
    line_in_ = qif_record_text(b);
    return take(submit_qif(p_, b));
}

// One QIF line: its first character is its code, the rest its value. False when the run stops.
bool ImportRun::read_qif_line(std::string_view line)
{
    if (line.empty())
        return true;
    const char code = line[0];
    const std::string value = trim(decode_line(line.substr(1)));
    switch (code) {
    case '^':
        return end_qif_record();
    case '!':
        // A header starts a new section: a record it cuts off ends with it.
        return has_values_ ? end_qif_record() : true;
    case 'Y':
        record_.serial = value;
        break;
    case 'I':
        price_ = qif_number(value);
        break;
    case 'Q':
        quantity_ = qif_number(value);
        break;
    case 'D':
        if (auto d = parse_qif_date(value, p_.last_offered_year)) {
            record_.issue_month = d->month;
            record_.issue_year = d->year;
            bad_date_line_.clear();
        } else {
            record_.issue_month = 0;
            record_.issue_year = 0;
            bad_date_line_ = trim_right(decode_line(line));
        }
        break;
    default:
        return true;
    }
    has_values_ = true;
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
    for (std::size_t n = 0; n < max_lines; ++n) {
        if (next_line_ >= lines_.size()) {
            // A QIF record the input ends inside ends with it.
            if (qif_ && has_values_ && !end_qif_record())
                return failed_ ? Stop::Failed : Stop::Paused;
            finished_ = true;
            nonstop_mode = false;
            message_ = finishing_message(records_added, records_rejected);
            return Stop::Finished;
        }
        std::string_view line = lines_[next_line_++];
        bool go_on = true;
        if (qif_) {
            go_on = read_qif_line(line);
        } else {
            line_in_ = decode_line(line);
            go_on = take(submit_ascii(p_, parse_ascii_line(line_in_, p_.last_offered_year)));
        }
        if (!go_on)
            return failed_ ? Stop::Failed : Stop::Paused;
    }
    if (next_line_ >= lines_.size() && !(qif_ && has_values_)) {
        // Nothing is left to read: finish now rather than on a call for zero more lines.
        return run_lines(1);
    }
    return Stop::Budget;
}

} // namespace ee::exchange
