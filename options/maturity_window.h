#pragma once

// MaturityWindow, the maturity panel: the guaranteed minimum rates and maturity periods of
// Series EE bonds by issue date, an explanation, and a worked example on request.

#include "core/program.h"
#include "platform/services.h"

#include "options/window_support.h"

class QLabel;
class QPushButton;

namespace ee {

class MaturityWindow : public options::FormDialog {
    Q_OBJECT

public:
    MaturityWindow(Program &program, platform::Services &services, QWidget *parent = nullptr);

    void show_example(); // a click on Picture2
    void exit_clicked(); // exitbutton: hides the example while it shows, else closes

protected:
    void activated() override;

private:
    Program &p_;
    QLabel *label1_ = nullptr;
    QLabel *label2_ = nullptr;
    QLabel *example_ = nullptr;
    QPushButton *exitbutton_ = nullptr;
};

} // namespace ee
