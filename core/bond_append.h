#pragma once

// Appending a new bond to the open bond file: the one way every add (by hand or by import)
// puts a bond into the file and the list.

#include "core/program.h"
#include "core/status.h"

namespace ee {

struct AppendResult {
    Status status;         // the system's reason when the record could not be written
    int index = -1;        // the new bond's index in the list; -1 when nothing was added
    bool reloaded = false; // the add reached bond_capacity and the file was loaded again
};

// Appends b (serial blank-padded as a load gives it) at bond_next_record. The record is
// written first; only once the system has taken it does the bond join the list, become
// bond_current and (see below) the latest unsold bond when it is later, and bond_next_record
// move on.
// When the new index reaches bond_capacity the file is loaded again, which sizes the list
// anew, drops the bonds deleted since the last load and, as every load, makes the first
// bond current; the new bond is the last one (index). A refused write (no file open,
// a full file, a disk error) leaves the file and the list as they were. The serial and
// denomination checks are the caller's; b.record_no is set here.
//
// The record is on the disk before this returns (Sync::Now), or, for a writer of a batch,
// once it calls p.bond_file->sync() (Sync::Later). A bond file changed on disk since it was
// loaded is loaded again and nothing is written (the status says so, with the cause Changed).
//
// An add by hand makes a later-issued bond the latest (the next add's presets follow it);
// an import keeps the latest as it was (LatestIssue::Kept), through a reload at capacity too.
enum class LatestIssue { Follows, Kept };
AppendResult append_new_bond(Program &p, Bond b, Sync sync = Sync::Now,
                             LatestIssue latest = LatestIssue::Follows);

} // namespace ee
