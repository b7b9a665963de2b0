// Window places in the desktop settings, written to a temporary settings folder: what one
// run remembers, the next one recalls, and the program directory is left alone.

#include "platform/qt_window_places.h"
#include "tests/support/temp_dir.h"

#include <QSettings>
#include <QtTest>

#include <filesystem>

using namespace ee::platform;

class TestQtWindowPlaces : public QObject {
    Q_OBJECT

private slots:
    void remembered_in_one_run_recalled_in_the_next()
    {
        ee::test::TempDir config("eevault-config-");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(config.path()));
        const std::string state("\x01\xD9\xD0\xCB\x00\x03geometry", 14); // bytes of every value
        {
            QtWindowPlaces places;
            QVERIFY(!places.recall("ee1"));
            places.remember("ee1", state);
            places.remember("EE4", "other");
        }
        QtWindowPlaces next;
        QCOMPARE(next.recall("ee1"), std::optional<std::string>(state));
        QCOMPARE(next.recall("EE4"), std::optional<std::string>("other"));
        QVERIFY(!next.recall("ee2"));
        QVERIFY(std::filesystem::exists(config.path() / "EeVault" / "eevault.conf"));
    }
};

QTEST_MAIN(TestQtWindowPlaces)
#include "test_qt_window_places.moc"
