/*
 * Builds the import dialog over a temporary folder and reads back its settings and the rows of its
 * file model, to see that a lower-case pattern also finds names in capitals. A second test gives
 * it folders that cannot be opened and expects the home folder instead.
 */
#include "platform/qt_file_chooser.h"

#include "tests/support/temp_dir.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QtTest>

using namespace ee;

class TestQtFileChooser : public QObject {
    Q_OBJECT

private slots:
    void lists_the_pattern_in_any_letter_case()
    {
        test::TempDir dir("eevault-chooser-");
        for (const char *name :
             {"SB199505.ASC", "sb199511.asc", "Sb199605.Asc", "notes.txt", "sb199505.asc.bak"})
            test::write_text(dir / name, "x");
        auto dlg = platform::make_file_dialog("Import Treasury File", dir.path(),
                                              {"Treasury savings bond value files", "*.asc"});
        QCOMPARE(dlg->windowTitle(), QString("Import Treasury File"));
        // Qt's own dialog is required here: a native one would not offer the QFileSystemModel
        // child that the test reads below.
        QVERIFY(dlg->testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(dlg->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(dlg->nameFilters().front(), QString("Treasury savings bond value files (*.asc)"));
        // Both paths are made canonical because the temporary folder may lie behind a symbolic
        // link, which would give one folder two spellings.
        QCOMPARE(QFileInfo(dlg->directory().absolutePath()).canonicalFilePath(),
                 QFileInfo(QString::fromStdString(dir.path().string())).canonicalFilePath());

        auto *model = dlg->findChild<QFileSystemModel *>();
        QVERIFY(model);
        dlg->show();
        const QModelIndex root = model->index(QString::fromStdString(dir.path().string()));
        // The model reads the folder in the background, so the count is awaited, not read once. Of
        // the five files three match; notes.txt and the name ending in .bak stay out.
        QTRY_COMPARE(model->rowCount(root), 3);
        QStringList names;
        for (int r = 0; r < model->rowCount(root); ++r)
            names << model->index(r, 0, root).data().toString();
        // The sort goes by character code, where capitals come before small letters: "SB", then
        // "Sb", then "sb".
        names.sort();
        QCOMPARE(names, QStringList({"SB199505.ASC", "Sb199605.Asc", "sb199511.asc"}));
        dlg->reject();
    }

    void starts_at_home_without_a_folder()
    {
        auto dlg = platform::make_file_dialog("Import", "", {"Value files", "*.asc"});
        QCOMPARE(dlg->directory().absolutePath(), QDir::homePath());
        // A folder that does not exist is treated like an empty path and is not shown as an empty
        // listing.
        auto gone = platform::make_file_dialog("Import", "/no/such/folder", {"Value files", "*.asc"});
        QCOMPARE(gone->directory().absolutePath(), QDir::homePath());
    }
};

QTEST_MAIN(TestQtFileChooser)
#include "test_qt_file_chooser.moc"
