#pragma once

// The import window's choice of its input on this system: places to start from instead of
// drive letters, a directory with its parents and sub-directories, and the files in it.

#include "core/status.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ee::exchange {

struct DirListing {
    std::filesystem::path dir;                    // absolute, normalised
    std::vector<std::filesystem::path> ancestors; // from "/" down to dir itself
    std::vector<std::string> subdirs;             // names, sorted; hidden ones left out
    std::vector<std::string> files;               // every other entry that is no directory, sorted
};

// The listing of a directory; refused when it cannot be read (no such directory, no
// permission), so the window can keep the one it showed.
Result<DirListing> list_directory(const std::filesystem::path &dir);

// The input file chosen in a directory: the directory, the path separator and the name.
std::filesystem::path chosen_file(const std::filesystem::path &dir, const std::string &name);

// Where the drive list starts: the program directory, the home directory, the root of the
// file system, then the mounted removable media; each once, in that order.
std::vector<std::filesystem::path> import_places(const std::filesystem::path &program_dir,
                                                 const std::string &home,
                                                 const std::vector<std::string> &removable_media);

} // namespace ee::exchange
