// The import, export and backup commands of eevault-cli, run as a user runs them.

#include "tests/cli/run_program.h"

#include "core/settings.h"
#include "exchange/export_form.h"
#include "exchange/export_settings.h"
#include "exchange_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ee {
namespace {

namespace fs = std::filesystem;
using test::Outcome;
using test::read_text;

// Gives each test a program directory with a rate table and one bond file, and a second directory
// for the user's own files, so that it shows which of the two a path was taken from. In these
// tests the exit code is 2 when the command line itself is wrong and 1 when a well-formed command
// cannot be carried out.
class ExchangeCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::write_rate_table(dir.path());
        // The one bond most tests start from: $100, issued March 1990. Its serial is what the
        // duplicate check below meets.
        test::write_bond_file(dir / "FAMILY.BND", {test::record("C100000001EE", 100, 3, 1990)});
    }
    // The common options go in front of the command, so a test passes just the command and its
    // arguments. The date is fixed at 15 June 2025 unless a test gives another, which keeps month
    // choices and saved dates the same whenever the tests run.
    Outcome cli(std::vector<std::string> args, const std::string &today = "2025-06-15")
    {
        args.insert(args.begin(), {"--dir", dir.path().string(), "--today", today});
        return test::run_program(EEVAULT_CLI, args);
    }
    test::TempDir dir{"eevault-cli-dir-"};
    test::TempDir caller{"eevault-cli-caller-"};
};

TEST_F(ExchangeCli, ImportPrintsEveryRecordAndTheFinishingMessage)
{
    // One line for each outcome. The second repeats the serial in the bond file with another
    // amount and date, so it is the serial alone that makes a duplicate; the third has no fields
    // after its first.
    test::write_text(caller / "bonds.txt", "C100000002EE 100 JAN05\r\nC100000001EE 50 JAN 1990\r\nAB\r\n");
    // The name is given in lower case and must still find FAMILY.BND.
    Outcome r = cli({"import", "family.bnd", (caller / "bonds.txt").string()});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "C100000002EE 100 JAN05\tRecord Added\n"
                     "C100000001EE 50 JAN 1990\tDuplicate serial number\n"
                     "AB\tRecord does not contain required fields\n"
                     "End of file.  Import complete.     Records added =  1"
                     "                   Records rejected =  2\n");
    // One record was there and one was added; the two rejected lines add no bytes.
    EXPECT_EQ(test::read_bytes(dir / "FAMILY.BND").size(), 2u * kBondRecordSize);

    // The QIF entry gives no denomination: $50 paid for one bond makes it a $100 one, and 1/15'05
    // is January 2005.
    test::write_text(caller / "quicken.qif", "!Type:Invst\nD1/15'05\nYC100000003EE\nI50\nQ1\n^\n");
    r = cli({"import", "FAMILY.BND", (caller / "quicken.qif").string()});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "Serial=C100000003EE    Denom=100 Month=1 Year=2005\tRecord Added");
}

TEST_F(ExchangeCli, ImportReadsDatesInTheOrderAskedAndTellsWhatItSkipped)
{
    // 01.07.1993 is day first as KMyMoney writes it; --date-order mdy reads it as January.
    test::write_text(caller / "kmm.qif", "!Type:Invst\nD01.07.1993\nNBuy\nYL1\nI25,00\nQ1\n^\n"
                                         "D02.07.1993\nNSell\nYL2\nI25,00\nQ1\n^\n");
    // The comma is a decimal sign: 25,00 paid makes a $50 bond. The second entry is a sale, so it
    // counts as skipped and not as rejected.
    Outcome r = cli({"import", "FAMILY.BND", (caller / "kmm.qif").string(), "--date-order", "mdy"});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "Serial=L1              Denom=50 Month=1 Year=1993\tRecord Added\n"
                     "D02.07.1993 NSell YL2 I25,00 Q1\tSkipped: Sell is not a bond purchase\n"
                     "End of file.  Import complete.     Records added =  1                   Records "
                     "rejected =  0                   Records skipped =  1 (not bond purchases)     "
                     "Dates with dots read month first (01.07.1993: JAN 1993).\n");
    r = cli({"import", "FAMILY.BND", (caller / "kmm.qif").string(), "--date-order", "ymd"});
    EXPECT_EQ(r.rc, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
              "eevault-cli: import: --date-order \"ymd\" is not mdy (month first) or dmy (day first)");
}

TEST_F(ExchangeCli, ImportNeverCreatesABondFile)
{
    test::write_text(caller / "bonds.txt", "C100000002EE 100 JAN05\n");
    Outcome r = cli({"import", "NEW.BND", (caller / "bonds.txt").string()});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("no bond file NEW.BND"), std::string::npos) << r.err;
    // A mistyped name must not leave a new file behind.
    EXPECT_FALSE(fs::exists(dir / "NEW.BND"));
    r = cli({"import", "FAMILY.BND", (caller / "missing.txt").string()});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("missing.txt"), std::string::npos) << r.err;
    EXPECT_EQ(cli({"import", "FAMILY.BND"}).rc, 2);
}

TEST_F(ExchangeCli, ImportWritesOnlyIntoABondFileOfWholeRecords)
{
    test::write_text(caller / "bonds.txt", "C100000002EE 100 JAN05\r\n");
    test::write_text(dir / "eevault.own", "");
    fs::create_symlink(dir / kRateFileName, dir / "LINK.BND");
    // A hard link has no target path to follow, so comparing names or resolved paths would not
    // reveal it; the file itself must be compared.
    fs::create_hard_link(dir / "eevault.own", dir / "OWNERS.BND");
    const std::string cut = test::read_text(dir / "FAMILY.BND").substr(0, 21);
    // One whole record and the first 21 bytes of another copy. Appending a record to this would
    // put it off the record boundary.
    test::write_text(dir / "CUT.BND", test::read_text(dir / "FAMILY.BND") + cut);
    struct Case {
        const char *target;
        const char *file; // what must stay as it was
        const char *told;
    };
    for (const Case &c :
         {Case{"eevault.rat", kRateFileName, "is the program's own file eevault.rat, not a bond file"},
          Case{"EEVAULT.RAT", kRateFileName, "is the program's own file eevault.rat"},
          Case{"LINK.BND", kRateFileName, "is the program's own file eevault.rat"},
          Case{"OWNERS.BND", "eevault.own", "is the program's own file eevault.own"},
          Case{"eevault.own", "eevault.own", "is the program's own file eevault.own"},
          Case{"CUT.BND", "CUT.BND", "ends in 21 bytes that are no whole record"}}) {
        SCOPED_TRACE(c.target);
        // For a link this is the file behind it, since a write through LINK.BND or OWNERS.BND
        // would change that one.
        const auto before = test::read_bytes(dir / c.file);
        Outcome r = cli({"import", c.target, (caller / "bonds.txt").string()});
        EXPECT_EQ(r.rc, 1);
        EXPECT_NE(r.err.find(c.told), std::string::npos) << r.err;
        // No line was reported, so the target is refused before the first record is handled.
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(test::read_bytes(dir / c.file), before);
    }
    // A bond file cut off is still read, and said to be.
    Outcome r = cli({"bonds", "CUT.BND"});
    EXPECT_EQ(r.rc, 0);
    EXPECT_NE(r.out.find("C100000001EE"), std::string::npos);
    EXPECT_NE(r.err.find("ends in 21 bytes that are no whole record"), std::string::npos) << r.err;
}

TEST_F(ExchangeCli, ANameThatIsNoUtf8IsTheFileItNamesAndIsShownEscaped)
{
    // The byte DC is Ü in Latin-1 and invalid where it stands in UTF-8, so a conversion of the
    // name would lead to another file or to none.
    const std::string latin1 = "M\xDC"
                               "LLER.BND";
    test::write_bond_file(dir / latin1, {test::record("L100000001EE", 50, 1, 1995)});
    test::write_text(caller / "bonds.txt", "C100000002EE 100 JAN05\r\n");
    Outcome r = cli({"import", latin1, (caller / "bonds.txt").string()});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(test::read_bytes(dir / latin1).size(), 2u * kBondRecordSize);
    r = cli({"bonds", "N\xC4"
                      ".BND"});
    EXPECT_EQ(r.rc, 1);
    // The message spells the byte as four plain characters, a backslash, x, C and 4, so the output
    // stays readable text.
    EXPECT_EQ(r.err, "eevault-cli: no bond file N\\xC4.BND in " + dir.path().string() + "\n");
}

TEST_F(ExchangeCli, TheMessagesTellWhatIsSo)
{
    // Export settings that are a loop of links are no "No fields selected".
    fs::create_symlink("eevault.us1", dir / "eevault.us1");
    Outcome r = cli({"export", "FAMILY.BND"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("its symbolic links form a loop"), std::string::npos) << r.err;
    // Removed, so that the settings saved further down go to a real file.
    fs::remove(dir / "eevault.us1");

    // A file whose size the system gives as 0 is read all the same.
    r = cli({"import", "FAMILY.BND", "/proc/self/status"});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find("Name:"), std::string::npos) << r.out;
    // An input taken as empty would be reported with no rejected lines; these lines are no bonds,
    // so some must be.
    EXPECT_EQ(r.out.find("Records rejected =  0"), std::string::npos) << r.out;

    // A name the DOS program stored, with its drive and folders, is its last part here.
    exchange::ExportSettings s;
    s.interface_index = exchange::kQuickenStandard;
    s.file_name = "C:\\EEVAULT\\PRICES.EXP";
    ASSERT_TRUE(exchange::save_export_settings(dir / "eevault.us1", s));
    r = cli({"export", "FAMILY.BND"});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "PRICES.EXP"));
    // A backslash is an ordinary character in a file name on Linux, so a path not split would
    // appear here as one long name.
    for (const auto &e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find('\\'), std::string::npos) << e.path();
}

TEST_F(ExchangeCli, ABondFileNamedByAPathIsThatFile)
{
    test::write_text(caller / "bonds.txt", "C100000002EE 100 JAN05\r\n");
    fs::create_directory(caller / "elsewhere");
    // The same file name with another bond in it, so a mix-up of the two shows in the bonds listed
    // and in the sizes.
    test::write_bond_file(caller / "elsewhere" / "FAMILY.BND", {test::record("E100000001EE", 50, 1, 1995)});
    const auto own = test::read_bytes(dir / "FAMILY.BND");
    const std::string there = (caller / "elsewhere" / "FAMILY.BND").string();
    Outcome r = cli({"import", there, (caller / "bonds.txt").string()});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(test::read_bytes(dir / "FAMILY.BND"), own);
    EXPECT_EQ(test::read_bytes(there).size(), 2u * kBondRecordSize);
    r = cli({"bonds", there});
    EXPECT_NE(r.out.find("E100000001EE"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("C100000001EE"), std::string::npos) << r.out;
    // A path to nothing is refused and never created, in the program directory or beside it.
    const std::string missing = (caller / "elsewhere" / "NEW.BND").string();
    r = cli({"import", missing, (caller / "bonds.txt").string()});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err, "eevault-cli: no bond file " + missing + "\n");
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_FALSE(fs::exists(dir / "NEW.BND"));
}

TEST_F(ExchangeCli, ExportWritesWhatTheSettingsSetUp)
{
    exchange::ExportSettings s;
    s.interface_index = exchange::kQuickenStandard;
    s.file_name = "prices.txt";
    ASSERT_TRUE(exchange::save_export_settings(dir / "eevault.us1", s));
    // December is no month of the May to October period: no month box is checked.
    Outcome r = cli({"export", "FAMILY.BND"}, "2025-12-15");
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err, "eevault-cli: Month required for fields selected\n");
    EXPECT_FALSE(fs::exists(dir / "prices.txt"));

    s.interface_index = exchange::kQuickenSpecial;
    ASSERT_TRUE(exchange::save_export_settings(dir / "eevault.us1", s));
    r = cli({"export"}); // June is month 2 of the period
    EXPECT_EQ(r.rc, 0) << r.err;
    const std::string text = read_text(dir / "prices.txt");
    // The first line is 25 characters and CR LF: issue month January 1980, its price, and the
    // first day of the month of the run.
    EXPECT_EQ(text.substr(0, 27), "EE198001  40.11  06/01/25\r\n");
    // 192 lines, one for each issue month of 16 years, taken from the table, which is why no bond
    // file was named.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 16 * 12);

    r = cli({"export", "-o", (caller / "out.txt").string()});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(read_text(caller / "out.txt"), text);

    r = cli({"export", "-o", (caller / "no" / "such" / "dir.txt").string()});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
}

TEST_F(ExchangeCli, ExportOfBondsNeedsABondFile)
{
    // No settings are stored, so the export falls back to Custom, which lists bonds and so needs a
    // file named.
    Outcome r = cli({"export"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("Custom"), std::string::npos) << r.err;
    EXPECT_EQ(cli({"export", "A.BND", "B.BND"}).rc, 2);
}

TEST_F(ExchangeCli, ExportAsGBondsAndImportItBack)
{
    test::write_bond_file(dir / "FAMILY.BND", {test::record("C100000001EE", 100, 3, 1990),
                                               test::record("L100000002EE", 50, 11, 2004),
                                               test::record("S100000003EE", 100, 1, 1990, 60.0f)});
    Outcome r = cli({"export", "--gbonds"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err, "eevault-cli: the GBonds Inventory export writes the bonds of a bond file: name one\n");

    r = cli({"export", "family.bnd", "--gbonds"});
    ASSERT_EQ(r.rc, 0) << r.err;
    // Without -o the output takes the bond file's stem, in its stored upper case though the
    // command said family.bnd.
    const std::string inventory = read_text(dir / "FAMILY.gbonds");
    EXPECT_NE(inventory.find("<gbonds:Title>FAMILY</gbonds:Title>"), std::string::npos);
    EXPECT_NE(inventory.find("idate=\"11/2004\" denom=\"50\" sn=\"L100000002EE\""), std::string::npos);
    EXPECT_EQ(inventory.find("S100000003EE"), std::string::npos); // sold

    // Import does not create bond files, so an empty one must stand ready.
    test::write_bond_file(dir / "COPY.BND", {});
    r = cli({"import", "COPY.BND", (dir / "FAMILY.gbonds").string()});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "Serial=C100000001EE    Denom=100 Month=3 Year=1990\tRecord Added\n"
                     "Serial=L100000002EE    Denom=50 Month=11 Year=2004\tRecord Added\n"
                     "End of file.  Import complete.     Records added =  2                   Records "
                     "rejected =  0\n");
    r = cli({"export", "COPY.BND", "--gbonds", "-o", (caller / "copy.gbonds").string()});
    ASSERT_EQ(r.rc, 0) << r.err;
    std::string copy = read_text(caller / "copy.gbonds");
    // The title is taken from the bond file's name, so it is the one expected difference. With the
    // angle brackets the search meets the title alone; six characters give way to eight, and what
    // remains must match byte for byte.
    copy.replace(copy.find(">COPY<"), 6, ">FAMILY<");
    EXPECT_EQ(copy, inventory);
}

TEST_F(ExchangeCli, BackupPrintsEachNameAndSavesTheDate)
{
    test::TempDir dest("eevault-cli-dest-");
    Outcome r = cli({"backup", dest.path().string()});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "FAMILY.BND\neevault.rat\neevault.usr\n");
    EXPECT_TRUE(fs::exists(dest / "eevault.usr"));
    Settings s;
    ASSERT_TRUE(load_settings(dir / "eevault.usr", s));
    EXPECT_EQ(s.last_backup_date, day_number(Date{2025, 6, 15}));
    // The copied settings still hold 0: the date is saved after the copying, so it records a
    // backup that was made.
    ASSERT_TRUE(load_settings(dest / "eevault.usr", s));
    EXPECT_EQ(s.last_backup_date, 0);

    r = cli({"backup", (dest / "missing").string()});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("not an existing directory"), std::string::npos) << r.err;
    r = cli({"backup", "/proc"}); // a directory no one can create files in
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("Open failed: "), std::string::npos) << r.err;
    EXPECT_EQ(cli({"backup", dest.path().string(), "--some"}).rc, 2);
}

// --all adds the help pages, found where the help window finds them: EEVAULT_HELP_DIR first.
TEST_F(ExchangeCli, BackupOfEverythingCopiesTheHelpPages)
{
    test::TempDir help("eevault-cli-help-"), dest("eevault-cli-dest-");
    test::write_text(help / "index.html", "<p>contents</p>");
    // Set in the test's own environment, which the program it starts inherits.
    ASSERT_EQ(setenv("EEVAULT_HELP_DIR", help.path().c_str(), 1), 0);
    Outcome r = cli({"backup", dest.path().string(), "--all"});
    // Cleared as soon as the run is over, so later tests do not inherit it.
    unsetenv("EEVAULT_HELP_DIR");
    EXPECT_EQ(r.rc, 0) << r.err;
    // The line breaks on both sides make it a whole line of the list that follows other names.
    EXPECT_NE(r.out.find("\nhelp/index.html\n"), std::string::npos) << r.out;
    EXPECT_EQ(read_text(dest / "help" / "index.html"), "<p>contents</p>");
}

} // namespace
} // namespace ee
