#pragma once

// Which folder is the program directory (the table, the settings, the owners and the
// bond files). Those files live beside the program when its folder holds a table; an
// installed program's own directory (/usr/bin, say) is neither the user's nor writable, so
// there it is the user's data folder, filled with the installed sample table on the first run.

#include "core/status.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ee {

struct ProgramDirChoice {
    std::filesystem::path dir;
    // The installed sample table to copy into dir before start-up, when dir has none; the
    // sample tables of the other series beside it go with it.
    std::optional<std::filesystem::path> seed_table;
};

// dir_option: the --dir option; exe_dir: the executable's folder; data_home: XDG_DATA_HOME
// (empty when unset); home: HOME.
// --dir wins; otherwise the executable's folder when it holds eevault.rat; otherwise
// data_home/eevault (or home/.local/share/eevault), seeded from the sample table
// installed at exe_dir/../share/eevault/sample when there is one.
ProgramDirChoice choose_program_dir(const std::optional<std::filesystem::path> &dir_option,
                                    const std::filesystem::path &exe_dir, const std::string &data_home,
                                    const std::string &home);

// Creates choice.dir and copies the seed table into it when it holds no table yet. An
// existing table is never overwritten.
Status prepare_program_dir(const ProgramDirChoice &choice);

} // namespace ee
