/*
 * Tests the rules behind the export window without opening one. A form starts in
 * fresh_export_form(), is changed by calls such as select_field() and choose_interface(), is
 * checked by export_refusal(), and becomes file text in export_text(), which reads the bonds and
 * the redemption tables. The same form is also turned into settings, encoded to bytes, saved,
 * loaded and applied again. Most tests share one fixture with a small table and five bonds, of
 * which one is sold and one deleted; those two must be missing from the exports.
 */
#include "exchange/export_form.h"
#include "exchange/export_settings.h"
#include "exchange/export_writer.h"

#include "core/le.h"
#include "core/program.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace ee::exchange {
namespace {

// The serial is filled with spaces to 15 characters, and a longer one would be cut there. A sell
// price other than 0 makes the bond count as sold. The series is left as a new Bond has it, which
// the exports below write as EE.
Bond make_bond(std::string serial, int denom, int month, int year, float sell_price = 0)
{
    Bond b;
    serial.resize(15, ' ');
    b.serial = serial;
    b.denom = denom;
    b.issue_month = month;
    b.issue_year = year;
    b.sell_price = sell_price;
    return b;
}

// Period November 1995 to April 1996, today 4 December 1995 (month box 2 is today's).
struct ExportFixture : ::testing::Test {
    ExportFixture()
    {
        p.set_today(Date{1995, 12, 4});
        p.period = Period::starting(1995, 11);
        // Sixteen rows hold the issue years 1980 to 1995, so the bond of January 1996 has no row.
        p.rate.resize(16);
        p.rate.rate_last_issue_year = 1995;
        // The row is the issue year less 1980, the column the month of the period times 12 plus
        // the issue month from 0. March 1990 in December is row 10, column 1 * 12 + 2 = 14. The
        // price is for a $50 unit.
        p.rate.set(1990 - 1980, 0 * 12 + 2, 38.62f); // March 1990 in November and December
        p.rate.set(1990 - 1980, 1 * 12 + 2, 38.80f);
        p.rate.set(1985 - 1980, 0 * 12 + 5, 25.05f); // June 1985
        p.rate.set(1985 - 1980, 1 * 12 + 5, 25.23f);
        p.bonds.append(make_bond("C100000001EE", 100, 3, 1990));
        p.bonds.append(make_bond("C100000002EE", 75, 6, 1985));
        p.bonds.append(make_bond("C100000003EE", 50, 1, 1996)); // after the table's last year
        p.bonds.append(make_bond("S100000004EE", 100, 3, 1990, 60.0f));
        p.bonds.append(make_bond("D100000005EE", 100, 3, 1990));
        p.bonds.mark_deleted(4);
        ctx.bond_file_open = true;
        ctx.today = p.today;
        ctx.period = p.period;
        ctx.dir = "/data";
    }
    std::string text(const ExportForm &f, bool open = true) { return text_of(f, p.bonds, open); }
    // The file's text, or "refused: " and the message.
    std::string text_of(const ExportForm &f, const BondList &bonds, bool open = true)
    {
        auto t = export_text(f, ExportSource{bonds, value_tables(p), open});
        return t ? t.value() : "refused: " + t.message();
    }
    Program p;
    ExportContext ctx;
};

TEST_F(ExportFixture, FieldsAreNumberedInTheOrderTheyAreChecked)
{
    ExportForm f = fresh_export_form(ctx);
    select_field(f, kDenomination, true);
    select_field(f, kSerial, true);
    select_field(f, kValue, true);
    // The slots are fields and the numbers their places: the denomination, checked first, has 1,
    // the serial 2 and the value 3, while 0 means not checked.
    EXPECT_EQ(f.seq, (std::array<int, 6>{2, 0, 1, 3, 0, 0}));
    EXPECT_EQ(f.sort, SortKey::Denom); // the first field checked names the sort
    select_field(f, kSerial, false);
    // Taking out the serial, place 2, moves the value up from 3, so the places stay without a gap.
    EXPECT_EQ(f.seq, (std::array<int, 6>{0, 0, 1, 2, 0, 0}));
    EXPECT_EQ(f.field_count, 2);
    clear_fields(f);
    EXPECT_EQ(f.field_count, 0);
    EXPECT_EQ(f.sort, SortKey::None);
}

TEST_F(ExportFixture, AFreshWindowAndTheInterfacePresets)
{
    ExportForm f = fresh_export_form(ctx);
    EXPECT_EQ(f.interface_index, kCustom);
    EXPECT_EQ(f.file_name, "/data/EEVAULT.EXP");
    EXPECT_EQ(f.date_text, "12/01/95");
    EXPECT_EQ(f.delimiter, Delimiter::Spaces);
    EXPECT_TRUE(f.export_enabled);
    EXPECT_EQ(month_caption(p.period, 0), "NOV,  1995");
    EXPECT_EQ(month_caption(p.period, 5), "APR,  1996");

    choose_interface(f, kQuickenStandard, ctx);
    // Serial, value and date, in that order; the places 1, 2 and 3 sit at those fields' slots.
    EXPECT_EQ(f.seq, (std::array<int, 6>{1, 0, 0, 2, 0, 3}));
    EXPECT_EQ(f.sort, SortKey::Serial);
    EXPECT_TRUE(f.share);
    EXPECT_TRUE(f.symbol);
    EXPECT_EQ(f.month, (std::array<bool, 6>{false, true, false, false, false, false}));
    EXPECT_EQ(f.intercaption, export_msg::quicken_standard);
    EXPECT_EQ(export_refusal(f, true), std::nullopt);

    ExportContext closed = ctx;
    closed.bond_file_open = false;
    ExportForm g = fresh_export_form(closed);
    EXPECT_FALSE(g.export_enabled);
    choose_interface(g, kQuickenSpecial, closed);
    // Quicken Special takes its prices from the table, so it can be exported with no bond file
    // open; Custom lists bonds and cannot.
    EXPECT_TRUE(g.export_enabled);
    choose_interface(g, kCustom, closed);
    EXPECT_FALSE(g.export_enabled);
    EXPECT_EQ(g.delimiter, Delimiter::None); // Custom deselects Spaces
    choose_interface(g, kCsvPrices, closed);
    EXPECT_TRUE(g.export_enabled);
    EXPECT_EQ(g.date_text, "12/01/1995");
}

TEST_F(ExportFixture, TheChecksInTheirOrder)
{
    ExportForm f = fresh_export_form(ctx);
    EXPECT_EQ(export_refusal(f, true), export_msg::no_fields);
    select_field(f, kValue, true);
    // Unlike the denomination, the value sets no sort when it is the first field checked.
    EXPECT_EQ(export_refusal(f, true), export_msg::no_sort);
    select_sort(f, SortKey::Month);
    EXPECT_EQ(export_refusal(f, true), export_msg::month_required);
    set_month(f, 0, true, ctx);
    set_month(f, 3, true, ctx); // Custom: any combination
    EXPECT_EQ(f.month, (std::array<bool, 6>{true, false, false, true, false, false}));
    EXPECT_EQ(f.date_text, "12/01/95"); // and the date is left alone
    EXPECT_EQ(export_refusal(f, true), std::nullopt);
    // Share needs the value and rules out the interest beside it. With the value then unchecked
    // and the interest still checked, the missing value is what gets reported.
    select_field(f, kInterest, true);
    f.share = true;
    EXPECT_EQ(export_refusal(f, true), export_msg::interest_with_share);
    select_field(f, kValue, false);
    EXPECT_EQ(export_refusal(f, true), export_msg::value_for_share);

    // Today's month outside the period leaves every month box clear.
    ExportContext june = ctx;
    june.today = Date{1996, 6, 10};
    ExportForm q = fresh_export_form(june);
    choose_interface(q, kQuickenStandard, june);
    EXPECT_EQ(q.month, (std::array<bool, 6>{}));
    EXPECT_EQ(export_refusal(q, true), export_msg::month_required);
    choose_interface(q, kQuickenSpecial, june);
    EXPECT_EQ(export_refusal(q, false), std::nullopt); // never checked
}

TEST_F(ExportFixture, AMonthBoxOfAQuickenInterfaceIsTheOnlyOneAndSetsTheDate)
{
    ExportContext c = ctx;
    // November 1999 is box 0, so box 5 is April 2000, which also takes the date over the century
    // and shows the year as 00. Today in ctx lies outside this period, so no box was checked
    // beforehand.
    c.period = Period::starting(1999, 11);
    ExportForm f = fresh_export_form(c);
    choose_interface(f, kQuickenSpecial, c);
    set_month(f, 5, true, c);
    EXPECT_EQ(f.month, (std::array<bool, 6>{false, false, false, false, false, true}));
    EXPECT_EQ(f.date_text, "04/01/00");
}

TEST_F(ExportFixture, CustomFileLaysOutTheFieldsInTheirOrder)
{
    ExportForm f = fresh_export_form(ctx);
    select_field(f, kDenomination, true);
    select_field(f, kSerial, true);
    select_field(f, kValue, true);
    select_field(f, kInterest, true);
    set_month(f, 0, true, ctx);
    set_month(f, 1, true, ctx);
    f.delimiter = Delimiter::Tabs;
    // The denomination was checked first and so names the sort: 100, 75, 50. A value is the
    // table's unit price times the denomination over 50: 38.62 * 2 = 77.24, and 25.05 * 1.5 =
    // 37.575, written 37.58. Interest is the value less half the denomination: 77.24 - 50 = 27.24,
    // and 37.575 - 37.50 = .075, written .08.
    f.direction = Direction::Descending;
    // A bond after the table's last year is worth its purchase price; an amount below one
    // dollar has no digit before the point.
    EXPECT_EQ(text(f), "100\tC100000001EE\t77.24\t77.60\t27.24\t27.60\r\n"
                       "75\tC100000002EE\t37.58\t37.85\t.08\t.35\r\n"
                       "50\tC100000003EE\t25.00\t25.00\t.00\t.00\r\n");

    ExportForm g = fresh_export_form(ctx);
    select_field(g, kIssueMonth, true);
    // Neither field needs a month box, so none is checked. The issue month, checked first, sorts
    // by time and not by its letters: JUN1985, then MAR1990, then JAN1996.
    select_field(g, kDate, true);
    g.delimiter = Delimiter::Commas;
    EXPECT_EQ(text(g), "JUN1985,12/01/95\r\nMAR1990,12/01/95\r\nJAN1996,12/01/95\r\n");
}

TEST_F(ExportFixture, QuickenFiles)
{
    ExportForm f = fresh_export_form(ctx);
    choose_interface(f, kQuickenStandard, ctx);
    EXPECT_EQ(text(f), "EE199003  38.80  12/01/95\r\n"
                       "EE198506  25.23  12/01/95\r\n"
                       "EE199601  25.00  12/01/95\r\n");
    // Keyed by serial, a price is the bond's own value: the $100 bond is worth two $50 units.
    set_symbol(f, false);
    EXPECT_EQ(text(f).substr(0, 29), "C100000001EE  77.60  12/01/95");

    choose_interface(f, kQuickenSpecial, ctx);
    // No bond file is needed: the lines come from the table in issue order, and just the two issue
    // months with a value appear. January 1996 has no row in it.
    EXPECT_EQ(text(f, false), "EE198506  25.23  12/01/95\r\nEE199003  38.80  12/01/95\r\n");
}

// A GBonds inventory names each bond's series as GBonds does (savings notes are its S), and a
// bond file that holds a serial twice is refused: GBonds would open none of it.
TEST_F(ExportFixture, AGBondsInventoryOfEverySeries)
{
    Program q;
    Bond i = make_bond("I100000001", 100, 9, 2001);
    i.series = Series::I;
    Bond sn = make_bond("Q100000002", 25, 5, 1968);
    sn.series = Series::SN;
    q.bonds.append(make_bond("C100000003EE", 100, 3, 1990));
    q.bonds.append(i);
    q.bonds.append(sn);
    ExportForm f = fresh_export_form(ctx);
    choose_interface(f, kGBonds, ctx);
    EXPECT_FALSE(export_refusal(f, true));
    const std::string text = export_text(f, ExportSource{q.bonds, value_tables(p), true, "MIXED"}).value();
    // The month takes two places, filled with a space, so May has a blank before its 5.
    EXPECT_NE(text.find("<gbonds:Bond series=\"S\" idate=\" 5/1968\" denom=\"25\" sn=\"Q100000002\"/>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<gbonds:Bond series=\"I\" idate=\" 9/2001\" denom=\"100\" sn=\"I100000001\"/>"),
              std::string::npos);
    EXPECT_NE(text.find("<gbonds:Bond series=\"EE\" idate=\" 3/1990\""), std::string::npos);
    EXPECT_NE(text.find("<gbonds:Title>MIXED</gbonds:Title>"), std::string::npos);

    // Another denomination and date under the same serial; the serial alone makes it twice.
    q.bonds.append(make_bond("C100000003EE", 50, 1, 1995));
    auto twice = export_text(f, ExportSource{q.bonds, value_tables(p), true, "MIXED"});
    ASSERT_FALSE(twice);
    EXPECT_EQ(twice.message().rfind("Bond C100000003EE is in the bond file twice", 0), 0u) << twice.message();
}

TEST_F(ExportFixture, PriceFilesForTodaysPrograms)
{
    // QIF prices on the 15th, so that a reader guessing the date order cannot take it for
    // 12 January; CSV prices with the columns and the heading GnuCash's price import needs.
    ExportForm f = fresh_export_form(ctx);
    choose_interface(f, kQifPrices, ctx);
    EXPECT_EQ(text(f), "!Type:Prices\r\n"
                       "\"EE199003\",38.80,\"12/15/1995\"\r\n^\r\n"
                       "\"EE198506\",25.23,\"12/15/1995\"\r\n^\r\n"
                       "\"EE199601\",25.00,\"12/15/1995\"\r\n^\r\n");
    choose_interface(f, kCsvPrices, ctx);
    EXPECT_EQ(text(f, false), "date,amount,symbol,namespace,currency\r\n"
                              "1995-12-01,25.23,EE198506,FUND,USD\r\n"
                              "1995-12-01,38.80,EE199003,FUND,USD\r\n");
}

// A price keyed by serial is the bond's value; keyed by issue month, that of a $50 unit. The
// share box follows the key, in the window and in a stored settings file alike.
TEST_F(ExportFixture, APriceKeyedBySerialIsTheBondsOwnValue)
{
    for (int iface : {kQuickenStandard, kQifPrices, kCsvPrices}) {
        SCOPED_TRACE(kInterfaceNames[static_cast<std::size_t>(iface)]);
        ExportForm f = fresh_export_form(ctx);
        choose_interface(f, iface, ctx);
        EXPECT_EQ(price_unit_text(f), export_msg::price_per_unit);
        const std::string by_month = text(f);
        EXPECT_NE(by_month.find("38.80"), std::string::npos); // March 1990, per $50
        // Switching the key to the serial also clears share, so the price changes from 38.80 for a
        // $50 unit to 77.60 for the $100 bond.
        set_symbol(f, false);
        EXPECT_FALSE(f.share);
        EXPECT_EQ(price_unit_text(f), export_msg::price_per_bond);
        const std::string by_serial = text(f);
        EXPECT_NE(by_serial.find("C100000001EE"), std::string::npos);
        EXPECT_NE(by_serial.find("77.60"), std::string::npos); // the $100 bond
        EXPECT_NE(by_serial.find("37.85"), std::string::npos); // the $75 bond of June 1985
        EXPECT_EQ(by_serial.find("38.80"), std::string::npos);

        // Stored with the share box checked and the serial as key, as an older file may be.
        ExportSettings s = export_settings_of(f);
        // A stored share that contradicts the serial key gives way to the key when the settings
        // are applied. Keeping the stored box would write unit prices under serials.
        s.spec1 = 1;
        ExportForm g = fresh_export_form(ctx);
        apply_export_settings(g, s, ctx);
        EXPECT_FALSE(g.share);
        EXPECT_EQ(text(g), by_serial);
    }
    ExportForm f = fresh_export_form(ctx);
    EXPECT_EQ(price_unit_text(f), "");
    choose_interface(f, kQuickenSpecial, ctx);
    EXPECT_EQ(price_unit_text(f), export_msg::price_per_unit);
}

// A damaged table entry is stars in a Custom file; a file read as prices is not written.
TEST_F(ExportFixture, AnAmountOutOfRangeIsStarsOrRefused)
{
    // A finite number far past the limit, one that compares unequal even to itself, and infinity:
    // a plain size comparison would not catch all three.
    for (float damage :
         {1.7e38f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(damage);
        for (int k = 0; k < 2; ++k) // March 1990 in November and December
            p.rate.set(1990 - 1980, k * 12 + 2, damage);
        ExportForm f = fresh_export_form(ctx);
        select_field(f, kSerial, true);
        select_field(f, kValue, true);
        select_field(f, kInterest, true);
        set_month(f, 0, true, ctx);
        set_month(f, 1, true, ctx);
        f.delimiter = Delimiter::Tabs;
        // The damage stays with its bond: the interest is worked out from the value, so both are
        // stars in both months, while the other two lines are as usual.
        EXPECT_EQ(text(f), "C100000001EE\t******\t******\t******\t******\r\n"
                           "C100000002EE\t37.58\t37.85\t.08\t.35\r\n"
                           "C100000003EE\t25.00\t25.00\t.00\t.00\r\n");

        // The interfaces that write bonds name the bond in the refusal; those that write the table
        // name the issue month. DEC 1995 is today's month, the one box the presets check.
        const std::string bond =
            "refused: The value of bond C100000001EE for DEC 1995 is out of range (not a "
            "number, or $10^15 or more); a ";
        const std::string table_entry =
            "refused: The redemption table's value for MAR 1990 issues in DEC 1995 is "
            "out of range (not a number, or $10^15 or more); a ";
        choose_interface(f, kQuickenStandard, ctx);
        EXPECT_EQ(text(f), bond + "Quicken Standard file cannot hold it, so none was written. Check the "
                                  "redemption table's entry for MAR 1990 issues.");
        choose_interface(f, kQuickenSpecial, ctx);
        EXPECT_EQ(text(f, false),
                  table_entry +
                      "Quicken Special file cannot hold it, so none was written. Check the table's entry.");
        choose_interface(f, kQifPrices, ctx);
        EXPECT_EQ(text(f).substr(0, bond.size() + 10), bond + "QIF Prices");
        choose_interface(f, kCsvPrices, ctx);
        EXPECT_EQ(text(f, false).substr(0, table_entry.size() + 10), table_entry + "CSV Prices");
    }
}

TEST_F(ExportFixture, OnlySoldBondsGiveAnEmptyFile)
{
    Program q;
    q.bonds.append(make_bond("S1", 100, 1, 1990, 80.0f));
    ExportForm f = fresh_export_form(ctx);
    select_field(f, kSerial, true);
    EXPECT_EQ(text_of(f, q.bonds), "");
}

TEST_F(ExportFixture, TheFileIsWindows1252AndThePriceFilesUtf8)
{
    Program q;
    q.bonds.append(make_bond("CAF\xC3\x89", 100, 1, 1990));
    ExportForm f = fresh_export_form(ctx);
    select_field(f, kSerial, true);
    // É is two bytes in UTF-8, C3 89, and one byte, C9, in Windows-1252. The padding spaces of the
    // serial are not written.
    EXPECT_EQ(text_of(f, q.bonds), "CAF\xC9\r\n");
    choose_interface(f, kCsvPrices, ctx);
    set_symbol(f, false);
    // The fixture gives January 1990 no table value, and the $100 bond comes out at 50.00, half
    // its denomination.
    EXPECT_EQ(text_of(f, q.bonds),
              "date,amount,symbol,namespace,currency\r\n1995-12-01,50.00,CAF\xC3\x89,FUND,USD\r\n");
}

TEST(ExportOrder, IsTheExchangeSortOfTheReports)
{
    Program q;
    // The serials are X0 to X4, as size() is read before the bond is appended. The $50 bonds are 1
    // and 3, the $100 ones 0, 2 and 4, which the sort returns as 2, 0, 4.
    for (int denom : {100, 50, 100, 50, 100})
        q.bonds.append(make_bond("X" + std::to_string(q.bonds.size()), denom, 1, 1990));
    // The exchange sort leaves equal keys in its own order, not the input order.
    EXPECT_EQ(export_order(q.bonds, SortKey::Denom, Direction::Ascending), (std::vector<int>{1, 3, 2, 0, 4}));
    EXPECT_EQ(export_order(q.bonds, SortKey::Serial, Direction::Descending),
              (std::vector<int>{4, 3, 2, 1, 0}));

    // By issue month: the months of one year in their order, November after June (a key
    // without the month's leading zero would put "199011" before "19903").
    Program m;
    for (int month : {11, 3, 6})
        m.bonds.append(make_bond("M" + std::to_string(month), 100, month, 1990));
    EXPECT_EQ(export_order(m.bonds, SortKey::Month, Direction::Ascending), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(export_order(m.bonds, SortKey::Month, Direction::Descending), (std::vector<int>{0, 2, 1}));
}

// Settings such as a Custom form gives with denomination, serial and value checked in that order.
// A chosen sort, direction or delimiter is -1, a checked field or month 1.
ExportSettings sample_settings(std::string name)
{
    ExportSettings s;
    s.field = {1, 0, 1, 1, 0, 0};
    s.seq = {2, 0, 1, 3, 0, 0};
    s.sort_denom = -1;
    s.sort_des = -1;
    s.month = {0, 1, 0, 0, 0, 1};
    s.del3 = -1;
    s.spec1 = 0;
    s.file_name = std::move(name);
    s.date = 35034; // 1 December 1995
    s.interface_index = kCustom;
    s.symbol = 1;
    return s;
}

TEST(ExportSettingsFile, IsSeventyNineBytesAndTheName)
{
    const ExportSettings s = sample_settings("/home/ann/Bonds.exp1"); // 20 characters
    const std::vector<std::uint8_t> b = encode_export_settings(s);
    ASSERT_EQ(b.size(), 99u);
    auto word = [&](std::size_t at) { return le::get_i16(b.data() + at); };
    // 28 words of two bytes, so 56 bytes before the name: the checked fields come first, then
    // their places, and the last word is the name's length, 20.
    const std::vector<std::int16_t> head = {1,  0, 1,  1, 0, 0, 2, 0, 1, 3, 0, 0,  0, 0,
                                            -1, 0, -1, 0, 1, 0, 0, 0, 1, 0, 0, -1, 0, 20};
    for (std::size_t i = 0; i < head.size(); ++i)
        EXPECT_EQ(word(2 * i), head[i]) << "word at " << 2 * i;
    EXPECT_EQ(std::string(b.begin() + 56, b.begin() + 76), "/home/ann/Bonds.exp1"); // as typed
    // What follows the name moves with its length: here it starts at 56 + 20 = 76.
    EXPECT_EQ(word(76), 1);
    EXPECT_EQ(b[78], 'X');
    EXPECT_EQ(static_cast<std::int32_t>(le::get_u32(b.data() + 79)), 35034);
    EXPECT_EQ(word(83), 0);
    EXPECT_EQ(word(85), 0);
    EXPECT_EQ(word(87), 1);
    EXPECT_EQ(word(89), 1);
    for (std::size_t at = 91; at < 99; at += 2)
        EXPECT_EQ(word(at), 0);

    auto back = decode_export_settings(b);
    ASSERT_TRUE(back) << back.message();
    EXPECT_EQ(encode_export_settings(*back), b);
}

TEST(ExportSettingsFile, DamageIsRefusedWithItsPlace)
{
    std::vector<std::uint8_t> b = encode_export_settings(sample_settings("OUT.TXT"));
    auto cut = b;
    // The words before the name take 56 bytes, so 4 of the name's 7 are left.
    cut.resize(60);
    auto r = decode_export_settings(cut);
    ASSERT_FALSE(r);
    EXPECT_NE(r.message().find("the output file name"), std::string::npos) << r.message();
    auto bad_seq = b;
    // Byte 14 is word 7, the place of the second field. There are six fields, so 9 is no place.
    le::put_i16(bad_seq.data() + 14, 9);
    EXPECT_NE(decode_export_settings(bad_seq).message().find("byte offset 14"), std::string::npos);
    auto bad_iface = b;
    // The name OUT.TXT ends at 56 + 7 = 63; a word, the X and the four-byte date take 7 more
    // bytes, so the interface word is at 70.
    le::put_i16(bad_iface.data() + 63 + 7, 7);
    EXPECT_FALSE(decode_export_settings(bad_iface));
}

TEST_F(ExportFixture, SettingsComeBackAsTheyWereSaved)
{
    test::TempDir dir;
    const auto file = dir / kExportSettingsFileName;
    // Two levels: the outer result tells whether the reading worked, the inner whether there was a
    // file. An absent file is no failure.
    ASSERT_TRUE(load_export_settings(file));
    EXPECT_FALSE(load_export_settings(file)->has_value()); // absent: a fresh window

    ExportForm f = fresh_export_form(ctx);
    select_field(f, kDenomination, true);
    select_field(f, kSerial, true);
    select_field(f, kValue, true);
    f.direction = Direction::Descending;
    f.delimiter = Delimiter::Commas;
    set_month(f, 4, true, ctx);
    f.file_name = "Bonds.csv";
    f.date_text = "03/01/96";
    ASSERT_TRUE(save_export_settings(file, export_settings_of(f)));
    EXPECT_EQ(test::read_bytes(file).size(), 79u + 9u);

    auto loaded = load_export_settings(file);
    ASSERT_TRUE(loaded && loaded->has_value());
    ExportForm g = fresh_export_form(ctx);
    apply_export_settings(g, **loaded, ctx);
    EXPECT_EQ(g.field, f.field);
    EXPECT_EQ(g.seq, f.seq);
    EXPECT_EQ(g.field_count, 3);
    EXPECT_EQ(g.sort, SortKey::Denom);
    EXPECT_EQ(g.direction, Direction::Descending);
    EXPECT_EQ(g.delimiter, Delimiter::Commas);
    EXPECT_EQ(g.month, f.month);
    EXPECT_EQ(g.file_name, "Bonds.csv");
    EXPECT_EQ(g.date_text, "03/01/96");

    // A shorter save writes over the start and leaves the rest, which no reader reaches.
    f.file_name = "a";
    ASSERT_TRUE(save_export_settings(file, export_settings_of(f)));
    // The new text is 79 + 1 = 80 bytes, but the file keeps its 88. The stored name length, 1,
    // tells the reader where the name stops.
    EXPECT_EQ(test::read_bytes(file).size(), 88u);
    EXPECT_EQ((*load_export_settings(file))->file_name, "a");

    // A Quicken interface applies its presets over what the file holds.
    ExportSettings s = sample_settings("x");
    s.interface_index = kQuickenStandard;
    s.symbol = 0;
    ExportForm h = fresh_export_form(ctx);
    apply_export_settings(h, s, ctx);
    EXPECT_EQ(h.seq, (std::array<int, 6>{1, 0, 0, 2, 0, 3}));
    EXPECT_EQ(h.month, (std::array<bool, 6>{false, true, false, false, false, false}));
    EXPECT_FALSE(h.symbol); // set after the presets
}

TEST(ExportDate, TypedDatesAndStoredDayNumbers)
{
    // Both separators, one- and two-digit months and days, and two- and four-digit years are read;
    // 95 becomes 1995 and 00 becomes 2000.
    EXPECT_EQ(parse_date_text("12/01/95"), (Date{1995, 12, 1}));
    EXPECT_EQ(parse_date_text("4/1/2005"), (Date{2005, 4, 1}));
    EXPECT_EQ(parse_date_text("04-01-00"), (Date{2000, 4, 1}));
    EXPECT_FALSE(parse_date_text("02/30/96"));
    EXPECT_FALSE(parse_date_text("soon"));
    EXPECT_EQ(date_text_of(day_number(Date{2000, 4, 1})), "04/01/00");

    ExportForm f;
    f.stored_date = 1234;
    // Text that is no date leaves the stored day number in force, so saving cannot replace it with
    // a made-up one.
    f.date_text = "not a date";
    EXPECT_EQ(export_settings_of(f).date, 1234); // kept
}

} // namespace
} // namespace ee::exchange
