#pragma once

// The checks some menu items of the main window make before they open their window: the
// first that fails gives the message of its stop box, and the window is not opened.

#include "core/program.h"

#include <optional>
#include <string>

namespace ee::menu {

// "&Assign Owners": owner information switched on, a bond file open and writable, a bond in it.
std::optional<std::string> assign_owners_refusal(const Program &p);
// "&Import": the open bond file, if any, can be written (not open read-only).
std::optional<std::string> import_refusal(const Program &p);
// What a bond file open read-only refuses: "FAMILY.BND is open read-only ..."
std::string read_only_refusal(const Program &p);
// "&Backup": no bond file open.
std::optional<std::string> backup_refusal(const Program &p);

} // namespace ee::menu
