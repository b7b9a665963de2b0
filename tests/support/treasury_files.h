#pragma once

// The Treasury's value files the tests check the program against (../shared/data/treasury).

#include <algorithm>
#include <filesystem>
#include <vector>

namespace ee::test {

// The value files (*.asc) of a folder in name order, which is the order of their periods;
// none when the folder is not there.
inline std::vector<std::filesystem::path> treasury_value_files(const std::filesystem::path &dir)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".asc")
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace ee::test

// Skips a test when the value files are not there, and fails it when they could not be read:
// `values` has the files read (`files`) and what went wrong (`error`, empty when nothing).
#define EE_NEED_TREASURY_FILES(values)                                                                       \
    do {                                                                                                     \
        if ((values).files == 0)                                                                             \
            GTEST_SKIP() << "Treasury value files are not available in " << EEVAULT_TREASURY_DIR;            \
        ASSERT_EQ((values).error, "");                                                                       \
    } while (0)
