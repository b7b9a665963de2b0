// The main window's glance at the open file, on the offscreen platform: the value line, the
// final maturity and the note under the current bond, the file's total beside its name, and
// that showing them moves nothing else and leaves the status line as it was.

#include "window_fixture.h"

#include "tests/support/maturity_fixture.h"

#include <QLabel>
#include <QMap>

using namespace ee;
using namespace ee::test;

class TestGlanceWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Harness> h;

    QLabel *label(const char *name) const { return h->find<QLabel>(name); }
    QString text(const char *name) const { return label(name)->text(); }
    void select(const QString &serial)
    {
        const int row = h->row_of(serial);
        QVERIFY2(row >= 0, qPrintable(serial));
        h->select_row(row);
    }
    // Where every named control of the window is (those shown only, with visible_only), in
    // the controls' own area: the window scrolls it when the screen is smaller.
    QMap<QString, QRect> places(bool visible_only = false) const
    {
        QWidget *client = h->find<QWidget>("ee1_client");
        QMap<QString, QRect> out;
        for (QWidget *w : client->findChildren<QWidget *>())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_") &&
                (!visible_only || w->isVisible()))
                out.insert(w->objectName(), QRect(w->mapTo(client, QPoint(0, 0)), w->size()));
        return out;
    }

private slots:
    void init()
    {
        h = std::make_unique<Harness>();
        write_maturity_dir(h->dir_path);
        Settings s;
        s.label_color = 0x00FF00; // green
        write_settings_file(h->path(kSettingsFileName), s);
        h->services.clock.set(kMaturityToday);
        QVERIFY(h->start());
    }
    void cleanup()
    {
        QVERIFY(h->dialogs().unexpected().empty());
        h.reset();
    }

    void value_maturity_and_note_of_the_current_bond()
    {
        const QMap<QString, QRect> idle = places(true);
        h->open_file("FAMILY.BND");
        QCOMPARE(h->current_entry(), QString("L100000001EE"));
        QCOMPARE(text("bond_value"), QString("Value MAY 2019: $59.53  Interest: $34.53  Yield: 2.56 %"));
        QCOMPARE(text("bond_maturity"), QString("Final maturity: MAR 2015"));
        QCOMPARE(text("bond_note"), QString("No longer earns interest since MAR 2015: cash it or reinvest."));
        QCOMPARE(text("file_total"),
                 QString("Total MAY 2019: $7,284.99  7 bonds;  DEC 2026 by the fixed rates: $51.04  1 bond"));
        for (const char *name : {"bond_value", "bond_maturity", "bond_note", "file_total"}) {
            QVERIFY2(label(name)->isVisible(), name);
            // A screen reader says the value, not only the label's name.
            QCOMPARE(label(name)->accessibleDescription(), label(name)->text());
        }
        QCOMPARE(label("bond_note")->palette().color(QPalette::Active, QPalette::WindowText),
                 QColor(0, 255, 0));
        QCOMPARE(h->msg1(), QString(view::msg::file_shown));
        const QMap<QString, QRect> stopped = places();

        // A bond that still earns: no note, and nothing moves.
        select("C100000003EE");
        QCOMPARE(text("bond_value"), QString("Value MAY 2019: $95.02  Interest: $45.02  Yield: 2.90 %"));
        QCOMPARE(text("bond_maturity"), QString("Next accrual: JAN 2027  Final maturity: JAN 2027"));
        QCOMPARE(text("bond_note"), QString());
        QCOMPARE(places(), stopped);
        select("L100000008EE");
        QCOMPARE(text("bond_value"), QString("Value DEC 2026: $51.04  Interest: $26.04  Yield: 3.60 %"));
        QCOMPARE(places(), stopped);
        // Nor did opening the file move what the idle window shows.
        for (auto it = idle.begin(); it != idle.end(); ++it)
            QVERIFY2(stopped.value(it.key()) == it.value(), qPrintable(it.key()));
    }

    void hidden_while_a_bond_is_entered_and_after_closing()
    {
        h->open_file("FAMILY.BND");
        const QMap<QString, QRect> shown = places();
        h->click("add_bond");
        QCOMPARE(h->window->mode(), QString("ADD"));
        QVERIFY(!label("bond_value")->isVisible());
        QVERIFY(!label("bond_note")->isVisible());
        QVERIFY(label("file_total")->isVisible());
        QCOMPARE(places(), shown);
        QVERIFY(h->msg1().startsWith("ADD Mode."));
        h->click("cancel_update");
        QVERIFY(label("bond_value")->isVisible());
        h->click("cancel_update"); // C&LOSE FILE
        QVERIFY(!label("file_total")->isVisible());
        QVERIFY(!label("bond_value")->isVisible());
        QCOMPARE(h->msg1(), QString(view::msg::idle));
    }

    void a_sale_updates_the_total()
    {
        h->open_file("FAMILY.BND");
        h->click("sell_bond"); // L100000001EE, $59.53
        QVERIFY(label("bond_value")->isVisible());
        h->type_into("sell_month", "5");
        h->type_into("sell_year", "2019");
        h->tab_out("sell_year");
        h->click("update_file");
        QCOMPARE(h->window->mode(), QString("   "));
        QCOMPARE(text("file_total"),
                 QString("Total MAY 2019: $7,225.46  6 bonds;  DEC 2026 by the fixed rates: $51.04  1 bond"));
        // The sold bond stays listed ("Show All"), its sell data in place of a value.
        QCOMPARE(h->current_entry(), QString("L100000001EE"));
        QCOMPARE(text("bond_value"), QString());
        QCOMPARE(text("bond_maturity"), QString("Final maturity: MAR 2015"));
    }
};

QTEST_MAIN(TestGlanceWindow)
#include "test_glance_window.moc"
