#pragma once

// The export window export: the interface and its presets, the fields and their order, the
// sort, the delimiter and the months, the export file and the settings saved for next time.

#include "core/program.h"
#include "exchange/export_form.h"
#include "platform/qt_form_window.h"
#include "platform/services.h"

#include <array>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ee {

class ExportWindow : public platform::FormWindow {
    Q_OBJECT
public:
    // Reads eevault.us1 of the program directory (creating it empty when absent).
    ExportWindow(Program &program, platform::Services &services, QWidget *parent = nullptr);

    const exchange::ExportForm &form() const { return form_; }

    void export_file();   // exportbutton
    void save_settings(); // savebutton

protected:
    void activated() override { apply_label_colour(); }

private:
    void build();
    // Shows form_ in the controls; setting them emits none of the signals of the user's
    // choices, so it never runs again from within.
    void refresh();
    void collect_layout_controls();
    void apply_label_colour();
    void set_status(const std::string &text);

    Program &program_;
    platform::Services &services_;
    exchange::ExportContext ctx_;
    exchange::ExportForm form_;

    QComboBox *interfaces_ = nullptr;
    QLabel *intercaption_ = nullptr;
    std::array<QCheckBox *, exchange::kFieldCount> fields_{};
    std::array<QLabel *, exchange::kFieldCount> seq_{};
    QButtonGroup *sort_group_ = nullptr;
    QButtonGroup *direction_group_ = nullptr;
    QButtonGroup *delimiter_group_ = nullptr;
    QCheckBox *symbolbox_ = nullptr;
    QCheckBox *spec1_ = nullptr;
    QLabel *price_unit_ = nullptr;
    std::array<QCheckBox *, 6> months_{};
    std::vector<QWidget *> layout_controls_; // what shapes a line: off for a GBonds inventory
    QLineEdit *date_box_ = nullptr;
    QLineEdit *file_box_ = nullptr;
    QPushButton *exportbutton_ = nullptr;
    QLabel *label13_ = nullptr;
    QLabel *f1_ = nullptr;
    std::vector<QLabel *> coloured_;
};

} // namespace ee
