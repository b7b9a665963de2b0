// The main window's start-up and its bond files and the welcome window, driven through
// its controls by objectName; every message box is answered by the scripted double.

#include "main_window/bond_files.h"
#include "main_window/welcome_window.h"
#include "platform/qt_controls.h"
#include "platform/qt_rich_label.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>

#include <array>

using namespace ee;
using namespace ee::test;

namespace {

// The expected texts are spelled out here instead of being taken from the program's message
// constants, so a change of wording in the program fails the tests that compare against them.
const QString kIdle = "Choose FILE, OPEN BONDS to load or initialize bond file.";
const QString kNoBonds = "NO BONDS ON THIS FILE.  Choose ADD to add bond or choose IMPORT to load a file.";
// Two refusals share this text: a name with a blank in it, which also beeps, and a name the system
// rejects, which does not. The tests tell the two apart by the beep count.
const QString kInvalidName =
    "Invalid file name. Please enter a valid bond file name (1 to 8 letters or digits) and hit ENTER.";
const QString kFileShown =
    "Choose ADD to add new bond. Select existing bond and choose CHANGE to modify, DELETE "
    "to remove bond from file, or SELL to sell bond.  Choose CLOSE FILE select another "
    "bond file.";

} // namespace

// Qt Test runs each private slot as a test, apart from init() and cleanup(), while functions in
// the plain private section are helpers. Each test writes its files, sets the clock, the printer
// and the expected answers first, and only then starts the window, because start-up already reads
// them.
class TestMainWindow : public QObject {
    Q_OBJECT

private:
    // Made anew by init() for each test and dropped by cleanup(). A test that has to start the
    // program twice puts a second Harness here itself.
    std::unique_ptr<Harness> h;

    // Bond files, settings and the clock must be in place before this call. The QVERIFY inside
    // returns from this helper only, so after a failed start the calling test would still run on.
    void start_with_table()
    {
        write_rate_table(h->dir_path);
        QVERIFY(h->start());
    }

    // While the frames are locked the chosen option of each keeps the label colour and the
    // full contrast of an enabled option; the other options look locked.
    void check_chosen_options_read_at_a_glance(std::array<int, 3> chosen)
    {
        // The expected colour comes from the loaded settings and not from a constant, so the check
        // holds for whatever label colour the harness starts with.
        const QColor label = platform::qt_colour(h->program.settings.label_color);
        const char *const frames[] = {"ee1_denom_box", "ee1_issue_month_box", "ee1_issue_year_box"};
        const char *const prefixes[] = {"ee1_denom", "ee1_issue_month", "ee1_issue_year"};
        for (std::size_t f = 0; f < 3; ++f) {
            auto *frame = h->find<QGroupBox>(frames[f]);
            // The frames have to be locked here: a disabled widget is drawn from the Disabled
            // colour group, and that group is what the comparisons below look at.
            QVERIFY(!frame->isEnabled());
            const QPalette fp = frame->palette();
            for (QRadioButton *rb : frame->findChildren<QRadioButton *>()) {
                const QPalette p = rb->palette();
                // The option is known by its object name, the frame's prefix and its index. With
                // {4, 10, 13} the chosen ones are ee1_denom_4, ee1_issue_month_10 and
                // ee1_issue_year_13, and any other button in the three frames must be unchecked.
                const bool is_chosen = rb->objectName() == QString("%1_%2").arg(prefixes[f]).arg(chosen[f]);
                QCOMPARE(rb->isChecked(), is_chosen);
                if (is_chosen) {
                    // The chosen option's text takes the label colour even in the Disabled group,
                    // where a style would otherwise grey it.
                    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
                        QCOMPARE(p.color(QPalette::Disabled, role), label);
                    // Its background and edges take the frame's Active colours, which is what
                    // gives a disabled button the contrast of an enabled one.
                    for (auto role : {QPalette::Base, QPalette::Button, QPalette::Window, QPalette::Light,
                                      QPalette::Dark, QPalette::Mid, QPalette::Shadow})
                        QCOMPARE(p.color(QPalette::Disabled, role), fp.color(QPalette::Active, role));
                } else {
                    // The other options must match the frame's own Disabled colours, so the
                    // highlighting has not spilled over to them.
                    for (auto role : {QPalette::ButtonText, QPalette::Text, QPalette::Base, QPalette::Button})
                        QCOMPARE(p.color(QPalette::Disabled, role), fp.color(QPalette::Disabled, role));
                }
            }
        }
    }

    // Run by cleanup() after each test, so a message box or window that a test did not announce
    // fails it, even when the test itself checks nothing of the kind.
    void check_no_unexpected()
    {
        // Each text is printed before the check, because a failing QVERIFY reports only its
        // expression and not which box came up.
        for (const std::string &u : h->dialogs().unexpected())
            qWarning("unexpected: %s", u.c_str());
        QVERIFY(h->dialogs().unexpected().empty());
        for (const std::string &u : h->windows().unexpected())
            qWarning("unexpected: %s", u.c_str());
        QVERIFY(h->windows().unexpected().empty());
    }

    // The welcome window as "&About" opens it: its texts, then OK once Timer1 has fired.
    void check_welcome(QDialog &d)
    {
        // The cast gives null for a dialog of another class, so this also proves that the menu
        // item opened the welcome window.
        auto *w = qobject_cast<WelcomeWindow *>(&d);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Opening Message"));
        QCOMPARE(w->findChild<QLineEdit *>("Text5")->text(), QString("Series EE Bonds   1980-present"));
        QCOMPARE(w->findChild<QLineEdit *>("Text3")->text(), QString("EeVault   V5.2"));
        w->show();
        auto *ok = w->findChild<QPushButton *>("ee0a_ok");
        // Straight after showing, OK is still disabled and Timer1 is running. The wait below runs
        // the event loop for up to five seconds until the button is enabled.
        QVERIFY(!ok->isEnabled());
        QVERIFY(w->findChild<QTimer *>("Timer1")->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(ok->isEnabled(), 5000);
        // Focus is waited for separately, since it may reach the button only after further events
        // have been handled.
        QTRY_VERIFY(ok->hasFocus());
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    }

private slots:
    // Qt Test calls this before each test, so no test sees files, settings or recorded questions
    // left by another.
    void init() { h = std::make_unique<Harness>(); }
    void cleanup()
    {
        // The check must come before the reset, because the recorded boxes and windows are reached
        // through the Harness. If it fails, it returns only from the helper and the reset still
        // takes place.
        check_no_unexpected();
        h.reset();
    }

    void startup_without_table_shows_the_message_and_fails()
    {
        // The answer is queued before start(), since the box comes up while start-up is running
        // and has to find its answer there.
        h->dialogs().expect_message(platform::Answer::Ok);
        QVERIFY(!h->start());
        QCOMPARE(h->dialogs().asked.size(), std::size_t(1));
        const platform::Question &q = h->dialogs().last();
        QCOMPARE(q.title, std::string("EEVAULT"));
        QCOMPARE(q.icon, platform::Icon::Stop);
        QVERIFY(!q.busy);
        // The message names the full path, so the expected one is made absolute and normalised in
        // the same way; a relative directory would not compare equal.
        std::string dir = std::filesystem::absolute(h->dir_path).lexically_normal().string();
        QCOMPARE(q.text,
                 "The file EEVAULT.RAT cannot be located.  Path being searched is:\n\n" + dir +
                     "/EEVAULT.RAT\n\nThis error may occur after the first execution after loading of "
                     "the system.  Try logging in again and running the program again.  Also check the "
                     "directory given with --dir, or in the command of the desktop's menu entry.  Also, "
                     "try starting eevault from a terminal with --dir and the directory that holds "
                     "EEVAULT.RAT.");
        // A failed start must stop before the owner file is created, so that running in the wrong
        // directory leaves no new owner file behind.
        QVERIFY(!std::filesystem::exists(h->path("eevault.own")));
    }

    void startup_with_table_loads_and_shows_the_idle_state()
    {
        start_with_table();
        QCOMPARE(h->window->objectName(), QString("ee1"));
        QCOMPARE(h->window->windowTitle(), QString("EEVAULT"));
        // With no default bond file the window starts idle: the message and the Open Bonds item
        // are there, while the list, the serial number box and the bond buttons stay hidden and
        // Reports is disabled.
        QCOMPARE(h->msg1(), kIdle);
        QVERIFY(h->find<QPlainTextEdit>("msg1")->isVisible());
        QVERIFY(!h->action("ee1_reports")->isEnabled());
        QVERIFY(h->action("ee1_open_bonds")->isEnabled());
        QVERIFY(!h->list()->isVisible());
        QVERIFY(!h->line("enter_serial")->isVisible());
        QVERIFY(!h->button("add_bond")->isVisible());
        // The owner file is created holding a single 16-bit 0; the settings file on the first run.
        QCOMPARE(read_bytes(h->path("eevault.own")), (Bytes{0, 0}));
        QVERIFY(std::filesystem::file_size(h->path("eevault.usr")) > 0);
        QCOMPARE(h->program.settings.printer_font_name, std::string("Courier"));
        // The last year offered is the year after today's, and the harness's day lies in 1995.
        QCOMPARE(h->program.last_offered_year, 1996);
        QVERIFY(h->program.printer_available);
        QVERIFY(h->dialogs().asked.empty());
        // Depth zero together with at least one call shows that the busy state was entered during
        // start-up and that each entry was undone again.
        QCOMPARE(h->dialogs().busy_depth, 0);
        QVERIFY(h->dialogs().busy_calls >= 1);
        // The period banner.
        auto *banner = h->find<platform::RichLabel>("Picture1");
        QVERIFY(banner->isVisible());
        // The accessible description holds the banner as plain text with line breaks, so the exact
        // wording is compared here, and the rich text is searched only for the month names.
        QCOMPARE(banner->accessibleDescription(),
                 QString("Current redemption values\nstarting with MAY, 1995\nthru OCT, 1995"));
        QVERIFY(banner->rich_text().contains("MAY"));
        QVERIFY(banner->rich_text().contains("OCT"));
        // Year options from 1980 to the year after today.
        QVERIFY(h->radio("ee1_issue_year_0"));
        // An option's index is its year less 1980, so index 16 is 1996. Index 17 would be 1997 and
        // must not exist.
        QCOMPARE(h->radio("ee1_issue_year_0")->text(), QString("1980"));
        QCOMPARE(h->radio("ee1_issue_year_16")->text(), QString("1996"));
        QVERIFY(!h->radio("ee1_issue_year_17"));
    }

    // The idle window shows none of a bond file's controls, so it shows before they are made:
    // once it has painted they are made hidden, or at once when a mode needs them sooner.
    void the_controls_of_a_file_are_made_once_the_idle_window_has_shown()
    {
        write_rate_table(h->dir_path);
        // The window is left unshown so that the state before its first painting can be looked at.
        QVERIFY(h->start_unshown());
        QCOMPARE(h->msg1(), kIdle);
        // isVisible() is false for every child of a window that is not on the screen.
        // isVisibleTo() asks instead whether the child would show once the window does.
        QVERIFY(h->find<QLabel>("Picture1")->isVisibleTo(h->window.get()));
        // A null pointer means the control does not exist yet, which is more than being hidden.
        QVERIFY(!h->list());
        QVERIFY(!h->line("enter_serial"));
        h->window->show();
        // The controls are made from the event loop after painting, so the test has to keep events
        // running until the list turns up.
        QTRY_VERIFY(h->list());
        QVERIFY(!h->list()->isVisible());
        QVERIFY(!h->find("ee1_denom_box")->isVisible());
        QVERIFY(!h->button("update_file")->isVisible());
        QCOMPARE(h->radio("ee1_issue_year_16")->text(), QString("1996"));
        QCOMPARE(h->msg1(), kIdle);

        // A fresh start for the second way: here the window is never shown, and choosing Open
        // Bonds is what needs the controls.
        h = std::make_unique<Harness>();
        write_rate_table(h->dir_path);
        QVERIFY(h->start_unshown());
        h->action("ee1_open_bonds")->trigger();
        // No events are run between the trigger and this check, so the controls must have been
        // made within the action itself and not later from the event loop.
        QVERIFY(h->list());
        QVERIFY(h->list()->isVisibleTo(h->window.get()));
        QCOMPARE(h->list_entries(), QStringList{"New File"});
        QCOMPARE(h->list()->accessibleName(), QString("Bond files"));
        QVERIFY(h->button("cancel_update")->isVisibleTo(h->window.get()));
        QVERIFY(!h->button("add_bond")->isVisibleTo(h->window.get()));
        QCOMPARE(h->radio("ee1_issue_year_16")->text(), QString("1996"));
    }

    void year_options_follow_today()
    {
        // The clock is set before start-up, which works out the year options once from it. For
        // 2026 the last year is 2027, at index 2027 - 1980 = 47.
        h->services.clock.set(Date{2026, 3, 1});
        start_with_table();
        QCOMPARE(h->program.last_offered_year, 2027);
        QCOMPARE(h->radio("ee1_issue_year_47")->text(), QString("2027"));
        QVERIFY(!h->radio("ee1_issue_year_48"));
        QCOMPARE(h->program.today_day_number, day_number(Date{2026, 3, 1}));
    }

    // Today inside the table's period (May to October 1995), then after it: the banner adds
    // its line in the label colour, and reports nothing else.
    void banner_says_when_the_table_has_ended()
    {
        start_with_table();
        QVERIFY(!h->find<QLabel>("table_ended")->isVisible());
        h.reset();
        h = std::make_unique<Harness>();
        // The first day after the table's period, which runs through October 1995, so an error of
        // one day at the boundary shows up.
        h->services.clock.set(Date{1995, 11, 1});
        start_with_table();
        auto *line = h->find<QLabel>("table_ended");
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), QString("Table ended OCT 1995: get the newest values with Options, Tables, "
                                       "Update from the Treasury."));
        QCOMPARE(line->palette().color(QPalette::Active, QPalette::WindowText),
                 platform::qt_colour(h->program.settings.label_color));
        // The notice is a label of its own: the banner's description of the period stays what it
        // was while the table was current.
        QCOMPARE(h->find<QLabel>("Picture1")->accessibleDescription(),
                 QString("Current redemption values\nstarting with MAY, 1995\nthru OCT, 1995"));
        QVERIFY(h->dialogs().asked.empty());
    }

    void startup_without_printer_goes_on()
    {
        // Set before start(), which looks for the printer. A missing printer is recorded in the
        // program and raises no box, as cleanup() would report one.
        h->services.printer.is_available = false;
        start_with_table();
        QVERIFY(!h->program.printer_available);
    }

    void menus_have_their_captions()
    {
        start_with_table();
        QStringList top;
        for (QAction *a : h->window->menuBar()->actions())
            top << a->text();
        QCOMPARE(top, (QStringList{"&File", "&Edit", "&Reports", "&Options", "&Help"}));
        // The File menu holds its three items and nothing between them.
        QStringList file_items;
        // A separator is written as a dash, so one slipped in between the items would fail the
        // comparison as surely as an extra item.
        for (QAction *a : h->find<QMenu>("ee1_file")->actions())
            file_items << (a->isSeparator() ? QString("-") : a->text());
        QCOMPARE(file_items, (QStringList{"&Open Bonds", "&Backup", "E&xit"}));
        QCOMPARE(h->action("ee1_open_bonds")->text(), QString("&Open Bonds"));
        QCOMPARE(h->action("ee1_backup")->text(), QString("&Backup"));
        QCOMPARE(h->action("ee1_exit")->text(), QString("E&xit"));
        QCOMPARE(h->action("ee1_import")->text(), QString("&Import"));
        QCOMPARE(h->action("ee1_export")->text(), QString("&Export"));
        QCOMPARE(h->action("ee1_redemption_tables")->text(), QString("&Redemption Tables"));
        QCOMPARE(h->action("ee1_maturity_tables")->text(), QString("Rates/&Maturity Tables"));
        QCOMPARE(h->action("ee1_user_options")->text(), QString("&User Options"));
        QCOMPARE(h->action("ee1_owner_file")->text(), QString("&Owner File"));
        QCOMPARE(h->action("ee1_assign_owners")->text(), QString("&Assign Owners"));
        QCOMPARE(h->action("ee1_help")->text(), QString("&Help"));
        QCOMPARE(h->action("ee1_about")->text(), QString("&About"));
    }

    // The default file opens as soon as the idle window has painted: no fixed wait first.
    void default_file_opens_once_the_idle_window_has_painted()
    {
        write_bond_file(h->path("FAMILY.BND"), {bond("A1", 100, 1, 1990), bond("A2", 50, 2, 1991)});
        write_bond_file(h->path("OTHER.BND"), {});
        Settings s = default_settings();
        s.default_bond_file = "FAMILY.BND";
        // The settings file has to exist before start-up, which reads the name of the default bond
        // file from it.
        QVERIFY(save_settings(h->path("eevault.usr"), s));
        write_rate_table(h->dir_path);
        QVERIFY(h->start_unshown());
        auto *timer = h->window->findChild<QTimer *>("Timer2");
        QVERIFY(timer);
        // Timer2 must not be started along with the program. It has to wait for the painting, or
        // the file could open before the user sees a window.
        QVERIFY(!timer->isActive());
        // Pending events are run while the window is still hidden: a zero timer started too early
        // would fire here and open the file.
        QCoreApplication::processEvents();
        QVERIFY(!h->program.bond_file_open()); // not before the window is on the screen
        h->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h->window.get()));
        QTRY_VERIFY(h->program.bond_file_open());
        QVERIFY(!timer->isActive());
        // An interval of zero means that nothing but the event loop stands between the painting
        // and the opening; the check before it shows that the timer does not go on firing.
        QCOMPARE(timer->interval(), 0);
        QCOMPARE(h->program.bond_file_name, std::string("FAMILY.BND"));
        QCOMPARE(h->line("file_box")->text(), QString("File=FAMILY.BND"));
        QCOMPARE(h->list_entries(), (QStringList{"A1", "A2"}));
        QVERIFY(h->dialogs().asked.empty());
        // A second Program on the same directory stands for another window. It is refused with
        // Busy while this window holds the file, and it succeeds as soon as the file is closed
        // here.
        Program other(h->dir_path); // the window holds the file's lock until it closes it
        QCOMPARE(other.open_bond_file("FAMILY.BND").cause(), Cause::Busy);
        h->button("cancel_update")->click();
        QVERIFY(!h->program.bond_file_open());
        QVERIFY(other.open_bond_file("FAMILY.BND"));
    }

    // The default file, read while the idle window paints, tells what opening it from the
    // file list tells: held by another window it opens read-only with that note, and a tail
    // that is no whole record gets its notice.
    void default_file_read_ahead_tells_as_an_opening_does()
    {
        Bytes family = bond_file_bytes({bond_record("A1", 100, 1, 1990)});
        // One byte after a whole record makes a tail of length 1, the number passed to
        // partial_tail_notice() below.
        family.push_back(' ');
        write_bytes(h->path("FAMILY.BND"), family);
        Settings s = default_settings();
        // The name is in lower case although the file on disk is in upper case: the default file
        // is found without regard to case.
        s.default_bond_file = "family.bnd";
        QVERIFY(save_settings(h->path("eevault.usr"), s));
        // This Program must hold the file before the window starts and for the rest of the test,
        // since it is what makes the window's own opening read-only.
        Program other(h->dir_path);
        QVERIFY(other.open_bond_file("FAMILY.BND"));
        // Two answers for two boxes, which come in a fixed order: the read-only note first, then
        // the notice about the tail.
        h->dialogs().expect_message(platform::Answer::Ok);
        h->dialogs().expect_message(platform::Answer::Ok);
        start_with_table();
        QTRY_VERIFY(h->program.bond_file_open());
        QCOMPARE(h->dialogs().asked.size(), std::size_t(2));
        // rfind() with position 0 matches only at the start, so this compares the beginning of the
        // text and leaves the rest of the note unchecked.
        QVERIFY2(h->dialogs().asked[0].text.rfind(
                     "FAMILY.BND is open in another EeVault window.\n\nIt is opened read-only here", 0) == 0,
                 h->dialogs().asked[0].text.c_str());
        QCOMPARE(h->dialogs().asked[1].text, partial_tail_notice("FAMILY.BND", 1));
        QCOMPARE(h->line("file_box")->text(), QString("File=FAMILY.BND  (READ-ONLY)"));
        QCOMPARE(h->list_entries(), (QStringList{"A1"}));
    }

    void default_file_not_found_says_so()
    {
        write_bond_file(h->path("OTHER.BND"), {});
        Settings s = default_settings();
        // The trailing blanks are there on purpose: the setting may come padded. The other bond
        // file gives the list an entry besides New File.
        s.default_bond_file = "GONE.BND  ";
        QVERIFY(save_settings(h->path("eevault.usr"), s));
        h->dialogs().expect_message(platform::Answer::Ok);
        start_with_table();
        // The default file is looked for only after the window has painted, so the box appears
        // some time after start() has returned.
        QTRY_COMPARE(h->dialogs().asked.size(), std::size_t(1));
        const platform::Question &q = h->dialogs().last();
        QCOMPARE(q.title, std::string("EEVAULT"));
        QCOMPARE(q.icon, platform::Icon::Information);
        QCOMPARE(q.text,
                 std::string("Default bond file set on User Options panel not found.  Please reset."));
        QVERIFY(!h->window->findChild<QTimer *>("Timer2")->isActive());
        // The window stays in the file-choosing state.
        QVERIFY(h->window->choosing_file());
        QCOMPARE(h->list_entries(), (QStringList{"OTHER.BND", "New File"}));
        QVERIFY(!h->program.bond_file_open());
    }

    void no_default_file_starts_no_timer()
    {
        // The timer object exists even when the settings name no default file; it is merely never
        // started.
        start_with_table();
        QVERIFY(!h->window->findChild<QTimer *>("Timer2")->isActive());
    }

    // The keys a Linux desktop program answers, and a tip on every button and option whose
    // caption does not say what it does.
    void ctrl_keys_and_tips()
    {
        write_rate_table(h->dir_path);
        write_bond_file(h->path("FAMILY.BND"), {bond("E1", 100, 3, 1990)});
        QVERIFY(h->start());
        QCOMPARE(h->action("ee1_open_bonds")->shortcut(), QKeySequence("Ctrl+O"));
        QCOMPARE(h->action("ee1_exit")->shortcut(), QKeySequence("Ctrl+Q"));
        QCOMPARE(h->action("ee1_reports")->shortcut(), QKeySequence("Ctrl+P"));
        // The key goes to the window and not to the menu, so the shortcut itself has to work.
        QTest::keyClick(h->window.get(), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(h->window->choosing_file());
        h->double_click_entry("FAMILY.BND");
        // The list and option controls are made by now, as a file is open. Only the presence of a
        // tip is checked, and the control's name is reported if it has none.
        for (const char *name : {"add_bond", "change_bond", "delete_bond", "sell_bond", "update_file",
                                 "cancel_update", "show_mode1", "show_mode2", "F1", "owner_box", "file_box",
                                 "ee1_series_0", "ee1_series_3", "sell_month", "sell_year", "sell_price"})
            QVERIFY2(!h->find<QWidget>(name)->toolTip().isEmpty(), name);
        QTest::keyClick(h->window.get(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!h->window->isVisible());
    }

    void file_list_matches_bnd_without_regard_to_case()
    {
        for (const char *n : {"b.bnd", "A.BND", "C.Bnd"})
            write_bond_file(h->path(n), {});
        // The right contents under the wrong extension, then a directory with the right extension:
        // neither may be listed.
        write_bond_file(h->path("notes.txt"), {});
        std::filesystem::create_directory(h->path("DIR.BND"));
        start_with_table();
        h->action("ee1_open_bonds")->trigger();
        QVERIFY(h->window->choosing_file());
        // The order disregards case too. Sorted by plain byte values, b.bnd would come after
        // C.Bnd, because capitals have the lower codes. New File comes last.
        QCOMPARE(h->list_entries(), (QStringList{"A.BND", "b.bnd", "C.Bnd", "New File"}));
        QCOMPARE(h->current_row(), 0);
        QVERIFY(h->list()->hasFocus());
        QCOMPARE(h->msg1(),
                 QString("Double click on existing file to open.  Double Click NEW FILE to initialize "
                         "new bond file."));
        // Opening, reports and options are locked while a file is being chosen, and cancelling
        // must unlock them again.
        QVERIFY(!h->action("ee1_open_bonds")->isEnabled());
        QVERIFY(!h->action("ee1_reports")->isEnabled());
        QVERIFY(!h->find<QMenu>("ee1_options")->menuAction()->isEnabled());
        QVERIFY(h->button("cancel_update")->isVisible());
        // The same button cancels a choice here and closes the file once one is open; its caption
        // tells which.
        QCOMPARE(h->button("cancel_update")->text(), QString("CANCE&L"));

        // The file is found as it is on disk and named in upper case.
        h->double_click_entry("b.bnd");
        QCOMPARE(h->line("file_box")->text(), QString("File=B.BND"));
        QCOMPARE(h->program.bond_file_name, std::string("B.BND"));
    }

    // A name in Latin-1, as copied from an old disk: shown escaped, and it opens the file it
    // names rather than a new one of another name.
    void a_name_that_is_no_utf8_is_shown_escaped_and_opens_its_file()
    {
        // The byte DC would begin a two-byte character in UTF-8 and need a continuation byte after
        // it, but an L follows, so the name cannot be decoded as UTF-8.
        const std::string latin1 = "M\xDC" "LLER.BND";
        write_bond_file(h->path(latin1), {test::bond_record("C100000001EE", 100, 3, 1990)});
        start_with_table();
        // The list shows the byte as four visible characters: a backslash, x, D and C.
        h->open_file("M\\xDCLLER.BND");
        QCOMPARE(h->line("file_box")->text(), QString("File=M\\xDCLLER.BND"));
        // The program keeps the raw bytes of the name, and the escaped form is for display only.
        QCOMPARE(h->program.bond_file_name, std::string("M\xDC" "LLER.BND"));
        QCOMPARE(h->program.bonds.size(), 1);
        // Had the escaped text been used as a file name, a second .BND file would now be in the
        // directory.
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(h->dir_path))
            if (e.path().extension() == ".BND")
                names.push_back(e.path().filename().string());
        QCOMPARE(names, std::vector<std::string>{latin1});
    }

    void empty_directory_lists_only_new_file()
    {
        start_with_table();
        h->action("ee1_open_bonds")->trigger();
        QCOMPARE(h->list_entries(), QStringList{"New File"});
    }

    void cancelling_the_choice_returns_to_idle()
    {
        write_bond_file(h->path("A.BND"), {});
        start_with_table();
        h->action("ee1_open_bonds")->trigger();
        h->click("cancel_update");
        QVERIFY(!h->window->choosing_file());
        QVERIFY(h->action("ee1_open_bonds")->isEnabled());
        QCOMPARE(h->msg1(), kIdle);
        QVERIFY(!h->list()->isVisible());
        QVERIFY(h->find<QMenu>("ee1_options")->menuAction()->isEnabled());
        QVERIFY(!h->program.bond_file_open());
    }

    void opening_an_empty_file_shows_no_bonds()
    {
        // A bond file without records is an empty file of zero bytes, and it is a valid one.
        write_bond_file(h->path("EMPTY.BND"), {});
        start_with_table();
        h->open_file("EMPTY.BND");
        QVERIFY(h->program.bond_file_open());
        QVERIFY(!h->window->choosing_file());
        QCOMPARE(h->msg1(), kNoBonds);
        QVERIFY(h->window->file_has_no_bonds());
        QCOMPARE(h->line("file_box")->text(), QString("File=EMPTY.BND"));
        // Only adding makes sense without a bond: change, delete, sell and reports stay disabled.
        QVERIFY(h->button("add_bond")->isEnabled());
        QVERIFY(!h->button("change_bond")->isEnabled());
        QVERIFY(!h->button("delete_bond")->isEnabled());
        QVERIFY(!h->button("sell_bond")->isEnabled());
        QVERIFY(!h->action("ee1_reports")->isEnabled());
        QVERIFY(!h->line("enter_serial")->isEnabled());
        QCOMPARE(h->button("cancel_update")->text(), QString("C&LOSE FILE"));
        QVERIFY(!h->button("update_file")->isVisible());
        // With no bond to show, the first option of each frame is checked. The second argument is
        // the number of options, and 17 years are 1980 to 1996.
        QCOMPARE(h->checked_id("ee1_denom", 8), 0);
        QCOMPARE(h->checked_id("ee1_issue_year", 17), 0);
        QCOMPARE(h->checked_id("ee1_issue_month", 12), 0);
        QVERIFY(!h->find<QGroupBox>("sell_picture")->isVisible());
        QCOMPARE(h->window->mode(), QString("   "));
    }

    void opening_a_file_of_sold_bonds_shows_all()
    {
        // The last four arguments are the sale: month, year, price and interest. S1 was sold in
        // June 1995 for $80.50, of which $30.50 was interest.
        write_bond_file(h->path("SOLD.BND"), {bond("S1", 100, 3, 1990, 6, 1995, 80.5f, 30.5f),
                                              bond("S2", 200, 4, 1991, 7, 1995, 150, 50)});
        start_with_table();
        h->open_file("SOLD.BND");
        // The view of unsold bonds would be empty, so opening switches to showing all and makes
        // the first bond current.
        QVERIFY(!h->window->show_unsold_only());
        QVERIFY(h->radio("show_mode2")->isChecked());
        QCOMPARE(h->program.bonds.bond_current, 0);
        QCOMPARE(h->list_entries(), (QStringList{"S1", "S2"}));
        QCOMPARE(h->current_row(), 0);
        QCOMPARE(h->msg1(), kFileShown);
        QVERIFY(h->find<QGroupBox>("sell_picture")->isVisible());
        QCOMPARE(h->line("sell_month")->text(), QString("6"));
        QCOMPARE(h->line("sell_year")->text(), QString("1995"));
        // $80.50 less $30.50 interest gives $50.00, which is also half of the $100 denomination.
        QCOMPARE(h->line("sell_buy_price")->text(), QString("$50.00"));
        QCOMPARE(h->line("sell_price")->text(), QString("$80.50"));
        QCOMPARE(h->line("sell_interest")->text(), QString("$30.50"));
        // Back to "Normal": nothing unsold, so the no-bonds state.
        QTest::mouseClick(h->radio("show_mode1"), Qt::LeftButton);
        QVERIFY(h->window->show_unsold_only());
        QCOMPARE(h->msg1(), kNoBonds);
        QCOMPARE(h->list_count(), 0);
    }

    void opening_a_file_whose_first_two_bonds_are_sold()
    {
        write_bond_file(h->path("MIX.BND"),
                        {bond("S1", 100, 3, 1990, 6, 1995, 80, 30), bond("S2", 100, 3, 1990, 6, 1995, 80, 30),
                         bond("U3", 500, 11, 1993), bond("U4", 75, 1, 1985)});
        start_with_table();
        h->open_file("MIX.BND");
        // bond_current counts the file's bonds, sold ones included, while the list row counts only
        // what is listed. Here row 0 stands for bond 2.
        QCOMPARE(h->program.bonds.bond_current, 2);
        QVERIFY(h->window->show_unsold_only());
        QCOMPARE(h->list_entries(), (QStringList{"U3", "U4"}));
        QCOMPARE(h->current_row(), 0);
        QCOMPARE(h->line("enter_serial")->text().trimmed(), QString("U3"));
        QVERIFY(!h->line("enter_serial")->isEnabled());
        // The $500 denomination is option 4. Months count from 0, so November is 10, and 1993 is
        // 1993 - 1980 = 13.
        QCOMPARE(h->checked_id("ee1_denom", 8), 4);
        QCOMPARE(h->checked_id("ee1_issue_month", 12), 10);
        QCOMPARE(h->checked_id("ee1_issue_year", 17), 13);
        QVERIFY(h->button("change_bond")->isEnabled());
        QVERIFY(!h->find<QGroupBox>("ee1_denom_box")->isEnabled());
        check_chosen_options_read_at_a_glance({4, 10, 13});
        QVERIFY(!h->find<QGroupBox>("sell_picture")->isVisible());
        // Selecting another bond shows its options.
        QTest::keyClick(h->list(), Qt::Key_Down);
        // Row 1 is U4, bond 3 of the file: $75 is option 1 and 1985 is option 5.
        QCOMPARE(h->program.bonds.bond_current, 3);
        QCOMPARE(h->checked_id("ee1_denom", 8), 1);
        QCOMPARE(h->checked_id("ee1_issue_year", 17), 5);
        // "Show All" lists every bond and makes the first current.
        QTest::mouseClick(h->radio("show_mode2"), Qt::LeftButton);
        QCOMPARE(h->list_entries(), (QStringList{"S1", "S2", "U3", "U4"}));
        QCOMPARE(h->program.bonds.bond_current, 0);
        // The first bond in this view is a sold one, so its sell data appear as well.
        QVERIFY(h->find<QGroupBox>("sell_picture")->isVisible());
    }

    // The largest file a record number can address: every row maps to its own bond, in
    // either view, from the first to the last.
    void a_full_file_lists_every_bond()
    {
        std::vector<BondRecord> records;
        // Every third bond is sold and each number ending in 001 is deleted, as is B1; some, such
        // as B2001, are both. The gaps make a row differ from its bond's index in either view.
        for (int r = 1; r <= kMaxBondRecords; ++r) {
            BondRecord rec = bond("B" + std::to_string(r), 100, 1 + r % 12, 1990);
            if (r % 3 == 0)
                rec = sold(rec, 6, 1995, 80, 30);
            if (r % 1000 == 1)
                rec = flagged(rec, 'D');
            records.push_back(rec);
        }
        write_bond_file(h->path("FULL.BND"), records);
        start_with_table();
        h->open_file("FULL.BND");
        const BondList &bonds = h->program.bonds;
        // Counts from the bond list itself and not from the window. Of 32767 bonds 33 are deleted,
        // which leaves 32734 in the full view; without the sold ones 21823 remain.
        auto listed = [&](bool all) {
            int n = 0;
            for (int i = 0; i < bonds.size(); ++i)
                n += !bonds[i].deleted() && (all || !bonds[i].sold());
            return n;
        };
        const int unsold = listed(false);
        QCOMPARE(h->list_count(), unsold);
        // B1 is deleted, so the list starts at B2.
        QCOMPARE(h->current_entry(), QString("B2"));
        QTest::keyClick(h->list(), Qt::Key_End);
        QCOMPARE(h->current_row(), unsold - 1);
        // The last record is neither sold nor deleted, since 32767 leaves 1 when divided by 3. The
        // last row must therefore reach the very end of the file.
        QCOMPARE(QString::fromStdString(bonds[bonds.bond_current].serial).trimmed(), QString("B32767"));
        QCOMPARE(h->line("enter_serial")->text().trimmed(), QString("B32767"));

        QTest::mouseClick(h->radio("show_mode2"), Qt::LeftButton);
        QCOMPARE(h->list_count(), listed(true));
        QCOMPARE(h->current_entry(), QString("B2")); // the first listed; B1 is deleted
        // 30000 divides by 3, so this bond is sold and its sell data show. The row above is
        // B29999, which is unsold, and the sell frame must go away again.
        h->select_row(h->row_of("B30000"));
        QCOMPARE(QString::fromStdString(bonds[bonds.bond_current].serial).trimmed(), QString("B30000"));
        QVERIFY(h->find<QGroupBox>("sell_picture")->isVisible()); // a sold bond
        QTest::keyClick(h->list(), Qt::Key_Up);
        QCOMPARE(h->current_entry(), QString("B29999"));
        QCOMPARE(QString::fromStdString(bonds[bonds.bond_current].serial).trimmed(), QString("B29999"));
        QVERIFY(!h->find<QGroupBox>("sell_picture")->isVisible());
    }

    void a_bond_of_1979_selects_no_year()
    {
        write_bond_file(h->path("OLD.BND"), {bond("OLD", 25, 6, 1979)});
        start_with_table();
        h->open_file("OLD.BND");
        // No option stands for 1979 or for a $25 denomination, so nothing is checked (-1) instead
        // of a wrong neighbour. June is still shown, at index 5.
        QCOMPARE(h->checked_id("ee1_issue_year", 17), -1);
        QCOMPARE(h->checked_id("ee1_denom", 8), -1);
        QCOMPARE(h->checked_id("ee1_issue_month", 12), 5);
    }

    void creating_q1_makes_an_empty_file()
    {
        start_with_table();
        h->open_file("New File");
        QCOMPARE(h->msg1(),
                 QString("Enter new file name. Enter up to 8 characters (.BND is extension).  Choose "
                         "ADD FILE when done or use Enter."));
        QCOMPARE(h->find<QLabel>("Label4")->text(), QString("Enter file name"));
        // The serial number box doubles as the box for the file name, with its label changed, and
        // has the focus so that the name can be typed at once.
        QVERIFY(h->line("enter_serial")->hasFocus());
        QCOMPARE(h->button("update_file")->text(), QString("ADD &FILE"));
        QVERIFY(h->button("update_file")->isVisible());
        QVERIFY(!h->action("ee1_reports")->isEnabled());
        // Typed in lower case without an extension, the name becomes Q1.BND.
        QTest::keyClicks(h->line("enter_serial"), "q1");
        QTest::keyClick(h->line("enter_serial"), Qt::Key_Return);
        QVERIFY(h->program.bond_file_open());
        QVERIFY(std::filesystem::exists(h->path("Q1.BND")));
        QCOMPARE(std::filesystem::file_size(h->path("Q1.BND")), std::uintmax_t(0));
        QCOMPARE(h->line("file_box")->text(), QString("File=Q1.BND"));
        QCOMPARE(h->msg1(), kNoBonds);
        QCOMPARE(h->dialogs().beeps, 0);
        // Once the file is open the box holds a serial number again, and it is locked until a bond
        // is being entered.
        QVERIFY(!h->line("enter_serial")->isEnabled());
    }

    void add_file_button_creates_the_file()
    {
        start_with_table();
        h->open_file("New File");
        QTest::keyClicks(h->line("enter_serial"), "family");
        // The button must do the same as the Enter key in the test before.
        h->click("update_file");
        QCOMPARE(h->program.bond_file_name, std::string("FAMILY.BND"));
        QVERIFY(std::filesystem::exists(h->path("FAMILY.BND")));
    }

    void enter_in_an_empty_name_box_does_nothing()
    {
        start_with_table();
        h->open_file("New File");
        QTest::keyClick(h->line("enter_serial"), Qt::Key_Return);
        QVERIFY(h->window->choosing_file());
        QVERIFY(!h->program.bond_file_open());
        // An empty name is not an error: no beep, and the choice stays open.
        QCOMPARE(h->dialogs().beeps, 0);
    }

    void a_name_with_a_blank_is_refused()
    {
        start_with_table();
        h->open_file("New File");
        QTest::keyClicks(h->line("enter_serial"), "my file");
        QTest::keyClick(h->line("enter_serial"), Qt::Key_Return);
        QCOMPARE(h->msg1(), kInvalidName);
        QCOMPARE(h->line("enter_serial")->text(), QString("MY FILE"));
        // The rejected name is left in the box, selected and with the focus, so that the next key
        // typed replaces it.
        QCOMPARE(h->line("enter_serial")->selectedText(), QString("MY FILE"));
        QVERIFY(h->line("enter_serial")->hasFocus());
        QCOMPARE(h->dialogs().beeps, 1);
        QVERIFY(!h->program.bond_file_open());
        QVERIFY(h->window->choosing_file());
        // A refused name must not leave a file in the directory.
        QCOMPARE(files::list_bond_files(h->dir_path).size(), std::size_t(0));
        // Corrected, it is taken.
        h->line("enter_serial")->setText("myfile");
        QTest::keyClick(h->line("enter_serial"), Qt::Key_Return);
        QCOMPARE(h->program.bond_file_name, std::string("MYFILE.BND"));
    }

    void a_name_the_system_rejects_gets_the_same_message()
    {
        start_with_table();
        h->open_file("New File");
        // The name typed is a, a backslash and b.
        QTest::keyClicks(h->line("enter_serial"), "a\\b");
        QTest::keyClick(h->line("enter_serial"), Qt::Key_Return);
        QCOMPARE(h->msg1(), kInvalidName);
        // No beep here, unlike the name with a blank: the same message is reached in a different
        // way.
        QCOMPARE(h->dialogs().beeps, 0);
        QVERIFY(!h->program.bond_file_open());
        QCOMPARE(files::list_bond_files(h->dir_path).size(), std::size_t(0));
    }

    void closing_returns_to_idle()
    {
        write_bond_file(h->path("A.BND"), {bond("A1", 100, 1, 1990)});
        start_with_table();
        h->open_file("A.BND");
        QVERIFY(h->program.bond_file_open());
        // A second file cannot be opened over the first; the open one has to be closed before.
        QVERIFY(!h->action("ee1_open_bonds")->isEnabled());
        h->click("cancel_update");
        QVERIFY(!h->program.bond_file_open());
        // Closing clears the program's state and not only the controls, so nothing of the old file
        // is carried into the next one.
        QCOMPARE(h->program.bond_file_name, std::string());
        QCOMPARE(h->program.bonds.bond_next_record, 0);
        QCOMPARE(h->msg1(), kIdle);
        QVERIFY(!h->line("file_box")->isVisible());
        QVERIFY(h->line("file_box")->text().isEmpty());
        QVERIFY(h->action("ee1_open_bonds")->isEnabled());
        QVERIFY(!h->action("ee1_reports")->isEnabled());
        QVERIFY(!h->list()->isVisible());
        QVERIFY(!h->button("add_bond")->isVisible());
        // And the file can be opened again, with its controls shown.
        h->open_file("A.BND");
        QVERIFY(h->button("add_bond")->isVisible());
        QCOMPARE(h->list_entries(), QStringList{"A1"});
    }

    void exit_closes_the_files()
    {
        write_bond_file(h->path("A.BND"), {bond("A1", 100, 1, 1990)});
        start_with_table();
        h->open_file("A.BND");
        h->action("ee1_exit")->trigger();
        QVERIFY(!h->program.bond_file_open());
        // Leaving closes the rate table as well as the bond file, although the user closed
        // neither.
        QVERIFY(!h->program.rate_file);
        QVERIFY(!h->window->isVisible());
    }

    void f1_asks_for_the_right_topic()
    {
        write_bond_file(h->path("A.BND"), {bond("A1", 100, 1, 1990)});
        start_with_table();
        QTest::keyClick(h->window.get(), Qt::Key_F1);
        // The topics asked for are collected in order: 0 for the idle window, 30 once a file is
        // shown.
        QCOMPARE(h->help().topics, std::vector<int>{0});
        h->open_file("A.BND");
        QTest::keyClick(h->list(), Qt::Key_F1);
        QCOMPARE(h->help().topics, (std::vector<int>{0, 30}));
        QTest::mouseClick(h->find<QToolButton>("F1"), Qt::LeftButton);
        QCOMPARE(h->help().topics, (std::vector<int>{0, 30, 30}));
        h->action("ee1_help")->trigger();
        // The menu item asks for topic 0 even while a file is open, unlike the F1 key and the
        // button.
        QCOMPARE(h->help().last(), 0);
    }

    void welcome_window_enables_ok_on_its_timer()
    {
        start_with_table();
        // Set only inside the handler, so the test also fails if the window is never opened.
        bool checked = false;
        h->windows().on_open("ee0a", [&](QDialog &d) {
            check_welcome(d);
            // A failing check inside check_welcome() returns only from that function, so its
            // outcome has to be asked of Qt Test here.
            checked = !QTest::currentTestFailed();
            return d.result();
        });
        h->action("ee1_about")->trigger();
        QVERIFY(checked);
        QCOMPARE(h->windows().opened, std::vector<std::string>{"ee0a"});
    }

    void every_control_has_an_accessible_name()
    {
        // The bond is sold so that the sell fields are visible too and get checked with the rest.
        write_bond_file(h->path("A.BND"), {bond("A1", 100, 1, 1990, 6, 1995, 80, 30)});
        start_with_table();
        h->open_file("A.BND");
        for (QWidget *w : h->window->findChildren<QWidget *>()) {
            // Only controls a user can reach by focus count. Unnamed widgets and those named qt_,
            // which Qt makes for itself, are passed over.
            if (!w->isVisible() || w->focusPolicy() == Qt::NoFocus || w->objectName().isEmpty() ||
                w->objectName().startsWith("qt_"))
                continue;
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
            QVERIFY(a);
            QVERIFY2(!a->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
        }
        QCOMPARE(h->line("enter_serial")->accessibleName(), QString("Serial Number"));
        QCOMPARE(h->line("sell_price")->accessibleName(), QString("Selling Price"));
    }

    void reports_opens_the_report_window()
    {
        write_bond_file(h->path("A.BND"), {bond("A1", 100, 1, 1990)});
        start_with_table();
        h->open_file("A.BND");
        QVERIFY(h->action("ee1_reports")->isEnabled());
        QString opened;
        // The handler is registered before the action is triggered, as the window opens during the
        // trigger. It returns Rejected as the window's result, so the test does not have to work
        // the report window.
        h->windows().on_open("EE4", [&](QDialog &w) {
            opened = w.metaObject()->className();
            return int(QDialog::Rejected);
        });
        h->action("ee1_reports")->trigger();
        // The meta-object gives the class name with its namespace.
        QCOMPARE(opened, QString("ee::ReportWindow"));
        QCOMPARE(h->windows().opened, std::vector<std::string>{"EE4"});
        // Back in the main window, the file is still shown.
        QCOMPARE(h->msg1(), kFileShown);
    }

    void damaged_table_ends_the_program()
    {
        // Far too short for a rate table. The stream is a temporary that closes at the end of the
        // statement, so the bytes are on disk before start-up reads them.
        std::ofstream(h->path("eevault.rat"), std::ios::binary) << "short";
        h->dialogs().expect_message(platform::Answer::Ok);
        // A table that exists but cannot be read ends start-up just as a missing one does, after a
        // single Stop message.
        QVERIFY(!h->start());
        QCOMPARE(h->dialogs().last().icon, platform::Icon::Stop);
    }
};

// Supplies main() with the application object and runs the tests. The moc file is included after
// it because a class with Q_OBJECT defined in a source file needs its generated code in the same
// source.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
