#pragma once

#include "core/file_io.h"
#include "core/record_file.h"
#include "core/series.h"
#include "core/status.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ee {

// The bond record's fields in file order, with their byte offsets and widths.
namespace bond_layout {
inline constexpr FieldPos serial_number{0, 15};
inline constexpr FieldPos denomination{15, 2};
inline constexpr FieldPos issue_month{17, 2};
inline constexpr FieldPos issue_year{19, 2};
inline constexpr FieldPos sell_month{21, 2};
inline constexpr FieldPos sell_year{23, 2};
inline constexpr FieldPos sell_price{25, 4};
inline constexpr FieldPos sell_interest{29, 4};
inline constexpr FieldPos status_flag{33, 1};
inline constexpr FieldPos owner_code{34, 2};
inline constexpr FieldPos reserved{36, 13};
} // namespace bond_layout

inline constexpr int kBondRecordSize = bond_layout::reserved.end(); // 49
inline constexpr int kSerialWidth = bond_layout::serial_number.width;
static_assert(bond_layout::denomination.offset == bond_layout::serial_number.end() &&
                  bond_layout::issue_month.offset == bond_layout::denomination.end() &&
                  bond_layout::issue_year.offset == bond_layout::issue_month.end() &&
                  bond_layout::sell_month.offset == bond_layout::issue_year.end() &&
                  bond_layout::sell_year.offset == bond_layout::sell_month.end() &&
                  bond_layout::sell_price.offset == bond_layout::sell_year.end() &&
                  bond_layout::sell_interest.offset == bond_layout::sell_price.end() &&
                  bond_layout::status_flag.offset == bond_layout::sell_interest.end() &&
                  bond_layout::owner_code.offset == bond_layout::status_flag.end() &&
                  bond_layout::reserved.offset == bond_layout::owner_code.end() && kBondRecordSize == 49,
              "the fields of a bond record follow each other without gaps");

// Record numbers are 16-bit signed, so a bond file holds at most this many records.
inline constexpr int kMaxBondRecords = 32767;
// bond_denom of a bond deleted since the file was loaded; every reader skips it.
inline constexpr int kDeletedDenom = 9999;
inline constexpr int kCapacityMargin = 100;

// One 49-byte record of a bond file, decoded. Texts are UTF-8 here.
struct BondRecord {
    std::string serial_number; // blank-padded to 15 characters on disk
    std::int16_t denomination = 0;
    std::int16_t issue_month = 0;
    std::int16_t issue_year = 0;
    std::int16_t sell_month = 0;
    std::int16_t sell_year = 0;
    float sell_price = 0;
    float sell_interest = 0;
    char status_flag = 'N'; // a live bond's series letter ('N' Series EE, 'I', 'E', 'S'), 'D' deleted
    std::string owner_code = "00";
    std::array<std::uint8_t, bond_layout::reserved.width> reserved{}; // written as blanks, never read
};

using BondBytes = std::array<std::uint8_t, kBondRecordSize>;
// The reserved field is always written as blanks.
BondBytes encode_bond_record(const BondRecord &r);
BondRecord decode_bond_record(const std::uint8_t *bytes);

// One element of the bond list.
struct Bond {
    std::string serial; // as stored: 15 characters, trailing blanks kept
    int denom = 50;     // kDeletedDenom once deleted while the file is open
    int issue_month = 1;
    int issue_year = 1980;
    int sell_month = 0;
    int sell_year = 0;
    float sell_price = 0;
    float sell_interest = 0;
    int record_no = 0;
    std::string owner = "00";
    Series series = Series::EE; // from the record's status letter

    bool deleted() const { return denom == kDeletedDenom; }
    bool sold() const { return sell_price > 0; }
    bool live_unsold() const { return !deleted() && !sold(); }
    bool live_sold() const { return !deleted() && sold(); }
};

BondRecord record_of(const Bond &b); // flag the series' letter, reserved blank

// The bond list of the open bond file, in record order. Serials are kept in an index of
// trimmed serials in step with the list, so the duplicate check costs the same at 30,000
// bonds as at 3; change bonds through replace(), append() and mark_deleted() only.
// The index is made at the first lookup, so loading a file does not pay for it.
class BondList {
public:
    int size() const { return static_cast<int>(bonds_.size()); }
    const Bond &operator[](int i) const { return bonds_[static_cast<std::size_t>(i)]; }
    const std::vector<Bond> &all() const { return bonds_; }

    void clear();
    // Makes room for n bonds, so a load of a large file does not regrow the list and the index.
    void reserve(int n);
    void append(Bond b);
    void replace(int i, Bond b);
    void mark_deleted(int i);

    // True when a live bond other than skip_index has this serial (trailing blanks removed).
    bool serial_in_use(std::string_view serial, int skip_index = -1) const;
    // First live bond whose serial equals this one (both without trailing blanks), or -1.
    int find_serial(std::string_view serial) const;

    // The globals that go with the arrays.
    int bond_last = -1;       // index of the last element in use
    int bond_current = -1;    // bond the user works on; -1 when the file is empty
    int bond_next_record = 0; // record number of the next new bond; 0 while no file is open
    int bond_capacity = 0;    // records in the file + 100; an add that reaches it reloads
    int latest_issue_year = 1980;
    int latest_issue_month = 1;
    int latest_denom = 50;

    // Makes the bond the latest unsold one when its issue date is later than the latest's.
    void note_issue_date(const Bond &b);

private:
    void ensure_index() const;
    void index_add(const Bond &b);
    void index_remove(const Bond &b);
    std::vector<Bond> bonds_;
    // Trimmed serial of live bonds -> count; built at the first lookup, then kept in step.
    mutable std::unordered_map<std::string, int> serial_count_;
    mutable bool indexed_ = false;
};

// How a bond file is opened: for the writer, who holds its lock from opening to closing, or
// only to be read.
enum class BondAccess { Write, ReadOnly };
// Whether a record write is put on the disk before it returns, or by a later sync() of the
// writer that writes a batch (the import).
enum class Sync { Now, Later };

// The open bond file: fixed 49-byte records numbered from 1, no header.
//
// Every write first checks that the file is still the one loaded (same file, size and
// modification time as after the load or this file's last write): another program may
// have written it, or put another file in its place. Then it refuses with the cause
// Changed and writes nothing; the caller loads the file again.
class BondFile {
public:
    // A file opened by the caller (a test puts a fault plan behind it): writable, unlocked.
    explicit BondFile(std::unique_ptr<RandomFile> file, std::filesystem::path path = {},
                      BondAccess access = BondAccess::Write);
    // Opens the file. Write: for reading and writing, created empty when absent (unless
    // create is false), and locked; while another holds its lock it is refused with the
    // cause Busy ("FAMILY.BND is open in another EeVault window."), and a file whose
    // permission bits allow no writing with the cause NotWritable, for the superuser as well.
    // ReadOnly: read only, never created, not locked. Each file opened passes through wrap
    // when one is given.
    static Result<std::unique_ptr<BondFile>> open(const std::filesystem::path &path,
                                                  BondAccess access = BondAccess::Write,
                                                  const FileWrapper &wrap = {}, bool create = true);

    bool read_only() const { return access_ == BondAccess::ReadOnly; }
    const std::filesystem::path &path() const { return path_; }
    Result<std::int64_t> size() { return records_.size(); }
    Status read(int record_no, BondRecord &out);
    // Writes the record where it belongs; refused past kMaxBondRecords, in a read-only file,
    // when the file changed since it was loaded, and past the last whole record of a file
    // that ends in a partial one ("No bond can be added to FAMILY.BND: ...").
    Status write(int record_no, const BondRecord &r, Sync sync = Sync::Now);
    // Deletes the bond of a record: the record is read back, its serial turned to lower case
    // and its flag set to 'D'; every other byte, the reserved ones included, stays as read.
    // The record stays in the file, so record numbers never change.
    Status mark_deleted(int record_no, Sync sync = Sync::Now);
    // Writes bytes of one record in place (the owner code), with the same checks.
    Status write_at(int record_no, std::span<const std::uint8_t> record, Sync sync = Sync::Now);
    // Cuts the file to `length` bytes, dropping the records after it (an undone add), with
    // the checks of a write; nothing happens when it is no longer. Put on the disk by sync().
    Status cut_to(std::int64_t length);
    // Puts every write so far on the disk.
    Status sync();

    // The bytes after the last whole record when the file was last loaded (a file cut off
    // in the middle of a record, or grown by another program): kept as they are, so a record
    // is never added over them; 0 for a file of whole records.
    int partial_tail() const { return partial_tail_; }

    // Ok while the file on disk is the one loaded; else the cause Changed, and `replaced`
    // tells that another file now stands at the path.
    Status check_unchanged(bool *replaced = nullptr);
    // The file as loaded: load_bond_file() takes its stamp.
    void note_loaded();

    RecordFile &records() { return records_; }
    RandomFile &raw() { return records_.raw(); }

private:
    friend Status load_bond_file(BondFile &file, BondList &list);
    Status before_write();
    // Writes a record once before_write() let it, then takes the file's new stamp.
    Status put(int record_no, std::span<const std::uint8_t> record, Sync sync);
    void after_write();
    // True when a failed write left the file as it was: no longer than size_before (for a
    // record added, else -1), or the record's bytes still `old`.
    bool still_as_before(std::int64_t size_before, int record_no, const BondBytes *old);
    RecordFile records_;
    std::filesystem::path path_;
    BondAccess access_;
    FileStamp loaded_;
    int partial_tail_ = 0;
    std::int64_t whole_records_ = 0; // as loaded
};

// Reads the whole open file into the list and sets bond_last, bond_current,
// bond_next_record, bond_capacity and the latest_* values. Records of any flag but a series
// letter ('N', 'I', 'E', 'S'), and
// records whose denomination is kDeletedDenom, are skipped. A file of more than
// kMaxBondRecords records is refused and the list left empty. Bytes after the last whole
// record are left out of the list and kept in the file (partial_tail()).
Status load_bond_file(BondFile &file, BondList &list);

// False when the issue year is later than 1979 and the denomination below 50.
bool denomination_valid(int issue_year, int denom);
// The denominations offered, in option order 0..7.
inline constexpr std::array<int, 8> kDenominations{50, 75, 100, 200, 500, 1000, 5000, 10000};
int denomination_option(int denom); // 0..7, or -1

} // namespace ee
