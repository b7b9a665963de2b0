/*
 * Drives the backup window through its widgets and checks what it shows, what it writes and how it
 * asks the user. init() builds a fresh data directory, destination and set of scripted services
 * before each test slot, and open_window() makes a shown window from them. A test queues the
 * answer to a dialog or chooser first, then clicks, and afterwards reads the recorded questions,
 * the labels and the files. cleanup() checks the services for leftovers before the directories go.
 */
#include "exchange/backup_window.h"

#include "core/settings.h"
#include "exchange_fixture.h"
#include "platform/testing/test_services.h"
#include "tests/support/qt/window_test.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>
#include <optional>

using namespace ee;
using ee::test::control;
using platform::Answer;
using platform::Icon;

class TestBackupWindow : public QObject {
    Q_OBJECT

private:
    // Optional, so that init() can build a new directory for each test inside one long-lived test
    // object.
    std::optional<test::ExchangeDir> d;
    std::optional<test::TempDir> dest;
    std::unique_ptr<platform::TestServices> t;
    std::unique_ptr<platform::Services> services;
    platform::ScriptedFileChooser &chooser() { return t->files; }

    std::unique_ptr<BackupWindow> open_window()
    {
        services = std::make_unique<platform::Services>(t->services());
        auto w = std::make_unique<BackupWindow>(*d->p, *services);
        w->set_program_files({});
        w->show();
        return w;
    }
    static void set_destination(QWidget &w, const std::string &dir)
    {
        // Sets the edit text alone, as typing would, so the path need not be among the listed
        // media.
        control<QComboBox>(w, "Combo1")->setEditText(QString::fromStdString(dir));
    }

private slots:
    void init()
    {
        // emplace() destroys what an earlier test left, even when a failed QVERIFY ended cleanup()
        // before its resets.
        d.emplace();
        dest.emplace("eevault-backup-dest-");
        t = std::make_unique<platform::TestServices>();
        d->p->settings = default_settings();
        // Puts the defaults on disk too, so the failed copy test can load the file and find a date
        // of 0.
        QVERIFY(d->p->save_settings());
        t->media.set({"/media/ann/STICK", "/run/media/ann/CARD"});
    }
    void cleanup()
    {
        EXPECT_NO_SURPRISES(*t);
        QVERIFY(chooser().unexpected().empty());
        services.reset();
        dest.reset();
        d.reset();
    }

    void opens_with_the_media_and_the_last_date()
    {
        auto w = open_window();
        QCOMPARE(w->objectName(), QString("backup"));
        QCOMPARE(w->windowTitle(), QString("BACKUP"));
        auto *combo = control<QComboBox>(*w, "Combo1");
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->currentText(), QString("/media/ann/STICK"));
        QVERIFY(control<QRadioButton>(*w, "data_only")->isChecked());
        QCOMPARE(control<QLabel>(*w, "Label2")->text(), QString("Backup data files only"));
        QCOMPARE(control<QLabel>(*w, "Label3")->text(), QString("Backup data and program files"));
        QCOMPARE(control<QLabel>(*w, "Label5")->text(), QString("Last Backup:"));
        QCOMPARE(control<QLabel>(*w, "Label6")->text(), QString("None"));
        QCOMPARE(control<QPushButton>(*w, "okbutton")->text(), QString("&BACKUP"));
        QCOMPARE(control<QPushButton>(*w, "cancelbutton")->text(), QString("&CANCEL"));
        // Clicking the label, not the button, must move the choice from data_only to all_data.
        QTest::mouseClick(control<QLabel>(*w, "Label3"), Qt::LeftButton);
        QVERIFY(control<QRadioButton>(*w, "all_data")->isChecked());
    }

    void a_backup_that_succeeds_may_end_the_program()
    {
        auto w = open_window();
        set_destination(*w, dest->path().string());
        // The answer is queued before the click, because the click runs the whole backup and its
        // dialog before it returns.
        t->dialogs.expect_message(Answer::Ok);
        QTest::mouseClick(control<QPushButton>(*w, "okbutton"), Qt::LeftButton);
        QCOMPARE(t->dialogs.asked.size(), std::size_t(1));
        const auto &q = t->dialogs.asked[0];
        QCOMPARE(q.title, std::string("BACKUP"));
        QCOMPARE(q.text,
                 std::string(
                     "Backup Successful.\n\nSelect OK to EXIT program.  Select CANCEL to restart program."));
        QCOMPARE(q.icon, Icon::Information);
        QCOMPARE(q.buttons, platform::Buttons::OkCancel);
        // OK asks for the end of the program and Cancel below does not; the window closes either
        // way.
        QVERIFY(w->end_program_requested());
        QVERIFY(!w->isVisible());
        QCOMPARE(control<QLabel>(*w, "Label6")->text(), QString("06/15/2025"));
        QVERIFY(std::filesystem::exists(dest->path() / "eevault.rat"));
        // The peak is read, since the busy state may be over by the time the click returns.
        QVERIFY(t->dialogs.max_busy_depth >= 1);

        // Reopened, the window shows the new date; Cancel goes back to the program.
        auto again = open_window();
        QCOMPARE(control<QLabel>(*again, "Label6")->text(), QString("06/15/2025"));
        set_destination(*again, dest->path().string());
        t->dialogs.expect_message(Answer::Cancel);
        QTest::mouseClick(control<QPushButton>(*again, "okbutton"), Qt::LeftButton);
        QVERIFY(!again->end_program_requested());
        QVERIFY(!again->isVisible());
    }

    void a_failed_copy_shows_the_error_and_keeps_the_date()
    {
        auto w = open_window();
        // /proc exists but takes no new files, so the copy fails when the target is opened.
        set_destination(*w, "/proc");
        t->dialogs.expect_message(Answer::Ok);
        QTest::mouseClick(control<QPushButton>(*w, "okbutton"), Qt::LeftButton);
        const auto &q = t->dialogs.asked.at(0);
        QCOMPARE(q.title, std::string("ERROR"));
        QCOMPARE(q.icon, Icon::Stop);
        // rfind from position 0 tests a prefix, so the path and reason that follow may differ by
        // system.
        QVERIFY(q.text.rfind("Open failed\n\nCannot copy ", 0) == 0);
        QVERIFY(w->isVisible());
        QCOMPARE(control<QLabel>(*w, "Label6")->text(), QString("None"));
        Settings s;
        // Read from disk, not from the window: a failed backup must not have stored a date.
        QVERIFY(load_settings(d->dir / "eevault.usr", s));
        QCOMPARE(s.last_backup_date, 0);
    }

    void browse_chooses_any_directory()
    {
        auto w = open_window();
        chooser().expect(dest->path());
        QTest::mouseClick(control<QPushButton>(*w, "browse"), Qt::LeftButton);
        QCOMPARE(control<QComboBox>(*w, "Combo1")->currentText(),
                 QString::fromStdString(dest->path().string()));
        // The chooser starts from what the box showed at that time, the first medium.
        QCOMPARE(chooser().requests.at(0).start_dir, std::filesystem::path("/media/ann/STICK"));
        // No path stands for a cancelled chooser, which must leave the earlier choice in the box.
        chooser().expect(std::nullopt);
        QTest::mouseClick(control<QPushButton>(*w, "browse"), Qt::LeftButton);
        QCOMPARE(control<QComboBox>(*w, "Combo1")->currentText(),
                 QString::fromStdString(dest->path().string()));
    }

    void opens_with_an_editable_destination()
    {
        services = std::make_unique<platform::Services>(t->services());
        BackupWindow w(*d->p, *services);
        QVERIFY(control<QComboBox>(w, "Combo1")->isEditable());
        QVERIFY(!w.end_program_requested());
    }

    void help()
    {
        auto w = open_window();
        QTest::keyClick(w.get(), Qt::Key_F1);
        QTest::mouseClick(control<QLabel>(*w, "F1"), Qt::LeftButton);
        QCOMPARE(t->help.topics, (std::vector<int>{80, 80}));
    }
};

QTEST_MAIN(TestBackupWindow)
#include "test_backup_window.moc"
