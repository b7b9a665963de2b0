/*
 * Pins the bond file format and the in-memory list loaded from it. Expected bytes are built field
 * by field, apart from the program's encoder, so that a mistake in the encoder cannot hide behind
 * the same mistake in the decoder. The file tests open a BondFile in a temporary directory, load
 * it into a BondList or write by record number, and then compare the raw bytes on disk. Record
 * numbers start at 1 and list indexes at 0, and the two drift apart as soon as a record is
 * skipped. A load has to come before bond_next_record is used as the place for a new record.
 */
#include "core/bond_file.h"
#include "core/program.h"

#include "tests/support/builders.h"
#include "tests/support/bytes.h"
#include "tests/support/faulty_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

using namespace ee;
using ee::test::bond_record;
using ee::test::Bytes;
using ee::test::ByteWriter;
using ee::test::TempDir;

namespace {

// One 49-byte record spelled out field by field: the integers little-endian, the floats as
// their four bytes.
struct RawBond {
    std::string serial15; // exactly 15 bytes, Windows-1252
    int denom;
    int issue_month;
    int issue_year;
    // Sale fields left at zero make an unsold bond.
    int sell_month = 0;
    int sell_year = 0;
    // The floats are given as bytes so that the expected file states its bit patterns itself and
    // does not take them from a conversion in the test.
    std::array<int, 4> price{};
    std::array<int, 4> interest{};
    char flag = 'N';
    std::string owner2 = "00";
};

// The widths add up to the record size: 15 for the serial, five integers of 2, two floats of 4, 1
// for the flag, 2 for the owner and 13 blanks make 49. A serial of any other length would shift
// every field after it, as nothing here pads or cuts it.
Bytes raw_record(const RawBond &r)
{
    ByteWriter w;
    w.text(r.serial15).i16(r.denom).i16(r.issue_month).i16(r.issue_year).i16(r.sell_month).i16(r.sell_year);
    for (int b : r.price)
        w.raw({b});
    for (int b : r.interest)
        w.raw({b});
    w.raw({r.flag});
    w.text(r.owner2);
    w.blanks(13);
    return w.out;
}

// The n-th argument becomes record n, starting at byte (n - 1) * 49.
Bytes file_of(std::initializer_list<RawBond> records)
{
    ByteWriter all;
    for (const auto &r : records)
        all.bytes(raw_record(r));
    return all.out;
}

RawBond unsold(std::string serial15, int denom, int m, int y)
{
    return RawBond{std::move(serial15), denom, m, y};
}

struct RecordCase {
    const char *name;
    Bytes bytes;
    BondRecord expected;
};

class BondRecordLayout : public ::testing::TestWithParam<RecordCase> {};

// The encoder is fed the expected record and not the one just decoded, so each direction is
// checked on its own.
TEST_P(BondRecordLayout, DecodesHandWrittenBytesAndEncodesThemBack)
{
    const RecordCase &c = GetParam();
    // The decoder gets a bare pointer and no length, so a short case has to stop here before it is
    // read past its end.
    ASSERT_EQ(c.bytes.size(), 49u);
    BondRecord r = decode_bond_record(c.bytes.data());
    EXPECT_EQ(r.serial_number, c.expected.serial_number);
    EXPECT_EQ(r.denomination, c.expected.denomination);
    EXPECT_EQ(r.issue_month, c.expected.issue_month);
    EXPECT_EQ(r.issue_year, c.expected.issue_year);
    EXPECT_EQ(r.sell_month, c.expected.sell_month);
    EXPECT_EQ(r.sell_year, c.expected.sell_year);
    // Exact comparison works because both sides hold the same float: the bytes 66 66 86 42, lowest
    // first, are the bit pattern of 67.2f.
    EXPECT_EQ(r.sell_price, c.expected.sell_price);
    EXPECT_EQ(r.sell_interest, c.expected.sell_interest);
    EXPECT_EQ(r.status_flag, c.expected.status_flag);
    EXPECT_EQ(r.owner_code, c.expected.owner_code);

    BondBytes out = encode_bond_record(c.expected);
    EXPECT_EQ(Bytes(out.begin(), out.end()), c.bytes);
}

// Integers are stored low byte first: C6 07 is 0x07C6, or 1990, and 10 27 is 0x2710, or 10000. The
// Windows-1252 serial is split into two literals because a hex escape takes in all the hex digits
// that follow it, and the digits of the serial would join the 0x80. The serial's width counts
// bytes on disk, where É and the euro sign take one each. The closing lambda turns the case name
// into the test name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Records, BondRecordLayout,
    ::testing::Values(
        // Sold $100 bond, May 1990, cashed March 1995 for 67.20 with 17.20 interest, owner 01.
        RecordCase{"Sold",
                   ByteWriter{}
                       .text("Q123456789EE   ")
                       .raw({0x64, 0x00, 0x05, 0x00, 0xC6, 0x07, 0x03, 0x00, 0xCB, 0x07})
                       .raw({0x66, 0x66, 0x86, 0x42, 0x9A, 0x99, 0x89, 0x41})
                       .text("N01")
                       .blanks(13)
                       .out,
                   test::sold(bond_record("Q123456789EE   ", 100, 5, 1990, "01"), 3, 1995, 67.2f, 17.2f)},
        // Deleted $10000 bond (serial lowered on delete), unsold, owner 00.
        RecordCase{"Deleted",
                   ByteWriter{}
                       .text("d000000001ee   ")
                       .raw({0x10, 0x27, 0x0C, 0x00, 0xD0, 0x07, 0x00, 0x00, 0x00, 0x00})
                       .raw({0, 0, 0, 0, 0, 0, 0, 0})
                       .text("D00")
                       .blanks(13)
                       .out,
                   test::flagged(bond_record("d000000001ee   ", 10000, 12, 2000), 'D')},
        // Windows-1252 in the serial: 0xC9 is É, 0x80 the euro sign; a full 15-byte serial.
        RecordCase{"Latin1Serial",
                   ByteWriter{}
                       .text("\xC9\x80"
                             "1234567890123")
                       .raw({0x32, 0x00, 0x01, 0x00, 0xBC, 0x07, 0x00, 0x00, 0x00, 0x00})
                       .raw({0, 0, 0, 0, 0, 0, 0, 0})
                       .text("N99")
                       .blanks(13)
                       .out,
                   bond_record("\u00C9\u20AC1234567890123", 50, 1, 1980, "99")}),
    [](const auto &info) { return std::string(info.param.name); });

// A decoded record does not carry the reserved bytes, so a read followed by a write loses them.
// Marking a record deleted has to keep them and is tested separately below.
TEST(BondRecord, ReservedBytesAreWrittenAsBlanksWhateverWasRead)
{
    Bytes b = raw_record(unsold("A              ", 50, 1, 1990));
    std::memset(b.data() + bond_layout::reserved.offset, 'x', bond_layout::reserved.width);
    BondRecord r = decode_bond_record(b.data());
    BondBytes out = encode_bond_record(r);
    // The loop runs to the end of the record, as the reserved bytes are its last field: 36 to 48.
    for (int i = bond_layout::reserved.offset; i < kBondRecordSize; ++i)
        EXPECT_EQ(out[static_cast<std::size_t>(i)], ' ') << "byte " << i;
}

TEST(BondRecord, ShortSerialIsBlankPaddedAndLongOneCut)
{
    BondRecord r = bond_record("AB", 50, 1, 1990);
    BondBytes out = encode_bond_record(r);
    EXPECT_EQ(std::string(out.begin(), out.begin() + kSerialWidth), "AB             ");
    // 17 characters, two more than the field holds; the last two are dropped.
    r.serial_number = "12345678901234567";
    out = encode_bond_record(r);
    EXPECT_EQ(std::string(out.begin(), out.begin() + kSerialWidth), "123456789012345");
    // 0x32 is 50, the low byte of the denomination, which starts right behind the serial.
    EXPECT_EQ(out[bond_layout::denomination.offset], 0x32) << "the serial must not run into the denomination";
}

struct LoadCase {
    const char *name;
    Bytes file;
    // Places in the file of the records that were loaded, in list order; skipped records leave
    // gaps.
    std::vector<int> record_nos;
    // Index of the last element, so one less than the number of loaded bonds and -1 for an empty
    // list.
    int bond_last;
    // 0 when at least one bond was loaded, otherwise -1.
    int bond_current;
    // One more than the whole records in the file, skipped ones included. Counting only the loaded
    // bonds would make the next write land on an existing record.
    int bond_next_record;
    // The whole records in the file plus 100, again with the skipped ones.
    int bond_capacity;
    // Taken from the unsold bond with the latest issue date; 1980, 1 and 50 stand when there is
    // none.
    int latest_year, latest_month, latest_denom;
};

class BondLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(BondLoad, SetsListAndGlobals)
{
    const LoadCase &c = GetParam();
    TempDir dir;
    test::write_bytes(dir / "T.BND", c.file);
    auto f = BondFile::open(dir / "T.BND");
    ASSERT_TRUE(f) << f.message();
    BondList list;
    // f is a result around a pointer, so it takes two dereferences to reach the file, and only
    // after the check that the open succeeded.
    auto st = load_bond_file(**f, list);
    ASSERT_TRUE(st) << st.message();
    std::vector<int> nos;
    for (const Bond &b : list.all())
        nos.push_back(b.record_no);
    EXPECT_EQ(nos, c.record_nos);
    EXPECT_EQ(list.bond_last, c.bond_last);
    EXPECT_EQ(list.bond_current, c.bond_current);
    EXPECT_EQ(list.bond_next_record, c.bond_next_record);
    EXPECT_EQ(list.bond_capacity, c.bond_capacity);
    EXPECT_EQ(list.latest_issue_year, c.latest_year);
    EXPECT_EQ(list.latest_issue_month, c.latest_month);
    EXPECT_EQ(list.latest_denom, c.latest_denom);
}

// Sold in March 1995; the bytes are the floats 67.2 and 17.2.
RawBond sold(std::string serial15, int denom, int m, int y)
{
    RawBond r{std::move(serial15), denom, m, y, 3, 1995, {0x66, 0x66, 0x86, 0x42}, {0x9A, 0x99, 0x89, 0x41}};
    return r;
}

RawBond flagged(RawBond r, char flag)
{
    r.flag = flag;
    return r;
}

Bytes with_tail(Bytes b, int extra)
{
    b.insert(b.end(), static_cast<std::size_t>(extra), 'z');
    return b;
}

// In the first case record 2 of three is deleted: the list holds records 1 and 3, bond_last is 1,
// yet the next record is 4 and the capacity 103. The deleted bond's 1999 does not count as the
// latest date. With a tail, 2 * 49 + 20 = 118 bytes still make two whole records, and 48 bytes
// make none. Flags are matched exactly, so a small n is not a live bond.
INSTANTIATE_TEST_SUITE_P(
    Files, BondLoad,
    ::testing::Values(
        LoadCase{"DeletedRecordSkipped",
                 file_of({unsold("A1             ", 50, 1, 1990),
                          flagged(unsold("a2             ", 100, 6, 1999), 'D'),
                          unsold("A3             ", 75, 2, 1991)}),
                 {1, 3},
                 1,
                 0,
                 4,
                 103,
                 1991,
                 2,
                 75},
        LoadCase{"AllSoldKeepsLatestDefaults",
                 file_of({sold("S1             ", 100, 5, 1990), sold("S2             ", 200, 7, 1992)}),
                 {1, 2},
                 1,
                 0,
                 3,
                 102,
                 1980,
                 1,
                 50},
        LoadCase{"EqualLatestDatesKeepTheFirst",
                 file_of({unsold("E1             ", 200, 4, 1993), unsold("E2             ", 500, 4, 1993),
                          unsold("E3             ", 1000, 3, 1993)}),
                 {1, 2, 3},
                 2,
                 0,
                 4,
                 103,
                 1993,
                 4,
                 200},
        LoadCase{"SoldBondNeverLatest",
                 file_of({unsold("U1             ", 50, 1, 1990), sold("S1             ", 5000, 11, 1994)}),
                 {1, 2},
                 1,
                 0,
                 3,
                 102,
                 1990,
                 1,
                 50},
        LoadCase{"EmptyFile", {}, {}, -1, -1, 1, 100, 1980, 1, 50},
        LoadCase{"PartialTrailingRecordIgnored",
                 with_tail(file_of({unsold("P1             ", 50, 1, 1990),
                                    unsold("P2             ", 50, 2, 1990)}),
                           20),
                 {1, 2},
                 1,
                 0,
                 3,
                 102,
                 1990,
                 2,
                 50},
        LoadCase{"OnlyAPartialRecord", with_tail({}, 48), {}, -1, -1, 1, 100, 1980, 1, 50},
        LoadCase{"OtherFlagsSkipped",
                 file_of({flagged(unsold("X1             ", 50, 1, 1990), 'X'),
                          flagged(unsold("X2             ", 50, 1, 1990), 'n'),
                          flagged(unsold("X3             ", 50, 1, 1990), ' '),
                          unsold("OK             ", 50, 9, 1996),
                          flagged(unsold("X5             ", 50, 12, 1999), '\0')}),
                 {4},
                 0,
                 0,
                 6,
                 105,
                 1996,
                 9,
                 50},
        // A live record whose denomination is the list's mark of a deleted bond could not be
        // told from one; it is skipped like a record of another flag (found by fuzzing).
        LoadCase{"DenominationOfTheDeletionMarkSkipped",
                 file_of({unsold("M1             ", kDeletedDenom, 1, 1990),
                          unsold("M2             ", 50, 3, 1991)}),
                 {2},
                 0,
                 0,
                 3,
                 102,
                 1991,
                 3,
                 50},
        LoadCase{"OnlyDeletedRecords",
                 file_of({flagged(unsold("d1             ", 50, 1, 1990), 'D')}),
                 {},
                 -1,
                 -1,
                 2,
                 101,
                 1980,
                 1,
                 50}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BondLoad, KeepsSerialBlanksAndReadsEveryField)
{
    TempDir dir;
    RawBond r = sold("Q123           ", 100, 5, 1990);
    r.owner2 = "07";
    test::write_bytes(dir / "T.BND", file_of({r}));
    auto f = BondFile::open(dir / "T.BND");
    ASSERT_TRUE(f);
    BondList list;
    ASSERT_TRUE(load_bond_file(**f, list));
    ASSERT_EQ(list.size(), 1);
    const Bond &b = list[0];
    // The list keeps the serial padded as on disk; its lookups ignore the trailing blanks.
    EXPECT_EQ(b.serial, "Q123           ");
    EXPECT_EQ(b.denom, 100);
    EXPECT_EQ(b.issue_month, 5);
    EXPECT_EQ(b.issue_year, 1990);
    EXPECT_EQ(b.sell_month, 3);
    EXPECT_EQ(b.sell_year, 1995);
    EXPECT_EQ(b.sell_price, 67.2f);
    EXPECT_EQ(b.sell_interest, 17.2f);
    EXPECT_EQ(b.owner, "07");
    EXPECT_TRUE(b.live_sold());
}

TEST(BondLoad, ReloadStartsFromAnEmptyList)
{
    TempDir dir;
    test::write_bytes(dir / "T.BND", file_of({unsold("A              ", 50, 1, 1990)}));
    auto f = BondFile::open(dir / "T.BND");
    ASSERT_TRUE(f);
    BondList list;
    Bond extra;
    extra.serial = "OLD";
    list.append(extra);
    // The load has to clear the serial index along with the elements, or OLD would still count as
    // taken.
    ASSERT_TRUE(load_bond_file(**f, list));
    EXPECT_EQ(list.size(), 1);
    EXPECT_FALSE(list.serial_in_use("OLD"));
    EXPECT_TRUE(list.serial_in_use("A"));
}

TEST(BondFileWrite, PutsTheRecordAtItsPlaceStraightToTheFile)
{
    TempDir dir;
    // Opening a name that does not exist creates an empty file.
    auto f = BondFile::open(dir / "NEW.BND");
    ASSERT_TRUE(f) << f.message();
    EXPECT_TRUE(std::filesystem::exists(dir / "NEW.BND"));
    EXPECT_EQ(*(*f)->size(), 0);

    BondRecord r = bond_record("W1", 200, 6, 1994, "02");
    // Record n goes to byte (n - 1) * 49, so the two writes give 98 bytes.
    ASSERT_TRUE((*f)->write(1, r));
    r.serial_number = "W2";
    ASSERT_TRUE((*f)->write(2, r));
    // Read through a separate descriptor, without closing or syncing: the bytes must
    // already be with the system.
    Bytes on_disk = test::read_bytes(dir / "NEW.BND");
    ASSERT_EQ(on_disk.size(), 2u * kBondRecordSize);
    Bytes expected =
        file_of({RawBond{"W1             ", 200, 6, 1994, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, 'N', "02"},
                 RawBond{"W2             ", 200, 6, 1994, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, 'N', "02"}});
    EXPECT_EQ(on_disk, expected);

    BondRecord back;
    ASSERT_TRUE((*f)->read(2, back));
    EXPECT_EQ(back.serial_number, "W2             ");
    // A read past the last record is reported as a failure and not as a blank record.
    EXPECT_FALSE((*f)->read(3, back)) << "record 3 does not exist";
}

TEST(BondFileWrite, RefusesRecordNumbersPast32767AndWritesNothing)
{
    TempDir dir;
    auto f = BondFile::open(dir / "FULL.BND");
    ASSERT_TRUE(f);
    BondRecord r = bond_record("Z", 50, 1, 1990);
    // Writing the highest record number into an empty file stretches it to its full 32767 * 49 =
    // 1605583 bytes; the gap before the record is filled with zeros.
    ASSERT_TRUE((*f)->write(kMaxBondRecords, r));
    const Bytes before = test::read_bytes(dir / "FULL.BND");
    EXPECT_EQ(before.size(), static_cast<std::size_t>(kMaxBondRecords) * kBondRecordSize);
    // Numbers below 1 are refused like those above the limit, because records are counted from 1.
    for (int n : {kMaxBondRecords + 1, 40000, 0, -1}) {
        auto st = (*f)->write(n, r);
        EXPECT_FALSE(st) << n;
    }
    EXPECT_EQ(test::read_bytes(dir / "FULL.BND"), before);
    auto st = (*f)->write(kMaxBondRecords + 1, r);
    EXPECT_NE(st.message().find("32767"), std::string::npos) << st.message();
}

TEST(BondFileWrite, APartialTailIsKeptAndNoRecordIsAddedOverIt)
{
    TempDir dir;
    // 70 bytes: one whole record and 21 more.
    const auto bytes = with_tail(file_of({unsold("A              ", 50, 1, 1990)}), 21);
    test::write_bytes(dir / "T.BND", bytes);
    auto f = BondFile::open(dir / "T.BND");
    ASSERT_TRUE(f);
    BondList list;
    ASSERT_TRUE(load_bond_file(**f, list));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ((*f)->partial_tail(), 21);
    // The next record is 2, whose place starts at byte 49, exactly where the 21 stray bytes lie.
    // Writing it would overwrite them, so the write is refused and the message gives their number.
    auto st = (*f)->write(list.bond_next_record, bond_record("B", 75, 2, 1991));
    EXPECT_EQ(st.message(), "No bond can be added to T.BND: its last 21 bytes are no whole record, and they are "
                            "kept as they are.");
    EXPECT_EQ(test::read_bytes(dir / "T.BND"), bytes);
    // Its whole records are written as any other's.
    EXPECT_TRUE((*f)->mark_deleted(1));
    // The sizes are compared first because this form of std::equal reads as many bytes from the
    // second range as the first one has.
    EXPECT_EQ(test::read_bytes(dir / "T.BND").size(), bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin() + kBondRecordSize, bytes.end(),
                           test::read_bytes(dir / "T.BND").begin() + kBondRecordSize));
}

TEST(BondFileWrite, ReportsADiskThatRefuses)
{
    TempDir dir;
    auto faulty = test::FaultyFile::open(dir / "T.BND", OpenMode::ReadWriteCreate);
    ASSERT_TRUE(faulty);
    (*faulty)->fail_write_from(2);
    // The fault is set before the move, since the BondFile owns the faulty file from here on. The
    // first record goes through as write 1, and the second meets the fault as write 2.
    BondFile file(std::move(*faulty));
    BondRecord r = bond_record("A", 50, 1, 1990);
    EXPECT_TRUE(file.write(1, r));
    auto st = file.write(2, r);
    EXPECT_FALSE(st);
    EXPECT_NE(st.message().find("record 2"), std::string::npos) << st.message();
    // Still 49 bytes: the refused write has left no part of record 2 behind.
    EXPECT_EQ(test::read_bytes(dir / "T.BND").size(), static_cast<std::size_t>(kBondRecordSize));
}

TEST(BondFileDelete, LowersTheSerialSetsTheFlagAndKeepsEveryOtherByte)
{
    TempDir dir;
    RawBond keep = sold("K1             ", 100, 5, 1990);
    RawBond gone = unsold("\xC9Q12AB         ", 200, 6, 1991); // 0xC9 is É
    // Guards the hand-typed blanks: one too few or too many would shift the fields behind the
    // serial.
    ASSERT_EQ(gone.serial15.size(), static_cast<std::size_t>(kSerialWidth));
    gone.owner2 = "03";
    Bytes file = file_of({keep, gone});
    // Filling the reserved bytes with x shows that deletion changes the record in place. Decoding
    // and encoding it again would turn them into blanks.
    std::memset(file.data() + kBondRecordSize + bond_layout::reserved.offset, 'x',
                bond_layout::reserved.width);
    test::write_bytes(dir / "T.BND", file);
    auto f = BondFile::open(dir / "T.BND");
    ASSERT_TRUE(f);
    auto done = (*f)->mark_deleted(2);
    ASSERT_TRUE(done) << done.message();

    Bytes expected = file;
    // Lowering follows Windows-1252 and not just ASCII: 0xC9 (É) becomes 0xE9 (é). Digits and
    // blanks stay as they are.
    const char *lowered = "\xE9q12ab         ";
    std::memcpy(expected.data() + kBondRecordSize, lowered, kSerialWidth);
    // Besides the serial, this one byte is the only difference allowed in the whole file.
    expected[kBondRecordSize + bond_layout::status_flag.offset] = 'D';
    EXPECT_EQ(test::read_bytes(dir / "T.BND"), expected);

    BondList list;
    ASSERT_TRUE(load_bond_file(**f, list));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].record_no, 1);
    EXPECT_EQ(list.bond_next_record, 3) << "the deleted record keeps its number";

    // Only two records exist, so marking a third fails and leaves the file as it was.
    auto st = (*f)->mark_deleted(3);
    EXPECT_FALSE(st) << "record 3 does not exist";
    EXPECT_NE(st.message().find("record 3 of"), std::string::npos) << st.message();
    EXPECT_EQ(test::read_bytes(dir / "T.BND"), expected);
}

TEST(BondLoad, ReadFailureLeavesTheListEmpty)
{
    TempDir dir;
    test::write_bytes(dir / "T.BND", file_of({unsold("A              ", 50, 1, 1990)}));
    auto faulty = test::FaultyFile::open(dir / "T.BND", OpenMode::ReadWrite);
    ASSERT_TRUE(faulty);
    (*faulty)->fail_read_from(1);
    BondFile file(std::move(*faulty));
    BondList list;
    EXPECT_FALSE(load_bond_file(file, list));
    // A failed load leaves the same state as an empty file, -1 for both indexes, and no partly
    // filled list.
    EXPECT_EQ(list.size(), 0);
    EXPECT_EQ(list.bond_last, -1);
    EXPECT_EQ(list.bond_current, -1);
}

TEST(BondLoad, RefusesAFileOfMoreThan32767Records)
{
    TempDir dir;
    {
        // The inner block closes the file before it is resized and opened again.
        auto f = BondFile::open(dir / "BIG.BND");
        ASSERT_TRUE(f);
        ASSERT_TRUE((*f)->write(kMaxBondRecords, bond_record("LAST", 50, 1, 1990)));
    }
    // One more record's worth of bytes than a record number can reach.
    std::filesystem::resize_file(dir / "BIG.BND",
                                 static_cast<std::uintmax_t>(kMaxBondRecords + 1) * kBondRecordSize);
    auto f = BondFile::open(dir / "BIG.BND");
    ASSERT_TRUE(f);
    BondList list;
    auto st = load_bond_file(**f, list);
    EXPECT_FALSE(st);
    EXPECT_NE(st.message().find("BIG.BND"), std::string::npos) << st.message();
    EXPECT_NE(st.message().find("32767"), std::string::npos) << st.message();
    EXPECT_EQ(list.size(), 0);
    EXPECT_EQ(list.bond_last, -1);
    EXPECT_EQ(list.bond_current, -1);
    // 0 is a number that write refuses, so a caller that ignores the failed load still cannot add
    // a record.
    EXPECT_EQ(list.bond_next_record, 0) << "no record may be written to a refused file";
    EXPECT_EQ(std::filesystem::file_size(dir / "BIG.BND"),
              static_cast<std::uintmax_t>(kMaxBondRecords + 1) * kBondRecordSize);
}

TEST(BondLoad, AcceptsExactly32767Records)
{
    TempDir dir;
    {
        auto f = BondFile::open(dir / "MAX.BND");
        ASSERT_TRUE(f);
        ASSERT_TRUE((*f)->write(kMaxBondRecords, bond_record("LAST", 50, 1, 1990)));
    }
    auto f = BondFile::open(dir / "MAX.BND");
    ASSERT_TRUE(f);
    BondList list;
    ASSERT_TRUE(load_bond_file(**f, list));
    ASSERT_EQ(list.size(), 1); // the zero-filled records before it have no flag
    EXPECT_EQ(list[0].record_no, kMaxBondRecords);
    // The file loads, but it is full: the next number is 32768, and the write below is refused.
    EXPECT_EQ(list.bond_next_record, kMaxBondRecords + 1);
    EXPECT_FALSE((*f)->write(list.bond_next_record, bond_record("MORE", 50, 1, 1990)));
}

TEST(BondList, SerialIndexFollowsAppendReplaceAndDelete)
{
    BondList list;
    Bond a;
    // One serial is padded and the other is not, so the lookups below show that trailing blanks
    // count on neither side.
    a.serial = "A100           ";
    Bond b;
    b.serial = "B200";
    list.append(a);
    list.append(b);
    EXPECT_EQ(list.bond_last, 1);
    EXPECT_TRUE(list.serial_in_use("A100"));
    EXPECT_TRUE(list.serial_in_use("B200      "));
    EXPECT_FALSE(list.serial_in_use("A10"));
    EXPECT_FALSE(list.serial_in_use(" A100")) << "only trailing blanks are ignored";
    EXPECT_EQ(list.find_serial("B200"), 1);

    // The bond being changed does not collide with itself.
    EXPECT_FALSE(list.serial_in_use("A100", 0));
    // The second argument is an index to leave out of the search. Leaving out element 1 does not
    // free A100, which belongs to element 0.
    EXPECT_TRUE(list.serial_in_use("A100", 1));

    // A change of serial moves the index entry.
    Bond a2 = a;
    a2.serial = "C300";
    list.replace(0, a2);
    EXPECT_FALSE(list.serial_in_use("A100"));
    EXPECT_TRUE(list.serial_in_use("C300"));
    EXPECT_EQ(list.find_serial("C300"), 0);

    // A deleted bond's serial is free again; the element stays in place with the marker.
    list.mark_deleted(1);
    EXPECT_TRUE(list[1].deleted());
    EXPECT_EQ(list[1].denom, kDeletedDenom);
    // Deletion does not shrink the list, so the indexes of the other bonds stay valid.
    EXPECT_EQ(list.size(), 2);
    EXPECT_FALSE(list.serial_in_use("B200"));
    EXPECT_EQ(list.find_serial("B200"), -1);
    list.mark_deleted(1); // twice does not unbalance the index
    Bond b2;
    b2.serial = "B200";
    list.append(b2);
    EXPECT_TRUE(list.serial_in_use("B200"));
    // The new bond is appended at index 2; the deleted element at 1 is not used again.
    EXPECT_EQ(list.find_serial("B200"), 2);
    EXPECT_FALSE(list.serial_in_use("B200", 2));
}

// append accepts a serial that is already there, so the index has to count its holders. A mere set
// of serials would lose DUP with the first deletion while the second bond still has it.
TEST(BondList, DuplicatesAreCountedSoOneDeleteLeavesTheOther)
{
    BondList list;
    Bond a;
    a.serial = "DUP";
    list.append(a);
    list.append(a);
    EXPECT_TRUE(list.serial_in_use("DUP", 0));
    list.mark_deleted(0);
    EXPECT_TRUE(list.serial_in_use("DUP"));
    EXPECT_EQ(list.find_serial("DUP"), 1);
    list.mark_deleted(1);
    EXPECT_FALSE(list.serial_in_use("DUP"));
}

TEST(BondList, NoteIssueDateTakesOnlyLaterUnsoldBonds)
{
    BondList list;
    Bond b;
    b.issue_year = 1995;
    b.issue_month = 6;
    b.denom = 500;
    // 1995 is later than the 1980 a list starts with, so this bond sets the latest date and
    // denomination together.
    list.note_issue_date(b);
    EXPECT_EQ(list.latest_issue_year, 1995);
    EXPECT_EQ(list.latest_denom, 500);
    b.denom = 1000;
    list.note_issue_date(b); // same date: the first stays
    EXPECT_EQ(list.latest_denom, 500);
    b.issue_month = 7;
    // A sale price other than zero is enough to make the bond sold. Set back to zero below, the
    // same July bond is taken, and its denomination of 1000 with it.
    b.sell_price = 10;
    list.note_issue_date(b); // sold
    EXPECT_EQ(list.latest_issue_month, 6);
    b.sell_price = 0;
    list.note_issue_date(b);
    EXPECT_EQ(list.latest_issue_month, 7);
    EXPECT_EQ(list.latest_denom, 1000);
}

} // namespace

// The status letter names a live bond's series: N (every Series EE file as it always was),
// I, E and S; a bond written back keeps its letter, and a Series EE record's bytes are the
// ones it had.
TEST(BondSeries, TheStatusLetterIsTheSeries)
{
    TempDir dir;
    const Bytes bytes = file_of({unsold("L107735021EE   ", 50, 3, 1985),
                                 flagged(unsold("I1             ", 100, 9, 1998), 'I'),
                                 flagged(unsold("E1             ", 25, 5, 1941), 'E'),
                                 flagged(unsold("S1             ", 25, 5, 1967), 'S'),
                                 flagged(unsold("d1             ", 50, 1, 1990), 'D')});
    test::write_bytes(dir / "T.BND", bytes);
    auto f = BondFile::open(dir / "T.BND");
    ASSERT_TRUE(f) << f.message();
    BondList list;
    ASSERT_TRUE(load_bond_file(**f, list));
    ASSERT_EQ(list.size(), 4);
    const Series expected[] = {Series::EE, Series::I, Series::E, Series::SN};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list[i].series, expected[i]) << i;
        const BondBytes written = encode_bond_record(record_of(list[i]));
        // Record i + 1 starts at i * 49. Index and record number line up here only because the
        // deleted record is the last one.
        EXPECT_TRUE(std::equal(written.begin(), written.end(),
                               bytes.begin() + static_cast<std::ptrdiff_t>(i) * kBondRecordSize))
            << "record " << i + 1 << " written back differs";
    }
    // Deleting keeps nothing of the series: the letter becomes D.
    ASSERT_TRUE((*f)->mark_deleted(2));
    BondRecord r;
    ASSERT_TRUE((*f)->read(2, r));
    EXPECT_EQ(r.status_flag, 'D');
}

TEST(BondSeries, FactsOfEachSeries)
{
    struct Case {
        Series series;
        int denom;
        Cents price;
    };
    const Case cases[] = {
        {Series::EE, 50, 2500}, {Series::I, 50, 5000},  {Series::E, 25, 1875},
        {Series::E, 10, 750},   {Series::SN, 25, 2025}, {Series::SN, 100, 8100},
    };
    for (const Case &c : cases)
        EXPECT_EQ(purchase_price_cents(c.series, c.denom), c.price)
            << series_name(c.series) << " " << c.denom;
    // Names are read in either case. S alone is the status letter of a savings note and not its
    // name, so it is not accepted here.
    EXPECT_EQ(parse_series_name("sn"), Series::SN);
    EXPECT_EQ(parse_series_name("S"), std::nullopt);
    EXPECT_EQ(series_of_letter('N'), Series::EE);
    // D marks a deleted record and stands for no series.
    EXPECT_EQ(series_of_letter('D'), std::nullopt);
    EXPECT_TRUE(series_denomination(Series::E, 10));
    EXPECT_FALSE(series_denomination(Series::EE, 25));
    EXPECT_FALSE(series_denomination(Series::SN, 200));
    EXPECT_TRUE(issued_in(Series::E, {1980, 6}));
    EXPECT_FALSE(issued_in(Series::E, {1980, 7}));
    EXPECT_FALSE(issued_in(Series::I, {1998, 8}));
    // Series E bonds issued up to November 1965 earn for 40 years, later ones for 30. The bond of
    // November 1965 therefore runs until 2005, while the one issued a month later stops in 1995.
    EXPECT_EQ(interest_months(Series::E, {1965, 11}), 480);
    EXPECT_EQ(interest_months(Series::E, {1965, 12}), 360);
    EXPECT_EQ(interest_months(Series::SN, {1967, 5}), 360);
}
