/*
 * Checks how a Program finds, opens, creates, saves and closes the files of its directory, and the
 * state it holds after each success or failure. Tests that touch the disk work in a temporary
 * directory of their own, where they place raw bytes or prepared records before calling the
 * Program. A bond file must be open before it can be written or reloaded, and records written
 * through bond_file show up in bonds only after reload_bond_file. The last tests cover the file
 * helpers, which find a name whatever its case and replace a whole file.
 */
#include "core/program.h"
#include "core/valuation.h"

#include "tests/support/builders.h"
#include "tests/support/bytes.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace ee;
using ee::test::Bytes;
using ee::test::ByteWriter;
using ee::test::TempDir;

namespace {

// Builds a rate table byte by byte, so the reader is checked against the layout and not against
// the program's own writer. Header and year records are both 65 bytes: the header is 4 + 4 + 4 +
// 24 + 4 + 12 + 13, a year record is 4 + 48 + 13. For 30 years that is one header and 180 records,
// of which only the last holds a value.
Bytes table_file(int year_count)
{
    ByteWriter w;
    w.fill(4, 0);
    w.raw({0x00, 0x60, 0xF9, 0x44}); // 1995
    w.raw({0x00, 0x00, 0x30, 0x41}); // 11
    w.fill(24, 0);
    w.raw({0x00, 0x00, static_cast<int>(year_count == 30 ? 0xF0 : 0x00),
           static_cast<int>(year_count == 30 ? 0x41 : 0x00)});
    w.fill(12, 0).blanks(13);
    // A whole table has six records for each year it counts: those of no value first.
    for (int i = 1; i < 6 * year_count; ++i)
        w.fill(4, 0).fill(48, 0).blanks(13);
    // The last: 1990, period month 3: January 33.60
    w.raw({0xC6, 0x07, 0x03, 0x00, 0x66, 0x66, 0x06, 0x42});
    w.fill(44, 0).blanks(13);
    return w.out;
}

TEST(ProgramStartUp, OpensTheTableWhateverItsLetterCase)
{
    TempDir dir;
    test::write_bytes(dir / "EEVAULT.RAT", table_file(30));
    Program prog(dir.path());
    auto st = prog.open_rate_table();
    ASSERT_TRUE(st) << st.message();
    ASSERT_NE(prog.rate_file, nullptr);
    EXPECT_EQ(prog.rate.rate_year_count, 30);
    EXPECT_EQ(prog.rate.rate_last_issue_year, 1990);
    EXPECT_EQ(prog.period.period_start_month, 11);
    EXPECT_EQ(prog.period.period_end_year, 1996);
    // Row 10 is 1990 - 1980, and column 24 is (period month 3 - 1) * 12 + 0 for January.
    EXPECT_EQ(prog.rate.rate_table(10, 24), 33.6f);
    // January 1996 is the third month of a period that starts in November 1995, so the lookup
    // lands on the one filled entry: 33.60 for a $50 bond, or 3360 cents.
    EXPECT_EQ(value_bond(prog.rate, prog.period, 1, 1990, 50, 1, 1996).amount, 3360);
}

TEST(ProgramStartUp, AMissingTableIsRefusedClearly)
{
    TempDir dir;
    Program prog(dir.path());
    auto st = prog.open_rate_table();
    ASSERT_FALSE(st);
    // The message has to give both the file and the directory searched, so the user can tell where
    // the table was expected.
    EXPECT_NE(st.message().find("eevault.rat"), std::string::npos) << st.message();
    EXPECT_NE(st.message().find(dir.path().string()), std::string::npos) << st.message();
    EXPECT_EQ(prog.rate_file, nullptr);
}

TEST(ProgramStartUp, FirstRunCreatesSettingsAndOwnerFiles)
{
    TempDir dir;
    Program prog(dir.path());
    ASSERT_TRUE(prog.load_settings());
    ASSERT_TRUE(prog.load_owners());
    // An owner file without owners is two zero bytes, not an empty file.
    EXPECT_EQ(test::read_bytes(dir / "eevault.own"), (Bytes{0, 0}));
    EXPECT_EQ(test::read_bytes(dir / "eevault.usr").size(), 61u);
    EXPECT_EQ(prog.settings.printer_font_name, "Courier");
    EXPECT_EQ(prog.owners.owner_count(), 0);

    prog.settings.owner_info = 1;
    // The owner list ends in a blank entry that owner_count leaves out, which is why back() exists
    // while the count is 0. Filling that entry and adding a new blank one makes the count 1. The
    // accented letter shows that text beyond ASCII survives saving and loading.
    prog.owners.owner.back().name = "Jos\u00E9";
    prog.owners.owner.emplace_back();
    ASSERT_TRUE(prog.save_settings());
    ASSERT_TRUE(prog.save_owners());

    // A second Program has nothing in memory from the first, so what it reports must have come
    // from the files.
    Program again(dir.path());
    ASSERT_TRUE(again.load_settings());
    ASSERT_TRUE(again.load_owners());
    EXPECT_EQ(again.settings.owner_info, 1);
    ASSERT_EQ(again.owners.owner_count(), 1);
    EXPECT_EQ(again.owners.owner[0].name, "Jos\u00E9");
}

TEST(ProgramStartUp, SetToday)
{
    Program prog;
    prog.set_today({2024, 3, 15});
    EXPECT_EQ(prog.today, (Date{2024, 3, 15}));
    EXPECT_EQ(prog.last_offered_year, 2025);
    // Day numbers count from 30 December 1899 as day 0: 1 January 2024 is 45292, and 31 + 29 + 14
    // days later is 45366.
    EXPECT_EQ(prog.today_day_number, 45366);
}

TEST(ProgramBondFile, OpeningANewNameCreatesAnEmptyFile)
{
    TempDir dir;
    Program prog(dir.path());
    EXPECT_FALSE(prog.bond_file_open());
    ASSERT_TRUE(prog.open_bond_file("FAMILY.BND"));
    EXPECT_TRUE(prog.bond_file_open());
    EXPECT_EQ(prog.bond_file_name, "FAMILY.BND");
    EXPECT_TRUE(std::filesystem::exists(dir / "FAMILY.BND"));
    EXPECT_EQ(std::filesystem::file_size(dir / "FAMILY.BND"), 0u);
    EXPECT_EQ(prog.bonds.bond_current, -1);
    EXPECT_EQ(prog.bonds.bond_last, -1);
    // File records are numbered from 1 while bonds are indexed from 0, so an empty file has next
    // record 1 and last index -1.
    EXPECT_EQ(prog.bonds.bond_next_record, 1);
    EXPECT_EQ(prog.bonds.bond_capacity, 100);

    Bond b;
    b.serial = "Q1";
    ASSERT_TRUE(prog.bond_file->write(prog.bonds.bond_next_record, record_of(b)));
    ASSERT_TRUE(prog.reload_bond_file());
    EXPECT_EQ(prog.bonds.size(), 1);
    // The serial comes back padded with blanks, because the record stores it in a field of fixed
    // width.
    EXPECT_EQ(prog.bonds[0].serial, "Q1             ");

    prog.close_bond_file();
    EXPECT_FALSE(prog.bond_file_open());
    // With no file open the next record is 0, which no record has, and a reload fails.
    EXPECT_EQ(prog.bonds.bond_next_record, 0);
    EXPECT_FALSE(prog.reload_bond_file());
}

TEST(ProgramBondFile, FindsTheFileWhateverItsLetterCase)
{
    TempDir dir;
    {
        // The inner block destroys the first Program before the second one opens the file.
        Program prog(dir.path());
        ASSERT_TRUE(prog.open_bond_file("FAMILY.BND"));
        Bond b;
        b.serial = "CASE";
        ASSERT_TRUE(prog.bond_file->write(1, record_of(b)));
    }
    Program prog(dir.path());
    ASSERT_TRUE(prog.open_bond_file("family.bnd"));
    EXPECT_EQ(prog.bonds.size(), 1);
    // This check needs a file system that tells upper from lower case; elsewhere both spellings
    // would name the one file.
    EXPECT_FALSE(std::filesystem::exists(dir / "family.bnd")) << "no second file beside the first";
    EXPECT_EQ(prog.bond_file_name, "FAMILY.BND");

    // A file whose name is in lower case on disk is named in upper case all the same.
    test::write_bytes(dir / "house.Bnd", {});
    ASSERT_TRUE(prog.open_bond_file("house.Bnd"));
    EXPECT_EQ(prog.bond_file_name, "HOUSE.BND");
    EXPECT_FALSE(std::filesystem::exists(dir / "HOUSE.BND"));
}

TEST(ProgramBondFile, AFailedOpenChangesNothing)
{
    TempDir dir;
    Program prog(dir.path());
    ASSERT_TRUE(prog.open_bond_file("FAMILY.BND"));
    Bond b;
    b.serial = "KEEP";
    ASSERT_TRUE(prog.bond_file->write(1, record_of(b)));
    ASSERT_TRUE(prog.reload_bond_file());
    // The address is kept to show later that the same BondFile object is still open, not a new one
    // on the same path.
    BondFile *before = prog.bond_file.get();

    std::filesystem::create_directory(dir / "ADIR.BND");
    EXPECT_FALSE(prog.open_bond_file("ADIR.BND"));
    test::write_bytes(dir / "HUGE.BND", {});
    // One record more than the limit. Growing the file by its size alone is enough, as the refusal
    // does not depend on what the records hold.
    std::filesystem::resize_file(dir / "HUGE.BND",
                                 static_cast<std::uintmax_t>(kMaxBondRecords + 1) * kBondRecordSize);
    auto st = prog.open_bond_file("HUGE.BND");
    EXPECT_FALSE(st);
    EXPECT_NE(st.message().find("32767"), std::string::npos) << st.message();

    EXPECT_EQ(prog.bond_file.get(), before);
    EXPECT_EQ(prog.bond_file_name, "FAMILY.BND");
    ASSERT_EQ(prog.bonds.size(), 1);
    EXPECT_EQ(prog.bonds[0].serial, "KEEP           ");
    // Record 1 is KEEP, so the next free record is still 2 after both failed opens.
    EXPECT_EQ(prog.bonds.bond_next_record, 2);
}

TEST(ProgramBondFile, OnlyABondFileIsOpenedAndAReadOnlyOneOnlyToBeRead)
{
    TempDir dir;
    test::write_rate_table(dir.path());
    Program prog(dir.path());
    ASSERT_TRUE(prog.open_rate_table());
    // The program's other files are no bond files, under any name.
    std::filesystem::create_symlink(dir / kRateFileName, dir / "RATES.BND");
    const auto table = test::read_bytes(dir / kRateFileName);
    for (const char *name : {"eevault.rat", "EEVAULT.RAT", "RATES.BND"}) {
        // Read-only access is refused as well, and the link shows that the file reached counts,
        // not just the name asked for.
        for (BondAccess access : {BondAccess::Write, BondAccess::ReadOnly}) {
            auto st = prog.open_bond_file(name, access);
            EXPECT_NE(st.message().find("is the program's own file eevault.rat, not a bond file"), std::string::npos)
                << name << ": " << st.message();
        }
    }
    EXPECT_EQ(test::read_bytes(dir / kRateFileName), table);
    EXPECT_FALSE(prog.bond_file);

    // Permission bits decide for the superuser as for anyone.
    test::write_bond_file(dir / "LOCKED.BND", {test::bond_record("A1", 50, 1, 1990)});
    ::chmod((dir / "LOCKED.BND").c_str(), 0444);
    // Without an access argument the file is opened for writing, so the read-only file is refused
    // until ReadOnly is asked for.
    auto st = prog.open_bond_file("LOCKED.BND");
    EXPECT_EQ(st.cause(), Cause::NotWritable);
    EXPECT_EQ(st.message(), "The file LOCKED.BND is read-only (its permissions are r--r--r--): it was left as it is.");
    ASSERT_TRUE(prog.open_bond_file("LOCKED.BND", BondAccess::ReadOnly));
    EXPECT_TRUE(prog.bond_file_read_only());
}

TEST(ProgramBondFile, APartialTailIsToldOnceAtTheOpen)
{
    TempDir dir;
    test::write_bond_file(dir / "CUT.BND", {test::bond_record("A1", 50, 1, 1990)});
    // A bond record is 49 bytes, so 70 bytes are one whole record and 21 left over.
    std::filesystem::resize_file(dir / "CUT.BND", 70);
    Program prog(dir.path());
    ASSERT_TRUE(prog.open_bond_file("CUT.BND"));
    EXPECT_EQ(prog.bonds.size(), 1);
    EXPECT_EQ(prog.take_notices(),
              std::vector<std::string>{"The bond file CUT.BND ends in 21 bytes that are no whole record (a file cut "
                                       "off, or written by another program). Its whole records are read; those bytes "
                                       "are kept as they are, so no bond can be added to the file."});
    // Taking the notices empties the list, and the reload below does not add the same notice
    // again.
    EXPECT_TRUE(prog.take_notices().empty());
    ASSERT_TRUE(prog.reload_bond_file());
    EXPECT_TRUE(prog.take_notices().empty());
}

TEST(ProgramBondFile, DenominationCheckOfTheCurrentBond)
{
    Program prog;
    Bond b;
    b.denom = 25;
    b.issue_year = 1979;
    prog.bonds.append(b);
    b.issue_year = 1980;
    prog.bonds.append(b);
    prog.bonds.bond_current = 0;
    // A $25 bond is accepted for issue year 1979 and refused for 1980. The check reads the bond
    // that bond_current points to, so the index is set first.
    EXPECT_TRUE(prog.denomination_valid());
    prog.bonds.bond_current = 1;
    EXPECT_FALSE(prog.denomination_valid());
    // The price does not depend on the denomination check: half of $25 is 1250 cents.
    EXPECT_EQ(purchase_price(prog.bonds[prog.bonds.bond_current]), 1250);
}

TEST(FileNames, FindFileNocase)
{
    TempDir dir;
    test::write_bytes(dir / "Family.Bnd", {});
    EXPECT_EQ(find_file_nocase(dir.path(), "FAMILY.BND"), dir / "Family.Bnd");
    EXPECT_EQ(find_file_nocase(dir.path(), "Family.Bnd"), dir / "Family.Bnd");
    // When nothing matches, the path comes back with the name as given, so a caller can create the
    // file there. A missing directory is treated the same way.
    EXPECT_EQ(find_file_nocase(dir.path(), "OTHER.BND"), dir / "OTHER.BND");
    EXPECT_EQ(find_file_nocase(dir / "missing", "X"), dir / "missing" / "X");
}

TEST(FileNames, ReplaceFileLeavesNoTemporary)
{
    TempDir dir;
    ASSERT_TRUE(replace_file(dir / "out.txt", "one\r\n"));
    // The second text is shorter than the first, so bytes left over from the old content would
    // show.
    ASSERT_TRUE(replace_file(dir / "out.txt", "two"));
    auto r = read_whole_file(dir / "out.txt");
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, "two");
    int entries = 0;
    // Counting the directory's entries reveals a temporary file under whatever name it might have.
    for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 1);
    EXPECT_FALSE(read_whole_file(dir / "absent.txt"));
    // Missing parent directories are not created; the call fails.
    EXPECT_FALSE(replace_file(dir / "no" / "such" / "dir.txt", "x"));
}

} // namespace
