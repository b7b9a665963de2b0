/*
 * Lists a directory's bond files, checks and builds names for new ones, and opens the chosen one.
 * Opening has two halves: read_chosen_file takes a directory and a wrapper but no Program, so it
 * can run on another thread, and take_chosen_file then hands its result to the Program.
 * open_chosen_file runs both in turn, while read_default_file_ahead starts only the first half and
 * leaves its result in a future. After an open, settle_after_open picks the bond to stand on.
 */
#include "main_window/bond_files.h"

#include "core/text.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace ee::files {

namespace {

char fold(char c)
{
    // tolower is undefined for negative values, which a plain char above 127 can be, hence the
    // cast.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool less_case_blind(const std::string &a, const std::string &b)
{
    bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                             [](char x, char y) { return fold(x) < fold(y); });
    bool greater = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                                [](char x, char y) { return fold(x) < fold(y); });
    // Neither less nor greater means the names differ at most in case; the byte comparison below
    // then gives them a fixed order.
    if (less || greater)
        return less;
    return a < b;
}

bool ends_with_bnd(const std::string &name)
{
    std::string_view ext = kBondExtension;
    // Without this the unsigned subtraction in the loop would wrap for a name shorter than the
    // extension.
    if (name.size() < ext.size())
        return false;
    for (std::size_t i = 0; i < ext.size(); ++i)
        if (fold(name[name.size() - ext.size() + i]) != fold(ext[i]))
            return false;
    return true;
}

const char *const kReadOnlyNote =
    "\n\nIt is opened read-only here: its bonds can be viewed and reported on, but none can be added, "
    "changed, deleted, sold, imported or given an owner in this window.";

} // namespace

std::vector<std::string> list_bond_files(const std::filesystem::path &dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec), end;
    // A directory that can't be opened gives an empty list, and an error midway keeps the names
    // found so far; neither is reported.
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        if (!it->is_regular_file(ec2))
            continue;
        std::string name = it->path().filename().string();
        if (ends_with_bnd(name))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), less_case_blind);
    return names;
}

std::vector<std::string> file_list_entries(const std::filesystem::path &dir)
{
    auto entries = list_bond_files(dir);
    // Added after the sort, so it stays last whatever the names are.
    entries.emplace_back(kNewFileEntry);
    return entries;
}

std::size_t first_bad_character(std::string_view typed)
{
    for (std::size_t i = 0; i < typed.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(typed[i]);
        if (c < '0' || c > 'z')
            return i;
    }
    return std::string_view::npos;
}

NameCheck check_new_name(std::string_view typed)
{
    // An empty name has no bad character, so it gets past this test and is Rejected by the next.
    if (first_bad_character(typed) != std::string_view::npos)
        return NameCheck::BadCharacter;
    if (typed.empty())
        return NameCheck::Rejected;
    // These lie between '0' and 'z' and so pass the range test: "A:B" is Rejected, while "A B" is
    // already a BadCharacter.
    constexpr std::string_view dos_refused = ":;<=>?[\\]";
    if (typed.find_first_of(dos_refused) != std::string_view::npos)
        return NameCheck::Rejected;
    return NameCheck::Ok;
}

std::string new_file_name(std::string_view typed)
{
    std::string name = upper(typed);
    // The limit applies to the name alone; the extension is added after the cut.
    if (name.size() > kMaxNameLength)
        name.resize(kMaxNameLength);
    return name + kBondExtension;
}

ReadAttempt read_chosen_file(const std::filesystem::path &dir, const FileWrapper &wrap, const std::string &name,
                             bool typed_name)
{
    const std::filesystem::path path = find_file_nocase(dir, name);
    ReadAttempt out;
    out.read = read_bond_path(dir, wrap, path, BondAccess::Write, true);
    const Cause cause = out.read.status.cause();
    // Only a busy file, or an unwritable one that was not typed, goes on to the read-only try.
    if (out.read.status || (cause != Cause::Busy && (cause != Cause::NotWritable || typed_name)))
        return out;
    if (ReadBondFile ro = read_bond_path(dir, wrap, path, BondAccess::ReadOnly, true); ro.status) {
        // The note needs the first failure's message, so it is built before out.read is replaced.
        // If the read-only try fails too, that first failure is what the caller gets.
        out.read_only_note = out.read.status.message() + kReadOnlyNote;
        out.read = std::move(ro);
    }
    return out;
}

OpenAttempt take_chosen_file(Program &p, ReadAttempt attempt)
{
    OpenAttempt out;
    out.read_only_note = std::move(attempt.read_only_note);
    out.status = p.take_bond_file(std::move(attempt.read));
    return out;
}

OpenAttempt open_chosen_file(Program &p, const std::string &name, bool typed_name)
{
    return take_chosen_file(p, read_chosen_file(p.dir, p.wrap_files, name, typed_name));
}

std::future<DefaultRead> read_default_file_ahead(std::filesystem::path dir, FileWrapper wrap,
                                                 std::string default_bond_file)
{
    // The task owns its copies, so it doesn't depend on the caller's variables while it runs.
    auto read = [dir = std::move(dir), wrap = std::move(wrap), wanted = std::move(default_bond_file)] {
        DefaultRead out;
        const std::vector<std::string> entries = list_bond_files(dir);
        const int row = find_default_entry(entries, wanted);
        if (row < 0)
            return out;
        out.entry = entries[static_cast<std::size_t>(row)];
        out.attempt = read_chosen_file(dir, wrap, out.entry, false);
        return out;
    };
    try {
        return std::async(std::launch::async, std::move(read));
    } catch (const std::system_error &) {
        // The future returned here has no shared state, so valid() must be tested before get().
        return {}; // no thread to be had: the file is read when the window opens it
    }
}

std::string file_box_text(const Program &p)
{
    return "File=" + printable(p.bond_file_name) + (p.bond_file_read_only() ? "  (READ-ONLY)" : "");
}

OpenedFile settle_after_open(BondList &bonds, bool show_unsold_only, std::int64_t file_size)
{
    OpenedFile out;
    out.show_unsold_only = show_unsold_only;
    // Moves forward from the current bond to the first unsold one: with current 2, last 5 and
    // bonds 2 and 3 sold, it stops at 4. If all from there to the last are sold, the unsold-only
    // view is turned off and bond 0 becomes current; earlier bonds are not searched.
    if (bonds.bond_current > -1 && bonds.bond_current <= bonds.bond_last) {
        int i = bonds.bond_current;
        while (bonds[i].sold() && i < bonds.bond_last)
            ++i;
        if (bonds[i].sold()) {
            out.show_unsold_only = false;
            bonds.bond_current = 0;
        } else {
            bonds.bond_current = i;
        }
    }
    out.file_has_no_bonds = file_size == 0;
    return out;
}

int find_default_entry(const std::vector<std::string> &entries, std::string_view default_bond_file)
{
    // Case and trailing blanks are ignored on both sides, and the first match wins.
    std::string wanted = upper(trim_right(default_bond_file));
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (upper(trim_right(entries[i])) == wanted)
            return static_cast<int>(i);
    return -1;
}

} // namespace ee::files
