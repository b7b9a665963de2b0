#include "main_window/menu_checks.h"

namespace ee::menu {

std::optional<std::string> assign_owners_refusal(const Program &p)
{
    if (p.settings.owner_info != 1)
        return "You must activate Owner Information on the User Options panel before requesting this "
               "function.";
    if (!p.bond_file_open())
        return "Open bond file before requesting this function.";
    if (p.bonds.bond_last < 0)
        return "No bonds on this file.  Assign owners not available.";
    return std::nullopt;
}

std::optional<std::string> backup_refusal(const Program &p)
{
    if (p.bond_file_open())
        return "Close open bond file before backup";
    return std::nullopt;
}

} // namespace ee::menu
