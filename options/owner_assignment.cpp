/*
 * Turns bonds into grid rows and grid rows back into owner codes. Display goes from a bond's code
 * to an owner's name; saving goes from the name through CodeFinder to a number and its code, then
 * into the record and the bond in memory. Bonds are addressed by list index both ways, so the list
 * must not be reordered between building the rows and saving them. save_assignment wraps the write
 * with a capture of the old records for undo.
 */
#include "options/owner_assignment.h"

#include "core/bond_owner_code.h"
#include "core/calendar.h"
#include "core/text.h"

namespace ee::options {

std::vector<AssignmentRow> assignment_rows(const BondList &bonds, const OwnerTable &owners)
{
    std::vector<AssignmentRow> rows;
    for (int i = 0; i < bonds.size(); ++i) {
        const Bond &b = bonds[i];
        if (b.deleted())
            continue;
        AssignmentRow r;
        // The position in the whole list, deleted bonds counted: of three bonds with the second
        // deleted, the rows carry 0 and 2.
        r.bond_index = i;
        r.serial = trim_right(b.serial);
        r.issue_month = two_digits(b.issue_month);
        r.issue_year = std::to_string(b.issue_year);
        r.denomination = std::to_string(b.denom);
        // The code's number, read the way the reports read it, so the grid and the reports
        // agree on who owns a bond.
        int owner = owners.index_of_code(b.owner);
        r.owner = owner >= 0 ? owners.owner[static_cast<std::size_t>(owner)].name : "";
        if (b.sold())
            r.sold.push_back('Y');
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<std::string> owner_names(const OwnerTable &owners)
{
    std::vector<std::string> names;
    for (int i = 0; i < owners.owner_count(); ++i)
        names.push_back(owners.owner[static_cast<std::size_t>(i)].name);
    return names;
}

int owner_position(const OwnerTable &owners, std::string_view cell)
{
    const std::string wanted = trim(cell);
    for (int i = 0; i < owners.owner_count(); ++i)
        if (trim(owners.owner[static_cast<std::size_t>(i)].name) == wanted)
            return i;
    return -1;
}

CodeFinder::CodeFinder(const OwnerTable &owners)
{
    for (int i = 0; i < owners.owner_count(); ++i)
        names_.emplace_back(trim(owners.owner[static_cast<std::size_t>(i)].name), i);
    // With three owners the names carry 0, 1 and 2, and this entry carries 3.
    names_.emplace_back("", owners.owner_count()); // the spare entry
}

std::optional<std::string> CodeFinder::code_for(std::string_view cell) const
{
    const std::string wanted = trim(cell);
    int found = -1;
    // The search runs on after a match so that a later one replaces it: namesakes at 1 and 4 give
    // 4.
    for (const auto &[name, number] : names_)
        if (name == wanted)
            found = number;
    if (found < 0 || found >= kMaxOwners)
        return std::nullopt;
    return owner_code(found);
}

AssignmentSave save_owner_codes(BondList &bonds, BondFile &file, const OwnerTable &owners,
                                const std::vector<AssignedRow> &rows)
{
    AssignmentSave out;
    const CodeFinder finder(owners);
    // The records are put on the disk together, before SAVE reports them; what was written
    // before a failure is put there as well.
    auto synced = [&]() -> AssignmentSave & {
        // A failed sync is reported only if nothing failed earlier, so the first failure is the
        // one the caller sees.
        if (out.records_written > 0)
            if (Status st = file.sync(); !st && out.status)
                out.status = st;
        return out;
    };
    for (const AssignedRow &row : rows) {
        if (row.bond_index < 0 || row.bond_index >= bonds.size() || bonds[row.bond_index].deleted())
            continue;
        auto code = finder.code_for(row.owner_cell);
        if (!code)
            continue;
        // A copy is changed and put back only after the write succeeded, so a failed write leaves
        // the bond in memory as it was.
        Bond b = bonds[row.bond_index];
        bool written = false;
        // Sync::Later leaves the flush to synced(), once for the whole batch.
        out.status = write_bond_owner_code(file, b.record_no, *code, &written, Sync::Later);
        if (!out.status)
            return synced();
        // A row whose record needed no write still counts in bonds_updated below.
        if (written)
            ++out.records_written;
        b.owner = *code;
        bonds.replace(row.bond_index, std::move(b));
        ++out.bonds_updated;
    }
    return synced();
}

// The caller must have checked that a bond file is open, since it is dereferenced at once.
AssignmentSave save_assignment(Program &p, const std::vector<AssignedRow> &rows)
{
    std::vector<int> records;
    records.reserve(rows.size());
    for (const AssignedRow &row : rows)
        if (row.bond_index >= 0 && row.bond_index < p.bonds.size())
            records.push_back(p.bonds[row.bond_index].record_no);
    // Has to come before the save, which overwrites the codes being captured.
    auto before = BondUndo::capture(*p.bond_file, records, "owner assignment");
    AssignmentSave out = save_owner_codes(p.bonds, *p.bond_file, p.owners, rows);
    // The previous undo is replaced only when a record really changed, and also after a save that
    // failed partway.
    if (before && out.records_written > 0 && p.bond_file) {
        before->done(*p.bond_file);
        p.last_change = std::move(*before);
    }
    return out;
}

} // namespace ee::options
