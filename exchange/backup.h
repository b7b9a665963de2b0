#pragma once

// The backup: which files are copied, the copy of each through a temporary name, and the
// last backup date, saved only once every file was copied.

#include "core/program.h"
#include "core/status.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ee::exchange {

namespace backup_msg {
inline constexpr const char *title = "BACKUP";
inline constexpr const char *error_title = "ERROR";
inline constexpr const char *no_files = "No files were found to backup";
inline constexpr const char *open_failed = "Open failed";
inline constexpr const char *success =
    "Backup Successful.\n\nSelect OK to EXIT program.  Select CANCEL to restart program.";
inline constexpr const char *label1 =
    "This panel allow you to back up your data files and program files to a USB stick or another directory.";
inline constexpr const char *label2 = "Backup data files only";
inline constexpr const char *label3 = "Backup data and program files";
inline constexpr const char *label4 = "Select USB stick or directory";
inline constexpr const char *label5 = "Last Backup:";
inline constexpr const char *none = "None";
} // namespace backup_msg

// A program file's name qualifies for the backup when it holds "eevault", "bnd" or "ebd" in
// any letter case (XBND.TXT does).
bool qualifies_for_backup(std::string_view name);

// The installed program: the eevault and eevault-cli executables and the help pages.
struct ProgramFiles {
    std::vector<std::filesystem::path> executables;
    std::filesystem::path help_dir; // empty when no help was found
};
// The executables named eevault and eevault-cli in exe_dir, and the first of help_dirs that
// holds the help contents (index.html).
ProgramFiles find_program_files(const std::filesystem::path &exe_dir,
                                const std::vector<std::filesystem::path> &help_dirs);
// The folder of the running executable (from /proc/self/exe), or empty.
std::filesystem::path running_executable_dir();

struct BackupItem {
    std::filesystem::path source;
    std::string name; // where it goes below the destination: "FAMILY.BND", "help/topic-60.html"
};
// What a backup copies, in this order: the qualifying files of the program directory by
// name (the executables left out), then with program files the executables and the help
// pages (in a folder "help" beside the data). No limit on the number of files.
std::vector<BackupItem> backup_list(const std::filesystem::path &dir, bool program_files,
                                    const ProgramFiles &pf);

// Copies a file to a temporary name beside the target, puts it on the disk and renames it
// over the target (replace_file), so a failed copy never leaves a part of a file under the
// real name; a link at the target's name is replaced, never followed. The copy keeps the
// source's holes, and its permissions where the medium keeps them (the executables stay
// executable).
Status copy_through_temp(const std::filesystem::path &from, const std::filesystem::path &to,
                         const FileWrapper &wrap = {});
using FileCopier = std::function<Status(const std::filesystem::path &from, const std::filesystem::path &to)>;

struct BackupOutcome {
    enum class Kind {
        Done,           // every file copied and the date saved
        NoFiles,        // nothing qualified: nothing copied, the date unchanged
        BadDestination, // not an existing directory, or the program directory itself
        CopyFailed,     // stopped at a file; those before it stay copied
        SettingsFailed, // every file copied, but the new date could not be saved
    };
    Kind kind = Kind::Done;
    std::string error;               // the system's text (or what is wrong with the destination)
    std::vector<std::string> copied; // names copied, in order
    // Files of the list left out, each with why: "BIG.BND was not copied: it is ...".
    std::vector<std::string> skipped;
    bool ok() const { return kind == Kind::Done; }
};

// Copies the list to dest in order, then sets last_backup_date to today_day_number and saves
// the settings. Without a copier each file is copied by copy_through_temp through
// p.wrap_files. A target that is one of the program's own files (another name of it) is
// refused, and the backup stops there; a symbolic link at a target's name is replaced by the
// copy. A .BND file the program would refuse as a bond file (more records than it can hold)
// is left out and named in `skipped`. The settings file is copied before the date changes, so
// the copy holds the previous date. on_copied is told each name once it is copied.
BackupOutcome run_backup(Program &p, const std::filesystem::path &dest, bool program_files,
                         const ProgramFiles &pf, const FileCopier &copy = {},
                         const std::function<void(const std::string &)> &on_copied = {});

// What a backup that copied every file but could not save its date tells: the copies are
// made, and why the date is not kept.
std::string backup_date_not_saved(const std::string &why);

// The text under "Last Backup:": the date as mm/dd/yyyy, or "None" for 0.
std::string last_backup_text(std::int32_t day_number);

} // namespace ee::exchange
