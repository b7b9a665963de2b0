#pragma once

// The fixed rates window: the rates of one kind at a time, chosen in rate_kind (the fixed
// rates of Series EE bonds issued from May 2005, the fixed rates of Series I bonds, the
// semiannual inflation rates of Series I bonds), by period, where each came from, and the
// user's own rates, saved to eevault.rts.

#include "core/program.h"
#include "platform/qt_form_window.h"
#include "platform/services.h"
#include "tables/fixed_rates_edit.h"

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ee {

class RatesWindow : public platform::FormWindow {
    Q_OBJECT
public:
    RatesWindow(Program &program, platform::Services &services, QWidget *parent = nullptr);

    const FixedRatesEdit &edit() const { return edit_; }

signals:
    // eevault.rts was written: whoever values bonds from the rates reads them again.
    void rates_saved();

protected:
    void reject() override;    // Esc and the window's close box ask as Exit does
    void activated() override; // the captions in the label colour

private:
    void fill_list();
    void apply_state();
    void on_kind();
    void propose(IssuePeriod p);
    void on_add();
    void on_remove();
    void on_save();
    void on_exit();
    void message(const std::string &text, bool beep = false);

    Program &program_;
    platform::Services &services_;
    FixedRatesEdit edit_;
    QComboBox *kind_ = nullptr;
    QLabel *explanation_ = nullptr;
    QLabel *month_caption_ = nullptr;
    QTableWidget *list_ = nullptr;
    QComboBox *month_ = nullptr;
    QLineEdit *year_ = nullptr;
    QLineEdit *rate_ = nullptr;
    QLineEdit *extension_ = nullptr;
    QPushButton *add_ = nullptr;
    QPushButton *remove_ = nullptr;
    QPushButton *save_ = nullptr;
    QLabel *auditmsg_ = nullptr;
    std::vector<QLabel *> labels_;
};

} // namespace ee
