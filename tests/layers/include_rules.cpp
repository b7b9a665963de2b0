/*
 * Checks the #include lines of a source tree against a table of folder rules. check_tree collects
 * the source files under each row's folder and hands their text to check_file, which goes through
 * it line by line, picks out the includes and judges each by the row and role of both the
 * including and the included file. The table is only read, and rows are told apart by their
 * address in it, so pointers from row_of hold only as long as the table stays unchanged.
 */
#include "include_rules.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace ee::layers {

namespace {

std::string_view trim_left(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

bool is_source(const std::filesystem::path &p)
{
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

// The part before the last slash, "reports/a/b.h" giving "reports/a"; empty for a path without a
// slash.
std::string folder_of(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string file_name_of(std::string_view path)
{
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The include of a preprocessor line: its delimiter ('<' or '"') and name, or delimiter 0.
struct Include {
    char delimiter = 0;
    std::string name;
};

Include parse_include(std::string_view line)
{
    line = trim_left(line);
    if (line.empty() || line.front() != '#')
        return {};
    line = trim_left(line.substr(1));
    constexpr std::string_view kInclude = "include";
    // This tests a prefix only. For #include_next the rest starts with an underscore, not a
    // delimiter, so the check below turns it away, as it does an include that names a macro.
    if (line.substr(0, kInclude.size()) != kInclude)
        return {};
    line = trim_left(line.substr(kInclude.size()));
    if (line.empty() || (line.front() != '<' && line.front() != '"'))
        return {};
    const char open = line.front();
    const char close = open == '<' ? '>' : '"';
    // The search starts at 1 because a quote closes with the same character that opens it. For
    // "a.h" in quotes the end is at 4, and the name is the 3 characters from 1.
    const auto end = line.find(close, 1);
    if (end == std::string_view::npos)
        return {};
    return Include{open, std::string(line.substr(1, end - 1))};
}

std::string written(const Include &inc)
{
    return inc.delimiter == '<' ? "<" + inc.name + ">" : "\"" + inc.name + "\"";
}

std::string names(const std::vector<std::string> &folders)
{
    std::string s;
    for (const auto &f : folders)
        s += (s.empty() ? "" : ", ") + f + "/";
    return s;
}

} // namespace

// The whole name has to match, not a part of it. A star tries every remainder of the name in turn,
// the empty one included, so "a*" matches both "a" and "abc".
bool matches(std::string_view pattern, std::string_view name)
{
    if (pattern.empty())
        return name.empty();
    if (pattern.front() == '*') {
        for (std::size_t i = 0; i <= name.size(); ++i)
            if (matches(pattern.substr(1), name.substr(i)))
                return true;
        return false;
    }
    return !name.empty() && pattern.front() == name.front() && matches(pattern.substr(1), name.substr(1));
}

bool is_qt_header(std::string_view name)
{
    if (name.empty())
        return false;
    if (name.front() == 'Q')
        return true; // <QString>, <QtWidgets/QWidget>
    // <qt6/QtCore/QString>; the standard's <queue> and the compiler's <quadmath.h> are not Qt
    return name.substr(0, 2) == "qt" && name.size() > 2 &&
           (name[2] == '/' || (name[2] >= '0' && name[2] <= '9'));
}

std::string Violation::text() const
{
    return file + ":" + std::to_string(line) + ": #include " + include + ": " + reason;
}

const FolderRule *IncludeRules::row_of(std::string_view path) const
{
    const FolderRule *best = nullptr;
    for (const FolderRule &r : rows_) {
        // The slash keeps the folder "reports" from claiming "reports_old/x.cpp". Of nested
        // folders the longer wins: with rows for both, "platform/testing/x.h" belongs to
        // "platform/testing". Of equal ones the first stays.
        const std::string prefix = r.folder + "/";
        if (path.substr(0, prefix.size()) == prefix && (!best || r.folder.size() > best->folder.size()))
            best = &r;
    }
    return best;
}

// Patterns are tried on the file name without its folder, and a match swaps the row's role for the
// other one.
Role IncludeRules::role_of(std::string_view path) const
{
    const FolderRule *row = row_of(path);
    if (!row)
        return Role::Logic;
    const std::string name = file_name_of(path);
    for (const std::string &p : row->other_role)
        if (matches(p, name))
            return row->role == Role::Logic ? Role::Window : Role::Logic;
    return row->role;
}

std::vector<Violation> IncludeRules::check_file(std::string_view path, std::string_view text) const
{
    std::vector<Violation> out;
    const FolderRule *row = row_of(path);
    if (!row)
        return out;
    const Role role = role_of(path);
    const std::string kind = role == Role::Logic ? "a logic file" : "a window file";
    const bool may_use_all = std::find(row->may_use.begin(), row->may_use.end(), "*") != row->may_use.end();

    int line_no = 0;
    bool in_comment = false;
    std::size_t pos = 0;
    // The last line may lack its newline: end is then the text's size and pos goes one past it,
    // which ends the loop. For "a\nb" pos runs 0, 2, 4.
    while (pos <= text.size()) {
        auto end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++line_no;

        if (in_comment) {
            const auto close = line.find("*/");
            if (close == std::string_view::npos)
                continue;
            in_comment = false;
            // What follows the end of the comment is still parsed, so an include there is checked
            // too.
            line = line.substr(close + 2);
        }
        const Include inc = parse_include(line);
        // Looked for after the include is parsed, so an include with a comment opening behind it
        // still counts. Only the last opening matters, and the search for its end starts past both
        // its characters, so that its star cannot also serve as the closing one.
        const auto open = line.rfind("/*");
        if (open != std::string_view::npos && line.find("*/", open + 2) == std::string_view::npos)
            in_comment = true;
        if (inc.delimiter == 0)
            continue;

        auto refuse = [&](std::string reason) {
            out.push_back(Violation{std::string(path), line_no, written(inc), std::move(reason)});
        };
        // Names in angle brackets are not looked up in the table; the one thing refused among them
        // is a Qt header in a logic file.
        if (inc.delimiter == '<') {
            if (role == Role::Logic && is_qt_header(inc.name))
                refuse("Qt belongs in window files, and this is " + kind + " of " + row->folder + "/");
            continue;
        }
        // A name without a slash is taken from the including file's folder: "x.h" in
        // "reports/a.cpp" becomes "reports/x.h". Other names count from the source root.
        const std::string target =
            inc.name.find('/') != std::string::npos ? inc.name : folder_of(path) + "/" + inc.name;
        const FolderRule *target_row = row_of(target);
        if (!target_row) {
            refuse("it names no file of a source folder in the include table");
            continue;
        }
        const Role target_role = role_of(target);
        // This has to come before the test below, which lets every window target through. It holds
        // within a single folder as well.
        if (role == Role::Logic && target_role == Role::Window) {
            refuse(kind + " of " + row->folder + "/ includes a window file");
            continue;
        }
        // may_use compares whole folder names, so naming a folder does not admit a nested one that
        // has its own row.
        if (target_row == row || target_role == Role::Window || target_row->shared || may_use_all ||
            std::find(row->may_use.begin(), row->may_use.end(), target_row->folder) != row->may_use.end())
            continue;
        // Used for the message only; names() puts a slash after each entry, which also completes
        // the wording of the third.
        std::vector<std::string> allowed = {row->folder, "core", "the platform interfaces of platform"};
        allowed.insert(allowed.end(), row->may_use.begin(), row->may_use.end());
        refuse(kind + " of " + row->folder + "/ includes the logic of " + target_row->folder +
               "/; it may include the logic of " + names(allowed) + " only");
    }
    return out;
}

TreeReport IncludeRules::check_tree(const std::filesystem::path &root) const
{
    TreeReport report;
    std::error_code ec;
    for (const FolderRule &row : rows_) {
        const std::filesystem::path dir = root / row.folder;
        if (!std::filesystem::is_directory(dir, ec))
            continue;
        // The overloads taking ec report a failure through it instead of throwing, and a failed
        // step ends the walk of this folder.
        for (std::filesystem::recursive_directory_iterator it(dir, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (!it->is_regular_file(ec) || !is_source(it->path()))
                continue;
            // row_of expects forward slashes, which generic_string gives on every platform.
            const std::string rel = std::filesystem::relative(it->path(), root, ec).generic_string();
            // Without this test such a file would be listed twice, by the walk of the outer folder
            // and by that of its own.
            if (row_of(rel) != &row)
                continue; // a file of a nested folder with a row of its own
            report.files.push_back(rel);
        }
    }
    // Directory iteration has no set order; sorting makes the order of files and violations
    // repeatable.
    std::sort(report.files.begin(), report.files.end());
    for (const std::string &rel : report.files) {
        std::ifstream f(root / rel, std::ios::binary);
        // The parentheses around the first iterator keep this from being parsed as a function
        // declaration.
        const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        auto v = check_file(rel, text);
        report.violations.insert(report.violations.end(), v.begin(), v.end());
    }
    return report;
}

} // namespace ee::layers
