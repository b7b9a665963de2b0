/*
 * One pass over the bond list picks the indices to show, in file order, and settles which bond is
 * current; a row's position in that result leads back to its bond.
 */
#include "main_window/bond_list_view.h"

#include "core/text.h"

#include <algorithm>

namespace ee::view {

int ListedBonds::current_row() const
{
    auto it = std::find(listed.begin(), listed.end(), current);
    return it == listed.end() ? -1 : static_cast<int>(it - listed.begin());
}

ListedBonds list_bonds(const BondList &bonds, bool show_unsold_only, bool file_has_no_bonds,
                       bool select_first_listed)
{
    ListedBonds out;
    out.current = bonds.bond_current;
    out.select_first_listed = select_first_listed;
    // The defaults stand: no_bonds stays true and an unspent select_first_listed carries over to
    // the next redraw.
    if (file_has_no_bonds || bonds.bond_current < 0)
        return out;
    // bond_last is inclusive and capped to the bonds held: 9 with 5 bonds gives 4.
    int last = std::min(bonds.bond_last, bonds.size() - 1);
    for (int i = 0; i <= last; ++i) {
        const Bond &b = bonds[i];
        if (b.deleted() || (show_unsold_only && b.sold()))
            continue;
        out.listed.push_back(i);
        if (out.listed.size() == 1 && out.select_first_listed) {
            out.current = i;
            out.select_first_listed = false;
        }
    }
    out.no_bonds = out.listed.empty();
    return out;
}

std::string list_text(const Bond &b)
{
    return trim_right(b.serial);
}

} // namespace ee::view
