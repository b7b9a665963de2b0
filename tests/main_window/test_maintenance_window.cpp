// Adding, changing, deleting and selling bonds in the main window, through
// its controls; the file's bytes are checked after every operation.

#include "core/owners.h"
#include "platform/qt_controls.h"
#include "tests/support/faulty_file.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

using namespace ee;
using namespace ee::test;

namespace {

// The text msg1 must show once a sale has gone through. It is compared character for character, so
// the double spaces after some of the full stops count.
const QString kFileShown =
    "Choose ADD to add new bond. Select existing bond and choose CHANGE to modify, DELETE "
    "to remove bond from file, or SELL to sell bond.  Choose CLOSE FILE select another "
    "bond file.";

} // namespace

// Each test writes its own data files, starts the program on them through the harness, works the
// controls and then compares three things: the bytes on disk, the bonds in memory and what the
// window shows. The window's mode is a three-letter string, ADD, CHG, DEL or SEL, and three blanks
// when no operation is running. A refused operation must leave the file's bytes as they were;
// where the tests check the mode after such a refusal, it has not moved on.
class TestMaintenanceWindow : public QObject {
    Q_OBJECT

private:
    // Built in init() and released in cleanup(). Qt Test runs that pair around every test function
    // and every data row, so no files, settings or dialogs carry over from one row to the next.
    std::unique_ptr<Harness> h;

    void open(const std::vector<BondRecord> &records, const char *name = "TEST.BND")
    {
        // The rate table and the bond file are written before start(). Tests that need owners or
        // settings as well write those files first too, and so repeat these steps themselves
        // instead of calling open().
        write_rate_table(h->dir_path);
        write_bond_file(h->path(name), records);
        QVERIFY(h->start());
        h->open_file(name);
        QVERIFY(h->program.bond_file_open());
    }

    void select_row(int row) { h->select_row(row); }

    // SELL with the given entries; the boxes are left with Tab as a user would.
    void sell(const QString &month, const QString &year, const QString &price)
    {
        // SELL must really enter its mode here, so this helper suits only bonds that are not yet
        // sold. selling_a_sold_bond_is_refused clicks the button itself, because there the mode
        // stays blank.
        h->click("sell_bond");
        QCOMPARE(h->window->mode(), QString("SEL"));
        h->type_into("sell_month", month);
        h->tab_out("sell_month");
        h->type_into("sell_year", year);
        h->tab_out("sell_year");
        h->type_into("sell_price", price);
        h->tab_out("sell_price");
        // One button, update_file, carries out all four operations; its caption and its effect
        // depend on the mode.
        h->click("update_file");
    }

    // Types a serial only. The month, year and denomination stay as ADD proposes them, so a test
    // that cares about those values has to click the options itself.
    void add(const QString &serial)
    {
        h->click("add_bond");
        QCOMPARE(h->window->mode(), QString("ADD"));
        // keyClicks adds to whatever the box holds. That is enough here because ADD starts with an
        // empty serial box; CHANGE starts with the bond's serial in it, and the tests use
        // type_into there to replace it.
        QTest::keyClicks(h->line("enter_serial"), serial);
        h->click("update_file");
    }

    // Matches the default name in open(); a test that opens another file name cannot use this
    // path.
    std::filesystem::path file() const { return h->path("TEST.BND"); }

    // The objectName of the checked option of a choice frame.
    QString checked(const char *prefix, int count) const
    {
        // With option 2 checked, the prefix "ee1_denom" gives "ee1_denom_2". When nothing is
        // checked, checked_id returns -1 and the name ends in "_-1", which matches no control.
        return QString("%1_%2").arg(prefix).arg(h->checked_id(prefix, count));
    }
    // The controls Tab visits from the focused one, n of them.
    QStringList tab_through(int n, Qt::Key key = Qt::Key_Tab)
    {
        // The list leaves out the control the walk starts from and holds the name reached after
        // each key press. The focus is looked up afresh every time, since each press moves it. If
        // the focus is lost, an empty name is recorded and the walk ends early, so the list comes
        // out shorter than n.
        QStringList seen;
        for (int i = 0; i < n; ++i) {
            QWidget *f = QApplication::focusWidget();
            if (!f)
                break;
            QTest::keyClick(f, key);
            seen << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        return seen;
    }
    // Qt::StrongFocus and Qt::WheelFocus contain the TabFocus bit, so masking recognises them too,
    // where a plain comparison with TabFocus would not.
    static bool tab_stop(QWidget *w) { return (w->focusPolicy() & Qt::TabFocus) != 0; }
    // A box that takes no typing shows the window's background.
    static bool looks_read_only(QWidget *w)
    {
        // The Active colour group is named outright, so the answer does not depend on whether the
        // test window happens to be active.
        return w->palette().color(QPalette::Active, QPalette::Base) ==
               w->palette().color(QPalette::Active, QPalette::Window);
    }

private slots:
    void init() { h = std::make_unique<Harness>(); }
    void cleanup()
    {
        // The texts are printed before the check below, because a failing QVERIFY returns at once
        // and the log would then not say which dialog appeared.
        for (const std::string &u : h->dialogs().unexpected())
            qWarning("unexpected: %s", u.c_str());
        QVERIFY(h->dialogs().unexpected().empty());
        QVERIFY(h->windows().unexpected().empty());
        h.reset();
    }

    // The rows sit on both sides of the shortest holding time, six calendar months. March to
    // September 1994 is 6 and accepted, March to August is 5 and refused. Sale dates are strings
    // because they are typed into the boxes.
    void sell_dates_data()
    {
        QTest::addColumn<int>("issue_month");
        QTest::addColumn<int>("issue_year");
        QTest::addColumn<QString>("sell_month");
        QTest::addColumn<QString>("sell_year");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("Mar 1994 sold Sep 1994") << 3 << 1994 << "9"
                                                << "1994" << true;
        QTest::newRow("Mar 1994 sold Aug 1994") << 3 << 1994 << "8"
                                                << "1994" << false;
        // This pair crosses a year end, where the sale month is smaller than the issue month.
        // April 1995 is 12 + 4 - 11 = 5 months after November 1994 and refused; May 1995 is 6 and
        // accepted.
        QTest::newRow("Nov 1994 sold Apr 1995") << 11 << 1994 << "4"
                                                << "1995" << false;
        QTest::newRow("Nov 1994 sold May 1995") << 11 << 1994 << "5"
                                                << "1995" << true;
    }

    void sell_dates()
    {
        QFETCH(int, issue_month);
        QFETCH(int, issue_year);
        QFETCH(QString, sell_month);
        QFETCH(QString, sell_year);
        QFETCH(bool, accepted);
        open({bond("E1", 100, issue_month, issue_year)});
        // Read once the file is open and before the sale is tried, so a difference later on can
        // only come from the sale.
        Bytes before = read_bytes(file());
        QCOMPARE(h->line("sell_buy_price")->isVisible(), false);
        sell(sell_month, sell_year, "60.00");
        if (accepted) {
            // record_at counts records from 1, while program.bonds counts from 0: record 1 on disk
            // is bonds[0] in memory.
            BondRecord r = record_at(file(), 1).value();
            QCOMPARE(int(r.sell_month), sell_month.toInt());
            QCOMPARE(int(r.sell_year), sell_year.toInt());
            QCOMPARE(r.sell_price, 60.0f);
            // A bond costs half its denomination, so this $100 bond was bought for $50, and 60 -
            // 50 leaves 10 of interest. The interest is never typed; the program works it out from
            // the price.
            QCOMPARE(r.sell_interest, 10.0f);
            QCOMPARE(h->window->mode(), QString("   "));
            QCOMPARE(h->msg1(), kFileShown);
            // The sold bond stays listed: the view switched to "Show All".
            QVERIFY(h->radio("show_mode2")->isChecked());
            QCOMPARE(h->list_count(), 1);
            QVERIFY(h->find<QGroupBox>("sell_picture")->isVisible());
            QCOMPARE(h->line("sell_interest")->text(), QString("$10.00"));
        } else {
            QCOMPARE(h->msg1(), QString("Bond cannot be sold on this date"));
            // After a refusal the focus goes back to the box to correct, and the mode stays SEL so
            // that the user can go on from there.
            QVERIFY(h->line("sell_month")->hasFocus());
            QCOMPARE(h->window->mode(), QString("SEL"));
            QVERIFY(h->dialogs().beeps >= 1);
            QCOMPARE(read_bytes(file()), before);
            // The refusal must hold in memory as well as on disk; otherwise the list and later
            // operations would treat the bond as sold.
            QVERIFY(!h->program.bonds[0].sold());
        }
    }

    void sell_mode_sets_up_the_sell_frame()
    {
        open({bond("E1", 200, 1, 1990)});
        h->click("sell_bond");
        // The ampersand marks the letter that works with Alt, so these comparisons fix the
        // keyboard shortcuts as well as the captions.
        QCOMPARE(h->button("update_file")->text(), QString("&SELL"));
        QCOMPARE(h->button("cancel_update")->text(), QString("CANCE&L"));
        QCOMPARE(h->msg1(),
                 QString("SELL Mode.  Enter Sell month, sell year, sell price and select SELL button to "
                         "sell.  Interest is automatically calculated.  Select CANCEL to exit."));
        QVERIFY(h->find<QGroupBox>("sell_picture")->isVisible());
        QCOMPARE(h->line("sell_buy_price")->text(), QString("$100.00"));
        QVERIFY(h->line("sell_buy_price")->isReadOnly());
        QVERIFY(h->line("sell_interest")->isReadOnly());
        QVERIFY(h->line("sell_month")->hasFocus());
        // From here to the reports action: while a sale is entered, the bond's own data, the list,
        // the view options and the other operations are locked. With the list locked, the current
        // bond cannot change under a half-typed sale.
        QVERIFY(!h->line("enter_serial")->isEnabled());
        QVERIFY(!h->find<QGroupBox>("ee1_denom_box")->isEnabled());
        QVERIFY(!h->list()->isEnabled());
        QVERIFY(!h->button("add_bond")->isEnabled());
        QVERIFY(!h->find<QGroupBox>("ee1_show_box")->isEnabled());
        QVERIFY(!h->action("ee1_reports")->isEnabled());
        // Leaving month and year inside the period fills price and interest from the table:
        // Jan 1990 in Jun 1995 (period month 1) is 25 + 5 + 0.01 + 0.1 for $50.
        h->type_into("sell_month", "6");
        h->tab_out("sell_month");
        h->type_into("sell_year", "1995");
        h->tab_out("sell_year");
        // The table value for $50 adds up to 30.11. A $200 bond is four times that, 120.44, and
        // taking off the $100 purchase price leaves 20.44 of interest.
        QCOMPARE(h->line("sell_price")->text(), QString("$120.44"));
        QCOMPARE(h->line("sell_interest")->text(), QString("$20.44"));
        // A month outside 0..12 is refused on leaving the box.
        h->type_into("sell_month", "13");
        // 13 is the first month past the range. 0 has to stay valid, because clearing_a_sale types
        // it to remove a sale.
        h->tab_out("sell_month");
        QCOMPARE(h->msg1(), QString("Invalid sell month"));
        QVERIFY(h->line("sell_month")->hasFocus());
        // Cancel leaves the file as it was.
        Bytes before = read_bytes(file());
        h->click("cancel_update");
        QCOMPARE(h->window->mode(), QString("   "));
        QCOMPARE(read_bytes(file()), before);
        QVERIFY(!h->find<QGroupBox>("sell_picture")->isVisible());
    }

    void price_equal_to_purchase_price_gives_interest_zero()
    {
        open({bond("E1", 100, 1, 1990)});
        // Leaving the year box fills in a price from the table; the 50 typed afterwards replaces
        // it and is the price that gets stored.
        sell("6", "1995", "50");
        BondRecord r = record_at(file(), 1).value();
        QCOMPARE(r.sell_price, 50.0f);
        // QCOMPARE allows floats a tolerance relative to their size. Against zero that tolerance
        // vanishes, so only an exact 0 passes.
        QCOMPARE(r.sell_interest, 0.0f);
        QCOMPARE(h->window->mode(), QString("   "));
    }

    // One cent under the $50 purchase price. Together with the test above this pins the limit:
    // 50.00 is accepted, 49.99 is not.
    void price_below_purchase_price_is_refused()
    {
        open({bond("E1", 100, 1, 1990)});
        Bytes before = read_bytes(file());
        sell("6", "1995", "49.99");
        QCOMPARE(h->msg1(), QString("Sell price must be greater than buy price"));
        QVERIFY(h->line("sell_price")->hasFocus());
        QCOMPARE(h->window->mode(), QString("SEL"));
        QCOMPARE(read_bytes(file()), before);
    }

    void price_too_large_is_refused()
    {
        open({bond("E1", 100, 1, 1990)});
        Bytes before = read_bytes(file());
        // Counted after opening the file, so the check below proves that the whole sale beeps
        // exactly once, on the refusal.
        const int beeps = h->dialogs().beeps;
        sell("6", "1995", "1000000000000000");
        QCOMPARE(h->msg1(), QString("Sell price is too large."));
        QVERIFY(h->line("sell_price")->hasFocus());
        // An interest too wide for its box is shown as asterisks, not as a shortened number that
        // could be taken for a real amount.
        QCOMPARE(h->line("sell_interest")->text(), QString("*********"));
        QCOMPARE(h->dialogs().beeps, beeps + 1);
        QCOMPARE(h->window->mode(), QString("SEL"));
        QCOMPARE(read_bytes(file()), before);
    }

    void selling_a_sold_bond_is_refused()
    {
        // The last four arguments are the sale: June 1995, price 80, interest 30, which is 80 less
        // the $50 purchase price. SELL is refused at the click itself, before the window enters
        // SEL mode.
        open({bond("S1", 100, 1, 1990, 6, 1995, 80, 30)});
        int beeps = h->dialogs().beeps;
        h->click("sell_bond");
        QCOMPARE(h->msg1(), QString("Bond already sold.  Use CHANGE to modify data."));
        QCOMPARE(h->window->mode(), QString("   "));
        QCOMPARE(h->dialogs().beeps, beeps + 1);
    }

    // The limit and one past it. The serial box takes the sixteenth character instead of cutting
    // it off, so the length is refused when update_file is pressed.
    void serial_length_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("15 characters") << "C123456789ABCDE" << true;
        QTest::newRow("16 characters") << "C123456789ABCDEF" << false;
    }

    void serial_length()
    {
        QFETCH(QString, serial);
        QFETCH(bool, accepted);
        open({bond("E1", 100, 1, 1990)});
        Bytes before = read_bytes(file());
        add(serial);
        if (accepted) {
            // The file is nothing but records of equal size, with no header, so one added bond
            // makes it exactly two records long.
            QCOMPARE(read_bytes(file()).size(), std::size_t(2 * kBondRecordSize));
            BondRecord r = record_at(file(), 2).value();
            // trimmed() drops blanks around the stored serial, so only the characters that were
            // typed are compared.
            QCOMPARE(QString::fromStdString(r.serial_number).trimmed(), serial);
            QCOMPARE(h->window->mode(), QString("   "));
            QVERIFY(h->list_entries().contains(serial));
            // An added bond becomes the current one. the_add_that_reaches_capacity_reloads shows
            // the exception.
            QCOMPARE(h->current_entry(), serial);
        } else {
            QCOMPARE(h->msg1(), QString("Invalid serial number.  Must be 1 to 15 digits"));
            QVERIFY(h->line("enter_serial")->hasFocus());
            QCOMPARE(h->window->mode(), QString("ADD"));
            QCOMPARE(read_bytes(file()), before);
        }
    }

    // Serials count as equal whatever their case or trailing blanks, so each of these must collide
    // with the stored "ABC".
    void duplicate_serial_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("same serial") << "ABC";
        QTest::newRow("with trailing blanks") << "ABC   ";
        QTest::newRow("lower case") << "abc";
    }

    void duplicate_serial()
    {
        QFETCH(QString, typed);
        open({bond("ABC", 100, 1, 1990)});
        Bytes before = read_bytes(file());
        add(typed);
        QCOMPARE(h->msg1(), QString("Duplicate serial number.  Bond already exists on file."));
        QVERIFY(h->line("enter_serial")->hasFocus());
        QCOMPARE(read_bytes(file()), before);
        QCOMPARE(h->program.bonds.size(), 1);
    }

    void add_mode_sets_up_the_window()
    {
        open({bond("E1", 100, 1, 1990)});
        h->click("add_bond");
        QCOMPARE(h->button("update_file")->text(), QString("&ADD BOND"));
        QCOMPARE(h->msg1(),
                 QString("ADD Mode.  Enter Serial number, then use mouse or TAB to select ISSUE MONTH, "
                         "ISSUE YEAR and DENOMINATION and select ADD BOND. Select CANCEL to cancel ADD."));
        QVERIFY(h->line("enter_serial")->text().isEmpty());
        QVERIFY(h->line("enter_serial")->hasFocus());
        QVERIFY(h->find<QGroupBox>("ee1_issue_year_box")->isEnabled());
        QVERIFY(h->find<QComboBox>("owner_box")->isVisible());
        QVERIFY(h->find<QLabel>("owner_title")->isVisible());
        // Owner information is off in the settings: the box is disabled and the message shows.
        QVERIFY(!h->find<QComboBox>("owner_box")->isEnabled());
        QVERIFY(h->find<QLabel>("owner_msg")->isVisible());
        QCOMPARE(h->find<QLabel>("owner_msg")->text(),
                 QString("Owner information activated on user options panel."));
        // Choosing options by clicking, then adding.
        QTest::keyClicks(h->line("enter_serial"), "n2");
        // Option numbers start at 0. Denomination 3 is $200, month 4 is May, and year 12 is 1980 +
        // 12 = 1992; the record is checked for these values below.
        QTest::mouseClick(h->radio("ee1_denom_3"), Qt::LeftButton);
        QTest::mouseClick(h->radio("ee1_issue_month_4"), Qt::LeftButton);
        QTest::mouseClick(h->radio("ee1_issue_year_12"), Qt::LeftButton);
        // Clicking options with the mouse leaves the focus in the serial box, so typing can go on
        // there.
        QVERIFY(h->line("enter_serial")->hasFocus());
        h->click("update_file");
        BondRecord r = record_at(file(), 2).value();
        QCOMPARE(QString::fromStdString(r.serial_number).trimmed(), QString("N2"));
        QCOMPARE(int(r.denomination), 200);
        QCOMPARE(int(r.issue_month), 5);
        QCOMPARE(int(r.issue_year), 1992);
        // With owner information off, a new bond is still written with an owner code, "00".
        QCOMPARE(r.owner_code, std::string("00"));
        // The owner box belongs to ADD and disappears when the operation ends.
        QVERIFY(!h->find<QComboBox>("owner_box")->isVisible());
    }

    // The Series frame shows the current bond's series and offers its denominations and issue
    // years; ADD starts with the series last used, and the bond is written with its letter.
    void the_series_frame_follows_the_bond()
    {
        // status_flag carries the series letter, set to 'E' below for this bond; 'S' marks a
        // savings note. The same byte holds 'D' once a bond is deleted.
        BondRecord e = bond("Q123456789E", 25, 6, 1975);
        e.status_flag = 'E';
        open({bond("E1", 100, 3, 1990), e});
        QCOMPARE(h->checked_id("ee1_series", 4), 0);
        // Series EE has eight denominations, options 0 to 7, so option 8 is hidden. Series E needs
        // it, which is why the later checks look through nine options.
        QVERIFY(!h->radio("ee1_denom_8")->isVisible());
        QCOMPARE(h->radio("ee1_issue_year_0")->text(), QString("1980"));
        select_row(1);
        QCOMPARE(h->checked_id("ee1_series", 4), 2);
        QCOMPARE(h->radio("ee1_denom_1")->text(), QString("$25"));
        QCOMPARE(h->checked_id("ee1_denom", 9), 1);
        QVERIFY(h->radio("ee1_denom_8")->isVisible());
        QCOMPARE(h->radio("ee1_issue_year_0")->text(), QString("1941"));
        // The years of this series start at 1941, and 1941 + 34 = 1975. The same option number
        // means another year in another series, so a number has to be read together with the
        // series shown.
        QCOMPARE(h->checked_id("ee1_issue_year", 40), 34);
        // The series can be chosen only while adding; for a bond that is merely shown the frame is
        // locked.
        QVERIFY(!h->find<QGroupBox>("ee1_series_box")->isEnabled());

        // ADD a savings note: its four denominations and four years; the $100 ADD proposes is
        // one of them and stays.
        h->click("add_bond");
        QVERIFY(h->find<QGroupBox>("ee1_series_box")->isEnabled());
        QCOMPARE(h->checked_id("ee1_denom", 9), 2); // $100 of Series EE
        QTest::mouseClick(h->radio("ee1_series_3"), Qt::LeftButton);
        QCOMPARE(h->checked_id("ee1_denom", 9), 3); // $100 of savings notes
        QVERIFY(h->radio("ee1_denom_3")->isVisible());
        QVERIFY(!h->radio("ee1_denom_4")->isVisible());
        QCOMPARE(h->radio("ee1_issue_year_3")->text(), QString("1970"));
        // findChildren also finds hidden buttons, so a count of four means the year buttons of the
        // other series are gone from the frame. Surplus denominations are only hidden: option 4
        // above can still be looked up.
        QCOMPARE(h->find<QGroupBox>("ee1_issue_year_box")->findChildren<QRadioButton *>().size(), 4);
        QTest::keyClicks(h->line("enter_serial"), "S1");
        // The four years end at 1970 with option 3, so option 1 is 1968.
        QTest::mouseClick(h->radio("ee1_issue_year_1"), Qt::LeftButton);
        h->click("update_file");
        BondRecord r = record_at(file(), 3).value();
        QCOMPARE(r.status_flag, 'S');
        QCOMPARE(int(r.denomination), 100);
        QCOMPARE(int(r.issue_year), 1968);

        // The next ADD starts with savings notes again.
        h->click("add_bond");
        QCOMPARE(h->checked_id("ee1_series", 4), 3);
        h->click("cancel_update");
    }

    void owner_box_remembers_the_last_owner()
    {
        OwnerTable t;
        Owner a, b;
        a.name = "SMITH";
        b.name = "JONES";
        // The entry without a name is not offered, so the owner box below has two items for a
        // table of three.
        t.owner = {a, b, Owner{}};
        write_rate_table(h->dir_path);
        // The owners and the settings have to be on disk before start() for the window to come up
        // with owner information switched on.
        QVERIFY(save_owner_file(h->path("eevault.own"), t));
        Settings s = default_settings();
        s.owner_info = 1;
        QVERIFY(save_settings(h->path("eevault.usr"), s));
        write_bond_file(file(), {bond("E1", 100, 1, 1990)});
        QVERIFY(h->start());
        h->open_file("TEST.BND");
        h->click("add_bond");
        auto *box = h->find<QComboBox>("owner_box");
        QVERIFY(box->isEnabled());
        QVERIFY(!h->find<QLabel>("owner_msg")->isVisible());
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(1), QString("JONES"));
        box->setCurrentIndex(1);
        QTest::keyClicks(h->line("enter_serial"), "N2");
        h->click("update_file");
        // The record stores the owner's position in the table as two digits. JONES is entry 1,
        // counted from 0, hence "01".
        QCOMPARE(record_at(file(), 2).value().owner_code, std::string("01"));
        QCOMPARE(h->window->last_owner_index(), 1);
        h->click("add_bond");
        QCOMPARE(box->currentIndex(), 1);
        h->click("cancel_update");
    }

    // ADD proposes the month after the latest issue date. E2 of December 1995 is the latest here,
    // although it is neither the first nor the last record, so the proposal rolls over to January
    // 1996 (1980 + 16) and takes E2's $500, option 4.
    void auto_advance_from_december_1995()
    {
        open({bond("E1", 100, 3, 1994), bond("E2", 500, 12, 1995), bond("E3", 50, 6, 1993)});
        h->click("add_bond");
        QCOMPARE(h->checked_id("ee1_issue_month", 12), 0);
        QCOMPARE(h->radio("ee1_issue_year_16")->text(), QString("1996"));
        QCOMPARE(h->checked_id("ee1_issue_year", 17), 16);
        QCOMPARE(h->checked_id("ee1_denom", 8), 4);
        h->click("cancel_update");
    }

    void change_mode_updates_the_record()
    {
        open({bond("E1", 100, 1, 1990), bond("E2", 100, 2, 1991)});
        h->click("change_bond");
        QCOMPARE(h->window->mode(), QString("CHG"));
        QCOMPARE(h->button("update_file")->text(), QString("&CHANGE"));
        QCOMPARE(h->line("enter_serial")->text(), QString("E1"));
        QCOMPARE(h->msg1(),
                 QString("CHANGE Mode.  Change serial number, issue month, issue year, or denomination.  "
                         "If Bond is sold, you may change sell data. Select CHANGE to update.  Choose "
                         "CANCEL to cancel update."));
        h->type_into("enter_serial", "E9");
        QTest::mouseClick(h->radio("ee1_denom_5"), Qt::LeftButton);
        h->click("update_file");
        BondRecord r = record_at(file(), 1).value();
        QCOMPARE(QString::fromStdString(r.serial_number).trimmed(), QString("E9"));
        QCOMPARE(int(r.denomination), 1000);
        // A changed bond keeps its record and its place in the list; E9 stands where E1 stood.
        QCOMPARE(h->list_entries(), (QStringList{"E9", "E2"}));
        // A change to another bond's serial is a duplicate, and restores the bond.
        h->click("change_bond");
        h->type_into("enter_serial", "E2");
        h->click("update_file");
        QCOMPARE(h->msg1(), QString("Duplicate serial number.  Bond already exists on file."));
        // The serial in memory must be back to E9 after the refusal; if E2 stayed there, two bonds
        // would share a serial.
        QCOMPARE(QString::fromStdString(h->program.bonds[0].serial).trimmed(), QString("E9"));
    }

    void clearing_a_sale()
    {
        open({bond("S1", 100, 1, 1990, 6, 1995, 80, 30), bond("U2", 100, 1, 1990)});
        // Normal view lists U2 only; Show All to reach the sold bond.
        QTest::mouseClick(h->radio("show_mode2"), Qt::LeftButton);
        select_row(0);
        QVERIFY(h->find<QGroupBox>("sell_picture")->isVisible());
        QVERIFY(h->line("sell_month")->isReadOnly());
        h->click("change_bond");
        // CHANGE opens the sell boxes of a sold bond for typing. The purchase price stays locked
        // because it follows from the denomination.
        QVERIFY(!h->line("sell_month")->isReadOnly());
        QVERIFY(h->line("sell_buy_price")->isReadOnly());
        // A month and year of zero mean "not sold". Price and interest are not touched here, yet
        // they must come out as zero too, in the file and in memory.
        h->type_into("sell_month", "0");
        h->tab_out("sell_month");
        h->type_into("sell_year", "0");
        h->tab_out("sell_year");
        h->click("update_file");
        QCOMPARE(h->window->mode(), QString("   "));
        BondRecord r = record_at(file(), 1).value();
        QCOMPARE(int(r.sell_month), 0);
        QCOMPARE(int(r.sell_year), 0);
        QCOMPARE(r.sell_price, 0.0f);
        QCOMPARE(r.sell_interest, 0.0f);
        QVERIFY(!h->program.bonds[0].sold());
    }

    void delete_answered_no_then_yes()
    {
        open({bond("E1", 100, 1, 1990), bond("E2", 100, 2, 1991)});
        Bytes before = read_bytes(file());
        // The answer has to be queued before the click that raises the question. cleanup() fails a
        // test that left an unexpected dialog behind.
        h->dialogs().expect_message(platform::Answer::No);
        h->click("delete_bond");
        QCOMPARE(h->window->mode(), QString("DEL"));
        QCOMPARE(h->button("update_file")->text(), QString("&DELETE"));
        QCOMPARE(h->msg1(), QString("DELETE Mode - Select DELETE to delete this bond."));
        QVERIFY(!h->line("enter_serial")->isEnabled());
        h->click("update_file");
        const platform::Question &q = h->dialogs().last();
        QCOMPARE(q.title, std::string("DELETE BOND RECORD"));
        QCOMPARE(q.text, std::string("Select YES to delete current bond"));
        QCOMPARE(q.icon, platform::Icon::Question);
        QCOMPARE(q.buttons, platform::Buttons::YesNo);
        QCOMPARE(q.default_button, platform::Answer::No); // Enter never deletes
        QCOMPARE(h->window->mode(), QString("   "));
        QCOMPARE(read_bytes(file()), before);
        QCOMPARE(h->list_count(), 2);

        h->dialogs().expect_message(platform::Answer::Yes);
        h->click("delete_bond");
        h->click("update_file");
        Bytes after = read_bytes(file());
        // Deleting marks the record in place and does not shorten the file, so the later records
        // keep their positions and an undo has something to restore.
        QCOMPARE(after.size(), before.size());
        BondRecord r = record_at(file(), 1).value();
        // The mark has two parts: the first letter of the serial becomes lower case, E1 to e1, and
        // the status flag becomes 'D'.
        QCOMPARE(QString::fromStdString(r.serial_number).trimmed(), QString("e1"));
        QCOMPARE(r.status_flag, 'D');
        // Only the first record changed: its serial and its flag.
        QVERIFY(std::equal(before.begin() + kBondRecordSize, before.end(), after.begin() + kBondRecordSize));
        // Offsets within the first record: the serial starts at byte 0 and the status flag is byte
        // 33.
        QCOMPARE(after[0], std::uint8_t('e'));
        QCOMPARE(after[33], std::uint8_t('D'));
        QCOMPARE(h->list_entries(), QStringList{"E2"});
        // The deleted bond keeps index 0 in memory and is only left out of the list, so E2 is row
        // 0 on screen but bond 1 here. Rows and bond indexes must not be mixed up.
        QCOMPARE(h->program.bonds.bond_current, 1);

        // Edit, Undo (Ctrl+Z) brings the bond back, the file byte for byte as before.
        QAction *undo = h->action("ee1_undo");
        QVERIFY(undo->isEnabled());
        QCOMPARE(undo->text(), QString("&Undo DELETE"));
        QCOMPARE(undo->shortcut(), QKeySequence("Ctrl+Z"));
        QTest::keyClick(h->window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(read_bytes(file()), before);
        QCOMPARE(h->list_entries(), (QStringList{"E1", "E2"}));
        QVERIFY(h->msg1().contains("DELETE was undone"));
        // One undo uses up the stored step: the action goes grey and its caption loses the word
        // DELETE.
        QVERIFY(!undo->isEnabled());
        QCOMPARE(undo->text(), QString("&Undo"));
        // Never in the middle of an operation.
        h->click("add_bond");
        QVERIFY(!undo->isEnabled());
        h->click("cancel_update");
    }

    // Tab in ADD and CHANGE: the serial, each frame's chosen option (the denomination, the
    // series, the month, the year), the owner when shown, the action button and CANCEL;
    // Shift+Tab goes back the same way.
    void tab_order_in_add_and_change()
    {
        write_rate_table(h->dir_path);
        OwnerTable t;
        Owner a;
        a.name = "SMITH";
        t.owner = {a, Owner{}};
        QVERIFY(save_owner_file(h->path("eevault.own"), t));
        write_bond_file(file(), {bond("E1", 100, 3, 1990), bond("S1", 200, 4, 1991, 6, 1995, 150, 50)});
        QVERIFY(h->start());
        h->open_file("TEST.BND");
        // The options are read before CHANGE is clicked, so the walk below also shows that
        // entering the mode leaves the choices as they were. The check against fixed names guards
        // the reading itself: $100, March and 1990 are options 2, 2 and 10.
        const QStringList frames = [&] {
            return QStringList{checked("ee1_denom", 8), checked("ee1_series", 4),
                               checked("ee1_issue_month", 12), checked("ee1_issue_year", 17)};
        }();

        h->click("change_bond");
        QVERIFY(h->line("enter_serial")->hasFocus());
        QCOMPARE(tab_through(6), QStringList{} << frames << "update_file"
                                               << "cancel_update");
        QCOMPARE(frames,
                 (QStringList{"ee1_denom_2", "ee1_series_0", "ee1_issue_month_2", "ee1_issue_year_10"}));
        // The walk starts on CANCEL, where the one before it ended, and comes back to the serial
        // in six steps.
        QCOMPARE(tab_through(6, Qt::Key_Backtab),
                 (QStringList{"update_file", "ee1_issue_year_10", "ee1_issue_month_2", "ee1_series_0",
                              "ee1_denom_2", "enter_serial"}));
        h->click("cancel_update");

        // ADD with owner information off: the owner box shows but is locked, so Tab passes it.
        h->click("add_bond");
        QVERIFY(h->find<QComboBox>("owner_box")->isVisible());
        // Read again because ADD proposes its own month, year and denomination instead of those of
        // the bond shown.
        const QStringList add_frames{checked("ee1_denom", 8), checked("ee1_series", 4),
                                     checked("ee1_issue_month", 12), checked("ee1_issue_year", 17)};
        QCOMPARE(tab_through(6), QStringList{} << add_frames << "update_file"
                                               << "cancel_update");
        h->click("cancel_update");

        // With owner information on, the owner comes after the year.
        h->program.settings.owner_info = 1;
        h->click("add_bond");
        QCOMPARE(tab_through(7), QStringList{} << add_frames << "owner_box"
                                               << "update_file"
                                               << "cancel_update");
        h->click("cancel_update");

        // CHANGE of a sold bond shown with "Show All": the sell data being typed come before
        // the button; the purchase price and the interest take no Tab stop.
        QTest::mouseClick(h->radio("show_mode2"), Qt::LeftButton);
        h->select_row(1);
        QCOMPARE(h->program.bonds.bond_current, 1);
        h->click("change_bond");
        QCOMPARE(tab_through(9),
                 (QStringList{"ee1_denom_3", "ee1_series_0", "ee1_issue_month_3", "ee1_issue_year_11",
                              "sell_month", "sell_year", "sell_price", "update_file", "cancel_update"}));
        h->click("cancel_update");
    }

    // A frame's only Tab stop is its chosen option (the first when none is chosen); the arrow
    // keys choose the next option and keep the focus in the frame.
    void entering_a_frame_lands_on_its_chosen_option()
    {
        // OLD was issued in 1979, one year before the first year option of its series, so no year
        // button can be checked for it.
        open({bond("E1", 100, 3, 1990), bond("OLD", 50, 5, 1979)});
        // The view option too: one Tab stop, on "Normal".
        QVERIFY(tab_stop(h->radio("show_mode1")));
        QVERIFY(!tab_stop(h->radio("show_mode2")));
        h->click("change_bond");
        // Exactly one of the eight buttons may be a Tab stop, the checked $100 at option 2. With
        // more, Tab would stop inside the frame instead of leaving it.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(tab_stop(h->radio(QString("ee1_denom_%1").arg(i))), i == 2);
        QTest::keyClick(h->line("enter_serial"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("ee1_denom_2"));
        // An arrow key moves the choice, the focus and the Tab stop together, from option 2 to 3.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(h->checked_id("ee1_denom", 8), 3);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("ee1_denom_3"));
        QVERIFY(tab_stop(h->radio("ee1_denom_3")));
        QVERIFY(!tab_stop(h->radio("ee1_denom_2")));
        h->click("cancel_update");

        // A bond of 1979 chooses no year: Tab lands on the first year.
        h->select_row(1);
        QCOMPARE(h->checked_id("ee1_issue_year", 17), -1);
        h->click("change_bond");
        // Four steps from the serial: denomination, series, month, year. The last must be option
        // 0, so that the frame can still be reached by keyboard with nothing chosen.
        QCOMPARE(tab_through(4).last(), QString("ee1_issue_year_0"));
        h->click("cancel_update");
    }

    // Boxes that take no typing have no Tab stop and look read-only; the sell boxes take
    // typing only while the sale is entered.
    void read_only_boxes_take_no_tab_stop()
    {
        open({bond("S1", 200, 4, 1991, 6, 1995, 150, 50), bond("E1", 100, 3, 1990)});
        QTest::mouseClick(h->radio("show_mode2"), Qt::LeftButton); // the sold bond's sale shows
        QVERIFY(h->find<QGroupBox>("sell_picture")->isVisible());
        for (const char *name :
             {"file_box", "sell_month", "sell_year", "sell_buy_price", "sell_price", "sell_interest"}) {
            // The box's name is passed as the message, so a failure inside the loop says which box
            // it was.
            QVERIFY2(!tab_stop(h->line(name)), name);
            QVERIFY2(looks_read_only(h->line(name)), name);
        }
        auto *msg1 = h->find<QPlainTextEdit>("msg1");
        QVERIFY(!tab_stop(msg1));
        QVERIFY(looks_read_only(msg1));
        // Though it looks read-only, the message box keeps the label colour from the settings for
        // its text.
        QCOMPARE(msg1->palette().color(QPalette::Active, QPalette::Text),
                 platform::qt_colour(h->program.settings.label_color));

        // Row 1 is the unsold E1; SELL would be refused on the sold bond in row 0.
        h->select_row(1);
        h->click("sell_bond");
        QCOMPARE(h->window->mode(), QString("SEL"));
        for (const char *name : {"sell_month", "sell_year", "sell_price"}) {
            QVERIFY2(tab_stop(h->line(name)), name);
            QVERIFY2(!looks_read_only(h->line(name)), name);
        }
        for (const char *name : {"sell_buy_price", "sell_interest"})
            QVERIFY2(!tab_stop(h->line(name)) && looks_read_only(h->line(name)), name);
        QVERIFY(h->line("sell_month")->hasFocus());
        // The focus is already in sell_month, so the first step leads to the year. The walk runs
        // from the price straight to the button, past the locked interest.
        QCOMPARE(tab_through(4), (QStringList{"sell_year", "sell_price", "update_file", "cancel_update"}));
        h->click("cancel_update");
    }

    // In an operation Enter presses update_file (or the focused button) and Escape CANCEL.
    void enter_and_escape_in_a_mode()
    {
        open({bond("E1", 100, 3, 1990)});
        h->click("add_bond");
        QTest::keyClicks(h->line("enter_serial"), "K1");
        QTest::keyClick(h->line("enter_serial"), Qt::Key_Return);
        QCOMPARE(h->window->mode(), QString("   "));
        QCOMPARE(QString::fromStdString(record_at(file(), 2).value().serial_number).trimmed(), QString("K1"));

        // K1 is current because it was just added, so CHANGE works on record 2 and that is the
        // record checked below.
        h->click("change_bond");
        QCOMPARE(h->window->mode(), QString("CHG"));
        h->type_into("enter_serial", "CHANGED");
        QTest::keyClick(h->line("enter_serial"), Qt::Key_Escape);
        QCOMPARE(h->window->mode(), QString("   "));
        QCOMPARE(QString::fromStdString(record_at(file(), 2).value().serial_number).trimmed(), QString("K1"));

        // Enter on a focused CANCEL presses CANCEL, not the operation.
        h->click("change_bond");
        h->type_into("enter_serial", "CHANGED");
        h->button("cancel_update")->setFocus();
        // Key_Enter with the keypad modifier is the Enter of the number pad, which Qt keeps apart
        // from the Key_Return used above; both have to work.
        QTest::keyClick(h->button("cancel_update"), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(h->window->mode(), QString("   "));
        QCOMPARE(QString::fromStdString(record_at(file(), 2).value().serial_number).trimmed(), QString("K1"));

        // The delete question, answered No as Enter would: nothing deleted.
        Bytes before = read_bytes(file());
        h->click("delete_bond");
        h->dialogs().expect_message(platform::Answer::No);
        // Sent to whichever control has the focus after the click on DELETE, as a user's key press
        // would be.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(h->dialogs().last().title, std::string("DELETE BOND RECORD"));
        QCOMPARE(read_bytes(file()), before);

        // Out of a mode Enter and Escape do nothing.
        QCOMPARE(h->window->mode(), QString("   "));
        QTest::keyClick(h->list(), Qt::Key_Escape);
        // Escape outside an operation must not close the bond file either.
        QVERIFY(h->program.bond_file_open());
        QVERIFY(h->dialogs().unexpected().empty());
    }

    void the_add_that_reaches_capacity_reloads()
    {
        open({bond("E1", 100, 1, 1990)});
        // Lowering the capacity by hand makes the next add reach the limit without a large file.
        h->program.bonds.bond_capacity = h->program.bonds.bond_last + 1;
        add("E2");
        QCOMPARE(h->window->mode(), QString("   "));
        QCOMPARE(read_bytes(file()).size(), std::size_t(2 * kBondRecordSize));
        // Loading sets the capacity to the number of records read plus a margin, so after two
        // records there is room to add again; the E3 below proves it.
        QCOMPARE(h->program.bonds.bond_capacity, 2 + kCapacityMargin);
        // The load makes the first bond current, and the list drawn afterwards shows it.
        QCOMPARE(h->program.bonds.bond_current, 0);
        QCOMPARE(h->list_entries(), (QStringList{"E1", "E2"}));
        QCOMPARE(h->current_entry(), QString("E1"));
        QCOMPARE(h->line("enter_serial")->text().trimmed(), QString("E1"));
        add("E3");
        QCOMPARE(QString::fromStdString(record_at(file(), 3).value().serial_number).trimmed(), QString("E3"));
    }

    void adding_to_an_empty_file()
    {
        open({});
        add("F1");
        // With no header, the first bond makes the file exactly one record long.
        QCOMPARE(read_bytes(file()).size(), std::size_t(kBondRecordSize));
        QCOMPARE(h->list_entries(), QStringList{"F1"});
        QVERIFY(h->button("change_bond")->isEnabled());
    }

    void a_write_failure_is_shown_in_a_message_box()
    {
        open({bond("E1", 100, 1, 1990)});
        // A second handle on the same file, wrapped so that the add's write fails, takes the place
        // of the program's own file object. The bonds already loaded stay as they are.
        auto raw = open_random_file(file(), OpenMode::ReadWrite);
        QVERIFY(raw.is_ok());
        auto faulty = std::make_unique<FaultyFile>(std::move(*raw));
        faulty->fail_write_from(1);
        h->program.bond_file = std::make_unique<BondFile>(std::move(faulty));
        Bytes before = read_bytes(file());
        h->dialogs().expect_message(platform::Answer::Ok);
        add("E2");
        // Exactly one box: the failure is reported once.
        QCOMPARE(h->dialogs().asked.size(), std::size_t(1));
        QCOMPARE(h->dialogs().last().title, std::string("EEVAULT"));
        QCOMPARE(h->dialogs().last().icon, platform::Icon::Stop);
        QVERIFY(!h->dialogs().last().text.empty());
        QCOMPARE(read_bytes(file()), before);
        // A failed add must leave the bond out of memory as well, or the list would show one that
        // the file does not hold. The mode stays ADD, so the test has to leave it with CANCEL.
        QCOMPARE(h->program.bonds.size(), 1);
        QCOMPARE(h->window->mode(), QString("ADD"));
        h->click("cancel_update");
        QCOMPARE(h->list_entries(), QStringList{"E1"});
    }
};

// Supplies main() with the application object that widgets need. The class uses Q_OBJECT inside a
// .cpp file, so the moc output has to be included here, after the class is complete.
QTEST_MAIN(TestMaintenanceWindow)
#include "test_maintenance_window.moc"
