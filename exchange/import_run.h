#pragma once

// The import: each record of the input checked in its reader's order and appended to the
// open bond file as a bond added by hand is, and the run through the input that pauses at
// a refused record (unless Non-Stop is on) and picks up where it stopped.

#include "core/program.h"
#include "core/status.h"
#include "exchange/import_rules.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace ee::exchange {

namespace import_msg {
inline constexpr const char *explanatory =
    "This option will allow you to add bonds to a new or existing BND file from any ASCII text file.  If "
    "you can route to a disk file from your existing bond application, you should be able to import it.  "
    "You must first specify a BND file to import to from the main EEVAULT panel.  Use file controls on "
    "left of panel to indicate 'import from' file. A QIF file from Quicken can be imported to load bonds.  "
    "Once a file is selected, choose the IMPORT function to load the bonds.  Records will be displayed at "
    "the bottom of the panel as they are added or rejected, along with a message.  See F1 for more help.";
inline constexpr const char *no_target =
    "Select CANCEL to return to main menu and select a BND file to import to.";
inline constexpr const char *choose_file =
    "Select Import From file using the Location,Directory, and File boxes.";
inline constexpr const char *qif_selected = "Quicken file selected for import.  Select IMPORT to process.";
inline constexpr const char *file_selected = "File selected for import.  Select IMPORT to process.";
inline constexpr const char *select_from = "Select Import From file.";
inline constexpr const char *return_to_main = "Return to main menu and select a BND file to import to.";
inline constexpr const char *device_unavailable = "Device unavailable";
inline constexpr const char *missing_fields = "Record does not contain required fields";
inline constexpr const char *duplicate = "Duplicate serial number";
inline constexpr const char *invalid_year = "Invalid year";
inline constexpr const char *invalid_bond = "Invalid bond for issue year and month";
inline constexpr const char *added = "Record Added";
// A QIF "D" line that is no date: its record is refused with this message.
inline constexpr const char *invalid_date = "Invalid date";
// A serial with a character the bond file's code page cannot hold.
inline constexpr const char *invalid_serial_chars =
    "Invalid serial number.  It holds a character a bond file cannot store";
} // namespace import_msg

// An input is read as QIF when its name ends in ".QIF", in any letter case.
bool is_qif_name(std::string_view name);

// The largest input read: far beyond the 32,767 bonds a bond file holds.
inline constexpr std::size_t kMaxImportBytes = std::size_t{64} << 20;

enum class Verdict { Added, Rejected, WriteFailed };
struct Submission {
    Verdict verdict = Verdict::Rejected;
    std::string message; // for the message line; the system's reason when the write failed
};

// The checks of an ASCII line, in order: required fields, duplicate serial, issue year
// (1980 to last_offered_year), denomination for the issue date; then the append.
Submission submit_ascii(Program &p, const ParsedBond &b);
// The checks of a QIF record, in order: issue year, denomination, duplicate; then the append.
Submission submit_qif(Program &p, const ParsedBond &b);

// One record submitted: what line_in and the message line show.
struct RecordEvent {
    std::string line_in;
    std::string message;
    bool added = false;
};

// "End of file.  Import complete.     Records added =  5                   Records rejected =  0"
std::string finishing_message(int added, int rejected);

class ImportRun {
public:
    explicit ImportRun(Program &p) : p_(p) {}

    // Reads the input (QIF by its name). Refused when it cannot be read or is too large.
    Status open(const std::filesystem::path &file);
    // The input as text, for a caller that holds it already.
    void open_text(std::string text, bool qif);
    // Forgets the input, the counters and Non-Stop (Reselect From File).
    void close();
    bool is_open() const { return open_; }
    bool qif_mode() const { return qif_; }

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

    std::size_t lines_read() const { return next_line_; }
    std::size_t line_count() const { return lines_.size(); }
    const std::string &line_in() const { return line_in_; }
    const std::string &message() const { return message_; }

    // Told of every record submitted, added or refused, once its batch is on the disk.
    std::function<void(const RecordEvent &)> on_record;

private:
    Stop run_lines(std::size_t max_lines);
    // Syncs the bond file for the batch's bonds and tells on_record of its records. False
    // when the sync failed.
    bool commit_batch();
    void reset_record();
    // Ends the QIF record being read; false when the run must stop (paused or failed).
    bool end_qif_record();
    // Counts and reports a submission; false when the run must stop.
    bool take(const Submission &s);
    bool read_qif_line(std::string_view line);

    Program &p_;
    bool open_ = false;
    bool qif_ = false;
    bool finished_ = false;
    bool failed_ = false;
    std::string text_;
    std::vector<std::string_view> lines_;
    std::size_t next_line_ = 0;
    std::string line_in_;
    std::string message_;

    // The QIF record being read.
    ParsedBond record_;
    double price_ = 0;
    double quantity_ = 0;
    bool has_values_ = false;
    std::string bad_date_line_; // the "D" line that could not be read, if any

    int batch_added_ = 0;
    std::vector<RecordEvent> batch_events_;
};

} // namespace ee::exchange
