// "Update from the Treasury..." from the main window's Tables menu and from the table
// window: the progress window with its steps and Cancel, the table replaced whole once the
// values have come, and every failure and a cancel leaving the table as it was. The
// network is the scripted double, answering with pages in the service's shape.

#include "tables/treasury_answer.h"
#include "tables/update_dialog.h"
#include "tests/support/treasury_service.h"
#include "window_fixture.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>

#include <chrono>
#include <thread>

using namespace ee;
using namespace ee::test;
using platform::Icon;
using platform::NetworkReply;

namespace {

const YearMonth kNewest{2026, 12};

// The service's records of DEC 2026 - MAY 2027: $25 worth 20.00 and a cent per period month.
std::vector<ApiRecord> records()
{
    // Six period months for each of the 47 issue years 1980 to 2026 make 282 records. The function
    // gives cents, so k = 1 is 20.01; issue year 2026 gets 0 throughout.
    return made_records("2026-12", 1980, 2026,
                        [](int k, int iy, int) -> long { return iy == 2026 ? 0 : 2000 + k; });
}

std::string newest_answer()
{
    return R"({"data":[{"redemp_period":"2026-12"}],"meta":{"total-count":1,"total-pages":1},"links":{}})";
}

// The service of two pages.
void serve(platform::ScriptedNetwork &net)
{
    const std::vector<ApiRecord> all = records();
    // The split at 200 matches the page size given to page_json below, so page 1 is full and page
    // 2 holds the remaining 82 of 282.
    const std::vector<ApiRecord> first(all.begin(), all.begin() + 200), second(all.begin() + 200, all.end());
    net.answer(newest_period_url(kTreasuryEndpoint), 200, newest_answer());
    net.answer(values_page_url(kTreasuryEndpoint, kNewest, 1), 200,
               page_json(first, static_cast<long>(all.size()), 2, 1, 200));
    net.answer(values_page_url(kTreasuryEndpoint, kNewest, 2), 200,
               page_json(second, static_cast<long>(all.size()), 2, 2, 200));
}

// Finds a named control of a window. qFatal ends the whole run when the name is not there, so
// callers use the pointer without a null test.
template <class T> T *child(QDialog &d, const char *name)
{
    T *c = d.findChild<T *>(name);
    if (!c)
        qFatal("no control %s in %s", name, qPrintable(d.objectName()));
    return c;
}

} // namespace

// Each private slot is one test, run between init and cleanup. A test scripts the network, the
// windows and the message answers first and triggers the menu action last, because the action runs
// through the whole update before it returns.
class TestUpdateWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Harness> h;
    // What run_to_end read from the progress window, kept here because the tests compare it after
    // that window has closed.
    QStringList steps_seen;
    int pages_shown = -1;

    // Starts the program on a table of JUN 2020, older than kNewest, so that an update has
    // something to replace. The table is written first so that it is there when the program
    // starts.
    void start()
    {
        write_rate_table(h->dir_path, 2020, 6);
        QVERIFY(h->start());
    }
    std::string table_bytes() const { return read_text(h->path(kRateFileName)); }

    // The progress window as a user watches it: shown, left to run to its end.
    void run_to_end()
    {
        // The handler runs when the window opens, in the middle of the triggered action, so it
        // must be set before the trigger. It hands back the window's own result, as if the window
        // had closed by itself.
        h->windows().on_open("update", [this](QDialog &w) {
            w.show();
            auto &d = static_cast<UpdateDialog &>(w);
            // The wait keeps events running, which lets the update go on. After 10 seconds it only
            // warns, and the steps reached so far are still recorded for the test to compare.
            if (!QTest::qWaitFor([&] { return d.finished(); }, 10'000))
                qWarning("the update did not end");
            steps_seen = child<QPlainTextEdit>(w, "update_steps")->toPlainText().split('\n');
            pages_shown = child<QProgressBar>(w, "update_progress")->value();
            return w.result();
        });
    }

private slots:
    void init()
    {
        h = std::make_unique<Harness>();
        steps_seen.clear();
        pages_shown = -1;
    }
    void cleanup()
    {
        // Anything that came up without being scripted fails the test here, even when the test's
        // own checks passed.
        QVERIFY(h->dialogs().unexpected().empty());
        QVERIFY(h->windows().unexpected().empty());
        QVERIFY(h->services.network.unexpected().empty());
        h.reset();
    }

    void the_menu_replaces_the_table_and_the_banner_follows()
    {
        start();
        serve(h->services.network);
        run_to_end();
        // The answer to the closing message is set before the trigger, since the message comes up
        // before trigger returns.
        h->dialogs().expect_message(platform::Answer::Ok);
        h->action("ee1_update_tables")->trigger();

        QCOMPARE(h->windows().opened, std::vector<std::string>{"update"});
        QCOMPARE(steps_seen,
                 (QStringList{"Asking the Treasury for its newest values...",
                              "The newest values are for DEC 2026 - MAY 2027.",
                              "Fetching the values of DEC 2026 - MAY 2027...", "Fetching page 2 of 2...",
                              "Checked 282 records: Series EE issue years 1980 to 2026."}));
        // The bar counts pages, so it ends at 2 for the two pages served.
        QCOMPARE(pages_shown, 2);
        QCOMPARE(h->dialogs().asked.size(), std::size_t{1});
        const platform::Question &told = h->dialogs().asked[0];
        QCOMPARE(told.icon, Icon::Information);
        QCOMPARE(
            QString::fromStdString(told.text),
            QString(
                "Updated to DEC 2026 - MAY 2027 from the Treasury.\n\nSeries EE issue years 1980 to 2026"));
        QCOMPARE(h->program.period.period_start_year, 2026);
        QCOMPARE(h->program.period.period_start_month, 12);
        // The file on disk is the new table, read again; the banner shows its period.
        Program reread(h->dir_path);
        // A second Program reads the folder afresh, so this cannot pass on values held only in
        // memory.
        QVERIFY(reread.open_rate_table());
        // 40.02 is twice 20.01, the $25 value the records hold for k = 1.
        QCOMPARE(reread.rate.rate_table(1990 - kFirstIssueYear, 12 + 4), 40.02f);
        QVERIFY(h->find<QLabel>("Picture1")->accessibleDescription().contains("DEC, 2026"));
        QVERIFY(!h->find<QLabel>("table_ended")->isVisible());
    }

    void every_failure_leaves_the_table_and_says_why()
    {
        start();
        const std::string before = table_bytes();
        // Each case has a name for the failure output, a script for the network and a piece of
        // text that the message must contain.
        const struct {
            const char *name;
            std::function<void(platform::ScriptedNetwork &)> script;
            const char *told;
        } cases[] = {
            {"no network",
             [](platform::ScriptedNetwork &n) {
                 // The failure is set on the endpoint and not on one page's address, so the first
                 // question already fails.
                 n.fail(kTreasuryEndpoint, "The name api.fiscaldata.treasury.gov could not be looked up.");
             },
             "The name api.fiscaldata.treasury.gov could not be looked up."},
            {"a page missing",
             [](platform::ScriptedNetwork &n) {
                 serve(n);
                 // Set after serve, so it takes the place of the good page 2. Page 1 has come by
                 // then, which shows that a half-fetched set of values does not reach the table.
                 n.answer(values_page_url(kTreasuryEndpoint, kNewest, 2), 404, "{}");
             },
             "(status 404, not found)"},
            {"garbage",
             [](platform::ScriptedNetwork &n) {
                 serve(n);
                 // The status is 200, so the failure has to be found in the body and not in the
                 // reply's status.
                 n.answer(values_page_url(kTreasuryEndpoint, kNewest, 1), 200, "\x01\x02 not json");
             },
             "is not complete JSON"},
        };
        for (const auto &c : cases) {
            // All cases share one running program, so the script of the case before is dropped
            // first.
            h->services.network.reset();
            c.script(h->services.network);
            run_to_end();
            // Emptied so that entry 0 below is this case's message and not the last one's.
            h->dialogs().asked.clear();
            h->dialogs().expect_message(platform::Answer::Ok);
            h->action("ee1_update_tables")->trigger();
            QVERIFY2(h->dialogs().asked.size() == 1, c.name);
            const platform::Question &told = h->dialogs().asked[0];
            QCOMPARE(told.icon, Icon::Stop);
            // rfind with position 0 looks only at the start of the text, so this tests for a
            // prefix; the reason for the failure may stand anywhere after it.
            QVERIFY2(
                told.text.rfind("The table was not updated; the redemption table is unchanged.\n\n", 0) == 0,
                told.text.c_str());
            QVERIFY2(told.text.find(c.told) != std::string::npos, told.text.c_str());
            // Both the file and the period held in memory must stay as they were.
            QCOMPARE(table_bytes(), before);
            QCOMPARE(h->program.period.period_start_year, 2020);
        }
    }

    void cancel_stops_the_fetch_and_keeps_the_table()
    {
        start();
        const std::string before = table_bytes();
        serve(h->services.network);
        // Atomic because the network handler may set it from another thread while the window's
        // handler reads it. The handlers hold these locals by reference, which works because the
        // action ends before the test returns.
        std::atomic<bool> waiting{false};
        // Page 2 never comes until the update gives up on it.
        h->services.network.on_get(values_page_url(kTreasuryEndpoint, kNewest, 2),
                                   [&](const std::string &, const platform::Network::KeepGoing &keep_going) {
                                       waiting = true;
                                       // Asks every 10 ms whether to go on. The limit of 1000
                                       // rounds, about 10 seconds, ends the wait even if the
                                       // cancel never arrives.
                                       for (int i = 0; i < 1000 && keep_going(0); ++i)
                                           std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                       NetworkReply r;
                                       r.outcome = NetworkReply::Outcome::Cancelled;
                                       return r;
                                   });
        bool cancel_locked = false;
        // Starts as the opposite of what is expected, so the comparison fails if the handler never
        // sets it.
        auto end = TreasuryUpdate::End::Fetched;
        h->windows().on_open("update", [&](QDialog &w) {
            w.show();
            auto &d = static_cast<UpdateDialog &>(w);
            (void)QTest::qWaitFor([&] { return waiting.load(); }, 5000);
            // Clicked once page 2 is being waited for, so the cancel meets a fetch under way.
            QTest::mouseClick(child<QPushButton>(w, "update_cancel"), Qt::LeftButton);
            // Read straight after the click, before more events run: the button must lock at once
            // and not when the fetch has ended.
            cancel_locked = !child<QPushButton>(w, "update_cancel")->isEnabled();
            (void)QTest::qWaitFor([&] { return d.finished(); }, 5000);
            end = d.outcome().end;
            return w.result();
        });
        h->action("ee1_update_tables")->trigger();
        QVERIFY(cancel_locked);
        QCOMPARE(end, TreasuryUpdate::End::Cancelled);
        // A cancel is told in the main window's message line and raises no message to answer.
        QVERIFY(h->dialogs().asked.empty());
        QCOMPARE(h->msg1(),
                 QString("The update from the Treasury was cancelled; the redemption table is unchanged."));
        QCOMPARE(table_bytes(), before);
    }

    void the_table_window_updates_and_shows_the_new_table()
    {
        start();
        serve(h->services.network);
        // Two windows open here, one from inside the other, so both handlers are set before the
        // menu action.
        run_to_end();
        QString first_heading, caption;
        int years = 0;
        bool offered = false;
        h->windows().on_open("ee2", [&](QDialog &w) {
            // isVisible is false for a control whose window is not shown, so the window is shown
            // before the button is looked at.
            w.show();
            auto *button = child<QPushButton>(w, "update_treasury");
            caption = button->text();
            offered = button->isVisible() && button->isEnabled();
            h->dialogs().expect_message(platform::Answer::Ok);
            // The click returns after the update has run and its message was answered, so the
            // heading and the list read next are those of the new table.
            QTest::mouseClick(button, Qt::LeftButton);
            first_heading = child<QLineEdit>(w, "redeem_head_month_0")->text();
            years = child<QListWidget>(w, "List1")->count();
            // The table window closes as rejected, yet the new period stays in the program, as the
            // last check shows.
            return int(QDialog::Rejected);
        });
        h->action("ee1_redemption_tables")->trigger();
        QCOMPARE(caption, QString("Update from the &Treasury\u2026"));
        QVERIFY(offered);
        QCOMPARE(h->windows().opened, (std::vector<std::string>{"ee2", "update"}));
        QCOMPARE(first_heading, QString("DEC 2026"));
        // One row for each issue year, 1980 to 2026 with both ends counted.
        QCOMPARE(years, 47);
        QCOMPARE(h->program.period.period_start_year, 2026);
    }

    void a_current_table_is_told_so()
    {
        // Written here and not through start, which would put the table of 2020 in place.
        write_rate_table(h->dir_path, 2026, 12);
        QVERIFY(h->start());
        const std::string before = table_bytes();
        // Only the question of the newest period is scripted. A request for a page of values would
        // count as unexpected and fail in cleanup.
        h->services.network.answer(newest_period_url(kTreasuryEndpoint), 200, newest_answer());
        run_to_end();
        h->dialogs().expect_message(platform::Answer::Ok);
        h->action("ee1_update_tables")->trigger();
        QCOMPARE(h->dialogs().asked.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(h->dialogs().asked[0].text),
                 QString("The table already holds the Treasury's newest values, DEC 2026 - MAY 2027."));
        QCOMPARE(table_bytes(), before);
        QCOMPARE(h->services.network.requested().size(), std::size_t{1});
    }

    // The check at start-up: only when the user turned it on, and then only the question of
    // the newest period, told in the banner's line when it is newer than the table's.
    void the_start_up_check_only_asks_when_turned_on()
    {
        write_rate_table(h->dir_path, 2020, 6);
        QVERIFY(h->start());
        // There is no event to wait for when nothing should happen, so a check that ran by mistake
        // gets 100 ms to show itself.
        QTest::qWait(100);
        QVERIFY(h->services.network.requested().empty());
        QVERIFY(!h->find<QLabel>("table_ended")->isVisible());
    }

    void the_start_up_check_tells_of_a_newer_period()
    {
        write_rate_table(h->dir_path, 2020, 6);
        Settings s = default_settings();
        s.look_for_new_values = 1;
        // The settings and the network's answer must both be in place before the start, since the
        // check belongs to the start-up.
        write_settings_file(h->path(kSettingsFileName), s);
        h->services.network.answer(newest_period_url(kTreasuryEndpoint), 200, newest_answer());
        const std::string before = table_bytes();
        QVERIFY(h->start());
        auto *line = h->find<QLabel>("table_ended");
        // The answer may come after start has returned, so this tries again until the line shows
        // or the time runs out.
        QTRY_VERIFY(line->isVisible());
        QCOMPARE(line->text(),
                 QString("The Treasury has newer values, DEC 2026 - MAY 2027: get them with Options, "
                         "Tables, Update from the Treasury."));
        QCOMPARE(h->services.network.requested(),
                 std::vector<std::string>{newest_period_url(kTreasuryEndpoint)});
        // The check only tells of the new values; the table changes when the user runs the update
        // below.
        QCOMPARE(table_bytes(), before);
        QVERIFY(h->dialogs().asked.empty());

        // Once updated, the table holds the newest period and the line goes.
        serve(h->services.network);
        run_to_end();
        h->dialogs().expect_message(platform::Answer::Ok);
        h->action("ee1_update_tables")->trigger();
        QVERIFY(!line->isVisible());
    }

    void the_start_up_check_keeps_quiet_without_news()
    {
        Settings s = default_settings();
        s.look_for_new_values = 1;
        // Silence is right in two cases: the table already holds the newest period, or the
        // question itself fails.
        for (const bool fails : {false, true}) {
            // The check runs at start-up, so each round needs a fresh program in place of the one
            // init made.
            h = std::make_unique<Harness>();
            write_rate_table(h->dir_path, 2026, 12);
            write_settings_file(h->path(kSettingsFileName), s);
            if (fails)
                h->services.network.fail(kTreasuryEndpoint, "No connection could be made to the Treasury.");
            else
                h->services.network.answer(newest_period_url(kTreasuryEndpoint), 200, newest_answer());
            QVERIFY(h->start());
            // First waits until the request has been made, then leaves 50 ms for its answer to be
            // handled. Without both, the checks for silence could pass before the check had run.
            QTRY_COMPARE(h->services.network.requested().size(), std::size_t{1});
            QTest::qWait(50);
            QVERIFY(!h->find<QLabel>("table_ended")->isVisible());
            QVERIFY(h->dialogs().asked.empty());
        }
    }
};

QTEST_MAIN(TestUpdateWindow)
#include "test_update_window.moc"
