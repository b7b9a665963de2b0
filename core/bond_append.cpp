#include "core/bond_append.h"

namespace ee {

AppendResult append_new_bond(Program &p, Bond b, Sync sync, LatestIssue latest)
{
    AppendResult r;
    if (!p.bond_file) {
        r.status = Status::fail("No bond file is open.");
        return r;
    }
    BondList &list = p.bonds;
    b.record_no = list.bond_next_record;
    r.status = p.bond_file->write(b.record_no, record_of(b), sync);
    if (!r.status) {
        r.status = p.after_bond_write_failure(r.status);
        return r;
    }

    const int kept_year = list.latest_issue_year;
    const int kept_month = list.latest_issue_month;
    const int kept_denom = list.latest_denom;
    if (latest == LatestIssue::Follows)
        list.note_issue_date(b);
    list.append(std::move(b));
    r.index = list.bond_last;
    list.bond_current = r.index;
    list.bond_next_record += 1;
    if (r.index == list.bond_capacity) {
        // The file is loaded again, which sizes the list anew. When no bond was deleted since
        // the last load, the loaded list holds exactly the bonds this one holds (every add
        // reached the file first): this one is kept, with its index of serials, and takes the
        // sizes of the load. Otherwise the loaded list, without the deleted bonds, replaces it.
        // Should the load fail, the list already matches the file and is kept as it is.
        BondList fresh;
        if (load_bond_file(*p.bond_file, fresh)) {
            if (fresh.size() == list.size()) {
                list.bond_capacity = fresh.bond_capacity;
                list.bond_next_record = fresh.bond_next_record;
                list.latest_issue_year = fresh.latest_issue_year;
                list.latest_issue_month = fresh.latest_issue_month;
                list.latest_denom = fresh.latest_denom;
                list.bond_current = fresh.bond_current;
            } else {
                list = std::move(fresh);
            }
            if (latest == LatestIssue::Kept) {
                list.latest_issue_year = kept_year;
                list.latest_issue_month = kept_month;
                list.latest_denom = kept_denom;
            }
            // bond_current is what the load makes it, the first bond; the new bond is the last.
            r.index = list.bond_last;
            r.reloaded = true;
        }
    }
    return r;
}

} // namespace ee
