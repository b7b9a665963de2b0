/*
 * Holds exchange_sort to a plain double-loop sort, position for position and not merely by sorted
 * result, since the report lists depend on where equal keys end up. The later tests build the
 * report and sold lists from a small set of bonds and check their order and keys, then the month
 * list, the refusals and the proposed file names. Orders are lists of bond positions counted from
 * 0, while the places in a report are counted from 1, so slot 0 of each expected order is a
 * filler.
 */
#include "report_fixture.h"
#include "reports/report_go.h"
#include "reports/report_lists.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace ee::reports {
namespace {

// The exchange sort run as its rule is written, to hold the fast one to.
template <class Key, class Before>
void literal_exchange_sort(std::vector<Key> &keys, std::vector<int> &order, int first, int last,
                           Before before)
{
    // The test is strict, so two equal keys never swap with each other, but a smaller key further
    // on can still carry one past its equal. An empty range, with last below first, leaves both
    // vectors as they are.
    for (int i = first; i <= last; ++i)
        for (int j = i + 1; j <= last; ++j)
            if (before(keys[static_cast<std::size_t>(j)], keys[static_cast<std::size_t>(i)])) {
                // Key and position move together, so order[k] still names the input place of
                // keys[k].
                std::swap(keys[static_cast<std::size_t>(i)], keys[static_cast<std::size_t>(j)]);
                std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
            }
}

std::vector<int> identity(int n)
{
    std::vector<int> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = i;
    return v;
}

TEST(ExchangeSort, EqualKeysEndWhereTheExchangeSortLeavesThem)
{
    struct Case {
        std::vector<int> keys;
        std::vector<int> order; // expected input positions, in output order
    };
    // In the last row, 2 1 2 1 becomes 1 2 2 1 at i = 0 and 1 1 2 2 at i = 1, which sends input 0
    // to the end: 1, 3, 2, 0. A stable sort would give 1, 3, 0, 2 and fail here.
    const std::vector<Case> cases = {
        {{100, 100, 100}, {0, 1, 2}}, // three $100 bonds and nothing smaller stay as they are
        {{2, 2, 1}, {2, 1, 0}},       // 1, then the second 2, then the first 2
        {{3, 3, 3, 1}, {3, 1, 2, 0}},
        {{2, 1, 2, 1}, {1, 3, 2, 0}},
    };
    for (const auto &c : cases) {
        std::vector<int> keys = c.keys;
        std::vector<int> order = identity(static_cast<int>(keys.size()));
        exchange_sort(keys, order, 0, static_cast<int>(keys.size()) - 1, std::less<int>());
        EXPECT_EQ(order, c.order);
    }
}

// Random keys drawn from a few values, so almost every key has equals, in both directions
// and over sub-ranges as the lists use them (from position 1, or 0 for the sold list).
TEST(ExchangeSort, MatchesTheLiteralSortOnRandomInputs)
{
    // The fixed seed repeats the same draws from run to run, so the round number printed on
    // failure can be reproduced.
    std::mt19937 rng(12345);
    // The first 300 rounds stay at 12 keys or fewer, where a mismatch can be followed by hand; the
    // rest go up to 300.
    for (int round = 0; round < 600; ++round) {
        int n = std::uniform_int_distribution<int>(0, round < 300 ? 12 : 300)(rng);
        int values = std::uniform_int_distribution<int>(1, round % 5 == 0 ? 2 : 8)(rng);
        std::vector<int> keys(static_cast<std::size_t>(n));
        for (auto &k : keys)
            k = std::uniform_int_distribution<int>(0, values - 1)(rng);
        // The inner minimum keeps first at 0 when there is a single key. With no keys, first is 0
        // and last is -1, the empty range.
        int first = n > 0 ? std::uniform_int_distribution<int>(0, std::min(1, n - 1))(rng) : 0;
        int last = n - 1;
        for (bool descending : {false, true}) {
            std::vector<int> a = keys, b = keys;
            std::vector<int> oa = identity(n), ob = identity(n);
            if (descending) {
                literal_exchange_sort(a, oa, first, last, std::greater<int>());
                exchange_sort(b, ob, first, last, std::greater<int>());
            } else {
                literal_exchange_sort(a, oa, first, last, std::less<int>());
                exchange_sort(b, ob, first, last, std::less<int>());
            }
            // The order is compared first because any correct sort yields the same keys; only the
            // positions show a different treatment of equals.
            ASSERT_EQ(ob, oa) << "round " << round << (descending ? " descending" : " ascending");
            ASSERT_EQ(b, a);
        }
    }
}

TEST(ExchangeSort, MatchesTheLiteralSortOnStringKeysAndPresortedRuns)
{
    // Descending over an ascending list is the sort's worst case and a common one.
    std::vector<std::string> keys;
    // Seven keys share a year and take one of two endings, so equals abound: i = 0 to 3 gives
    // 198001, 198006, 198006, 198001.
    for (int i = 0; i < 400; ++i)
        keys.push_back(std::to_string(1980 + i / 7) + (i % 3 == 0 ? "01" : "06"));
    for (bool descending : {false, true}) {
        std::vector<std::string> a = keys, b = keys;
        std::vector<int> oa = identity(400), ob = identity(400);
        if (descending) {
            literal_exchange_sort(a, oa, 1, 399, std::greater<std::string>());
            exchange_sort(b, ob, 1, 399, std::greater<std::string>());
        } else {
            literal_exchange_sort(a, oa, 1, 399, std::less<std::string>());
            exchange_sort(b, ob, 1, 399, std::less<std::string>());
        }
        EXPECT_EQ(ob, oa);
    }
}

using testing::fill_fixture;
using testing::make_bond;

TEST(ReportLists, CountsKeysAndOrders)
{
    Program p;
    fill_fixture(p);
    p.bonds.append(make_bond("D1", 100, 1, 1991, "00"));
    p.bonds.mark_deleted(p.bonds.size() - 1); // deleted while the file is open: left out

    struct Case {
        int sequence;
        int descending;
        std::vector<int> order;
    };
    // Descending order turns 1, 0, 2 into 2, 0, 1; the other sequences are tried ascending only.
    const std::vector<Case> cases = {
        {0, 0, {0, 1, 0, 2}}, {0, 1, {0, 2, 0, 1}}, {1, 0, {0, 0, 1, 2}},
        {2, 0, {0, 2, 1, 0}}, {3, 0, {0, 0, 2, 1}}, {7, 0, {0, 0, 2, 1}},
    };
    // One object serves all the cases, so a build that added to the previous lists would show up
    // in the counts.
    ReportLists lists;
    for (const auto &c : cases) {
        p.settings.sort_sequence = static_cast<std::int16_t>(c.sequence);
        p.settings.sort_descending = static_cast<std::int16_t>(c.descending);
        ReportKeys keys = build_report_lists(p.bonds, p.settings, lists);
        EXPECT_EQ(lists.report_count, 3);
        EXPECT_EQ(lists.report_order, c.order) << "sequence " << c.sequence << " desc " << c.descending;
        EXPECT_EQ(lists.sold_count, 3);
        EXPECT_EQ(lists.sold_order, (std::vector<int>{0, 5, 3, 4}));
        EXPECT_EQ(keys.sold_key[0], "");
    }
    p.settings.sort_sequence = 3;
    p.settings.sort_descending = 0;
    ReportKeys keys = build_report_lists(p.bonds, p.settings, lists);
    EXPECT_EQ(keys.owner_key[1], "00199003");
    EXPECT_EQ(keys.owner_key[3], "01198506");
    EXPECT_EQ(keys.sold_key[1], "199403  ");

    // With owner_info on, the sold key begins with the owner digits. Bond 5, first by 199403
    // alone, now falls behind bond 3, whose key is 00199408.
    p.settings.owner_info = 1;
    keys = build_report_lists(p.bonds, p.settings, lists);
    EXPECT_EQ(lists.sold_order, (std::vector<int>{0, 3, 5, 4}));
    EXPECT_EQ(keys.sold_key[1], "00199408");
}

TEST(ReportLists, ThreeHundredDollarBondsKeepTheirOrderByDenomination)
{
    Program p;
    fill_fixture(p);
    p.bonds.clear();
    for (const char *s : {"A", "B", "C"})
        p.bonds.append(make_bond(s, 100, 1, 1990, "00"));
    p.bonds.append(make_bond("D", 200, 1, 1990, "00"));
    p.settings.sort_sequence = 2;
    ReportLists lists;
    build_report_lists(p.bonds, p.settings, lists);
    EXPECT_EQ(lists.report_order, (std::vector<int>{0, 0, 1, 2, 3}));
}

TEST(MonthList, CaptionsAndTodaysMonthSelected)
{
    auto list = period_month_list(Period::starting(1995, 11), Date{1997, 12, 3});
    const char *captions[] = {"NOV,  1995", "DEC,  1995", "JAN,  1996",
                              "FEB,  1996", "MAR,  1996", "APR,  1996"};
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(list[k].caption, captions[k]);
        EXPECT_EQ(list[k].selected, k == 1) << k; // December of another year still counts
    }
    EXPECT_EQ(selected_months(selection_of(list)), std::vector<int>{1});
    // April lies outside May to October, so nothing is selected; the list does not fall back to
    // its first month.
    auto may = period_month_list(Period::starting(1995, 5), Date{1995, 4, 1});
    for (const auto &e : may)
        EXPECT_FALSE(e.selected);
    EXPECT_EQ(may[5].caption, "OCT,  1995");
}

TEST(ReportGo, RefusalsByKind)
{
    using K = ReportKind;
    // Only the counts are set and the order vectors stay as constructed, so a refusal has to
    // follow from the counts.
    ReportLists none;
    ReportLists unsold_only;
    unsold_only.report_count = 1;
    ReportLists sold_only;
    sold_only.sold_count = 1;
    for (K k : {K::ViewValue, K::ViewInterest, K::AsciiBond, K::PrintValue, K::PrintInterest}) {
        const ReportKindInfo &row = report_kind_info(k);
        // No refusal is an empty optional; value_or turns it into text that fails the comparison
        // instead of throwing.
        EXPECT_EQ(go_refusal(row, none).value_or(""), kNoUnsold) << stored_kind(k);
        EXPECT_EQ(go_refusal(row, sold_only).value_or(""), kNoUnsold) << stored_kind(k);
        EXPECT_FALSE(go_refusal(row, unsold_only)) << stored_kind(k);
    }
    for (K k : {K::ViewSold, K::AsciiSold, K::PrintSold}) {
        const ReportKindInfo &row = report_kind_info(k);
        EXPECT_EQ(go_refusal(row, unsold_only).value_or(""), kNoSold) << stored_kind(k);
        EXPECT_FALSE(go_refusal(row, sold_only)) << stored_kind(k);
    }
    EXPECT_FALSE(go_refusal(report_kind_info(K::ViewFuture), none));
    EXPECT_FALSE(report_kind_info(K::AsciiBond).needs_font);
    EXPECT_FALSE(report_kind_info(K::AsciiSold).needs_font);
    EXPECT_TRUE(report_kind_info(K::ViewFuture).needs_font);
    Settings s;
    EXPECT_TRUE(font_name_valid(s));
    // A name made only of spaces counts as no font.
    s.printer_font_name = "   ";
    EXPECT_FALSE(font_name_valid(s));
}

TEST(ReportGo, ProposedFileNames)
{
    struct Case {
        const char *setting;
        const char *bond_file;
        const char *ext;
        const char *expected;
    };
    // A setting is taken whole, without the bond directory. Otherwise only the part after the last
    // dot is replaced, so my.file.bnd gives my.file.SLD, and a name with no dot simply gains the
    // extension.
    const Case cases[] = {
        {"", "FAMILY.BND", "ASC", "/bonds/FAMILY.ASC"},
        {"", "FAMILY.BND", "SLD", "/bonds/FAMILY.SLD"},
        {"", "FAMILY", "ASC", "/bonds/FAMILY.ASC"},
        {"", "MY.B", "ASC", "/bonds/MY.ASC"},
        {"", "my.file.bnd", "SLD", "/bonds/my.file.SLD"},
        {"/tmp/out.txt", "FAMILY.BND", "ASC", "/tmp/out.txt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(proposed_report_file(c.setting, c.bond_file, "/bonds", c.ext), c.expected) << c.bond_file;
}

} // namespace
} // namespace ee::reports
