#pragma once

// The undo of the last change to a bond file: the records a change is about to write, as
// their bytes stand in the file before it, and the file's length. Undoing writes those
// bytes back, each record byte for byte, and cuts off what the change appended, through
// the bond file's own writes (the same lock and the same check that the file is still the
// one loaded); then the file is loaded again.
//
//     BondUndo before = BondUndo::capture(file, {record_no}, "CHANGE");   // then the write
//     ...
//     if (Status st = before->apply(file); st) ... reload

#include "core/bond_file.h"
#include "core/status.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ee {

class BondUndo {
public:
    // The records given, as the file holds them now, and the file's length; a record past
    // the end (one an ADD appends) is not read: the length undoes it. `what` names the
    // change for the menu ("Undo DELETE").
    static Result<BondUndo> capture(BondFile &file, const std::vector<int> &record_nos, std::string what);

    const std::string &what() const { return what_; }
    const std::filesystem::path &file() const { return file_; }

    // The change was written: its length after, which the file must still have to be undone.
    void done(BondFile &file);

    // Writes the records back and cuts the file to its length before, put on the disk.
    // Refused, nothing written, when the file is open read-only or changed since it was
    // loaded (the cause Changed), is another file than the one captured, or has another
    // length than the change left (a later import).
    Status apply(BondFile &file) const;

private:
    std::string what_;
    std::filesystem::path file_;
    std::int64_t length_ = 0;       // bytes, before the change
    std::int64_t length_after_ = 0; // bytes, after it
    std::vector<std::pair<int, BondBytes>> records_;
};

} // namespace ee
