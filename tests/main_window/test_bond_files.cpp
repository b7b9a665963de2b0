/*
 * Checks how a folder's bond files are listed, named and opened, and which bonds of an open file
 * the list shows. The tests of positions and listing build a BondList in memory, while those of
 * files write into a temporary folder of their own. Reading ahead runs in two steps:
 * read_default_file_ahead gives a future whose result holds the finished attempt, and
 * take_chosen_file moves that attempt into a Program. Further Programs on the same folder play the
 * other windows and show who holds a file's lock.
 */
#include "main_window/bond_files.h"
#include "main_window/bond_list_view.h"

#include "core/text.h"
#include "tests/support/builders.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace ee;

namespace {

// Makes a bond in one of the states the tests tell apart: a sell price above zero marks it sold,
// and the denomination kDeletedDenom marks it deleted. Other fields keep their defaults.
Bond make(const char *serial, bool sold, bool deleted = false)
{
    Bond b;
    b.serial = serial;
    b.sell_price = sold ? 80.0f : 0.0f;
    if (deleted)
        b.denom = kDeletedDenom;
    return b;
}

// Sets the positions along with the bonds: four bonds give last 3 and current 0, an empty list
// gives -1 for both. A test that needs another current bond sets it afterwards.
BondList list_of(std::vector<Bond> bonds)
{
    BondList l;
    for (auto &b : bonds)
        l.append(b);
    l.bond_last = l.size() - 1;
    l.bond_current = l.size() > 0 ? 0 : -1;
    return l;
}

} // namespace

TEST(BondFiles, ListsBndFilesCaseBlindSorted)
{
    test::TempDir d("eevault-files-");
    // The extension counts in any case, but it must be exactly .bnd: "BND" has no dot and "x.bndx"
    // runs on too long.
    for (const char *n : {"zeta.bnd", "Alpha.BND", "beta.Bnd", "notes.txt", "BND", "x.bndx"})
        test::write_text(d / n, "x");
    // A folder with a fitting name must not be offered as a file.
    std::filesystem::create_directory(d.path() / "SUB.BND");
    EXPECT_EQ(files::list_bond_files(d.path()),
              (std::vector<std::string>{"Alpha.BND", "beta.Bnd", "zeta.bnd"}));
    auto entries = files::file_list_entries(d.path());
    // "New File" comes after the real files, which makes four entries out of three files.
    EXPECT_EQ(entries.back(), "New File");
    EXPECT_EQ(entries.size(), 4u);
}

TEST(BondFiles, MissingDirectoryListsNothing)
{
    // A folder that is not there gives an empty list, not an exception.
    EXPECT_TRUE(files::list_bond_files("/nonexistent/eevault").empty());
}

struct NameCase {
    const char *typed;
    files::NameCheck expected;
};

class NameCheckTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameCheckTest, Checks)
{
    EXPECT_EQ(files::check_new_name(GetParam().typed), GetParam().expected) << GetParam().typed;
}

// There are two kinds of refusal. A blank, dot, slash, hyphen or "{" gives BadCharacter; an empty
// name, or one with a character such as backslash, colon or "?", gives Rejected. Since dots and
// both slashes are refused, a typed name can bring neither an extension nor a path.
INSTANTIATE_TEST_SUITE_P(
    Names, NameCheckTest,
    ::testing::Values(
        NameCase{"q1", files::NameCheck::Ok}, NameCase{"FAMILY", files::NameCheck::Ok},
        NameCase{"A_B^C@", files::NameCheck::Ok}, NameCase{"zz09", files::NameCheck::Ok},
        NameCase{"my file", files::NameCheck::BadCharacter}, NameCase{"a.b", files::NameCheck::BadCharacter},
        NameCase{"../x", files::NameCheck::BadCharacter}, NameCase{"a/b", files::NameCheck::BadCharacter},
        NameCase{"a{", files::NameCheck::BadCharacter}, NameCase{"a-b", files::NameCheck::BadCharacter},
        NameCase{"", files::NameCheck::Rejected}, NameCase{"a\\b", files::NameCheck::Rejected},
        NameCase{"a:b", files::NameCheck::Rejected}, NameCase{"a?", files::NameCheck::Rejected},
        NameCase{"[x]", files::NameCheck::Rejected}, NameCase{"a<b>", files::NameCheck::Rejected},
        NameCase{"a=b", files::NameCheck::Rejected}));

TEST(BondFiles, FirstBadCharacter)
{
    // The result is an index from 0, so the blank in "ab cd" is at 2; npos means that all
    // characters are allowed.
    EXPECT_EQ(files::first_bad_character("ab cd"), 2u);
    EXPECT_EQ(files::first_bad_character("abcz0"), std::string_view::npos);
    // These two bytes are one accented letter in UTF-8. The check goes byte by byte, so the first
    // of them is already refused.
    EXPECT_EQ(files::first_bad_character("\xC3\xA9"), 0u);
}

TEST(BondFiles, NewFileNameIsUpperCaseCutToEight)
{
    EXPECT_EQ(files::new_file_name("q1"), "Q1.BND");
    // Only the name is cut to eight characters; the extension is added to what is left.
    EXPECT_EQ(files::new_file_name("familybonds"), "FAMILYBO.BND");
}

TEST(BondFiles, SettleSkipsSoldBonds)
{
    BondList l = list_of({make("S1", true), make("S2", true), make("U3", false), make("U4", false)});
    auto o = files::settle_after_open(l, true, 4 * 49);
    // list_of starts at 0, but bonds 0 and 1 are sold, so the current bond moves on to 2, the
    // first unsold one.
    EXPECT_EQ(l.bond_current, 2);
    EXPECT_TRUE(o.show_unsold_only);
    EXPECT_FALSE(o.file_has_no_bonds);
}

TEST(BondFiles, SettleAllSoldShowsAll)
{
    BondList l = list_of({make("S1", true), make("S2", true)});
    auto o = files::settle_after_open(l, true, 98);
    EXPECT_EQ(l.bond_current, 0);
    // With every bond sold, the unsold-only list would be blank, so the filter is turned off and
    // the first bond stays current.
    EXPECT_FALSE(o.show_unsold_only);
}

TEST(BondFiles, SettleEmptyFile)
{
    BondList l = list_of({});
    auto o = files::settle_after_open(l, true, 0);
    EXPECT_EQ(l.bond_current, -1);
    EXPECT_TRUE(o.file_has_no_bonds);
    // Unlike the all-sold file, an empty one keeps the filter on; the separate flag tells that it
    // has no bonds.
    EXPECT_TRUE(o.show_unsold_only);
}

TEST(BondFiles, DefaultEntryIgnoresTrailingBlanksAndCase)
{
    std::vector<std::string> e{"A.BND", "family.bnd"};
    // The result is an index into the entries, or -1 when none fits.
    EXPECT_EQ(files::find_default_entry(e, "FAMILY.BND   "), 1);
    EXPECT_EQ(files::find_default_entry(e, "A.BND"), 0);
    EXPECT_EQ(files::find_default_entry(e, "B.BND"), -1);
}

TEST(BondListView, NormalListsUnsoldOnly)
{
    BondList l = list_of({make("S1", true), make("U2", false), make("D3", false, true), make("U4", false)});
    l.bond_current = 1;
    // The flags are, in order: unsold bonds only, the file has no bonds, and select the first
    // listed bond.
    auto v = view::list_bonds(l, true, false, false);
    EXPECT_FALSE(v.no_bonds);
    // The list holds bond indexes, not rows: sold bond 0 and deleted bond 2 drop out, so current
    // bond 1 stands in row 0.
    EXPECT_EQ(v.listed, (std::vector<int>{1, 3}));
    EXPECT_EQ(v.current, 1);
    EXPECT_EQ(v.current_row(), 0);
}

TEST(BondListView, ShowAllWithSelectFirst)
{
    BondList l = list_of({make("D0", false, true), make("S1", true), make("U2", false)});
    l.bond_current = 2;
    auto v = view::list_bonds(l, false, false, true);
    // Showing all brings back sold bonds but not deleted ones. Selecting the first then moves the
    // current bond from 2 to 1, and the request is cleared because it has been met.
    EXPECT_EQ(v.listed, (std::vector<int>{1, 2}));
    EXPECT_EQ(v.current, 1);
    EXPECT_FALSE(v.select_first_listed);
}

TEST(BondListView, NothingListedIsNoBonds)
{
    BondList l = list_of({make("S1", true)});
    auto v = view::list_bonds(l, true, false, true);
    EXPECT_TRUE(v.no_bonds);
    EXPECT_TRUE(v.listed.empty());
    // The flag waits for a bond to be listed.
    EXPECT_TRUE(v.select_first_listed);
}

TEST(BondListView, FileWithoutBondsAndNoCurrent)
{
    BondList l = list_of({make("U1", false)});
    // U1 is unsold and would be listed, so the flag alone must be enough to give no bonds. The
    // same goes for the missing current bond below.
    EXPECT_TRUE(view::list_bonds(l, true, true, false).no_bonds);
    l.bond_current = -1;
    EXPECT_TRUE(view::list_bonds(l, true, false, false).no_bonds);
}

TEST(BondListView, ListTextDropsTrailingBlanks)
{
    Bond b = make("C123           ", false);
    EXPECT_EQ(view::list_text(b), "C123");
}

// The default file read ahead on its own thread: the listed entry, case and all, read as a
// chosen listed file is; its lock held until a program takes it or it is dropped.
TEST(BondFiles, DefaultFileReadAheadIsTheChosenFileRead)
{
    test::TempDir d("eevault-files-");
    test::write_bond_file(d / "family.bnd", {test::bond_record("A1", 100, 1, 1990),
                                             test::bond_record("A2", 50, 2, 1991)});
    test::write_bond_file(d / "OTHER.BND", {});

    // get() waits for the reading to finish. The name differs from the file's in case and trailing
    // blanks, and the entry must come back as spelled on disk.
    files::DefaultRead ahead = files::read_default_file_ahead(d.path(), {}, "FAMILY.BND  ").get();
    EXPECT_EQ(ahead.entry, "family.bnd");
    ASSERT_TRUE(ahead.attempt.read.status) << ahead.attempt.read.status.message();
    EXPECT_TRUE(ahead.attempt.read_only_note.empty());
    {
        // No Program has opened the file yet, so the lock this one runs into can only be the one
        // held by the read-ahead result.
        Program other(d.path());
        const Status busy = other.open_bond_file("family.bnd");
        EXPECT_EQ(busy.cause(), Cause::Busy);
        EXPECT_EQ(busy.message(), "FAMILY.BND is open in another EeVault window.");
    }
    Program p(d.path());
    // The move hands the file and its lock to p; ahead.attempt is not to be used after it.
    const files::OpenAttempt taken = files::take_chosen_file(p, std::move(ahead.attempt));
    ASSERT_TRUE(taken.status);
    // The program keeps the name in upper case, although the entry is "family.bnd".
    EXPECT_EQ(p.bond_file_name, "FAMILY.BND");
    ASSERT_EQ(p.bonds.size(), 2);
    EXPECT_EQ(trim_right(p.bonds[1].serial), "A2");
    EXPECT_FALSE(p.bond_file_read_only());
    p.close_bond_file();
    Program after(d.path());
    EXPECT_TRUE(after.open_bond_file("family.bnd")); // the lock went with the file
}

TEST(BondFiles, DefaultFileReadAheadFindsNothingOrOpensReadOnly)
{
    test::TempDir d("eevault-files-");
    test::write_bond_file(d / "FAMILY.BND", {test::bond_record("A1", 100, 1, 1990)});
    {
        files::DefaultRead gone = files::read_default_file_ahead(d.path(), {}, "GONE.BND").get();
        // An empty entry is how a missing default file is told.
        EXPECT_TRUE(gone.entry.empty());
        EXPECT_FALSE(gone.attempt.read.file);
        EXPECT_FALSE(std::filesystem::exists(d / "GONE.BND")); // never created
    }
    // Held by another window: read only, with the same note the window's own opening gives.
    Program holder(d.path());
    // The holder has to live to the end of the test. Without its lock, the openings below would no
    // longer be read only.
    ASSERT_TRUE(holder.open_bond_file("FAMILY.BND"));
    files::DefaultRead ahead = files::read_default_file_ahead(d.path(), {}, "family.bnd").get();
    Program direct(d.path());
    // Opening the file directly supplies the note that the read-ahead must match word for word.
    const files::OpenAttempt opened = files::open_chosen_file(direct, "FAMILY.BND", false);
    ASSERT_TRUE(opened.status);
    Program p(d.path());
    const files::OpenAttempt taken = files::take_chosen_file(p, std::move(ahead.attempt));
    ASSERT_TRUE(taken.status);
    EXPECT_TRUE(p.bond_file_read_only());
    EXPECT_EQ(taken.read_only_note, opened.read_only_note);
    EXPECT_EQ(taken.read_only_note.rfind("FAMILY.BND is open in another EeVault window.\n\nIt is opened read-only", 0),
              0u);
    EXPECT_EQ(p.bonds.size(), 1);
}

// A damaged file read ahead is refused as the window's own opening refuses it, and a
// program that takes the failed reading is left as it was.
TEST(BondFiles, DefaultFileReadAheadOfADamagedFileChangesNothing)
{
    test::TempDir d("eevault-files-");
    test::write_text(d / "eevault.usr", "not settings");
    // The link has a bond file's name but leads to text that is no bond file, so it is found in
    // the listing and fails only when opened.
    std::filesystem::create_symlink(d / "eevault.usr", d / "LINK.BND");
    files::DefaultRead ahead = files::read_default_file_ahead(d.path(), {}, "LINK.BND").get();
    EXPECT_EQ(ahead.entry, "LINK.BND");
    Program direct(d.path());
    const Status refused = files::open_chosen_file(direct, "LINK.BND", false).status;
    ASSERT_FALSE(refused);
    Program p(d.path());
    const files::OpenAttempt taken = files::take_chosen_file(p, std::move(ahead.attempt));
    // Taking a failed attempt passes its status on and opens nothing, so p still has no file and
    // no name.
    EXPECT_FALSE(taken.status);
    EXPECT_EQ(taken.status.message(), refused.message());
    EXPECT_FALSE(p.bond_file_open());
    EXPECT_TRUE(p.bond_file_name.empty());
}
