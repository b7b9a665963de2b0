#pragma once

// The backup window backup: the program's files copied into a directory (a USB stick, a
// memory card, any folder), the last backup date, and the choice to end the program after.

#include "core/program.h"
#include "exchange/backup.h"
#include "platform/qt_form_window.h"
#include "platform/services.h"

#include <utility>

class QComboBox;
class QLabel;
class QRadioButton;

namespace ee {

class BackupWindow : public platform::FormWindow {
    Q_OBJECT
public:
    // Offers the removable media of services.media; Browse asks services.files.
    BackupWindow(Program &program, platform::Services &services, QWidget *parent = nullptr);
    ~BackupWindow() override;

    // The installed program the "data and program files" choice copies; found at start.
    void set_program_files(exchange::ProgramFiles pf) { program_files_ = std::move(pf); }
    // True when the user chose OK after a successful backup: the main window ends the program.
    bool end_program_requested() const { return end_program_; }

    void backup(); // okbutton

protected:
    void activated() override; // the destination in the label colour
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start();
    void browse();

    Program &program_;
    platform::Services &services_;
    exchange::ProgramFiles program_files_;
    bool end_program_ = false;

    QComboBox *combo1_ = nullptr;
    QRadioButton *data_only_ = nullptr;
    QRadioButton *all_data_ = nullptr;
    QLabel *label6_ = nullptr;
    QLabel *f1_ = nullptr;
};

} // namespace ee
