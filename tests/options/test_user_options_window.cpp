/*
 * Works the options window through its named controls as a user would, then reads the outcome from
 * the controls, the recorded messages, the program's settings in memory and the bytes of the
 * settings file. A new harness with default settings on disk is built before a test; the test adds
 * the owners, files or printer state the window should start from and only then calls open(). A
 * message has to be announced with expect_message before the action that raises it, because the
 * action runs to its end within the call. The helpers look controls up in the current window, so
 * they work only between open() and the next reset of the window.
 */
#include "options/user_options_window.h"
#include "window_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace ee;
using ee::test::Bytes;
using ee::test::ByteWriter;
using ee::test::full_owner;
using ee::test::sold;
using platform::Icon;

// Qt Test runs the private slots as tests, in the order of declaration, with init before and
// cleanup after each of them. A failed QCOMPARE or QVERIFY returns from the slot at once, so
// nothing a test must undo may be left to its last lines.
class TestUserOptionsWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<ee::test::WindowHarness<UserOptionsWindow>> h;

    QString text(const char *name) const { return h->find<QLineEdit>(name)->text(); }
    // Replaces the field's text by key events, so the window sees an edit by the user, which
    // QLineEdit reports differently from setText. The old text is selected and deleted first;
    // without that the new characters would replace nothing and join the old ones. Only ASCII text
    // can be passed, as keyClicks takes no other.
    void type(const char *name, const QString &s)
    {
        QLineEdit *e = h->find<QLineEdit>(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, s);
    }
    // QAbstractButton::click() toggles a checkable button and emits its signals before it returns,
    // so results can be compared on the next line. It does nothing on a disabled button.
    void click(const char *name) { h->find<QAbstractButton>(name)->click(); }
    QComboBox *combo(const char *name) const { return h->find<QComboBox>(name); }
    QString auditmsg() const { return h->find<QLabel>("auditmsg")->text(); }
    // The raw bytes, not parsed settings, so a comparison also notices changes in fields no
    // control shows and in anything behind the last field.
    Bytes settings_file() const { return ee::test::read_bytes(h->d.path(kSettingsFileName)); }
    // Reads the Active colour group by name, so the result does not depend on whether the desktop
    // has made the test window the active one.
    QColor label_colour(const char *name) const
    {
        return h->find<QWidget>(name)->palette().color(QPalette::Active, QPalette::WindowText);
    }

private slots:
    // Must leave everything in place before open(). The order of the fonts matters to later tests:
    // index 2 of Combo1 is expected to be Arial, the third name in this list.
    void init()
    {
        h = std::make_unique<ee::test::WindowHarness<UserOptionsWindow>>();
        h->d.program.printer_available = true;
        h->d.write_settings(default_settings());
        h->t.printer.fonts = {"Courier", "Courier New", "Arial"};
    }
    // Runs after a failed test too, so no window or directory is carried into the next one. The
    // harness declares its window after the program directory and the doubles, so the window is
    // destroyed before them.
    void cleanup() { h.reset(); }

    // The report names are made from the program directory and a stem: EEVAULT while no bond file
    // is open, otherwise the bond file's name without its extension. Kids.bnd thus gives KIDS.ASC
    // for held bonds and KIDS.SLD for sold ones.
    void asciiNamesWithoutAndWithAnOpenFile()
    {
        h->open();
        const QString dir = QString::fromStdString(h->d.dir.path().lexically_normal().string());
        QCOMPARE(text("bond_report_filename"), dir + "/EEVAULT.ASC");
        QCOMPARE(text("sold_bond_report_filename"), dir + "/EEVAULT.SLD");
        // open() builds the new window before it lets go of the old one. The reset here keeps two
        // windows from being alive on the same program.
        h->window.reset();

        QVERIFY(h->d.open_bonds({ee::test::bond_record("Q1", 100, 1, 1990, "00")}, "Kids.bnd"));
        h->open();
        // The bond file is named in upper case whatever its case on disk.
        QCOMPARE(text("bond_report_filename"), dir + "/KIDS.ASC");
        QCOMPARE(text("sold_bond_report_filename"), dir + "/KIDS.SLD");
        EXPECT_NO_SURPRISES(h->t);
    }

    void whiteRefusedBrightWhiteAccepted()
    {
        h->open();
        QCOMPARE(combo("Combo4")->currentIndex(), 12); // Lt Red
        QCOMPARE(label_colour("Label1"), QColor(255, 0, 0));
        // Announced before the index changes, since setCurrentIndex calls the window's handler
        // directly and the message is asked and answered inside that call.
        h->t.dialogs.expect_message(platform::Answer::Ok);
        combo("Combo4")->setCurrentIndex(7);
        QCOMPARE(h->t.dialogs.message_texts(), std::vector<std::string>{"White is an invalid Selection"});
        QCOMPARE(h->t.dialogs.last().title, std::string("Eevault"));
        QCOMPARE(h->t.dialogs.last().icon, Icon::Stop);
        QCOMPARE(h->t.dialogs.beeps, 1);
        // The handler puts the former choice back: 12 becomes 7, the message appears, and 7
        // becomes 12 again. The single recorded message shows that this second change of index
        // raises no message of its own.
        QCOMPARE(combo("Combo4")->currentIndex(), 12);
        QCOMPARE(label_colour("Label1"), QColor(255, 0, 0));

        combo("Combo4")->setCurrentIndex(15);
        // Still one message in all, so index 15 passed without a question, although its name also
        // contains White.
        QCOMPARE(h->t.dialogs.asked.size(), std::size_t(1));
        QCOMPARE(label_colour("Label1"), QColor(255, 255, 255));
        QCOMPARE(label_colour("auditmsg"), QColor(255, 255, 255));
        EXPECT_NO_SURPRISES(h->t);
    }

    // Choosing the owner sort is allowed while the window is open; the conflict with the owner
    // switch is checked only at SAVE. A refused SAVE must change neither the file nor the settings
    // in memory.
    void ownerSortRefusedWithOwnerInformationOff()
    {
        const Bytes before = settings_file();
        h->open();
        click("report_owner");
        h->t.dialogs.expect_message(platform::Answer::Ok);
        click("savebutton");
        QCOMPARE(
            h->t.dialogs.message_texts(),
            std::vector<std::string>{"Report by owner cannot be selected unless Owner Information is ON."});
        QCOMPARE(h->t.dialogs.last().icon, Icon::Stop);
        QCOMPARE(h->t.dialogs.beeps, 1);
        QCOMPARE(auditmsg(), QString());
        QCOMPARE(settings_file(), before);
        QCOMPARE(h->d.program.settings.sort_sequence, std::int16_t(0));
        EXPECT_NO_SURPRISES(h->t);
    }

    void ownerInformationNeedsAnOwner()
    {
        h->d.write_owners({});
        h->open();
        // A spy listens to one window object only, so it is made after open(), and the second
        // window further down needs a spy of its own.
        QSignalSpy changed(h->window.get(), &UserOptionsWindow::settings_changed);
        auto *box = h->find<QCheckBox>("user_owner_opt");
        QCOMPARE(box->text(), QString("Owner Information OFF"));
        h->t.dialogs.expect_message(platform::Answer::Ok);
        // A real mouse click rather than click(). QCheckBox reacts only over its indicator and
        // text, so the point is set 6 pixels from the left edge at half height; the centre of a
        // wide box could miss both.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QCOMPARE(
            h->t.dialogs.message_texts(),
            std::vector<std::string>{"You must enter at least one bond owner on the Owner File screen before "
                                     "turning this option on."});
        QCOMPARE(h->t.dialogs.last().icon, Icon::Stop);
        // The refusal takes back the whole toggle: the mark, the caption and the setting in memory
        // are as before, and no settings_changed was emitted.
        QVERIFY(!box->isChecked());
        QCOMPARE(box->text(), QString("Owner Information OFF"));
        QCOMPARE(h->d.program.settings.owner_info, std::int16_t(0));
        QCOMPARE(changed.count(), 0);
        h->window.reset();

        // With an owner the switch holds in memory at once; Enter toggles it as a click does.
        h->d.write_owners({full_owner("Ann")});
        h->open();
        QSignalSpy changed2(h->window.get(), &UserOptionsWindow::settings_changed);
        box = h->find<QCheckBox>("user_owner_opt");
        box->setFocus();
        // Qt's own key for toggling a check box is Space, so Return works here only because the
        // window sees to it.
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(box->isChecked());
        QCOMPARE(box->text(), QString("Owner Information ON"));
        QCOMPARE(h->d.program.settings.owner_info, std::int16_t(1));
        QCOMPARE(changed2.count(), 1);
        click("exitbutton");
        QVERIFY(!h->window->isVisible());
        QCOMPARE(h->d.program.settings.owner_info, std::int16_t(1)); // kept after EXIT
        EXPECT_NO_SURPRISES(h->t);
    }

    void fontSizeZeroAndEmptyFontRefused()
    {
        const Bytes before = settings_file();
        h->open();
        type("fontsizebox", "0");
        h->t.dialogs.expect_message(platform::Answer::Ok);
        click("savebutton");
        QCOMPARE(h->t.dialogs.last().text, std::string("Invalid Font Size"));
        // The focus goes to the field that caused the refusal, so the user can correct it without
        // searching.
        QCOMPARE(QApplication::focusWidget(), h->find<QWidget>("fontsizebox"));

        // The size has to be valid again before the font is tried, or the size message would come
        // first and hide the font check. Two blanks count as no font at all.
        type("fontsizebox", "8");
        combo("Combo1")->setEditText("  ");
        h->t.dialogs.expect_message(platform::Answer::Ok);
        click("savebutton");
        QCOMPARE(h->t.dialogs.last().text, std::string("Invalid Font"));
        QCOMPARE(h->t.dialogs.last().icon, Icon::Stop);
        // An editable combo box passes its focus to the line edit inside it, so either of the two
        // is accepted.
        QVERIFY(combo("Combo1")->hasFocus() || combo("Combo1")->lineEdit()->hasFocus());
        QCOMPARE(h->t.dialogs.beeps, 2);
        QCOMPARE(settings_file(), before);
        EXPECT_NO_SURPRISES(h->t);
    }

    // Every control the settings table names is in the window. Each switch shows its setting
    // on and off as the table's sense says, and SAVE writes back what the controls show.
    void everySwitchShownAsTheSettingsTableSays()
    {
        // Both states are run because one alone would also pass if a control were stuck in that
        // state or if SAVE wrote a constant.
        for (bool on : {true, false}) {
            Settings s = default_settings();
            for (const SettingInfo &row : settings_table())
                if (row.toggle)
                    set_switch(s, row, on);
            h->d.write_settings(s);
            h->open();
            for (const SettingInfo &row : settings_table()) {
                // Rows without a control are settings this window does not show; there is nothing
                // to look up for them.
                if (!row.control)
                    continue;
                QVERIFY2(h->window->findChild<QWidget *>(row.control), row.control);
                if (!row.toggle)
                    continue;
                const bool checked = h->find<QAbstractButton>(row.control)->isChecked();
                // The sense may turn the mark round. With on true, a CheckedWhenOn row gives true
                // == true, checked, and a row of the other sense gives true == false, unchecked.
                // With on false both results swap.
                QCOMPARE(checked, on == (row.sense == SettingSense::CheckedWhenOn));
                // A row with control_off is a pair of buttons, where the second must show the
                // opposite of the first. A row without it has a single button that tells its state
                // in its text, the caption followed by ON or OFF; that word follows the setting,
                // not the check mark.
                if (row.control_off)
                    QCOMPARE(h->find<QAbstractButton>(row.control_off)->isChecked(), !checked);
                else
                    QCOMPARE(h->find<QAbstractButton>(row.control)->text(),
                             QString(on ? " ON" : " OFF").prepend(row.caption));
            }
            // Nothing was touched since open(), so this checks that showing the settings and
            // saving them loses none. The loop after it also takes in toggle rows that have no
            // control.
            h->window->save();
            Settings back;
            QVERIFY(load_settings(h->d.path(kSettingsFileName), back));
            for (const SettingInfo &row : settings_table())
                if (row.toggle)
                    QCOMPARE(switch_on(back, row), on);
            h->window.reset();
        }
        EXPECT_NO_SURPRISES(h->t);
    }

    // What another window saved while this one was open (a backup's date, another option)
    // stays: SAVE puts only what the user changed here onto the file as it is now.
    void saveKeepsWhatAnotherWindowSavedMeanwhile()
    {
        QVERIFY(h->d.program.load_settings());
        h->open();
        // A second Program on the same directory has its own copy of the settings in memory, so
        // its update reaches the first program only through the file.
        Program other(h->d.dir.path());
        QVERIFY(other.load_settings());
        QVERIFY(other.update_settings([](Settings &s) {
            s.last_backup_date = 45000;
            s.printer_font_size = 12;
        }));
        click("report_denom");
        click("savebutton");
        QCOMPARE(auditmsg(), QString("OPTIONS SAVED"));
        Settings saved;
        QVERIFY(load_settings(h->d.path(kSettingsFileName), saved));
        QCOMPARE(saved.sort_sequence, std::int16_t(2));
        QCOMPARE(saved.last_backup_date, 45000);
        // The font size box still shows the size read at open(), yet 12 stays, because SAVE takes
        // over only the fields the user changed. Writing all controls back would undo the other
        // window's work.
        QCOMPARE(saved.printer_font_size, std::int16_t(12));
        QCOMPARE(h->d.program.settings.last_backup_date, 45000);
        EXPECT_NO_SURPRISES(h->t);
    }

    void savedBytesAfterAChangeOfEveryKind()
    {
        // A file whose texts are longer than the new ones: SAVE rewrites it from the first byte
        // and leaves the old tail.
        Settings s = default_settings();
        // Values that no control here shows, each different from the others, so that a field
        // dropped or swapped in SAVE is noticed in the byte comparison.
        s.spare_option_word = 3;
        s.reserved_9 = 0x01020304;
        s.last_backup_date = 36000;
        s.bond_report_file = "/a/very/long/folder/name/that/will/not/come/back/BONDS.ASC";
        h->d.write_settings(s);
        const Bytes before = settings_file();
        // The owner switch clicked further down is refused while the owner file is empty, so an
        // owner has to exist first.
        h->d.write_owners({full_owner("Ann")});
        // Puts the file in the directory before the window opens, so that Combo5 offers it at
        // index 1. An empty file is enough, as the choice goes by name.
        ee::test::write_text(h->d.path("FAMILY.BND"), "");
        h->open();
        QSignalSpy saved(h->window.get(), &UserOptionsWindow::settings_saved);

        click("report_denom");
        click("report_des");
        click("report_include_no");
        click("price_include");
        // Only the file name is put in upper case at SAVE, not the folder: /srv/Bonds/family.asc
        // becomes /srv/Bonds/FAMILY.ASC.
        type("bond_report_filename", "/srv/Bonds/family.asc");
        type("sold_bond_report_filename", "sold.sld");
        combo("Combo1")->setCurrentIndex(2); // Arial
        type("fontsizebox", "10");
        click("user_owner_opt");
        combo("Combo2")->setCurrentIndex(8);  // Gray
        combo("Combo3")->setCurrentIndex(1);  // Blue
        combo("Combo4")->setCurrentIndex(10); // Lt Green
        combo("Combo5")->setCurrentIndex(1);  // FAMILY.BND
        click("user_auto_adv");
        QCOMPARE(h->find<QCheckBox>("user_auto_adv")->text(), QString("Auto Advance OFF"));
        click("savebutton");

        // The fields follow one another without gaps, and a 16-bit length stands before each of
        // the first three texts: 21 for the bond report path, 8 for SOLD.SLD, 5 for Arial. The
        // default bond file is the exception, with its length in field 15 and its text at the very
        // end. Colours keep blue in the high byte, so Blue is 0x800000. Field 14 is 1 when auto
        // advance is off, the reverse of what its name suggests.
        Bytes expected = ByteWriter{}
                             .i16(3) // 1: spare option word, as read
                             .i16(1) // 2: totals do not include the price
                             .i16(1) // 3: descending
                             .i16(2) // 4: by denomination
                             .i16(21)
                             .text("/srv/Bonds/FAMILY.ASC")
                             .i16(8)
                             .text("SOLD.SLD")
                             .i16(5)
                             .text("Arial")
                             .i16(10)
                             .u32(0x01020304) // 9: as read
                             .i16(1)          // 10: owner information on
                             .u32(0x808080)   // 11: Gray
                             .u32(0x800000)   // 12: Blue
                             .i16(1)          // 13: purchase price column
                             .i16(1)          // 14: auto advance off
                             .i16(10)         // 15: length of "FAMILY.BND"
                             .i16(0)
                             .u32(36000)    // 17: last backup, as read
                             .u32(0x00FF00) // 18: Lt Green
                             .u32(0)
                             .u32(0)
                             .text("FAMILY.BND")
                             .out;
        // Without a longer old file there would be no tail to test, and the iterator on the next
        // line would point past the end of before.
        QVERIFY(expected.size() < before.size());
        // Appends the old bytes from the offset where the new content ends, which is what a
        // rewrite without truncation leaves in the file.
        expected.insert(expected.end(), before.begin() + static_cast<std::ptrdiff_t>(expected.size()),
                        before.end());
        QCOMPARE(settings_file(), expected);
        QCOMPARE(auditmsg(), QString("OPTIONS SAVED"));
        // The window takes over the names as saved, so the fields no longer show what was typed.
        QCOMPARE(text("bond_report_filename"), QString("/srv/Bonds/FAMILY.ASC"));
        QCOMPARE(text("sold_bond_report_filename"), QString("SOLD.SLD"));
        QCOMPARE(saved.count(), 1);
        // The program uses the saved settings at once.
        QCOMPARE(h->d.program.settings.sort_sequence, std::int16_t(2));
        QCOMPARE(h->d.program.settings.label_color, 0x00FF00u);
        QCOMPARE(h->d.program.settings.default_bond_file, std::string("FAMILY.BND"));
        EXPECT_NO_SURPRISES(h->t);
    }

    // A font the printer would refuse is refused at SAVE in the printer's words, rather than
    // saved as OPTIONS SAVED and refused only when a report prints.
    void aFontThePrinterLacksIsRefusedAtSave()
    {
        Settings s = default_settings();
        s.printer_font_name = "Lucida Console";
        h->d.write_settings(s);
        const Bytes before = settings_file();
        h->open();
        // A stored font is shown even though the printer does not list it, so the user sees what
        // is being refused.
        QCOMPARE(combo("Combo1")->currentText(), QString("Lucida Console"));
        h->t.dialogs.expect_message(platform::Answer::Ok);
        click("savebutton");
        QCOMPARE(
            h->t.dialogs.message_texts(),
            std::vector<std::string>{"Invalid property value: the printer has no font \"Lucida Console\""});
        QCOMPARE(h->t.dialogs.last().icon, Icon::Stop);
        QCOMPARE(h->t.dialogs.beeps, 1);
        QCOMPARE(auditmsg(), QString());
        QCOMPARE(settings_file(), before);
        QVERIFY(combo("Combo1")->hasFocus());
        // An installed font saves.
        combo("Combo1")->setEditText("Courier New");
        click("savebutton");
        QCOMPARE(auditmsg(), QString("OPTIONS SAVED"));
        Settings back;
        QVERIFY(load_settings(h->d.path(kSettingsFileName), back));
        QCOMPARE(back.printer_font_name, std::string("Courier New"));
        EXPECT_NO_SURPRISES(h->t);
    }

    void withoutPrinterTheFontIsLockedAndKept()
    {
        // Overrides the value from init and has to come before open(), where the window decides
        // whether to lock the font controls.
        h->d.program.printer_available = false;
        h->open();
        QCOMPARE(combo("Combo1")->currentText(), QString("No printer available"));
        QCOMPARE(combo("Combo1")->count(), 1);
        QVERIFY(!combo("Combo1")->isEnabled());
        QCOMPARE(text("fontsizebox"), QString("N/A"));
        QVERIFY(!h->find<QLineEdit>("fontsizebox")->isEnabled());
        click("report_serial");
        click("savebutton");
        QCOMPARE(auditmsg(), QString("OPTIONS SAVED"));
        Settings back;
        QVERIFY(load_settings(h->d.path(kSettingsFileName), back));
        // The texts in the locked controls are notices, not values. SAVE must skip the font checks
        // and leave the stored font and size alone, while the changed sort order is still written.
        QCOMPARE(back.printer_font_name, std::string("Courier"));
        QCOMPARE(back.printer_font_size, std::int16_t(8));
        QCOMPARE(back.sort_sequence, std::int16_t(1));
        EXPECT_NO_SURPRISES(h->t);
    }

    void aFailedWriteSavesNothing()
    {
        h->open();
        QSignalSpy saved(h->window.get(), &UserOptionsWindow::settings_saved);
        // Blocked only after open(), so the window starts from readable settings and it is the
        // write at SAVE that fails.
        h->d.block(kSettingsFileName);
        click("report_serial");
        type("sold_bond_report_filename", "/tmp/mine.sld");
        h->t.dialogs.expect_message(platform::Answer::Ok);
        click("savebutton");
        QCOMPARE(h->t.dialogs.messages().size(), std::size_t(1));
        const std::string m = h->t.dialogs.last().text;
        // A result of 0 from find means the message starts with these words; the cause reported by
        // the system may follow anywhere after them.
        QVERIFY2(m.find("The options were not saved.") == 0, m.c_str());
        QVERIFY2(m.find("it is a directory") != std::string::npos, m.c_str());
        QCOMPARE(h->t.dialogs.last().icon, Icon::Stop);
        QCOMPARE(auditmsg(), QString());
        QCOMPARE(saved.count(), 0);
        // The settings in memory change only once the file is written, so after a failure the
        // program still agrees with the disk.
        QCOMPARE(h->d.program.settings.sort_sequence, std::int16_t(0));
        QCOMPARE(h->d.program.settings.sold_report_file, std::string());
        // The user's entries stay in the window, so SAVE can be tried again without typing them
        // anew.
        QCOMPARE(text("sold_bond_report_filename"), QString("/tmp/mine.sld"));
        QVERIFY(h->find<QRadioButton>("report_serial")->isChecked());
        EXPECT_NO_SURPRISES(h->t);
    }

    void sampleAndHelp()
    {
        h->open();
        combo("Combo2")->setCurrentIndex(14); // Lt Yellow
        combo("Combo3")->setCurrentIndex(4);  // Red
        const QPalette p = h->find<QLabel>("colorbox")->palette();
        // Combo2 sets the background of the sample and Combo3 its text. The plain colours have
        // half intensity, so Red at index 4 is 128, while Lt Red at index 12 is 255.
        QCOMPARE(p.color(QPalette::Window), QColor(255, 255, 0));
        QCOMPARE(p.color(QPalette::WindowText), QColor(128, 0, 0));
        h->find<QToolButton>("F1")->click();
        QTest::keyClick(h->window.get(), Qt::Key_F1);
        // Two equal entries, one from the button and one from the key: both ways lead to the same
        // topic, and neither opens it twice.
        QCOMPARE(h->t.help.topics, (std::vector<int>{90, 90}));
        EXPECT_NO_SURPRISES(h->t);
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestUserOptionsWindow)
#include "test_user_options_window.moc"
