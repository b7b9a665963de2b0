#pragma once

// The import: each record of the input checked in its reader's order and appended to the
// open bond file as a bond added by hand is, and the run through the input that pauses at
// a refused record (unless Non-Stop is on) and picks up where it stopped.

#include "core/program.h"
#include "core/status.h"
#include "exchange/import_reader.h"
#include "exchange/import_rules.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ee::exchange {

// The largest input read: far beyond the 32,767 bonds a bond file holds.
inline constexpr std::size_t kMaxImportBytes = std::size_t{64} << 20;

enum class Verdict { Added, Rejected, WriteFailed };
struct Submission {
    Verdict verdict = Verdict::Rejected;
    std::string message; // for the message line; the system's reason when the write failed
};

// The checks of an ASCII line, in order: required fields, duplicate serial, issue year
// (1980 to last_offered_year, or the years of the bond's series), denomination for the
// series and issue date; then the append. The bond's series is ParsedBond::series (Series EE
// when none).
Submission submit_ascii(Program &p, const ParsedBond &b);
// The checks of a QIF record, in order: issue year, denomination, duplicate; then the append.
Submission submit_qif(Program &p, const ParsedBond &b);

// One record submitted: what line_in and the message line show.
struct RecordEvent {
    std::string line_in;
    std::string message;
    bool added = false;
    bool skipped = false; // not a bond (a sale, a fund): counted, never a pause
};

// "End of file.  Import complete.     Records added =  5                   Records rejected =  0"
// and, when records were skipped, "                   Records skipped =  3 (not bond
// purchases)", then the reader's note (how its dates were read), if any.
std::string finishing_message(int added, int rejected, int skipped = 0,
                              const std::string &skipped_reason = {}, const std::string &note = {});

class ImportRun {
public:
    explicit ImportRun(Program &p) : p_(p) {}

    // Reads the input (its kind by its name or its text, input_format_of). Refused when it
    // cannot be read or is too large.
    Status open(const std::filesystem::path &file);
    // The input as text, for a caller that holds it already. Refused (and nothing opened)
    // when the text cannot be read as its kind.
    Status open_text(std::string text, InputKind kind);
    Status open_text(std::string text, bool qif)
    {
        return open_text(std::move(text), qif ? InputKind::Qif : InputKind::Ascii);
    }
    // Forgets the input, the counters and Non-Stop (Reselect From File).
    void close();
    bool is_open() const { return open_; }
    bool qif_mode() const { return kind_ == InputKind::Qif; }
    InputKind input_kind() const { return kind_; }
    const InputFormat &format() const { return input_format(kind_); }
    // The order of day and month for the dates of the input that do not start with their
    // year; kept for the next input too.
    void set_date_order(DateOrder order);
    DateOrder date_order() const { return date_order_; }
    // The series of the bonds whose input does not say theirs (import_series): Series EE
    // unless chosen; kept for the next input too.
    void set_series(Series s) { series_ = s; }
    Series series() const { return series_; }
    // How the input's dates will be read, before it is: empty when nothing needs saying.
    std::string preview_note() const { return reader_ ? reader_->preview_note() : std::string(); }

    enum class Stop {
        Budget,   // max_lines were read; call again to go on
        Paused,   // a record was refused and Non-Stop is off
        Finished, // the end of the input: message() is the finishing message
        Failed,   // a record could not be written: message() is the system's reason
    };
    // Reads on from where the last call stopped, at most max_lines lines: one batch. The
    // bonds a batch added are put on the disk (one sync) before it returns and before
    // on_record hears of them; a failed sync stops the run (Failed) and takes them off
    // records_added, so nothing that may be lost is reported added.
    Stop run(std::size_t max_lines = std::numeric_limits<std::size_t>::max());

    // Set: refused records no longer pause the run. The end of a run clears it.
    bool nonstop_mode = false;
    int records_added = 0;
    int records_rejected = 0;
    int records_skipped = 0; // not bonds: counted, never a pause

    // How far the input is read, and its length: lines, or bonds of an inventory.
    std::size_t lines_read() const { return reader_ ? reader_->position() : 0; }
    std::size_t line_count() const { return reader_ ? reader_->size() : 0; }
    const std::string &line_in() const { return line_in_; }
    const std::string &message() const { return message_; }

    // Told of every record submitted, added or refused, once its batch is on the disk.
    std::function<void(const RecordEvent &)> on_record;

private:
    Stop run_lines(std::size_t max_lines);
    // Syncs the bond file for the batch's bonds and tells on_record of its records. False
    // when the sync failed.
    bool commit_batch();
    // Counts and reports a submission; false when the run must stop.
    bool take(const Submission &s);
    // Does with one item what its kind asks; false when the run must stop.
    bool take(const ImportItem &item);

    Program &p_;
    bool open_ = false;
    InputKind kind_ = InputKind::Ascii;
    DateOrder date_order_ = DateOrder::Auto;
    Series series_ = Series::EE;
    bool finished_ = false;
    bool failed_ = false;
    std::unique_ptr<ImportReader> reader_;
    std::string line_in_;
    std::string message_;

    int batch_added_ = 0;
    std::vector<RecordEvent> batch_events_;
};

} // namespace ee::exchange
