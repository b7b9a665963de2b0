#pragma once

// Reference files: a test compares what the program wrote with a file kept beside the test
// and, when they differ, prints both line by line with blanks and line ends made visible.
//
// To regenerate the files after an intended change, run the tests with
// EEVAULT_REGENERATE_EXPECTED=1 in the environment: every comparison then writes its file
// instead of comparing. Review the change with git diff before committing it.

#include "tests/support/temp_dir.h"
#include "tests/support/text_diff.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

namespace ee::test {

inline bool regenerating_references()
{
    const char *v = std::getenv("EEVAULT_REGENERATE_EXPECTED");
    return v != nullptr && std::string_view(v) == "1";
}

// Compares actual with the reference file at path, or writes it when regenerating.
inline ::testing::AssertionResult matches_reference_file(const std::filesystem::path &path,
                                                         const std::string &actual)
{
    if (regenerating_references()) {
        write_text(path, actual);
        std::cerr << "wrote " << path.string() << "\n";
        return ::testing::AssertionSuccess();
    }
    const std::string expected = read_text(path);
    if (expected == actual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path.filename().string() << " differs:\n"
                                         << visible_diff(expected, actual);
}

} // namespace ee::test
