#pragma once

// A program directory in a temporary folder and the main window on it, driven through
// its controls the way a user would, with the platform doubles answering for the desktop.

#include "core/program.h"
#include "main_window/main_window.h"
#include "platform/testing/test_services.h"
#include "tests/support/builders.h"
#include "tests/support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ee::test {

// A record for the window tests: unsold unless a sale is given.
inline BondRecord bond(std::string serial, int denom, int month, int year, int sell_month = 0,
                       int sell_year = 0, float price = 0, float interest = 0)
{
    return sold(bond_record(std::move(serial), denom, month, year), sell_month, sell_year, price, interest);
}

class Harness {
public:
    Harness() : dir_path(dir.path()), program(dir_path) {}

    std::filesystem::path path(const std::string &name) const { return dir_path / name; }

    // Builds the window and runs its start-up, until the window has made the controls of a
    // bond file it makes once it has shown.
    bool start()
    {
        bool ok = start_unshown();
        if (ok) {
            window->show();
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window.get());
            (void)QTest::qWaitFor([this] { return list() != nullptr; });
            // The layout of the new controls, which may lay the body out anew for its width.
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
        }
        return ok;
    }

    // Builds the window and runs its start-up, leaving the window unshown.
    bool start_unshown()
    {
        window = std::make_unique<MainWindow>(program, services_);
        return window->start();
    }

    template <class T = QWidget> T *find(const char *name) const
    {
        return window->findChild<T *>(QString::fromLatin1(name));
    }
    QAction *action(const char *name) const { return find<QAction>(name); }
    // The list box ee1_serial, read and driven through its model as a user sees its rows.
    QListView *list() const { return find<QListView>("ee1_serial"); }
    int list_count() const { return list()->model()->rowCount(); }
    int current_row() const
    {
        const QModelIndex i = list()->currentIndex();
        return i.isValid() ? i.row() : -1;
    }
    QString current_entry() const { return list()->currentIndex().data().toString(); }
    // Makes row current and selected, as a click or the arrow keys do.
    void select_row(int row) { list()->setCurrentIndex(list()->model()->index(row, 0)); }
    // The first row showing text, or -1.
    int row_of(const QString &text) const
    {
        const QStringList entries = list_entries();
        return static_cast<int>(entries.indexOf(text));
    }
    QString msg1() const { return find<QPlainTextEdit>("msg1")->toPlainText(); }
    QLineEdit *line(const char *name) const { return find<QLineEdit>(name); }
    QPushButton *button(const char *name) const { return find<QPushButton>(name); }
    QRadioButton *radio(const QString &name) const { return window->findChild<QRadioButton *>(name); }

    QStringList list_entries() const
    {
        QStringList out;
        for (int i = 0; i < list_count(); ++i)
            out << list()->model()->index(i, 0).data().toString();
        return out;
    }

    void double_click_entry(const QString &text)
    {
        const int row = row_of(text);
        QVERIFY2(row >= 0, qPrintable("no entry " + text));
        select_row(row);
        // The list was just shown: let its layout settle so the entry has its place.
        QCoreApplication::processEvents();
        const QModelIndex entry = list()->model()->index(row, 0);
        list()->scrollTo(entry);
        QRect r = list()->visualRect(entry);
        QVERIFY2(r.isValid(), "the entry has no place in the list");
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, r.center());
    }

    // "&Open Bonds", then a double click on the file's entry.
    void open_file(const QString &name)
    {
        action("ee1_open_bonds")->trigger();
        double_click_entry(name);
    }

    void click(const char *name) { QTest::mouseClick(button(name), Qt::LeftButton); }

    void type_into(const char *name, const QString &text)
    {
        QLineEdit *e = line(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }

    // Leaves a box the way a user does, with Tab.
    void tab_out(const char *name) { QTest::keyClick(line(name), Qt::Key_Tab); }

    int checked_id(const char *prefix, int count) const
    {
        for (int i = 0; i < count; ++i) {
            auto *rb = radio(QString("%1_%2").arg(prefix).arg(i));
            if (rb && rb->isChecked())
                return i;
        }
        return -1;
    }

    platform::ScriptedDialogs &dialogs() { return services.dialogs; }
    platform::RecordingHelp &help() { return services.help; }
    platform::ScriptedWindows &windows() { return services.windows; }

    TempDir dir{"eevault-window-"};
    std::filesystem::path dir_path;
    Program program;
    platform::TestServices services;
    std::unique_ptr<MainWindow> window;

private:
    platform::Services services_ = services.services();
};

} // namespace ee::test
