/*
 * Holds what is needed to take back one change to a bond file: the old bytes of the records to be
 * overwritten and the file length before and after. The order is capture, the write, done, then
 * apply. Without done the stored length stays 0, so apply refuses a file that is not empty. Apply
 * restores the records, cuts the file and syncs once at the end.
 */
#include "core/bond_undo.h"

#include "core/text.h"

#include <algorithm>

namespace ee {

Result<BondUndo> BondUndo::capture(BondFile &file, const std::vector<int> &record_nos, std::string what)
{
    BondUndo u;
    u.what_ = std::move(what);
    u.file_ = file.path();
    auto length = file.raw().size();
    if (!length)
        return length.status();
    u.length_ = *length;
    // The division drops a partial record at the end: with 49-byte records, 100 bytes give 2 whole
    // ones.
    const std::int64_t whole = u.length_ / kBondRecordSize;
    std::vector<int> wanted;
    for (int no : record_nos)
        if (no >= 1 && no <= whole) // one past the end is appended by the change: the length undoes it
            wanted.push_back(no);
    // std::unique removes only neighbouring duplicates, and front and back below must be the
    // lowest and highest numbers; {7, 3, 7} becomes {3, 7}.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    // With nothing to restore, the path and length already stored are enough for apply to cut off
    // an append.
    if (wanted.empty())
        return u;
    // The records from the first to the last wanted in one read: an owner assignment may
    // name every bond of a full file.
    const int first = wanted.front();
    std::vector<std::uint8_t> run(static_cast<std::size_t>(wanted.back() - first + 1) * kBondRecordSize);
    if (Status st = file.records().read_run(first, run); !st)
        return st;
    u.records_.reserve(wanted.size());
    for (int no : wanted) {
        BondBytes bytes{};
        // Offsets count from the first wanted record: for 3 and 7 the run holds five records, and
        // record 7 starts at 4 * 49 = 196.
        const auto at = run.begin() + static_cast<std::ptrdiff_t>(no - first) * kBondRecordSize;
        std::copy(at, at + kBondRecordSize, bytes.begin());
        u.records_.emplace_back(no, bytes);
    }
    return u;
}

void BondUndo::done(BondFile &file)
{
    auto length = file.raw().size();
    // No file has length -1, so when the size cannot be read, apply refuses the undo.
    length_after_ = length ? *length : -1;
}

Status BondUndo::apply(BondFile &file) const
{
    if (file.path() != file_)
        return Status::fail("The change to undo was made to " + printable(file_.filename().string()) +
                            ", which is not the open bond file.");
    auto length = file.raw().size();
    if (!length)
        return length.status();
    if (*length != length_after_)
        return Status::fail(Cause::Changed, printable(file_.filename().string()) +
                                                " has changed since; the " + what_ + " cannot be undone.");
    for (const auto &[no, bytes] : records_)
        if (Status st = file.write_at(no, bytes, Sync::Later); !st)
            return st;
    if (Status st = file.cut_to(length_); !st)
        return st;
    return file.sync();
}

} // namespace ee
