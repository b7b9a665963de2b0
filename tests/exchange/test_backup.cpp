/*
 * Runs backups of a temporary data directory into a second temporary directory and checks which
 * files arrive, in what order, and what happens to the saved backup date. The fixture fills the
 * data directory and builds an installed program in a third directory; a test then calls
 * run_backup and inspects the outcome, the destination and the settings. Failures are brought
 * about in several ways: by a replacement copier, by directory permissions, by what already lies
 * in the destination, and by file wrappers that return chosen errors. The date in memory and in
 * eevault.usr moves on only after a successful run, so the value set by the fixture serves as the
 * sign that nothing was recorded.
 */
#include "exchange/backup.h"

#include "core/program.h"
#include "core/settings.h"
#include "tests/support/faulty_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace ee::exchange {
namespace {

namespace fs = std::filesystem;

// A program directory with every kind of file a user keeps there, a few that do not
// qualify, and an installed program beside it.
struct BackupFixture : ::testing::Test {
    BackupFixture()
    {
        // The content holds the file's own name, so a copy that landed under another name would
        // show when read back.
        for (const char *name : {"eevault.rat", "eevault.own", "eevault.us1", "FAMILY.BND", "kids.bnd",
                                 "XBND.TXT", "EEVAULT.EXP", "notes.txt", "old.ebd"})
            test::write_text(dir / name, std::string("contents of ") + name);
        // Its name contains the same letters as a bond file's, yet kDataFiles does not list it: a
        // directory is not taken, whatever it is called.
        fs::create_directory(dir / "bnd-folder");
        // The text differs from that of the installed eevault below, so a test can tell which of
        // the two was copied.
        test::write_text(dir / "eevault", "a program in the data folder");
        p.set_today(Date{2025, 6, 15});
        p.settings = default_settings();
        // Must be set before save_settings, so that memory and disk both start from 40000 and a
        // later change in either can be seen.
        p.settings.last_backup_date = 40000;
        // This creates eevault.usr, the one entry of kDataFiles that the loop above does not
        // write.
        EXPECT_TRUE(p.save_settings());

        fs::create_directories(install / "bin");
        fs::create_directories(install / "help");
        test::write_text(install / "bin" / "eevault", "program");
        test::write_text(install / "bin" / "eevault-cli", "cli");
        // Sets the owner's execute bit, which the copy is later expected to carry.
        fs::permissions(install / "bin" / "eevault", fs::perms::owner_all);
        test::write_text(install / "help" / "index.html", "contents");
        test::write_text(install / "help" / "topic-60.html", "import");
        // The first help candidate does not exist, so the search has to go on to the second for
        // the help pages to be found.
        pf = find_program_files(install / "bin", {install / "nowhere", install / "help"});
    }
    std::vector<std::string> names(const std::vector<BackupItem> &items)
    {
        std::vector<std::string> out;
        for (const auto &i : items)
            out.push_back(i.name);
        return out;
    }

    test::TempDir dir{"eevault-backup-"};
    test::TempDir dest{"eevault-dest-"};
    test::TempDir install{"eevault-install-"};
    // Has to stay below dir: members are initialised in the order they are declared, and this one
    // needs dir.path().
    Program p{dir.path()};
    ProgramFiles pf;
};

// Compared as a sequence, so the order counts. It goes by character code, capitals before small
// letters: XBND.TXT comes before eevault.own, and eevault.us1 before eevault.usr because '1' sorts
// below 'r'.
const std::vector<std::string> kDataFiles = {"EEVAULT.EXP", "FAMILY.BND",  "XBND.TXT",
                                             "eevault.own", "eevault.rat", "eevault.us1",
                                             "eevault.usr", "kids.bnd",    "old.ebd"};

TEST_F(BackupFixture, DataOnlyCopiesTheQualifyingFilesByName)
{
    EXPECT_EQ(names(backup_list(dir.path(), false, pf)), kDataFiles);
    std::vector<std::string> told;
    // The empty argument leaves the copying to the default copier; the last one is called with the
    // name of a copied file, in copying order.
    BackupOutcome r =
        run_backup(p, dest.path(), false, pf, {}, [&](const std::string &n) { told.push_back(n); });
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.copied, kDataFiles);
    EXPECT_EQ(told, kDataFiles);
    EXPECT_EQ(test::read_text(dest / "XBND.TXT"), "contents of XBND.TXT");
    EXPECT_FALSE(fs::exists(dest / "notes.txt"));
    EXPECT_FALSE(fs::exists(dest / "eevault"));
    for (const auto &e : fs::directory_iterator(dest.path()))
        EXPECT_FALSE(is_temp_name(e.path().filename().string())) << e.path();
}

TEST_F(BackupFixture, ProgramFilesAddTheExecutablesAndTheHelp)
{
    std::vector<std::string> want = kDataFiles;
    // Program files follow the data files, and the help pages keep a help/ prefix, which becomes a
    // subdirectory of the destination.
    for (const char *n : {"eevault", "eevault-cli", "help/index.html", "help/topic-60.html"})
        want.push_back(n);
    BackupOutcome r = run_backup(p, dest.path(), true, pf);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.copied, want);
    // "program" is the text of the installed executable, so the file of the same name in the data
    // folder was not the one taken.
    EXPECT_EQ(test::read_text(dest / "eevault"), "program");
    EXPECT_EQ(test::read_text(dest / "help" / "topic-60.html"), "import");
    EXPECT_NE(fs::status(dest / "eevault").permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(BackupFixture, TheDateIsSavedAfterTheCopySoTheCopyHoldsThePreviousOne)
{
    ASSERT_TRUE(run_backup(p, dest.path(), false, pf).ok());
    EXPECT_EQ(p.settings.last_backup_date, day_number(Date{2025, 6, 15}));
    // Read back from the file, since the check on p.settings shows only the value in memory.
    Settings on_disk;
    ASSERT_TRUE(load_settings(dir / "eevault.usr", on_disk));
    EXPECT_EQ(on_disk.last_backup_date, day_number(Date{2025, 6, 15}));
    Settings copied;
    ASSERT_TRUE(load_settings(dest / "eevault.usr", copied));
    EXPECT_EQ(copied.last_backup_date, 40000);
    EXPECT_EQ(last_backup_text(p.settings.last_backup_date), "06/15/2025");
    EXPECT_EQ(last_backup_text(0), "None");
}

TEST_F(BackupFixture, AFailedCopyStopsTheBackupAndKeepsTheDate)
{
    int calls = 0;
    // Passes the first two calls on to the real copier and fails the third. In the order of
    // kDataFiles that is XBND.TXT, so EEVAULT.EXP and FAMILY.BND are complete and remain in the
    // destination.
    FileCopier failing_third = [&](const fs::path &from, const fs::path &to) {
        if (++calls == 3)
            return Status::fail("Cannot copy: No space left on device");
        return copy_through_temp(from, to);
    };
    // The whole file is kept for comparison, so any rewriting of the settings that changes a byte
    // is noticed, not just a changed date.
    const auto settings_before = test::read_bytes(dir / "eevault.usr");
    BackupOutcome r = run_backup(p, dest.path(), false, pf, failing_third);
    EXPECT_EQ(r.kind, BackupOutcome::Kind::CopyFailed);
    EXPECT_EQ(r.error, "Cannot copy: No space left on device");
    EXPECT_EQ(r.copied, (std::vector<std::string>{"EEVAULT.EXP", "FAMILY.BND"}));
    EXPECT_TRUE(fs::exists(dest / "FAMILY.BND"));
    EXPECT_FALSE(fs::exists(dest / "XBND.TXT"));
    EXPECT_EQ(p.settings.last_backup_date, 40000);
    EXPECT_EQ(test::read_bytes(dir / "eevault.usr"), settings_before);
}

TEST_F(BackupFixture, AReadOnlyDestinationGivesTheSystemsReason)
{
    fs::permissions(dest.path(), fs::perms::owner_read | fs::perms::owner_exec);
    // Permission bits do not hold back a privileged user such as root; the copy would then
    // succeed, so the test is skipped.
    if (::access(dest.path().c_str(), W_OK) == 0) {
        fs::permissions(dest.path(), fs::perms::owner_all);
        GTEST_SKIP() << "running with rights that write into a read-only directory";
    }
    BackupOutcome r = run_backup(p, dest.path(), false, pf);
    // Write permission comes back before the checks, because entries cannot be removed from a
    // directory without it.
    fs::permissions(dest.path(), fs::perms::owner_all);
    EXPECT_EQ(r.kind, BackupOutcome::Kind::CopyFailed);
    EXPECT_NE(r.error.find("Permission denied"), std::string::npos) << r.error;
    EXPECT_TRUE(r.copied.empty());
    EXPECT_EQ(p.settings.last_backup_date, 40000);
}

TEST_F(BackupFixture, AFailedCopyLeavesNothingUnderTheRealName)
{
    // The target name is taken by a directory: the copy cannot be renamed over it.
    fs::create_directory(dest / "EEVAULT.EXP");
    Status st = copy_through_temp(dir / "EEVAULT.EXP", dest / "EEVAULT.EXP");
    EXPECT_FALSE(st);
    EXPECT_TRUE(fs::is_directory(dest / "EEVAULT.EXP"));
    // The failed rename must also clear away the temporary file, or it would stay behind on the
    // medium.
    for (const auto &e : fs::directory_iterator(dest.path()))
        EXPECT_FALSE(is_temp_name(e.path().filename().string())) << e.path();
}

TEST_F(BackupFixture, DestinationsThatAreNone)
{
    // Four refusals: a path that does not exist, a regular file, the data directory itself and an
    // empty path.
    EXPECT_EQ(run_backup(p, dest / "missing", false, pf).kind, BackupOutcome::Kind::BadDestination);
    EXPECT_EQ(run_backup(p, dir / "FAMILY.BND", false, pf).kind, BackupOutcome::Kind::BadDestination);
    EXPECT_EQ(run_backup(p, dir.path(), false, pf).kind, BackupOutcome::Kind::BadDestination);
    EXPECT_EQ(run_backup(p, "", false, pf).kind, BackupOutcome::Kind::BadDestination);
    EXPECT_EQ(p.settings.last_backup_date, 40000);

    test::TempDir empty;
    // This program never saves its settings; an eevault.usr in its directory would qualify and the
    // result would no longer be NoFiles.
    Program q(empty.path());
    test::write_text(empty / "readme.txt", "no bonds here");
    EXPECT_EQ(run_backup(q, dest.path(), false, pf).kind, BackupOutcome::Kind::NoFiles);
}

TEST_F(BackupFixture, ALinkOnTheMediumIsReplacedByTheCopyAndWhatItNamesIsNotTouched)
{
    test::TempDir user("eevault-user-");
    test::write_text(user / "letter.txt", "a user's own file");
    // Three kinds of link. Writing through the first would overwrite a file outside the backup,
    // through the second the very source being copied, and through the third would create the file
    // it points to. Renaming a finished copy onto the name replaces the link itself.
    fs::create_symlink(user / "letter.txt", dest / "eevault.rat");
    fs::create_symlink(dir / "FAMILY.BND", dest / "FAMILY.BND");
    fs::create_symlink(dest / "nothing-there", dest / "eevault.own");
    BackupOutcome r = run_backup(p, dest.path(), false, pf);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(test::read_text(user / "letter.txt"), "a user's own file");
    for (const char *name : {"eevault.rat", "FAMILY.BND", "eevault.own"}) {
        EXPECT_FALSE(fs::is_symlink(dest / name)) << name;
        EXPECT_EQ(test::read_text(dest / name), std::string("contents of ") + name);
    }
    EXPECT_FALSE(fs::exists(dest / "nothing-there"));
}

TEST_F(BackupFixture, ABondFileTheProgramRefusesIsLeftOutAndCopiesKeepTheirHoles)
{
    // 2 GB of nothing: more records than a bond file can hold.
    test::write_text(dir / "BIG.BND", "");
    // Extending the file this way gives it its length without writing the data. 2 << 30 is
    // 2,147,483,648, the figure in the message expected below.
    fs::resize_file(dir / "BIG.BND", std::uintmax_t{2} << 30);
    // A file with data at both ends and a hole of 64 MB between.
    const std::uintmax_t hole = std::uintmax_t{64} << 20;
    {
        std::string start(4096, 'a');
        test::write_text(dir / "eevault.log", start);
        fs::resize_file(dir / "eevault.log", hole + 4096);
        // Opened for reading as well as writing, since output mode alone would empty the file. The
        // z block starts at 67,108,864 + 4,096, leaving exactly 64 MB of hole after the a block;
        // the closing brace flushes it before the backup reads the file.
        std::fstream f(dir / "eevault.log", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(hole + 4096));
        f << std::string(4096, 'z');
    }
    BackupOutcome r = run_backup(p, dest.path(), false, pf);
    // A file left out is reported in skipped and does not make the backup fail.
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_FALSE(fs::exists(dest / "BIG.BND"));
    ASSERT_EQ(r.skipped.size(), 1u);
    EXPECT_EQ(r.skipped[0],
              "BIG.BND was not copied: it is 2,147,483,648 bytes long, more than a bond file of "
              "32,767 records can be, so the program does not read it as a bond file.");
    EXPECT_EQ(test::read_bytes(dest / "eevault.log"), test::read_bytes(dir / "eevault.log"));
    struct stat copy {};
    ASSERT_EQ(::stat((dest / "eevault.log").c_str(), &copy), 0);
    // st_blocks counts units of 512 bytes. Only 8 KB of the file is data, so a limit of 32 MB
    // leaves ample room for how the file system allocates, while a copy with the hole filled in
    // would take over 64 MB.
    EXPECT_LT(static_cast<std::uintmax_t>(copy.st_blocks) * 512, hole / 2) << "the hole was written out";
}

TEST_F(BackupFixture, AMediumThatKeepsNoPermissionsStillGetsTheCopies)
{
    // As a FAT stick through a user-space driver refuses them; it cannot set a file's
    // length either, which a copy without holes never needs.
    test::Faults plan;
    plan.fail_mode(ENOSYS);
    plan.fail_truncate_from(1, EPERM);
    p.wrap_files = test::faulty_files(plan);
    BackupOutcome r = run_backup(p, dest.path(), false, pf);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(test::read_text(dest / "FAMILY.BND"), "contents of FAMILY.BND");
    // Shows that setting the mode was really attempted; without a call the refusal would not have
    // been tested.
    EXPECT_GT(plan.calls(test::FileOp::Mode), 0);

    // Any other refusal stops it, as the medium then fails.
    test::Faults failing;
    failing.fail_mode(EIO);
    p.wrap_files = test::faulty_files(failing);
    // The destination still holds the copies of the first run, so only the outcome and its error
    // text are checked here.
    r = run_backup(p, dest.path(), false, pf);
    EXPECT_EQ(r.kind, BackupOutcome::Kind::CopyFailed);
    EXPECT_NE(r.error.find("Input/output error"), std::string::npos) << r.error;
}

TEST(BackupNames, QualifyByTheirLettersInAnyCase)
{
    for (const char *yes : {"eevault.rat", "EEVAULT.EXP", "FAMILY.BND", "XBND.TXT", "a.Ebd", "EeVault.us1"})
        EXPECT_TRUE(qualifies_for_backup(yes)) << yes;
    // The refused names include ones with the right letters broken up by a hyphen or spaces: the
    // letters have to stand together.
    for (const char *no : {"notes.txt", "ee-vault", "b n d"})
        EXPECT_FALSE(qualifies_for_backup(no)) << no;
}

} // namespace
} // namespace ee::exchange
