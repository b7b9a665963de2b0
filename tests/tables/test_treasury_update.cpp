// The update from the Treasury's web service, against a loopback server that plays the
// service (tests/support/treasury_service.h) through the program's real HTTP client: the
// table it builds, and every way the service or the network can fail it.

#include "tables/treasury_update.h"

#include "tables/newer_values.h"

#include "platform/curl_network.h"
#include "tests/support/network_environment.h"
#include "tests/support/temp_dir.h"
#include "tests/support/treasury_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace ee {
namespace {

namespace fs = std::filesystem;

using test::ApiRecord;
using test::FakeTreasury;
using test::HttpReply;
using End = TreasuryUpdate::End;

// Short limits keep the failure tests quick. Some expected messages quote them ("within 2
// seconds", "larger than 256 KB"), so a change here must be made there too.
platform::NetworkLimits test_limits()
{
    platform::NetworkLimits l;
    l.connect_timeout_ms = 2000;
    l.total_timeout_ms = 2000;
    l.max_bytes = 256 * 1024;
    return l;
}

// A period's values: $25 worth 20.00 plus a cent per issue month and period month, the
// newest issue year not yet payable.
std::vector<ApiRecord> period_records(const std::string &period, int last_issue_year = 2026)
{
    // The function gives cents for period month k, issue year iy and issue month m. With issue
    // years 1980 to 2026 a period has 47 x 6 = 282 records, the number many tests below rely on.
    return test::made_records(period, 1980, last_issue_year, [=](int k, int iy, int m) -> long {
        // Two different marks for a month without a value, 0 up to June and -1 after it, so that
        // both go through the whole update.
        if (iy == last_issue_year)
            return m <= 6 ? 0 : -1;
        // Neighbouring issue years differ by 100 cents, neighbouring issue months and period
        // months by one. December 2020 in period month 0 is 2000 + 600 + 12 = 2612 cents.
        return 2000 + (2026 - iy) * 100 + m + k;
    });
}

// Runs one whole update against the loopback service. The limits in the request are overwritten,
// so a test that needs others must call fetch_treasury_values itself.
TreasuryUpdate update(const FakeTreasury &service, TreasuryRequest request = {},
                      platform::Environment env = test::fixed_environment())
{
    // A request still holding the default address is turned to the loopback server, which keeps
    // the tests off the real service. An address set by the test is left alone.
    if (request.endpoint == kTreasuryEndpoint)
        request.endpoint = service.endpoint();
    request.limits = test_limits();
    platform::CurlNetwork network(std::move(env));
    return fetch_treasury_values(network, request);
}

fs::path treasury(const std::string &name)
{
    return fs::path(EEVAULT_TREASURY_DIR) / name;
}

// A shared value file served as the service's records, every series, in pages of 50: the
// update writes the very bytes the import of the file writes, table file for table file.
// sb199309 runs two months into the next period; both ways leave them out.
TEST(TreasuryUpdate, GivesTheTablesTheImportOfTheSameValuesGives)
{
    for (const auto &[file, period] :
         {std::pair{"sb202006.asc", "2020-06"}, std::pair{"sb199309.asc", "1993-09"}}) {
        SCOPED_TRACE(file);
        // GTEST_SKIP returns from the whole test, so if the first file is missing the second is
        // not tried either.
        if (!fs::is_regular_file(treasury(file)))
            GTEST_SKIP() << "Treasury value file " << treasury(file) << " is not available";
        const std::string text = test::read_text(treasury(file));
        // Pages of 50 records force the update to put the tables together from several answers.
        FakeTreasury service(test::records_of_value_file(text, period), 50);

        const TreasuryUpdate u = update(service);
        ASSERT_EQ(u.end, End::Fetched) << u.message;
        EXPECT_EQ(period_name(u.period), period);
        EXPECT_GT(u.pages, 2) << "the values came in several pages";

        // The fetched tables and the imported ones go to separate directories, since both use the
        // same file names.
        test::TempDir updated, imported;
        ASSERT_TRUE(write_imported_tables(u.tables, updated.path()));
        ImportedTables from_file;
        ASSERT_TRUE(import_treasury_file(treasury(file), imported.path(), &from_file));
        int files = 0;
        for (Series s : kAllSeries) {
            // Checked before either table is used: both ways must agree on which series have
            // values at all, not only on the values.
            ASSERT_EQ(u.tables[s].has_value(), from_file[s].has_value()) << series_name(s);
            if (!u.tables[s])
                continue;
            ++files;
            // Comparing the written files covers header, record order and every value together.
            EXPECT_EQ(test::read_text(series_table_path(updated.path(), s)),
                      test::read_text(series_table_path(imported.path(), s)))
                << series_name(s);
            // The counts are not part of the comparison above, so they are checked on their own:
            // months past the period must be left out in the same number by both ways.
            EXPECT_EQ(u.tables[s]->lines_outside_period, from_file[s]->lines_outside_period);
            EXPECT_EQ(u.tables[s]->months_found, from_file[s]->months_found);
        }
        // Guards against a loop that compares nothing because no series had a table.
        EXPECT_GE(files, 3);
    }
}

TEST(TreasuryUpdate, AsksForTheNewestPeriodThenEveryPageOfIt)
{
    // The service holds two periods of 282 records each, the older one first, so the newest cannot
    // be found by taking the first record.
    std::vector<ApiRecord> records = period_records("2026-06", 2026);
    for (const ApiRecord &r : period_records("2026-12"))
        records.push_back(r);
    // At 100 records a page the 282 of one period take three pages, the last with 82.
    FakeTreasury service(records, 100);
    std::vector<std::string> steps;
    TreasuryRequest request;
    request.endpoint = service.endpoint();
    // The held period is older than the newest one, so the update has something to fetch.
    request.held = YearMonth{2026, 6};
    request.limits = test_limits();
    // Built by hand and not through update(), because this test also passes a progress callback.
    platform::CurlNetwork network(test::fixed_environment());
    const TreasuryUpdate u =
        fetch_treasury_values(network, request, {.step = [&](const std::string &s) { steps.push_back(s); }});
    ASSERT_EQ(u.end, End::Fetched) << u.message;
    ASSERT_NE(u.ee(), nullptr);
    EXPECT_EQ(updated_line(*u.ee()), "Updated to DEC 2026 - MAY 2027 from the Treasury");
    EXPECT_EQ(u.ee()->last_issue_year(), 2026);
    // Only the newer period's records are counted; the 282 of JUN 2026 were never fetched.
    EXPECT_EQ(u.records, 6 * 47);
    EXPECT_EQ(u.pages, 3);
    // JAN 1990 in FEB 2027 (period month 2): 2000 + 3600 + 1 + 2 cents of $25, doubled.
    EXPECT_EQ(u.ee()->table.rate_table(1990 - kFirstIssueYear, 2 * 12 + 0), 112.06f);
    // The exact list fixes the order of the messages. The first page is announced by its period,
    // and the page count appears from page 2 on.
    EXPECT_EQ(steps, (std::vector<std::string>{"Asking the Treasury for its newest values...",
                                               "The newest values are for DEC 2026 - MAY 2027.",
                                               "Fetching the values of DEC 2026 - MAY 2027...",
                                               "Fetching page 2 of 3...", "Fetching page 3 of 3...",
                                               "Checked 282 records: Series EE issue years 1980 to 2026."}));
    const auto asked = service.requests();
    // One question for the newest period and three for its pages. asked[0] is the former, so page
    // 1 is asked[1] and page 3 is asked[3].
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_NE(asked[1].target.find("?filter=redemp_period:eq:2026-12&sort=src_line_nbr"), std::string::npos)
        << asked[1].target;
    // %5B and %5D are the square brackets of page[number], percent-encoded as a query needs them.
    EXPECT_NE(asked[3].target.find("page%5Bnumber%5D=3"), std::string::npos) << asked[3].target;
}

TEST(TreasuryUpdate, FetchesThePeriodAskedForAndSaysWhenTheTableIsCurrent)
{
    std::vector<ApiRecord> records = period_records("2026-06", 2026);
    for (const ApiRecord &r : period_records("2026-12"))
        records.push_back(r);
    // With 1000 records a page each period fits in one answer, so the request counts below are
    // small and exact.
    FakeTreasury service(records, 1000);

    TreasuryRequest asked;
    // Naming a period takes the place of looking for the newest one, and an older period can be
    // fetched as long as the request holds nothing newer.
    asked.period = YearMonth{2026, 6};
    const TreasuryUpdate older = update(service, asked);
    ASSERT_EQ(older.end, End::Fetched) << older.message;
    ASSERT_NE(older.ee(), nullptr);
    EXPECT_EQ(older.ee()->start_month, 6);
    // The one request is the page of values itself.
    EXPECT_EQ(service.requests().size(), 1u) << "no question for the newest period";

    TreasuryRequest current;
    // The held period equals the newest, which ends the update after a single question, without
    // any page of values.
    current.held = YearMonth{2026, 12};
    const TreasuryUpdate u = update(service, current);
    EXPECT_EQ(u.end, End::Current);
    EXPECT_EQ(u.message, "The table already holds the Treasury's newest values, DEC 2026 - MAY 2027.");
    // The service counts over both updates: one request from the first and one from this.
    EXPECT_EQ(service.requests().size(), 2u) << "only the newest period asked";
}

// Each failure ends the update with its reason and no table; nothing is written by the
// update itself, so the front end's table stays as it was.
TEST(TreasuryUpdate, TellsEveryFailureInWords)
{
    // Each case starts from a service that works and a request that would succeed; set_up then
    // changes one thing about the service, the request or the network's environment. The told text
    // need only occur somewhere in the message.
    struct Case {
        const char *name;
        std::function<void(FakeTreasury &, TreasuryRequest &, std::map<std::string, std::string> &)> set_up;
        const char *told;
    };
    // A sound answer with all 282 records on one page, kept so that a case can cut it in half.
    const std::string one_page = test::page_json(period_records("2026-12"), 282, 1, 1, 1000);
    // Plays a proxy that answers each request with 407. It is declared before the cases and
    // outlives the loop, because a case refers to its address.
    test::LoopbackHttp refusing_proxy([](const test::HttpRequest &) {
        HttpReply r;
        r.status = 407;
        r.reason = "Proxy Authentication Required";
        return r;
    });
    const std::string proxy = "127.0.0.1:" + std::to_string(refusing_proxy.port());
    const Case cases[] = {
        {"no network",
         [](FakeTreasury &, TreasuryRequest &r, auto &) {
             // A port on which nothing listens, so the connection is refused at once instead of
             // timing out.
             r.endpoint =
                 "http://127.0.0.1:" + std::to_string(test::LoopbackHttp::closed_port()) + "/sb_value";
         },
         "No connection could be made to 127.0.0.1"},
        {"a proxy that refuses",
         [&](FakeTreasury &, TreasuryRequest &r, auto &env) {
             // Names under .invalid never resolve, so the expected 407 can only come from the
             // proxy, which is given through the environment.
             r.endpoint = "https://api.eevault.invalid/sb_value";
             env["https_proxy"] = proxy;
         },
         "refused to pass the request on to api.eevault.invalid: it answered 407"},
        {"TLS that fails",
         [](FakeTreasury &s, TreasuryRequest &r, auto &) { r.endpoint = "https" + s.endpoint().substr(4); },
         "A secure connection to 127.0.0.1 could not be set up"},
        {"a server error",
         [](FakeTreasury &s, TreasuryRequest &, auto &) {
             // The failure comes on the question for the newest period, before any page is asked
             // for.
             HttpReply busy;
             busy.status = 503;
             busy.reason = "Service Unavailable";
             s.replace_newest(busy);
         },
         "The Treasury's service has a problem just now (status 503); try again later."},
        {"a wrong address",
         [](FakeTreasury &s, TreasuryRequest &r, auto &) { r.endpoint = s.endpoint() + "/old"; },
         "(status 404, not found): the address may have changed."},
        {"a slow answer",
         [](FakeTreasury &s, TreasuryRequest &, auto &) {
             // Ten seconds against a total limit of two, so the client has to give up on its own.
             HttpReply slow;
             slow.delay = std::chrono::milliseconds(10'000);
             s.replace_page(1, slow);
         },
         "127.0.0.1 did not send its whole answer within 2 seconds"},
        {"a huge answer",
         [](FakeTreasury &s, TreasuryRequest &, auto &) {
             // 8 MB against a limit of 256 KB. The transfer has to be stopped for its size.
             HttpReply huge;
             huge.endless_bytes = 8u << 20;
             s.replace_page(1, huge);
         },
         "The answer from 127.0.0.1 is larger than 256 KB"},
        {"garbage instead of HTTP",
         [](FakeTreasury &s, TreasuryRequest &, auto &) {
             // The server sends these bytes as they are, with no HTTP status line, so the client
             // cannot read them as an answer.
             HttpReply junk;
             junk.raw = "SSH-2.0-OpenSSH_9.2\r\n";
             s.replace_page(1, junk);
         },
         "127.0.0.1 did not answer as a web server does"},
        {"a page that is not JSON",
         [](FakeTreasury &s, TreasuryRequest &, auto &) {
             // Delivered as an ordinary successful answer, so the fault shows only when the body
             // is read as JSON; the message gives byte 0 as the place.
             HttpReply html;
             html.content_type = "text/html";
             html.body = "<html><body>Down for maintenance</body></html>";
             s.replace_page(1, html);
         },
         "The Treasury's answer (page 1) is not complete JSON, so it may have been cut off or damaged (byte "
         "0:"},
        {"JSON cut off",
         [&](FakeTreasury &s, TreasuryRequest &, auto &) {
             // Half of a sound page: it starts as proper JSON and breaks off, unlike the HTML
             // above, which fails at its first byte.
             HttpReply cut;
             cut.body = one_page.substr(0, one_page.size() / 2);
             s.replace_page(1, cut);
         },
         "The Treasury's answer (page 1) is not complete JSON"},
        {"JSON of another shape",
         [](FakeTreasury &s, TreasuryRequest &, auto &) {
             // This is valid JSON, so it gets past the parser and fails on the missing "data"
             // list.
             HttpReply other;
             other.body = R"({"error":"Invalid Query Param","message":"Invalid filter"})";
             s.replace_page(1, other);
         },
         "is not in the form its service uses: it has no list of records (\"data\")."},
        {"a missing page",
         [](FakeTreasury &s, TreasuryRequest &, auto &) {
             // Page 2 announces the same totals as page 1 but holds no records. Its emptiness
             // alone must end the update.
             HttpReply none;
             none.body = test::page_json({}, 282, 3, 2, 100);
             s.replace_page(2, none);
         },
         "Page 2 of 3 of the Treasury's answer came back empty, so the values are incomplete."},
        {"fewer records than announced",
         [](FakeTreasury &s, TreasuryRequest &, auto &) {
             // The page is sound in itself; only the announced total of 300 against the 282
             // records received gives it away.
             HttpReply short_page;
             short_page.body = test::page_json(period_records("2026-12"), 300, 1, 1, 1000);
             s.replace_page(1, short_page);
         },
         "The Treasury's answer is incomplete: its 1 page holds 282 records, and it announced 300."},
        {"pages that change meanwhile",
         [](FakeTreasury &s, TreasuryRequest &, auto &) {
             // Page 1 comes from the service and announces 282 records, page 2 announces 290.
             // Pages of two different answers must not be joined into one table.
             std::vector<ApiRecord> some = period_records("2026-12");
             some.resize(100);
             HttpReply moved;
             moved.body = test::page_json(some, 290, 3, 2, 100);
             s.replace_page(2, moved);
         },
         "The Treasury's answer changed while it was fetched (page 2 announces 290 records on 3 pages"},
        {"pages that overlap",
         [](FakeTreasury &s, TreasuryRequest &, auto &) {
             // Page 2 repeats the first 100 records with the right totals, so counts cannot tell.
             // It is caught when an issue year and month already read come again, starting with
             // the first record, issue year 2026.
             std::vector<ApiRecord> first = period_records("2026-12");
             first.resize(100);
             HttpReply again;
             again.body = test::page_json(first, 282, 3, 2, 100);
             s.replace_page(2, again);
         },
         "gives Series EE issue year 2026 of DEC 2026 twice"},
        {"a record out of shape",
         [](FakeTreasury &s, TreasuryRequest &, auto &) {
             // Records run from the newest issue year down, so records[5] is 2021, and amounts[2]
             // is March. The message must name the record counted from 1, the issue year and the
             // field.
             std::vector<ApiRecord> records = period_records("2026-12");
             records[5].amounts[2] = "12.5";
             HttpReply bad;
             bad.body = test::page_json(records, 282, 1, 1, 1000);
             s.replace_page(1, bad);
         },
         "record 6 of page 1 (DEC 2026, issue year 2021): its issue_mar_amt is \"12.5\", neither an amount"},
        {"a period older than the table's",
         [](FakeTreasury &, TreasuryRequest &r, auto &) {
             // The request claims to hold a period later than any the service has. An update must
             // never replace newer values with older ones.
             r.held = YearMonth{2027, 6};
         },
         "The Treasury's newest values, DEC 2026 - MAY 2027, are older than the table's, JUN 2027 - NOV "
         "2027; the table is kept as it is."},
        {"an older period asked for",
         [](FakeTreasury &, TreasuryRequest &r, auto &) {
             // The same rule for a period asked for by name: being asked for does not let it
             // replace a newer one.
             r.held = YearMonth{2026, 12};
             r.period = YearMonth{2026, 6};
         },
         "The period asked for, JUN 2026 - NOV 2026, is older than the table's, DEC 2026 - MAY 2027;"},
        {"a period the service does not hold",
         [](FakeTreasury &, TreasuryRequest &r, auto &) {
             r.period = YearMonth{2030, 12};
         },
         "The Treasury has no Series EE values for DEC 2030 - MAY 2031 (period 2030-12)."},
        {"an address with a query",
         [](FakeTreasury &s, TreasuryRequest &r, auto &) { r.endpoint = s.endpoint() + "?page=1"; },
         "holds a query or a fragment; give the service's address alone"},
    };
    // Each case gets a service of its own, so a replaced answer cannot reach the next case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeTreasury service(period_records("2026-12"), 100);
        TreasuryRequest request;
        request.endpoint = service.endpoint();
        std::map<std::string, std::string> env;
        // Runs after the endpoint is filled in, so a case can replace it or build on it.
        c.set_up(service, request, env);
        const auto started = std::chrono::steady_clock::now();
        const TreasuryUpdate u = update(service, request, test::fixed_environment(env));
        EXPECT_EQ(u.end, End::Failed);
        EXPECT_NE(u.message.find(c.told), std::string::npos) << u.message;
        // A failure must not hand out a partly built table, even when earlier pages were sound.
        EXPECT_EQ(u.ee(), nullptr);
        // The limit of five seconds shows that the two-second timeouts work: the slow case would
        // take ten without them.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    }
}

TEST(TreasuryUpdate, CancelStopsBetweenAndDuringPages)
{
    FakeTreasury service(period_records("2026-12"), 100);
    HttpReply stalled;
    // Page 1 comes normally. The answer for page 2 is well formed but stalls, so the update has to
    // be stopped while it waits.
    stalled.body = test::page_json(period_records("2026-12"), 282, 3, 2, 100);
    stalled.stall = true;
    service.replace_page(2, stalled);
    std::atomic<bool> stop{false};
    TreasuryRequest request;
    request.endpoint = service.endpoint();
    request.limits = test_limits();
    // Much longer than the five seconds allowed below, so that a timeout cannot pass for a cancel.
    request.limits.total_timeout_ms = 20'000;
    platform::CurlNetwork network(test::fixed_environment());
    const auto started = std::chrono::steady_clock::now();
    UpdateProgress progress;
    // The step message arrives as the fetch of page 2 begins. From then on keep_going returns
    // false and the update must end without waiting for the answer.
    progress.step = [&](const std::string &s) {
        if (s == "Fetching page 2 of 3...")
            stop = true;
    };
    progress.keep_going = [&] { return !stop; };
    const TreasuryUpdate u = fetch_treasury_values(network, request, progress);
    EXPECT_EQ(u.end, End::Cancelled);
    // Page 1 had already been fetched, but nothing is written by the update, so the message can
    // say that nothing was changed.
    EXPECT_EQ(u.message, "Cancelled; nothing was changed.");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// The check at start-up asks only for the newest period, and a program that closes while
// the Treasury is slow to answer does not wait for it.
TEST(NewerValuesCheck, AsksForTheNewestPeriodAndStopsWhenTheProgramCloses)
{
    FakeTreasury service(period_records("2026-12"), 100);
    platform::CurlNetwork network(test::fixed_environment());
    // These outlive the check in the inner block, because its callback refers to them.
    std::atomic<bool> told{false};
    std::optional<YearMonth> found;
    {
        tables::NewerValuesCheck check;
        check.start(network, service.endpoint(), [&](std::optional<YearMonth> newest) {
            // The value is stored before the flag is set. The test reads found only after it has
            // seen told, so the other order could let it read too early.
            found = newest;
            told = true;
        });
        // Waits at most 500 x 10 ms, five seconds, and leaves as soon as the callback has run.
        for (int i = 0; i < 500 && !told; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(told);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (YearMonth{2026, 12}));
    ASSERT_EQ(service.requests().size(), 1u);
    // The minus sign sorts downwards, which puts the newest period first in the answer.
    EXPECT_NE(service.requests()[0].target.find("sort=-redemp_period"), std::string::npos);

    // From here on the answer takes 15 seconds, far longer than the test is willing to wait.
    HttpReply slow;
    slow.delay = std::chrono::milliseconds(15'000);
    service.replace_newest(slow);
    told = false;
    const auto started = std::chrono::steady_clock::now();
    {
        tables::NewerValuesCheck check;
        check.start(network, service.endpoint(), [&](std::optional<YearMonth>) { told = true; });
        // A short pause gives the request time to get under way before the check is destroyed at
        // the end of the block.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The time includes the destructor, which must break off the request instead of waiting out
    // the 15 seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    EXPECT_FALSE(told) << "a check stopped tells nothing";
}

// The records as the service writes them, each check of a record in turn.
TEST(TreasuryAnswer, ChecksEveryRecord)
{
    const YearMonth period{2026, 12};
    // Builds a page of three sound records and changes only the second, so a message must say
    // "record 2 of page 1" and the totals stay right.
    auto page_with = [&](const std::function<void(ApiRecord &)> &change) {
        std::vector<ApiRecord> records = period_records("2026-12", 2026);
        records.resize(3);
        change(records[1]);
        return test::page_json(records, 3, 1, 1, 1000);
    };
    const struct {
        const char *name;
        std::function<void(ApiRecord &)> change;
        // Part of the expected message; the null pointer marks the records that must be accepted.
        const char *told; // nullptr: accepted
    } cases[] = {
        {"as the service writes it", [](ApiRecord &) {}, nullptr},
        {"another series", [](ApiRecord &r) { r.series_cd = "I"; }, nullptr},
        {"an amount of 0.00 and null", [](ApiRecord &r) { r.amounts[0] = "0.00", r.amounts[1] = "null"; },
         nullptr},
        {"another period", [](ApiRecord &r) { r.redemp_period = "2026-06"; },
         "record 2 of page 1 is of the period \"2026-06\", not of 2026-12 that was asked for."},
        {"an unknown series", [](ApiRecord &r) { r.series_cd = "X"; },
         "is of the series \"X\", none of N (EE), I, E and S"},
        {"a month 13", [](ApiRecord &r) { r.redemption_month = "13"; },
         "its redemption month \"13\" is not 1 to 12"},
        {"a year of two digits", [](ApiRecord &r) { r.redemption_year = "26"; },
         "its redemption year \"26\" is not four digits"},
        {"an issue year in words", [](ApiRecord &r) { r.issue_year = "19x0"; }, "its issue year \"19x0\""},
        {"an issue year after the redemption", [](ApiRecord &r) { r.issue_year = "2027"; },
         "its issue year 2027 is after its redemption year 2026"},
        {"a month before the period", [](ApiRecord &r) { r.redemption_month = "11"; },
         "is for NOV 2026, before the period 2026-12 starts"},
        {"a negative amount", [](ApiRecord &r) { r.amounts[3] = "-1.00"; }, "its issue_apr_amt is \"-1.00\""},
        {"an amount with an exponent", [](ApiRecord &r) { r.amounts[3] = "1e3"; },
         "its issue_apr_amt is \"1e3\""},
        {"an amount beyond a file's", [](ApiRecord &r) { r.amounts[3] = "10000.00"; }, "(at most 9999.99)"},
        {"an amount with blanks", [](ApiRecord &r) { r.amounts[3] = " 12.52"; },
         "its issue_apr_amt is \" 12.52\""},
    };
    // An accepted page must keep all three records, a refused one must name what is wrong with the
    // second.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto page = parse_values_page(page_with(c.change), period, 1);
        if (c.told == nullptr) {
            ASSERT_TRUE(page) << page.message();
            EXPECT_EQ(page->records, 3);
            ASSERT_EQ(page->lines.size(), 3u);
            // The name is made a std::string because comparing two character pointers would
            // compare addresses, not text.
            EXPECT_EQ(page->lines[1].series,
                      std::string(c.name) == "another series" ? Series::I : Series::EE);
            continue;
        }
        ASSERT_FALSE(page);
        EXPECT_NE(page.message().find(c.told), std::string::npos) << page.message();
    }
    // A field left out, and one of another kind.
    const std::string missing =
        R"({"data":[{"redemp_period":"2026-12"}],"meta":{"total-count":1,"total-pages":1}})";
    // Several fields are missing from this record; the message names the series, the first one
    // looked for after the period.
    EXPECT_NE(parse_values_page(missing, period, 1).message().find("record 1 of page 1 has no series_cd."),
              std::string::npos);
    // The record is a list where an object belongs, so there is no field to name and the message
    // tells the kind instead.
    const std::string listed = R"({"data":[[1,2]],"meta":{"total-count":1,"total-pages":1}})";
    EXPECT_NE(
        parse_values_page(listed, period, 1).message().find("record 1 of page 1 is a list, not an object."),
        std::string::npos);
    const std::string counted = R"({"data":[],"meta":{"total-count":"many","total-pages":1}})";
    // A total in words must be refused, not taken as zero, which would agree with the empty list
    // of records.
    EXPECT_NE(parse_values_page(counted, period, 1).message().find("its \"total-count\" is \"many\""),
              std::string::npos);
    const std::string vast = R"({"data":[],"meta":{"total-count":99999999,"total-pages":1}})";
    // An impossible total is refused on the first page, before it can lead to more requests.
    EXPECT_NE(parse_values_page(vast, period, 1).message().find("more than the 12480 a period can have"),
              std::string::npos);
}

TEST(TreasuryAnswer, NamesPeriodsAndChecksAddresses)
{
    // The month is padded to two digits, and reading the name back demands them: "2026-6" is among
    // the refused names below.
    EXPECT_EQ(period_name({2026, 6}), "2026-06");
    ASSERT_TRUE(parse_period_name("2026-12"));
    EXPECT_EQ(*parse_period_name("2026-12"), (YearMonth{2026, 12}));
    // Covers months out of range, wrong widths, a wrong separator, text after the month, a year
    // before 1980 and an empty name.
    for (const char *bad : {"2026-13", "2026-00", "2026-6", "26-12", "2026/12", "2026-12x", "1979-12", ""})
        EXPECT_FALSE(parse_period_name(bad)) << bad;

    EXPECT_TRUE(check_endpoint(kTreasuryEndpoint));
    EXPECT_TRUE(check_endpoint("http://127.0.0.1:8080/sb_value"));
    // An address needs http or https and may hold no query, fragment, blank or control character,
    // because values_page_url appends its own query straight after it.
    for (const char *bad : {"ftp://host/x", "api.example.org/x", "https://host/x?y=1", "https://host/x#y",
                            "https://host/a b", "https://host/\n"})
        EXPECT_FALSE(check_endpoint(bad)) << bad;
    EXPECT_EQ(values_page_url("https://h/sb", {2026, 12}, 2),
              "https://h/sb?filter=redemp_period:eq:2026-12&sort=src_line_nbr"
              "&page%5Bnumber%5D=2&page%5Bsize%5D=1000");

    // Only the first record's redemp_period is needed here: the empty "meta" is accepted, although
    // a page of values must give its totals there.
    auto newest = parse_newest_period(R"({"data":[{"redemp_period":"2027-06"}],"meta":{},"links":{}})");
    ASSERT_TRUE(newest) << newest.message();
    EXPECT_EQ(*newest, (YearMonth{2027, 6}));
    // An empty list is a proper answer but names no period, so it is an error with a message of
    // its own.
    EXPECT_EQ(parse_newest_period(R"({"data":[],"meta":{}})").message(),
              "The Treasury's service lists no periods of Series EE values.");
    EXPECT_NE(parse_newest_period(R"({"data":[{"redemp_period":"June"}]})")
                  .message()
                  .find("\"June\" is not a month"),
              std::string::npos);
}

} // namespace
} // namespace ee
