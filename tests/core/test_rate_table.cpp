/*
 * Checks the path from the bytes of a rate file to the value of a bond. Headers and year records
 * are written out by hand, read through RateFile and loaded by load_rate_file into a RateTable and
 * a Period. Valuing then turns a redemption month into an offset k within the six-month period,
 * picks row issue year - 1980 and column k * 12 + issue month - 1, and scales that $50 entry to
 * the denomination. Damaged files, records outside the table and months outside the period are
 * covered along the way.
 */
#include "core/program.h"
#include "core/rate_table.h"
#include "core/valuation.h"

#include "tests/support/builders.h"
#include "tests/support/bytes.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ee;
using ee::test::Bytes;
using ee::test::ByteWriter;
using ee::test::TempDir;

namespace {

// A header with every unused field holding something, so a rewrite that loses them shows.
Bytes raw_header(std::initializer_list<int> year4, std::initializer_list<int> month4,
                 std::initializer_list<int> count4)
{
    // The parts add up to one 65-byte record: 4 unused, year 4, month 4, 24 unused, count 4, 12
    // unused and 13 of text. The three numbers therefore start at offsets 4, 8 and 36.
    ByteWriter w;
    w.raw({0x11, 0x22, 0x33, 0x44}); // two unused int16
    w.raw(year4).raw(month4);
    for (int i = 0; i < 24; ++i)
        w.raw({0xA0 + i});
    w.raw(count4);
    for (int i = 0; i < 12; ++i)
        w.raw({0x50 + i});
    w.text("NOTES  HERE!!");
    return w.out;
}

// The header keeps its numbers as little-endian 32-bit floats: these bytes are 0x44F96000, which
// is 1995.0. The next three are 5.0, 11.0 and 30.0.
const std::initializer_list<int> kF1995 = {0x00, 0x60, 0xF9, 0x44};
const std::initializer_list<int> kF5 = {0x00, 0x00, 0xA0, 0x40};
const std::initializer_list<int> kF11 = {0x00, 0x00, 0x30, 0x41};
const std::initializer_list<int> kF30 = {0x00, 0x00, 0xF0, 0x41};

// A year record spelled out: issue year and period month as int16, twelve floats given by a
// value for January and zeros elsewhere, blank filler.
Bytes raw_year(int year, int period_month, std::initializer_list<int> jan4,
               std::initializer_list<int> dec4 = {0, 0, 0, 0})
{
    // The sizes are 2 + 2 + 4 + 40 + 4 + 13 = 65 bytes. January and December are the first and
    // last of the twelve floats, so a shift by one month shows at either end.
    return ByteWriter{}.i16(year).i16(period_month).raw(jan4).fill(10 * 4, 0).raw(dec4).blanks(13).out;
}

// These are the nearest floats to the decimal values in the names, so the tests can compare them
// exactly with literals such as 25.05f.
const std::initializer_list<int> k25_05 = {0x66, 0x66, 0xC8, 0x41};
const std::initializer_list<int> k52_16 = {0xD7, 0xA3, 0x50, 0x42};
const std::initializer_list<int> k33_60 = {0x66, 0x66, 0x06, 0x42};

TEST(RateHeader, ReadsItsFieldsAndRewritesOnlyThem)
{
    TempDir dir;
    Bytes written = raw_header(kF1995, kF5, kF30);
    test::write_bytes(dir / "eevault.rat", written);
    // The file is opened for reading and writing because the header is written back through the
    // same object.
    auto f = RateFile::open(dir / "eevault.rat", OpenMode::ReadWrite);
    ASSERT_TRUE(f) << f.message();
    RateHeader h;
    ASSERT_TRUE((*f)->read_header(h));
    EXPECT_EQ(h.start_year(), 1995.0f);
    EXPECT_EQ(h.start_month(), 5.0f);
    EXPECT_EQ(h.year_count(), 30.0f);
    // The header gives raw floats; the check turns them into the whole numbers compared below.
    auto v = check_rate_header(h);
    ASSERT_TRUE(v) << v.message();
    EXPECT_EQ(v->start_year, 1995);
    EXPECT_EQ(v->start_month, 5);
    EXPECT_EQ(v->year_count, 30);

    h.set_start(1995, 11);
    h.set_year_count(40);
    ASSERT_TRUE((*f)->write_header(h));
    // The year stays 1995, so only the month, now 11.0, and the count, now 40.0, may differ from
    // the bytes first written.
    Bytes expected = raw_header(kF1995, kF11, {0x00, 0x00, 0x20, 0x42});
    EXPECT_EQ(test::read_bytes(dir / "eevault.rat"), expected);
}

TEST(RateYearRecord, DecodesHandWrittenBytesAndEncodesThemBack)
{
    Bytes b = raw_year(1990, 3, k33_60, k25_05);
    ASSERT_EQ(b.size(), 65u);
    RateYearRecord r = decode_rate_record(b.data());
    EXPECT_EQ(r.table_issue_year, 1990);
    EXPECT_EQ(r.table_period_month, 3);
    EXPECT_EQ(r.table_values[0], 33.6f);
    for (std::size_t i = 1; i < 11; ++i)
        EXPECT_EQ(r.table_values[i], 0.0f) << i;
    EXPECT_EQ(r.table_values[11], 25.05f);
    // Encoding the decoded record must give the same 65 bytes, blank filler included.
    auto out = encode_rate_record(r);
    EXPECT_EQ(Bytes(out.begin(), out.end()), b);
}

// Holds what load_rate_file fills in, so that a test can look at table and period after the file
// object is gone.
struct Loaded {
    RateTable table;
    Period period;
};

// Writes the bytes, opens them and loads them. It uses EXPECT and not ASSERT because a fatal
// assertion returns without a value, which a function returning Loaded cannot do.
Loaded load_fixture(const TempDir &dir, const Bytes &file)
{
    test::write_bytes(dir / "eevault.rat", file);
    auto f = RateFile::open(dir / "eevault.rat");
    EXPECT_TRUE(f) << f.message();
    Loaded l;
    auto st = load_rate_file(**f, l.table, l.period);
    EXPECT_TRUE(st) << st.message();
    return l;
}

// A table cut off would read as a table of no values: the user would see "No Table" for every
// bond and no warning. It is refused, saying what is wrong and where.
TEST(RateTableLoad, ATableCutOffIsRefusedNotReadAsZeros)
{
    TempDir dir;
    const Bytes header = raw_header(kF1995, kF5, kF30);
    // Each case pairs a damaged file with a part of the message it must bring. The whole table is
    // (1 + 180) * 65 = 11,765 bytes. The second file is a header, one record and 35 bytes, so its
    // odd tail starts at 130. The third is shorter than a header.
    struct Case {
        Bytes bytes;
        std::string told;
    } cases[] = {
        {header, "its header counts 30 issue years (180 year records), but it holds 0 year records: it ends "
                 "at byte offset 65, and the whole table is 11,765 bytes long."},
        {test::concat({header, raw_year(1990, 1, k25_05), Bytes(35, 0)}),
         "it is 165 bytes long, and its last 35 bytes (from byte offset 130) are no whole record of 65 bytes."},
        {Bytes(header.begin(), header.begin() + 40), "has no header record"},
    };
    for (const Case &c : cases) {
        test::write_bytes(dir / "eevault.rat", c.bytes);
        auto f = RateFile::open(dir / "eevault.rat");
        // Opening succeeds even for the 40-byte file; it is the load that refuses it.
        ASSERT_TRUE(f);
        RateTable t;
        Period p;
        Status st = load_rate_file(**f, t, p);
        ASSERT_FALSE(st);
        EXPECT_NE(st.message().find(c.told), std::string::npos) << st.message();
    }
}

TEST(RateTableLoad, StoresRecordsByYearAndPeriodMonthWhateverTheirOrder)
{
    TempDir dir;
    // The header is record 1, so the first year record is record 2.
    Bytes file = test::concat({
        raw_header(kF1995, kF11, kF30), raw_year(1990, 6, k25_05), // record 2
        raw_year(1990, 1, k33_60),                                 // record 3
        raw_year(1985, 1, k52_16),                                 // record 4
        raw_year(1985, 1, k25_05), // record 5: same year and month, later wins
    });
    // As many records before the table (skipped) as make the file as long as its header says.
    for (int i = 0; i < 6 * 30 - 9 + 1; ++i)
        file = test::concat({file, raw_year(1979, 1, k52_16)});
    // The four records above, 172 fillers and these four make the 180 that 30 years need. The loop
    // bound 6 * 30 - 9 + 1 must change along with the number of records written by hand.
    file = test::concat({file,
                         raw_year(2010, 1, k52_16),        // past 1980 + 30 - 1: skipped
                         raw_year(1991, 0, k52_16),        // period month 0: skipped
                         raw_year(1991, 7, k52_16),        // period month 7: skipped
                         raw_year(1992, 2, k52_16, k33_60) // the last record
    });
    Loaded l = load_fixture(dir, file);
    const RateTable &t = l.table;
    // Column 60 is (period month 6 - 1) * 12 + 0 for January. Likewise columns 12 and 23 below are
    // January and December of period month 2.
    EXPECT_EQ(t.rate_table(10, 60), 25.05f);
    EXPECT_EQ(t.rate_table(10, 0), 33.6f);
    EXPECT_EQ(t.rate_table(5, 0), 25.05f);
    EXPECT_EQ(t.rate_table(12, 12), 52.16f);
    EXPECT_EQ(t.rate_table(12, 23), 33.6f);
    // This holds the file record of a year's period month 1, not of the first record met for the
    // year: 1990 appears first in record 2, for month 6, but gives 3. For the repeated 1985 record
    // the later number, 5, stays. Zero means there is none.
    EXPECT_EQ(t.rate_year_first_record[10], 3);
    EXPECT_EQ(t.rate_year_first_record[5], 5);
    EXPECT_EQ(t.rate_year_first_record[12], 0) << "1992 has no record for period month 1";
    // The skipped 2010 record does not count as an issue year of the table.
    EXPECT_EQ(t.rate_last_issue_year, 1992);
    // Period months 0 and 7 would fall in columns -12 and 72, just outside the valid 0 to 71.
    for (int c = 0; c < 72; ++c)
        EXPECT_EQ(t.rate_table(11, c), 0.0f) << "1991's records are outside the table, column " << c;
    EXPECT_EQ(l.period.period_end_month, 4);
    EXPECT_EQ(l.period.period_end_year, 1996);
}

TEST(RateTable, LookupOutsideTheTableGivesZero)
{
    RateTable t;
    // Two rows cover 1980 and 1981, with 72 columns each: six period months times twelve issue
    // months.
    t.resize(2);
    for (int c = 0; c < 72; ++c) {
        t.set(0, c, 1.0f);
        t.set(1, c, 2.0f);
    }
    // Writes outside the table are ignored. The value 9 occurs nowhere else, so a later lookup
    // would show it if one had been stored.
    t.set(2, 0, 9.0f);
    t.set(-1, 0, 9.0f);
    t.set(0, 72, 9.0f);
    EXPECT_EQ(t.rate_table(1, 71), 2.0f);
    EXPECT_EQ(t.rate_table(-1, 0), 0.0f);
    EXPECT_EQ(t.rate_table(2, 0), 0.0f);
    // Column 72 must give 0 and not run on into the next row, whose entries are 2.
    EXPECT_EQ(t.rate_table(0, 72), 0.0f);
    EXPECT_EQ(t.rate_table(0, -1), 0.0f);
    EXPECT_TRUE(t.has_year(1981));
    EXPECT_FALSE(t.has_year(1982));
    EXPECT_FALSE(t.has_year(1979));
}

// One month to look up in a period. The value k is its distance from the start month, 0 to 5.
struct PeriodCase {
    int start_year, start_month;
    int month, year;
    int k; // -1 outside
};

class PeriodOffset : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(PeriodOffset, CountsMonthsFromTheStartWithinSix)
{
    const PeriodCase &c = GetParam();
    Period p = Period::starting(c.start_year, c.start_month);
    // The two calls are inverse within the period. Mind the order: offset_of takes month then
    // year, while YearMonth holds year then month.
    EXPECT_EQ(p.offset_of(c.month, c.year), c.k);
    if (c.k >= 0) {
        EXPECT_EQ(p.month_at(c.k), (YearMonth{c.year, c.month}));
    }
}

// The offset counts across the year end: January 1996 in a November 1995 period is 12 + 1 - 11 =
// 2. The month itself must be checked too, since month 0 of 1996 would otherwise count as December
// 1995 and give 1.
INSTANTIATE_TEST_SUITE_P(
    Months, PeriodOffset,
    ::testing::Values(
        // May period
        PeriodCase{1995, 5, 5, 1995, 0}, PeriodCase{1995, 5, 10, 1995, 5}, PeriodCase{1995, 5, 11, 1995, -1},
        PeriodCase{1995, 5, 12, 1995, -1}, PeriodCase{1995, 5, 4, 1995, -1}, PeriodCase{1995, 5, 5, 1996, -1},
        PeriodCase{1995, 5, 7, 1994, -1},
        // November period
        PeriodCase{1995, 11, 11, 1995, 0}, PeriodCase{1995, 11, 12, 1995, 1},
        PeriodCase{1995, 11, 1, 1996, 2}, PeriodCase{1995, 11, 4, 1996, 5}, PeriodCase{1995, 11, 5, 1996, -1},
        PeriodCase{1995, 11, 10, 1995, -1}, PeriodCase{1995, 11, 11, 1996, -1},
        PeriodCase{1995, 11, 12, 1996, -1},
        // Other start months
        PeriodCase{1998, 3, 3, 1998, 0}, PeriodCase{1998, 3, 6, 1998, 3}, PeriodCase{1998, 3, 8, 1998, 5},
        PeriodCase{1998, 3, 9, 1998, -1}, PeriodCase{1998, 3, 2, 1998, -1}, PeriodCase{2002, 6, 11, 2002, 5},
        PeriodCase{2002, 6, 12, 2002, -1}, PeriodCase{2002, 12, 12, 2002, 0},
        PeriodCase{2002, 12, 1, 2003, 1}, PeriodCase{2002, 12, 5, 2003, 5}, PeriodCase{2002, 12, 6, 2003, -1},
        PeriodCase{2002, 12, 12, 2003, -1}, PeriodCase{1998, 9, 2, 1999, 5}, PeriodCase{1998, 9, 3, 1999, -1},
        // Not a month
        PeriodCase{1995, 5, 0, 1995, -1}, PeriodCase{1995, 5, 13, 1995, -1},
        PeriodCase{1995, 11, 0, 1996, -1}));

TEST(Period, EndWrapsIntoTheNextYear)
{
    Period may = Period::starting(1995, 5);
    EXPECT_EQ(may.period_end_month, 10);
    EXPECT_EQ(may.period_end_year, 1995);
    Period nov = Period::starting(1995, 11);
    EXPECT_EQ(nov.period_end_month, 4);
    EXPECT_EQ(nov.period_end_year, 1996);
    // A July start ends exactly in December: 7 + 5 = 12 must stay 12 in the same year, while
    // November's 16 becomes April of the next.
    Period jul = Period::starting(2001, 7);
    EXPECT_EQ(jul.period_end_month, 12);
    EXPECT_EQ(jul.period_end_year, 2001);
    EXPECT_EQ(nov.month_at(5), (YearMonth{1996, 4}));
}

// Every entry distinct: a $50 bond issued in month m of year index y, valued in period
// month k, is worth 30 + y + k + m / 100 dollars.
RateTable distinct_table(int years)
{
    test::TableSpec table;
    table.year_count = years;
    table.first_year = kFirstIssueYear;
    // The last year is part of the table, hence the - 1: 30 years from 1980 end with 2009.
    table.last_year = kFirstIssueYear + years - 1;
    table.value = [](int year, int m, int k) {
        return static_cast<float>(30 + (year - kFirstIssueYear) + k + m / 100.0);
    };
    return test::rate_table_of(table);
}

// One bond, its redemption month and the expected result in cents. Interest is the amount less the
// purchase price, which is half the denomination.
struct ValueCase {
    int start_year, start_month;
    int month, year; // redemption
    int issue_month, issue_year;
    int denom;
    Cents amount;
    Cents interest;
};

class Valuing : public ::testing::TestWithParam<ValueCase> {};

TEST_P(Valuing, UsesTheColumnOfTheRedemptionMonth)
{
    const ValueCase &c = GetParam();
    RateTable t = distinct_table(30);
    Valuation v = value_bond(t, Period::starting(c.start_year, c.start_month), c.issue_month, c.issue_year,
                             c.denom, c.month, c.year);
    EXPECT_EQ(v.amount, c.amount);
    EXPECT_EQ(v.interest, c.interest);
}

// Two kinds of zero amount are kept apart. A redemption month outside the period gives 0 for both
// numbers. Inside the period a bond without a table entry is worth 0 but was still paid for, so
// its interest is minus the purchase price: -5000 cents for $100.
INSTANTIATE_TEST_SUITE_P(
    Periods, Valuing,
    ::testing::Values(
        // May 1995, October: k = 5; issued March 1990 (y = 10): 45.03 for $50, $100 doubles.
        ValueCase{1995, 5, 10, 1995, 3, 1990, 100, 9006, 9006 - 5000},
        // November of a May period is outside it: nothing at all.
        ValueCase{1995, 5, 11, 1995, 3, 1990, 100, 0, 0},
        // November 1995 period, January 1996: k = 2 (column 24 + issue month - 1).
        ValueCase{1995, 11, 1, 1996, 7, 1985, 50, 3707, 3707 - 2500},
        ValueCase{1995, 11, 4, 1996, 12, 1980, 50, 3512, 3512 - 2500},
        ValueCase{1995, 11, 5, 1996, 12, 1980, 50, 0, 0},
        // March 1998, June: k = 3, 48.01 for $50 (a per-start-month formula would say k = 0).
        ValueCase{1998, 3, 6, 1998, 1, 1995, 200, 4 * 4801, 4 * 4801 - 10000},
        // June 2002, the sixth month November, and December after it.
        ValueCase{2002, 6, 11, 2002, 2, 2000, 1000, 20 * 5502, 20 * 5502 - 50000},
        ValueCase{2002, 6, 12, 2002, 2, 2000, 1000, 0, 0},
        // December 2002, May 2003: k = 5; 56.06 at $75 is 84.09.
        ValueCase{2002, 12, 5, 2003, 6, 2001, 75, 8409, 8409 - 3750},
        // Issued before 1980 or after the table: inside the period, so the purchase price still counts.
        ValueCase{1995, 5, 5, 1995, 6, 1979, 100, 0, -5000},
        ValueCase{1995, 5, 5, 1995, 6, 2010, 100, 0, -5000},
        ValueCase{1995, 5, 5, 1995, 13, 1990, 100, 0, -5000}));

TEST(Valuing, TenThousandDollarBondAt52_16)
{
    RateTable t;
    t.resize(20);
    // Row 10 is 1990; column 2 * 12 + 4 = 28 is the third period month, July for a May start, and
    // issue month May.
    t.set(10, 2 * 12 + 4, 52.16f); // issued May 1990, period month 3
    Period p = Period::starting(1995, 5);
    Valuation v = value_bond(t, p, 5, 1990, 10000, 7, 1995);
    // A $10,000 bond is 200 times the $50 entry: 52.16 * 200 = 10432.00. The float nearest 52.16
    // lies slightly below it, so the cents have to be rounded; cutting them off would lose one.
    EXPECT_EQ(v.amount, 1043200);
    EXPECT_EQ(v.interest, 543200);
    EXPECT_EQ(format_dollars_cents(v.amount), "$10432.00");
    // The last argument is the offset from 0, so 2 means period month 3. Offsets outside 0 to 5
    // and an issue month of 0 give 0 instead of reading another entry.
    EXPECT_EQ(value_in_period_month(t, 5, 1990, 10000, 2), 1043200);
    // $75 is one and a half times the $50 entry: 5216 * 1.5 = 7824 cents.
    EXPECT_EQ(value_in_period_month(t, 5, 1990, 75, 2), 7824);
    EXPECT_EQ(value_in_period_month(t, 5, 1990, 10000, 6), 0);
    EXPECT_EQ(value_in_period_month(t, 5, 1990, 10000, -1), 0);
    EXPECT_EQ(value_in_period_month(t, 0, 1990, 10000, 2), 0);
}

TEST(Valuing, ZeroEntryMeansNoValue)
{
    // The entries of a table just resized are zero, so 1995 has its row, 15, but no value. The
    // month is inside the period, so the $50 price still counts against the interest.
    RateTable t;
    t.resize(20);
    Valuation v = value_bond(t, Period::starting(1995, 5), 5, 1995, 100, 5, 1995);
    EXPECT_EQ(v.amount, 0);
    EXPECT_EQ(v.interest, -5000);
}

TEST(ProgramValuation, TheTableEntryGivesTheStoredFloats)
{
    Program prog;
    prog.rate.resize(20);
    prog.rate.set(10, 2 * 12 + 4, 52.16f);
    prog.period = Period::starting(1995, 5);
    Bond b;
    b.serial = "Q1";
    b.denom = 10000;
    b.issue_month = 5;
    b.issue_year = 1990;
    prog.bonds.append(b);
    const Valuer valuer(value_tables(prog));
    // The redemption month is given as year then month here, the reverse of the last two arguments
    // of value_bond.
    BondValue v = valuer.value({prog.bonds[0], {1995, 7}, ValueBasis::TableEntry});
    EXPECT_EQ(v.value, 1043200);
    // Values are whole cents in memory; to_stored gives them as a float in dollars, so 1043200
    // becomes 10432.0f.
    EXPECT_EQ(to_stored(v.value), 10432.0f);
    EXPECT_EQ(to_stored(v.interest), 5432.0f);
    EXPECT_EQ(v.purchase_price, 500000);

    // November is one month past a May to October period, so the interest is 0 as well, not minus
    // the price.
    v = valuer.value({prog.bonds[0], {1995, 11}, ValueBasis::TableEntry}); // past the period's end
    EXPECT_EQ(to_stored(v.value), 0.0f);
    EXPECT_EQ(to_stored(v.interest), 0.0f);

    // The deleted bond can still be reached at index 0, but the same request that gave 1043200 now
    // gives 0.
    prog.bonds.mark_deleted(0);
    EXPECT_EQ(valuer.value({prog.bonds[0], {1995, 7}, ValueBasis::TableEntry}).value, 0);
}

} // namespace
