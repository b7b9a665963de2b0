/*
 * Keeps the program's state in memory in step with its files: redemption tables, settings, owners,
 * fixed rates and the open bond file. Each load notes the file's stamp, and later saves and
 * refresh_changed_files() compare stamps to learn whether another window or program wrote the file
 * since. Loads mostly go into a local object that replaces the member only once it was read whole,
 * so a failure leaves the earlier data usable. A write that finds its file changed is refused and
 * the file is read again, so the user repeats the change on current data.
 */
#include "core/program.h"

#include "core/bond_file.h"
#include "core/file_io.h"
#include "core/text.h"

#include <utility>

namespace ee {

namespace {
constexpr const char *msg_no_bond_file = "No bond file is open.";

// The program's file that `file` is (the same file on disk), other than a bond file:
// "eevault.rat", or empty.
std::string own_file_other_than_bonds(const std::filesystem::path &dir, const FileStamp &file)
{
    // Compares files by their identity on disk, not by their names, so a link or another spelling
    // of the path is recognised too.
    for (const char *own : kOwnFileNames)
        if (stamp_of(find_file_nocase(dir, own)).same_file(file))
            return own;
    return {};
}
} // namespace

std::filesystem::path Program::path_of(std::string_view file_name) const
{
    return find_file_nocase(dir, file_name);
}

bool Program::denomination_valid() const
{
    // With no current bond (an index below 0, or at or past the end of the list) there is nothing
    // to object to, so the answer is true.
    int i = bonds.bond_current;
    if (i < 0 || i >= bonds.size())
        return true;
    return ee::denomination_valid(bonds[i].issue_year, bonds[i].denom);
}

void Program::set_today(const Date &d)
{
    today = d;
    // The year after today's is still offered: a date in 1995 gives 1996. The three fields are
    // derived from one date, so a new date should be set through here and not by assigning today
    // alone.
    last_offered_year = d.year + 1;
    today_day_number = day_number(d);
}

Status Program::open_rate_table()
{
    std::filesystem::path path = find_file_nocase(dir, kRateFileName);
    if (file_absent(path))
        return Status::fail(std::string("The redemption table file ") + kRateFileName + " was not found in " +
                            printable_path(dir) + ". EEVAULT cannot value bonds without it.");
    auto f = RateFile::open(path);
    if (!f)
        return f.status();
    // Table and period are read into locals and moved to the members only after every step
    // succeeded. A damaged file therefore leaves the earlier table, its period, its open file and
    // its stamp together as they were.
    RateTable t;
    Period p;
    // The stamp of the file just opened, taken before it is read.
    auto stamp = (*f)->raw().stamp();
    auto st = load_rate_file(**f, t, p);
    if (!st)
        return st;
    rate_file = std::move(*f);
    rate = std::move(t);
    period = p;
    // A stamp that could not be taken becomes an empty one, which later comparisons hold against
    // the file's real stamp.
    rate_stamp_ = stamp ? *stamp : FileStamp{};
    return Status::ok();
}

std::array<SeriesTable, kAllSeries.size()> Program::empty_series_tables()
{
    // Even an empty table needs its series' first year, so every slot gets it before anything is
    // loaded.
    std::array<SeriesTable, kAllSeries.size()> t;
    for (Series s : kAllSeries)
        t[static_cast<std::size_t>(s)].table.first_year = series_facts(s).table_first_year;
    return t;
}

const RateTable &Program::table_of(Series s) const
{
    // Series EE has members of its own, rate and period; every other series is found in
    // series_tables by its enum value. Callers should come through here and period_of(), because
    // load_series_tables() does not fill the EE slot.
    return s == Series::EE ? rate : series_tables[static_cast<std::size_t>(s)].table;
}

const Period &Program::period_of(Series s) const
{
    return s == Series::EE ? period : series_tables[static_cast<std::size_t>(s)].period;
}

Status Program::load_series_tables()
{
    Status first_failure;
    for (Series s : {Series::I, Series::E, Series::SN}) {
        const SeriesFacts &facts = series_facts(s);
        const auto i = static_cast<std::size_t>(s);
        const std::filesystem::path path = find_file_nocase(dir, facts.table_file);
        // Noted before the file is opened and whatever comes of it, so refresh_changed_files()
        // tries a damaged table again only when its file has changed.
        series_stamps_[i] = stamp_of(path);
        SeriesTable empty;
        empty.table.first_year = facts.table_first_year;
        SeriesTable loaded = empty;
        // Stays a success when the file is absent: a series without a table file is no failure, it
        // just has an empty table.
        Status st;
        if (!file_absent(path)) {
            auto f = RateFile::open(path);
            st = f ? load_rate_file(**f, loaded.table, loaded.period, facts.table_first_year) : f.status();
            // A load that fails part way may have filled some of the table, so the whole of it is
            // thrown away.
            if (!st)
                loaded = empty;
        }
        series_tables[i] = std::move(loaded);
        if (!st && first_failure)
            first_failure =
                Status::fail("The " + std::string(facts.title) + " redemption table " + printable_path(path) +
                             " cannot be used, so no " + std::string(facts.title) +
                             " bond is valued from a table: " + st.message());
    }
    return first_failure;
}

namespace {

std::string cannot_create_note(const std::filesystem::path &dir, const char *file, const char *what)
{
    return "The program directory " + printable_path(dir) + " cannot be written, so " + file +
           " could not be created: " + what + " are used for this run, and changes to them cannot be saved.";
}

void add_note(std::string &notes, const std::string &note)
{
    // Notes are parted by a blank line; the first has none before it.
    notes += (notes.empty() ? "" : "\n\n") + note;
}

} // namespace

Status Program::load_settings()
{
    const auto path = path_of(kSettingsFileName);
    bool in_memory = false;
    auto st = ee::load_settings(path, settings, &in_memory);
    if (!st)
        return st;
    // The load succeeded but its settings exist only in memory, so the user is told that changes
    // to them cannot be saved.
    if (in_memory)
        add_note(in_memory_note_, cannot_create_note(dir, kSettingsFileName, "the default settings"));
    // Looked at after the load, which writes the defaults on a first run.
    settings_stamp_ = stamp_of(path);
    return st;
}

Status Program::load_owners()
{
    auto path = path_of(kOwnerFileName);
    auto st = create_owner_file_if_missing(path);
    // Only a file that is absent and cannot be created lets the run go on without owners. Any
    // other failure is returned below, so owners that exist on disk are never passed over in
    // silence.
    if (!st && st.cause() == Cause::NotWritable && file_absent(path)) {
        owners = OwnerTable();
        owners_stamp_ = stamp_of(path);
        add_note(in_memory_note_, cannot_create_note(dir, kOwnerFileName, "no owners"));
        return Status::ok();
    }
    if (!st)
        return st;
    // Taken before the read: if another window saves in between, the stamp kept is the older one,
    // and the next look sees a change. Taken afterwards, it could hide that save.
    const FileStamp stamp = stamp_of(path);
    st = load_owner_file(path, owners);
    if (st)
        owners_stamp_ = stamp;
    return st;
}

Status Program::load_fixed_rates()
{
    const FileStamp stamp = stamp_of(find_file_nocase(dir, kFixedRatesFileName));
    Result<FixedRates> loaded = ee::load_fixed_rates(dir);
    // Kept even when the load fails, so the same bad file is not read again at each refresh. Until
    // it changes, the rates shipped with the program are used.
    rates_stamp_ = stamp;
    if (!loaded) {
        fixed_rates = shipped_fixed_rates();
        return loaded.status();
    }
    fixed_rates = std::move(*loaded);
    return Status::ok();
}

// Builds the options of one save. They hold pointers to the caller's `written` and to
// last_lock_by_file_, so `written` must outlive the save, and note_lock_kind() must be called
// before another save resets the flag.
ReplaceOptions Program::writing(FileStamp &written, std::optional<FileStamp> expect) const
{
    ReplaceOptions opt;
    opt.wrap = wrap_files;
    opt.written = &written;
    opt.expect = expect;
    // Cleared first, so that the answer of an earlier save is not taken for this one's.
    last_lock_by_file_ = false;
    opt.lock_file_used = &last_lock_by_file_;
    return opt;
}

void Program::note_lock_kind(bool by_lock_file)
{
    // The notice is queued once per Program, however many saves use a lock file.
    if (!by_lock_file || told_no_locks_)
        return;
    told_no_locks_ = true;
    notices_.push_back(
        "The file system of " + printable_path(dir) +
        " keeps no locks. So that two EEVAULT windows or commands never write one file at "
        "once, EEVAULT keeps lock files of its own beside the files it writes (\".NAME.eevault-lock\"); "
        "other programs do not heed them.");
}

std::vector<std::string> Program::take_notices()
{
    // Hands the queue over and leaves it empty, so each notice is told once.
    return std::exchange(notices_, {});
}

Status Program::save_settings()
{
    FileStamp written;
    // Writes the settings in memory as they stand, without first taking in another window's
    // changes as update_settings() does.
    auto st = ee::save_settings(path_of(kSettingsFileName), settings, writing(written));
    note_lock_kind(last_lock_by_file_);
    if (st)
        settings_stamp_ = written;
    return st;
}

// Applies a change to a copy of the settings and adopts the copy only once it is saved. When
// another window saved in the meantime, the copy starts from that window's settings: if it changed
// one setting and this call changes a different one, both are kept. The change may therefore run
// on values other than those in memory, and should set only what it means to set.
Status Program::update_settings(const std::function<void(Settings &)> &change)
{
    const auto path = path_of(kSettingsFileName);
    // Read again first when another window saved the file: its changes are the base, and
    // the save must then find the file as just read.
    Settings base = settings;
    std::optional<FileStamp> expect = settings_stamp_;
    const FileStamp now = stamp_of(path);
    // An empty file is not taken as a base. When the file cannot be read, expect also stays at the
    // old stamp, so the save is still held against what this window last read.
    if (settings_stamp_ && !(now == *settings_stamp_) && now.size > 0) {
        Settings fresh;
        if (ee::load_settings(path, fresh)) {
            base = fresh;
            expect = now;
        }
    }
    change(base);
    FileStamp written;
    auto st = ee::save_settings(path, base, writing(written, expect));
    note_lock_kind(last_lock_by_file_);
    if (!st) {
        if (st.cause() == Cause::Changed)
            return st.reworded(printable(kSettingsFileName) +
                               " was saved by another EeVault window at the same moment; nothing was saved. "
                               "Save again.");
        return st;
    }
    settings = base;
    settings_stamp_ = written;
    return st;
}

Status Program::save_owners()
{
    return save_owner_table(owners);
}

// Saves t, which may be the program's own table or an edited copy of it. A copy replaces owners
// only after the save succeeded, so a failed save leaves the owners in memory without the edits,
// unless t is that table itself.
Status Program::save_owner_table(OwnerTable &t)
{
    const auto path = path_of(kOwnerFileName);
    FileStamp written;
    auto st = save_owner_file(path, t, writing(written, owners_stamp_));
    note_lock_kind(last_lock_by_file_);
    if (!st && st.cause() == Cause::Changed) {
        // The file no longer holds what the edits were based on, and writing would lose the other
        // window's owners. They are read again with their stamp, so a second try is held against
        // the new content. If that read fails, both stay old and the next save is held against the
        // old stamp again.
        OwnerTable fresh;
        const FileStamp stamp = stamp_of(path);
        if (load_owner_file(path, fresh)) {
            owners = std::move(fresh);
            owners_stamp_ = stamp;
        }
        return st.reworded(printable(kOwnerFileName) +
                           " was changed by another EeVault window since the owners were read: they have "
                           "been read again, and nothing was saved. Make the changes again.");
    }
    if (!st)
        return st;
    owners_stamp_ = written;
    if (&t != &owners)
        owners = t;
    return st;
}

// Runs `write` on the table file under its lock, then reads the table back. The order matters:
// lock, compare stamps, open for writing, write, sync, read again.
Status Program::write_rate_file(const std::function<Status(RateFile &)> &write)
{
    const std::filesystem::path path = path_of(kRateFileName);
    const std::string name = printable(path.filename().string());
    auto lock = lock_for_writing(path);
    if (!lock)
        return lock.status();
    note_lock_kind(lock->by_lock_file());
    // Compared only once the lock is held. Done before it, another window could still write
    // between the comparison and the write below.
    if (!(stamp_of(path) == rate_stamp_)) {
        auto reread = open_rate_table();
        std::string told = name + " was changed by another EeVault window since it was read: ";
        if (!reread)
            return Status::fail(Cause::Changed, told + "nothing was written, and it cannot be read again: " +
                                                    reread.message());
        return Status::fail(Cause::Changed, told + "it has been read again, and nothing was written.");
    }
    if (auto st = refuse_read_only(path, "The redemption table file"); !st)
        return st;
    auto opened = open_random_file(path, OpenMode::ReadWrite);
    if (!opened)
        return opened.status();
    std::unique_ptr<RandomFile> raw = std::move(*opened);
    // The wrapper, when one is set, stands between RateFile and the disk, so all that `write` does
    // passes through it.
    if (wrap_files)
        raw = wrap_files(std::move(raw));
    RateFile file(std::move(raw));
    Status st = write(file);
    if (st)
        st = file.raw().sync();
    // What the file holds now is the table, whatever was written of it.
    const FileStamp stamp = stamp_of(path);
    // Done after a failed write too, since part of it may have reached the file. A table file
    // already open is read through its own handle; otherwise it is opened as at the start.
    Status reread = rate_file ? load_rate_file(*rate_file, rate, period) : open_rate_table();
    rate_stamp_ = stamp;
    // The write's failure is told before any failure to read again, as it is the cause.
    if (!st)
        return st;
    return reread;
}

namespace {

// Reads the file at path again, through load, when it is there and its stamp is no longer
// `known`; true when it was read. A file that cannot be read is left to the next look.
template <class T, class Load>
bool reread_if_changed(const std::filesystem::path &path, std::optional<FileStamp> &known, T &into, Load load)
{
    // No stamp means the file was not loaded before, so there is nothing to bring up to date.
    if (!known)
        return false;
    const FileStamp now = stamp_of(path);
    if (!now.exists() || now == *known)
        return false;
    // Read into a fresh object: on failure both `into` and `known` keep their old values, and the
    // unchanged `known` is what makes the next look try again.
    T fresh;
    if (!load(path, fresh))
        return false;
    into = std::move(fresh);
    known = now;
    return true;
}

} // namespace

// Reads again whatever other windows or programs changed on disk, and reports for each kind
// whether the data in use was renewed, so that callers can redraw or value again. Failures are not
// returned as a status.
Program::Refreshed Program::refresh_changed_files()
{
    Refreshed r;
    // A table that was never opened is not opened here. After a failed read the old stamp stays,
    // so the next call tries again.
    if (rate_file && !(stamp_of(path_of(kRateFileName)) == rate_stamp_))
        r.table = open_rate_table().is_ok();
    r.settings = reread_if_changed(
        path_of(kSettingsFileName), settings_stamp_, settings,
        [](const std::filesystem::path &p, Settings &s) { return ee::load_settings(p, s); });
    r.owners = reread_if_changed(path_of(kOwnerFileName), owners_stamp_, owners, load_owner_file);
    // False when the new file cannot be read, although load_fixed_rates() has then put the shipped
    // rates in place of the old ones.
    if (!(stamp_of(find_file_nocase(dir, kFixedRatesFileName)) == rates_stamp_))
        r.rates = load_fixed_rates().is_ok();
    for (Series s : {Series::I, Series::E, Series::SN}) {
        const auto i = static_cast<std::size_t>(s);
        if (!(stamp_of(find_file_nocase(dir, series_facts(s).table_file)) == series_stamps_[i])) {
            (void)load_series_tables(); // a damaged one stays empty until it is put right
            r.series_tables = true;
            // One changed file is enough, since load_series_tables() reads all three tables and
            // notes all their stamps.
            break;
        }
    }
    if (bond_file_read_only())
        if (Status st = bond_file->check_unchanged(); !st)
            r.bonds = after_bond_write_failure(st).cause() == Cause::Changed;
    return r;
}

namespace {

bool is_bond_file_name(const std::string &name)
{
    // The length is tested first, as a shorter name would make the start of substr wrap around.
    // "family.bnd" passes, and so does ".bnd" alone.
    return name.size() >= 4 && upper(name.substr(name.size() - 4)) == ".BND";
}

} // namespace

// Tells whether `output` may be written, by two tests. An existing file is compared by identity
// with the open bond file, the program's files and the bond files of the directory; then the name
// itself is judged, which also covers a file that does not exist yet.
Status Program::refuse_own_file(const std::filesystem::path &output, std::string_view what) const
{
    auto refused = [&](const std::string &own) {
        return Status::fail(std::string(what) + " " + printable_path(output) + " is the program's own file " +
                            own +
                            ": EEVAULT never writes a report, an export or a copy over it. "
                            "Choose another name.");
    };
    // The same file on disk, by any name or link.
    if (const FileStamp out = stamp_of(output); out.exists()) {
        // The open bond file is asked through its own handle, as it may lie outside the program
        // directory, where the search below would not find it.
        if (bond_file)
            if (auto s = bond_file->raw().stamp(); s && s->same_file(out))
                return refused(printable(bond_file_name));
        if (std::string own = own_file_other_than_bonds(dir, out); !own.empty())
            return refused(own);
        std::error_code ec;
        // With the error code, a directory that cannot be listed ends the loop instead of
        // throwing; the test by name still follows.
        for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (is_bond_file_name(name) && stamp_of(it->path()).same_file(out))
                return refused(printable(upper(name)));
        }
    }
    // By name: in the program directory, where files are found without regard to letter
    // case, a new file of a name the lookup can take for one of the program's files would
    // hide that file from then on, or be taken for a bond file. The name written to is the
    // output's, or the one its symbolic link names.
    const FileStamp program_dir = stamp_of(dir);
    for (const std::filesystem::path &name : {output, link_destination(output)}) {
        if (name.empty() ||
            !stamp_of(name.parent_path().empty() ? "." : name.parent_path()).same_file(program_dir))
            continue;
        const std::string file = name.filename().string();
        for (const char *own : kOwnFileNames)
            if (same_name_nocase(file, own))
                return refused(own);
        if (is_bond_file_name(file))
            return Status::fail(std::string(what) + " " + printable_path(output) +
                                " is named as a bond file of the program directory: EEVAULT never writes a "
                                "report, an export or a copy there under such a name. Choose another name.");
    }
    return Status::ok();
}

std::string partial_tail_notice(const std::string &name, int tail)
{
    return "The bond file " + name + " ends in " + std::to_string(tail) +
           " bytes that are no whole record (a file cut off, or written by another program). Its whole "
           "records are read; those bytes are kept as they are, so no bond can be added to the file.";
}

// Opens and reads a bond file without touching any Program, so the bonds and file in use stay
// until take_bond_file() accepts the result. The file is handed over only with a successful
// status.
ReadBondFile read_bond_path(const std::filesystem::path &dir, const FileWrapper &wrap,
                            const std::filesystem::path &path, BondAccess access, bool create)
{
    ReadBondFile out;
    out.file_name = path.filename().string();
    auto refused_as_own = [&](const std::string &own) {
        out.status = Status::fail(printable_path(path) + " is the program's own file " + own +
                                  ", not a bond file: nothing was read or written.");
        return std::move(out);
    };
    // Tested before opening, because opening for writing may already lock or create something.
    if (std::string own = own_file_other_than_bonds(dir, stamp_of(path)); !own.empty())
        return refused_as_own(own);
    auto f = BondFile::open(path, access, access == BondAccess::Write ? wrap : FileWrapper{}, create);
    if (!f) {
        // The reason alone does not say which file is in use, so its name is put in front; other
        // failures are passed on as they are.
        out.status = f.status().cause() == Cause::Busy
                         ? f.status().reworded(printable(upper(out.file_name)) + " " + f.status().reason())
                         : f.status();
        return out;
    }
    // Looked at again once open: what was opened decides.
    if (auto opened = (*f)->raw().stamp(); opened)
        if (std::string own = own_file_other_than_bonds(dir, *opened); !own.empty())
            return refused_as_own(own);
    out.status = load_bond_file(**f, out.bonds);
    // After a failed load the file is left out of the result, and it is closed when this function
    // returns.
    if (out.status)
        out.file = std::move(*f);
    return out;
}

Status Program::open_bond_file(const std::string &file_name, BondAccess access)
{
    return open_bond_path(path_of(file_name), access, true);
}

Status Program::open_bond_path(const std::filesystem::path &path, BondAccess access, bool create)
{
    return take_bond_file(read_bond_path(dir, wrap_files, path, access, create));
}

// Puts a file that was read in the place of the current one. Both checks come before any member
// changes, so a file that could not be opened leaves the present one open with its list and undo.
Status Program::take_bond_file(ReadBondFile read)
{
    if (!read.status)
        return read.status;
    if (!read.file)
        return Status::fail(msg_no_bond_file);
    bond_file = std::move(read.file);
    bonds = std::move(read.bonds);
    // The undo was captured from the former file and must not be applied to this one.
    last_change.reset();
    note_lock_kind(bond_file->raw().locked_by_lock_file());
    if (const int tail = bond_file->partial_tail(); tail > 0)
        notices_.push_back(partial_tail_notice(printable(upper(read.file_name)), tail));
    // The name the windows show and derive report names from: upper case, as bond file
    // names are, whatever the case of the file on disk ("family.bnd" reads FAMILY.BND).
    bond_file_name = upper(read.file_name);
    return Status::ok();
}

Status Program::reload_bond_file()
{
    if (!bond_file)
        return Status::fail(msg_no_bond_file);
    // Read into a list of its own, so a failed load leaves the bonds shown as they were.
    BondList list;
    auto st = load_bond_file(*bond_file, list);
    if (!st)
        return st;
    bonds = std::move(list);
    return Status::ok();
}

// Puts the last change back in the file alone, then rebuilds the list from it, so file and list
// cannot disagree. Only one step is kept: a second call in a row finds nothing to undo.
Status Program::undo_last_change()
{
    if (!last_change)
        return Status::fail("There is nothing to undo.");
    if (!bond_file)
        return Status::fail(msg_no_bond_file);
    const BondUndo undo = std::move(*last_change);
    last_change.reset(); // undone or not, it cannot be tried again on the file as it is now
    if (Status st = undo.apply(*bond_file); !st)
        return after_bond_write_failure(st);
    if (Status st = reload_bond_file(); !st)
        return st;
    return Status::ok();
}

// Brings file and list back in step after a failed bond write and words the message. It returns a
// failure even when the bonds were read again without trouble, so callers must look at the cause:
// Written and Changed mean the list may be new, while any other cause passes through with nothing
// touched.
Status Program::after_bond_write_failure(const Status &failure)
{
    if (failure.cause() == Cause::Written && bond_file) {
        // What the file holds now is the list: it is read again, and the message says so.
        if (Status reloaded = reload_bond_file(); !reloaded)
            return Status::fail(Cause::Written, failure.message() + " It cannot be read again: " + reloaded.message());
        return Status::fail(Cause::Written, failure.message() + " The bonds were read again from " +
                                                printable(bond_file_name) + ": check the bond.");
    }
    if (failure.cause() != Cause::Changed || !bond_file)
        return failure;
    last_change.reset(); // another program wrote the file: what was captured no longer holds
    bool replaced = false;
    (void)bond_file->check_unchanged(&replaced);
    const std::string name = printable(bond_file_name);
    Status reloaded;
    if (replaced) {
        // Another file took its place: that one is the bond file now.
        const BondAccess access = bond_file->read_only() ? BondAccess::ReadOnly : BondAccess::Write;
        const std::filesystem::path path = bond_file->path();
        bond_file.reset(); // the lock goes, so the new file can be locked
        auto f = BondFile::open(path, access, access == BondAccess::Write ? wrap_files : FileWrapper{});
        // If another window has locked the new file, it is opened to be read only, so the user
        // still sees the bonds.
        if (!f && f.status().cause() == Cause::Busy)
            f = BondFile::open(path, BondAccess::ReadOnly);
        if (!f) {
            // The old file is already gone at this point, so the program is left with no bond file
            // open, not with a half-open one.
            close_bond_file();
            return Status::fail(Cause::Changed, name +
                                                    " was replaced by another file since it was loaded, and "
                                                    "that file cannot be opened: " +
                                                    f.message() + " The bond file was closed.");
        }
        bond_file = std::move(*f);
    }
    // Serves both cases: the new file just opened, and the old one whose content changed.
    reloaded = reload_bond_file();
    if (!reloaded)
        return Status::fail(Cause::Changed, name +
                                                " was changed by another program since it was loaded, and it "
                                                "cannot be loaded again: " +
                                                reloaded.message());
    return Status::fail(Cause::Changed, name + " was changed by another program since it was loaded: it has "
                                               "been loaded again, and nothing was written. Check the bonds "
                                               "and make the change again.");
}

void Program::close_bond_file()
{
    // Dropped along with its file, so undo_last_change() cannot apply it to one opened later.
    last_change.reset();
    bond_file.reset();
    bond_file_name.clear();
    bonds.bond_next_record = 0;
}

} // namespace ee
