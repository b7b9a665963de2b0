#pragma once

// Which file may include which. Every source folder has a row in the table
// (include_rules_table.cpp) that says which of its files are logic and which are windows:
//
// - A logic file (Qt-free) includes the standard and system headers, core/, the platform
//   interfaces, the logic files of its own folder and of the folders its row names, and
//   nothing else: never Qt, never a window file, never another subsystem's folder.
// - A window file may also include Qt, any file of platform/, any file of its own folder
//   and other windows; another folder's logic only where its row names that folder.
//
// The checker reads #include lines as text; it runs no preprocessor.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ee::layers {

enum class Role { Logic, Window };

struct FolderRule {
    std::string folder;                  // from the source root: "reports", "platform/testing"
    Role role;                           // of the folder's files, except those matching:
    std::vector<std::string> other_role; // file name patterns ('*' any run) with the other role
    // Folders whose logic files this folder's files may include besides their own, core/ and
    // the platform interfaces; "*" names every folder.
    std::vector<std::string> may_use;
    // True when every folder may include this folder's logic files (core/ and the platform
    // interfaces).
    bool shared = false;
};

struct Violation {
    std::string file; // from the source root
    int line = 0;
    std::string include; // as written: <QString>, "reports/report_window.h"
    std::string reason;
    std::string text() const; // "core/x.cpp:3: #include <QString>: Qt ..."
};

struct TreeReport {
    std::vector<std::string> files; // every file checked, from the source root
    std::vector<Violation> violations;
};

class IncludeRules {
public:
    explicit IncludeRules(std::vector<FolderRule> rows) : rows_(std::move(rows)) {}

    // The row a file belongs to (the longest folder that holds it), or null.
    const FolderRule *row_of(std::string_view path) const;
    // The file's role, by its row; Logic for a file no row holds.
    Role role_of(std::string_view path) const;

    // The includes of one file, given by its path from the source root and its text.
    std::vector<Violation> check_file(std::string_view path, std::string_view text) const;
    // Every .h and .cpp file under the rows' folders of a source tree.
    TreeReport check_tree(const std::filesystem::path &root) const;

private:
    std::vector<FolderRule> rows_;
};

// The table of the program's source folders.
const std::vector<FolderRule> &source_folders();

// True for Qt's headers: <QString>, <QtWidgets/QWidget>, <qt6/QtCore/QString>.
bool is_qt_header(std::string_view name);
// '*' matches any run of characters, every other character itself.
bool matches(std::string_view pattern, std::string_view name);

} // namespace ee::layers
