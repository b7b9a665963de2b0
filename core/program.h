#pragma once

#include "core/bond_file.h"
#include "core/bond_undo.h"
#include "core/calendar.h"
#include "core/fixed_rates.h"
#include "core/owners.h"
#include "core/rate_table.h"
#include "core/series.h"
#include "core/settings.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ee {

inline constexpr const char *kRateFileName = "eevault.rat";
// The program's files in its directory other than bond files: the tables, the settings, the
// owners, the export settings (exchange's file, named here so that core can guard it) and the
// fixed rates. No output and no bond ever goes into one of them.
inline constexpr const char *kOwnFileNames[] = {
    kRateFileName,       kSettingsFileName,     kOwnerFileName,        "eevault.us1",
    kFixedRatesFileName, kSeriesITableFileName, kSeriesETableFileName, kNoteTableFileName};

// What the user is told of a bond file that ends in `tail` bytes that are no whole record.
std::string partial_tail_notice(const std::string &name, int tail);

// A bond file opened and loaded but not yet a Program's: everything Program::open_bond_path
// does before it changes the program, so that it can run on a thread of its own (the
// default bond file is read while the main window is built). Its file keeps its lock until
// a Program takes it or it is dropped.
struct ReadBondFile {
    Status status;
    std::unique_ptr<BondFile> file;
    BondList bonds;
    std::string file_name; // as on disk: "family.bnd"
};

// Opens and loads the bond file at path as Program::open_bond_path does, touching no
// Program: dir is the program directory (its own files are refused), wrap what
// Program::wrap_files is.
ReadBondFile read_bond_path(const std::filesystem::path &dir, const FileWrapper &wrap,
                            const std::filesystem::path &path, BondAccess access, bool create);

// Everything the windows share for one run of the program. There is one per run (and as
// many as a test likes); windows receive it by reference.
class Program {
public:
    explicit Program(std::filesystem::path dir = ".") : dir(std::move(dir)) {}

    std::filesystem::path dir; // the program directory: table, settings, owners, bond files
    std::filesystem::path path_of(std::string_view file_name) const;

    // Set at start-up.
    Date today;
    int last_offered_year = 1981;
    std::int32_t today_day_number = 0;
    bool printer_available = false;

    // The open bond file.
    BondList bonds;
    std::unique_ptr<BondFile> bond_file;
    std::string bond_file_name; // "FAMILY.BND": upper case whatever the case on disk
    bool bond_file_open() const { return bond_file != nullptr; }
    // Open only to be read: another window holds it, or the system lets nobody write it.
    bool bond_file_read_only() const { return bond_file && bond_file->read_only(); }

    // The address of the Treasury's savings bond values service that an update asks; empty
    // for the Treasury's own.
    std::string treasury_endpoint;

    // Every file the program writes passes through this: nothing by default; a test puts a
    // fault plan behind it.
    FileWrapper wrap_files;

    // The redemption table.
    std::unique_ptr<RateFile> rate_file;
    RateTable rate;
    Period period;
    // The redemption tables of Series I, Series E and savings notes, by series (the entry of
    // Series EE stays empty: its table is `rate`), each read whole from its own file. A series
    // without its file has an empty table, which gives none of its bonds a value.
    std::array<SeriesTable, kAllSeries.size()> series_tables = empty_series_tables();
    static std::array<SeriesTable, kAllSeries.size()> empty_series_tables();
    // The table and period of a series: `rate` and `period` for Series EE.
    const RateTable &table_of(Series s) const;
    const Period &period_of(Series s) const;

    // The fixed rates of the bonds issued from May 2005 on: the shipped ones until
    // load_fixed_rates() reads eevault.rts over them.
    FixedRates fixed_rates = shipped_fixed_rates();

    Settings settings;
    OwnerTable owners;

    bool denomination_valid() const;

    void set_today(const Date &d); // also last_offered_year and today_day_number

    // Start-up steps: each opens or loads one of the program's files from dir.
    Status open_rate_table(); // refuses a missing or damaged table; opened only to be read
    // Reads the tables of the other series. A damaged one is refused with its name and left
    // empty; the others are read all the same.
    Status load_series_tables();
    // Creates eevault.usr on the first run; in a directory the program cannot write, the
    // defaults are used in memory and in_memory_note() says so.
    Status load_settings();
    // Creates eevault.own holding no owners when absent; where it cannot, no owners are
    // used in memory, as the settings are.
    Status load_owners();
    // The shipped rates overridden and extended by eevault.rts. A malformed file is refused
    // with its line and left as it is; the shipped rates are used in its place.
    Status load_fixed_rates();
    // Writes the settings as they are, under the file's lock.
    Status save_settings();
    // Changes the settings and saves them under the file's lock: when another window saved
    // the file since it was read, its settings are read first, so what that window saved
    // and this change does not touch is kept. On failure nothing changes in memory.
    Status update_settings(const std::function<void(Settings &)> &change);
    Status save_owners();
    // Saves an owner table under the file's lock and loads it again (into t and owners).
    // Refused with the cause Changed, nothing written, when another window saved the owners
    // since they were read: owners are known by their place, so one table must never
    // overwrite another's; the owners are then read again into `owners`.
    Status save_owner_table(OwnerTable &t);
    // Writes the open table file under its lock, through write(), and reads the table again.
    // Refused with the cause Changed, nothing written, when the file is not the one loaded
    // (another window wrote it): the table is read again and the message says so. A table
    // without write permission is refused by its permission bits.
    Status write_rate_file(const std::function<Status(RateFile &)> &write);

    // What a front end tells once when a file of the program could not be created (a
    // read-only program directory): empty when there is nothing to tell.
    const std::string &in_memory_note() const { return in_memory_note_; }
    // What a front end tells the user once, gathered since it last asked: that the file
    // system keeps no locks (told once a run), what a loaded bond file holds beyond its
    // whole records.
    std::vector<std::string> take_notices();

    // Reads again the table, the settings, the owners and the fixed rates when another
    // window changed their files since they were read, and a read-only bond file when it
    // grew. What was read again:
    struct Refreshed {
        bool table = false, settings = false, owners = false, rates = false, bonds = false;
        bool series_tables = false;
        bool any() const { return table || settings || owners || rates || bonds || series_tables; }
    };
    Refreshed refresh_changed_files();

    // Refuses an output file (a report, an export file, a backup copy) that is one of the
    // program's own files: the open bond file, the table, the settings, owner, export
    // settings or rates file, or a bond file of the program directory; the same file on
    // disk counts (a link to it, another name of it). `what` names the output: "The report
    // file".
    Status refuse_own_file(const std::filesystem::path &output, std::string_view what) const;

    // Opens and loads a bond file of dir, found without regard to letter case;
    // bond_file_name is the name in upper case. Write: created when absent and locked;
    // refused with the cause Busy ("FAMILY.BND is open in another EeVault window.") while
    // another holds it. ReadOnly: for reading only. On failure nothing changes.
    Status open_bond_file(const std::string &file_name, BondAccess access = BondAccess::Write);
    // The same for the file at exactly that path, in dir or elsewhere; with create false a
    // file that is not there is never created. Only a bond file is opened: one of the
    // program's other files (the table, the settings, owners, export settings or rates file,
    // under any name or link) is refused, nothing read or written.
    Status open_bond_path(const std::filesystem::path &path, BondAccess access, bool create);
    // Makes a bond file read by read_bond_path the open one, with the notices its opening
    // gives; a failed reading is returned as it is, and nothing changes.
    Status take_bond_file(ReadBondFile read);
    Status reload_bond_file();
    // The last ADD, CHANGE, DELETE, SELL or owner assignment of the open bond file, to be
    // undone; none once the file is closed or another is opened.
    std::optional<BondUndo> last_change;
    // Undoes last_change (BondUndo::apply) and loads the file again; the undo is then gone.
    // A refusal is returned as after_bond_write_failure() words it.
    Status undo_last_change();
    // What a bond write's failure means for the list: when the file changed on disk since it
    // was loaded, it is loaded again (opened again when another file took its place) and the
    // message says so; when what was written could not be taken back (the cause Written),
    // the list is read again from the file and the message says so; any other failure is
    // returned as it is.
    Status after_bond_write_failure(const Status &failure);
    void close_bond_file();

private:
    // How a file of the program is replaced: through wrap_files, its new stamp into
    // `written`, refused with the cause Changed when it is no longer `expect`.
    ReplaceOptions writing(FileStamp &written, std::optional<FileStamp> expect = std::nullopt) const;

    // Tells once that the file system keeps no locks, when a lock taken was a lock file.
    void note_lock_kind(bool by_lock_file);

    std::string in_memory_note_;
    std::vector<std::string> notices_;
    bool told_no_locks_ = false;
    mutable bool last_lock_by_file_ = false;
    FileStamp rate_stamp_;
    std::optional<FileStamp> settings_stamp_;
    std::optional<FileStamp> owners_stamp_;
    FileStamp rates_stamp_;
    std::array<FileStamp, kAllSeries.size()> series_stamps_{};
};

} // namespace ee
