/*
 * Runs eevault-cli as a separate process on a temporary program directory and checks its exit
 * code, both output streams and the files it leaves. The Cli fixture first writes a redemption
 * table and a bond file through the library's encoders, and its cli() helper puts the directory
 * and a fixed date before each command. Tests then replace or remove those files to reach the case
 * they need. CliValue runs the same fixture over a list of cases, while the usage and help tests
 * start the program without it. Exit code 0 means done, 1 a refused request and 2 bad usage.
 */
#include "run_program.h"
#include <cctype>

#include "core/bond_file.h"
#include "core/file_io.h"
#include "core/owners.h"
#include "core/program.h"
#include "core/settings.h"
#include "tables/treasury_import.h"
#include "tests/support/builders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace ee {
namespace {

namespace fs = std::filesystem;
using test::Outcome;
using test::read_text;

// A value file for MAY 1995 - OCT 1995: issue year 1994 with a value for every month, and
// January 1990 in May only (the README's example line, which stops after January).
std::string value_file_1995()
{
    std::string text = "E199505198000610700610700610700610700610700616900594\r\n";
    // The six turns are the months of the period: k = 0 gives 05 for May and k = 5 gives 10 for
    // October.
    for (int k = 0; k < 6; ++k) {
        char lead[16];
        std::snprintf(lead, sizeof lead, "N1995%02d1994", 5 + k);
        text += lead;
        for (int m = 1; m <= 12; ++m) {
            char field[8];
            // The value depends on both months, so a swapped row and column shows up. July 1995 (k
            // = 2) and issue month March (m = 3) give 3023, which is 30.23 in the value command's
            // sum and 60.46 in the printed table.
            std::snprintf(field, sizeof field, "%06d", 3000 + 10 * k + m);
            text += field;
        }
        text += "\r\n";
    }
    // This line stops after one field, so January 1990 has 16.80 in May and nothing in the other
    // five months, and the rest of 1990 has no values at all.
    text += "N1995051990001680\r\n";
    return text;
}

class Cli : public ::testing::Test {
protected:
    // A fatal failure in here keeps googletest from running the test body, so no test works on a
    // half-built directory.
    void SetUp() override
    {
        auto table = parse_treasury_values(value_file_1995());
        ASSERT_TRUE(table) << table.message();
        write(kRateFileName, encode_rate_file(*table));

        BondRecord a = test::bond_record("C100000001EE", 100, 3, 1994, "01");
        BondRecord d = test::bond_record("l100000002ee", 200, 4, 1994, "00");
        // The flag alone makes this bond deleted. It still takes up its place in the file, so the
        // bond after it stays record 3 in the listing.
        d.status_flag = 'D';
        BondRecord s = test::bond_record("L100000003EE", 50, 1, 1990, "00");
        s.sell_month = 5;
        s.sell_year = 1995;
        // The price agrees with the table for May 1995: 2 x 16.80 = 33.60, and less the 25.00 that
        // is half of the $50 face this leaves 8.60 interest.
        s.sell_price = 33.60f;
        s.sell_interest = 8.60f;
        // The encoded records follow each other directly, with no header before them and nothing
        // between them.
        std::string bonds;
        for (const BondRecord &r : {a, d, s}) {
            BondBytes b = encode_bond_record(r);
            bonds.append(reinterpret_cast<const char *>(b.data()), b.size());
        }
        // Written in another letter case than the commands name it.
        write("Family.bnd", bonds);
    }

    // It returns void because ASSERT_TRUE leaves the function with a plain return. A failure
    // therefore ends only this helper; a calling test is marked as failed but goes on.
    void write(const std::string &name, const std::string &bytes)
    {
        auto st = replace_file(dir / name, bytes);
        ASSERT_TRUE(st) << st.message();
    }

    Outcome cli(std::vector<std::string> args)
    {
        // These are options of the program itself and have to stand before the command word. The
        // fixed date lies within the table's period, May to October 1995, so the results do not
        // depend on the day the tests run.
        args.insert(args.begin(), {"--dir", dir.path().string(), "--today", "1995-07-15"});
        return test::run_program(EEVAULT_CLI, args);
    }

    // Googletest makes a new fixture object for each test, so files that one test spoils are not
    // seen by the next.
    test::TempDir dir{"eevault-cli-"};
};

TEST_F(Cli, BondsListsTheLiveBondsInRecordOrder)
{
    Outcome r = cli({"bonds", "FAMILY.BND"});
    EXPECT_EQ(r.rc, 0) << r.err;
    // The record column is the position in the file, not a running count of the lines: the deleted
    // second bond is left out and its number skipped.
    EXPECT_EQ(r.out, "record\tserial\tdenom\tissue_month\tissue_year\tsell_month\tsell_year\tsell_price\t"
                     "sell_interest\towner\tseries\n"
                     "1\tC100000001EE\t100\t3\t1994\t0\t0\t0.00\t0.00\t01\tEE\n"
                     "3\tL100000003EE\t50\t1\t1990\t5\t1995\t33.60\t8.60\t00\tEE\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(Cli, ASerialWithATabOrALineEndKeepsTheColumns)
{
    write("ODD.BND", [] {
        // The lambda is called on the spot to turn one record into a string. Its length is passed
        // along because the record may contain zero bytes.
        const BondBytes b = encode_bond_record(test::bond_record("A\tB\nC", 100, 3, 1994, "0\t"));
        return std::string(reinterpret_cast<const char *>(b.data()), b.size());
    }());
    Outcome r = cli({"bonds", "ODD.BND"});
    EXPECT_EQ(r.rc, 0) << r.err;
    // The header line is cut off first. The tab and the line end come out as a backslash and a
    // letter; written raw, they would split this one bond over two lines and shift its columns.
    EXPECT_EQ(r.out.substr(r.out.find('\n') + 1), "1\tA\\tB\\nC\t100\t3\t1994\t0\t0\t0.00\t0.00\t0\\t\tEE\n");
}

// The inventory: every live bond, filtered and sorted as asked, the totals apart.
TEST_F(Cli, InventoryListsFiltersAndSorts)
{
    // The minus sign asks for descending order, so --sort has to accept a value that begins like
    // an option.
    Outcome r = cli({"inventory", "FAMILY.BND", "--sort", "-serial"});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Serial\tSeries\tDenom\tIssued\tValue\tInterest\tYield %\t"
                                                 "Next accrual\tFinal maturity\tNotes\tOwner");
    // Three line ends are the heading and two bonds.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3) << r.out; // the deleted bond left out
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
    EXPECT_LT(r.out.find("L100000003EE"), r.out.find("C100000001EE")) << "largest serial first";
    EXPECT_NE(r.out.find("sold MAY 1995"), std::string::npos) << r.out;
    // The totals go to the error stream, so the output stays a plain table that other programs can
    // read. Searching backwards from position 0 can only match at the very start.
    EXPECT_EQ(r.err.rfind("2 bonds shown  Value $", 0), 0u) << r.err;

    r = cli({"inventory", "FAMILY.BND", "--filter", "sold"});
    EXPECT_EQ(r.rc, 0);
    // The heading and the one sold bond are left.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;

    r = cli({"inventory", "FAMILY.BND", "--sort", "price"});
    // A wrong column name counts as bad usage, hence 2 and not 1.
    EXPECT_EQ(r.rc, 2);
    EXPECT_NE(r.err.find("is not a column"), std::string::npos) << r.err;
}

// Tab-separated amounts out of range are six stars.
TEST_F(Cli, AmountsOutOfRangeAreStars)
{
    BondRecord s = test::bond_record("L1", 50, 1, 1990, "00");
    s.sell_month = 5;
    s.sell_year = 1995;
    // The price is a finite float but far too large for the column, and the interest is not a
    // number at all; both take the same way out, and the run still succeeds.
    s.sell_price = 1.7e38f;
    s.sell_interest = std::numeric_limits<float>::quiet_NaN();
    BondBytes b = encode_bond_record(s);
    write("HUGE.BND", std::string(reinterpret_cast<const char *>(b.data()), b.size()));
    Outcome r = cli({"bonds", "HUGE.BND"});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find("\n1\tL1\t50\t1\t1990\t5\t1995\t******\t******\t00\tEE\n"), std::string::npos)
        << r.out;
}

// Month and year are kept as text because they are passed on as typed, so a leading zero as in
// "04" is covered too.
struct ValueCase {
    const char *name;
    std::string serial;
    std::string month;
    std::string year;
    std::string expected;
};

// Googletest finds this function through the namespace of its argument, so it has to stay in the
// same namespace as ValueCase. Without it a failed case would be shown as raw bytes.
void PrintTo(const ValueCase &c, std::ostream *os)
{
    *os << c.name;
}

// A printed report given a .pdf file is printed by the program's own printer into a PDF file,
// as the windows print it; any other name still gets the pages as text.
TEST_F(Cli, APrintedReportToAPdfFileIsAPdfFile)
{
#ifndef EEVAULT_CLI_WRITES_PDF
    // The skip returns from the test at run time; the lines below are still compiled in such a
    // build and have to stay valid there.
    GTEST_SKIP() << "eevault-cli is built without the program's windows and their printer";
#endif
    // The ending decides the format in either letter case.
    for (const char *name : {"value.pdf", "VALUE.PDF"}) {
        const auto file = dir / name;
        Outcome r = cli({"report", "print-value", "FAMILY.BND", "-o", file.string()});
        ASSERT_EQ(r.rc, 0) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, ""); // no word of Qt's
        const std::string pdf = test::read_text(file);
        EXPECT_EQ(pdf.substr(0, 5), "%PDF-") << name;
        // The line end belongs to the searched text: without it the page tree's "/Type /Pages"
        // would match too, even in a file without a page.
        EXPECT_NE(pdf.find("/Type /Page\n"), std::string::npos) << name;
        EXPECT_NE(pdf.rfind("%%EOF"), std::string::npos) << name;
    }
    Outcome text = cli({"report", "print-value", "FAMILY.BND", "-o", (dir / "value.txt").string()});
    ASSERT_EQ(text.rc, 0) << text.err;
    EXPECT_NE(test::read_text(dir / "value.txt").find("Series EE Bond listing"), std::string::npos);
    // Never over the program's own files, under any name.
    const std::string table = test::read_text(dir / kRateFileName);
    // The link has a harmless name with a .pdf ending but leads to the rate file, so comparing
    // names alone would not notice it. The refusal has to name the real file, and its bytes have
    // to be the same afterwards.
    std::filesystem::create_symlink(dir / kRateFileName, dir / "table.pdf");
    Outcome own = cli({"report", "print-value", "FAMILY.BND", "-o", (dir / "table.pdf").string()});
    EXPECT_EQ(own.rc, 1);
    EXPECT_NE(own.err.find("eevault.rat"), std::string::npos) << own.err;
    EXPECT_EQ(test::read_text(dir / kRateFileName), table);
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from Cli.
class CliValue : public Cli, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(CliValue, PrintsValueAndInterest)
{
    const ValueCase &c = GetParam();
    // A third spelling of the file name, different from both the file on disk and the other tests.
    Outcome r = cli({"value", "family.BND", c.serial, c.month, c.year});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, c.expected);
}

// The interest is the value less half the face: 120.92 - 50.00 = 70.92. For October the table
// holds 30.53, so the value is 2 x 30.53 x 2 = 122.12. A month outside the period is no error but
// prints zeros. The case names become part of the test names, so they have to be unique and free
// of blanks.
INSTANTIATE_TEST_SUITE_P(
    Months, CliValue,
    ::testing::Values(
        // $100 of March 1994 in July 1995, the third month: 2 x 30.23 x 2.
        ValueCase{"InThePeriod", "C100000001EE", "7", "1995", "120.92\t70.92\n"},
        ValueCase{"LastMonth", "C100000001EE", "10", "1995", "122.12\t72.12\n"},
        ValueCase{"AfterThePeriod", "C100000001EE", "11", "1995", "0.00\t0.00\n"},
        ValueCase{"BeforeThePeriod", "C100000001EE", "04", "1995", "0.00\t0.00\n"},
        ValueCase{"SoldBondInMay", "L100000003EE", "5", "1995", "33.60\t8.60\n"},
        // The table has no June value for January 1990: no value, as the grids say, and no
        // interest (not a loss of the whole price).
        ValueCase{"NoTableValue", "L100000003EE", "6", "1995", "No Value\n"}),
    [](const ::testing::TestParamInfo<ValueCase> &i) { return std::string(i.param.name); });

TEST_F(Cli, TableOfOneIssueYear)
{
    Outcome r = cli({"table", "1994"});
    EXPECT_EQ(r.rc, 0) << r.err;
    // Each line is an issue month from January to December and each column a month of the period.
    // Going right adds 0.20 and going down 0.02, twice the steps of 10 and 1 in the value file.
    EXPECT_EQ(r.out, "MAY 1995 - OCT 1995\n"
                     "60.02\t60.22\t60.42\t60.62\t60.82\t61.02\n"
                     "60.04\t60.24\t60.44\t60.64\t60.84\t61.04\n"
                     "60.06\t60.26\t60.46\t60.66\t60.86\t61.06\n"
                     "60.08\t60.28\t60.48\t60.68\t60.88\t61.08\n"
                     "60.10\t60.30\t60.50\t60.70\t60.90\t61.10\n"
                     "60.12\t60.32\t60.52\t60.72\t60.92\t61.12\n"
                     "60.14\t60.34\t60.54\t60.74\t60.94\t61.14\n"
                     "60.16\t60.36\t60.56\t60.76\t60.96\t61.16\n"
                     "60.18\t60.38\t60.58\t60.78\t60.98\t61.18\n"
                     "60.20\t60.40\t60.60\t60.80\t61.00\t61.20\n"
                     "60.22\t60.42\t60.62\t60.82\t61.02\t61.22\n"
                     "60.24\t60.44\t60.64\t60.84\t61.04\t61.24\n");
}

TEST_F(Cli, TableOfEveryIssueYear)
{
    Outcome r = cli({"table"});
    EXPECT_EQ(r.rc, 0) << r.err;
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < r.out.size()) {
        std::size_t nl = r.out.find('\n', pos);
        lines.push_back(r.out.substr(pos, nl - pos));
        // If the last line has no line end, nl is npos and nl + 1 would wrap to 0, starting the
        // loop over without end; the size is used instead to stop it.
        pos = nl == std::string::npos ? r.out.size() : nl + 1;
    }
    // The test has to stop on a wrong count, since the lines below index into the vector. A
    // month's line is 1 + 12 x (year - 1980) + (month - 1), so December 1994 is 1 + 168 + 11 =
    // 180, the last one.
    ASSERT_EQ(lines.size(), 1u + 15 * 12); // 1980 .. 1994
    EXPECT_EQ(lines[0], "MAY 1995 - OCT 1995");
    EXPECT_EQ(lines[1], "0.00\t0.00\t0.00\t0.00\t0.00\t0.00");                      // January 1980
    EXPECT_EQ(lines[1 + 10 * 12], "33.60\t0.00\t0.00\t0.00\t0.00\t0.00");           // January 1990
    EXPECT_EQ(lines[1 + 14 * 12 + 11], "60.24\t60.44\t60.64\t60.84\t61.04\t61.24"); // December 1994
}

TEST_F(Cli, TableImportReplacesTheTable)
{
    // There are values only for the first and the last month of the period, December 2018 and May
    // 2019, both for January 1981. They print as 2 x 40.00 = 80.00 and 2 x 41.00 = 82.00, with
    // zeros in the four columns between.
    write("sb.asc", "N2018121981004000\nN2019051981004100\n");
    Outcome r = cli({"table", "import", (dir / "sb.asc").string()});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "Imported DEC 2018 - MAY 2019, issue years 1980 to 1981, into " +
                         (dir / "eevault.rat").string() +
                         "\n2 lines read.\nThe file gives values for 2 of the six months; the other months "
                         "have no value.\n");
    r = cli({"table", "1981"});
    EXPECT_EQ(r.rc, 0) << r.err;
    const std::string head = "DEC 2018 - MAY 2019\n80.00\t0.00\t0.00\t0.00\t0.00\t82.00\n";
    EXPECT_EQ(r.out.substr(0, head.size()), head);
    // The fixture's table did hold 1994, so the refusal shows that the import replaces the old
    // table and does not merge with it.
    EXPECT_EQ(cli({"table", "1994"}).rc, 1);
}

TEST_F(Cli, TableImportOfABadFileWritesNothing)
{
    const std::string before = read_text(dir / "eevault.rat");
    // The first two lines are good and only the third has letters where February's amount belongs,
    // so the import has to read the whole file before it writes anything.
    write("sb.asc", "E199505198000610700610700610700610700610700616900594\r\n"
                    "N1995051990001680\r\n"
                    "N1995051991001680NOPAY \r\n");
    Outcome r = cli({"table", "import", (dir / "sb.asc").string()});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("line 3: the field for FEB"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "eevaulte.rat"));
    EXPECT_EQ(read_text(dir / "eevault.rat"), before);

    // An input file that is not there is refused in the same way, with the table left as it was.
    r = cli({"table", "import", (dir / "none.asc").string()});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(read_text(dir / "eevault.rat"), before);
}

// The text is compared as a whole, so the order of the lines counts as well. An empty setting
// keeps its tab with nothing after it, and colors are always six hexadecimal digits.
const std::string kFirstRunSettings = "spare_option_word\t0\n"
                                      "sort_sequence\t0\n"
                                      "sort_descending\t0\n"
                                      "totals_include_price\t0\n"
                                      "show_purchase_price\t0\n"
                                      "auto_advance\t0\n"
                                      "owner_info\t0\n"
                                      "bond_report_file\t\n"
                                      "sold_report_file\t\n"
                                      "default_bond_file\t\n"
                                      "printer_font_name\tCourier\n"
                                      "printer_font_size\t8\n"
                                      "grid_back_color\tFFFF00\n"
                                      "grid_fore_color\t000000\n"
                                      "label_color\t0000FF\n"
                                      "last_backup_date\t0\n"
                                      "look_for_new_values\t0\n";

TEST_F(Cli, SettingsOnTheFirstRunCreateTheFile)
{
    // The fixture writes no settings file; were there one, this would not be a first run.
    ASSERT_FALSE(fs::exists(dir / "eevault.usr"));
    Outcome r = cli({"settings"});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, kFirstRunSettings);
    ASSERT_TRUE(fs::exists(dir / "eevault.usr"));
    EXPECT_GT(fs::file_size(dir / "eevault.usr"), 0u);
    // The second run reads what the first wrote.
    const std::string written = read_text(dir / "eevault.usr");
    r = cli({"settings"});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, kFirstRunSettings);
    EXPECT_EQ(read_text(dir / "eevault.usr"), written);
}

TEST_F(Cli, SettingsWrittenByTheProgram)
{
    // Only some fields are changed from the defaults, and each to a value that differs from its
    // default, so a field that is read from the wrong place is noticed.
    Settings s = default_settings();
    s.spare_option_word = 7;
    s.sort_sequence = 3;
    s.sort_descending = 1;
    s.default_bond_file = "FAMILY.BND";
    s.grid_back_color = 0x808000; // Cyan
    s.label_color = 0x800080;     // Magenta
    s.last_backup_date = 34895;
    auto bytes = encode_settings(s);
    write("eevault.usr", std::string(bytes.begin(), bytes.end()));
    Outcome r = cli({"settings"});
    EXPECT_EQ(r.rc, 0) << r.err;
    // Neighboring settings are searched for as one piece, which checks their order along with
    // their values.
    EXPECT_NE(r.out.find("spare_option_word\t7\nsort_sequence\t3\nsort_descending\t1\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("default_bond_file\tFAMILY.BND\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("grid_back_color\t808000\ngrid_fore_color\t000000\nlabel_color\t800080\n"
                         "last_backup_date\t34895\n"),
              std::string::npos)
        << r.out;
}

TEST_F(Cli, OwnersTrimmed)
{
    OwnerTable t;
    const Owner a = test::make_owner("Ann Smith  ", "123-45-6789", "1 Elm St", "Dayton", "OH", "45402", "1",
                                     "Bob Smith", "987-65-4321");
    const Owner b = test::make_owner("Carl Jones", "", "", "", "", "", "2", "", "");
    // The third owner is blank and gets no line in the listing.
    t.owner = {a, b, Owner{}};
    auto bytes = encode_owner_file(t);
    write("eevault.own", std::string(bytes.begin(), bytes.end()));
    Outcome r = cli({"owners"});
    EXPECT_EQ(r.rc, 0) << r.err;
    // Owners are numbered from 0, unlike bond records, which start at 1. The blanks after Ann
    // Smith are gone, and the empty fields of Carl Jones keep their tabs so that each line has ten
    // columns.
    EXPECT_EQ(r.out, "number\tname\tssn\taddress\tcity\tstate\tzip\tsecond_kind\tsecond_name\tsecond_ssn\n"
                     "0\tAnn Smith\t123-45-6789\t1 Elm St\tDayton\tOH\t45402\t1\tBob Smith\t987-65-4321\n"
                     "1\tCarl Jones\t\t\t\t\t\t2\t\t\n");
}

TEST_F(Cli, OwnersWithoutAFileCreateAnEmptyOne)
{
    Outcome r = cli({"owners"});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "number\tname\tssn\taddress\tcity\tstate\tzip\tsecond_kind\tsecond_name\tsecond_ssn\n");
    // An empty owner file is two zero bytes. The string is built by count because a literal would
    // end at its first zero byte.
    EXPECT_EQ(read_text(dir / "eevault.own"), std::string(2, '\0'));
}

TEST_F(Cli, RefusalsExitOne)
{
    Outcome r = cli({"bonds", "NOPE.BND"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err, "eevault-cli: no bond file NOPE.BND in " + dir.path().string() + "\n");
    EXPECT_EQ(r.out, "");
    r = cli({"value", "NOPE.BND", "C100000001EE", "7", "1995"});
    EXPECT_EQ(r.rc, 1);
    // Asking for a value must not leave an empty bond file behind under the mistyped name.
    EXPECT_FALSE(fs::exists(dir / "NOPE.BND")) << "a bond file was created";

    r = cli({"value", "FAMILY.BND", "C999EE", "7", "1995"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("C999EE"), std::string::npos) << r.err;
    // A deleted bond is not there either.
    EXPECT_EQ(cli({"value", "FAMILY.BND", "l100000002ee", "7", "1995"}).rc, 1);

    // The years 1979 and 1995 lie just outside the two ends of the table, 1980 and 1994.
    r = cli({"table", "1979"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err,
              "eevault-cli: issue year 1979 is not in the redemption table (issue years 1980 to 1994)\n");
    EXPECT_EQ(cli({"table", "1995"}).rc, 1);

    // From here on the fixture's files are destroyed step by step, so checks that need a good
    // table have to come before this line.
    write("eevault.rat", "short");
    r = cli({"table"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("no header record"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");

    fs::remove(dir / "eevault.rat");
    r = cli({"table"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("eevault.rat was not found"), std::string::npos) << r.err;

    // The length is given because the text begins with a zero byte and would otherwise be taken as
    // empty.
    write("eevault.usr", std::string("\0\0\0\0\0\0\0\0\x40\x00", 10)); // a count past the end
    EXPECT_EQ(cli({"settings"}).rc, 1);

    // The program is started directly since cli() would name the existing directory. The settings
    // command creates its file on a first run, but it must not create the directory for it.
    r = test::run_program(EEVAULT_CLI, {"--dir", (dir / "missing").string(), "settings"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

// Control characters of the arguments are shown escaped, so each message stays one line;
// a directory where the bond file belongs is told as such, not as a missing file.
TEST_F(Cli, MessagesEscapeControlCharactersAndNameWhatStandsWhereAFileBelongs)
{
    // The dot ends the hexadecimal escape; a hexadecimal digit in its place would be read as part
    // of the character.
    Outcome r = cli({"bonds", "A\nB\x01.BND"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err, "eevault-cli: no bond file A\\nB\\x01.BND in " + dir.path().string() + "\n");
    r = cli({"value", "FAMILY.BND", "C1\r", "13\n", "1995"});
    EXPECT_EQ(r.rc, 2);
    // The usage text follows the message after an empty line, so only the part before that line is
    // compared.
    EXPECT_EQ(r.err.substr(0, r.err.find("\n\n")), "eevault-cli: value: the month \"13\\n\" is not 1 to 12");

    fs::create_directory(dir / "DIR.BND");
    r = cli({"bonds", "DIR.BND"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err, "eevault-cli: Cannot open " + (dir / "DIR.BND").string() +
                         ": it is a directory, not a file.\n");
}

// It does not build on Cli because the directory has to start out empty for the last check to mean
// anything.
class CliUsage : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(CliUsage, ExitsTwoWithTheUsage)
{
    test::TempDir dir("eevault-cli-");
    std::vector<std::string> args = GetParam();
    // The cases are made before any test runs, when the directory does not exist yet, so they hold
    // the word DIR and the real path is put in here.
    for (auto &a : args)
        if (a == "DIR")
            a = dir.path().string();
    Outcome r = test::run_program(EEVAULT_CLI, args);
    EXPECT_EQ(r.rc, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Usage: eevault-cli"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(dir.path())) << "a usage error wrote a file";
}

// None of the named bond files exist in the empty directory. An exit code of 2 instead of 1 thus
// also shows that the arguments are judged before a file is looked for.
INSTANTIATE_TEST_SUITE_P(
    BadUsage, CliUsage,
    ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"--dir", "DIR"},
                      std::vector<std::string>{"--dir", "DIR", "frobnicate"},
                      std::vector<std::string>{"--bogus", "--dir", "DIR", "table"},
                      std::vector<std::string>{"--dir"},
                      std::vector<std::string>{"--dir", "DIR", "--today", "1995-13-01", "settings"},
                      std::vector<std::string>{"--dir", "DIR", "--today", "yesterday", "settings"},
                      std::vector<std::string>{"--dir", "DIR", "bonds"},
                      std::vector<std::string>{"--dir", "DIR", "bonds", "A.BND", "B.BND"},
                      std::vector<std::string>{"--dir", "DIR", "value", "A.BND", "S1", "13", "1995"},
                      std::vector<std::string>{"--dir", "DIR", "value", "A.BND", "S1", "0", "2019"},
                      std::vector<std::string>{"--dir", "DIR", "value", "A.BND", "S1", "x", "1995"},
                      std::vector<std::string>{"--dir", "DIR", "value", "A.BND", "S1", "5"},
                      std::vector<std::string>{"--dir", "DIR", "table", "19x4"},
                      std::vector<std::string>{"--dir", "DIR", "table", "1994", "1995"},
                      std::vector<std::string>{"--dir", "DIR", "table", "import"},
                      std::vector<std::string>{"--dir", "DIR", "settings", "extra"},
                      std::vector<std::string>{"--dir", "DIR", "owners", "extra"}));

TEST(CliHelp, PrintsTheUsage)
{
    Outcome r = test::run_program(EEVAULT_CLI, {"--help"});
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.out.rfind("Usage: eevault-cli [--dir DIR] [--today YYYY-MM-DD] COMMAND", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
}

// The version on one line, whatever follows it and with no program directory at all.
TEST(CliHelp, PrintsTheVersion)
{
    // In the last line neither the missing directory nor the unknown command gets a word, because
    // the version is answered first.
    for (const std::vector<std::string> &line : {std::vector<std::string>{"--version"},
                                                 {"-v"},
                                                 {"--dir", "/nonexistent/eevault", "--version", "bogus"}}) {
        Outcome r = test::run_program(EEVAULT_CLI, line);
        EXPECT_EQ(r.rc, 0) << line.back();
        // "eevault-cli " takes up 12 characters, so index 12 is where the version begins. The size
        // is tested before that index is read, and the only line end has to be the last character.
        EXPECT_TRUE(r.out.starts_with("eevault-cli ") && r.out.size() > 13 && std::isdigit(r.out[12]) &&
                    r.out.ends_with("\n") && r.out.find('\n') == r.out.size() - 1)
            << r.out;
        EXPECT_EQ(r.err, "");
    }
}

} // namespace
} // namespace ee
