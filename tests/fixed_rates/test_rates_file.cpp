/*
 * Checks the text format of eevault.rts and how its rates join the shipped ones.
 * parse_fixed_rates() turns text into FixedRate entries, load_fixed_rates() lays a directory's
 * file over the shipped rates, and save_fixed_rates() writes the file's share back. Rates are
 * whole hundredths of a percent, so 350 is 3.50 %. A file is accepted or refused as a whole, and a
 * refusal names the line.
 */
#include "core/fixed_rates.h"

#include "tests/support/faulty_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace ee {
namespace {

using test::read_text;
using test::TempDir;
using test::write_text;

TEST(RatesFile, ReadsLinesOfEveryLineEnd)
{
    auto r = parse_fixed_rates("2018-11\t0.1\r\n\r\n2019-05\t0.10\t2.70\r2005-05\t20\n");
    ASSERT_TRUE(r) << r.message();
    ASSERT_EQ(r->size(), 3u);
    EXPECT_EQ((*r)[0], (FixedRate{{2018, 11}, 10, {}, RateOrigin::File, 1}));
    EXPECT_EQ((*r)[1], (FixedRate{{2019, 5}, 10, 270, RateOrigin::File, 3}));
    EXPECT_EQ((*r)[2], (FixedRate{{2005, 5}, 2000, {}, RateOrigin::File, 4}));
    // Writing evens out the input: every line ends in CR LF, rates get two decimals and the blank
    // line is gone.
    EXPECT_EQ(format_fixed_rates(*r), "2018-11\t0.10\r\n2019-05\t0.10\t2.70\r\n2005-05\t20.00\r\n");
}

TEST(RatesFile, RefusesAMalformedLineWithItsNumber)
{
    struct Bad {
        const char *text;
        const char *message;
    };
    // A rate of exactly 20 is accepted in the test above, so 20.01 is the first value too high. A
    // tab with nothing after it is an empty extension rate and refused, unlike a line that stops
    // after the rate. Spaces are not trimmed, and a byte outside ASCII appears in the message as
    // an escape.
    const Bad bad[] = {
        {"2018-11 0.10", "line 1: expected the issue period YYYY-MM, a tab and the rate"},
        {"2018-11\t0.10\t2.70\tx", "line 1: expected the issue period"},
        {"2018-11", "line 1: expected the issue period"},
        {"2018-5\t0.10", "line 1: the issue period \"2018-5\" is not YYYY-MM"},
        {"2018-06\t0.10", "line 1: the issue period 2018-06 does not start in May (05) or November (11)"},
        {"2004-11\t1.00", "line 1: the issue period 2004-11 is before 2005-05"},
        {"2018-11\t3,5", "line 1: the rate \"3,5\" is not a percentage from 0 to 20"},
        {"2018-11\t20.01", "line 1: the rate \"20.01\" is not"},
        {"2018-11\t0.105", "line 1: the rate \"0.105\" is not"},
        {"2018-11\t-1", "line 1: the rate \"-1\" is not"},
        {"2018-11\t 0.10", "line 1: the rate \" 0.10\" is not"},
        {"2018-11\t.5", "line 1: the rate \".5\" is not"},
        {"2018-11\t0.10\t", "line 1: the extension rate \"\" is not"},
        {"2018-11\t0.10\t99", "line 1: the extension rate \"99\" is not"},
        {"2018-11\t0.10\r\n2019-05\t0.1\r\n2018-11\t0.20", "line 3: the issue period 2018-11 is given again "
                                                           "(first on line 1)"},
        {"2018-11\t0.10\n\n2019-05\t0\xE9", "line 3: the rate \"0\\xE9\" is not"},
        {"2018-11\t0.10\r\r2019-05\tx", "line 3: the rate \"x\" is not"}, // CR-only lines count too
    };
    for (const Bad &b : bad) {
        auto r = parse_fixed_rates(b.text);
        ASSERT_FALSE(r) << b.text;
        // rfind() from position 0 finds the text only at the very start, so the table may hold
        // just the beginning of a message.
        EXPECT_EQ(r.message().rfind(b.message, 0), 0u) << r.message();
    }
}

TEST(RatesFile, ShippedRatesAreOverriddenAndExtendedByTheFile)
{
    TempDir dir;
    // A directory without a rates file is no error; the shipped rates stand alone.
    auto only_shipped = load_fixed_rates(dir.path());
    ASSERT_TRUE(only_shipped) << only_shipped.message();
    EXPECT_EQ(only_shipped->all(), shipped_fixed_rates().all());
    ASSERT_NE(shipped_fixed_rates().find({2005, 5}), nullptr);
    EXPECT_EQ(shipped_fixed_rates().find({2005, 5})->rate, 350);

    // Any letter case of the name is the rates file.
    write_text(dir / "EEVAULT.RTS", "2005-05\t3.50\t2.70\r\n2020-05\t0.10\r\n");
    auto rates = load_fixed_rates(dir.path());
    ASSERT_TRUE(rates) << rates.message();
    // Of the two lines in the file, 2005-05 replaces a shipped rate and 2020-05 is new, so the
    // count grows by one.
    EXPECT_EQ(rates->all().size(), shipped_fixed_rates().all().size() + 1);
    const FixedRate *may05 = rates->find({2005, 5});
    ASSERT_NE(may05, nullptr);
    EXPECT_EQ(may05->extension, 270);
    // The origin gives the name in lower case although the file on disk is EEVAULT.RTS; the
    // refusal further down shows the path as it is on disk.
    EXPECT_EQ(origin_text(*may05), "eevault.rts line 1");
    EXPECT_EQ(origin_text(*rates->find({2005, 11})), "shipped");
    EXPECT_EQ(origin_text(*rates->find({2020, 5})), "eevault.rts line 2");
    // The extension rate reaches the schedule: 2.70 % from year 20 on.
    EXPECT_NE(rates->schedule({2005, 5})->value_25(360),
              shipped_fixed_rates().schedule({2005, 5})->value_25(360));

    write_text(dir / "EEVAULT.RTS", "2018-11\t0.10\r\n2019-05\t0,10\r\n");
    auto refused = load_fixed_rates(dir.path());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.message(), (dir / "EEVAULT.RTS").string() +
                                     ": line 2: the rate \"0,10\" is not a percentage from 0 to 20 with at "
                                     "most two decimals, such as 2.70");
}

TEST(RatesFile, SaveWritesTheFileRatesOnly)
{
    TempDir dir;
    FixedRates rates = shipped_fixed_rates();
    // The origin decides what is saved: these two are marked File, while the shipped rates in the
    // same object stay out. They are set newest first to show that the output follows the period.
    rates.set({{2019, 5}, 10, {}, RateOrigin::File, 0});
    rates.set({{2018, 11}, 10, 250, RateOrigin::File, 0});
    ASSERT_TRUE(save_fixed_rates(dir.path(), rates));
    EXPECT_EQ(read_text(dir / "eevault.rts"), "2018-11\t0.10\t2.50\r\n2019-05\t0.10\r\n");

    // A failed write leaves the old file whole and says why.
    test::Faults plan;
    plan.fail_write_from(1);
    ReplaceOptions opt;
    opt.wrap = test::faulty_files(plan);
    // Without a new rate, a write that went through would leave the same text and the check below
    // could not tell the difference.
    rates.set({{2019, 11}, 10, {}, RateOrigin::File, 0});
    auto st = save_fixed_rates(dir.path(), rates, opt);
    ASSERT_FALSE(st);
    EXPECT_NE(st.message().find("No space left on device"), std::string::npos) << st.message();
    // 2019-11 is absent here although the object in memory still holds it.
    EXPECT_EQ(read_text(dir / "eevault.rts"), "2018-11\t0.10\t2.50\r\n2019-05\t0.10\r\n");
}

TEST(RatesFile, RateTexts)
{
    // One decimal means tenths, so "3.5" is 350 and not 35, and a point needs a digit after it.
    EXPECT_EQ(parse_rate("3.5"), 350);
    EXPECT_EQ(parse_rate("0.05"), 5);
    EXPECT_EQ(parse_rate("20"), 2000);
    EXPECT_EQ(parse_rate("3."), std::nullopt);
    EXPECT_EQ(parse_rate(""), std::nullopt);
    // Both zeros must be filled in: 5 hundredths is 0 whole and 05 after the point.
    EXPECT_EQ(format_rate(5), "0.05");
    EXPECT_EQ(format_rate(2000), "20.00");
}

} // namespace
} // namespace ee
