// Two windows on one bond file: the second is told, opens it read-only and says so in its
// controls; it writes nothing and follows what the first adds. And a window whose file was
// written behind its back loads it again instead of writing over it.

#include "core/bond_append.h"
#include "window_fixture.h"

#include <QLabel>

#include <fstream>

namespace ee::test {
namespace {

// QTest calls init and cleanup around each test slot, so every test has its own Harness and no
// open file or dialog carries over to the next.
class TestSecondWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<Harness> h;

    // Both files are written before the window starts, because start-up needs the rate table in
    // the directory.
    void start_on_family()
    {
        write_rate_table(h->dir_path);
        write_bond_file(h->path("FAMILY.BND"),
                        {bond("C100000001EE", 100, 1, 1990), bond("C100000002EE", 50, 2, 1991)});
        QVERIFY(h->start());
    }
    void check_no_unexpected()
    {
        // The texts are logged first, since the failed check below would only say that the list is
        // not empty.
        for (const std::string &u : h->dialogs().unexpected())
            qWarning("unexpected: %s", u.c_str());
        QVERIFY(h->dialogs().unexpected().empty());
    }

private slots:
    void init() { h = std::make_unique<Harness>(); }
    void cleanup()
    {
        // This has to come before the reset, which destroys the Harness whose dialogs are
        // examined.
        check_no_unexpected();
        h.reset();
    }

    void a_file_held_by_another_window_opens_read_only()
    {
        start_on_family();
        // This Program plays the other window. It opens the file before the Harness does and lives
        // to the end of the test, so the Harness is the second one throughout.
        Program other(h->dir_path);
        other.set_today(Date{1995, 6, 15});
        QVERIFY(other.open_rate_table());
        QVERIFY(other.open_bond_file("FAMILY.BND"));
        // Taken after the other Program has opened the file, so a later difference could not come
        // from that opening.
        const Bytes before = read_bytes(h->path("FAMILY.BND"));

        // The answer is set up before the call because the message comes up while open_file runs.
        h->dialogs().expect_message(platform::Answer::Ok);
        h->open_file("FAMILY.BND");
        const platform::Question told = h->dialogs().last();
        QCOMPARE(told.icon, platform::Icon::Information);
        // A result of 0 means the text starts with these words; what follows them is left open.
        QVERIFY2(told.text.rfind(
                     "FAMILY.BND is open in another EeVault window.\n\nIt is opened read-only here", 0) == 0,
                 told.text.c_str());
        QVERIFY(h->program.bond_file_read_only());
        QCOMPARE(h->list_count(), 2);
        QCOMPARE(h->line("file_box")->text(), QString("File=FAMILY.BND  (READ-ONLY)"));
        QCOMPARE(h->msg1(), QString(view::msg::read_only));
        for (const char *b : {"add_bond", "change_bond", "delete_bond", "sell_bond"}) {
            QVERIFY2(h->button(b)->isVisible(), b);
            QVERIFY2(!h->button(b)->isEnabled(), b);
        }
        QVERIFY(h->action("ee1_reports")->isEnabled());
        // The import is refused before its window opens.
        h->dialogs().expect_message(platform::Answer::Ok);
        h->action("ee1_import")->trigger();
        QVERIFY(h->dialogs().last().text.find("is open read-only in this window") != std::string::npos);
        QCOMPARE(read_bytes(h->path("FAMILY.BND")), before);

        // What the other window adds shows here once this window is looked at again.
        QVERIFY(append_new_bond(other, make_bond("C100000003EE", 100, 3, 1992)).status);
        // The event is sent by hand, so the test does not depend on a desktop really changing the
        // active window. The count is then polled, which lets the list catch up a little later.
        QEvent activate(QEvent::ActivationChange);
        QApplication::sendEvent(h->window.get(), &activate);
        QTRY_COMPARE(h->list_count(), 3);
    }

    void a_file_written_behind_the_windows_back_is_loaded_again()
    {
        start_on_family();
        h->open_file("FAMILY.BND");
        // The file is writable here, so the refusal further down comes from the changed contents
        // and not from read-only mode.
        QVERIFY(!h->program.bond_file_read_only());
        {
            // The block closes the stream at its end, which flushes the record to disk before the
            // file is read back. The raw append bypasses the program, so the window is not told of
            // it.
            std::ofstream f(h->path("FAMILY.BND"), std::ios::binary | std::ios::app);
            const BondBytes b = encode_bond_record(bond("X900000001EE", 200, 5, 1993));
            f.write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
        }
        // This copy already includes the foreign record; finding the same bytes after the refused
        // add shows that nothing was written over or after it.
        const Bytes changed = read_bytes(h->path("FAMILY.BND"));
        h->click("add_bond");
        h->type_into("enter_serial", "N400000001EE");
        h->dialogs().expect_message(platform::Answer::Ok);
        h->click("update_file");
        QVERIFY2(
            h->dialogs().last().text.find("FAMILY.BND was changed by another program since it was loaded: it "
                                          "has been loaded again, and nothing was written.") == 0,
            h->dialogs().last().text.c_str());
        QCOMPARE(read_bytes(h->path("FAMILY.BND")), changed);
        // The reloaded list has the foreign bond, and the serial typed in is dropped with the
        // refused add.
        QVERIFY(h->list_entries().join("\n").contains("X900000001EE"));
        QVERIFY(!h->list_entries().join("\n").contains("N400000001EE"));
    }
};

} // namespace
} // namespace ee::test

QTEST_MAIN(ee::test::TestSecondWindow)
#include "test_second_window.moc"
