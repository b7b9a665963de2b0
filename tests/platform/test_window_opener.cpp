// The window opener of the program (the window's own modal loop) and its test double.

#include "platform/qt_window_opener.h"
#include "platform/testing/scripted_windows.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace ee::platform;

class TestWindowOpener : public QObject {
    Q_OBJECT

private slots:
    void qt_opener_runs_the_modal_loop_to_the_result()
    {
        QDialog d;
        d.setObjectName("EE4");
        bool was_modal = false;
        // A zero timer fires only when an event loop runs, so this runs inside the loop of
        // open_modal() and sees the dialog as the user would. Without done(7) the call would not
        // return.
        QTimer::singleShot(0, &d, [&] {
            was_modal = d.isVisible() && d.isModal();
            d.done(7);
        });
        QtWindowOpener opener;
        WindowOpener &windows = opener;
        QCOMPARE(windows.open_modal(d), 7);
        QVERIFY(was_modal);
        QVERIFY(!d.isVisible());
    }

    void qt_opener_centres_the_window_over_its_opener_on_the_screen()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget main;
        // In the screen's bottom right corner, where a window that grows as it shows runs off it.
        main.setGeometry(screen.right() - 510, screen.bottom() - 320, 500, 300);
        main.show();
        // The dialogs are placed by the main window's geometry, so it must be on the screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Declared after main, their parent: locals are destroyed in reverse order, so each dialog
        // leaves main's children before main's destructor would delete them.
        QDialog small(&main), large(&main), laid_out(&main);
        small.setObjectName("small");
        small.resize(200, 100);
        large.setObjectName("large");
        large.resize(screen.width() + 400, screen.height() + 300);
        // Sized by its layout only, as it shows: it too lies inside the screen.
        laid_out.setObjectName("laid_out");
        auto *column = new QVBoxLayout(&laid_out);
        auto *tall = new QPushButton("tall");
        // The minimum size reaches the dialog through the layout: on a screen 1920 wide the button
        // needs 1728, though the dialog itself is never resized here.
        tall->setMinimumSize(screen.width() * 9 / 10, screen.height() * 9 / 10);
        column->addWidget(tall);
        QtWindowOpener opener;
        for (QDialog *d : {&small, &large, &laid_out}) {
            QRect shown;
            QTimer::singleShot(0, d, [&] {
                // The frame, title bar included, is read while the dialog is still open; done()
                // then ends the loop, and open_modal() returns before shown goes out of scope.
                shown = d->frameGeometry();
                d->done(0);
            });
            opener.open_modal(*d);
            QVERIFY2(screen.contains(shown), qPrintable(d->objectName()));
            // Only the small dialog fits centred over a window in the corner; the other two have
            // to move to stay on the screen. Two pixels allow for rounding.
            if (d == &small)
                QVERIFY2(std::abs(shown.center().x() - main.frameGeometry().center().x()) <= 2 &&
                             std::abs(shown.center().y() - main.frameGeometry().center().y()) <= 2,
                         "centred over the main window");
        }
    }

    void scripted_windows_run_the_handler_of_each_name()
    {
        ScriptedWindows windows;
        QDialog report, about;
        report.setObjectName("EE4");
        about.setObjectName("ee0a");
        auto *ok = new QPushButton("OK", &about);
        QObject::connect(ok, &QPushButton::clicked, &about, &QDialog::accept);
        // The handler plays the user: the click reaches accept(), which hides the dialog and sets
        // the result that is handed back to open_modal().
        windows.on_open("ee0a", [&](QDialog &d) {
            d.show();
            QTest::mouseClick(ok, Qt::LeftButton);
            return d.result();
        });
        // A fixed result for a window that needs no clicks.
        windows.answer("EE4", QDialog::Rejected);

        QCOMPARE(windows.open_modal(about), int(QDialog::Accepted));
        QVERIFY(!about.isVisible());
        QCOMPARE(windows.open_modal(report), int(QDialog::Rejected));
        QVERIFY(!report.isVisible());
        // A handler is not used up by its first call: the same window opened again gets the same
        // answer.
        QCOMPARE(windows.open_modal(about), int(QDialog::Accepted));
        // Names are kept in the order of opening, repeats included.
        QCOMPARE(windows.opened, (std::vector<std::string>{"ee0a", "EE4", "ee0a"}));
        QVERIFY(windows.unexpected().empty());
    }

    void a_window_with_no_handler_is_not_shown_and_is_unexpected()
    {
        ScriptedWindows windows;
        QDialog d;
        d.setObjectName("GRIDFRM");
        QCOMPARE(windows.open_modal(d), int(QDialog::Rejected));
        QVERIFY(!d.isVisible());
        QCOMPARE(windows.opened, std::vector<std::string>{"GRIDFRM"});
        QCOMPARE(windows.unexpected().size(), std::size_t(1));
        // Clears both the unexpected windows and the log of opened ones.
        windows.reset();
        QVERIFY(windows.unexpected().empty());
        QVERIFY(windows.opened.empty());
    }
};

QTEST_MAIN(TestWindowOpener)
#include "test_window_opener.moc"
