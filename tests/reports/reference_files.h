#pragma once

// The reference files of the report tests, kept in tests/reports/expected/: the ASCII files
// byte for byte (*.asc, *.sld) and the printed reports as the recording printer's pages
// (*.prn, see pages_text). A test compares what a report wrote with its file and, when they
// differ, prints both line by line with blanks and line ends made visible. Set
// EEVAULT_REGENERATE_EXPECTED=1 to rewrite them (tests/support/reference_file.h).

#include "platform/testing/recording_printer.h"
#include "tests/support/reference_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace ee::reports::testing {

inline std::filesystem::path reference_path(std::string_view name)
{
    return std::filesystem::path(EEVAULT_REPORTS_EXPECTED_DIR) / name;
}

// Compares actual with the reference file `name`, or writes it when regenerating.
inline ::testing::AssertionResult matches_reference(std::string_view name, const std::string &actual)
{
    return ee::test::matches_reference_file(reference_path(name), actual);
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
