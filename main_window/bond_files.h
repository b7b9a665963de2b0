#pragma once

// Choosing, naming and opening bond files, without any widget: the file list,
// the checks of a typed new name and the decisions taken right after a file is loaded.

#include "core/bond_file.h"
#include "core/program.h"
#include "core/status.h"

#include <cstdint>
#include <filesystem>
#include <future>
#include <string>
#include <string_view>
#include <vector>

namespace ee::files {

// The last entry of the file list, which starts a new file.
inline constexpr const char *kNewFileEntry = "New File";
inline constexpr const char *kBondExtension = ".BND";
// A bond file name keeps eight characters before its extension (an 8.3 name); longer typed
// names are cut to eight.
inline constexpr std::size_t kMaxNameLength = 8;

// Names of the regular files of dir that match "*.BND" without regard to letter case, as
// they are on disk, sorted case-blind (ties by their bytes): the directory's own order is
// arbitrary on Linux, and the list must come out the same every time.
std::vector<std::string> list_bond_files(const std::filesystem::path &dir);
// The entries of the file list: the bond files, then "New File".
std::vector<std::string> file_list_entries(const std::filesystem::path &dir);

enum class NameCheck {
    Ok,
    BadCharacter, // a character outside "0".."z": refused with a beep
    Rejected,     // a name the system would not take: refused with the same message, no beep
};

// The character check: every character code from that of "0" to that of "z". Returns the
// position of the first character outside that range, or npos.
std::size_t first_bad_character(std::string_view typed);

// The whole check of a typed new name. After the character check the name must be one DOS
// would have taken as a file name, since the files are still meant to be DOS files:
// not empty, and none of : ; < = > ? [ \ ] (inside "0".."z" but refused by DOS as "bad
// file name"). "\" would also be a surprising name on Linux. "/" and "." lie outside
// "0".."z", so a name can never leave the directory or name "." or "..".
NameCheck check_new_name(std::string_view typed);

// The file name a typed new name gives: upper case, cut to eight characters, then ".BND".
std::string new_file_name(std::string_view typed);

// Opens the chosen bond file to be written. One that another window holds, or a listed one
// (not a typed new name) that cannot be written, is opened to be read only instead, and
// read_only_note says so. Failing both, status is the first attempt's.
struct OpenAttempt {
    Status status;
    std::string read_only_note; // the message to show, or empty
};
OpenAttempt open_chosen_file(Program &p, const std::string &name, bool typed_name);

// The reading of open_chosen_file, touching no Program (dir and wrap as the Program's), and
// the taking of what it read: open_chosen_file is the two in turn.
struct ReadAttempt {
    ReadBondFile read;
    std::string read_only_note;
};
ReadAttempt read_chosen_file(const std::filesystem::path &dir, const FileWrapper &wrap, const std::string &name,
                             bool typed_name);
OpenAttempt take_chosen_file(Program &p, ReadAttempt attempt);

// The default bond file read ahead, on a thread of its own: the entry of list_bond_files(dir)
// that default_bond_file names (find_default_entry), read as read_chosen_file reads a listed
// file. entry is empty, and nothing read, when no entry is that file.
struct DefaultRead {
    std::string entry;
    ReadAttempt attempt;
};
std::future<DefaultRead> read_default_file_ahead(std::filesystem::path dir, FileWrapper wrap,
                                                 std::string default_bond_file);

// The text of the box that names the open file: "File=FAMILY.BND", with "  (READ-ONLY)"
// after it for a file opened to be read only.
std::string file_box_text(const Program &p);

// What the window does right after a file was loaded.
struct OpenedFile {
    bool show_unsold_only = true; // false when every bond is sold: the view becomes "Show All"
    bool file_has_no_bonds = false;
};
// Moves bonds.bond_current forward past sold bonds (not past the last one); when the bond
// reached is sold too, every bond is sold: bond_current becomes 0 and the view "Show All".
OpenedFile settle_after_open(BondList &bonds, bool show_unsold_only, std::int64_t file_size);

// The entry of the file list whose name equals the default bond file (both with trailing
// blanks removed, and without regard to letter case as DOS names were), or -1.
int find_default_entry(const std::vector<std::string> &entries, std::string_view default_bond_file);

} // namespace ee::files
