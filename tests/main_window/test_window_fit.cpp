// The main window on the screen it is given: run once per screen (an offscreen screen of
// the size in EEVAULT_TEST_SCREEN, the scale in QT_SCALE_FACTOR). Its first place lies
// inside the screen's available area, a window smaller than its controls scrolls them,
// and the place it was left in is where it opens the next time.

#include "window_fixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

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
