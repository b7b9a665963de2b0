// The layers of the source tree: logic files stay Qt-free and out of other subsystems,
// windows sit on top. The table of folders is include_rules_table.cpp.

#include "include_rules.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ee::layers {
namespace {

namespace fs = std::filesystem;

// Builds the checker from the program's own folder table on the first call and hands the same
// object to each caller. The tests can share it because the object is const and its checks are
// const methods, so no test can alter the rules for the next.
const IncludeRules &rules()
{
    static const IncludeRules r(source_folders());
    return r;
}

TEST(IncludeRules, TheSourceTreeKeepsItsLayers)
{
    const TreeReport report = rules().check_tree(EEVAULT_SOURCE_DIR);
    // The scan must have found the tree, or an empty report proves nothing.
    for (const char *known : {"core/bond_file.cpp", "main_window/main_window.cpp", "reports/report_window.h",
                              "platform/printer.h", "platform/testing/scripted_dialogs.h", "cli/main.cpp",
                              "app/main.cpp", "tables/treasury_import.cpp", "tests/support/builders.cpp"})
        EXPECT_NE(std::find(report.files.begin(), report.files.end(), known), report.files.end()) << known;
    // All violations go into one text, so a single failing run shows every include that has to
    // change.
    std::string all;
    for (const Violation &v : report.violations)
        all += v.text() + "\n";
    EXPECT_TRUE(report.violations.empty()) << report.violations.size() << " includes cross a layer:\n" << all;
}

TEST(IncludeRules, TheTableSaysWhichFilesAreWindows)
{
    const IncludeRules &r = rules();
    EXPECT_EQ(r.role_of("core/program.h"), Role::Logic);
    // The folder's name holds "window" and its row has the pattern "*window*", yet this file is
    // logic: patterns are matched against the file name alone, not the path. Matching the whole
    // path would turn every file of main_window/ into a window.
    EXPECT_EQ(r.role_of("main_window/maintenance.cpp"), Role::Logic);
    EXPECT_EQ(r.role_of("main_window/main_window.cpp"), Role::Window);
    EXPECT_EQ(r.role_of("main_window/welcome_window.h"), Role::Window);
    EXPECT_EQ(r.role_of("reports/report_window.cpp"), Role::Window);
    EXPECT_EQ(r.role_of("reports/printer_adapter.h"), Role::Logic);
    EXPECT_EQ(r.role_of("platform/dialogs.h"), Role::Logic);
    EXPECT_EQ(r.role_of("platform/qt_dialogs.h"), Role::Window);
    // The platform row has "grid.*", which takes grid.h but would not take a name such as
    // grid_window.cpp. That one, tested in reports/ below, is a window through "*window*".
    EXPECT_EQ(r.role_of("platform/grid.h"), Role::Window);
    EXPECT_EQ(r.role_of("platform/testing/recording_printer.h"), Role::Logic);
    // Both "platform" and "platform/testing" hold this path, and the longer folder must win. The
    // role alone can't show it, since the file is logic under either row, so the row's folder is
    // compared.
    EXPECT_EQ(r.row_of("platform/testing/recording_printer.h")->folder, "platform/testing");
    EXPECT_EQ(r.role_of("reports/grid_window.cpp"), Role::Window);
    EXPECT_EQ(r.role_of("app/main.cpp"), Role::Window);
    // No row holds docs/, so the result is null; a caller with an arbitrary path must test it
    // before use.
    EXPECT_EQ(r.row_of("docs/notes.h"), nullptr);
}

// One include line that must be refused. The name becomes part of the test's name, so it has to be
// unique and made of letters, digits or underscores. The last field is only a fragment of the
// expected reason, which leaves the rest of the wording free.
struct BadInclude {
    const char *name;
    const char *file;
    const char *include_line;
    const char *reason_part;
};

class IncludeRefused : public ::testing::TestWithParam<BadInclude> {};

TEST_P(IncludeRefused, NamesFileLineAndWhy)
{
    const BadInclude &c = GetParam();
    const std::string text = std::string("#pragma once\n\n#include <string>\n") + c.include_line + "\n";
    const auto v = rules().check_file(c.file, text);
    ASSERT_EQ(v.size(), 1u) << c.include_line;
    EXPECT_EQ(v[0].file, c.file);
    EXPECT_EQ(v[0].line, 4);
    // The violation keeps the brackets or quotes of the include, so putting "#include " before it
    // gives back the line as written.
    EXPECT_EQ(std::string("#include ") + v[0].include, c.include_line);
    EXPECT_NE(v[0].reason.find(c.reason_part), std::string::npos) << v[0].text();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(v[0].text().rfind(std::string(c.file) + ":4: #include ", 0), 0u) << v[0].text();
}

// Paths and text are passed in directly, so the files named here need not exist. The two cli/
// cases show two different grounds: the cli row names reports, so report_window.h fails only for
// being a window, while main_window is not named, so even its logic is refused. An include without
// a folder is looked up in the including file's own folder: "report_window.h" from
// reports/report_lists.cpp is judged as a window of reports/.
INSTANTIATE_TEST_SUITE_P(
    Layers, IncludeRefused,
    ::testing::Values(
        BadInclude{"QtInCore", "core/money.cpp", "#include <QString>", "Qt belongs in window files"},
        BadInclude{"QtModuleInCore", "core/money.cpp", "#include <QtCore/QString>", "Qt"},
        BadInclude{"QtInSubsystemLogic", "reports/report_body.cpp", "#include <QFont>",
                   "logic file of reports/"},
        BadInclude{"QtInAWindowlessName", "reports/grid_values.cpp", "#include <QTableView>", "reports/"},
        BadInclude{"QtInAPlatformInterface", "platform/printer.h", "#include <QPrinter>", "Qt"},
        BadInclude{"OtherSubsystemsLogic", "reports/report_body.cpp",
                   "#include \"main_window/maintenance.h\"", "includes the logic of main_window/"},
        BadInclude{"WindowFromItsOwnLogic", "main_window/maintenance.cpp",
                   "#include \"main_window/main_window.h\"", "includes a window file"},
        BadInclude{"WindowWithoutFolder", "reports/report_lists.cpp", "#include \"report_window.h\"",
                   "includes a window file"},
        BadInclude{"WindowFromTheCommandLine", "cli/cmd_report.cpp", "#include \"reports/report_window.h\"",
                   "includes a window file"},
        BadInclude{"MainWindowFromTheCommandLine", "cli/commands.h", "#include \"main_window/maintenance.h\"",
                   "includes the logic of main_window/"},
        BadInclude{"QtPlatformFromLogic", "tables/treasury_import.cpp", "#include \"platform/qt_printer.h\"",
                   "includes a window file"},
        BadInclude{"TestDoubleFromCore", "core/program.cpp",
                   "#include \"platform/testing/scripted_dialogs.h\"",
                   "includes the logic of platform/testing/"},
        BadInclude{"TestSupportFromCore", "core/program.cpp", "#include \"tests/support/temp_dir.h\"",
                   "tests/support/"},
        BadInclude{"WindowOnOtherSubsystemsLogic", "reports/report_window.cpp",
                   "#include \"main_window/bond_files.h\"", "a window file of reports/ includes the logic"},
        BadInclude{"UnknownFolder", "core/date.cpp", "#include \"vendor/date.h\"",
                   "no file of a source folder"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IncludeRules, AllowedIncludesPass)
{
    // Several cases sit close to a refused one. <queue> begins with a q but is not Qt's.
    // main_window.cpp may include reports/report_window.h although its row names no folder,
    // because a window may include other windows. The app and tests/support rows name "*", which
    // opens every folder's logic to them.
    const struct {
        const char *file;
        const char *text;
    } cases[] = {
        {"core/bond_file.cpp", "#include \"core/bond_file.h\"\n#include <vector>\n#include <sys/stat.h>\n"
                               "#include <queue>\n"},
        {"reports/report_body.cpp", "#include \"reports/formats.h\"\n#include \"core/text.h\"\n"
                                    "#include \"platform/printer.h\"\n#include \"platform/services.h\"\n"},
        {"reports/report_window.cpp", "#include <QLabel>\n#include \"reports/report_go.h\"\n"
                                      "#include \"platform/qt_dialogs.h\"\n#include \"core/shared.h\"\n"},
        {"main_window/main_window.cpp", "#include \"reports/report_window.h\"\n#include <QTimer>\n"},
        {"cli/cmd_table.cpp", "#include \"tables/treasury_import.h\"\n#include \"reports/report_lists.h\"\n"},
        {"app/main.cpp", "#include \"main_window/program_dir.h\"\n#include \"platform/qt_help.h\"\n"},
        {"platform/testing/recording_printer.h", "#include \"platform/printer.h\"\n"},
        {"tests/support/faulty_output_file.h", "#include \"reports/print_line.h\"\n"},
        // Commented-out lines are not includes.
        {"core/date.cpp", "// #include <QDate>\n/* a note\n#include <QDate>\n*/\n#include \"core/date.h\"\n"},
    };
    for (const auto &c : cases) {
        const auto v = rules().check_file(c.file, c.text);
        EXPECT_TRUE(v.empty()) << c.file << ": " << (v.empty() ? "" : v[0].text());
    }
}

// The checker as the tree test runs it, on a small tree with one bad include.
TEST(IncludeRules, ATreeWithABadIncludeFailsWithFileAndLine)
{
    // The small tree is judged by the real table, so its folders must be names that have rows
    // there. Most rows have no folder in this tree, and the scan must pass over them.
    test::TempDir root("eevault-layers-");
    fs::create_directories(root / "core");
    fs::create_directories(root / "reports");
    test::write_text(root / "core" / "a.h", "#pragma once\n#include \"core/b.h\"\n");
    test::write_text(root / "core" / "b.h", "#pragma once\n");
    test::write_text(root / "reports" / "body.cpp",
                     "#include \"reports/body.h\"\n\n#include \"core/a.h\"\n#include <QPainter>\n");
    const TreeReport report = rules().check_tree(root.path());
    // The comparison is of whole lists, so the order of the files counts as well.
    EXPECT_EQ(report.files, (std::vector<std::string>{"core/a.h", "core/b.h", "reports/body.cpp"}));
    ASSERT_EQ(report.violations.size(), 1u);
    EXPECT_EQ(report.violations[0].text(), "reports/body.cpp:4: #include <QPainter>: Qt belongs in window "
                                           "files, and this is a logic file of reports/");
}

TEST(IncludeRules, QtHeadersAreTold)
{
    for (const char *qt : {"QString", "QtWidgets/QWidget", "qt6/QtCore/QString"})
        EXPECT_TRUE(is_qt_header(qt)) << qt;
    // Names with a lower-case q are the near misses: a test for the first letter that ignored case
    // would take queue and quadmath.h for Qt's.
    for (const char *other : {"queue", "string", "sys/stat.h", "quadmath.h", "gtest/gtest.h"})
        EXPECT_FALSE(is_qt_header(other)) << other;
    EXPECT_TRUE(matches("*_window.*", "report_window.cpp"));
    // A pattern must cover the whole name. Here an "s" follows "_window" where the pattern asks
    // for a dot, so there is no match.
    EXPECT_FALSE(matches("*_window.*", "report_windows"));
    EXPECT_TRUE(matches("qt_*", "qt_help.h"));
}

} // namespace
} // namespace ee::layers
