#pragma once

// OwnerWindow, the owner file: one owner record at a time, stepped through with NEXT and
// BACK, edited in place, new records added, saved to the owner file. Its controls carry
// their control names as objectNames; the buttons are nextbutton, backbutton, addbutton,
// savebutton, cancelbutton and exitbutton.

#include "core/program.h"
#include "options/owner_editor.h"
#include "platform/services.h"

#include "options/window_support.h"

#include <array>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ee {

class OwnerWindow : public options::FormDialog {
    Q_OBJECT

public:
    OwnerWindow(Program &program, platform::Services &services, QWidget *parent = nullptr);

    const options::OwnerEditor &editor() const { return editor_; }

public slots:
    void reject() override; // EXIT, Escape and closing the window: asks first when something is pending

signals:
    // The owner file was written and the program's owner tables are the ones saved.
    void owners_changed();

protected:
    void activated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void apply(); // shows the editor's screen
    void answer(const options::FieldReply &r, bool later);
    void save();
    void cancel();
    int field_of(QObject *o) const;

    Program &p_;
    platform::Services &s_;
    options::OwnerEditor editor_;
    bool applying_ = false;

    std::array<QLineEdit *, options::kOwnerFields> fields_{};
    QRadioButton *owner_co_owner1_ = nullptr;
    QRadioButton *owner_ben1_ = nullptr;
    QButtonGroup *kind_ = nullptr;
    QLabel *owner_totrecs_ = nullptr;
    QLabel *owner_viewing_ = nullptr;
    QLabel *auditmsg_ = nullptr;
    QPushButton *next_ = nullptr;
    QPushButton *back_ = nullptr;
    QPushButton *add_ = nullptr;
    QPushButton *save_ = nullptr;
    QPushButton *cancel_ = nullptr;
    std::vector<QWidget *> captions_; // the four captions in the label colour
};

} // namespace ee
