// Add, change, delete and sell against a real program directory: a small
// redemption table and a bond file written byte for byte, loaded as the program loads them.

#include "main_window/maintenance.h"

#include "core/money.h"
#include "core/text.h"

#include "tests/support/builders.h"
#include "tests/support/faulty_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace ee;
using namespace ee::maint;

namespace {

// A $50 bond of issue month m redeemed in period month k is worth 30 + k dollars,
// plus a cent per issue month, so every column of the table is told apart.
float table_value(int month, int k)
{
    // For issue month 3 and k = 2 this gives 32.03, the $50 value the auto-sell tests scale up to
    // other denominations.
    return 30.0f + static_cast<float>(k) + static_cast<float>(month) / 100.0f;
}

// Issue years 1990 to 1999 of a table of twenty years (1980 to 1999), the header's other
// bytes zero.
test::TableSpec table_from(int start_year, int start_month)
{
    // The value callback ignores its first argument, so a value depends on issue month and k
    // alone. Expected prices can therefore be worked out by hand from table_value, whatever period
    // start the caller passes.
    test::TableSpec t;
    t.start_year = start_year;
    t.start_month = start_month;
    t.year_count = 20;
    t.first_year = 1990;
    t.last_year = 1999;
    t.value = [](int, int month, int k) { return table_value(month, k); };
    return t;
}

// The flag ends up in the record's status byte. 'N' makes a live bond; 'D' makes a deleted record,
// which the load leaves out of the list although it still takes up a record number.
BondRecord rec(std::string serial, int denom, int month, int year, char flag = 'N')
{
    return test::flagged(test::bond_record(std::move(serial), denom, month, year), flag);
}

// Serves both as the content of a test file and as the expected content after an operation, so
// both sides of a comparison are encoded the same way.
std::string encode_all(const std::vector<BondRecord> &records)
{
    const test::Bytes b = test::bond_file_bytes(records);
    return std::string(b.begin(), b.end());
}

// Everything of the list a refusal must leave alone.
std::string dump(const BondList &l)
{
    // The list-wide counters go on the first line and each bond on a line of its own. The undo
    // test depends on this layout: it cuts at the first newline to compare the bonds without the
    // counters.
    std::ostringstream s;
    s << "last=" << l.bond_last << " current=" << l.bond_current << " next=" << l.bond_next_record
      << " cap=" << l.bond_capacity << " latest=" << l.latest_issue_month << "/" << l.latest_issue_year << "/"
      << l.latest_denom << "\n";
    for (const Bond &b : l.all())
        s << "[" << b.serial << "] " << b.denom << " " << b.issue_month << "/" << b.issue_year << " sold "
          << b.sell_month << "/" << b.sell_year << " " << b.sell_price << " " << b.sell_interest << " rec "
          << b.record_no << " owner " << b.owner << "\n";
    return s.str();
}

// Each test gets its own directory and program with a rate table and two named owners. A test then
// writes its bond file through open, open_bytes or open_faulty, picks the current bond with
// select, runs an operation, and checks both the bytes on disk and the list in memory.
class Maintenance : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rate file is written into the directory by use_period below, so the program must
        // already exist there to open it.
        p = std::make_unique<Program>(dir);
        p->set_today(Date{1996, 3, 1});
        use_period(1995, 11); // November 1995 to April 1996: a period across two years
        p->settings = default_settings();
        // 0 is the value that switches advancing on: add_preset reports advance with 0 and not
        // with 1.
        p->settings.auto_advance = 0;
        // Three entries but only two names. The blank third one lets the tests see that an owner
        // selection stops at the last named owner, index 1, and not at the end of the table.
        p->owners.owner.assign(3, Owner{});
        p->owners.owner[0].name = "ANN";
        p->owners.owner[1].name = "BOB";
    }

    void use_period(int year, int month)
    {
        // The file has to be in place before the program opens it. A test may call this again to
        // move to another period, as the May test does before it opens its bonds.
        test::write_rate_file(dir / kRateFileName, table_from(year, month));
        ASSERT_TRUE(p->open_rate_table());
    }

    // Writes the bond file and opens it as the program does.
    void open(const std::vector<BondRecord> &records) { open_bytes(encode_all(records)); }
    void open_bytes(const std::string &bytes)
    {
        // Writes the file first and then loads it through the program, so the list is built from
        // these exact bytes. A failed ASSERT here leaves only this helper, not the calling test.
        ASSERT_TRUE(replace_file(dir / "TEST.BND", bytes));
        auto st = p->open_bond_file("TEST.BND");
        ASSERT_TRUE(st) << st.message();
    }
    // The bond file behind a FaultyFile the test can make refuse.
    test::FaultyFile *open_faulty(const std::vector<BondRecord> &records)
    {
        // The ordinary open loads the list first; only then is the program's file swapped for the
        // faulty one. The load therefore does not count among the reads and writes the test makes
        // fail, and "from 1" means the first one made by the operation under test.
        open(records);
        auto f = open_random_file(dir / "TEST.BND", OpenMode::ReadWrite);
        EXPECT_TRUE(f);
        auto faulty = std::make_unique<test::FaultyFile>(std::move(*f));
        // The pointer is taken before ownership moves into the BondFile. It is not owned by the
        // caller and is valid only as long as the program keeps this BondFile.
        test::FaultyFile *raw = faulty.get();
        p->bond_file = std::make_unique<BondFile>(std::move(faulty));
        return raw;
    }

    std::string bytes() const
    {
        // Reads by path and not through p->bond_file, so the result is what is really on disk even
        // while a FaultyFile refuses reads. A failed read fails the test and gives an empty
        // string.
        auto r = read_whole_file(dir / "TEST.BND");
        EXPECT_TRUE(r);
        return r ? *r : std::string();
    }
    BondRecord record(int record_no) const
    {
        // Record numbers start at 1: record 3 begins at byte 2 * kBondRecordSize, and the file
        // must hold at least three whole records for it to be decoded.
        std::string b = bytes();
        EXPECT_GE(b.size(), static_cast<std::size_t>(record_no) * kBondRecordSize);
        return decode_bond_record(reinterpret_cast<const std::uint8_t *>(b.data()) +
                                  (record_no - 1) * kBondRecordSize);
    }

    void select(const std::string &serial)
    {
        // Sets the current bond directly, without going through the window. dump prints
        // bond_current, so a snapshot of the list must be taken with the same bond selected as
        // when it is compared.
        int i = p->bonds.find_serial(serial);
        ASSERT_GE(i, 0) << serial;
        p->bonds.bond_current = i;
    }

    Entry entry(std::string serial, int denom, int month, int year) const
    {
        // The series, the owner and the sell boxes keep their defaults; tests that need them set
        // them afterwards.
        Entry e;
        e.serial = std::move(serial);
        e.denom = denom;
        e.issue_month = month;
        e.issue_year = year;
        return e;
    }
    // CHG of the current bond keeping its data, with the given sell boxes.
    Entry as_is(std::string month, std::string year, std::string price) const
    {
        // Needs a valid bond_current, so select comes first. The stored serial is padded with
        // blanks to its full width and is trimmed here to look like typed text. The owner is not
        // copied into the entry.
        const Bond &b = p->bonds[p->bonds.bond_current];
        Entry e = entry(trim_right(b.serial), b.denom, b.issue_month, b.issue_year);
        e.sell_month = std::move(month);
        e.sell_year = std::move(year);
        e.sell_price = std::move(price);
        return e;
    }

    // Declared before the program, so the program lets go of its files before the directory goes.
    test::TempDir tmp{"eevault-maint-"};
    // Initialised from tmp, which works because members are initialised in the order they are
    // declared; tmp must stay above it.
    fs::path dir = tmp.path();
    std::unique_ptr<Program> p;
};

// Every refusal leaves the file's bytes and the whole list as they were.
#define EXPECT_UNCHANGED(before_bytes, before_list)                                                          \
    do {                                                                                                     \
        EXPECT_EQ(bytes(), before_bytes);                                                                    \
        EXPECT_EQ(dump(p->bonds), before_list);                                                              \
    } while (0)

// The sell values are texts, as typed into the boxes, so that empty, over-long and oversized input
// can be given as it would arrive.
struct SellCase {
    int issue_month, issue_year, denom;
    std::string month, year, price;
    SellError expected;
};

class SellChecks : public ::testing::TestWithParam<SellCase> {};

TEST_P(SellChecks, FirstFailingTestNamesTheBox)
{
    // Only the issue date and denomination are filled in; the rest of the bond keeps its defaults.
    // The error alone is compared here. What a passing check leads to is covered by the change and
    // sell tests, which read the stored record.
    const SellCase &c = GetParam();
    Bond b;
    b.issue_month = c.issue_month;
    b.issue_year = c.issue_year;
    b.denom = c.denom;
    Entry e;
    e.sell_month = c.month;
    e.sell_year = c.year;
    e.sell_price = c.price;
    SellData out;
    EXPECT_EQ(sell_check(b, e, out), c.expected) << c.month << "/" << c.year << " " << c.price;
}

// A $100 bond has a purchase price of $50, so the price of 60 used in the date cases passes and
// leaves the date to decide. The numbers with 400 zeros go far beyond the range of a double (about
// 1.8 x 10^308), so a parser that overflows or rounds must still sort them into too large,
// negative or too small.
INSTANTIATE_TEST_SUITE_P(
    Cases, SellChecks,
    ::testing::Values(
        // March 1994: September is the first month it may be cashed (m - 5 = 4 > 3).
        SellCase{3, 1994, 100, "9", "1994", "60", SellError::None},
        SellCase{3, 1994, 100, "8", "1994", "60", SellError::Date},
        // November 1994: April 1995 is too soon (4 + 7 = 11 <= 11), May 1995 is not.
        SellCase{11, 1994, 100, "4", "1995", "60", SellError::Date},
        SellCase{11, 1994, 100, "5", "1995", "60", SellError::None},
        // Two years on, any month.
        SellCase{11, 1994, 100, "1", "1996", "60", SellError::None},
        // Issued from February 2003 on, twelve months: January 2004 is too soon, February
        // 2004 is not; January 2003 still has six (July 2003 passes, June 2003 does not).
        SellCase{2, 2003, 100, "1", "2004", "60", SellError::Date},
        SellCase{2, 2003, 100, "2", "2004", "60", SellError::None},
        SellCase{1, 2003, 100, "7", "2003", "60", SellError::None},
        SellCase{1, 2003, 100, "6", "2003", "60", SellError::Date},
        SellCase{11, 2018, 100, "10", "2019", "60", SellError::Date},
        SellCase{11, 2018, 100, "11", "2019", "60", SellError::None},
        // A price equal to the purchase price passes; a cent below does not; "$" is ignored.
        SellCase{3, 1990, 100, "1", "1995", "$50.00", SellError::None},
        SellCase{3, 1990, 100, "1", "1995", "49.99", SellError::Price},
        SellCase{3, 1990, 100, "1", "1995", "", SellError::Price},
        // $10^15 or more cannot be shown: too large, however it is written; a negative
        // price of any size is below the purchase price.
        SellCase{3, 1990, 100, "1", "1995", "999999999999999", SellError::None},
        SellCase{3, 1990, 100, "1", "1995", "1000000000000000", SellError::PriceTooLarge},
        SellCase{3, 1990, 100, "1", "1995", "$1000000000000000.00", SellError::PriceTooLarge},
        SellCase{3, 1990, 100, "1", "1995", "1" + std::string(400, '0'), SellError::PriceTooLarge},
        SellCase{3, 1990, 100, "1", "1995", "-1" + std::string(400, '0'), SellError::Price},
        SellCase{3, 1990, 100, "1", "1995", "0." + std::string(400, '0') + "1", SellError::Price},
        // Month and year: bad values, over-long texts (leading blanks do not count).
        SellCase{3, 1990, 100, "13", "1995", "60", SellError::Month},
        SellCase{3, 1990, 100, "0", "1995", "60", SellError::Month},
        SellCase{3, 1990, 100, "", "1995", "60", SellError::Month},
        SellCase{3, 1990, 100, "123", "1995", "60", SellError::Month},
        SellCase{3, 1990, 100, "   12", "1995", "60", SellError::None},
        SellCase{3, 1990, 100, "1", "19955", "60", SellError::Year},
        SellCase{3, 1990, 100, "1", "1989", "60", SellError::Year},
        // The month test comes before the year test.
        SellCase{3, 1990, 100, "13", "1989", "60", SellError::Month}));

// The texts are compared in full, final full stops included: the month and too-large messages end
// with one, while the year, date and price messages do not.
TEST(SellMessages, MessageAndFocusPerError)
{
    EXPECT_EQ(sell_error_message(SellError::Month), "Invalid sell month.");
    EXPECT_EQ(sell_error_message(SellError::Year), "Invalid sell year");
    EXPECT_EQ(sell_error_message(SellError::Date), "Bond cannot be sold on this date");
    EXPECT_EQ(sell_error_message(SellError::Price), "Sell price must be greater than buy price");
    EXPECT_EQ(sell_error_focus(SellError::Month), Field::SellMonth);
    EXPECT_EQ(sell_error_focus(SellError::Year), Field::SellYear);
    // A date error concerns the month and year together; the focus goes to the month box.
    EXPECT_EQ(sell_error_focus(SellError::Date), Field::SellMonth);
    EXPECT_EQ(sell_error_message(SellError::PriceTooLarge), "Sell price is too large.");
    EXPECT_EQ(sell_error_focus(SellError::Price), Field::SellPrice);
    EXPECT_EQ(sell_error_focus(SellError::PriceTooLarge), Field::SellPrice);
}

TEST_F(Maintenance, ChoiceFramesGiveTheIssueOrKeepTheCurrentBonds)
{
    open({rec("OLD", 25, 6, 1979)});
    select("OLD");
    Entry e;
    // The arguments after the program are the options for series, denomination, month and year,
    // counted from 0. Month option 4 is May, and year option 12 gives 1992, so the EE years count
    // from 1980. A series option of -1 leaves the entry at Series EE here.
    set_issue_from_options(e, *p, -1, 3, 4, 12);
    EXPECT_EQ(e.series, Series::EE);
    EXPECT_EQ(e.denom, 200);
    EXPECT_EQ(e.issue_month, 5);
    EXPECT_EQ(e.issue_year, 1992);
    // A bond of 1979 has no year option, nor its $25 a denomination option: both stay.
    set_issue_from_options(e, *p, -1, -1, 5, -1);
    // The -1 options take their values from the current bond, not from the entry, which still held
    // $200 and 1992 from the call before. Month option 5 was a real choice and gives June.
    EXPECT_EQ(e.denom, 25);
    EXPECT_EQ(e.issue_month, 6);
    EXPECT_EQ(e.issue_year, 1979);
    // The options of another series are its own: Series E's second denomination is $25, its
    // first issue year 1941.
    set_issue_from_options(e, *p, series_option(Series::E), 1, 0, 34);
    // Year option 34 counts from 1941 and gives 1975. The same option numbers mean other values in
    // another series, so the series has to be settled before the rest are looked up.
    EXPECT_EQ(e.series, Series::E);
    EXPECT_EQ(e.denom, 25);
    EXPECT_EQ(e.issue_year, 1975);
}

// A bond of another series is added and changed with its series' letter, and checked by its
// denominations and issue months.
TEST_F(Maintenance, BondsOfEverySeriesAreAddedAndChanged)
{
    // The status byte doubles as the series letter: 'E' and 'I' below, while the Series EE bonds
    // in the other tests carry 'N'. A deleted record has 'D' in that same byte.
    open({rec("OLD", 100, 6, 1990)});
    Entry e;
    e.serial = "Q123456789E";
    e.series = Series::E;
    e.denom = 25;
    e.issue_month = 1;
    e.issue_year = 1975;
    int last_owner = -1;
    Outcome o = add_bond(*p, e, last_owner);
    ASSERT_TRUE(o.done) << o.message;
    BondRecord r;
    // Read through the program's own open file. Records count from 1, so the added bond is record
    // 2 although it is element 1 of the list.
    ASSERT_TRUE(p->bond_file->read(2, r));
    EXPECT_EQ(r.status_flag, 'E');
    EXPECT_EQ(p->bonds[1].series, Series::E);

    // The entry is reused, so January and $25 carry over from the Series E bond. The first refusal
    // comes from the year 1971 and the second from the $200, and both give the same message.
    e.serial = "S1";
    e.series = Series::SN;
    e.issue_year = 1971; // savings notes were sold to October 1970
    EXPECT_EQ(add_bond(*p, e, last_owner).message, msg::denom_invalid_add);
    e.issue_year = 1970;
    e.denom = 200; // not a face value of savings notes
    EXPECT_EQ(add_bond(*p, e, last_owner).message, msg::denom_invalid_add);

    // CHANGE makes the first bond a Series I bond of $50.
    select("OLD");
    e.serial = "OLD";
    e.series = Series::I;
    e.denom = 50;
    e.issue_month = 9;
    e.issue_year = 1998;
    ASSERT_TRUE(change_bond(*p, e).done);
    ASSERT_TRUE(p->bond_file->read(1, r));
    EXPECT_EQ(r.status_flag, 'I');
    // 2027 is passed as the second argument for both series, but savings notes still end at 1970:
    // the end of a series that is no longer sold does not move with it.
    EXPECT_EQ(options_of(Series::SN, 2027).last_year, 1970);
    EXPECT_EQ(options_of(Series::I, 2027).first_year, 1998);
    // The file holds no savings note to follow, yet the preset must offer a denomination that
    // savings notes have, or an add that accepts the preset would be refused.
    EXPECT_TRUE(series_denomination(Series::SN, add_preset(*p, Series::SN).denom));
    EXPECT_EQ(add_preset(*p, Series::SN).series, Series::SN);
}

TEST_F(Maintenance, AddWritesTheRecordAtNextRecord)
{
    open({rec("A1", 100, 3, 1994), rec("A2", 100, 4, 1994, 'D')});
    // One live bond but two records: the deleted one still occupies record 2. Working out the next
    // record from the list's length would overwrite it.
    ASSERT_EQ(p->bonds.bond_next_record, 3);
    int last_owner = 0;
    // Typed in lower case. The program stores serials in upper case and pads them with blanks to
    // 15 characters, both in the file and in the list.
    Entry e = entry("new1", 500, 6, 1995);
    e.owner_index = 1;
    Outcome o = add_bond(*p, e, last_owner);
    ASSERT_TRUE(o.done) << o.message;
    EXPECT_FALSE(o.write_failed);
    // A successful add hands the chosen owner back through last_owner; a failed write leaves it
    // alone, as the write-failure test shows.
    EXPECT_EQ(last_owner, 1);

    std::string b = bytes();
    ASSERT_EQ(b.size(), 3u * kBondRecordSize);
    EXPECT_EQ(b.substr(2 * kBondRecordSize, kSerialWidth), "NEW1           ");
    BondRecord r = record(3);
    EXPECT_EQ(r.denomination, 500);
    EXPECT_EQ(r.issue_month, 6);
    EXPECT_EQ(r.issue_year, 1995);
    EXPECT_EQ(r.sell_month, 0);
    EXPECT_EQ(r.sell_price, 0.0f);
    EXPECT_EQ(r.status_flag, 'N');
    EXPECT_EQ(r.owner_code, "01");
    // A new record has blanks in its reserved bytes, not zeros.
    EXPECT_EQ(b.substr(2 * kBondRecordSize + bond_layout::reserved.offset, bond_layout::reserved.width),
              std::string(bond_layout::reserved.width, ' '));

    // bond_last is an index, so 1 means two elements. The new bond is element 1 but record 3,
    // because the deleted record has no element; record_no is what links an element to its place
    // in the file.
    EXPECT_EQ(p->bonds.bond_last, 1);
    EXPECT_EQ(p->bonds.bond_current, 1);
    EXPECT_EQ(p->bonds.bond_next_record, 4);
    EXPECT_EQ(p->bonds[1].serial, "NEW1           ");
    EXPECT_EQ(p->bonds[1].record_no, 3);
    EXPECT_EQ(p->bonds[1].owner, "01");
    // The latest issue date and denomination follow the added bond, and the preset for the next
    // add is made from them.
    EXPECT_EQ(p->bonds.latest_issue_year, 1995);
    EXPECT_EQ(p->bonds.latest_issue_month, 6);
    EXPECT_EQ(p->bonds.latest_denom, 500);
    EXPECT_TRUE(p->bonds.serial_in_use("NEW1"));
}

TEST_F(Maintenance, AddToAnEmptyFileIsRecordOne)
{
    // With no bonds there is no current element and no earlier record to count from; the first add
    // must still give element 0 and record 1.
    open({});
    int last_owner = -1;
    Outcome o = add_bond(*p, entry("X", 50, 1, 1990), last_owner);
    ASSERT_TRUE(o.done) << o.message;
    EXPECT_EQ(bytes().size(), static_cast<std::size_t>(kBondRecordSize));
    EXPECT_EQ(p->bonds.bond_current, 0);
    EXPECT_EQ(p->bonds[0].record_no, 1);
}

TEST_F(Maintenance, SerialOf15IsAcceptedAnd16Refused)
{
    open({rec("A1", 100, 3, 1994)});
    int last_owner = 0;
    // Taken before the refused add. The 16-character serial must be turned down before anything is
    // written or put in the list.
    const std::string before = bytes(), list = dump(p->bonds);
    Outcome o = add_bond(*p, entry("ABCDEFGHIJKLMNOP", 100, 1, 1995), last_owner);
    EXPECT_FALSE(o.done);
    EXPECT_EQ(o.message, "Invalid serial number.  Must be 1 to 15 digits");
    EXPECT_EQ(o.focus, Field::Serial);
    EXPECT_TRUE(o.beep);
    EXPECT_UNCHANGED(before, list);

    o = add_bond(*p, entry("abcdefghijklmno", 100, 1, 1995), last_owner);
    ASSERT_TRUE(o.done) << o.message;
    // Fifteen characters fill the field completely, so no padding blank follows.
    EXPECT_EQ(record(2).serial_number, "ABCDEFGHIJKLMNO");
}

TEST_F(Maintenance, SerialLengthCountsWindows1252Characters)
{
    // The two bytes C3 A9 are one character, é, which is the single byte E9 in Windows-1252.
    // Counting UTF-8 bytes would give 16 and refuse a serial that fits.
    open({});
    int last_owner = 0;
    // 15 characters, 16 bytes of UTF-8: one byte each in the file.
    Outcome o = add_bond(*p,
                         entry("\xc3\xa9"
                               "BCDEFGHIJKLMNO",
                               100, 1, 1995),
                         last_owner);
    ASSERT_TRUE(o.done) << o.message;
    // The literal is split because a hex escape takes every hex digit that follows it: written in
    // one piece, \xc9 would swallow the B, C, D and E.
    EXPECT_EQ(bytes().substr(0, kSerialWidth), "\xc9"
                                               "BCDEFGHIJKLMNO"); // upper-cased: É
}

TEST_F(Maintenance, EmptyBlankAndUnwritableSerialsAreRefused)
{
    open({rec("A1", 100, 3, 1994)});
    int last_owner = 0;
    const std::string before = bytes(), list = dump(p->bonds);
    // The last text is two Japanese characters in UTF-8. They have no byte in Windows-1252, so the
    // serial is refused instead of being stored with substitutes, with the same message as an
    // empty one.
    for (std::string s : {std::string(), std::string("   "), std::string("\xe6\x97\xa5\xe6\x9c\xac")}) {
        Outcome o = add_bond(*p, entry(s, 100, 1, 1995), last_owner);
        EXPECT_FALSE(o.done) << s;
        EXPECT_EQ(o.message, msg::invalid_serial) << s;
        EXPECT_UNCHANGED(before, list);
    }
}

TEST_F(Maintenance, DuplicateSerialWithOrWithoutTrailingBlanks)
{
    open({rec("A1", 100, 3, 1994), rec("B2", 100, 4, 1994)});
    int last_owner = 0;
    const std::string before = bytes(), list = dump(p->bonds);
    // Neither case nor trailing blanks make a serial different, since it is stored in upper case
    // and padded with blanks anyway. The texts match the first and the second bond, so the search
    // has to go past the first element.
    for (std::string s : {"A1", "a1", "A1   ", "b2 "}) {
        Outcome o = add_bond(*p, entry(s, 100, 1, 1995), last_owner);
        EXPECT_FALSE(o.done) << s;
        EXPECT_EQ(o.message, "Duplicate serial number.  Bond already exists on file.") << s;
        EXPECT_EQ(o.focus, Field::Serial);
        EXPECT_TRUE(o.beep);
        EXPECT_UNCHANGED(before, list);
    }
    // A leading blank makes another serial.
    EXPECT_TRUE(add_bond(*p, entry(" A1", 100, 1, 1995), last_owner).done);
}

TEST_F(Maintenance, SerialOfADeletedBondIsFreeAgain)
{
    // Deleting only marks the record and the element; both stay in place. The duplicate check has
    // to pass over the marked element for the serial to be usable again.
    open({rec("A1", 100, 3, 1994), rec("B2", 100, 4, 1994)});
    select("A1");
    ASSERT_TRUE(delete_bond(*p).done);
    int last_owner = 0;
    EXPECT_TRUE(add_bond(*p, entry("A1", 100, 1, 1995), last_owner).done);
}

TEST_F(Maintenance, DenominationCheck)
{
    open({rec("A1", 100, 3, 1994)});
    int last_owner = 0;
    const std::string before = bytes(), list = dump(p->bonds);
    // A $25 bond issued in 1990 is refused, while the same denomination dated 1979 is accepted at
    // the end of the test. It is the pair of denomination and date that is checked.
    Outcome o = add_bond(*p, entry("N1", 25, 1, 1990), last_owner);
    EXPECT_FALSE(o.done);
    EXPECT_EQ(o.message, "Bond denomination invalid for issue year and month");
    EXPECT_TRUE(o.beep);
    EXPECT_UNCHANGED(before, list);

    // The first bond is already current after a load, so this select leaves the snapshot taken
    // above valid.
    select("A1");
    o = change_bond(*p, entry("A1", 25, 3, 1994));
    EXPECT_FALSE(o.done);
    // The text for a change ends with a full stop and the one for an add does not; they are two
    // separate messages.
    EXPECT_EQ(o.message, "Bond denomination invalid for issue year and month.");
    EXPECT_UNCHANGED(before, list);

    // Before 1980 a $25 bond is valid.
    EXPECT_TRUE(add_bond(*p, entry("OLD", 25, 1, 1979), last_owner).done);
}

TEST_F(Maintenance, OwnerCodeFromTheSelectedOwner)
{
    open({});
    int last_owner = 0;
    Entry e = entry("X1", 100, 1, 1995);
    e.owner_index = 0;
    ASSERT_TRUE(add_bond(*p, e, last_owner).done);
    // The owner code is the owner's index written with two digits, so index 0 gives "00" and index
    // 1 gives "01".
    EXPECT_EQ(record(1).owner_code, "00");
    // An index past the end comes back as 1, the last named owner, although the table has a blank
    // third entry. A negative one comes back as 0.
    EXPECT_EQ(owner_selection(*p, 7), 1);
    EXPECT_EQ(owner_selection(*p, 1), 1);
    EXPECT_EQ(owner_selection(*p, -1), 0);
}

TEST_F(Maintenance, NoOwnersGivesAnEmptyBoxAndCode00)
{
    p->owners = OwnerTable{};
    open({});
    // With no owner to fall back on, the selection is -1 instead of 0. The add must still store a
    // valid two-digit code, so the record gets "00".
    EXPECT_EQ(owner_selection(*p, 3), -1);
    int last_owner = 3;
    Entry e = entry("X1", 100, 1, 1995);
    e.owner_index = -1;
    ASSERT_TRUE(add_bond(*p, e, last_owner).done);
    EXPECT_EQ(record(1).owner_code, "00");
    EXPECT_EQ(p->bonds[0].owner, "00");
    EXPECT_EQ(last_owner, 3); // an empty box chose nothing
}

// The 101st add after a load reaches bond_capacity: its record is written first, then the
// file is loaded again with room for 100 more, which makes the first bond current.
TEST_F(Maintenance, AddThatReachesCapacityWritesAndReloads)
{
    open({rec("A1", 100, 3, 1994), rec("D1", 100, 3, 1994, 'D'), rec("A2", 100, 3, 1994)});
    // Capacity is the number of records in the file plus 100, and the deleted record counts: 3 +
    // 100 = 103. It takes no element, though, so this file has room for 101 adds before the 102nd
    // reloads.
    ASSERT_EQ(p->bonds.bond_capacity, 103);
    int last_owner = 0;
    // The two live bonds are elements 0 and 1; adds fill 2..102, and the add at 103 reloads.
    for (int n = 2; n < 103; ++n) {
        Outcome o = add_bond(*p, entry("S" + std::to_string(n), 100, 1, 1995), last_owner);
        ASSERT_TRUE(o.done) << n << o.message;
        ASSERT_FALSE(o.reloaded) << n;
    }
    Outcome o = add_bond(*p, entry("LAST", 200, 2, 1995), last_owner);
    ASSERT_TRUE(o.done) << o.message;
    EXPECT_TRUE(o.reloaded);
    // 3 records at first, 101 from the loop and this one make 105. The new record must be written
    // before the reload, which would otherwise lose it.
    EXPECT_EQ(bytes().size(), 105u * kBondRecordSize);
    EXPECT_EQ(record(105).serial_number, "LAST           ");
    // After the load the deleted record is left out: 104 live bonds, and the first is current
    // as after every load.
    EXPECT_EQ(p->bonds.bond_last, 103);
    // Counted anew from the file: 105 records plus 100. The element index of LAST is 103 while its
    // record is 105, one apart from the deleted record and one from counting at 0 instead of 1.
    EXPECT_EQ(p->bonds.bond_capacity, 205);
    EXPECT_EQ(p->bonds.bond_next_record, 106);
    EXPECT_EQ(p->bonds.bond_current, 0);
    EXPECT_EQ(trim_right(p->bonds[103].serial), "LAST");
    EXPECT_EQ(p->bonds[103].record_no, 105);
}

// When the file cannot be read again after the add that reaches bond_capacity, the record
// is in the file all the same: the list keeps it, so it still matches the file.
TEST_F(Maintenance, FailedReloadKeepsTheAddedBond)
{
    test::FaultyFile *f = open_faulty({rec("A1", 100, 3, 1994)});
    // Reads fail from the first one on while writes still work: the add can store its record, but
    // the reload after it cannot read the file.
    f->fail_read_from(1);
    p->bonds.bond_capacity = 1; // the next add is the one that reloads
    int last_owner = 0;
    Outcome o = add_bond(*p, entry("B2", 100, 1, 1995), last_owner);
    // The add counts as done because the record is in the file. Reporting a failure would invite
    // the user to enter the bond a second time.
    EXPECT_TRUE(o.done);
    EXPECT_FALSE(o.reloaded);
    EXPECT_FALSE(o.write_failed);
    EXPECT_EQ(record(2).serial_number, "B2             ");
    ASSERT_EQ(p->bonds.bond_last, 1);
    EXPECT_EQ(p->bonds.bond_current, 1);
    EXPECT_EQ(p->bonds[1].record_no, 2);
    // Had the list kept the old value, the next add would write over record 2.
    EXPECT_EQ(p->bonds.bond_next_record, 3);
    EXPECT_TRUE(p->bonds.serial_in_use("B2"));
}

TEST_F(Maintenance, RecordLimitRefusesTheAddThatWouldMakeRecord32768)
{
    std::vector<BondRecord> records;
    // Fills the file to its limit with distinct serials, running through all twelve months and the
    // years 1990 to 1994.
    records.reserve(kMaxBondRecords);
    for (int i = 0; i < kMaxBondRecords; ++i)
        records.push_back(rec("S" + std::to_string(i), 100, 1 + i % 12, 1990 + i % 5));
    open(records);
    ASSERT_EQ(p->bonds.bond_next_record, kMaxBondRecords + 1);
    int last_owner = 0;
    const std::string before = bytes(), list = dump(p->bonds);
    Outcome o = add_bond(*p, entry("ONE MORE", 100, 1, 1995), last_owner);
    EXPECT_FALSE(o.done);
    // A full file is a refusal and not a write failure: nothing was attempted, so write_failed
    // stays false.
    EXPECT_FALSE(o.write_failed);
    EXPECT_TRUE(o.beep);
    EXPECT_NE(o.message.find("32,767"), std::string::npos) << o.message;
    EXPECT_NE(o.message.find("TEST.BND"), std::string::npos) << o.message;
    EXPECT_UNCHANGED(before, list);
}

TEST_F(Maintenance, AutoAdvanceFromDecemberToJanuary)
{
    // The sold bond has the newest issue date, June 1998, but a load leaves sold bonds out of the
    // latest date. The preset therefore follows A2: December 1995 plus one month wraps to January
    // 1996, and its $1000 is carried over.
    open({rec("A1", 100, 3, 1994), test::sold_for(rec("Z", 50, 6, 1998), 1, 1999, 6000),
          rec("A2", 1000, 12, 1995)});
    AddPreset a = add_preset(*p);
    EXPECT_TRUE(a.advance);
    EXPECT_EQ(a.issue_month, 1);
    EXPECT_EQ(a.issue_year, 1996);
    EXPECT_EQ(a.denom, 1000);

    p->settings.auto_advance = 1;
    EXPECT_FALSE(add_preset(*p).advance);
}

TEST_F(Maintenance, AutoAdvanceOfAnEmptyFileIsFebruary1980)
{
    // With no bond to follow, the preset must still be a real date and denomination, not month 0
    // or year 0.
    open({});
    AddPreset a = add_preset(*p);
    EXPECT_EQ(a.issue_month, 2);
    EXPECT_EQ(a.issue_year, 1980);
    EXPECT_EQ(a.denom, 50);
}

TEST_F(Maintenance, ChangeKeepingItsOwnSerialIsAllowed)
{
    BondRecord a = rec("A1", 100, 3, 1994);
    a.owner_code = "01";
    open({a, rec("B2", 100, 4, 1994)});
    // The duplicate check has to leave out the bond being changed, or a change that keeps the
    // serial would always be refused.
    select("A1");
    Outcome o = change_bond(*p, entry("A1", 200, 5, 1995));
    ASSERT_TRUE(o.done) << o.message;
    BondRecord r = record(1);
    EXPECT_EQ(r.serial_number, "A1             ");
    EXPECT_EQ(r.denomination, 200);
    EXPECT_EQ(r.issue_month, 5);
    EXPECT_EQ(r.issue_year, 1995);
    // The entry names no owner and the record still keeps "01": a change carries over what the
    // entry does not give.
    EXPECT_EQ(r.owner_code, "01");
    EXPECT_EQ(r.status_flag, 'N');
    EXPECT_EQ(p->bonds[0].denom, 200);
    EXPECT_EQ(p->bonds.latest_issue_year, 1995);
    EXPECT_EQ(p->bonds.latest_issue_month, 5);
}

TEST_F(Maintenance, ChangeToAnotherBondsSerialIsRefused)
{
    open({rec("A1", 100, 3, 1994), rec("B2", 100, 4, 1994)});
    select("A1");
    const std::string before = bytes(), list = dump(p->bonds);
    // Lower case and trailing blanks are used again, so a change must compare serials in the same
    // way as an add.
    Outcome o = change_bond(*p, entry("b2  ", 200, 5, 1995));
    EXPECT_FALSE(o.done);
    EXPECT_EQ(o.message, msg::duplicate_serial);
    EXPECT_UNCHANGED(before, list);
    o = change_bond(*p, entry("", 200, 5, 1995));
    EXPECT_EQ(o.message, msg::invalid_serial);
    EXPECT_UNCHANGED(before, list);
}

TEST_F(Maintenance, ChangeOfASoldBondRunsTheSellChecks)
{
    // The March 1994 bond was sold for $60.00 in October 1995. Since it is already sold, a change
    // also runs its sell boxes through the checks.
    open({test::sold_for(rec("S1", 100, 3, 1994), 10, 1995, 6000), rec("B2", 100, 4, 1994)});
    select("S1");
    const std::string before = bytes(), list = dump(p->bonds);
    struct {
        std::string m, y, price;
        SellError err;
    } refusals[] = {{"13", "1995", "60", SellError::Month},
                    {"1", "1993", "60", SellError::Year},
                    {"8", "1994", "60", SellError::Date},
                    {"10", "1995", "49", SellError::Price}};
    // Every box other than the one at fault passes. The new serial is there to show that no part
    // of the change is kept once a sell check fails.
    for (auto &c : refusals) {
        Entry e = as_is(c.m, c.y, c.price);
        e.serial = "NEWNAME"; // restored with the rest on a refusal
        e.denom = 100;
        Outcome o = change_bond(*p, e);
        EXPECT_FALSE(o.done);
        EXPECT_EQ(o.message, sell_error_message(c.err));
        EXPECT_EQ(o.focus, sell_error_focus(c.err));
        EXPECT_TRUE(o.beep);
        EXPECT_UNCHANGED(before, list);
    }
    // A new issue date is checked against the new sell date.
    Entry e = as_is("2", "1995", "$61.50");
    // September 1994 to February 1995 is only five months, so the date is refused. With the March
    // issue date the same sell boxes pass below, which shows that the check uses the entered issue
    // date and not the stored one.
    e.issue_month = 9;
    EXPECT_EQ(change_bond(*p, e).message, msg::cannot_sell_on_date);
    EXPECT_UNCHANGED(before, list);

    Outcome o = change_bond(*p, as_is("2", "1995", "$61.50"));
    ASSERT_TRUE(o.done) << o.message;
    BondRecord r = record(1);
    EXPECT_EQ(r.sell_month, 2);
    EXPECT_EQ(r.sell_year, 1995);
    EXPECT_EQ(r.sell_price, to_stored(6150));
    // $61.50 less the $50.00 purchase price is $11.50. The interest is worked out from the new
    // price and not kept from the earlier sale.
    EXPECT_EQ(r.sell_interest, to_stored(1150));
}

// A change moves the latest issue date as an add does, for a sold bond too, and the next
// add's preset follows it.
TEST_F(Maintenance, ChangeOfASoldBondUpdatesTheLatestIssueDate)
{
    // After the load the latest date is March 1994, from the unsold bond. Changing the sold bond
    // to February 1995 must move it forward.
    open({rec("U1", 100, 3, 1994), test::sold_for(rec("S1", 200, 3, 1993), 10, 1995, 12000)});
    ASSERT_EQ(p->bonds.latest_issue_year, 1994);
    ASSERT_EQ(p->bonds.latest_issue_month, 3);
    select("S1");
    Entry e = as_is("10", "1995", "$120.00");
    e.issue_month = 2;
    e.issue_year = 1995;
    e.denom = 100;
    Outcome o = change_bond(*p, e);
    ASSERT_TRUE(o.done) << o.message;
    EXPECT_EQ(p->bonds.latest_issue_year, 1995);
    EXPECT_EQ(p->bonds.latest_issue_month, 2);
    EXPECT_EQ(p->bonds.latest_denom, 100);
    // February 1995 plus one month; the denomination is the $100 just given to the changed bond.
    AddPreset a = add_preset(*p);
    EXPECT_EQ(a.issue_month, 3);
    EXPECT_EQ(a.issue_year, 1995);
    EXPECT_EQ(a.denom, 100);

    // An earlier date leaves the latest where it is; a sale does not move it either.
    select("U1");
    // January 1990 is earlier than the latest date, which therefore stays at February 1995 even
    // though the change itself succeeds.
    ASSERT_TRUE(change_bond(*p, entry("U1", 100, 1, 1990)).done);
    EXPECT_EQ(p->bonds.latest_issue_month, 2);
    EXPECT_EQ(p->bonds.latest_issue_year, 1995);
}

TEST_F(Maintenance, ChangeWithSellMonthAndYearZeroClearsTheSale)
{
    open({test::sold_for(rec("S1", 100, 3, 1994), 10, 1995, 6000)});
    select("S1");
    // An empty year counts as zero here. The $60.00 still in the price box is ignored, since
    // clearing the sale sets all four sale fields to zero.
    Outcome o = change_bond(*p, as_is("0", "", "$60.00"));
    ASSERT_TRUE(o.done) << o.message;
    BondRecord r = record(1);
    EXPECT_EQ(r.sell_month, 0);
    EXPECT_EQ(r.sell_year, 0);
    EXPECT_EQ(r.sell_price, 0.0f);
    EXPECT_EQ(r.sell_interest, 0.0f);
    EXPECT_FALSE(p->bonds[0].sold());
    EXPECT_EQ(p->bonds[0].sell_month, 0);
}

TEST_F(Maintenance, ChangeOfAnUnsoldBondWritesNoSale)
{
    // The sell boxes used below would pass the checks: May 1995 is late enough for a March 1994
    // bond and $70 is above $50. The sale is left out because the bond is unsold, not because it
    // was refused.
    open({rec("U1", 100, 3, 1994)});
    select("U1");
    Entry e = as_is("5", "1995", "$70.00"); // the sell boxes are not entered for an unsold bond
    ASSERT_TRUE(change_bond(*p, e).done);
    EXPECT_EQ(record(1).sell_price, 0.0f);
    EXPECT_FALSE(p->bonds[0].sold());
}

TEST_F(Maintenance, DeleteMarksTheRecordAndTheElement)
{
    open({rec("A1", 100, 3, 1994), rec("Mixed9", 500, 4, 1994), rec("C3", 100, 5, 1994)});
    std::string before = bytes();
    select("Mixed9"); // a serial imported in lower case
    Outcome o = delete_bond(*p);
    ASSERT_TRUE(o.done) << o.message;
    std::string after = bytes();
    ASSERT_EQ(after.size(), before.size());
    // The expected file is built from the old bytes with just two edits, the serial in lower case
    // and the status byte, so a change to any other byte shows up.
    std::string expected = before;
    expected.replace(kBondRecordSize, kSerialWidth, "mixed9         ");
    expected[kBondRecordSize + bond_layout::status_flag.offset] = 'D';
    EXPECT_EQ(after, expected); // nothing else of the file changed
    // The element stays in the list under a marker denomination and bond_last stays 2, so the
    // indices of the other bonds do not shift. Only the next load closes the gap.
    EXPECT_EQ(p->bonds[1].denom, kDeletedDenom);
    EXPECT_FALSE(p->bonds.serial_in_use("MIXED9"));
    // The current bond moves off the deleted element, here from 1 to 0.
    EXPECT_EQ(p->bonds.bond_current, 0);
    EXPECT_EQ(p->bonds.bond_last, 2);

    // The next load leaves it out.
    ASSERT_TRUE(p->reload_bond_file());
    EXPECT_EQ(p->bonds.bond_last, 1);
}

TEST_F(Maintenance, DeleteKeepsBytesItDoesNotOwn)
{
    std::string b = encode_all({rec("R1", 100, 3, 1994)});
    // The text is exactly as long as the reserved field. A longer or shorter one would shift the
    // bytes after it and spoil the record.
    b.replace(bond_layout::reserved.offset, bond_layout::reserved.width, "RESERVEDBYTES");
    open_bytes(b);
    select("R1");
    ASSERT_TRUE(delete_bond(*p).done);
    // A delete reads the record back and alters only its own fields. Building the record from the
    // list would lose these bytes, because the list does not hold them.
    EXPECT_EQ(bytes().substr(bond_layout::reserved.offset, bond_layout::reserved.width), "RESERVEDBYTES");
    EXPECT_EQ(bytes().substr(0, kSerialWidth), "r1             ");
}

TEST_F(Maintenance, DeletingTheLastBondLeavesNoCurrent)
{
    open({rec("A1", 100, 3, 1994)});
    select("A1");
    ASSERT_TRUE(delete_bond(*p).done);
    // -1 means that no live bond is left. The deleted element is still in the list, so the list's
    // length does not tell this.
    EXPECT_EQ(p->bonds.bond_current, -1);
}

TEST_F(Maintenance, SellWritesTheSale)
{
    open({rec("A1", 100, 3, 1994), rec("B2", 1000, 4, 1994)});
    select("B2");
    std::string why;
    ASSERT_TRUE(sell_allowed(*p, why)) << why;
    // Only the sell boxes are filled in. The serial, denomination and issue date come from the
    // current bond and must come through the rewrite unchanged.
    Entry e;
    e.sell_month = "1";
    e.sell_year = "1996";
    e.sell_price = "$500.00"; // equal to the purchase price: interest 0
    Outcome o = sell_bond(*p, e);
    ASSERT_TRUE(o.done) << o.message;
    BondRecord r = record(2);
    EXPECT_EQ(r.serial_number, "B2             ");
    EXPECT_EQ(r.denomination, 1000);
    EXPECT_EQ(r.sell_month, 1);
    EXPECT_EQ(r.sell_year, 1996);
    EXPECT_EQ(r.sell_price, 500.0f);
    EXPECT_EQ(r.sell_interest, 0.0f);
    EXPECT_EQ(r.status_flag, 'N');
    EXPECT_TRUE(p->bonds[1].sold());

    EXPECT_FALSE(sell_allowed(*p, why));
    EXPECT_EQ(why, "Bond already sold.  Use CHANGE to modify data.");
    // The entry was valid a moment ago, so the second refusal is due to the bond being sold
    // already. sell_bond checks this itself and does not rely on the caller having asked
    // sell_allowed.
    const std::string before = bytes(), list = dump(p->bonds);
    o = sell_bond(*p, e);
    EXPECT_FALSE(o.done);
    EXPECT_EQ(o.message, msg::already_sold);
    EXPECT_UNCHANGED(before, list);
}

TEST_F(Maintenance, SellPriceIsStoredAsTheFloatOfItsCents)
{
    open({rec("A1", 50, 3, 1990)});
    select("A1");
    Entry e;
    e.sell_month = "12";
    e.sell_year = "1995";
    e.sell_price = "25.05";
    ASSERT_TRUE(sell_bond(*p, e).done);
    EXPECT_EQ(record(1).sell_price, to_stored(2505));
    // 2505 - 2500 = 5 cents, converted to a float at the end. Subtracting 25 from the stored float
    // of 25.05 would give about 0.0499992 instead of the float of 0.05.
    EXPECT_EQ(record(1).sell_interest, to_stored(5));
    EXPECT_EQ(cents_of(p->bonds[0].sell_interest), 5);
}

TEST_F(Maintenance, TwelveMonthRuleRefusesSellAndChangeAlike)
{
    // February 2003 to January 2004 is eleven months and to February 2004 twelve. One bond is
    // unsold and the other sold, so the same dates go through both sell_bond and change_bond.
    open({rec("A1", 100, 2, 2003), test::sold_for(rec("S1", 100, 2, 2003), 3, 2004, 6000)});
    select("A1");
    const std::string before = bytes(), list = dump(p->bonds);
    Outcome sell = sell_bond(*p, as_is("1", "2004", "60"));
    select("S1");
    Outcome change = change_bond(*p, as_is("1", "2004", "60"));
    for (const Outcome &o : {sell, change}) {
        EXPECT_FALSE(o.done);
        EXPECT_EQ(o.message, "Bond cannot be sold on this date");
        EXPECT_EQ(o.focus, Field::SellMonth);
        EXPECT_TRUE(o.beep);
    }
    // The snapshot was taken with A1 current and dump prints the current index, so A1 is selected
    // again before comparing.
    select("A1");
    EXPECT_UNCHANGED(before, list);
    EXPECT_TRUE(sell_bond(*p, as_is("2", "2004", "60")).done);
}

TEST_F(Maintenance, SellRefusalsLeaveFileAndList)
{
    open({rec("A1", 100, 3, 1994)});
    select("A1");
    const std::string before = bytes(), list = dump(p->bonds);
    // Each row has one bad box and the others pass. A sell refuses an empty month or year; it does
    // not read it as clearing a sale, as a change does with zeros.
    struct {
        std::string m, y, price;
        SellError err;
    } cases[] = {{"", "1994", "60", SellError::Month},
                 {"9", "", "60", SellError::Year},
                 {"8", "1994", "60", SellError::Date},
                 {"9", "1994", "$49.99", SellError::Price}};
    for (auto &c : cases) {
        Entry e;
        e.sell_month = c.m;
        e.sell_year = c.y;
        e.sell_price = c.price;
        Outcome o = sell_bond(*p, e);
        EXPECT_FALSE(o.done);
        EXPECT_EQ(o.message, sell_error_message(c.err));
        EXPECT_EQ(o.focus, sell_error_focus(c.err));
        EXPECT_UNCHANGED(before, list);
    }
}

// Write failures: reported, never done, the list as the file is.

TEST_F(Maintenance, FailedWritesLeaveTheListAsTheFileIs)
{
    test::FaultyFile *f =
        open_faulty({rec("A1", 100, 3, 1994), test::sold_for(rec("S1", 100, 3, 1994), 10, 1995, 6000)});
    // Writes fail from the first one on. Every entry below would pass its checks, so each failure
    // comes from the write.
    f->fail_write_from(1);
    select("A1");
    const std::string before = bytes(), list = dump(p->bonds);
    int last_owner = 0;
    Entry add = entry("NEW", 100, 1, 1995);
    add.owner_index = 1;
    Outcome o = add_bond(*p, add, last_owner);
    EXPECT_FALSE(o.done);
    EXPECT_TRUE(o.write_failed);
    EXPECT_NE(o.message.find("No space left on device"), std::string::npos) << o.message;
    // The owner is taken over only once the record is written, so the failed add leaves 0 although
    // the entry chose 1.
    EXPECT_EQ(last_owner, 0);
    EXPECT_FALSE(p->bonds.serial_in_use("NEW"));
    EXPECT_UNCHANGED(before, list);

    o = change_bond(*p, entry("A9", 200, 1, 1995));
    EXPECT_TRUE(o.write_failed);
    EXPECT_FALSE(o.done);
    EXPECT_UNCHANGED(before, list);

    o = delete_bond(*p);
    EXPECT_TRUE(o.write_failed);
    EXPECT_FALSE(o.done);
    // Marking the element must come after the write; otherwise the bond would vanish from the list
    // while still live in the file.
    EXPECT_FALSE(p->bonds[0].deleted());
    EXPECT_UNCHANGED(before, list);

    Entry e;
    e.sell_month = "1";
    e.sell_year = "1996";
    e.sell_price = "60";
    o = sell_bond(*p, e);
    EXPECT_TRUE(o.write_failed);
    EXPECT_UNCHANGED(before, list);

    select("S1");
    // Selecting S1 changes the current index, so a new snapshot is needed; the file's bytes are
    // still the same.
    const std::string list_s1 = dump(p->bonds);
    o = change_bond(*p, as_is("0", "0", ""));
    EXPECT_TRUE(o.write_failed);
    EXPECT_UNCHANGED(before, list_s1);
}

// A write that reached the file but not the disk: the file must be what the message says.
TEST_F(Maintenance, AFailedSyncTakesTheRecordBackOrTellsThatItIsThere)
{
    test::FaultyFile *f = open_faulty({rec("A1", 100, 3, 1994)});
    select("A1");
    const std::string before = bytes(), list = dump(p->bonds);
    int last_owner = 0;
    // The record is written and then the first sync fails, just once. Calls made later to take the
    // record back can succeed.
    f->fail_once(test::FileOp::Sync, 1, EIO);
    Outcome o = add_bond(*p, entry("NEW1", 100, 1, 1995), last_owner);
    EXPECT_TRUE(o.write_failed);
    EXPECT_NE(o.message.find("The record was taken back: TEST.BND is as it was."), std::string::npos) << o.message;
    EXPECT_UNCHANGED(before, list);
    // The record's place is free again: the next add takes it, once.
    o = add_bond(*p, entry("NEW2", 100, 1, 1995), last_owner);
    ASSERT_TRUE(o.done) << o.message;
    // Two records and not three: had the failed one stayed in the file, NEW2 would have become
    // record 3.
    EXPECT_EQ(bytes().size(), 2u * kBondRecordSize);
    EXPECT_EQ(trim_right(record(2).serial_number), "NEW2");

    // A change whose sync fails leaves the old record.
    select("A1");
    const std::string two = bytes(), list_two = dump(p->bonds);
    // Syncs are counted from the start, so syncs() + 1 is the next one, however many the add
    // before it used.
    f->fail_once(test::FileOp::Sync, f->syncs() + 1, EIO);
    o = change_bond(*p, entry("A9", 200, 1, 1995));
    EXPECT_TRUE(o.write_failed);
    EXPECT_UNCHANGED(two, list_two);

    // When it cannot be taken back, the list is read again from the file and says it is there.
    f->fail_once(test::FileOp::Sync, f->syncs() + 1, EIO);
    // An added record is taken back by cutting the file to its old length. With the truncate
    // failing too, NEW3 stays in the file, and the list has to be loaded again to match it.
    f->fail_truncate_from(1, EIO);
    o = add_bond(*p, entry("NEW3", 100, 1, 1995), last_owner);
    EXPECT_TRUE(o.write_failed);
    EXPECT_TRUE(o.file_reloaded);
    EXPECT_NE(o.message.find("may be in the file as written"), std::string::npos) << o.message;
    EXPECT_NE(o.message.find("The bonds were read again from"), std::string::npos) << o.message;
    EXPECT_TRUE(p->bonds.serial_in_use("NEW3"));
    // A1, NEW2 and NEW3 are in the file, so the next add goes to record 4.
    EXPECT_EQ(p->bonds.bond_next_record, 4);
}

TEST_F(Maintenance, FailedReadBackOfADeleteWritesNothing)
{
    test::FaultyFile *f = open_faulty({rec("A1", 100, 3, 1994)});
    // A delete has to read the record before it can rewrite it. When that read fails there is
    // nothing sound to write, so the file gets no write at all, yet the result is still reported
    // as a write failure.
    f->fail_read_from(1);
    select("A1");
    const std::string before = bytes(), list = dump(p->bonds);
    Outcome o = delete_bond(*p);
    EXPECT_TRUE(o.write_failed);
    EXPECT_EQ(f->writes(), 0);
    EXPECT_UNCHANGED(before, list);
}

TEST_F(Maintenance, ReadOnlyFileIsReportedNotDone)
{
    open({rec("A1", 100, 3, 1994)});
    auto f = open_random_file(dir / "TEST.BND", OpenMode::ReadOnly);
    ASSERT_TRUE(f);
    // The list was loaded normally and only the file handle is replaced, so the add passes its
    // checks and fails when it writes.
    p->bond_file = std::make_unique<BondFile>(std::move(*f));
    const std::string before = bytes(), list = dump(p->bonds);
    int last_owner = 0;
    Outcome o = add_bond(*p, entry("NEW", 100, 1, 1995), last_owner);
    EXPECT_TRUE(o.write_failed);
    EXPECT_FALSE(o.done);
    EXPECT_FALSE(o.message.empty());
    EXPECT_UNCHANGED(before, list);
}

TEST_F(Maintenance, AutoSellValuesInAPeriodAcrossTwoYears)
{
    open({rec("A1", 100, 3, 1994)});
    select("A1");
    // January 1996 is month 2 of November 1995: 32.03 for $50, 64.06 for $100.
    AutoSell a = auto_sell_values(*p, "1", "1996");
    // The table holds values for $50, so a $100 bond counts twice: 2 x 32.03 = 64.06, less the
    // $50.00 purchase price = 14.06. November is k = 0 (2 x 30.03) and April is k = 5 (2 x 35.03),
    // the two ends of the period.
    EXPECT_TRUE(a.fill);
    EXPECT_TRUE(a.message.empty());
    EXPECT_EQ(a.price, "$64.06");
    EXPECT_EQ(a.interest, "$14.06");
    a = auto_sell_values(*p, "11", "1995");
    EXPECT_EQ(a.price, "$60.06");
    a = auto_sell_values(*p, "4", "1996");
    EXPECT_EQ(a.price, "$70.06");

    // Before the start, or after the end in the end year: both boxes cleared.
    for (auto [m, y] : {std::pair{"10", "1995"},
                        {"5", "1996"},
                        {"12", "1996"},
                        {"", "1996"},
                        {"0", "1996"},
                        {"5", ""},
                        {"", ""}}) {
        // These dates are legal but have no value in the table, or are not complete yet. The boxes
        // are emptied without a beep, unlike a bad month or year.
        a = auto_sell_values(*p, m, y);
        EXPECT_TRUE(a.clear) << m << "/" << y;
        EXPECT_FALSE(a.fill) << m << "/" << y;
        EXPECT_FALSE(a.beep);
    }
    // After the end year: 0 in both, shown as "$.00".
    a = auto_sell_values(*p, "3", "1997");
    // Past the end year the boxes are filled with zero, while a month past the end within the end
    // year clears them.
    EXPECT_TRUE(a.fill);
    EXPECT_EQ(a.price, "$.00");
    EXPECT_EQ(a.interest, "$.00");
}

TEST_F(Maintenance, AutoSellValuesInAMayPeriod)
{
    // May to October 1995 lies within one year, so the start and end months are compared in the
    // same year. The table is replaced before the bonds are opened.
    use_period(1995, 5);
    open({rec("A1", 10000, 3, 1994)});
    select("A1");
    AutoSell a = auto_sell_values(*p, "10", "1995"); // k = 5: 35.03 x 200
    // A $10000 bond is 200 times $50: 200 x 35.03 = 7006.00, less the purchase price of $5000.00 =
    // 2006.00.
    EXPECT_EQ(a.price, "$7006.00");
    EXPECT_EQ(a.interest, "$2006.00");
    EXPECT_TRUE(auto_sell_values(*p, "11", "1995").clear);
    EXPECT_TRUE(auto_sell_values(*p, "4", "1995").clear);
    EXPECT_EQ(auto_sell_values(*p, "1", "1996").price, "$.00");
}

TEST_F(Maintenance, AutoSellRefusesBadMonthAndYear)
{
    open({rec("A1", 100, 3, 1994)});
    select("A1");
    AutoSell a = auto_sell_values(*p, "13", "1996");
    // No full stop here, unlike the month message of the sell check.
    EXPECT_EQ(a.message, "Invalid sell month");
    EXPECT_EQ(a.focus, Field::SellMonth);
    EXPECT_TRUE(a.beep);
    EXPECT_FALSE(a.fill);
    a = auto_sell_values(*p, "-1", "1996");
    EXPECT_EQ(a.message, "Invalid sell month");
    a = auto_sell_values(*p, "1", "1979");
    EXPECT_EQ(a.message, "Invalid sell year");
    EXPECT_EQ(a.focus, Field::SellYear);
    a = auto_sell_values(*p, "1", "2501");
    EXPECT_EQ(a.message, "Invalid sell year");
    // Year 0 counts as an empty box: the values are cleared and no message is given, while 1979
    // and 2501 are errors.
    a = auto_sell_values(*p, "1", "0");
    EXPECT_TRUE(a.message.empty());
    EXPECT_TRUE(a.clear);
}

TEST_F(Maintenance, InterestForTypedPrice)
{
    open({rec("A1", 100, 3, 1994)});
    select("A1");
    EXPECT_EQ(interest_for_price(*p, "$64.06"), "$14.06");
    EXPECT_EQ(interest_for_price(*p, "50"), "$.00");
    // A price below the purchase price is not refused while it is being typed. It shows negative
    // interest, with the sign before the dollar sign; the sell check refuses such a price later.
    EXPECT_EQ(interest_for_price(*p, "40"), "-$10.00");
    EXPECT_EQ(purchase_price_text(*p), "$50.00");
}

} // namespace

// Undo of each operation: the file byte for byte as before it, the list loaded from it, and
// the undo gone once used. The reserved bytes of a record (not the program's) come back too.
TEST_F(Maintenance, UndoPutsTheFileBackByteForByte)
{
    // The record with the odd byte is the one that CHANGE and DELETE work on, so an undo that
    // rebuilt it from the list would lose that byte.
    BondRecord odd = rec("R200", 100, 6, 1992);
    odd.reserved[0] = 0x7F; // bytes the program never writes
    const std::vector<BondRecord> records{rec("A100", 50, 3, 1991), odd, rec("C300", 200, 9, 1993)};
    // what must equal the name the program gives the change; change runs the operation on the
    // program passed in.
    struct Case {
        const char *what;
        std::function<Outcome(Program &)> change;
    };
    int last_owner = 0;
    const Case cases[] = {
        {"ADD", [&](Program &q) { return add_bond(q, entry("N400", 100, 1, 1995), last_owner); }},
        {"CHANGE",
         [&](Program &q) {
             // The index is looked up when the case runs, because the file is loaded anew for each
             // case.
             q.bonds.bond_current = q.bonds.find_serial("R200");
             return change_bond(q, entry("R201", 500, 7, 1994));
         }},
        {"DELETE",
         [&](Program &q) {
             q.bonds.bond_current = q.bonds.find_serial("R200");
             return delete_bond(q);
         }},
        {"SELL",
         [&](Program &q) {
             q.bonds.bond_current = q.bonds.find_serial("A100");
             Entry e = entry("A100", 50, 3, 1991);
             e.sell_month = "1";
             e.sell_year = "1996";
             e.sell_price = "31.03";
             return sell_bond(q, e);
         }},
    };
    for (const Case &c : cases) {
        // Closed before the file is rewritten, which also forgets the previous case's change, so
        // each case starts with nothing to undo.
        p->close_bond_file();
        open(records);
        const std::string before = bytes();
        const std::string list_before = dump(p->bonds);
        const Outcome o = c.change(*p);
        ASSERT_TRUE(o.done) << c.what << ": " << o.message;
        // Guards the comparison below: if the operation had changed nothing, the undo would seem
        // to work without doing anything.
        ASSERT_NE(bytes(), before) << c.what;
        ASSERT_TRUE(p->last_change) << c.what;
        EXPECT_EQ(p->last_change->what(), c.what);
        const Status st = p->undo_last_change();
        ASSERT_TRUE(st) << c.what << ": " << st.message();
        EXPECT_EQ(bytes(), before) << c.what;
        // Compared from the first newline on, which leaves out the counters line: the bonds must
        // match, while values such as the current index may differ after the list is loaded again.
        EXPECT_EQ(dump(p->bonds).substr(dump(p->bonds).find('\n')),
                  list_before.substr(list_before.find('\n')))
            << c.what;
        EXPECT_FALSE(p->last_change) << c.what;
        // A second undo must fail and not apply the old bytes again.
        EXPECT_FALSE(p->undo_last_change()) << c.what << ": nothing is left to undo";
    }
}

TEST_F(Maintenance, UndoIsRefusedWhenTheFileChangedSince)
{
    open({rec("A100", 50, 3, 1991)});
    int last_owner = 0;
    ASSERT_TRUE(add_bond(*p, entry("N400", 100, 1, 1995), last_owner).done);
    select("A100");
    ASSERT_TRUE(delete_bond(*p).done);
    // Only the last change is undone.
    ASSERT_TRUE(p->undo_last_change());
    // Only the delete is reversed; the earlier add stays, so N400 is still there as record 2.
    EXPECT_EQ(bytes(), encode_all({rec("A100", 50, 3, 1991), rec("N400", 100, 1, 1995)}));

    // Another program appends a record: the undo would cut it off, so it is refused and the
    // file loaded again, as any write to a changed file is.
    ASSERT_TRUE(add_bond(*p, entry("N500", 100, 2, 1995), last_owner).done);
    // Built before the outside write, so it describes the file as it must be both after the append
    // and after the refused undo.
    const std::string grown = bytes() + encode_all({rec("X900", 50, 1, 1990)});
    {
        // The inner block closes the stream, which flushes the appended record before the file is
        // read again.
        std::ofstream out(dir / "TEST.BND", std::ios::binary | std::ios::app);
        out << encode_all({rec("X900", 50, 1, 1990)});
    }
    ASSERT_EQ(bytes(), grown);
    const Status st = p->undo_last_change();
    EXPECT_FALSE(st);
    EXPECT_EQ(bytes(), grown);
    // The refused change is dropped too: its saved state no longer fits the file, so it cannot be
    // tried a second time.
    EXPECT_FALSE(p->last_change);
    EXPECT_GE(p->bonds.find_serial("X900"), 0) << "loaded again";

    // Closing the file forgets the change.
    select("N400");
    ASSERT_TRUE(delete_bond(*p).done);
    p->close_bond_file();
    EXPECT_FALSE(p->last_change);
}
