/*
 * Checks the functions beneath the table editor and the table commands, which turn text into
 * numbers and back without any dialog. Cell texts are normalised, audited and packed into six
 * records a year; a year of the table becomes printed lines; a typed period is checked and written
 * into the header. The cell functions share one layout, cell = period month x 12 + issue month - 1
 * with the period month counted from 0, and much of the arithmetic in the tests rests on it. The
 * last tests work on a real file and on the position where a year is rewritten.
 */
#include "tables/table_logic.h"

#include "table_fixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace ee::tables {
namespace {

using test::fixture_cents;
using test::TableProgram;

// `copy_before` is the text remembered for the cell when it is left, and `shown` is both the new
// text and the new remembered one.
struct Leaving {
    std::string typed;
    std::string copy_before;
    std::string shown;
};

// GoogleTest finds this overload by the argument's type and uses it to name the case when a test
// fails.
void PrintTo(const Leaving &c, std::ostream *os)
{
    *os << '"' << c.typed << '"';
}

class LeavingACell : public ::testing::TestWithParam<Leaving> {};

// The remembered text is passed by reference and must end up equal to the result, so that a later
// star brings back this value.
TEST_P(LeavingACell, GivesTheNormalisedTextAndRemembersIt)
{
    const Leaving &c = GetParam();
    std::string copy = c.copy_before;
    EXPECT_EQ(leave_cell(c.typed, copy), c.shown);
    EXPECT_EQ(copy, c.shown);
}

// A leading star restores the remembered text, or .00 if there is none, whatever follows it; a
// star further on just ends the number, so 2.5* is 2.50. Reading also stops at a second point, so
// 1..2 is 1.00. Values above 30000 become 9999.99 while 30000 itself is kept. Half a cent goes up:
// 25.445 gives 25.45.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeavingACell,
    ::testing::Values(Leaving{"25.4", "", "     25.40"}, Leaving{"", "", "       .00"},
                      Leaving{"0.5", "", "       .50"}, Leaving{"30001", "", "   9999.99"},
                      Leaving{"30000", "", "  30000.00"}, Leaving{"*", "     25.40", "     25.40"},
                      Leaving{"*", "", "       .00"}, Leaving{"*7", "     12.00", "     12.00"},
                      Leaving{"1..2", "", "      1.00"}, Leaving{".", "", "       .00"},
                      Leaving{"   7", "", "      7.00"}, Leaving{"25.445", "", "     25.45"},
                      // Cut to 10 characters before it is read: 1234567890 is above 30000.
                      Leaving{"123456789012", "", "   9999.99"}, Leaving{"2.5*", "", "      2.50"}));

TEST(CellText, ReadsAndFormatsAsTheTableStoresIt)
{
    EXPECT_EQ(cell_number("1..2"), 1.0);
    EXPECT_EQ(cell_number("."), 0.0);
    EXPECT_EQ(cell_number("   25.40"), 25.4);
    // Compared with a float constant, because the table stores single precision; the double 33.60
    // is a different number.
    EXPECT_EQ(cell_value("     33.60"), 33.60f);
    EXPECT_EQ(cell_text_of(0.0f), "       .00");
    EXPECT_EQ(cell_text_of(52.16f), "     52.16");
    EXPECT_EQ(cell_text_of(9999.99f), "   9999.99");
    // A damaged entry shows the mask's stars; leaving or saving that cell makes it 0.
    for (float damage :
         {1.7e38f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_EQ(cell_text_of(damage), "   *******") << damage;
    // The stars are not digits, so reading them gives 0 and not the damaged number.
    EXPECT_EQ(cell_value("   *******"), 0.0f);
    for (char32_t c : std::u32string_view(U"0123456789.*"))
        EXPECT_TRUE(cell_accepts(c));
    // The keys refused include the minus sign and the letter E, so neither a negative number nor
    // an exponent can be typed.
    for (char32_t c : std::u32string_view(U"-+ ,aE\b\u00A6"))
        EXPECT_FALSE(cell_accepts(c));
    // Spaces pass here although the space key is refused above, since formatted cells are padded
    // with them on the left.
    EXPECT_TRUE(cell_text_allowed("   25.40"));
    EXPECT_FALSE(cell_text_allowed("-5"));
    EXPECT_FALSE(cell_text_allowed("1e5"));
}

TEST(YearShown, DigitsListHeadingsAndRowWithinTheTable)
{
    EXPECT_EQ(year_digits(1995), (std::array<std::string, 4>{"1", "9", "9", "5"}));
    // A period starting in November runs into the next year, so the year has to change between the
    // second and third headings.
    EXPECT_EQ(
        column_headings(Period::starting(1995, 11)),
        (std::array<std::string, 6>{"NOV 1995", "DEC 1995", "JAN 1996", "FEB 1996", "MAR 1996", "APR 1996"}));
    EXPECT_EQ(column_headings(Period::starting(1995, 5)).back(), "OCT 1995");

    RateTable t;
    t.resize(16);
    EXPECT_EQ(year_list(t).size(), 16u);
    EXPECT_EQ(year_list(t).front(), " 1980");
    EXPECT_EQ(year_list(t).back(), " 1995");
    EXPECT_EQ(year_index_within(t, 1990), 10);
    EXPECT_EQ(year_index_within(t, 1979), 0);
    EXPECT_EQ(year_index_within(t, 2020), 15);
    // The smallest 16-bit number must also end up at row 0 and not at a negative index.
    EXPECT_EQ(year_index_within(t, -32768), 0);
    RateTable empty;
    // Row 0 comes back even though an empty table has no such row, so a caller has to check for an
    // empty table before reading with it.
    EXPECT_EQ(year_index_within(empty, 1995), 0);
    EXPECT_TRUE(year_list(empty).empty());
}

CellTexts consistent_cells()
{
    return test::fixture_cells(1990);
}

TEST(Audit, ConsistentYearFlagsNothing)
{
    Audit a = audit_cells(consistent_cells());
    EXPECT_FALSE(a.bad);
    for (bool f : a.flagged)
        EXPECT_FALSE(f);
    // Equal neighbours are consistent too, as is a year of zeros.
    EXPECT_FALSE(audit_cells(empty_cells()).bad);
}

// Within a period month an earlier issue month may not be worth less than the next one, and from
// one period month to the next a value may not fall. A break of the first rule flags the earlier
// month, a break of the second the later period month.
TEST(Audit, FlagsTheCellBelowARiseAndTheCellAfterADrop)
{
    CellTexts cells = consistent_cells();
    // March (cell 2) of period month 0 worth more than February: February (cell 1) is
    // flagged; and it is now worth more than March of period month 1 (cell 14): 14 flagged.
    cells[2] = cell_text(99999);
    // December of period month 5 (cell 71) worth less than in period month 4 (cell 59).
    cells[71] = cell_text(1);
    Audit a = audit_cells(cells);
    EXPECT_TRUE(a.bad);
    std::vector<int> flagged;
    for (int i = 0; i < kCellCount; ++i)
        if (a.flagged[static_cast<std::size_t>(i)])
            flagged.push_back(i);
    // The raised cell 2 is not flagged itself; its two neighbours are, and cell 71 for its own
    // drop.
    EXPECT_EQ(flagged, (std::vector<int>{1, 14, 71}));
}

TEST(YearRecords, SixRecordsOfTwelveMonthsInPeriodOrder)
{
    CellTexts cells = empty_cells();
    cells[0] = "     25.44";
    // Cell 13 is February of the second period month (12 + 1), so it must turn up as value 1 of
    // record 1.
    cells[13] = "      1..2"; // read as 1
    cells[71] = "   9999.99";
    auto r = year_records(1996, cells);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(r[static_cast<std::size_t>(k)].table_issue_year, 1996);
        // The period month in a record counts from 1, while the array of records counts from 0.
        EXPECT_EQ(r[static_cast<std::size_t>(k)].table_period_month, k + 1);
    }
    EXPECT_EQ(r[0].table_values[0], 25.44f);
    EXPECT_EQ(r[1].table_values[1], 1.0f);
    EXPECT_EQ(r[5].table_values[11], 9999.99f);
    // Cells left empty are stored as zero.
    EXPECT_EQ(r[2].table_values[5], 0.0f);
}

TEST(PrintedLines, TitleHeadingRowsAndRules)
{
    RateTable t;
    t.resize(16);
    // The fixture's amounts rise 3 cents with each period month and 12 with each earlier issue
    // month, so no two cells in a printed row are alike and a swapped column would show.
    for (int k = 0; k < 6; ++k)
        for (int m = 1; m <= 12; ++m)
            t.set(1995 - kFirstIssueYear, k * 12 + m - 1, to_stored(fixture_cents(1995, k, m)));
    // Cell 71 is December in the last period month. Its zero must print as .00 in the last column
    // of the first row.
    t.set(1995 - kFirstIssueYear, 5 * 12 + 11, 0.0f);
    auto lines = printed_lines(t, Period::starting(1995, 11), 1995);

    const std::string rule(66, '_');
    // Title, blank line and headings make 3, the twelve months 12, a rule with a blank line before
    // each quarter 8, and the closing rule 1: 24 lines.
    ASSERT_EQ(lines.size(), 3u + 12 + 4 * 2 + 1);
    EXPECT_EQ(lines[0], "Eevault rate table for       1995");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "        NOV 1995  DEC 1995  JAN 1996  FEB 1996  MAR 1996  APR 1996");
    EXPECT_EQ(lines[3], rule);
    EXPECT_EQ(lines[4], "");
    // Months run from December down to January, so the first row is cell 11 of each period month.
    EXPECT_EQ(lines[5], "DEC\u00A6       20.00     20.03     20.06     20.09     20.12       .00");
    EXPECT_EQ(lines[6], "NOV\u00A6       20.12     20.15     20.18     20.21     20.24     20.27");
    EXPECT_EQ(lines[8], rule); // before SEP
    EXPECT_EQ(lines[10].substr(0, 3), "SEP");
    EXPECT_EQ(lines[13], rule); // before JUN
    EXPECT_EQ(lines[15].substr(0, 3), "JUN");
    EXPECT_EQ(lines[18], rule); // before MAR
    EXPECT_EQ(lines[20].substr(0, 3), "MAR");
    EXPECT_EQ(lines[22], "JAN\u00A6       21.32     21.35     21.38     21.41     21.44     21.47");
    EXPECT_EQ(lines.back(), rule);
    // 66 characters wide: the bar is one character of two bytes.
    EXPECT_EQ(lines[2].size(), 66u);
    // The bar takes two bytes in UTF-8, so a row of months has one byte more than the heading line
    // of the same width.
    EXPECT_EQ(lines[22].size(), 67u);

    // A year outside the table prints as zeros, never beyond the table.
    auto outside = printed_lines(t, Period::starting(1995, 11), 2050);
    EXPECT_EQ(outside[0], "Eevault rate table for       2050");
    EXPECT_EQ(outside[5], "DEC\u00A6         .00       .00       .00       .00       .00       .00");
}

// The start year and month are compared only when the entry is accepted; the refused cases carry
// zeros there.
struct PeriodCase {
    std::string year, month;
    bool accepted;
    int start_year, start_month;
};

void PrintTo(const PeriodCase &c, std::ostream *os)
{
    *os << "'" << c.year << "' / '" << c.month << "'";
}

class PeriodEntry : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(PeriodEntry, AcceptedFrom1941ToTheLastOfferedYear)
{
    const PeriodCase &c = GetParam();
    // 2026 is handed in as the last year allowed, so the result does not depend on the current
    // date.
    auto p = check_period_entry(c.year, c.month, 2026);
    ASSERT_EQ(p.has_value(), c.accepted);
    if (p) {
        EXPECT_EQ(p->year, c.start_year);
        EXPECT_EQ(p->month, c.start_month);
    }
}

// Both limits are included: 1941 and 2026 pass, 1940 and 2027 do not. Fractions round half to
// even, so 1995.5 becomes 1996 and 4.5 becomes 4. Yet 12.5 is refused although it would round to
// 12, so the range is checked on the number as typed. The leading spaces are those the input boxes
// put in front of their default answers.
INSTANTIATE_TEST_SUITE_P(
    Cases, PeriodEntry,
    ::testing::Values(PeriodCase{"2000", "5", true, 2000, 5}, PeriodCase{" 1995", " 11", true, 1995, 11},
                      PeriodCase{"1941", "1", true, 1941, 1}, PeriodCase{"2026", "12", true, 2026, 12},
                      PeriodCase{"1995.5", "4.5", true, 1996, 4}, // half to even
                      PeriodCase{"1940", "5", false, 0, 0}, PeriodCase{"2027", "5", false, 0, 0},
                      PeriodCase{"1995", "0", false, 0, 0}, PeriodCase{"1995", "13", false, 0, 0},
                      PeriodCase{"1995", "12.5", false, 0, 0}, PeriodCase{"abc", "5", false, 0, 0}));

TEST(PeriodEntry, TextShowsBothAnswersAsTyped)
{
    // The space in front of the year is kept, so the user sees the entry exactly as it was given.
    EXPECT_EQ(period_entry_text(" 1995", "11"), "YEAR = ' 1995' : MONTH = '11'");
}

TEST(TableFile, PeriodWrittenInPlaceAndReadBackFrom1941)
{
    TableProgram t;
    const std::string before = t.file();
    // The writer runs inside a callback that is handed the open file, and the result tells whether
    // the write succeeded.
    ASSERT_TRUE(t.program.write_rate_file([](RateFile &f) { return write_period(f, 1941, 11); }));
    const std::string after = t.file();
    ASSERT_EQ(after.size(), before.size());
    // Only the two period fields of the header changed.
    for (std::size_t i = 0; i < before.size(); ++i)
        if (i < 4 || i >= 12) {
            EXPECT_EQ(after[i], before[i]) << "byte " << i;
        }
    // Both fields are 4-byte little-endian floats, the year at byte 4 and the month at byte 8.
    EXPECT_EQ(le::get_f32(reinterpret_cast<const std::uint8_t *>(after.data()) + 4), 1941.0f);
    EXPECT_EQ(le::get_f32(reinterpret_cast<const std::uint8_t *>(after.data()) + 8), 11.0f);

    // The program starts on such a table.
    Program again(t.dir.path());
    ASSERT_TRUE(again.open_rate_table());
    EXPECT_EQ(again.period.period_start_year, 1941);
    // November 1941 plus five months is April 1942, so the end year has to move on too.
    EXPECT_EQ(again.period.period_end_year, 1942);
    EXPECT_EQ(again.period.period_end_month, 4);
}

TEST(TableFile, RewritePositionIsTheYearsOwnRecordsOrAfterTheLast)
{
    TableProgram t;
    // The answer is a record number counted from 1, with the header as record 1, and not a byte
    // offset.
    auto at = rewrite_position(*t.program.rate_file, t.program.rate, 1990);
    ASSERT_TRUE(at);
    EXPECT_EQ(*at, 2 + 6 * 10);

    // Records of 1990 in another order: rewriting from its first record would overwrite
    // other records, so the year goes after the last record instead.
    std::string table = test::fixture_header(16, 1995, 5);
    for (int y = 1980; y <= 1995; ++y)
        for (int k = 0; k < 6; ++k)
            if (y != 1990)
                table += test::record_bytes(test::fixture_record(y, k));
    for (int k : {0, 2, 1, 3, 4, 5})
        table += test::record_bytes(test::fixture_record(1990, k));
    TableProgram odd(false, table);
    at = rewrite_position(*odd.program.rate_file, odd.program.rate, 1990);
    ASSERT_TRUE(at);
    // The header and 96 records are in the file, so the next free record is 98. 1990's own first
    // record here would be 92, after the header and 15 other years.
    EXPECT_EQ(*at, 1 + 96 + 1);

    // A year the header counts but the file has no records for: such a file is no table,
    // and never gets as far as a rewrite.
    EXPECT_THROW(TableProgram(false, test::fixture_table(16).substr(0, 65 + 65 * 6 * 15)),
                 std::runtime_error);
}

} // namespace
} // namespace ee::tables
