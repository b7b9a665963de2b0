#include "tests/cli/run_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace ee {
namespace {

namespace fs = std::filesystem;
using test::Outcome;
using test::read_text;

bool have_treasury_files()
{
    return fs::is_regular_file(fs::path(EEVAULT_TREASURY_DIR) / "sb202006.asc");
}

// The committed demo directory is what the generator writes: nothing in sample/ is made by hand.
TEST(Sample, GeneratorReproducesTheCommittedFiles)
{
    if (!have_treasury_files())
        GTEST_SKIP() << "no Treasury value files in " << EEVAULT_TREASURY_DIR;
    test::TempDir out("eevault-cli-");
    Outcome r = test::run_program(EEVAULT_MAKE_SAMPLE, {EEVAULT_TREASURY_DIR, out.path().string()});
    ASSERT_EQ(r.rc, 0) << r.err;
    for (const char *name :
         {"eevault.rat", "eevaulti.rat", "eevaulte.rat", "eevaults.rat", "FAMILY.BND", "eevault.own"}) {
        SCOPED_TRACE(name);
        const std::string committed = read_text(fs::path(EEVAULT_SAMPLE_DIR) / name);
        ASSERT_FALSE(committed.empty());
        EXPECT_TRUE(read_text(out / name) == committed) << name << " differs from the generator's output";
    }
}

TEST(Sample, DemoDirectoryWorksWithTheCommandLine)
{
    // A copy, so nothing the commands do can touch the committed files.
    test::TempDir copy("eevault-cli-");
    for (const char *name :
         {"eevault.rat", "eevaulti.rat", "eevaulte.rat", "eevaults.rat", "FAMILY.BND", "eevault.own"})
        fs::copy_file(fs::path(EEVAULT_SAMPLE_DIR) / name, copy / name);
    const std::string dir = copy.path().string();
    Outcome r = test::run_program(EEVAULT_CLI, {"--dir", dir, "table", "2020"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 20), "JUN 2020 - NOV 2020\n");

    r = test::run_program(EEVAULT_CLI, {"--dir", dir, "bonds", "FAMILY.BND"});
    ASSERT_EQ(r.rc, 0) << r.err;
    std::size_t lines = 0;
    for (char c : r.out)
        lines += c == '\n' ? 1 : 0;
    EXPECT_EQ(lines, 1u + 19); // the header and 19 live bonds; one record is deleted
    // Four bonds were cashed at their real value of the month (the May 1997 file for August 1997).
    EXPECT_NE(r.out.find("\t50\t6\t1986\t8\t1997\t54.34\t29.34\t01\tEE\n"), std::string::npos) << r.out;

    // $50 of March 1985 in September 2020: 2 x $57.66 in the Treasury's June 2020 file.
    r = test::run_program(EEVAULT_CLI, {"--dir", dir, "--today", "2020-09-15", "value", "FAMILY.BND",
                                        "L107735021EE", "9", "2020"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "115.32\t90.32\n");
}

} // namespace
} // namespace ee
