#pragma once

// The reference files of the report tests, kept in tests/reports/expected/: the ASCII files
// byte for byte (*.asc, *.sld) and the printed reports as the recording printer's pages
// (*.prn, see pages_text). A test compares what a report wrote with its file and, when they
// differ, prints both line by line with blanks and line ends made visible.
//
// To regenerate the files after an intended change of a report, run the tests with
// EEVAULT_REGENERATE_EXPECTED=1 in the environment: every comparison then writes its file
// instead of comparing. Review the change with git diff before committing it.

#include "platform/testing/recording_printer.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace ee::reports::testing {

inline std::filesystem::path reference_path(std::string_view name)
{
    return std::filesystem::path(EEVAULT_REPORTS_EXPECTED_DIR) / name;
}

inline bool regenerating()
{
    const char *v = std::getenv("EEVAULT_REGENERATE_EXPECTED");
    return v != nullptr && std::string_view(v) == "1";
}

// Lines with their ends shown, so a diff tells a missing CR from a missing blank.
inline std::vector<std::string> visible_lines(const std::string &bytes)
{
    std::vector<std::string> out;
    std::string line;
    for (char c : bytes) {
        if (c == '\r') {
            line += "<CR>";
        } else if (c == '\n') {
            out.push_back(line + "<LF>");
            line.clear();
        } else {
            line += c == ' ' ? '.' : c;
        }
    }
    if (!line.empty())
        out.push_back(line + "<no line end>");
    return out;
}

inline std::string visible_diff(const std::string &expected, const std::string &actual)
{
    auto e = visible_lines(expected);
    auto a = visible_lines(actual);
    std::ostringstream s;
    s << "blanks shown as '.'\n";
    for (std::size_t i = 0; i < std::max(e.size(), a.size()); ++i) {
        const std::string el = i < e.size() ? e[i] : "<none>";
        const std::string al = i < a.size() ? a[i] : "<none>";
        if (el == al) {
            s << "  " << i + 1 << " " << el << "\n";
        } else {
            s << "- " << i + 1 << " " << el << "\n";
            s << "+ " << i + 1 << " " << al << "\n";
        }
    }
    return s.str();
}

// Compares actual with the reference file `name`, or writes it when regenerating.
inline ::testing::AssertionResult matches_reference(std::string_view name, const std::string &actual)
{
    const std::filesystem::path path = reference_path(name);
    if (regenerating()) {
        ee::test::write_text(path, actual);
        std::cerr << "wrote " << path.string() << "\n";
        return ::testing::AssertionSuccess();
    }
    const std::string expected = ee::test::read_text(path);
    if (expected == actual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " differs:\n" << visible_diff(expected, actual);
}

// The line of a .prn file where one page ends and the next begins.
inline constexpr const char *kPageBreakLine = "<new-page>";

// The printer's pages as a .prn file holds them: every line followed by "\n", and the
// page-break line between two pages.
inline std::string pages_text(const platform::RecordingPrinter &printer)
{
    std::string out;
    bool first = true;
    for (const auto &page : printer.pages()) {
        if (!first)
            out += std::string(kPageBreakLine) + "\n";
        first = false;
        for (const auto &line : page)
            out += line + "\n";
    }
    return out;
}

} // namespace ee::reports::testing
