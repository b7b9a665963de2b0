#pragma once

// ImportWindow, the import of bonds: the input file chosen from this system's directories, the import
// into the open bond file with its pauses, and the counts at the end.

#include "core/program.h"
#include "exchange/file_choice.h"
#include "exchange/import_run.h"
#include "platform/qt_form_window.h"
#include "platform/services.h"

#include <filesystem>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace ee {

class ImportWindow : public platform::FormWindow {
    Q_OBJECT
public:
    // The drive list offers the mounted removable media of services.media.
    ImportWindow(Program &program, platform::Services &services, QWidget *parent = nullptr);
    ~ImportWindow() override;

    // True once a bond was added: the main window redraws its bond list after the window closes.
    bool bonds_added() const { return bonds_added_; }
    const exchange::ImportRun &run() const { return *run_; }
    // The directory Dir1 and File1 show.
    const std::filesystem::path &current_dir() const { return listing_.dir; }
    // Shows a directory in Dir1 and File1, as choosing it there does; false (and "Device
    // unavailable") when it cannot be read.
    bool show_directory(const std::filesystem::path &dir);
    // The lines the import reads between two looks at the window.
    static constexpr std::size_t kLinesPerSlice = 400;

signals:
    // Emitted when the window closes after bonds were added.
    void bonds_changed();

public slots:
    void reject() override; // closing the window any way clicks Cancel_update

protected:
    void activated() override { apply_label_colour(); }

private:
    void start(); // the window's load
    void build();
    void apply_label_colour();
    void set_message(const QString &text);
    void on_drive(int index);
    void on_dir(int row);
    void on_file(int row);
    void on_reselect();
    void show_selected_message();
    void on_import();
    void on_continue(bool nonstop);
    void on_cancel();
    void run_slice();
    void show_progress();
    void lock_choice(bool locked);

    Program &program_;
    platform::Services &services_;
    std::unique_ptr<exchange::ImportRun> run_;
    exchange::DirListing listing_;
    std::vector<std::filesystem::path> places_;
    int drive_index_ = 0;
    bool no_target_file_ = true;
    bool bonds_added_ = false;
    bool running_ = false;
    bool closing_ = false;

    QComboBox *drive1_ = nullptr;
    QListWidget *dir1_ = nullptr;
    QListWidget *file1_ = nullptr;
    QLineEdit *import_from_ = nullptr;
    QLineEdit *import_to_ = nullptr;
    QLineEdit *line_in_ = nullptr;
    QPlainTextEdit *msg2_ = nullptr;
    QPlainTextEdit *text1_ = nullptr;
    QLabel *text12_ = nullptr;
    QLabel *text13_ = nullptr;
    QPushButton *import_ = nullptr;
    QPushButton *non_stop_ = nullptr;
    QPushButton *continue_ = nullptr;
    QPushButton *close1_ = nullptr;
    QComboBox *date_order_ = nullptr;
    QComboBox *series_ = nullptr; // import_series: the series of bonds whose input names none
    QPushButton *cancel_update_ = nullptr;
    QLabel *f1_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QTimer *timer_ = nullptr;
};

} // namespace ee
