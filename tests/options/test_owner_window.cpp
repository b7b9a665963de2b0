/*
 * Drives an OwnerWindow through simulated clicks and key presses, then compares three places that
 * must agree after a save: the widgets, the owner file on disk and the owner table held by the
 * program. Every test seeds the file before it opens the window, acts through the small helpers,
 * and ends by checking the harness for surprises. Where a dialog is expected, its answer must be
 * queued before the action that raises it.
 */
#include "options/owner_window.h"
#include "window_test.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

using namespace ee;
using ee::test::Bytes;
using ee::test::full_owner;
using ee::test::sold;
using platform::Answer;
using platform::Icon;

class TestOwnerWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<ee::test::WindowHarness<OwnerWindow>> h;

    QLineEdit *line(const char *name) const { return h->find<QLineEdit>(name); }
    QPushButton *button(const char *name) const { return h->find<QPushButton>(name); }
    QString label(const char *name) const { return h->find<QLabel>(name)->text(); }
    // A failed check returns from this helper alone, so the calling test carries on, already
    // marked as failed. Checking first matters because a simulated click on a disabled button does
    // nothing, and a later comparison would fail with a less clear cause.
    void click(const char *name)
    {
        QAbstractButton *b = h->find<QAbstractButton>(name);
        QVERIFY2(b->isEnabled(), name);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Goes through real key events because setText() would not emit textEdited. The old text is
    // selected and deleted first, so an empty string leaves the field empty. Taking the focus also
    // counts as leaving whichever field had it.
    void type(const char *name, const QString &s)
    {
        QLineEdit *e = line(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        ee::test::type_text(e, s);
    }
    // Leaves the field the way a user does, with Tab, and lets the window answer.
    void leave(const char *name)
    {
        QTest::keyClick(line(name), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // Raw bytes, for checks on the stored encoding and for proving that a file was not touched.
    Bytes owner_file() const { return ee::test::read_bytes(h->d.path(kOwnerFileName)); }
    // Reads the file again from disk at each call, so a comparison sees what was written and not
    // what the window holds. A load failure is logged as a warning and the table is still
    // returned.
    OwnerTable file_owners() const
    {
        OwnerTable t;
        if (!load_owner_file(h->d.path(kOwnerFileName), t))
            qWarning("the owner file does not load");
        return t;
    }

private slots:
    // Qt Test runs this before each test function, so no window, file or queued dialog answer
    // carries over. The settings must be on disk before a test calls open().
    void init()
    {
        h = std::make_unique<ee::test::WindowHarness<OwnerWindow>>();
        h->d.write_settings(default_settings());
    }
    void cleanup() { h.reset(); }

    void emptyFileLocksTheFields()
    {
        h->d.write_owners({});
        h->open();
        QCOMPARE(label("owner_totrecs"), QString("0"));
        for (const char *name : options::kOwnerFieldControls)
            QVERIFY2(!line(name)->isEnabled(), name);
        QVERIFY(!h->find<QRadioButton>("owner_co_owner1")->isEnabled());
        QVERIFY(!h->find<QRadioButton>("owner_ben1")->isEnabled());
        // With no owner to edit, Add is the one button of these five that works.
        QVERIFY(button("addbutton")->isEnabled());
        QVERIFY(!button("savebutton")->isEnabled());
        QVERIFY(!button("cancelbutton")->isEnabled());
        QVERIFY(!button("nextbutton")->isEnabled());
        QVERIFY(!button("backbutton")->isEnabled());
        EXPECT_NO_SURPRISES(h->t);
    }

    void addingAnOwner()
    {
        h->d.write_owners({});
        h->open();
        // Created after open(), so the count covers just the two saves below: the refused one must
        // not emit, the good one must emit once.
        QSignalSpy changed(h->window.get(), &OwnerWindow::owners_changed);
        click("addbutton");
        QVERIFY(line("owner_name1")->hasFocus());
        QVERIFY(h->find<QRadioButton>("owner_co_owner1")->isChecked());
        QVERIFY(!button("addbutton")->isEnabled());

        // The name is checked at SAVE, with its message, the focus and a beep.
        type("owner_state1", "ny");
        // The refused save keeps the typed state: it is not entered again, yet the file holds "NY"
        // after the second save.
        click("savebutton");
        QCOMPARE(label("auditmsg"), QString("Name must be 1 to 35 positions"));
        QVERIFY(h->find<QLabel>("auditmsg")->isVisible());
        QVERIFY(line("owner_name1")->hasFocus());
        QCOMPARE(h->t.dialogs.beeps, 1);
        QCOMPARE(file_owners().owner_count(), 0);

        type("owner_name1", "José Núñez");
        type("owner_ssn1", "123456789");
        click("owner_ben1");
        click("savebutton");
        QCOMPARE(changed.count(), 1);
        OwnerTable t = file_owners();
        QCOMPARE(t.owner_count(), 1);
        QCOMPARE(t.owner[0].name, std::string("José Núñez"));
        QCOMPARE(t.owner[0].state, std::string("NY"));
        // Nine digits are padded with two spaces to the 11 positions of the field.
        QCOMPARE(t.owner[0].ssn, std::string("123456789  "));
        QCOMPARE(t.owner[0].second_kind, std::string("2"));
        // Windows-1252 in the file: one byte for each accented letter.
        const Bytes b = owner_file();
        // The name has 10 characters and takes 10 bytes; in UTF-8 its three accented letters would
        // make it 13. The text starts at byte 4, so the fourth letter is at 4 + 3.
        QCOMPARE(int(b[2]), 10);
        QCOMPARE(int(b[4 + 3]), 0xE9); // "é"
        QCOMPARE(h->d.program.owners.owner[0].name, std::string("José Núñez"));
        QCOMPARE(label("owner_totrecs"), QString("1"));
        QCOMPARE(label("owner_viewing"), QString("1"));
        QVERIFY(!button("savebutton")->isEnabled());
        QVERIFY(button("addbutton")->isEnabled());
        EXPECT_NO_SURPRISES(h->t);
    }

    void stateTypedInLowerCaseIsStoredUpper()
    {
        h->d.write_owners({full_owner("Ann")});
        h->open();
        type("owner_state1", "ca");
        QVERIFY(button("savebutton")->isEnabled());
        QVERIFY(!button("addbutton")->isEnabled());
        // Enter in a field presses no button.
        QTest::keyClick(line("owner_state1"), Qt::Key_Return);
        QVERIFY(h->window->isVisible());
        // The file still has the state that full_owner() supplied, which shows that Enter did not
        // save.
        QCOMPARE(file_owners().owner[0].state, std::string("NY"));
        QCOMPARE(h->window->editor().pending(), options::Pending::Changed);
        click("savebutton");
        QCOMPARE(file_owners().owner[0].state, std::string("CA"));
        QVERIFY(!button("savebutton")->isEnabled());
        EXPECT_NO_SURPRISES(h->t);
    }

    void ssnCheckedOnLeaving()
    {
        h->d.write_owners({full_owner("Ann")});
        h->open();
        // This is 12 characters, one more than the field allows. The check runs on leaving, puts
        // the focus back and leaves the editor's earlier value in place.
        type("owner_ssn1", "123-45-67890");
        leave("owner_ssn1");
        QCOMPARE(label("auditmsg"), QString("SSN must be 11 positions w/dashes"));
        QVERIFY(line("owner_ssn1")->hasFocus());
        QCOMPARE(h->t.dialogs.beeps, 1);
        QCOMPARE(h->window->editor().owners().owner[0].ssn, std::string("123-45-6789"));
        // SAVE will not write a value the window does not show.
        click("savebutton");
        QCOMPARE(label("auditmsg"), QString("SSN must be 11 positions w/dashes"));
        QCOMPARE(file_owners().owner[0].ssn, std::string("123-45-6789"));

        // Two spaces and nine digits fill 11 positions. Leaving the field trims the text to nine
        // digits, and the save pads it on the right, so the spaces change sides.
        type("owner_ssn1", "  987654321");
        leave("owner_ssn1");
        QCOMPARE(line("owner_ssn1")->text(), QString("987654321"));
        QVERIFY(!h->find<QLabel>("auditmsg")->isVisible());
        click("savebutton");
        QCOMPARE(file_owners().owner[0].ssn, std::string("987654321  "));
        EXPECT_NO_SURPRISES(h->t);
    }

    void refusedNameKeepsSaveFromWriting()
    {
        h->d.write_owners({full_owner("Ann")});
        const Bytes before = owner_file();
        h->open();
        // A valid edit comes first, to show that one refused field holds back the whole record:
        // the file must stay the same byte for byte.
        type("owner_city1", "Troy");
        type("owner_name1", "");
        // The message is already there before SAVE, as soon as the field is emptied.
        QCOMPARE(label("auditmsg"), QString("Name must be 1 to 35 positions"));
        click("savebutton");
        QCOMPARE(owner_file(), before);
        QVERIFY(line("owner_name1")->hasFocus());
        QVERIFY(button("savebutton")->isEnabled());
        EXPECT_NO_SURPRISES(h->t);
    }

    void theHundredthOwnerLeavesAddDisabled()
    {
        std::vector<Owner> many;
        // 99 owners leave room for one more. After the 100th is saved nothing is pending, so Add
        // stays disabled because of the count.
        for (int i = 0; i < 99; ++i)
            many.push_back(full_owner("Owner " + std::to_string(i)));
        h->d.write_owners(many);
        h->open();
        QCOMPARE(label("owner_totrecs"), QString("99"));
        click("addbutton");
        type("owner_name1", "Number 100");
        click("savebutton");
        QCOMPARE(file_owners().owner_count(), 100);
        QCOMPARE(label("owner_viewing"), QString("100"));
        QVERIFY(!button("addbutton")->isEnabled());
        QVERIFY(!button("nextbutton")->isEnabled());
        QVERIFY(button("backbutton")->isEnabled());
        EXPECT_NO_SURPRISES(h->t);
    }

    void cancelRestoresTheFile()
    {
        h->d.write_owners({full_owner("Ann"), full_owner("Bob")});
        const Bytes before = owner_file();
        h->open();
        type("owner_name1", "Annie");
        // Moving to another owner is allowed while a change is pending, so the edits to both
        // owners are still unsaved when Cancel is clicked.
        click("nextbutton");
        QCOMPARE(line("owner_name1")->text(), QString("Bob"));
        type("owner_city1", "Utica");
        click("owner_ben1");
        click("cancelbutton");
        QCOMPARE(line("owner_name1")->text(), QString("Ann"));
        QCOMPARE(label("owner_viewing"), QString("1"));
        QVERIFY(!button("savebutton")->isEnabled());
        QVERIFY(!button("cancelbutton")->isEnabled());
        QVERIFY(button("addbutton")->isEnabled());
        // Cancel returned to the first owner, so the second must be visited again to see that its
        // city and radio button went back too.
        click("nextbutton");
        QCOMPARE(line("owner_city1")->text(), QString("Albany"));
        QVERIFY(h->find<QRadioButton>("owner_co_owner1")->isChecked());
        QCOMPARE(owner_file(), before);
        QCOMPARE(h->d.program.owners.owner[1].city, std::string("Albany"));
        EXPECT_NO_SURPRISES(h->t);
    }

    void exitQuestion()
    {
        h->d.write_owners({full_owner("Ann")});
        h->open();
        type("owner_zip1", "12180");
        h->t.dialogs.expect_message(Answer::No);
        click("exitbutton");
        QCOMPARE(h->t.dialogs.last().title, std::string("UPDATES NOT SAVED"));
        QCOMPARE(h->t.dialogs.last().text, std::string("   Exit without saving?"));
        QCOMPARE(h->t.dialogs.last().icon, Icon::Question);
        QVERIFY(h->window->isVisible());
        QCOMPARE(line("owner_zip1")->text(), QString("12180"));
        QVERIFY(button("savebutton")->isEnabled());

        h->t.dialogs.expect_message(Answer::Yes);
        // Closing the window directly asks the same question as the exit button, and Yes drops the
        // edit.
        h->window->close();
        QVERIFY(!h->window->isVisible());
        // The same zip has two forms here: five characters in the program's table, and padded to
        // 10 when read back from the file.
        QCOMPARE(h->d.program.owners.owner[0].zip, std::string("12207"));
        QCOMPARE(file_owners().owner[0].zip, std::string("12207     "));
        EXPECT_NO_SURPRISES(h->t);
    }

    void aFailedWriteKeepsTheWindowPending()
    {
        h->d.write_owners({full_owner("Ann")});
        h->open();
        QSignalSpy changed(h->window.get(), &OwnerWindow::owners_changed);
        // Blocked after open(), so the load succeeds and the write is what fails.
        h->d.block(kOwnerFileName);
        click("addbutton");
        type("owner_name1", "Bob");
        h->t.dialogs.expect_message(Answer::Ok);
        click("savebutton");
        const std::string m = h->t.dialogs.last().text;
        QVERIFY2(m.find("The owner file was not saved.") == 0, m.c_str());
        QVERIFY2(m.find("it is a directory") != std::string::npos, m.c_str());
        QCOMPARE(changed.count(), 0);
        // The program's table and the total change after a successful write, so both still say 1
        // although the new owner's name remains in the field.
        QCOMPARE(h->d.program.owners.owner_count(), 1);
        QCOMPARE(label("owner_totrecs"), QString("1"));
        QCOMPARE(line("owner_name1")->text(), QString("Bob"));
        QVERIFY(button("savebutton")->isEnabled());
        QCOMPARE(h->window->editor().pending(), options::Pending::New);
        h->t.dialogs.expect_message(Answer::No);
        click("exitbutton"); // still pending: asks
        QVERIFY(h->window->isVisible());
        EXPECT_NO_SURPRISES(h->t);
    }
};

// Supplies main() with an application object and runs the private slots as tests. The moc include
// has to follow because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestOwnerWindow)
#include "test_owner_window.moc"
