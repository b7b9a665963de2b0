/*
 * Opens the maturity window and reads its labels by object name, first for the text and colour of
 * the table, then for the example that a click on Picture2 brings up. init puts default settings
 * in the program's memory without writing a settings file. The exit button serves two purposes, so
 * the order of clicks in the second test matters.
 */
#include "options/maturity_window.h"
#include "window_test.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace ee;

class TestMaturityWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<ee::test::WindowHarness<MaturityWindow>> h;

    QString label(const char *name) const { return h->find<QLabel>(name)->text(); }

private slots:
    void init()
    {
        h = std::make_unique<ee::test::WindowHarness<MaturityWindow>>();
        h->d.program.settings = default_settings();
    }
    void cleanup() { h.reset(); }

    void showsTheTableAsWritten()
    {
        h->open();
        QCOMPARE(h->window->windowTitle(), QString("Eevault Tables"));
        QCOMPARE(label("Label1"), QString("Guaranteed Minimum Rates for Series EE bonds"));
        QCOMPARE(label("Label2"), QString("This table valid for Oct 1995 only."));
        QCOMPARE(label("heading_2"), QString("Guaranteed Thru Current Maturity Period"));
        // The spacing is part of the expected text: two blanks after Jan. in cell_0_3, one after
        // Mar. in cell_7_3.
        QCOMPARE(label("cell_0_3"), QString("Jan.  2001-Oct. 2001"));
        QCOMPARE(label("cell_4_0"), QString("Mar.  1983-Oct. 1985"));
        QCOMPARE(label("cell_7_3"), QString("Mar. 2011-Apr. 2013"));
        QCOMPARE(label("cell_8_1"), QString("Market-based rates"));
        // An empty cell still has its label, since text() is called on what find returns.
        QCOMPARE(label("cell_8_4"), QString());
        QVERIFY(
            label("Label3").startsWith("Savings bonds have two dates of maturity.  The first occurs when"));
        QVERIFY(label("Label3").endsWith("face value in less than 18 years."));
        QCOMPARE(h->find<QLabel>("Label1")->palette().color(QPalette::Active, QPalette::WindowText),
                 QColor(255, 0, 0));
    }

    void exampleToggle()
    {
        h->open();
        auto *exit = h->find<QPushButton>("exitbutton");
        auto *example = h->find<QLabel>("example_label");
        QVERIFY(!example->isVisible());
        QCOMPARE(exit->text(), QString("EXIT"));
        QTest::mouseClick(h->find<QToolButton>("Picture2"), Qt::LeftButton);
        QVERIFY(example->isVisible());
        QVERIFY(example->text().startsWith("For example, a bond issued in Nov, 1985"));
        // While the example shows, the button reads OK and its next click just hides the example;
        // the click after that, once it reads EXIT again, closes the window.
        QCOMPARE(exit->text(), QString("OK"));
        // The example lies inside the window.
        QVERIFY(h->window->rect().contains(example->geometry()));

        QTest::mouseClick(exit, Qt::LeftButton); // only hides the example
        QVERIFY(!example->isVisible());
        QCOMPARE(exit->text(), QString("EXIT"));
        QVERIFY(h->window->isVisible());
        QTest::mouseClick(exit, Qt::LeftButton);
        QVERIFY(!h->window->isVisible());
    }
};

QTEST_MAIN(TestMaturityWindow)
#include "test_maturity_window.moc"
