#include "core/bond_append.h"

namespace ee {

AppendResult append_new_bond(Program &p, Bond b)
{
    AppendResult r;
    if (!p.bond_file) {
        r.status = Status::fail("No bond file is open.");
        return r;
    }
    BondList &list = p.bonds;
    b.record_no = list.bond_next_record;
    r.status = p.bond_file->write(b.record_no, record_of(b));
    if (!r.status)
        return r;

    list.note_issue_date(b);
    list.append(std::move(b));
    r.index = list.bond_last;
    list.bond_current = r.index;
    list.bond_next_record += 1;
    if (r.index == list.bond_capacity) {
        // Should the reload fail, the list already matches the file and is kept as it is.
        if (p.reload_bond_file()) {
            p.bonds.bond_current = p.bonds.bond_last;
            r.index = p.bonds.bond_last;
            r.reloaded = true;
        }
    }
    return r;
}

} // namespace ee
