#pragma once

// UserOptionsWindow, the user options: edits the settings record and saves it to the settings
// file. Its controls carry their control names as objectNames; its switches are those of the
// settings table.

#include "core/program.h"
#include "options/user_options.h"
#include "platform/services.h"

#include "options/window_support.h"

#include <vector>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace ee {

class UserOptionsWindow : public options::FormDialog {
    Q_OBJECT

public:
    UserOptionsWindow(Program &program, platform::Services &services, QWidget *parent = nullptr);

    // The controls as values, as SAVE reads them.
    options::OptionsForm form() const;
    void save(); // savebutton

signals:
    // The settings record in memory changed: SAVE wrote it, or the owner information box
    // was ticked or unticked (that change holds at once, saved or not).
    void settings_changed();
    // SAVE wrote the settings file; the program uses the new settings from now on.
    void settings_saved();

protected:
    void activated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void fill(const options::OptionsForm &f);
    void on_owner_box();
    void on_label_colour(int index);
    void show_sample();
    void apply_label_colour(std::uint32_t bgr);
    std::uint32_t shown_label_colour() const;
    void refuse(const std::string &message, const std::string &focus);
    // A switch's control, and the other of its pair of radio buttons (null for a check box).
    QAbstractButton *control_of(const SettingInfo &row) const;
    QAbstractButton *control_off_of(const SettingInfo &row) const;

    Program &p_;
    const ColourLists colours_ = fill_colour_names();
    platform::Services &s_;
    bool filling_ = false;
    std::vector<std::string> bond_files_; // Combo5's entries as load_form made them

    QButtonGroup *sort_ = nullptr;
    QLineEdit *bond_report_filename_ = nullptr;
    QLineEdit *sold_bond_report_filename_ = nullptr;
    QComboBox *combo1_ = nullptr;
    QLineEdit *fontsizebox_ = nullptr;
    QAbstractButton *user_owner_opt_ = nullptr;
    QComboBox *combo2_ = nullptr;
    QComboBox *combo3_ = nullptr;
    QComboBox *combo4_ = nullptr;
    QComboBox *combo5_ = nullptr;
    QLabel *colorbox_ = nullptr;
    QLabel *auditmsg_ = nullptr;
    std::vector<QWidget *> labels_; // the captions that show the label colour
};

} // namespace ee
