/*
 * Keeps bonds in three forms and moves them between these: the 49 bytes on disk, the BondRecord of
 * one decoded record, and the Bond elements of the list. A load stamps the file, reads its records
 * in one run and decodes the live ones straight into the list. A write goes from before_write(),
 * which compares that stamp with the file now, through put(), which takes a failed record back, to
 * after_write(), which stamps the file again. File and list are changed separately, so a caller
 * has to do both and keep them in step.
 */
#include "core/bond_file.h"

#include "core/le.h"
#include "core/text.h"

#include <cstring>
#include <new>

namespace ee {

namespace {

namespace L = bond_layout;

// The view points into the record's own bytes, still in code page 1252 and with their padding, so
// it holds only as long as that buffer does.
std::string_view text_at(const std::uint8_t *p, FieldPos f)
{
    return std::string_view(reinterpret_cast<const char *>(p + f.offset), static_cast<std::size_t>(f.width));
}

void put_text(std::uint8_t *p, FieldPos f, std::string_view utf8)
{
    std::string bytes = fixed_1252(utf8, static_cast<std::size_t>(f.width));
    // Copies exactly the field's width, so a longer text never runs into the next field;
    // fixed_1252 has to give at least that many bytes.
    std::memcpy(p + f.offset, bytes.data(), static_cast<std::size_t>(f.width));
}

} // namespace

BondBytes encode_bond_record(const BondRecord &r)
{
    BondBytes b;
    b.fill(' '); // the reserved field is written as blanks on every write
    std::uint8_t *p = b.data();
    put_text(p, L::serial_number, r.serial_number);
    le::put_i16(p + L::denomination.offset, r.denomination);
    le::put_i16(p + L::issue_month.offset, r.issue_month);
    le::put_i16(p + L::issue_year.offset, r.issue_year);
    le::put_i16(p + L::sell_month.offset, r.sell_month);
    le::put_i16(p + L::sell_year.offset, r.sell_year);
    le::put_f32(p + L::sell_price.offset, r.sell_price);
    le::put_f32(p + L::sell_interest.offset, r.sell_interest);
    // The flag goes out as it stands in r, so a 'D' is written as readily as a series letter.
    p[L::status_flag.offset] = static_cast<std::uint8_t>(r.status_flag);
    put_text(p, L::owner_code, r.owner_code);
    return b;
}

namespace {

// The field layout of a record, read straight into a list element: the loader's path, so no
// intermediate record is built for each of up to kMaxBondRecords bonds.
Bond decode_bond(const std::uint8_t *p, int record_no)
{
    Bond b;
    b.serial = from_1252(text_at(p, L::serial_number));
    b.denom = le::get_i16(p + L::denomination.offset);
    b.issue_month = le::get_i16(p + L::issue_month.offset);
    b.issue_year = le::get_i16(p + L::issue_year.offset);
    b.sell_month = le::get_i16(p + L::sell_month.offset);
    b.sell_year = le::get_i16(p + L::sell_year.offset);
    b.sell_price = le::get_f32(p + L::sell_price.offset);
    b.sell_interest = le::get_f32(p + L::sell_interest.offset);
    // The loader skips flags that are no series letter before it comes here, so the fallback to EE
    // matters only to decode_bond_record, which puts the real flag back.
    b.series = series_of_letter(static_cast<char>(p[L::status_flag.offset])).value_or(Series::EE);
    b.record_no = record_no;
    b.owner = from_1252(text_at(p, L::owner_code));
    return b;
}

char flag_of(const std::uint8_t *p)
{
    return static_cast<char>(p[L::status_flag.offset]);
}

} // namespace

BondRecord decode_bond_record(const std::uint8_t *p)
{
    BondRecord r = record_of(decode_bond(p, 0));
    // record_of derives the flag from the series and blanks the reserved bytes. Both are taken
    // again from the raw record, or a deleted record would come back with the letter of Series EE
    // instead of 'D'.
    r.status_flag = flag_of(p);
    std::memcpy(r.reserved.data(), p + L::reserved.offset, r.reserved.size());
    return r;
}

BondRecord record_of(const Bond &b)
{
    BondRecord r;
    r.serial_number = b.serial;
    // The list holds ints and the record 16-bit fields, so a value has to fit -32768 to 32767 to
    // survive the cast; the largest denomination offered, 10000, does.
    r.denomination = static_cast<std::int16_t>(b.denom);
    r.issue_month = static_cast<std::int16_t>(b.issue_month);
    r.issue_year = static_cast<std::int16_t>(b.issue_year);
    r.sell_month = static_cast<std::int16_t>(b.sell_month);
    r.sell_year = static_cast<std::int16_t>(b.sell_year);
    r.sell_price = b.sell_price;
    r.sell_interest = b.sell_interest;
    r.status_flag = series_letter(b.series);
    r.owner_code = b.owner;
    r.reserved.fill(' ');
    return r;
}

// Empties the elements and the index only. bond_next_record, bond_capacity and the latest_* values
// stay, and read_bond_records sets those itself.
void BondList::clear()
{
    bonds_.clear();
    serial_count_.clear();
    indexed_ = false;
    bond_last = -1;
    bond_current = -1;
}

void BondList::reserve(int n)
{
    // A negative n would turn into a huge size_t in the cast below and make the vector throw.
    if (n <= 0)
        return;
    bonds_.reserve(static_cast<std::size_t>(n));
}

// The index is built at the first duplicate check rather than during the load: opening a
// file and reporting on it never needs it, and a full file loads in half the time without it.
void BondList::ensure_index() const
{
    if (indexed_)
        return;
    serial_count_.clear();
    serial_count_.reserve(bonds_.size());
    // Serials are counted, not just noted, because two live bonds may share one: with a count of
    // 2, deleting one bond still leaves the serial in use.
    for (const Bond &b : bonds_)
        if (!b.deleted())
            ++serial_count_[trim_right(b.serial)];
    // Set last, so that if building the index throws, the next lookup starts it afresh instead of
    // trusting half of it.
    indexed_ = true;
}

// Does nothing before the index exists: ensure_index() will count the bond along with the rest of
// the list.
void BondList::index_add(const Bond &b)
{
    if (indexed_ && !b.deleted())
        ++serial_count_[trim_right(b.serial)];
}

void BondList::index_remove(const Bond &b)
{
    if (!indexed_ || b.deleted())
        return;
    auto it = serial_count_.find(trim_right(b.serial));
    if (it == serial_count_.end())
        return;
    // A serial with no live bond left must go from the map, because find_serial takes a missing
    // key to mean that there is nothing to look for.
    if (--it->second <= 0)
        serial_count_.erase(it);
}

void BondList::append(Bond b)
{
    // Has to come before the move below, which may leave b without its serial.
    index_add(b);
    bonds_.push_back(std::move(b));
    bond_last = size() - 1;
}

void BondList::replace(int i, Bond b)
{
    if (i < 0 || i >= size())
        return;
    auto &slot = bonds_[static_cast<std::size_t>(i)];
    // The old serial is taken out while the slot still holds it, and the new one counted before b
    // is moved from. A replacement that keeps its serial goes down by one and up by one.
    index_remove(slot);
    index_add(b);
    slot = std::move(b);
}

void BondList::mark_deleted(int i)
{
    if (i < 0 || i >= size())
        return;
    auto &slot = bonds_[static_cast<std::size_t>(i)];
    // Must run before the denomination changes: index_remove ignores a deleted bond, so the other
    // order would leave the serial counted as in use. The element itself stays, so the indexes of
    // the other bonds don't shift.
    index_remove(slot);
    slot.denom = kDeletedDenom;
}

bool BondList::serial_in_use(std::string_view serial, int skip_index) const
{
    ensure_index();
    std::string key = trim_right(serial);
    auto it = serial_count_.find(key);
    if (it == serial_count_.end())
        return false;
    int n = it->second;
    if (skip_index >= 0 && skip_index < size()) {
        // The skipped bond is taken off the count only if it is in it, that is, live and with the
        // same serial. Editing a bond without changing its serial gives 1 - 1 = 0, not in use;
        // with a second bond of that serial it gives 2 - 1 = 1, in use.
        const Bond &s = bonds_[static_cast<std::size_t>(skip_index)];
        if (!s.deleted() && trim_right(s.serial) == key)
            --n;
    }
    return n > 0;
}

int BondList::find_serial(std::string_view serial) const
{
    ensure_index();
    std::string key = trim_right(serial);
    // The index holds counts, not positions, so a hit still needs the scan below; a miss is
    // answered without it.
    if (serial_count_.find(key) == serial_count_.end())
        return -1;
    for (int i = 0; i < size(); ++i) {
        const Bond &b = bonds_[static_cast<std::size_t>(i)];
        if (!b.deleted() && trim_right(b.serial) == key)
            return i;
    }
    return -1;
}

void BondList::note_issue_date(const Bond &b)
{
    if (!b.live_unsold())
        return;
    // Compares the year first, then the month: after 5/1992 both 6/1992 and 1/1993 are later,
    // 12/1991 is not. An equal date changes nothing, so of several bonds with the latest date the
    // first one noted gives latest_denom.
    if (b.issue_year > latest_issue_year ||
        (b.issue_year == latest_issue_year && b.issue_month > latest_issue_month)) {
        latest_issue_year = b.issue_year;
        latest_issue_month = b.issue_month;
        latest_denom = b.denom;
    }
}

BondFile::BondFile(std::unique_ptr<RandomFile> file, std::filesystem::path path, BondAccess access)
    : records_(std::move(file), kBondRecordSize, kMaxBondRecords), path_(std::move(path)), access_(access)
{
    // Stamps the file at once, so that a write made before any load has something to be checked
    // against.
    note_loaded();
}

Result<std::unique_ptr<BondFile>> BondFile::open(const std::filesystem::path &path, BondAccess access,
                                                 const FileWrapper &wrap, bool create)
{
    const bool write = access == BondAccess::Write;
    // create counts only for a writer; a reader never makes the file.
    auto f = open_random_file(path, !write   ? OpenMode::ReadOnly
                                    : create ? OpenMode::ReadWriteCreate
                                             : OpenMode::ReadWrite);
    if (!f)
        return f.status();
    std::unique_ptr<RandomFile> file = std::move(*f);
    if (write) {
        // Held from opening to closing: a second writer is told, never let in.
        if (auto locked = file->try_lock(); !locked)
            return locked;
    }
    if (wrap)
        file = wrap(std::move(file));
    return std::make_unique<BondFile>(std::move(file), path, access);
}

void BondFile::note_loaded()
{
    auto s = records_.raw().stamp();
    loaded_ = s ? *s : FileStamp{};
}

// Makes two comparisons. The open handle can go on naming the old file after another was put at
// the path, so the file at the path is compared with the handle first; then the handle's stamp is
// compared with the one last taken. When the stamp can't be read, that error is returned instead
// of the cause Changed.
Status BondFile::check_unchanged(bool *replaced)
{
    if (replaced)
        *replaced = false;
    auto now = records_.raw().stamp();
    if (!now)
        return now.status();
    const std::string name = records_.file_name();
    // A file handed over without a path has nothing to be looked up on disk, so only its own stamp
    // is compared.
    if (!path_.empty()) {
        const FileStamp at_path = stamp_of(path_);
        if (!at_path.same_file(*now)) {
            if (replaced)
                *replaced = true;
            return Status::fail(Cause::Changed,
                                printable(name) + " was replaced by another file since it was loaded.");
        }
    }
    if (!(*now == loaded_))
        return Status::fail(Cause::Changed,
                            printable(name) + " was changed by another program since it was loaded.");
    return Status::ok();
}

Status BondFile::before_write()
{
    if (read_only())
        return Status::fail(Cause::NotWritable, printable(records_.file_name()) +
                                                    " is open read-only here; nothing was written.");
    return check_unchanged();
}

// Without a new stamp, the next check_unchanged() would take this object's own write for that of
// another program.
void BondFile::after_write()
{
    note_loaded();
}

Status BondFile::cut_to(std::int64_t length)
{
    auto now = records_.raw().size();
    if (!now)
        return now.status();
    // Tested before before_write(), so a file that is already short enough gives Ok even when it
    // is read-only or was changed.
    if (*now <= length)
        return Status::ok();
    if (auto st = before_write(); !st)
        return st;
    auto st = records_.raw().truncate(length);
    after_write();
    return st;
}

Status BondFile::sync()
{
    if (read_only())
        return Status::ok();
    auto st = records_.raw().sync();
    after_write();
    return st;
}

Status BondFile::read(int record_no, BondRecord &out)
{
    BondBytes b;
    auto st = records_.read(record_no, b);
    if (!st)
        return st;
    out = decode_bond_record(b.data());
    return Status::ok();
}

Status BondFile::write_at(int record_no, std::span<const std::uint8_t> record, Sync sync)
{
    if (record_no > kMaxBondRecords)
        return Status::fail("The bond file " + records_.name() + " is full: it can hold at most " +
                            std::to_string(kMaxBondRecords) + " records.");
    if (auto st = before_write(); !st)
        return st;
    // In a file of 100 bytes, records 1 and 2 fill bytes 0 to 97 and 2 bytes are left over; record
    // 3 would start at 98, on top of them. Records 1 and 2 can still be rewritten. Without a tail
    // the test is off, so adds may go past whole_records_, which only a load sets.
    if (partial_tail_ > 0 && record_no > whole_records_)
        return Status::fail("No bond can be added to " + printable(records_.file_name()) + ": its last " +
                            std::to_string(partial_tail_) +
                            " bytes are no whole record, and they are kept as they are.");
    return put(record_no, record, sync);
}

bool BondFile::still_as_before(std::int64_t size_before, int record_no, const BondBytes *old)
{
    // For an added record the size alone decides. For a rewritten one the bytes are read back and
    // compared; with no old bytes to compare, the answer is false and the caller tries to take the
    // write back.
    if (size_before >= 0) {
        auto now = records_.raw().size();
        return now && *now == size_before;
    }
    BondBytes now{};
    return old && records_.read(record_no, now) && now == *old;
}

Status BondFile::put(int record_no, std::span<const std::uint8_t> record, Sync sync)
{
    // What the record's place holds now, so that a failed write or sync is taken back and
    // the file is what the caller is told: a new record's place is past the file's end.
    RandomFile &raw = records_.raw();
    auto size_before = raw.size();
    const std::int64_t offset = static_cast<std::int64_t>(record_no - 1) * kBondRecordSize;
    // Record 3 starts at 2 * 49 = 98: in a file of 98 bytes it is added, in one of 147 it replaces
    // what is there. If the size can't be read, neither appended nor has_old is true, and a failed
    // write can't be taken back.
    const bool appended = size_before && offset >= *size_before;
    BondBytes old{};
    const bool has_old = size_before && !appended && records_.read(record_no, old);

    auto st = records_.write(record_no, record);
    if (st && sync == Sync::Now) {
        st = raw.sync();
        if (!st)
            st = Status::fail("Cannot put record " + std::to_string(record_no) + " of " +
                                  records_.file_name() + " on the disk: " + st.reason(),
                              st.reason());
    }
    // A failed sync comes here as well: the record was already written by then, so the file
    // differs and is put back.
    if (!st && !still_as_before(appended ? *size_before : -1, record_no, has_old ? &old : nullptr)) {
        Status back = appended  ? raw.truncate(*size_before)
                      : has_old ? records_.write(record_no, old)
                                : Status::fail("what it held could not be read");
        if (back) {
            (void)raw.sync();
            st = st.reworded(st.message() + ". The record was taken back: " + printable(records_.file_name()) +
                             " is as it was.");
        } else {
            // The cause Written tells the caller that, unlike after other failures, the record may
            // be in the file.
            st = Status::fail(Cause::Written,
                              st.message() + ". It could not be taken back (" + back.reason() +
                                  "): record " + std::to_string(record_no) + " may be in the file as written.",
                              st.reason());
        }
    }
    // Runs after a failure too, since the write and its undoing may both have touched the file.
    after_write();
    return st;
}

Status BondFile::write(int record_no, const BondRecord &r, Sync sync)
{
    return write_at(record_no, encode_bond_record(r), sync);
}

Status BondFile::mark_deleted(int record_no, Sync sync)
{
    // put() makes no check of its own, so it is made here, and before the read, so that the bytes
    // changed below come from the file that was loaded.
    if (auto st = before_write(); !st)
        return st;
    BondBytes b;
    auto st = records_.read(record_no, b);
    if (!st)
        return st;
    // Works on the raw bytes, not through encode_bond_record, which would blank the reserved
    // field.
    put_text(b.data(), L::serial_number, lower(from_1252(text_at(b.data(), L::serial_number))));
    b[L::status_flag.offset] = static_cast<std::uint8_t>(kDeletedFlag);
    // The record was read, so its number is one the file can hold.
    return put(record_no, b, sync);
}

namespace {

// Reads the records; `whole` and `tail` are set to the whole records and the bytes after them.
Status read_bond_records(BondFile &file, BondList &list, std::int64_t &whole, int &tail)
{
    // The list gets its starting values before anything can fail, so no return below leaves bonds
    // of an earlier file in it.
    list.clear();
    list.bond_next_record = 1;
    list.latest_issue_month = 1;
    list.latest_issue_year = 1980;
    list.latest_denom = 50;
    list.bond_capacity = kCapacityMargin;

    file.note_loaded(); // before the read: a write after it makes the next check fail
    RecordFile &records = file.records();
    whole = 0;
    tail = 0;
    auto size = file.raw().size();
    if (!size) {
        list.bond_next_record = 0;
        list.bond_capacity = 0;
        return size.status();
    }
    const std::int64_t count = *size / kBondRecordSize; // a trailing partial record is kept aside
    // Checked before the buffer is allocated, so an oversized file costs no memory, and every
    // record number below fits 16 bits.
    if (count > kMaxBondRecords) {
        list.bond_next_record = 0;
        list.bond_capacity = 0;
        return Status::fail("The bond file " + records.name() + " holds " + std::to_string(count) +
                            " records; a bond file can hold at most " + std::to_string(kMaxBondRecords) +
                            ". The file was not loaded.");
    }
    whole = count;
    tail = static_cast<int>(*size % kBondRecordSize);
    // Counts all records, skipped ones too. With 2 records, both live, the capacity is 102: the
    // last index is 1, and the 101st add reaches index 102, at which append_new_bond loads again.
    list.bond_capacity = static_cast<int>(count) + kCapacityMargin;
    if (count == 0)
        return Status::ok(); // bond_current stays -1

    // Read the whole file at once (at most 1.6 MB).
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * kBondRecordSize);
    auto st = records.read_run(1, bytes, "the bond file " + records.name());
    if (!st) {
        list.clear();
        list.bond_next_record = 0;
        list.bond_capacity = 0;
        return st;
    }

    list.reserve(static_cast<int>(count));
    for (int r = 1; r <= static_cast<int>(count); ++r) {
        const std::uint8_t *p = bytes.data() + static_cast<std::size_t>(r - 1) * kBondRecordSize;
        // Moves on before the record may be skipped, so deleted records keep their numbers: when
        // the last of 3 records is deleted, the next new bond is still record 4 and overwrites
        // nothing.
        list.bond_next_record = r + 1;
        // Tested on the raw byte, because decode_bond would turn an unknown flag into Series EE.
        if (!series_of_letter(flag_of(p)))
            continue; // "D" and any other flag: skipped
        Bond b = decode_bond(p, r);
        // A denomination of kDeletedDenom is what marks a bond deleted while the file is
        // open; a record holding it is skipped as well, so no element is dead after a load.
        if (b.deleted())
            continue;
        list.note_issue_date(b);
        list.append(std::move(b));
    }
    // 0 after a load; -1 when no record is live, so no window takes element 0 for a bond.
    list.bond_current = list.size() > 0 ? 0 : -1;
    list.bond_last = list.size() - 1;
    return Status::ok();
}

} // namespace

Status load_bond_file(BondFile &file, BondList &list)
{
    std::int64_t whole = 0;
    int tail = 0;
    Status st;
    try {
        st = read_bond_records(file, list, whole, tail);
    } catch (const std::bad_alloc &) {
        // Drops what was loaded before memory ran out, so a failed load never passes for a short
        // file. A bond_next_record of 0 has the same meaning as with no file open.
        list.clear();
        list.bond_next_record = 0;
        list.bond_capacity = 0;
        st = Status::fail("There is not enough memory to load the bond file " + file.records().name() + ".");
    }
    // write_at() relies on these two to keep adds off a partial tail, so they are set together and
    // describe only a load that succeeded.
    file.whole_records_ = st ? whole : 0;
    file.partial_tail_ = st ? tail : 0;
    return st;
}

bool denomination_valid(int issue_year, int denom)
{
    // 25 is valid for 1979 but not for 1980, while 50 is valid for both. Only this lower limit is
    // tested; whether the denomination is one of those offered is for denomination_option to tell.
    return !(issue_year > 1979 && denom < 50);
}

// Only an exact match counts: 75 gives 1, 60 gives -1.
int denomination_option(int denom)
{
    for (int i = 0; i < static_cast<int>(kDenominations.size()); ++i)
        if (kDenominations[static_cast<std::size_t>(i)] == denom)
            return i;
    return -1;
}

} // namespace ee
