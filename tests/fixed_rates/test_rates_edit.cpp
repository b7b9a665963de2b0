/*
 * Drives the rates editor as a user would: entries arrive as typed text, an accepted one changes
 * the rows in memory, and the disk changes at save(). The tests open a FixedRatesEdit on a fresh
 * directory with 2026 as the last year offered. add() and remove() answer with an optional, where
 * nullopt means accepted and a value is the complaint. set_kind() picks the list that later calls
 * work on, so its place among them matters.
 */
#include "tables/fixed_rates_edit.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace ee {
namespace {

using Entry = EntryComplaint::Entry;
using test::read_text;
using test::TempDir;
using test::write_text;

TEST(RatesEdit, AddsReplacesRemovesAndSaves)
{
    TempDir dir;
    FixedRatesEdit e(dir.path(), 2026);
    ASSERT_TRUE(e.editable());
    const std::size_t shipped = e.rows().size();
    EXPECT_EQ(e.proposed_period(), (IssuePeriod{2020, 5}));
    EXPECT_EQ(e.rows().front().issue_months, "MAY 2005 - OCT 2005");
    EXPECT_EQ(e.rows().front().origin, "shipped");

    EXPECT_EQ(e.add("2020", 5, "0.1", ""), std::nullopt);
    EXPECT_EQ(e.add("2005", 5, "3.50", "2.7"), std::nullopt); // overrides the shipped rate
    EXPECT_EQ(e.add("2020", 5, "0.20", ""), std::nullopt);    // replaces the rate just added
    // Three accepted entries add one row: 2005-05 takes the place of a shipped row, and the second
    // 2020-05 takes the place of the first.
    ASSERT_EQ(e.rows().size(), shipped + 1);
    EXPECT_EQ(e.rows().back().issue_months, "MAY 2020 - OCT 2020");
    EXPECT_EQ(e.rows().back().rate, "0.20");
    EXPECT_EQ(e.rows().back().origin, "added, not saved");
    EXPECT_EQ(e.rows().front().extension, "2.70");
    EXPECT_TRUE(e.dirty());

    ASSERT_TRUE(e.save());
    EXPECT_FALSE(e.dirty());
    // Just the periods entered here are written, not the shipped ones, and in period order
    // although 2020-05 was added first. The typed "2.7" becomes 2.70, and a rate without an
    // extension gets no trailing tab.
    EXPECT_EQ(read_text(dir / "eevault.rts"), "2005-05\t3.50\t2.70\r\n2020-05\t0.20\r\n");
    EXPECT_EQ(e.rows().front().origin, "eevault.rts line 1");
    EXPECT_EQ(e.rows().back().origin, "eevault.rts line 2");

    // Removing the override brings the shipped rate back; a shipped rate stays.
    EXPECT_EQ(e.remove({2005, 5}), std::nullopt);
    EXPECT_EQ(e.rows().front().origin, "shipped");
    EXPECT_EQ(e.rows().front().extension, "");
    EXPECT_NE(e.remove({2005, 5}), std::nullopt);
    // Still one more than shipped: the 2005-05 row fell back to its shipped rate instead of
    // vanishing, and 2020-05 remains.
    EXPECT_EQ(e.rows().size(), shipped + 1);
}

TEST(RatesEdit, RefusesWrongEntries)
{
    TempDir dir;
    FixedRatesEdit e(dir.path(), 2026);
    struct Bad {
        const char *year;
        int month;
        const char *rate;
        const char *extension;
        Entry entry;
        RateKind kind = RateKind::SeriesEE;
    };
    // Each row breaks one rule, so the entry blamed is unambiguous. In 2004-11 the month is a
    // valid start, which leaves the year at fault; 2027 is one past the last year offered.
    const Bad bad[] = {
        {"", 5, "1.00", "", Entry::Year},
        {"2004", 11, "1.00", "", Entry::Year},
        {"2027", 5, "1.00", "", Entry::Year},
        {"20x6", 5, "1.00", "", Entry::Year},
        {"2020", 6, "1.00", "", Entry::Month},
        {"2020", 5, "", "", Entry::Rate},
        {"2020", 5, "21", "", Entry::Rate},
        {"2020", 5, "1.005", "", Entry::Rate},
        {"2020", 5, "1", "x", Entry::Extension},
        // Series I rates go back to 1998; September only in 1998; no extension rate; an
        // inflation rate alone may be below zero.
        {"1997", 11, "1.00", "", Entry::Year, RateKind::SeriesI},
        {"1999", 9, "1.00", "", Entry::Month, RateKind::SeriesI},
        {"2020", 5, "-1", "", Entry::Rate, RateKind::SeriesI},
        {"2020", 5, "1", "1", Entry::Extension, RateKind::SeriesI},
        {"2020", 11, "-20.5", "", Entry::Rate, RateKind::Inflation},
    };
    for (const Bad &b : bad) {
        e.set_kind(b.kind);
        auto c = e.add(b.year, b.month, b.rate, b.extension);
        ASSERT_TRUE(c.has_value()) << b.year << " " << b.rate;
        EXPECT_EQ(c->entry, b.entry) << c->text;
    }
    EXPECT_FALSE(e.dirty());
    // The last row above left the inflation rates selected.
    e.set_kind(RateKind::SeriesEE);
    EXPECT_EQ(e.add("2026", 5, "2.5", ""), std::nullopt); // the last year offered
}

TEST(RatesEdit, AnUnreadableFileIsShownAndNeverOverwritten)
{
    TempDir dir;
    const std::string damaged = "2018-11\t0.10\r\n2019-05\tten\r\n";
    write_text(dir / "eevault.rts", damaged);
    FixedRatesEdit e(dir.path(), 2026);
    EXPECT_FALSE(e.editable());
    EXPECT_NE(e.load_error().find("line 2: the rate \"ten\""), std::string::npos) << e.load_error();
    EXPECT_FALSE(e.rows().empty()); // the shipped rates
    EXPECT_TRUE(e.add("2019", 5, "0.10", "").has_value());
    EXPECT_FALSE(e.save());
    EXPECT_EQ(read_text(dir / "eevault.rts"), damaged);
}

} // namespace
} // namespace ee

namespace ee {
namespace {

TEST(RatesEdit, SeriesIRatesAreAddedSavedAndRemoved)
{
    TempDir dir;
    FixedRatesEdit e(dir.path(), 2026);
    e.set_kind(RateKind::SeriesI);
    EXPECT_EQ(e.rows().front().issue_months, "SEP 1998 - OCT 1998");
    EXPECT_EQ(e.proposed_period(), (IssuePeriod{2020, 5}));
    e.set_kind(RateKind::Inflation);
    EXPECT_EQ(e.add("2020", 11, "-0.25", ""), std::nullopt);
    EXPECT_EQ(e.rows().back().rate, "-0.25");
    EXPECT_EQ(e.rows().back().issue_months, "NOV 2020 - APR 2021");
    e.set_kind(RateKind::SeriesI);
    EXPECT_EQ(e.add("1998", 9, "3.50", ""), std::nullopt); // overrides the shipped first rate
    ASSERT_TRUE(e.save());
    EXPECT_EQ(read_text(dir / "eevault.rts"), "I 1998-09\t3.50\r\nCPI 2020-11\t-0.25\r\n");
    EXPECT_EQ(e.rows().front().origin, "eevault.rts line 1");
    EXPECT_EQ(e.remove({1998, 9}), std::nullopt);
    // The shipped 3.40 is back, not the 3.50 that had covered it.
    EXPECT_EQ(e.rows().front().rate, "3.40");
}

} // namespace
} // namespace ee
