// The menus of the main window: the window each item opens (through the scripted window
// opener, by form name), the states in which each item can be chosen, and what the main
// window shows anew while the window is open and after it has closed.

#include "core/owners.h"
#include "main_window/bond_files.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

using namespace ee;
using namespace ee::test;
using platform::Answer;

namespace {

// Compared with the whole of msg1(), so spacing and punctuation count. This text stands for the
// state with no bond file open.
const QString kIdle = "Choose FILE, OPEN BONDS to load or initialize bond file.";
// Shown when a file is open but holds no bonds, as with E.BND. The double space after the first
// sentence is part of the text compared.
const QString kNoBonds = "NO BONDS ON THIS FILE.  Choose ADD to add bond or choose IMPORT to load a file.";
const QString kFileShown =
    "Choose ADD to add new bond. Select existing bond and choose CHANGE to modify, DELETE "
    "to remove bond from file, or SELL to sell bond.  Choose CLOSE FILE select another "
    "bond file.";

// The items added to kAlways in three states: idle, a file with no bonds, and a file shown. They
// drop out while a file is being chosen, a name typed or a bond added.
const QStringList kOptionItems = {"ee1_import",        "ee1_export",          "ee1_redemption_tables",
                                  "ee1_update_tables", "ee1_maturity_tables", "ee1_fixed_rates",
                                  "ee1_user_options",  "ee1_owner_file",      "ee1_assign_owners"};
// The items every state offers: the file menu's Backup (which checks for itself) and Exit,
// and the help menu.
const QStringList kAlways = {"ee1_backup", "ee1_exit", "ee1_help", "ee1_about"};

// An item can be chosen when it and every menu holding it are enabled.
bool usable(const QAction *a)
{
    // An action's own flag is not enough: disabling a menu leaves isEnabled() of the items inside
    // it unchanged, so a greyed menu would still seem to offer them.
    if (!a->isEnabled())
        return false;
    // The associated objects include whatever shows the action. The cast picks out the menus, and
    // the recursion asks the same question of each menu's own action. It ends at the menu bar,
    // which is not a QMenu.
    for (QObject *o : a->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(o))
            if (!usable(menu->menuAction()))
                return false;
    return true;
}

// Names the Active group explicitly, so the answer does not depend on whether the window has the
// focus or the widget is disabled.
QColor text_colour(const QWidget *w)
{
    return w->palette().color(QPalette::Active, QPalette::WindowText);
}

// Reads the redemption period from the accessible description of Picture1, where its lines are
// separated by \n, so a test can compare the banner as plain text.
QString banner(const Harness &h)
{
    return h.find<QLabel>("Picture1")->accessibleDescription();
}

} // namespace

// Each test follows one pattern: write the files, start(), script the answers and window handlers,
// then trigger a menu item. A handler runs inside trigger(), while its window is open, so whatever
// an item will ask for must be scripted before the item is triggered. Handlers note what they see
// in locals of the test, which are compared once trigger() has returned.
class TestMenuWindows : public QObject {
    Q_OBJECT

private:
    // Made afresh by init() and dropped by cleanup(), so files, settings and scripted answers do
    // not pass from one test to the next.
    std::unique_ptr<Harness> h;

    // Files that the program must find as it starts, such as a fixed rates file, have to be
    // written before this call. It stays a void function because QVERIFY leaves by a plain return.
    void start()
    {
        write_rate_table(h->dir_path);
        QVERIFY(h->start());
    }
    // The menu items that can be chosen now, sorted.
    QStringList usable_items() const
    {
        // Searches the whole object tree of the window, not one menu. Actions that carry a submenu
        // are left out, since they open a menu and not a window. The result is sorted because the
        // tree order means nothing to the tests.
        QStringList out;
        for (QAction *a : h->window->findChildren<QAction *>())
            if (a->objectName().startsWith("ee1_") && !a->menu() && usable(a))
                out << a->objectName();
        out.sort();
        return out;
    }
    // Takes its list by value, so the shared constants keep their order.
    static QStringList sorted(QStringList l)
    {
        l.sort();
        return l;
    }
    // Ends the run with qFatal when the control is missing or is not a T, so callers can use the
    // result without a null check. With the default T, a widget of any class will do.
    template <class T = QWidget> static T *child(QDialog &d, const char *name)
    {
        T *c = d.findChild<T *>(name);
        if (!c)
            qFatal("no control %s in %s", name, qPrintable(d.objectName()));
        return c;
    }
    // Takes push buttons, option buttons and check boxes alike through QAbstractButton. A control
    // is not visible until its window is shown, so handlers call w.show() before they click.
    static void click(QDialog &d, const char *name)
    {
        auto *b = child<QAbstractButton>(d, name);
        QVERIFY2(b->isVisible() && b->isEnabled(), name);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // A.BND of one bond open, with owner information on and one owner, so that every window
    // of the menus can open.
    void start_with_an_owner_and_a_bond()
    {
        // The bond file is on disk before the program starts, but it is opened last, once the
        // owners and the owner setting are in place.
        write_bond_file(h->path("A.BND"), {bond("A1", 100, 1, 1990)});
        start();
        OwnerTable owners;
        owners.owner.resize(1);
        owners.owner[0].name = "ANN";
        // The program is already running, so the owner file is first written and then read in by
        // load_owners().
        QVERIFY(save_owner_file(h->path(kOwnerFileName), owners));
        QVERIFY(h->program.load_owners());
        // With this at 0, ee1_assign_owners shows a message and does not open its window.
        h->program.settings.owner_info = 1;
        h->open_file("A.BND");
    }

    // The import window, driven as a user does: the file chosen in File1, IMPORT, EXIT.
    void import_file(QDialog &w, const QString &file)
    {
        w.show();
        auto *list = child<QListWidget>(w, "File1");
        auto items = list->findItems(file, Qt::MatchExactly);
        QVERIFY2(!items.empty(), qPrintable(file));
        // The click goes to the viewport, not the list, because visualItemRect() gives viewport
        // coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.front()).center());
        click(w, "import");
        // Polls while events are handled, so the import can finish. The same button is clicked
        // next to leave, which must wait until its caption reads EXIT.
        QTRY_COMPARE(child<QPushButton>(w, "Cancel_update")->text(), QString("EXIT"));
        click(w, "Cancel_update");
    }

private slots:
    // Qt Test calls init() before and cleanup() after each test slot.
    void init() { h = std::make_unique<Harness>(); }
    // The names are printed before each check because a failing QVERIFY on empty() would not say
    // which dialog or window was unexpected.
    void cleanup()
    {
        for (const std::string &u : h->dialogs().unexpected())
            qWarning("unexpected: %s", u.c_str());
        QVERIFY(h->dialogs().unexpected().empty());
        QVERIFY(h->dialogs().all_answered());
        for (const std::string &u : h->windows().unexpected())
            qWarning("unexpected: %s", u.c_str());
        QVERIFY(h->windows().unexpected().empty());
        QVERIFY(h->services.files.unexpected().empty());
        // Comes last because the checks above read from the harness. If one of them fails, this
        // line is not reached and the next init() replaces the harness instead.
        h.reset();
    }

    void the_tables_menu_holds_the_fixed_rates()
    {
        start();
        auto *tables = h->find<QMenu>("ee1_tables");
        QStringList captions;
        for (QAction *a : tables->actions())
            captions << a->text();
        QCOMPARE(captions, (QStringList{"&Redemption Tables", "&Update from the Treasury\u2026",
                                        "Rates/&Maturity Tables", "&Fixed Rates"}));
        QCOMPARE(tables->menuAction()->text(), QString("&Tables"));
    }

    // For each item, compares the form name passed to the opener and the class of the window built
    // for it. Two items that swapped windows would fail on either one.
    void every_item_opens_its_window()
    {
        start_with_an_owner_and_a_bond();

        const struct {
            const char *item, *form, *window;
        } cases[] = {
            {"ee1_reports", "EE4", "ee::ReportWindow"},
            {"ee1_inventory", "inventory", "ee::InventoryWindow"},
            {"ee1_import", "ee3", "ee::ImportWindow"},
            {"ee1_export", "export", "ee::ExportWindow"},
            {"ee1_redemption_tables", "ee2", "ee::TableWindow"},
            {"ee1_maturity_tables", "maturity", "ee::MaturityWindow"},
            {"ee1_fixed_rates", "fixedrates", "ee::RatesWindow"},
            {"ee1_user_options", "useroptions", "ee::UserOptionsWindow"},
            {"ee1_owner_file", "owner", "ee::OwnerWindow"},
            {"ee1_assign_owners", "aowner", "ee::AssignOwnersWindow"},
            {"ee1_about", "ee0a", "ee::WelcomeWindow"},
        };
        for (const auto &c : cases) {
            QString shown;
            // The handler looks at the window and closes it at once as rejected. The class name
            // comes from the meta-object and so includes the namespace ee.
            h->windows().on_open(c.form, [&](QDialog &w) {
                shown = w.metaObject()->className();
                return int(QDialog::Rejected);
            });
            // Cleared on each turn so that the comparison below sees this item's window alone,
            // with no entries left from earlier cases.
            h->windows().opened.clear();
            h->action(c.item)->trigger();
            QCOMPARE(h->windows().opened, std::vector<std::string>{c.form});
            QCOMPARE(shown, QString(c.window));
            QCOMPARE(h->msg1(), kFileShown); // back in the main window, the file still shown
        }

        // Backup only with no bond file open.
        h->click("cancel_update");
        h->windows().answer("backup", QDialog::Rejected);
        h->windows().opened.clear();
        h->action("ee1_backup")->trigger();
        QCOMPARE(h->windows().opened, std::vector<std::string>{"backup"});
        QVERIFY(h->window->isVisible());
        QCOMPARE(h->msg1(), kIdle);
    }

    // Each window gives a tip to the controls whose captions do not say what they do: icons,
    // short captions, option buttons and boxes whose label is far or missing.
    void every_window_tips_its_terse_controls()
    {
        start_with_an_owner_and_a_bond();
        // Gathers every control without a tip as form.control and fails once at the end, so one
        // run lists them all.
        QStringList untipped;
        auto check = [&](QDialog &w, std::initializer_list<const char *> names) {
            for (const char *name : names)
                if (child<QWidget>(w, name)->toolTip().isEmpty())
                    untipped << w.objectName() + "." + name;
        };
        const struct {
            const char *item, *form;
            std::initializer_list<const char *> controls;
        } cases[] = {
            {"ee1_reports", "EE4",
             {"Detailbutton", "interestbutton", "Soldbutton", "Futurebutton", "asciifile", "asciisold",
              "print_bond_report", "print_int_report", "print_sold_bond_report", "Maturitybutton",
              "asciimaturity", "Reportbutton", "List1"}},
            {"ee1_import", "ee3",
             {"import", "non_stop", "Continue", "close1", "line_in", "date_order", "import_series"}},
            {"ee1_export", "export",
             {"interfaces", "symbolbox", "spec1", "date_box", "file_box", "exportbutton", "savebutton",
              "clearbutton"}},
            {"ee1_redemption_tables", "ee2",
             {"List1", "add_new_year", "import_treasury", "update_treasury", "table_series", "update_rates",
              "update_file", "cancel_update", "auditbutton", "New_start_year"}},
            {"ee1_fixed_rates", "fixedrates", {"rate_kind", "add_rate", "remove_rate", "savebutton"}},
            {"ee1_user_options", "useroptions",
             {"user_auto_adv", "user_owner_opt", "user_new_values", "totals_box", "price_box",
              "bond_report_filename", "sold_bond_report_filename", "Combo1", "fontsizebox", "Combo4",
              "Combo5", "F1"}},
            {"ee1_owner_file", "owner",
             {"nextbutton", "backbutton", "addbutton", "savebutton", "cancelbutton"}},
            {"ee1_assign_owners", "aowner", {"Grid1", "Combo1", "savebutton"}},
        };
        for (const auto &c : cases) {
            const auto &controls = c.controls;
            h->windows().on_open(c.form, [&](QDialog &w) {
                check(w, controls);
                return int(QDialog::Rejected);
            });
            h->action(c.item)->trigger();
        }
        // The projection's entries, from the report window.
        h->windows().on_open("EE4", [&](QDialog &w) {
            w.show();
            click(w, "Futurebutton");
            click(w, "Reportbutton");
            return int(QDialog::Rejected);
        });
        h->windows().on_open("GRIDFRM", [&](QDialog &w) {
            check(w, {"monthenter", "yearenter", "amountenter", "gobutton", "F1"});
            return int(QDialog::Rejected);
        });
        h->action("ee1_reports")->trigger();
        // Closes the bond file, since backup refuses to open while one is open.
        h->click("cancel_update");
        h->windows().on_open("backup", [&](QDialog &w) {
            check(w, {"Combo1", "browse", "data_only", "all_data", "okbutton"});
            return int(QDialog::Rejected);
        });
        h->action("ee1_backup")->trigger();
        QVERIFY2(untipped.empty(), qPrintable(untipped.join(' ')));
        // The list is not cleared in this test, so it holds the eight windows of the table, then
        // EE4 again, GRIDFRM and backup: eleven in order. A window that never opened would have
        // had no tips checked, and this comparison catches that.
        QCOMPARE(h->windows().opened,
                 (std::vector<std::string>{"EE4", "ee3", "export", "ee2", "fixedrates", "useroptions",
                                           "owner", "aowner", "EE4", "GRIDFRM", "backup"}));
    }

    void items_are_usable_where_the_menus_allow()
    {
        write_bond_file(h->path("A.BND"), {bond("A1", 100, 1, 1990)});
        write_bond_file(h->path("E.BND"), {});
        start();
        // The argument lists what the state offers beyond kAlways. An empty list thus means just
        // those four items, and a file shown means 4 + 2 + 9 = 15. Both sides are sorted, so the
        // comparison is exact: one item too many fails as well as one too few.
        auto expect = [&](const char *state, const QStringList &extra) {
            QVERIFY2(usable_items() == sorted(kAlways + extra),
                     qPrintable(QString(state) + ": " + usable_items().join(' ')));
        };
        expect("idle", QStringList{"ee1_open_bonds"} + kOptionItems);
        h->action("ee1_open_bonds")->trigger();
        expect("choosing a file", {});
        h->double_click_entry(files::kNewFileEntry);
        QCOMPARE(h->window->window_mode(), view::Mode::TypingName);
        expect("typing a name", {});
        h->click("cancel_update");
        h->open_file("E.BND");
        QCOMPARE(h->msg1(), kNoBonds);
        expect("no bonds", kOptionItems);
        // The effect of cancel_update depends on the state: above it left the typing of a name,
        // here it closes the file, and after add_bond it leaves the adding with the file still
        // shown.
        h->click("cancel_update");
        h->open_file("A.BND");
        expect("file shown", QStringList{"ee1_reports", "ee1_inventory"} + kOptionItems);
        h->click("add_bond");
        QCOMPARE(h->window->mode(), QString("ADD"));
        expect("adding", {});
        h->click("cancel_update");
        expect("file shown again", QStringList{"ee1_reports", "ee1_inventory"} + kOptionItems);
    }

    void the_checks_before_a_window_stop_it()
    {
        write_bond_file(h->path("A.BND"), {bond("A1", 100, 1, 1990)});
        write_bond_file(h->path("E.BND"), {});
        start();
        // Each row reaches one check. Assigning owners asks for the owner setting, an open file
        // and at least one bond. The first row has the setting off with a good file open, the
        // second has it on with no file, and the third has an empty file.
        const struct {
            const char *item;
            int owner_info;
            const char *file; // opened first; nullptr for none
            const char *message;
        } cases[] = {
            {"ee1_assign_owners", 0, "A.BND",
             "You must activate Owner Information on the User Options panel before requesting this "
             "function."},
            {"ee1_assign_owners", 1, nullptr, "Open bond file before requesting this function."},
            {"ee1_assign_owners", 1, "E.BND", "No bonds on this file.  Assign owners not available."},
            {"ee1_backup", 0, "A.BND", "Close open bond file before backup"},
        };
        for (const auto &c : cases) {
            // Closes the file left by the row before, so that the row with nullptr really runs
            // with no file open.
            if (h->program.bond_file_open())
                h->click("cancel_update");
            h->program.settings.owner_info = static_cast<std::int16_t>(c.owner_info);
            if (c.file)
                h->open_file(c.file);
            // Queued before the trigger because the message is shown and answered inside it.
            h->dialogs().expect_message(Answer::Ok);
            h->action(c.item)->trigger();
            QCOMPARE(QString::fromStdString(h->dialogs().last().text), QString(c.message));
            QCOMPARE(h->dialogs().last().title, std::string("EEVAULT"));
            QCOMPARE(h->dialogs().last().icon, platform::Icon::Stop);
            // The list is never cleared here, so it staying empty shows that no row so far has
            // opened a window.
            QVERIFY(h->windows().opened.empty());
        }
    }

    void reports_open_the_grid_window_through_the_opener()
    {
        write_bond_file(h->path("A.BND"), {bond("A1", 100, 1, 1990)});
        start();
        h->open_file("A.BND");
        // Noted here and verified after the trigger: QVERIFY leaves by a return without a value,
        // which a handler returning int cannot contain.
        bool value_report = false;
        h->windows().on_open("EE4", [&](QDialog &w) {
            w.show();
            // The bond value report on screen is chosen when the window opens.
            value_report = child<QRadioButton>(w, "Detailbutton")->isChecked();
            click(w, "Reportbutton");
            return int(QDialog::Rejected);
        });
        // GRIDFRM opens while EE4 is still open, so its answer must be ready before the item is
        // triggered. The list below gives the order of opening.
        h->windows().answer("GRIDFRM", QDialog::Rejected);
        h->action("ee1_reports")->trigger();
        QVERIFY(value_report);
        QCOMPARE(h->windows().opened, (std::vector<std::string>{"EE4", "GRIDFRM"}));
    }

    void an_import_redraws_the_bond_list()
    {
        write_bond_file(h->path("E.BND"), {});
        start();
        h->open_file("E.BND");
        QCOMPARE(h->msg1(), kNoBonds);
        // Two bonds, one to a line, each beginning with the serial number that the bond list shows
        // afterwards.
        write_text(h->path("bonds.txt"), "C100000001EE 100 JAN 1990\r\nC100000002EE 50 MAR 1992\r\n");
        h->windows().on_open("ee3", [&](QDialog &w) {
            import_file(w, "bonds.txt");
            return int(QDialog::Rejected);
        });
        h->action("ee1_import")->trigger();
        QCOMPARE(h->windows().opened, std::vector<std::string>{"ee3"});
        // The file went from no bonds to two without being opened again, so the list, the message,
        // the reports item and the CHANGE button must all have followed the import.
        QCOMPARE(h->list_entries(), (QStringList{"C100000001EE", "C100000002EE"}));
        QCOMPARE(h->msg1(), kFileShown);
        QVERIFY(h->action("ee1_reports")->isEnabled());
        QVERIFY(h->button("change_bond")->isEnabled());
        QCOMPARE(h->program.bonds.size(), 2);

        // With no file open the window is idle after the import window, as before it.
        h->click("cancel_update");
        h->windows().answer("ee3", QDialog::Rejected);
        h->action("ee1_import")->trigger();
        QCOMPARE(h->window->window_mode(), view::Mode::Idle);
        QCOMPARE(h->msg1(), kIdle);
        QVERIFY(!h->list()->isVisible());
    }

    void a_period_change_redraws_the_banner_at_once()
    {
        start();
        QCOMPARE(banner(*h), QString("Current redemption values\nstarting with MAY, 1995\nthru OCT, 1995"));
        const QString november = "Current redemption values\nstarting with NOV, 1995\nthru APR, 1996";
        QString while_open;
        h->windows().on_open("ee2", [&](QDialog &w) {
            w.show();
            // Answers are used in the order asked: the year, the month, then the message box. Year
            // 1995 and month 11 give a six-month period from NOV, 1995 that runs over the year end
            // to APR, 1996.
            h->dialogs().expect_input("1995");
            h->dialogs().expect_input("11");
            h->dialogs().expect_message(Answer::Ok);
            click(w, "New_start_year");
            // Read while the table window is still open, to show that the banner does not wait for
            // it to close.
            while_open = banner(*h);
            return int(QDialog::Rejected);
        });
        h->action("ee1_redemption_tables")->trigger();
        QCOMPARE(while_open, november);
        QCOMPARE(banner(*h), november);
        QCOMPARE(h->program.period.period_start_month, 11);
    }

    void saved_options_colour_the_labels_at_once()
    {
        write_bond_file(h->path("A.BND"), {bond("A1", 100, 1, 1990)});
        start();
        h->open_file("A.BND");
        const QColor green(0, 255, 0);
        // Makes sure the label does not start out green, or the comparisons below would prove
        // nothing.
        QVERIFY(text_colour(h->find("Label1")) != green);
        QColor label_while_open, option_while_open;
        h->windows().on_open("useroptions", [&](QDialog &w) {
            w.show();
            child<QComboBox>(w, "Combo4")->setCurrentIndex(10); // Lt Green
            click(w, "savebutton");
            // Both colours are taken after the save but before the window closes. The other labels
            // are checked once it has closed.
            label_while_open = text_colour(h->find("Label1"));
            option_while_open = text_colour(h->radio("ee1_denom_2")); // the bond's $100
            return int(QDialog::Rejected);
        });
        h->action("ee1_user_options")->trigger();
        QCOMPARE(label_while_open, green);
        QCOMPARE(option_while_open, green);
        for (const char *name : {"Label2", "Label3", "Label4", "msg1"})
            QCOMPARE(text_colour(h->find(name)), green);
        QCOMPARE(h->program.settings.label_color, 0x00FF00u);
        // Reads the settings file into a fresh object, so the colour is shown to have reached the
        // disk and not just the running program.
        Settings saved;
        QVERIFY(load_settings(h->path(kSettingsFileName), saved));
        QCOMPARE(saved.label_color, 0x00FF00u);
    }

    void changed_owners_fill_the_owner_box()
    {
        write_bond_file(h->path("A.BND"), {bond("A1", 100, 1, 1990)});
        start();
        h->open_file("A.BND");
        // The box starts empty, so the entry found later must come from the owner window.
        QCOMPARE(h->find<QComboBox>("owner_box")->count(), 0);
        h->windows().on_open("owner", [&](QDialog &w) {
            w.show();
            click(w, "addbutton");
            QTest::keyClicks(child<QLineEdit>(w, "owner_name1"), "ANN SMITH");
            click(w, "savebutton");
            return int(QDialog::Rejected);
        });
        h->action("ee1_owner_file")->trigger();
        QCOMPARE(h->program.owners.owner_count(), 1);
        // The one new owner is both listed and selected, without the bond file being opened again.
        auto *box = h->find<QComboBox>("owner_box");
        QCOMPARE(box->count(), 1);
        QCOMPARE(box->itemText(0), QString("ANN SMITH"));
        QCOMPARE(box->currentIndex(), 0);
    }

    void saved_rates_are_read_again()
    {
        // Set before start(), so the program already starts on this date.
        h->services.clock.set(Date{2025, 6, 15}); // periods up to 2026 may be entered
        start();
        const IssuePeriod may2020{2020, 5};
        // There must be no rate for May 2020 beforehand; otherwise finding one at the end would
        // not show that the saved file was read.
        QCOMPARE(h->program.fixed_rates.find(may2020), nullptr); // none shipped
        QString proposed;
        h->windows().on_open("fixedrates", [&](QDialog &w) {
            w.show();
            proposed = child<QLineEdit>(w, "period_year")->text();
            QTest::keyClicks(child<QLineEdit>(w, "rate_enter"), "0.10");
            click(w, "add_rate");
            click(w, "savebutton");
            return int(QDialog::Rejected);
        });
        h->action("ee1_fixed_rates")->trigger();
        QCOMPARE(proposed, QString("2020"));
        // The file holds the entered rate alone; the shipped rates are not copied into it.
        QCOMPARE(read_text(h->path(kFixedRatesFileName)), std::string("2020-05\t0.10\r\n"));
        const FixedRate *r = h->program.fixed_rates.find(may2020);
        QVERIFY(r);
        // The rate is held in hundredths, so the 0.10 typed is kept as 10. The origin tells a rate
        // read from the file from a shipped one.
        QCOMPARE(r->rate, 10);
        QCOMPARE(r->origin, RateOrigin::File);
    }

    void a_bad_rates_file_is_shown_and_the_shipped_rates_used()
    {
        const std::string bad = "2005-05\t3.50\r\n2005-13\t1\r\n";
        write_text(h->path(kFixedRatesFileName), bad);
        // Queued before start() because the rates file is read, and the message shown, during the
        // start.
        h->dialogs().expect_message(Answer::Ok);
        start();
        QCOMPARE(h->dialogs().last().icon, platform::Icon::Stop);
        QVERIFY2(h->dialogs().last().text.find("line 2") != std::string::npos,
                 h->dialogs().last().text.c_str());
        // The whole table is compared with the shipped one, and the file must then still hold the
        // text written above, so the user can correct it.
        QCOMPARE(h->program.fixed_rates.all(), shipped_fixed_rates().all());
        QCOMPARE(read_text(h->path(kFixedRatesFileName)), bad);
        QCOMPARE(h->msg1(), kIdle); // the program goes on
    }

    void a_backup_can_end_the_program()
    {
        start();
        TempDir dest{"eevault-menu-backup-"};
        // Runs one backup into dest and answers the closing message as told. The handler is
        // scripted again for each run.
        auto back_up = [&](Answer answer) {
            h->windows().on_open("backup", [&, answer](QDialog &w) {
                w.show();
                child<QComboBox>(w, "Combo1")->setEditText(QString::fromStdString(dest.path().string()));
                h->dialogs().expect_message(answer); // OK ends the program, Cancel returns to it
                click(w, "okbutton");
                // Passes on the result that the window set itself, where other handlers return a
                // fixed Rejected, because the main window must learn from it whether to end the
                // program.
                return w.result();
            });
            h->action("ee1_backup")->trigger();
        };
        back_up(Answer::Cancel);
        // The backup is written even when the answer is Cancel; the answer decides only whether
        // the program goes on, with its window visible and its rate file still held.
        QVERIFY(std::filesystem::exists(dest.path() / "eevault.rat"));
        QVERIFY(h->window->isVisible());
        QVERIFY(h->program.rate_file);

        // Writes to the same directory again, which now holds the first backup, and this time the
        // answer ends the program.
        back_up(Answer::Ok);
        QCOMPARE(h->windows().opened, (std::vector<std::string>{"backup", "backup"}));
        QVERIFY(!h->window->isVisible());
        QVERIFY(!h->program.rate_file); // closed as "E&xit" closes it
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestMenuWindows)
#include "test_menu_windows.moc"
