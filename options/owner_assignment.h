#pragma once

// The owner assignment without any widget: the rows of its grid, the owner list, and SAVE,
// which writes each row's owner code into the bond's record.

#include "core/bond_file.h"
#include "core/owners.h"
#include "core/program.h"
#include "core/status.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ee::options {

inline constexpr const char *kFileSaved = "   File Saved";

// One grid row: a live bond of the open file.
struct AssignmentRow {
    int bond_index = 0;
    std::string serial;
    std::string issue_month; // "01".."12"
    std::string issue_year;
    std::string denomination;
    std::string owner; // the name of the owner the bond's code names; empty when it names none
    std::string sold;  // "Y" for a sold bond
};

// Every bond not deleted, in list order.
std::vector<AssignmentRow> assignment_rows(const BondList &bonds, const OwnerTable &owners);
// The drop-down list: owner names 0 .. owner_count - 1, so a list position is an owner number.
std::vector<std::string> owner_names(const OwnerTable &owners);
// The list position of the owner whose name (blanks trimmed) equals the cell (blanks trimmed),
// or -1. Two owners of the same name: the first.
int owner_position(const OwnerTable &owners, std::string_view cell);

// The owner code SAVE gives a row whose owner cell reads `cell`: the number of the last owner
// whose name equals it (blanks trimmed on both sides), so of two owners with one name the
// higher number wins; an empty cell matches the always-empty spare entry at owner_count.
// Nothing when no owner matches, and nothing for the spare entry of a full table: its
// number, 100, does not fit the two-character code and would read back as owner 10.
class CodeFinder {
public:
    explicit CodeFinder(const OwnerTable &owners);
    std::optional<std::string> code_for(std::string_view cell) const;

private:
    std::vector<std::pair<std::string, int>> names_; // trimmed name, owner number; last wins
};

struct AssignedRow {
    int bond_index = 0;
    std::string owner_cell;
};

struct AssignmentSave {
    Status status;
    int records_written = 0; // records whose owner code changed in the file
    int bonds_updated = 0;   // bonds whose code in memory was set from the row
};
// SAVE: for every row whose cell names an owner, the bond's record gets that owner's code in
// the file (read, the two bytes replaced, written back at its place) and then in memory.
// Stops at the first failure; what was written before it stays written and in memory.
AssignmentSave save_owner_codes(BondList &bonds, BondFile &file, const OwnerTable &owners,
                                const std::vector<AssignedRow> &rows);
// SAVE on the program's open bond file: save_owner_codes, and once a record was written the
// records as they stood before become Program::last_change, for Edit, Undo.
AssignmentSave save_assignment(Program &p, const std::vector<AssignedRow> &rows);

} // namespace ee::options
