#pragma once

// Which bonds the main window lists and which one becomes current when the list is
// redrawn, without any widget.

#include "core/bond_file.h"

#include <string>
#include <vector>

namespace ee::view {

struct ListedBonds {
    bool no_bonds = true;             // the no-bonds state: nothing listed, only ADD offered
    std::vector<int> listed;          // bond indices, in list order
    int current = -1;                 // bond_current after the redraw
    bool select_first_listed = false; // the flag after the redraw
    // Position of the current bond in `listed`, or -1 when it is not listed.
    int current_row() const;
};

// Lists every live bond that is unsold or, with show_unsold_only false, every live bond.
// With select_first_listed the first bond listed becomes current and the flag is spent.
ListedBonds list_bonds(const BondList &bonds, bool show_unsold_only, bool file_has_no_bonds,
                       bool select_first_listed);

// The serial as the list shows it: the stored text without its trailing blanks.
std::string list_text(const Bond &b);

} // namespace ee::view
