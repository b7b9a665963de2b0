/*
 * Checks which folder is chosen for the program's data and how that folder is then prepared, with
 * temporary folders standing for an installation. choose_program_dir only gives back a folder and
 * a flag for seeding it. prepare_program_dir acts on that choice afterwards, so the tests that
 * look at copied files call the two in that order.
 */
#include "main_window/program_dir.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace ee;
namespace fs = std::filesystem;

namespace {

void write(const fs::path &p, const std::string &text)
{
    fs::create_directories(p.parent_path());
    test::write_text(p, text);
}

} // namespace

TEST(ProgramDir, DirOptionWinsAndIsMadeAbsolute)
{
    test::TempDir t("eevault-dir-");
    // A table beside the program would win by itself, so this shows the option going first.
    write(t.path() / "bin" / "eevault.rat", "table");
    auto c = choose_program_dir(fs::path("relative/dir"), t.path() / "bin", "", "/home/u");
    EXPECT_TRUE(c.dir.is_absolute());
    EXPECT_EQ(c.dir.filename(), "dir");
    EXPECT_FALSE(c.seed_table);
}

TEST(ProgramDir, OwnDirectoryWhenItHoldsTheTable)
{
    test::TempDir t("eevault-dir-");
    // The name is in capitals here, so the search for the table must not depend on case.
    write(t.path() / "bin" / "EEVAULT.RAT", "table");
    auto c = choose_program_dir(std::nullopt, t.path() / "bin", "", "/home/u");
    EXPECT_EQ(c.dir, t.path() / "bin");
    EXPECT_FALSE(c.seed_table);
}

TEST(ProgramDir, InstalledProgramUsesTheUsersFolderSeededOnce)
{
    test::TempDir t("eevault-dir-");
    // The program's folder exists but holds no table, which rules it out.
    fs::create_directories(t.path() / "bin");
    write(t.path() / "share" / "eevault" / "sample" / "eevault.rat", "sample table");
    write(t.path() / "share" / "eevault" / "sample" / "eevaulti.rat", "sample Series I table");
    auto c = choose_program_dir(std::nullopt, t.path() / "bin", (t.path() / "data").string(), "/home/u");
    EXPECT_EQ(c.dir, t.path() / "data" / "eevault");
    ASSERT_TRUE(c.seed_table);
    ASSERT_TRUE(prepare_program_dir(c));
    EXPECT_EQ(test::read_text(c.dir / "eevault.rat"), "sample table");
    // The other series' tables the sample holds go with it.
    EXPECT_EQ(test::read_text(c.dir / "eevaulti.rat"), "sample Series I table");
    EXPECT_FALSE(fs::exists(c.dir / "eevaulte.rat"));

    // The user's own table is never replaced by the sample.
    write(c.dir / "eevault.rat", "user table");
    // The choice was made before this table existed, so prepare_program_dir itself must spare the
    // file and still succeed.
    EXPECT_TRUE(prepare_program_dir(c));
    EXPECT_EQ(test::read_text(c.dir / "eevault.rat"), "user table");
    EXPECT_FALSE(choose_program_dir(std::nullopt, t.path() / "bin", (t.path() / "data").string(), "/home/u")
                     .seed_table);
}

TEST(ProgramDir, HomeFallbackWithoutSample)
{
    test::TempDir t("eevault-dir-");
    auto c = choose_program_dir(std::nullopt, t.path() / "bin", "", (t.path() / "home").string());
    EXPECT_EQ(c.dir, t.path() / "home" / ".local" / "share" / "eevault");
    EXPECT_FALSE(c.seed_table);
    // Having nothing to copy is not a failure.
    EXPECT_TRUE(prepare_program_dir(c));
}
