// The main window on the screen it is given: run once per screen (an offscreen screen of
// the size in EEVAULT_TEST_SCREEN, the scale in QT_SCALE_FACTOR). Its first place lies
// inside the screen's available area, every control of every mode lies inside it with no
// scroll bar (the body reflows to the width), a window smaller than its controls scrolls
// them, and the place it was left in is where it opens the next time.

#include "window_fixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>

using namespace ee;
using namespace ee::test;

class TestWindowFit : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Harness> h;

    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    void start()
    {
        write_rate_table(h->dir_path);
        QVERIFY(h->start());
        QVERIFY(QTest::qWaitForWindowExposed(h->window.get()));
        QCoreApplication::processEvents(); // the second fitting, once the frame is known
    }

private slots:
    void init() { h = std::make_unique<Harness>(); }
    void cleanup() { h.reset(); }

    void the_screen_is_the_one_asked_for()
    {
        // The screen, in logical pixels: its size divided by the scale.
        const QString wanted = qEnvironmentVariable("EEVAULT_TEST_SCREEN");
        QVERIFY(!wanted.isEmpty());
        const QSize s = QGuiApplication::primaryScreen()->geometry().size();
        QCOMPARE(QString("%1x%2").arg(s.width()).arg(s.height()), wanted);
    }

    void first_place_is_inside_the_available_area_data()
    {
        QTest::addColumn<int>("year");
        QTest::newRow("the table's year") << 0;
        // Issue years enough for the controls to need more than the window's usual size: the
        // window, placed before they were made, grows to them once they are.
        QTest::newRow("many issue years") << 2070;
    }

    void first_place_is_inside_the_available_area()
    {
        QFETCH(int, year);
        if (year)
            h->services.clock.set(Date{year, 1, 15});
        start();
        const QRect frame = h->window->frameGeometry();
        QVERIFY2(available().contains(frame), qPrintable(QString("window %1,%2 %3x%4 on %5x%6")
                                                             .arg(frame.x())
                                                             .arg(frame.y())
                                                             .arg(frame.width())
                                                             .arg(frame.height())
                                                             .arg(available().width())
                                                             .arg(available().height())));
        // As large as its natural size where the screen has room for it, else the screen.
        const QSize natural = h->window->natural_size() + (frame.size() - h->window->geometry().size());
        QCOMPARE(frame.width(), std::min(natural.width(), available().width()));
        QCOMPARE(frame.height(), std::min(natural.height(), available().height()));
    }

    // Every control shown, its whole rectangle inside the visible part of the window.
    void every_shown_control_is_inside_the_window(const char *mode)
    {
        auto *scroll = h->find<QScrollArea>("ee1_scroll");
        QWidget *viewport = scroll->viewport();
        QVERIFY2(!scroll->horizontalScrollBar()->isVisible(), mode);
        QVERIFY2(!scroll->verticalScrollBar()->isVisible(), mode);
        const QRect inside = viewport->rect();
        int checked = 0;
        for (QWidget *w : scroll->widget()->findChildren<QWidget *>()) {
            if (w->objectName().isEmpty() || w->objectName().startsWith("qt_") || !w->isVisible())
                continue;
            const QRect r(w->mapTo(viewport, QPoint(0, 0)), w->size());
            QVERIFY2(inside.contains(r), qPrintable(QString("%1: %2 at %3,%4 %5x%6, window %7x%8")
                                                        .arg(mode, w->objectName())
                                                        .arg(r.x())
                                                        .arg(r.y())
                                                        .arg(r.width())
                                                        .arg(r.height())
                                                        .arg(inside.width())
                                                        .arg(inside.height())));
            ++checked;
        }
        QVERIFY(checked > 50); // the frames' options, the buttons, the list...
    }

    void every_mode_fits_without_scrolling_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("table_over"); // the banner's line that the table's period is over
        QTest::newRow("today, the table over") << 2027 << 1;
        QTest::newRow("inside the table's period") << 1995 << 0;
    }

    void every_mode_fits_without_scrolling()
    {
        QFETCH(int, year);
        QFETCH(int, table_over);
        h->services.clock.set(Date{year, 1, 15});
        Settings s;
        s.owner_info = 1;
        write_settings_file(h->path(kSettingsFileName), s);
        write_owner_file(h->path(kOwnerFileName), {owner_named("Ann Example")});
        write_bond_file(h->path("FAMILY.BND"),
                        {bond("E1", 100, 3, 1990), bond("S2", 50, 6, 1986, 8, 1994, 40.f, 15.f)});
        start();
        QCOMPARE(h->find<QWidget>("table_ended")->isVisible(), bool(table_over));
        // Less a desktop's panel of 32 pixels, as a window manager leaves it.
        const QSize frame = h->window->frameGeometry().size() - h->window->size();
        h->window->resize(available().width() - frame.width(), available().height() - 32 - frame.height());
        h->open_file("FAMILY.BND");
        auto settle = [] {
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
        };
        settle();
        every_shown_control_is_inside_the_window("file shown");
        h->click("add_bond");
        settle();
        QVERIFY(h->find<QWidget>("owner_box")->isVisible());
        every_shown_control_is_inside_the_window("ADD");
        h->click("cancel_update");
        QTest::mouseClick(h->radio("show_mode2"), Qt::LeftButton);
        h->select_row(h->row_of("S2"));
        h->click("change_bond");
        settle();
        QVERIFY(h->find<QWidget>("sell_picture")->isVisible());
        every_shown_control_is_inside_the_window("CHANGE of a sold bond");
    }

    void below_its_natural_size_the_controls_scroll()
    {
        write_bond_file(h->path("FAMILY.BND"), {bond("E1", 100, 3, 1990)});
        start();
        h->open_file("FAMILY.BND"); // the frames and the list shown
        auto *scroll = h->find<QScrollArea>("ee1_scroll");
        QWidget *client = scroll->widget();
        h->window->resize(500, 300);
        QCoreApplication::processEvents();
        // The controls keep at least the size they need and the window scrolls them.
        QVERIFY(client->width() >= client->minimumSizeHint().width());
        QVERIFY(client->height() >= client->minimumSizeHint().height());
        QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
        QVERIFY(scroll->horizontalScrollBar()->isVisible());
        // At the natural size nothing scrolls.
        h->window->resize(h->window->natural_size());
        QCoreApplication::processEvents();
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
    }

    void the_place_is_remembered_between_runs()
    {
        start();
        QVERIFY(h->services.places.places.empty());
        const QRect left(available().x() + 40, available().y() + 30, 640, 420);
        h->window->setGeometry(left);
        QCoreApplication::processEvents();
        const QRect client = h->window->geometry();
        h->window->close();
        QCOMPARE(h->services.places.places.size(), std::size_t(1));
        QVERIFY(h->services.places.places.count("ee1"));

        // The next run, with what the last one remembered.
        platform::MemoryWindowPlaces remembered = h->services.places;
        h = std::make_unique<Harness>();
        h->services.places = remembered;
        start();
        QCOMPARE(h->window->geometry(), client);
    }

    void a_place_left_on_a_larger_screen_is_brought_inside()
    {
        // A window left at 3000 x 2000 on another screen.
        {
            Harness big;
            write_rate_table(big.dir_path);
            QVERIFY(big.start());
            big.window->setGeometry(QRect(200, 100, 3000, 2000));
            QByteArray state = big.window->saveGeometry();
            big.window->hide();
            h->services.places.places["ee1"] = std::string(state.constData(), state.size());
        }
        start();
        QVERIFY(available().contains(h->window->frameGeometry()));
    }
};

QTEST_MAIN(TestWindowFit)
#include "test_window_fit.moc"
