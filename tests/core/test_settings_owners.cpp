#include "core/colours.h"
#include "core/owners.h"
#include "core/program.h"
#include "core/settings.h"

#include "tests/support/builders.h"
#include "tests/support/bytes.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

using namespace ee;
using ee::test::Bytes;
using ee::test::ByteWriter;
using ee::test::make_owner;
using ee::test::TempDir;

namespace {

// The settings file a first run writes, byte by byte.
Bytes first_run_settings_bytes()
{
    // 61 bytes in all, a length the tests below rely on. Colours are stored as red, green, blue
    // and zero. The default bond file has its count in field 15, but its text would come after
    // field 20; with a count of 0 nothing follows.
    return ByteWriter{}
        .raw({0, 0, 0, 0, 0, 0, 0, 0}) // fields 1-4
        .raw({0, 0})                   // 5: bond report file, empty
        .raw({0, 0})                   // 6: sold report file, empty
        .raw({7, 0})
        .text("Courier")               // 7
        .raw({8, 0})                   // 8: size 8
        .raw({0, 0, 0, 0})             // 9
        .raw({0, 0})                   // 10
        .raw({0x00, 0xFF, 0xFF, 0x00}) // 11: Lt Cyan
        .raw({0, 0, 0, 0})             // 12: Black
        .raw({0, 0, 0, 0})             // 13, 14
        .raw({0, 0})                   // 15: default bond file length 0
        .raw({0, 0})                   // 16
        .raw({0, 0, 0, 0})             // 17
        .raw({0xFF, 0x00, 0x00, 0x00}) // 18: Lt Red
        .raw({0, 0, 0, 0, 0, 0, 0, 0}) // 19, 20
        .out;
}

// A settings file with a value in every field, including the ones nothing reads.
Bytes full_settings_bytes(int f16, int f19)
{
    // Fields 16, 19 and 20 are parameters so that the same layout serves as input, with values in
    // them, and as expected output, with zeros. The result must pass through fix_courier before
    // use: the one extra letter would shift every later field by a byte.
    return ByteWriter{}
        .raw({0x07, 0x00}) // 1: spare option word 7
        .raw({0x01, 0x00}) // 2: totals include price 1
        .raw({0x01, 0x00}) // 3: descending
        .raw({0x03, 0x00}) // 4: by owner
        .raw({0x0B, 0x00})
        .text("C:\\BOND.ASC") // 5
        .raw({0x00, 0x00})    // 6: empty
        .raw({0x0A, 0x00})
        .text("Courier New")           // 7 (10 bytes are read: "Courier Ne")
        .raw({0x0A, 0x00})             // 8: 10
        .raw({0x78, 0x56, 0x34, 0x12}) // 9: reserved, kept
        .raw({0x01, 0x00})             // 10
        .raw({0x80, 0x80, 0x80, 0x00}) // 11: Gray
        .raw({0xFF, 0xFF, 0xFF, 0x00}) // 12: Bright White
        .raw({0x01, 0x00})             // 13
        .raw({0x01, 0x00})             // 14
        .raw({0x0A, 0x00})             // 15
        .raw({f16, 0x00})              // 16
        .raw({0xB6, 0xB1, 0x00, 0x00}) // 17: day 45494
        .raw({0x00, 0x80, 0x00, 0x00}) // 18: Green
        .raw({f19, 0, 0, 0})           // 19
        .raw({0, 0, 0, f19})           // 20
        .text("FAMILY.BND")            // 21
        .out;
}

Bytes fix_courier(Bytes b)
{
    // full_settings_bytes spells "Courier New" after a count of 10; drop the eleventh byte so
    // the fixture is a well-formed file.
    static const std::string probe = "Courier New";
    // The text has to be present in the bytes given. Position 10 from its start is the final w, so
    // the count of 10 and the text agree afterwards.
    auto it = std::search(b.begin(), b.end(), probe.begin(), probe.end());
    b.erase(it + 10);
    return b;
}

TEST(SettingsFile, FirstRunWritesTheDefaults)
{
    TempDir dir;
    Settings s;
    // With no file to read, loading has to replace whatever the caller's Settings held, not merge
    // into it.
    s.sort_sequence = 3; // must be replaced
    ASSERT_TRUE(load_settings(dir / "eevault.usr", s));
    EXPECT_EQ(test::read_bytes(dir / "eevault.usr"), first_run_settings_bytes());
    EXPECT_EQ(s.printer_font_name, "Courier");
    EXPECT_EQ(s.printer_font_size, 8);
    EXPECT_EQ(s.grid_back_color, kLtCyan);
    EXPECT_EQ(s.grid_fore_color, kBlack);
    EXPECT_EQ(s.label_color, kLtRed);
    EXPECT_EQ(s.sort_sequence, 0);
    EXPECT_EQ(s.spare_option_word, 0);
    EXPECT_EQ(s.default_bond_file, "");

    // The defaults in memory and the file of a first run must agree byte for byte.
    EXPECT_EQ(encode_settings(default_settings()), first_run_settings_bytes());
}

// A file of length zero is treated like a missing one: the defaults are written into it and
// loaded.
TEST(SettingsFile, AnEmptyFileIsAFirstRun)
{
    TempDir dir;
    test::write_bytes(dir / "eevault.usr", {});
    Settings s;
    ASSERT_TRUE(load_settings(dir / "eevault.usr", s));
    EXPECT_EQ(test::read_bytes(dir / "eevault.usr"), first_run_settings_bytes());
}

TEST(SettingsFile, ReadsEveryFieldAndWritesTheKeptOnesBack)
{
    // Non-zero values for the three dropped fields show that they are accepted on reading and
    // cleared on writing.
    Bytes in = fix_courier(full_settings_bytes(0x55, 0x66));
    auto r = decode_settings(in);
    ASSERT_TRUE(r) << r.message();
    const Settings &s = *r;
    EXPECT_EQ(s.spare_option_word, 7);
    EXPECT_EQ(s.totals_include_price, 1);
    EXPECT_EQ(s.sort_descending, 1);
    EXPECT_EQ(s.sort_sequence, 3);
    EXPECT_EQ(s.bond_report_file, "C:\\BOND.ASC");
    EXPECT_EQ(s.sold_report_file, "");
    // The count decides the length, so the name is ten letters long here.
    EXPECT_EQ(s.printer_font_name, "Courier Ne");
    EXPECT_EQ(s.printer_font_size, 10);
    // Nothing interprets this value, but it has to survive a load and a save; the bytes 78 56 34
    // 12 are the little-endian form.
    EXPECT_EQ(s.reserved_9, 0x12345678);
    EXPECT_EQ(s.owner_info, 1);
    EXPECT_EQ(s.grid_back_color, 0x808080u);
    EXPECT_EQ(s.grid_fore_color, 0xFFFFFFu);
    EXPECT_EQ(s.show_purchase_price, 1);
    EXPECT_EQ(s.auto_advance, 1);
    // B6 B1 is 0xB1B6, or 45494.
    EXPECT_EQ(s.last_backup_date, 45494);
    EXPECT_EQ(s.label_color, 0x008000u);
    EXPECT_EQ(s.default_bond_file, "FAMILY.BND");
    // Fields 16, 19 and 20 are written as 0; everything else as read.
    EXPECT_EQ(encode_settings(s), fix_courier(full_settings_bytes(0, 0)));
}

// Saving does not shorten the file, so old bytes after the end are normal. Here field 15 counts 0
// bytes, and "old" must not be taken for a bond file name.
TEST(SettingsFile, BytesAfterTheLastFieldAreIgnored)
{
    Bytes in = first_run_settings_bytes();
    in.insert(in.end(), {'o', 'l', 'd'});
    auto r = decode_settings(in);
    ASSERT_TRUE(r) << r.message();
    EXPECT_EQ(r->default_bond_file, "");
}

TEST(SettingsFile, ALongerNameAppendsAfterField20)
{
    TempDir dir;
    auto path = dir / "eevault.usr";
    Settings s;
    ASSERT_TRUE(load_settings(path, s));
    ASSERT_EQ(test::read_bytes(path).size(), 61u);
    s.default_bond_file = "FAMILY.BND";
    ASSERT_TRUE(save_settings(path, s));
    Bytes expected = first_run_settings_bytes();
    // Those lengths sum to 41, the low byte of the count. The text itself goes to the end, after
    // byte 61, so nothing between the two moves.
    expected[41] = 10; // field 15 sits after 8 + 2 + 2 + 9 + 2 + 4 + 2 + 4 + 4 + 2 + 2 bytes
    ByteWriter tail;
    tail.text("FAMILY.BND");
    expected.insert(expected.end(), tail.out.begin(), tail.out.end());
    EXPECT_EQ(test::read_bytes(path), expected);
    Settings back;
    ASSERT_TRUE(load_settings(path, back));
    EXPECT_EQ(back.default_bond_file, "FAMILY.BND");
}

// The first save makes 61 + 12 = 73 bytes. The second needs 59 + 5 = 64, as Arial is two letters
// shorter than Courier, and so nine old bytes stay behind it.
TEST(SettingsFile, AShorterTextLeavesOldBytesThatTheNextLoadIgnores)
{
    TempDir dir;
    auto path = dir / "eevault.usr";
    Settings s = default_settings();
    s.default_bond_file = "LONGNAME.BND";
    ASSERT_TRUE(save_settings(path, s));
    const Bytes long_file = test::read_bytes(path);
    s.default_bond_file = "A.BND";
    s.printer_font_name = "Arial";
    ASSERT_TRUE(save_settings(path, s));
    Bytes now = test::read_bytes(path);
    EXPECT_EQ(now.size(), long_file.size()) << "the file is rewritten in place, not truncated";
    Bytes content = encode_settings(s);
    ASSERT_LT(content.size(), now.size());
    EXPECT_TRUE(std::equal(content.begin(), content.end(), now.begin()));
    // Compares the tail with the same positions of the earlier file, which shows it was left
    // untouched and not filled with blanks or zeros.
    EXPECT_TRUE(std::equal(now.begin() + static_cast<long>(content.size()), now.end(),
                           long_file.begin() + static_cast<long>(content.size())))
        << "the old bytes stay after the new end";
    Settings back;
    ASSERT_TRUE(load_settings(path, back));
    EXPECT_EQ(back.default_bond_file, "A.BND");
    EXPECT_EQ(back.printer_font_name, "Arial");
}

// The check for new values at start-up lives in a block after field 21, which the file's
// layout and every reader of it never reach: the fields before it are the same bytes with
// the check on or off, and a file of the defaults has no block at all.
TEST(SettingsFile, NewerSettingsLiveInABlockReadersOfTheLayoutNeverReach)
{
    Settings s = default_settings();
    s.default_bond_file = "FAMILY.BND";
    const Bytes without = encode_settings(s);
    s.look_for_new_values = 1;
    const Bytes with = encode_settings(s);
    ASSERT_EQ(with.size(), without.size() + 10);
    EXPECT_TRUE(std::equal(without.begin(), without.end(), with.begin()));
    const Bytes block(with.begin() + static_cast<long>(without.size()), with.end());
    // The mark, one field, its value 1, the check: 0xFFFF less the sum of count and field.
    EXPECT_EQ(block, (Bytes{0x00, 'E', 'V', 'X', 1, 0, 1, 0, 0xFD, 0xFF}));
    auto on = decode_settings(with);
    ASSERT_TRUE(on) << on.message();
    EXPECT_EQ(on->look_for_new_values, 1);
    EXPECT_EQ(on->default_bond_file, "FAMILY.BND");
    // What a reader of the layout alone takes from the file: the same fields, the check off.
    auto layout_only = decode_settings(without);
    ASSERT_TRUE(layout_only);
    EXPECT_EQ(layout_only->look_for_new_values, 0);

    // A block that is not whole or not right is no block.
    for (std::size_t cut : {std::size_t{1}, std::size_t{3}}) {
        Bytes damaged = with;
        damaged.resize(damaged.size() - cut);
        EXPECT_EQ(decode_settings(damaged)->look_for_new_values, 0) << cut;
    }
    Bytes wrong_check = with;
    wrong_check[wrong_check.size() - 4] = 2; // the field, not matched by the check
    EXPECT_EQ(decode_settings(wrong_check)->look_for_new_values, 0);
}

// The file is rewritten in place without truncating it, so a block a save left behind must
// not read back after the check is turned off, nor stale bytes of a longer name read as one.
TEST(SettingsFile, TheBlockFollowsEverySaveOfTheFile)
{
    TempDir dir;
    const auto path = dir / "eevault.usr";
    Settings s = default_settings();
    s.default_bond_file = "FAMILY.BND";
    s.look_for_new_values = 1;
    ASSERT_TRUE(save_settings(path, s));
    s.look_for_new_values = 0;
    ASSERT_TRUE(save_settings(path, s));
    Settings back;
    ASSERT_TRUE(load_settings(path, back));
    EXPECT_EQ(back.look_for_new_values, 0) << "turned off, it stays off";

    // An older program's save of the same record keeps the block after it, and the check.
    s.look_for_new_values = 1;
    ASSERT_TRUE(save_settings(path, s));
    s.look_for_new_values = 0;
    const Bytes older = encode_settings(s); // what a writer of the layout alone writes
    Bytes file = test::read_bytes(path);
    std::copy(older.begin(), older.end(), file.begin());
    test::write_bytes(path, file);
    ASSERT_TRUE(load_settings(path, back));
    EXPECT_EQ(back.look_for_new_values, 1);

    // A shorter name moves the record's end into what the old name and block leave.
    s.look_for_new_values = 0;
    s.default_bond_file = "A.BND";
    ASSERT_TRUE(save_settings(path, s));
    ASSERT_TRUE(load_settings(path, back));
    EXPECT_EQ(back.default_bond_file, "A.BND");
    EXPECT_EQ(back.look_for_new_values, 0);
}

// The pair of colours stored, and the pair expected after loading.
struct ColourCase {
    std::uint32_t back, fore;
    std::uint32_t want_back, want_fore;
};

class GridColours : public ::testing::TestWithParam<ColourCase> {};

// Only the pair is replaced, since black text on black cannot be read. Black on its own is kept,
// as background or as text.
TEST_P(GridColours, BlackOnBlackIsRepaired)
{
    const ColourCase &c = GetParam();
    Settings s = default_settings();
    s.grid_back_color = c.back;
    s.grid_fore_color = c.fore;
    auto r = decode_settings(encode_settings(s));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->grid_back_color, c.want_back);
    EXPECT_EQ(r->grid_fore_color, c.want_fore);
}

INSTANTIATE_TEST_SUITE_P(Colours, GridColours,
                         ::testing::Values(ColourCase{kBlack, kBlack, kLtCyan, kBlack},
                                           ColourCase{kBlack, 0xFFFFFF, kBlack, 0xFFFFFF},
                                           ColourCase{0xC0C0C0, kBlack, 0xC0C0C0, kBlack}));

// The text colour is black already, so clearing the two non-zero bytes of field 11 is enough.
// Nothing here encodes a Settings, which shows that the repair is made on loading.
TEST(SettingsFile, BlackOnBlackOnDiskLoadsAsLtCyanOnBlack)
{
    TempDir dir;
    Bytes b = first_run_settings_bytes();
    b[30] = 0; // field 11 (bytes 29-32), Lt Cyan -> Black
    b[31] = 0;
    test::write_bytes(dir / "eevault.usr", b);
    Settings s;
    ASSERT_TRUE(load_settings(dir / "eevault.usr", s));
    EXPECT_EQ(s.grid_back_color, kLtCyan);
    EXPECT_EQ(s.grid_fore_color, kBlack);
}

TEST(SettingsFile, TextsAreWindows1252OnDisk)
{
    TempDir dir;
    auto path = dir / "eevault.usr";
    Settings s = default_settings();
    s.default_bond_file = "Jos\u00E9.BND";
    ASSERT_TRUE(save_settings(path, s));
    Bytes b = test::read_bytes(path);
    // The name is 8 bytes in Windows-1252 and 9 in UTF-8, where the accented letter takes two.
    ASSERT_EQ(b.size(), 61u + 8);
    EXPECT_EQ(b[41], 8) << "the count is of bytes in the file, not of UTF-8 bytes";
    // The text starts at offset 61, and the accented letter is its fourth byte.
    EXPECT_EQ(b[61 + 3], 0xE9);
    Settings back;
    ASSERT_TRUE(load_settings(path, back));
    EXPECT_EQ(back.default_bond_file, "Jos\u00E9.BND");
}

// A two-byte owner count, then for each owner: counted name, 11-byte number, counted address and
// city, 2-byte state, 10-byte zip, 1-byte kind, counted second name and 11-byte second number. The
// fixed fields have no count, so they must be padded to full width or everything after them
// shifts.
Bytes two_owner_bytes()
{
    return ByteWriter{}
        .raw({2, 0})
        .raw({4, 0})
        .text("Jos\xE9")
        .text("123-45-6789")
        .raw({8, 0})
        .text("1 Elm St")
        .raw({6, 0})
        .text("Dayton")
        .text("OH")
        .text("45402     ")
        .text("1")
        .raw({5, 0})
        .text("Maria")
        .text("987-65-4321")
        // second owner: short texts and blank fixed fields
        .raw({3, 0})
        .text("Ann")
        .text("           ")
        .raw({0, 0})
        .raw({0, 0})
        .text("  ")
        .text("          ")
        .text("2")
        .raw({0, 0})
        .text("           ")
        .out;
}

TEST(OwnerFile, DecodesHandWrittenBytesAndEncodesThemBack)
{
    auto r = decode_owner_file(two_owner_bytes());
    ASSERT_TRUE(r) << r.message();
    const OwnerTable &t = *r;
    ASSERT_EQ(t.owner_count(), 2);
    // Two owners from the file plus the spare entry that decoding adds.
    ASSERT_EQ(t.owner.size(), 3u);
    EXPECT_EQ(t.owner[0].name, "Jos\u00E9");
    EXPECT_EQ(t.owner[0].ssn, "123-45-6789");
    EXPECT_EQ(t.owner[0].address, "1 Elm St");
    EXPECT_EQ(t.owner[0].city, "Dayton");
    EXPECT_EQ(t.owner[0].state, "OH");
    // Fixed fields keep their padding when read.
    EXPECT_EQ(t.owner[0].zip, "45402     ");
    EXPECT_EQ(t.owner[0].second_kind, "1");
    EXPECT_EQ(t.owner[0].second_name, "Maria");
    EXPECT_EQ(t.owner[0].second_ssn, "987-65-4321");
    EXPECT_EQ(t.owner[1].name, "Ann");
    EXPECT_EQ(t.owner[1].second_kind, "2");
    EXPECT_EQ(t.spare().name, "");
    EXPECT_EQ(encode_owner_file(t), two_owner_bytes());

    // Fixed fields shorter than their width are padded on the way out.
    OwnerTable u = test::owner_table({make_owner("Jos\u00E9", "123-45-6789", "1 Elm St", "Dayton", "OH",
                                                 "45402", "1", "Maria", "987-65-4321"),
                                      make_owner("Ann", "", "", "", "", "", "2", "", "")});
    EXPECT_EQ(encode_owner_file(u), two_owner_bytes());
}

// The missing file is created as a bare zero count. Loading it must shrink the five entries set up
// here to the single spare one.
TEST(OwnerFile, ZeroCountLoadsAsNoOwnersWithASpareEntry)
{
    TempDir dir;
    auto path = dir / "eevault.own";
    ASSERT_TRUE(create_owner_file_if_missing(path));
    EXPECT_EQ(test::read_bytes(path), (Bytes{0, 0}));
    OwnerTable t;
    t.owner.resize(5);
    ASSERT_TRUE(load_owner_file(path, t));
    EXPECT_EQ(t.owner_count(), 0);
    EXPECT_EQ(t.owner.size(), 1u);
    // With no owners, position 0 is the spare entry itself, so a bond coded "00" gets a blank
    // owner.
    EXPECT_EQ(&t.by_code("00"), &t.spare());

    // An existing file is left alone.
    test::write_bytes(path, two_owner_bytes());
    // Creating is skipped when the file exists; otherwise each start would wipe the owners.
    ASSERT_TRUE(create_owner_file_if_missing(path));
    EXPECT_EQ(test::read_bytes(path), two_owner_bytes());
}

TEST(OwnerFile, CodesNameOwnersByFilePosition)
{
    auto r = decode_owner_file(two_owner_bytes());
    ASSERT_TRUE(r);
    const OwnerTable &t = *r;
    EXPECT_EQ(t.by_code("00").name, "Jos\u00E9");
    EXPECT_EQ(t.by_code("01").name, "Ann");
    // A code is looked up by its numeric value: a blank code is owner 0.
    for (auto [code, owner] : std::initializer_list<std::pair<const char *, int>>{
             {"01", 1}, {" 1", 1}, {"1 ", 1}, {"00", 0}, {"  ", 0}, {"", 0}, {"ab", 0}, {"0x", 0}}) {
        EXPECT_EQ(t.index_of_code(code), owner) << '"' << code << '"';
        // Compares addresses, because two blank owners would be equal in content.
        EXPECT_EQ(&t.by_code(code), &t.owner[static_cast<std::size_t>(owner)]) << '"' << code << '"';
    }
    // With two owners the valid positions are 0 and 1. Code "02" would land on the spare's
    // position but still gives -1, and by_code turns each -1 into the spare entry.
    for (const char *none : {"02", "-1", "99"}) {
        EXPECT_EQ(t.index_of_code(none), -1) << none;
        EXPECT_EQ(&t.by_code(none), &t.spare()) << none;
    }
    EXPECT_EQ(owner_code(0), "00");
    EXPECT_EQ(owner_code(7), "07");
    EXPECT_EQ(owner_code(42), "42");
}

// The first save mixes a text that grows (the name, from 4 to 11 bytes) with one that shrinks, so
// the fields after them move. Saving also loads the table again from the file, so t shows what was
// stored.
TEST(OwnerFile, SaveRewritesInPlaceAndReloads)
{
    TempDir dir;
    auto path = dir / "eevault.own";
    test::write_bytes(path, two_owner_bytes());
    OwnerTable t;
    ASSERT_TRUE(load_owner_file(path, t));
    t.owner[0].address = "1 Elm"; // three bytes shorter
    t.owner[0].name = "Jos\u00E9 Garc\u00EDa";
    ASSERT_TRUE(save_owner_file(path, t));
    EXPECT_EQ(t.owner_count(), 2) << "reloaded after the save";
    EXPECT_EQ(t.owner[0].name, "Jos\u00E9 Garc\u00EDa");
    EXPECT_EQ(t.owner[0].address, "1 Elm");
    EXPECT_EQ(t.owner[1].name, "Ann");

    // Now drop to one owner with shorter texts: the old bytes stay, the load never reaches them.
    const Bytes before = test::read_bytes(path);
    // Removes the second owner but not the spare behind it. The count comes from the size of the
    // list, so one owner is written.
    t.owner.erase(t.owner.begin() + 1);
    t.owner[0].name = "Al";
    ASSERT_TRUE(save_owner_file(path, t));
    Bytes now = test::read_bytes(path);
    EXPECT_EQ(now.size(), before.size());
    Bytes content = encode_owner_file(t);
    EXPECT_TRUE(std::equal(now.begin() + static_cast<long>(content.size()), now.end(),
                           before.begin() + static_cast<long>(content.size())));
    EXPECT_EQ(t.owner_count(), 1);
    EXPECT_EQ(t.owner[0].name, "Al");
    EXPECT_EQ(t.spare().name, "");
}

TEST(OwnerFile, AddingAnOwnerUsesTheSpareEntry)
{
    TempDir dir;
    auto path = dir / "eevault.own";
    ASSERT_TRUE(create_owner_file_if_missing(path));
    OwnerTable t;
    ASSERT_TRUE(load_owner_file(path, t));
    // Filling the spare entry alone is not enough: the last element is never counted as an owner,
    // so the new blank entry after it is what makes this one get saved.
    t.owner.back() = make_owner("New", "111-22-3333", "", "", "ny", "", "1", "", "");
    t.owner.emplace_back();
    ASSERT_TRUE(save_owner_file(path, t));
    ASSERT_EQ(t.owner_count(), 1);
    EXPECT_EQ(t.owner[0].ssn, "111-22-3333");
    EXPECT_EQ(t.owner[0].state, "ny") << "upper case is the owner window's business";
}

} // namespace
