// Whole-file replacements (replace_file and its writers): unique, exclusive temporary files
// that leave nothing behind, a link written through and kept, the old file's permissions
// kept, a write-protected table refused by its permission bits (for the superuser too), and
// no file created through a symbolic link to nothing.

#include "core/file_io.h"
#include "core/program.h"
#include "tables/treasury_import.h"
#include "tests/support/builders.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

namespace ee {
namespace {

namespace fs = std::filesystem;
using test::read_text;
using test::write_text;

std::set<std::string> names_in(const fs::path &dir)
{
    std::set<std::string> out;
    for (const auto &e : fs::directory_iterator(dir))
        out.insert(e.path().filename().string());
    return out;
}

unsigned mode_of(const fs::path &p)
{
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

const fs::path kValueFile = fs::path(EEVAULT_TREASURY_DIR) / "sb200203.asc";

class SafeFiles : public ::testing::Test {
protected:
    test::TempDir dir{"eevault-safe-"};
};

TEST_F(SafeFiles, AReplacementLeavesOnlyTheNewFileAndRemovesWhatKilledWritersLeft)
{
    write_text(dir / "eevault.rts", "old");
    // A killed writer's leftover, and one a live writer holds locked (its lock says it runs).
    const std::string prefix = temp_name_prefix(dir / "eevault.rts");
    const std::string other = temp_name_prefix(dir / "eevault.own") + "Dead0002";
    write_text(dir / (prefix + "Dead0001"), "half");
    write_text(dir / (prefix + "Live0001"), "being written");
    const int live = ::open((dir / (prefix + "Live0001")).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    // Another target's leftover is not this writer's to remove.
    write_text(dir / other, "other");

    ASSERT_TRUE(replace_file(dir / "eevault.rts", "new"));
    EXPECT_EQ(read_text(dir / "eevault.rts"), "new");
    EXPECT_EQ(names_in(dir.path()),
              (std::set<std::string>{"eevault.rts", prefix + "Live0001", other}));
    ::close(live);
}

TEST_F(SafeFiles, ANameAsLongAsANameMayBeIsReplacedAsAnyOther)
{
    // 255 bytes: its temporary file's name is no longer than any other's.
    for (std::size_t length : {std::size_t{234}, std::size_t{255}}) {
        const std::string name = std::string(length - 4, 'B') + ".BND";
        write_text(dir / name, "old");
        ASSERT_TRUE(replace_file(dir / name, "new")) << length;
        EXPECT_EQ(read_text(dir / name), "new");
        EXPECT_EQ(names_in(dir.path()), std::set<std::string>{name});
        fs::remove(dir / name);
    }
}

TEST_F(SafeFiles, ALinkPlantedAtATemporaryNameIsNeverFollowed)
{
    write_text(dir / "victim", "keep me");
    write_text(dir / "eevault.rts", "old");
    // The fixed name of old, and names of the prefix: links to the victim.
    fs::create_symlink(dir / "victim", dir / "eevault.rts.tmp~");
    for (const char *s : {"AAAAAAAA", "zzzzzzzz"})
        fs::create_symlink(dir / "victim", dir / (temp_name_prefix(dir / "eevault.rts") + s));
    ASSERT_TRUE(replace_file(dir / "eevault.rts", "new"));
    EXPECT_EQ(read_text(dir / "victim"), "keep me");
    EXPECT_EQ(read_text(dir / "eevault.rts"), "new");
}

TEST_F(SafeFiles, ATableImportWritesThroughALinkAndKeepsThePermissions)
{
    fs::create_directory(dir / "shared");
    test::write_rate_table(dir / "shared");
    ::chmod((dir / "shared" / kRateFileName).c_str(), 0640);
    fs::create_symlink(dir / "shared" / kRateFileName, dir / kRateFileName);
    const std::string before = read_text(dir / kRateFileName);

    ASSERT_TRUE(import_treasury_values(kValueFile, dir / kRateFileName));
    EXPECT_TRUE(fs::is_symlink(dir / kRateFileName));
    EXPECT_NE(read_text(dir / "shared" / kRateFileName), before);
    EXPECT_EQ(mode_of(dir / "shared" / kRateFileName), 0640u);
    Program p(dir.path());
    ASSERT_TRUE(p.open_rate_table());
    EXPECT_EQ(p.period.period_start_year, 2002);
    EXPECT_EQ(names_in(dir / "shared"), std::set<std::string>{kRateFileName});
}

TEST_F(SafeFiles, AWriteProtectedTableIsRefusedByItsPermissionsEvenForTheSuperuser)
{
    test::write_rate_table(dir.path());
    ::chmod((dir / kRateFileName).c_str(), 0444);
    const std::string before = read_text(dir / kRateFileName);
    Status st = import_treasury_values(kValueFile, dir / kRateFileName);
    ASSERT_FALSE(st);
    EXPECT_EQ(st.message(),
              "The redemption table file eevault.rat is read-only (its permissions are r--r--r--): "
              "it was left as it is.");
    EXPECT_EQ(read_text(dir / kRateFileName), before);

    // The table window's writes are refused the same way, and the table can still be read.
    Program p(dir.path());
    ASSERT_TRUE(p.open_rate_table());
    Status w = p.write_rate_file([](RateFile &) { return Status::ok(); });
    EXPECT_EQ(w.message(), st.message());
    EXPECT_EQ(read_text(dir / kRateFileName), before);
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{kRateFileName});
}

TEST_F(SafeFiles, NoFileIsCreatedThroughALinkToNothing)
{
    fs::create_symlink(dir / "elsewhere" / "NEW.BND", dir / "NEW.BND");
    fs::create_directory(dir / "elsewhere");
    Program p(dir.path());
    Status st = p.open_bond_file("NEW.BND");
    ASSERT_FALSE(st);
    EXPECT_NE(st.message().find("is a symbolic link to"), std::string::npos) << st.message();
    EXPECT_NE(st.message().find("which does not exist."), std::string::npos) << st.message();
    EXPECT_FALSE(fs::exists(dir / "elsewhere" / "NEW.BND"));

    fs::create_symlink(dir / "elsewhere" / "eevault.rts", dir / "eevault.rts");
    EXPECT_FALSE(replace_file(dir / "eevault.rts", "x"));
    EXPECT_FALSE(fs::exists(dir / "elsewhere" / "eevault.rts"));

    // A link to a file that is there is followed as ever.
    test::write_bond_file(dir / "elsewhere" / "NEW.BND", {test::bond_record("L1000", 50, 1, 1990)});
    ASSERT_TRUE(p.open_bond_file("NEW.BND"));
    EXPECT_EQ(p.bonds.size(), 1);
}

TEST_F(SafeFiles, ARewriteFromTheFirstByteKeepsTheOldTailWhole)
{
    // The settings file is rewritten without truncation: a shorter record leaves the old
    // bytes after it, now by a replacement that is never half done.
    Settings s = default_settings();
    s.default_bond_file = "A-LONG-NAME-OF-A-BOND-FILE.BND";
    ASSERT_TRUE(save_settings(dir / kSettingsFileName, s));
    const std::string longer = read_text(dir / kSettingsFileName);
    s.default_bond_file = "F.BND";
    ASSERT_TRUE(save_settings(dir / kSettingsFileName, s));
    const std::string shorter = read_text(dir / kSettingsFileName);
    ASSERT_EQ(shorter.size(), longer.size());
    const std::size_t new_end = encode_settings(s).size();
    EXPECT_EQ(shorter.substr(new_end), longer.substr(new_end));
    Settings back;
    ASSERT_TRUE(load_settings(dir / kSettingsFileName, back));
    EXPECT_EQ(back.default_bond_file, "F.BND");
}

} // namespace
} // namespace ee
