#include "exchange/backup.h"

#include "core/calendar.h"
#include "core/file_io.h"
#include "core/text.h"
#include "platform/help_locator.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <vector>

namespace ee::exchange {

namespace fs = std::filesystem;

namespace {

// Used both to find the executables and to keep them out of the data files. The second use matters
// because "eevault" itself passes qualifies_for_backup and would otherwise be copied in a
// data-only backup.
constexpr const char *kExecutables[] = {"eevault", "eevault-cli"};

// Compares the whole name, case included: "eevault-cli" matches, while "eevault.ini" does not and
// stays a data file.
bool is_executable_name(const std::string &name)
{
    for (const char *e : kExecutables)
        if (name == e)
            return true;
    return false;
}

// The regular files of a folder by name; an unreadable folder gives none.
std::vector<std::string> file_names(const fs::path &dir)
{
    std::vector<std::string> out;
    std::error_code ec;
    // The error_code forms do not throw; an error while reading the folder ends the loop and keeps
    // the names found so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, so an entry whose type cannot be read is skipped without ending the
        // loop.
        std::error_code type_ec;
        // A writer's temporary file (one being written, or left by a killed run) is no data.
        if (it->is_regular_file(type_ec) && !is_temp_name(it->path().filename().string()))
            out.push_back(it->path().filename().string());
    }
    // Directory order is unspecified; sorting gives each run the same copy order.
    std::sort(out.begin(), out.end());
    return out;
}

// Why a bond file of the list is left out: one that the program itself refuses to load
// (more records than a bond file can hold) holds no bonds to keep, and may be a sparse file
// of gigabytes. Empty for a file to copy.
std::string not_a_bond_file_to_copy(const BackupItem &item)
{
    const std::string name = upper(item.name);
    if (name.size() < 4 || name.substr(name.size() - 4) != ".BND")
        return {};
    std::error_code ec;
    const auto size = fs::file_size(item.source, ec);
    if (ec || size / kBondRecordSize <= static_cast<std::uintmax_t>(kMaxBondRecords))
        return {};
    return "it is " + with_thousands(static_cast<long long>(size)) +
           " bytes long, more than a bond file of " + with_thousands(kMaxBondRecords) +
           " records can be, so the program does not read it as a bond file.";
}

} // namespace

bool qualifies_for_backup(std::string_view name)
{
    const std::string l = lower(name);
    return l.find("eevault") != std::string::npos || l.find("bnd") != std::string::npos ||
           l.find("ebd") != std::string::npos;
}

ProgramFiles find_program_files(const fs::path &exe_dir, const std::vector<fs::path> &help_dirs)
{
    ProgramFiles pf;
    std::error_code ec;
    // With an empty exe_dir the joined path would be relative and would search the current
    // directory.
    if (!exe_dir.empty())
        for (const char *e : kExecutables)
            if (fs::is_regular_file(exe_dir / e, ec))
                pf.executables.push_back(exe_dir / e);
    if (auto help = platform::find_help_dir(help_dirs))
        pf.help_dir = *help;
    return pf;
}

fs::path running_executable_dir()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

std::vector<BackupItem> backup_list(const fs::path &dir, bool program_files, const ProgramFiles &pf)
{
    std::vector<BackupItem> out;
    for (const std::string &name : file_names(dir))
        if (qualifies_for_backup(name) && !is_executable_name(name))
            out.push_back({dir / name, name});
    if (!program_files)
        return out;
    for (const fs::path &e : pf.executables)
        out.push_back({e, e.filename().string()});
    if (!pf.help_dir.empty())
        for (const std::string &name : file_names(pf.help_dir))
            out.push_back({pf.help_dir / name, "help/" + name});
    return out;
}

Status copy_through_temp(const fs::path &from, const fs::path &to, const FileWrapper &wrap)
{
    auto src = open_random_file(from, OpenMode::ReadOnly);
    if (!src)
        return src.status();
    auto size = (*src)->size();
    if (!size)
        return size.status();
    struct stat st {};
    ReplaceOptions opt;
    opt.refuse_read_only = false; // an older copy of a read-only file is replaced as well
    opt.follow_links = false;     // what is at the name on the medium is replaced, never followed
    if (::stat(from.c_str(), &st) == 0)
        opt.mode = static_cast<unsigned>(st.st_mode & 07777);
    opt.wrap = wrap;
    // Copied in pieces, so a large executable needs no buffer of its size; only the runs of
    // data, so the holes of a sparse file stay holes.
    auto copy = [&](RandomFile &out) {
        constexpr std::int64_t kPiece = 1 << 20;
        std::vector<std::uint8_t> buf;
        for (std::int64_t at = 0; at < *size;) {
            auto run = (*src)->data_run(at);
            if (!run)
                return run.status();
            if (run->start >= run->end)
                break;
            for (at = run->start; at < run->end; at += kPiece) {
                buf.resize(static_cast<std::size_t>(std::min(kPiece, run->end - at)));
                if (auto r = (*src)->read_at(at, buf); !r)
                    return r;
                if (auto w = out.write_at(at, buf); !w)
                    return w;
            }
        }
        // A hole at the end is made by setting the length (which some media cannot do,
        // so only when there is one).
        auto written = out.size();
        if (!written)
            return written.status();
        return *written < *size ? out.truncate(*size) : Status::ok();
    };
    Status done = replace_file_with(to, copy, opt);
    if (!done)
        return done.reworded("Cannot copy " + printable_path(from) + " to " + printable_path(to) + ": " +
                             done.message());
    return done;
}

BackupOutcome run_backup(Program &p, const fs::path &dest, bool program_files, const ProgramFiles &pf,
                         const FileCopier &copy, const std::function<void(const std::string &)> &on_copied)
{
    BackupOutcome out;
    const std::vector<BackupItem> list = backup_list(p.dir, program_files, pf);
    if (list.empty()) {
        out.kind = BackupOutcome::Kind::NoFiles;
        return out;
    }
    std::error_code ec;
    if (dest.empty() || !fs::is_directory(dest, ec)) {
        out.kind = BackupOutcome::Kind::BadDestination;
        out.error = "The destination \"" + dest.string() + "\" is not an existing directory.";
        return out;
    }
    if (fs::equivalent(dest, p.dir, ec)) {
        out.kind = BackupOutcome::Kind::BadDestination;
        out.error = "The destination " + dest.string() + " is the program directory itself.";
        return out;
    }
    for (const BackupItem &item : list) {
        const fs::path target = dest / item.name;
        if (auto why = not_a_bond_file_to_copy(item); !why.empty()) {
            out.skipped.push_back(item.name + " was not copied: " + why);
            continue;
        }
        Status st;
        if (target.parent_path() != dest) {
            fs::create_directories(target.parent_path(), ec);
            if (ec)
                st = Status::fail("Cannot create the directory " + target.parent_path().string() + ": " +
                                  ec.message());
        }
        // A link at the name is replaced by the copy and names nothing that is written; any
        // other file there must not be one of the program's own.
        std::error_code link_ec;
        if (st && !fs::is_symlink(target, link_ec))
            st = p.refuse_own_file(target, "The backup copy");
        if (st)
            st = copy ? copy(item.source, target) : copy_through_temp(item.source, target, p.wrap_files);
        if (!st) {
            out.kind = BackupOutcome::Kind::CopyFailed;
            out.error = st.message();
            return out;
        }
        out.copied.push_back(item.name);
        if (on_copied)
            on_copied(item.name);
    }
    const std::int32_t today = p.today_day_number;
    if (auto st = p.update_settings([today](Settings &s) { s.last_backup_date = today; }); !st) {
        out.kind = BackupOutcome::Kind::SettingsFailed;
        out.error = st.message();
    }
    return out;
}

std::string backup_date_not_saved(const std::string &why)
{
    return "Every file was copied, but the date of this backup could not be saved: " + why;
}

std::string last_backup_text(std::int32_t day_number)
{
    // 0 stands for no backup yet and must be caught before it is converted to a date.
    if (day_number == 0)
        return backup_msg::none;
    const Date d = date_of_day_number(day_number);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.month, d.day, d.year);
    return buf;
}

} // namespace ee::exchange
