/*
 * Checks the import of Treasury value files: parsing text, writing the table file and reading it
 * back, and running real value files. Text goes through parse_treasury_values into an
 * ImportedTable, whose cells are compared through value_at; import_treasury_values turns a file
 * into eevault.rat, which is checked byte by byte or loaded again with RateFile and
 * load_rate_file. The value files give a $25 bond in cents and the tables a $50 bond, so an
 * expected value is twice the one in the text. Tests that need a real file skip themselves when it
 * is absent. The last tests cover parsing and importing all series at once.
 */
#include "tables/treasury_import.h"

#include "core/file_io.h"
#include "core/le.h"
#include "core/money.h"
#include "core/rate_table.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace ee {
namespace {

namespace fs = std::filesystem;

using test::read_text;
using test::TempDir;
using test::write_text;

// The value a $50 bond of issue month m (1..12) has in period month k (0..5).
float value_at(const ImportedTable &t, int issue_year, int k, int m)
{
    // Rows count issue years from kFirstIssueYear, and columns run through the twelve issue months
    // of one period month before the next. Issue year 1990 with k = 5 and m = 1 is row 10, column
    // 60.
    return t.table.rate_table(issue_year - kFirstIssueYear, k * 12 + m - 1);
}

fs::path treasury(const std::string &name)
{
    return fs::path(EEVAULT_TREASURY_DIR) / name;
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave only the helper and the test would run on. The do/while(0) makes it one statement
// that takes a semicolon.
#define SKIP_WITHOUT(file)                                                                                   \
    do {                                                                                                     \
        if (!fs::is_regular_file(treasury(file)))                                                            \
            GTEST_SKIP() << "Treasury value file " << treasury(file) << " is not available";                 \
    } while (0)

// The two example lines of the value files' README, as sb199505.asc holds them.
const std::string kJan1990 =
    "N1995051990001680001680001680001680001680001614001614001614001614001614001614001553";
// Eleven lead characters and five fields of six, 41 in all: JAN to MAY say NO PAY and the other
// seven issue months have no field.
const std::string kIssued1995 = "N1995051995NO PAYNO PAYNO PAYNO PAYNO PAY";

TEST(TreasuryParse, ReadmeExamplesGiveDoubledValuesAndNoPayZero)
{
    // E and S lines come first in the real files and are not ours.
    std::string text =
        "E199505198000610700610700610700610700610700616900594\r\n" + kJan1990 + "\r\n" + kIssued1995 + "\r\n";
    // The E line must neither fail the parse nor count, which is why lines_used is 2 below
    // although the text has three lines.
    auto r = parse_treasury_values(text);
    ASSERT_TRUE(r) << r.message();
    EXPECT_EQ(r->start_year, 1995);
    EXPECT_EQ(r->start_month, 5);
    // Rows run without gaps from 1980 to the last issue year, so two issue years in the text still
    // make 16 rows.
    EXPECT_EQ(r->table.rate_year_count, 16); // 1980 .. 1995
    EXPECT_EQ(r->last_issue_year(), 1995);
    // 2 x $16.80, stored as the float nearest 33.60.
    EXPECT_EQ(value_at(*r, 1990, 0, 1), 33.60f);
    // 33.60 has no exact binary form, so the float is also turned back into cents to show that
    // nothing is lost by rounding.
    EXPECT_EQ(cents_of(value_at(*r, 1990, 0, 1)), 3360);
    // The fields of kJan1990 change value twice: JAN to MAY hold 001680, JUN to NOV 001614 and DEC
    // 001553. Checking months 1, 6 and 12 thus shows that each field lands in its own column.
    EXPECT_EQ(value_at(*r, 1990, 0, 6), 32.28f);
    EXPECT_EQ(value_at(*r, 1990, 0, 12), 31.06f);
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(value_at(*r, 1995, 0, m), 0.0f) << "1995 month " << m; // NO PAY, then no field
    for (int k = 1; k < 6; ++k)
        EXPECT_EQ(value_at(*r, 1990, k, 1), 0.0f) << "period month " << k; // not in the file
    // Both lines are of redemption month MAY 1995, so only one of the six period months was found.
    EXPECT_EQ(r->months_found, 1);
    EXPECT_EQ(r->lines_used, 2);
}

TEST(TreasuryParse, LineEndsAndBlankFields)
{
    // A blank field and a line that stops early both mean no bond was issued then.
    const std::string a = "N1995061994000000001234      NO PAY";
    // Four fields on the line of June (zero, 12.34, blank, NO PAY) and a single one on the line of
    // July. Together they cover each way of saying that there is no value.
    const std::string b = "N1995071994002500";
    // The line end stands only between the two lines, so each pass also checks a last line that
    // ends with the text.
    for (const std::string &eol : {std::string("\r\n"), std::string("\n"), std::string("\r")}) {
        SCOPED_TRACE(eol == "\n" ? "LF" : eol == "\r" ? "CR" : "CR LF");
        auto r = parse_treasury_values(a + eol + b); // no line end after the last line
        ASSERT_TRUE(r) << r.message();
        // FEB to JUL 1995 would hold both lines as well, yet the period is expected to start in
        // June, the first month that has a line.
        EXPECT_EQ(r->start_month, 6);
        EXPECT_EQ(value_at(*r, 1994, 0, 1), 0.0f);
        EXPECT_EQ(value_at(*r, 1994, 0, 2), 24.68f);
        EXPECT_EQ(value_at(*r, 1994, 0, 3), 0.0f);
        EXPECT_EQ(value_at(*r, 1994, 0, 4), 0.0f);
        // July is period month 1 when the period starts in June: 25.00 doubled.
        EXPECT_EQ(value_at(*r, 1994, 1, 1), 50.00f);
        EXPECT_EQ(value_at(*r, 1994, 1, 2), 0.0f);
        EXPECT_EQ(r->months_found, 2);
    }
}

// The two lines with 009999 are the ones outside the expected period. If either slipped in, a cell
// would show 199.98.
TEST(TreasuryParse, PeriodIsTheSixMonthsHoldingMostLinesNotTheFirstLines)
{
    // The first line is of June, yet November to April hold four of the six lines (and of
    // the months; December to May hold as many, but November comes first): the
    // window runs into the next year and stops after April. Lines of other months, and of
    // issue years before the table's first, are left out and counted.
    std::string text = "N1995061981009999\n"
                       "N1995111981001000\n"
                       "N1996041981001100\n"
                       "N1996051981009999\n"
                       "N1995121979003000\n"
                       "N1996011982001200\n";
    // Counted by window, JUN to NOV 1995 holds 2 of the lines, NOV to APR 4 and DEC to MAY 4. The
    // line of issue year 1979 is among the four in both of the later windows, although it is not
    // stored.
    auto r = parse_treasury_values(text);
    ASSERT_TRUE(r) << r.message();
    EXPECT_EQ(r->start_year, 1995);
    EXPECT_EQ(r->start_month, 11);
    EXPECT_EQ(r->table.rate_year_count, 3); // 1980 .. 1982
    // Period months count across the turn of the year: NOV 1995 is 0, JAN 1996 is 2 and APR 1996
    // is 5.
    EXPECT_EQ(value_at(*r, 1981, 0, 1), 20.00f);
    EXPECT_EQ(value_at(*r, 1981, 5, 1), 22.00f);
    EXPECT_EQ(value_at(*r, 1982, 2, 1), 24.00f);
    // The counts account for every line read: 2 outside the period, 1 before 1980 and 3 used make
    // 6.
    EXPECT_EQ(r->lines_read, 6);
    EXPECT_EQ(r->lines_outside_period, 2);
    EXPECT_EQ(r->months_outside_period,
              (std::vector<MonthLines>{{YearMonth{1995, 6}, 1}, {YearMonth{1996, 5}, 1}}));
    EXPECT_EQ(r->lines_before_1980, 1);
    EXPECT_EQ(r->lines_used, 3);
    EXPECT_EQ(import_summary(*r),
              "6 lines read, 3 ignored: 1 of JUN 1995, 1 of MAY 1996, 1 of issue years before 1980.");
    // No line is of issue year 1980, so its row must stay zero. This also shows that the 1979 line
    // was not put into the table's first row.
    for (int k = 0; k < 6; ++k)
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(value_at(*r, 1980, k, m), 0.0f);
}

// Two periods joined are not one table: the earlier period's six months hold no more than
// half of the lines. A period of two months before a whole one is stray lines, left out.
TEST(TreasuryParse, TwoPeriodsJoinedAreRefused)
{
    // Three lines for each period. The windows starting in MAY, JUN, JUL and NOV 1995 hold 3 of
    // the 6 lines each, so none passes half, and the message names the earliest.
    const std::string may = "N1995051990001680\nN1995061990001690\nN1995071990001700\n";
    const std::string november = "N1995111990001710\nN1995121990001715\nN1996011990001720\n";
    auto r = parse_treasury_values(may + november);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.message(), "The value file does not hold one period: its six redemption months MAY 1995 - "
                           "OCT 1995 hold 3 of its 6 Series EE lines, no more than half.");

    // Now NOV 1995 to APR 1996 has a line in each month, 6 of 8, and the two months before it are
    // reported as ignored instead of failing the file.
    r = parse_treasury_values("N1995051990001680\nN1995061990001690\n" + november +
                              "N1996021990001725\nN1996031990001730\nN1996041990001735\n");
    ASSERT_TRUE(r) << r.message();
    EXPECT_EQ(r->start_month, 11);
    EXPECT_EQ(import_summary(*r), "8 lines read, 2 ignored: 1 of MAY 1995, 1 of JUN 1995.");

    // A stray line of April before a period of three lines a month does not start the period.
    std::string period;
    // Six months with three issue years each make 18 lines. With the stray April line in front,
    // APR to SEP holds 16 of the 19 and MAY to OCT holds 18.
    for (const char *month : {"05", "06", "07", "08", "09", "10"})
        for (const char *year : {"1989", "1990", "1991"})
            period += std::string("N1995") + month + year + "001680\n";
    r = parse_treasury_values("N1995041990001600\n" + period);
    ASSERT_TRUE(r) << r.message();
    EXPECT_EQ(r->start_month, 5);
    EXPECT_EQ(import_summary(*r), "19 lines read, 1 ignored: 1 of APR 1995.");
}

// One damaged text and how its refusal must begin. The name also becomes part of the test's name,
// so it may hold only letters, digits and underscores, and must be unique in the list.
struct Refusal {
    const char *name;
    std::string text;
    std::string expected; // the start of the message
};

// GoogleTest finds this overload through the namespace of Refusal and prints the short name when a
// case fails, instead of the raw bytes of the struct.
void PrintTo(const Refusal &c, std::ostream *os)
{
    *os << c.name;
}

class TreasuryRefusal : public ::testing::TestWithParam<Refusal> {};

// Each text is refused twice, once by the parser alone and once by the import from a file, which
// must leave the directory as it found it.
TEST_P(TreasuryRefusal, RefusedAndTheOldTableKept)
{
    const Refusal &c = GetParam();
    auto r = parse_treasury_values(c.text);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.message().substr(0, c.expected.size()), c.expected) << r.message();

    TempDir dir("eevault-tables-");
    // The old contents are deliberately not a valid table, so the check that they survive does not
    // depend on the import being able to read them.
    const std::string old = "old table bytes, not a table at all";
    write_text(dir / "eevault.rat", old);
    write_text(dir / "sb.asc", c.text);
    auto st = import_treasury_values(dir / "sb.asc", dir / "eevault.rat");
    ASSERT_FALSE(st);
    // The parser's message is looked for anywhere in the import's message, which leaves the import
    // free to put words of its own around it.
    EXPECT_NE(st.message().find(c.expected), std::string::npos) << st.message();
    EXPECT_EQ(read_text(dir / "eevault.rat"), old);
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    // Only sb.asc and eevault.rat may be there; a third name would be something the failed import
    // wrote and did not remove.
    EXPECT_EQ(names.size(), 2u) << "a temporary file was left behind";
}

// A valid line put before a bad one, so that the expected line number is not simply 1.
const std::string kGood = "N1995051990001680\r\n";
// A line of another series. It holds no Series EE values but still counts in line numbers: the
// first case below has its bad line third.
const std::string kOther = "E199505198000610700610700610700610700610700616900594\r\n";

INSTANTIATE_TEST_SUITE_P(
    MalformedLines, TreasuryRefusal,
    ::testing::Values(
        Refusal{"LengthNot11Plus6n", kOther + kGood + "N1995051991001680001\r\n", "line 3: "},
        Refusal{"TooShortForTheLead", kGood + "N199505\r\n", "line 2: "},
        Refusal{"ThirteenFields", kGood + "N1995051991" + std::string(13 * 6, '0') + "\n", "line 2: "},
        Refusal{"RedemptionYearNotDigits", "N19a5051990001680\n", "line 1: the redemption year"},
        Refusal{"RedemptionMonthNotDigits", kGood + kGood + "N1995 51990001680\n",
                "line 3: the redemption month"},
        Refusal{"RedemptionMonthThirteen", kGood + "N1995131990001680\n", "line 2: the redemption month"},
        Refusal{"RedemptionMonthZero", "N1995001990001680\n", "line 1: the redemption month"},
        Refusal{"IssueYearNotDigits", kGood + "N199505199X001680\n", "line 2: the issue year"},
        Refusal{"IssueYearAfterRedemption", kGood + "N1995051996001680\n", "line 2: the issue year"},
        Refusal{"FieldWithBlanksInside", kGood + "N1995051991001680 01680\n", "line 2: the field for FEB"},
        Refusal{"FieldLowerCaseNoPay", kGood + "N1995051991no pay\n", "line 2: the field for JAN"},
        Refusal{"FieldWithSign", kGood + "N1995051991-01680\n", "line 2: the field for JAN"},
        Refusal{"TrailingBlankAfterLastField", kGood + "N1995051991001680 \n", "line 2: "},
        // A bad line outside the six months is still a bad file.
        Refusal{"BadLineOfALaterMonth", kGood + "N1996011991001680xx\n", "line 2: "},
        Refusal{"StrayCarriageReturn", kGood + "N1995051991001\r680\r\n", "line 2: "},
        Refusal{"EmptyFile", "", "The value file is empty"},
        Refusal{"NoSeriesEELines", kOther + kOther, "The value file holds no Series EE"},
        Refusal{"OnlyIssueYearsBefore1980", "N1995051979001680\n",
                "The value file holds no Series EE values"}),
    [](const ::testing::TestParamInfo<Refusal> &i) { return std::string(i.param.name); });

TEST(TreasuryImport, WritesAHeaderAndSixRecordsPerYearInOrder)
{
    TempDir dir("eevault-tables-");
    // The lines are out of order in both redemption month and issue year, so the order of the
    // records checked below must come from the writer.
    write_text(dir / "sb.asc", "N1995111981001000\nN1996011981001200\nN1995121980000500\n");
    write_text(dir / "eevault.rat", "old");
    ImportedTable summary;
    auto st = import_treasury_values(dir / "sb.asc", dir / "eevault.rat", &summary);
    ASSERT_TRUE(st) << st.message();
    EXPECT_EQ(summary.table.rate_year_count, 2);

    namespace H = rate_header_layout;
    namespace Y = rate_year_layout;
    std::string bytes = read_text(dir / "eevault.rat");
    // One header record and six for each of the two issue years, 13 in all. Months without a line
    // get their records too.
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(kRateRecordSize * (1 + 2 * 6)));
    const auto *p = reinterpret_cast<const std::uint8_t *>(bytes.data());
    // The header keeps its numbers as floats, even the year and the month, while the data records
    // hold theirs as 16-bit integers.
    EXPECT_EQ(le::get_f32(p + H::start_year.offset), 1995.0f);
    EXPECT_EQ(le::get_f32(p + H::start_month.offset), 11.0f);
    EXPECT_EQ(le::get_f32(p + H::year_count.offset), 2.0f);
    // The header's other bytes: zeros up to the text at the end, which is blank.
    for (int i = 0; i < H::text.offset; ++i) {
        // Three stretches must be zero: before start_year, between start_month and year_count, and
        // from year_count to the text. The fields themselves are passed over, since they were
        // compared above.
        if (i < H::start_year.offset || (i >= H::start_month.end() && i < H::year_count.offset) ||
            i >= H::year_count.end()) {
            EXPECT_EQ(p[i], 0) << "header byte " << i;
        }
    }
    EXPECT_EQ(bytes.substr(H::text.offset, H::text.width), std::string(H::text.width, ' '));

    const auto filler = std::string(Y::filler.width, ' ');
    // Data records go by issue year and then period month. For n = 7 that is issue year 1981,
    // period month 2; the file stores period months from 1. The messages say n + 2 because the
    // header is record 1.
    for (int n = 0; n < 12; ++n) {
        const std::uint8_t *r = p + kRateRecordSize * (1 + n);
        EXPECT_EQ(le::get_i16(r + Y::issue_year.offset), 1980 + n / 6) << "record " << n + 2;
        EXPECT_EQ(le::get_i16(r + Y::period_month.offset), n % 6 + 1) << "record " << n + 2;
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(r) + Y::filler.offset, Y::filler.width), filler);
    }
    const int january = Y::values.offset;
    // The factor is the zero-based record number: 2 is n = 1 (1980, second month), 7 is n = 6
    // (1981, first month) and 9 is n = 8 (1981, third month). The field 000500 gives 10.00.
    EXPECT_EQ(le::get_f32(p + kRateRecordSize * 2 + january), 10.00f); // 1980, DEC 1995, January
    EXPECT_EQ(le::get_f32(p + kRateRecordSize * 7 + january), 20.00f); // 1981, NOV 1995
    EXPECT_EQ(le::get_f32(p + kRateRecordSize * 9 + january), 24.00f); // 1981, JAN 1996
}

// Imports a real file and loads it the way the program does at start-up.
struct Loaded {
    RateTable table;
    Period period;
    // Stays 0 if the file could not be opened and becomes -1 if its records could not be counted,
    // so neither failure can match an expected count.
    int records = 0;
};

// Uses EXPECT throughout because ASSERT works only in functions that return void. A failure here
// is recorded and the calling test goes on with whatever was loaded.
Loaded import_and_load(const std::string &file, TempDir &dir, ImportedTable &summary)
{
    Loaded l;
    auto st = import_treasury_values(treasury(file), dir / "eevault.rat", &summary);
    EXPECT_TRUE(st) << st.message();
    auto f = RateFile::open(dir / "eevault.rat");
    EXPECT_TRUE(f) << f.message();
    // Without this return, the dereference below would reach into a result that holds no file.
    if (!f)
        return l;
    st = load_rate_file(**f, l.table, l.period);
    EXPECT_TRUE(st) << st.message();
    auto n = (*f)->record_count();
    l.records = n ? *n : -1;
    return l;
}

// Same row and column rule as value_at, but applied to the table read back from disk instead of
// the one the parser built.
float loaded_value(const Loaded &l, int issue_year, int k, int m)
{
    return l.table.rate_table(issue_year - kFirstIssueYear, k * 12 + m - 1);
}

TEST(TreasuryRealFiles, May1995)
{
    SKIP_WITHOUT("sb199505.asc");
    TempDir dir("eevault-tables-");
    ImportedTable s;
    Loaded l = import_and_load("sb199505.asc", dir, s);
    EXPECT_EQ(l.period.period_start_year, 1995);
    EXPECT_EQ(l.period.period_start_month, 5);
    EXPECT_EQ(l.period.period_end_month, 10);
    EXPECT_EQ(l.table.rate_year_count, 16);
    EXPECT_EQ(l.records, 1 + 16 * 6);
    EXPECT_EQ(l.table.rate_last_issue_year, 1995);
    // Record numbers start at 1 and the header takes the first, so 1980 begins at record 2 and
    // 1995, row 15, at record 92.
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(l.table.rate_year_first_record[static_cast<std::size_t>(y)], 2 + 6 * y) << 1980 + y;
    EXPECT_EQ(s.months_found, 6);
    EXPECT_EQ(s.lines_outside_period, 0);

    EXPECT_EQ(loaded_value(l, 1990, 0, 1), 33.60f); // N1995051990 001680
    EXPECT_EQ(loaded_value(l, 1980, 0, 1), 81.38f); // N1995051980 004069
    EXPECT_EQ(loaded_value(l, 1980, 0, 12), 73.84f);
    EXPECT_EQ(loaded_value(l, 1985, 5, 1), 53.28f); // N1995101985 002664
    EXPECT_EQ(loaded_value(l, 1985, 5, 12), 50.32f);
    // Period month 3 counts from May, so this is August 1995.
    EXPECT_EQ(loaded_value(l, 1995, 3, 1), 25.60f); // N1995081995 001280
    EXPECT_EQ(loaded_value(l, 1995, 3, 3), 0.0f);   // NO PAY
    EXPECT_EQ(loaded_value(l, 1995, 0, 1), 0.0f);

    // The bond of the README: $50 of January 1990 in May 1995, and a $10000 one.
    EXPECT_EQ(value_bond(l.table, l.period, 1, 1990, 50, 5, 1995).amount, 3360);
    // Amounts are in cents and grow with the denomination: $10000 is 200 times $50, and 200 x 3360
    // is 672000.
    EXPECT_EQ(value_bond(l.table, l.period, 1, 1990, 10000, 5, 1995).amount, 672000);
}

TEST(TreasuryRealFiles, NewestFileDecember2018)
{
    SKIP_WITHOUT("sb201812.asc");
    TempDir dir("eevault-tables-");
    ImportedTable s;
    Loaded l = import_and_load("sb201812.asc", dir, s);
    EXPECT_EQ(l.period.period_start_year, 2018);
    EXPECT_EQ(l.period.period_start_month, 12);
    EXPECT_EQ(l.period.period_end_year, 2019);
    EXPECT_EQ(l.period.period_end_month, 5);
    // The period runs into 2019, so the table has a row for that issue year too: row 39, whose
    // first record is 2 + 234 = 236.
    EXPECT_EQ(l.table.rate_year_count, 40); // 1980 .. 2019
    EXPECT_EQ(l.records, 1 + 40 * 6);
    EXPECT_EQ(l.table.rate_year_first_record[39], 2 + 6 * 39);
    EXPECT_EQ(s.months_found, 6);
    EXPECT_EQ(loaded_value(l, 1990, 0, 1), 97.70f);  // N2018121990 004885
    // Row 0, column 16: period month 1 is January 2019 and issue month 5 is May. The $100 bond
    // checked at the end of this test is worth twice this, 334.80.
    EXPECT_EQ(loaded_value(l, 1980, 1, 5), 167.40f); // N2019011980 008370
    EXPECT_EQ(loaded_value(l, 2018, 5, 4), 25.02f);  // N2019052018 001251
    EXPECT_EQ(loaded_value(l, 2018, 5, 6), 0.0f);    // NO PAY
    EXPECT_EQ(loaded_value(l, 2019, 5, 1), 0.0f);
    // January 2019 is the second month of the period.
    EXPECT_EQ(value_bond(l.table, l.period, 5, 1980, 100, 1, 2019).amount, 33480);
}

TEST(TreasuryRealFiles, FileOfThreeMonthsLeavesTheRestZero)
{
    SKIP_WITHOUT("sb200203.asc");
    TempDir dir("eevault-tables-");
    ImportedTable s;
    Loaded l = import_and_load("sb200203.asc", dir, s);
    EXPECT_EQ(l.period.period_start_year, 2002);
    EXPECT_EQ(l.period.period_start_month, 3);
    EXPECT_EQ(l.table.rate_year_count, 23);
    // Half the period has no lines, yet each issue year still gets six records, 23 x 6 and the
    // header.
    EXPECT_EQ(l.records, 1 + 23 * 6);
    EXPECT_EQ(s.months_found, 3);
    EXPECT_EQ(loaded_value(l, 1995, 2, 1), 35.58f); // N2002051995 001779
    // Period months 3 to 5 are June to August 2002. ASSERT stops at the first wrong cell instead
    // of printing hundreds.
    for (int y = 1980; y <= 2002; ++y)
        for (int k = 3; k < 6; ++k)
            for (int m = 1; m <= 12; ++m)
                ASSERT_EQ(loaded_value(l, y, k, m), 0.0f) << y << " month " << k << " issue " << m;
}

TEST(TreasuryRealFiles, FileOfEightMonthsKeepsTheFirstSix)
{
    SKIP_WITHOUT("sb199309.asc");
    auto text = read_whole_file(treasury("sb199309.asc"));
    ASSERT_TRUE(text);
    auto r = parse_treasury_values(*text);
    ASSERT_TRUE(r) << r.message();
    EXPECT_EQ(r->start_year, 1993);
    EXPECT_EQ(r->start_month, 9);
    EXPECT_EQ(r->months_found, 6);
    // The counts fit one line per issue year from 1980: 14 for each month of 1993 and 15 for each
    // of 1994, 56 + 60 = 116. SEP to FEB then holds 86 and NOV to APR 88, so the expected period
    // is not simply the six months with the most lines; the file's first months must win here.
    EXPECT_EQ(r->lines_outside_period, 30); // MAR and APR 1994
    EXPECT_EQ(import_summary(*r), "116 lines read, 30 ignored: 15 of MAR 1994, 15 of APR 1994.");
    EXPECT_EQ(value_at(*r, 1993, 0, 1), 25.70f);
    EXPECT_EQ(value_at(*r, 1991, 0, 12), 27.04f);
}

TEST(TreasuryRealFiles, TwoFilesJoinedAreRefused)
{
    SKIP_WITHOUT("sb199505.asc");
    SKIP_WITHOUT("sb199511.asc");
    auto may = read_whole_file(treasury("sb199505.asc"));
    auto november = read_whole_file(treasury("sb199511.asc"));
    ASSERT_TRUE(may && november);
    auto r = parse_treasury_values(*may + *november);
    ASSERT_FALSE(r);
    // With 16 issue years, MAY to OCT 1995 has 96 lines. The second file adds 2 x 16 for 1995 and
    // 4 x 17 for 1996, 100 lines. The refusal is expected to name the first period even though the
    // second holds a little more than half of the 196.
    EXPECT_EQ(r.message(), "The value file does not hold one period: its six redemption months MAY 1995 - "
                           "OCT 1995 hold 96 of its 196 Series EE lines, no more than half.");
}

TEST(TreasuryRealFiles, EveryFileImports)
{
    if (!fs::is_directory(EEVAULT_TREASURY_DIR))
        GTEST_SKIP() << "no Treasury value files";
    // Counted so that a directory without a single .asc file fails at the end instead of passing
    // with nothing checked.
    int files = 0;
    for (const auto &e : fs::directory_iterator(EEVAULT_TREASURY_DIR)) {
        if (e.path().extension() != ".asc")
            continue;
        ++files;
        auto text = read_whole_file(e.path());
        ASSERT_TRUE(text);
        auto r = parse_treasury_values(*text);
        ASSERT_TRUE(r) << e.path() << ": " << r.message();
        EXPECT_GE(r->months_found, 3) << e.path();
        // The rows must reach at least the year in which the period starts.
        EXPECT_GE(r->last_issue_year(), r->start_year) << e.path();
        // The same file with CR line ends only, as an old Macintosh or a mail program leaves
        // it, gives the same table.
        std::string cr = *text;
        // Only the line feeds go, so each CR LF becomes a lone CR. Comparing the encoded files
        // then compares header and values in one step.
        cr.erase(std::remove(cr.begin(), cr.end(), '\n'), cr.end());
        auto from_cr = parse_treasury_values(cr);
        ASSERT_TRUE(from_cr) << e.path() << " with CR line ends: " << from_cr.message();
        EXPECT_EQ(encode_rate_file(*from_cr), encode_rate_file(*r)) << e.path();
    }
    EXPECT_GT(files, 0);
}

} // namespace
} // namespace ee

namespace ee {
namespace {

// Every series of a value file goes to its own table; eevault.rat is the one the Series EE
// import alone writes, byte for byte.
TEST(TreasuryRealFiles, EverySeriesToItsOwnTable)
{
    // Two imports of one file into separate directories: the Series EE import alone, and the one
    // that writes a table for every series.
    SKIP_WITHOUT("sb202006.asc");
    TempDir alone("eevault-tables-"), every("eevault-tables-");
    ASSERT_TRUE(import_treasury_values(treasury("sb202006.asc"), alone / "eevault.rat"));
    ImportedTables t;
    auto st = import_treasury_file(treasury("sb202006.asc"), every.path(), &t);
    ASSERT_TRUE(st) << st.message();
    EXPECT_EQ(read_text(every / "eevault.rat"), read_text(alone / "eevault.rat"));

    struct Case {
        Series series;
        const char *file;
        // The line counts are six months times the issue years: 23 x 6 = 138 for I, 40 x 6 = 240
        // for E and 4 x 6 = 24 for SN.
        int first_year, last_year, lines;
        int issue_year, issue_month;
        float value_of_50_in_june; // the file's $25 value, doubled
    };
    const Case cases[] = {
        {Series::I, "eevaulti.rat", 1998, 2020, 138, 2019, 1, 51.40f},  // I2020062019002570
        {Series::E, "eevaulte.rat", 1941, 1980, 240, 1980, 1, 221.24f}, // E2020061980011062
        {Series::SN, "eevaults.rat", 1967, 1970, 24, 1970, 1, 273.42f}, // S2020061970013671
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(t[c.series]) << c.file;
        EXPECT_EQ(t[c.series]->lines_read, c.lines) << c.file;
        auto f = RateFile::open(every / c.file);
        ASSERT_TRUE(f) << c.file << ": " << f.message();
        RateTable table;
        Period period;
        ASSERT_TRUE(load_rate_file(**f, table, period, c.first_year));
        EXPECT_EQ(period.period_start_year, 2020);
        EXPECT_EQ(period.period_start_month, 6);
        EXPECT_EQ(table.rate_year_count, c.last_year - c.first_year + 1) << c.file;
        EXPECT_EQ(table.rate_last_issue_year, c.last_year) << c.file;
        EXPECT_EQ(table.rate_table(c.issue_year - c.first_year, c.issue_month - 1), c.value_of_50_in_june)
            << c.file;
    }
}

// A damaged line of another series leaves that series out, told with its line, and the
// Series EE table as the Series EE import alone gives it.
TEST(TreasuryParse, EverySeriesLineIsChecked)
{
    const std::string text = kJan1990 + "\r\nI1995051999001234\r\nS1995051968001234\r\nE199505194100123\r\n";
    auto ee = parse_treasury_values(text);
    ASSERT_TRUE(ee);
    auto r = parse_treasury_file(text);
    ASSERT_TRUE(r) << r.message();
    EXPECT_EQ(encode_rate_file(r->ee()), encode_rate_file(*ee));
    EXPECT_FALSE((*r)[Series::I]);
    EXPECT_EQ(r->refused[static_cast<std::size_t>(Series::I)],
              "line 2: the issue year 1999 is after the redemption year 1995.");
    EXPECT_FALSE((*r)[Series::E]);
    // rfind with position 0 matches only at the start of the string, so this tests how the message
    // begins.
    EXPECT_EQ(
        r->refused[static_cast<std::size_t>(Series::E)].rfind("line 4: a Series E line is 11 characters", 0),
        0u);
    // A series that was read has a table and an empty reason; a refused one has a reason and no
    // table.
    ASSERT_TRUE((*r)[Series::SN]);
    EXPECT_EQ(r->refused[static_cast<std::size_t>(Series::SN)], "");
    // A damaged Series EE line refuses the whole file.
    EXPECT_FALSE(parse_treasury_file("S1995051968001234\r\nN1995051991001680NOPAY \r\n"));
}

} // namespace
} // namespace ee
