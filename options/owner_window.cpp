/*
 * Puts an OwnerEditor on the screen and holds no field rules of its own. User input goes to the
 * editor, apply() copies the editor's screen values into the widgets, and answer() then gives the
 * beep or moves the focus as the editor asked. That order matters, because apply() may enable the
 * very field that is to get the focus, and a disabled one would not take it. The program's owner
 * table is replaced only after the editor has saved or has read the file again.
 */
#include "options/owner_window.h"

#include "core/owners.h"
#include "options/window_support.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ee {

using namespace options;
using platform::Icon;

// The editor gets its own copy of the program's owners. build() must precede apply(), which uses
// the widgets it creates.
OwnerWindow::OwnerWindow(Program &program, platform::Services &services, QWidget *parent)
    : FormDialog("owner", "EEVAULT Owner Information", services.help, parent), p_(program), s_(services),
      editor_(program.owners)
{
    build();
    apply();
}

// Creates and connects the widgets but leaves their values and most enabled states to apply(), so
// the editor's screen stays the one source for both.
void OwnerWindow::build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(8);
    // Coloured captions are also made bold and remembered in captions_, the list that activated()
    // recolours.
    auto caption = [&](const char *name, const char *text, bool coloured) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        if (coloured) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
            captions_.push_back(l);
        }
        return l;
    };
    const int char_px = fontMetrics().averageCharWidth();
    // Files the new box in fields_ under its OwnerField value. It has to be called for every field
    // before apply() or field_of() runs, as both walk the whole array.
    auto field = [&](OwnerField f, QWidget *parent, int chars) {
        auto *e = new QLineEdit(parent);
        e->setObjectName(kOwnerFieldControls[static_cast<std::size_t>(f)]);
        // The short fixed fields keep their size; the long texts take the room there is.
        if (chars < 20)
            e->setFixedWidth(char_px * chars + 16);
        else
            e->setMinimumWidth(char_px * chars + 16);
        // Lets eventFilter() see the focus leave the field, which is when the editor's left()
        // check runs.
        e->installEventFilter(this);
        // textEdited is emitted for the user's typing but not for setText(), so the texts apply()
        // writes do not come back as edits.
        connect(e, &QLineEdit::textEdited, this, [this, f](const QString &text) {
            FieldReply r = editor_.changed(f, from_qt(text));
            apply();
            answer(r, false);
        });
        fields_[static_cast<std::size_t>(f)] = e;
        return e;
    };

    outer->addWidget(caption("Label1", "OWNER INFORMATION", true));

    auto *form = new QGridLayout;
    form->setHorizontalSpacing(8);
    form->addWidget(caption("Label2", "Name", false), 0, 0);
    form->addWidget(field(OwnerField::Name, this, 35), 0, 1, 1, 5);
    form->addWidget(caption("Label3", "SSN", false), 1, 0);
    form->addWidget(field(OwnerField::Ssn, this, 12), 1, 1, Qt::AlignLeft);
    form->addWidget(caption("Label4", "Address", false), 2, 0);
    form->addWidget(field(OwnerField::Address, this, 35), 2, 1, 1, 5);
    form->addWidget(caption("Label5", "City", false), 3, 0);
    form->addWidget(field(OwnerField::City, this, 20), 3, 1);
    form->addWidget(caption("Label6", "State", false), 3, 2);
    form->addWidget(field(OwnerField::State, this, 3), 3, 3);
    form->addWidget(caption("Label7", "ZIP", false), 3, 4);
    form->addWidget(field(OwnerField::Zip, this, 10), 3, 5);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(5, 0);
    outer->addLayout(form);

    outer->addWidget(caption("Label8", "Co-owner or Beneficiary", true));
    auto *second = new QGroupBox(this);
    second->setObjectName("owner_second_box");
    auto *second_grid = new QGridLayout(second);
    owner_co_owner1_ = new QRadioButton("Co-owner", second);
    owner_co_owner1_->setObjectName("owner_co_owner1");
    owner_ben1_ = new QRadioButton("Beneficiary", second);
    owner_ben1_->setObjectName("owner_ben1");
    kind_ = new QButtonGroup(this);
    // The button ids must stay equal to the numbers apply() passes to select_option.
    kind_->addButton(owner_co_owner1_, 1);
    kind_->addButton(owner_ben1_, 2);
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(owner_co_owner1_);
    kinds->addWidget(owner_ben1_);
    kinds->addStretch(1);
    second_grid->addLayout(kinds, 0, 0, 1, 2);
    second_grid->addWidget(new QLabel("Name", second), 1, 0);
    second_grid->addWidget(field(OwnerField::SecondName, second, 35), 1, 1);
    second_grid->addWidget(new QLabel("SSN", second), 2, 0);
    second_grid->addWidget(field(OwnerField::SecondSsn, second, 12), 2, 1, Qt::AlignLeft);
    second_grid->setColumnStretch(1, 1);
    outer->addWidget(second);
    // clicked, unlike toggled, is not emitted when code changes the selection, so apply() can set
    // the buttons without calling choose_kind() again.
    connect(owner_co_owner1_, &QRadioButton::clicked, this, [this] {
        editor_.choose_kind(true);
        apply();
    });
    connect(owner_ben1_, &QRadioButton::clicked, this, [this] {
        editor_.choose_kind(false);
        apply();
    });

    auto *counts = new QHBoxLayout;
    counts->addWidget(caption("Label9", "Total Records", true));
    owner_totrecs_ = new QLabel(this);
    owner_totrecs_->setObjectName("owner_totrecs");
    owner_totrecs_->setMinimumWidth(char_px * 4);
    counts->addWidget(owner_totrecs_);
    counts->addSpacing(24);
    counts->addWidget(caption("Label10", "Viewing Record", true));
    owner_viewing_ = new QLabel(this);
    owner_viewing_->setObjectName("owner_viewing");
    owner_viewing_->setMinimumWidth(char_px * 4);
    counts->addWidget(owner_viewing_);
    counts->addStretch(1);
    outer->addLayout(counts);

    auditmsg_ = new QLabel(this);
    auditmsg_->setObjectName("auditmsg");
    auditmsg_->setMinimumHeight(auditmsg_->fontMetrics().lineSpacing() + 4);
    // The label keeps its place in the layout while hidden, so the buttons below do not jump when
    // a message comes or goes.
    QSizePolicy keep = auditmsg_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    auditmsg_->setSizePolicy(keep);
    outer->addWidget(auditmsg_);

    auto *buttons = new QHBoxLayout;
    // Buttons stand from left to right in the order of these calls.
    auto button = [&](const char *name, const char *text, const char *tip) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        buttons->addWidget(b);
        return b;
    };
    next_ = button("nextbutton", "&NEXT", "Show the next owner");
    back_ = button("backbutton", "&BACK", "Show the owner before");
    add_ = button("addbutton", "&ADD", "Clear the fields for a new owner; SAVE adds it at the end");
    save_ =
        button("savebutton", "&SAVE", "Write the owners, with your changes, to the owner file eevault.own");
    cancel_ = button("cancelbutton", "CANCE&L", "Throw away every change since the last save");
    // Kept in a local variable because apply() does not touch it: EXIT stays usable in every state
    // of the editor.
    QPushButton *exit =
        button("exitbutton", "E&XIT", "Close the window; with changes not saved you are asked first");
    outer->addLayout(buttons);

    connect(next_, &QPushButton::clicked, this, [this] {
        editor_.next();
        apply();
    });
    connect(back_, &QPushButton::clicked, this, [this] {
        editor_.back();
        apply();
    });
    connect(add_, &QPushButton::clicked, this, [this] {
        FieldReply r = editor_.add();
        apply();
        answer(r, false);
    });
    connect(save_, &QPushButton::clicked, this, &OwnerWindow::save);
    connect(cancel_, &QPushButton::clicked, this, &OwnerWindow::cancel);
    connect(exit, &QPushButton::clicked, this, &OwnerWindow::reject);
}

// Copies the whole screen each time instead of tracking what changed, so any editor call can be
// followed by it. applying_ is set throughout because disabling the field that has the focus sends
// a FocusOut, which eventFilter() would otherwise take for the user leaving the field.
void OwnerWindow::apply()
{
    applying_ = true;
    const OwnerScreen &sc = editor_.screen();
    for (int i = 0; i < kOwnerFields; ++i) {
        QLineEdit *e = fields_[static_cast<std::size_t>(i)];
        const QString text = to_qt(sc.text[static_cast<std::size_t>(i)]);
        // setText() moves the cursor to the end, so writing back an unchanged text would throw the
        // cursor out of place while the user types in the middle of a field.
        if (e->text() != text)
            e->setText(text);
        e->setEnabled(sc.fields_enabled);
    }
    // Ids 1 and 2 are the kinds' codes; 0, neither, clears both.
    platform::select_option(kind_, sc.co_owner ? 1 : sc.beneficiary ? 2 : 0);
    owner_co_owner1_->setEnabled(sc.fields_enabled);
    owner_ben1_->setEnabled(sc.fields_enabled);
    owner_totrecs_->setText(to_qt(sc.totrecs));
    owner_viewing_->setText(to_qt(sc.viewing));
    next_->setEnabled(sc.next_enabled);
    back_->setEnabled(sc.back_enabled);
    add_->setEnabled(sc.add_enabled);
    save_->setEnabled(sc.save_enabled);
    cancel_->setEnabled(sc.cancel_enabled);
    auditmsg_->setText(to_qt(sc.auditmsg));
    auditmsg_->setVisible(sc.auditmsg_visible);
    applying_ = false;
}

// Call it after apply(), so that the field named in the reply already has its new enabled state.
// Without a focus request only the beep is given.
void OwnerWindow::answer(const FieldReply &r, bool later)
{
    if (r.beep)
        s_.dialogs.beep();
    if (!r.focus)
        return;
    // A guarded pointer, because the delayed call may run after the field has been destroyed; it
    // is then null and nothing happens.
    QPointer<QLineEdit> e = fields_[static_cast<std::size_t>(*r.focus)];
    // Focus taken back while another control is receiving it is given once that is over.
    if (later)
        QTimer::singleShot(0, this, [e] {
            if (e)
                e->setFocus();
        });
    else
        e->setFocus();
}

// Ends in one of three ways: a field is refused and gets the focus, the write fails and a message
// says why, or the saved table becomes the program's. The screen is refreshed before any of them
// is reported.
void OwnerWindow::save()
{
    // The editor decides whether to write at all; a refused field comes back as a reply with
    // nothing written.
    auto result = editor_.save([this](OwnerTable &t) { return p_.save_owner_table(t); });
    apply();
    if (result.reply.refused()) {
        answer(result.reply, false);
        return;
    }
    if (!result.status) {
        // Nothing was saved: the program keeps the owners as the file holds them and the
        // window stays pending with what the user entered.
        s_.dialogs.message(kTitle, "The owner file was not saved.\n\n" + result.status.message(), Icon::Stop);
        if (result.status.cause() == Cause::Changed) {
            // Another window saved its owners: those are shown now, the entries made here given up.
            (void)editor_.cancel(
                [this](OwnerTable &t) {
                    // Takes the program's table instead of reading the file. This reader cannot
                    // fail, which is why the result of cancel() is dropped.
                    t = p_.owners;
                    return Status::ok();
                },
                p_.owners);
            apply();
            emit owners_changed();
        }
        return;
    }
    if (result.saved) {
        // Taken from the editor after the save, so the program holds the table as the editor now
        // has it; listeners are told only once it is in place.
        p_.owners = editor_.owners();
        emit owners_changed();
    }
}

// Gives up the pending entries without asking first.
void OwnerWindow::cancel()
{
    const std::filesystem::path file = p_.path_of(kOwnerFileName);
    // The program's table goes along as the last saved one, for the editor to fall back on when
    // the file cannot be read.
    Status st = editor_.cancel([&file](OwnerTable &t) { return load_owner_file(file, t); }, p_.owners);
    apply();
    if (!st) {
        s_.dialogs.message(kTitle,
                           "The owner file could not be read again; the owners last saved are shown.\n\n" +
                               st.message(),
                           Icon::Stop);
        // Leaves p_.owners as it was, since the editor now shows that same table.
        return;
    }
    p_.owners = editor_.owners();
}

void OwnerWindow::reject()
{
    // With nothing pending the window closes without a question; otherwise answering no keeps it
    // open with the entries intact.
    if (editor_.pending() != Pending::None && !confirm_exit_without_saving(s_.dialogs))
        return;
    // Yes: the changes are dropped; the program's owner tables were never touched by them.
    FormDialog::reject();
}

// The result doubles as the OwnerField value, since fields_ is indexed by the enumerators; -1
// means the object is none of the field boxes.
int OwnerWindow::field_of(QObject *o) const
{
    for (int i = 0; i < kOwnerFields; ++i)
        if (fields_[static_cast<std::size_t>(i)] == o)
            return i;
    return -1;
}

// Only watches: the event is passed on in every case, so the line edit still does its own work on
// losing the focus.
bool OwnerWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && !applying_) {
        const int i = field_of(watched);
        // The cast holds because the event type was tested above.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus lent to a message box or a menu comes back; only a move within the window
        // leaves the field.
        if (i >= 0 && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            auto f = static_cast<OwnerField>(i);
            // The check gets the text as it stands in the box, and apply() then shows whatever the
            // editor made of it.
            FieldReply r = editor_.left(f, from_qt(fields_[static_cast<std::size_t>(i)]->text()));
            apply();
            // Delayed, because the control the user moved to is still receiving the focus at this
            // point; setting it at once could be undone by that move.
            answer(r, true);
        }
    }
    return FormDialog::eventFilter(watched, event);
}

void OwnerWindow::activated()
{
    // Reads the setting on each run, so a changed label colour reaches the captions without
    // rebuilding the window.
    for (QWidget *w : captions_)
        platform::set_text_colour(w, platform::qt_colour(p_.settings.label_color));
}

} // namespace ee
