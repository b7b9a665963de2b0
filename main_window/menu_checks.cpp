/*
 * Decides whether an import, an owner assignment or a backup may go ahead: each check only reads
 * the Program and returns the refusal text, or nullopt when it finds no obstacle.
 */
#include "main_window/menu_checks.h"

#include "core/text.h"

namespace ee::menu {

std::string read_only_refusal(const Program &p)
{
    return printable(p.bond_file_name) +
           " is open read-only in this window, so no bond in it can be added, changed or given an owner. "
           "Close it in the other EeVault window, then close and open it here again.";
}

std::optional<std::string> import_refusal(const Program &p)
{
    if (p.bond_file_read_only())
        return read_only_refusal(p);
    return std::nullopt;
}

std::optional<std::string> assign_owners_refusal(const Program &p)
{
    // The order picks the message when several reasons apply: the setting comes first, read-only
    // last.
    if (p.settings.owner_info != 1)
        return "You must activate Owner Information on the User Options panel before requesting this "
               "function.";
    if (!p.bond_file_open())
        return "Open bond file before requesting this function.";
    // bond_last is an index, not a count: 0 means one entry, deleted ones included.
    if (p.bonds.bond_last < 0)
        return "No bonds on this file.  Assign owners not available.";
    if (p.bond_file_read_only())
        return read_only_refusal(p);
    return std::nullopt;
}

std::optional<std::string> backup_refusal(const Program &p)
{
    // Read-only or not, an open file refuses the backup.
    if (p.bond_file_open())
        return "Close open bond file before backup";
    return std::nullopt;
}

} // namespace ee::menu
