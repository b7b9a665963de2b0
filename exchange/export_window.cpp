/*
 * Edits an export form through widgets and writes the export file from it. The form data, not the
 * widgets, is the state: handlers change form_, directly or through the export form functions, and
 * most then call refresh(), which copies form_ back into the controls. The constructor builds the
 * controls first, then fills form_ from defaults and the settings file, and shows it last. An
 * export checks form_, makes the text once and tries to write it until a file is written or the
 * user gives up. Saving turns form_ into a settings record and writes that, apart from any export.
 */
#include "exchange/export_window.h"

#include "core/file_io.h"
#include "exchange/export_settings.h"
#include "exchange/export_writer.h"
#include "platform/help.h"
#include "platform/qt_controls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ee {

using namespace exchange;
using platform::to_qt;

namespace {

// Object names in Field order: build() uses one index for the name, the caption, the check box and
// its sequence label, so a reordering here would give a box another field's name.
constexpr const char *kFieldNames[kFieldCount] = {"check_serial", "check_month",    "check_denom",
                                                  "check_value",  "check_interest", "check_date"};

// An option of a group; its id there is the value it selects, so a value that no option
// has (None) shows none selected.
template <class E>
QRadioButton *option(QButtonGroup *group, E value, const char *name, const char *text, QWidget *parent)
{
    // The enum value becomes the button id, so SortKey::Month gets id 2 and the idClicked handlers
    // can cast the id straight back. The values passed must not be -1, which Qt takes as a request
    // to choose an id itself.
    auto *r = new QRadioButton(text, parent);
    r->setObjectName(name);
    group->addButton(r, static_cast<int>(value));
    return r;
}

} // namespace

ExportWindow::ExportWindow(Program &program, platform::Services &services, QWidget *parent)
    : FormWindow("export", "EEVAULT EXPORT", services.help, help_topic::export_bonds, parent),
      program_(program), services_(services)
{
    // The context is a copy taken once. Presets, month clicks and the export check all use it, so
    // they agree on the period and on whether a bond file is open for as long as the window lives.
    ctx_ = ExportContext{program_.bond_file_open(), program_.today, program_.period, program_.dir,
                         program_.bond_file_name};
    // The order matters from here: collect_layout_controls() and refresh() dereference the widgets
    // that build() creates.
    build();
    collect_layout_controls();

    form_ = fresh_export_form(ctx_);
    // Three outcomes: an error, no settings because the file is absent or empty, or a record. With
    // no settings neither branch below runs and the fresh form stands.
    auto stored = open_export_settings(program_.path_of(kExportSettingsFileName));
    if (!stored) {
        // A damaged file is left as it is until the user saves: the window opens fresh.
        form_.status = stored.message();
    } else if (stored->has_value()) {
        // The record goes over the fresh form, which must therefore be filled first.
        apply_export_settings(form_, **stored, ctx_);
    }
    refresh();
    apply_label_colour();
}

void ExportWindow::build()
{
    // Labels made here are also entered in coloured_, which is how apply_label_colour() finds
    // them. A label created directly, such as intercaption_, is not recoloured there.
    auto label = [this](const char *name, const char *text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        coloured_.push_back(l);
        return l;
    };
    auto *label11 = label("Label11", "Interface");
    interfaces_ = new QComboBox(this);
    interfaces_->setObjectName("interfaces");
    interfaces_->setToolTip("The program the export file is for; Custom lets you choose every field");
    // Entries go in the order of the Interface enum, so the list index is the interface index:
    // entry 3 is QIF Prices. The click handler and refresh() both pass it on unconverted.
    for (const char *name : kInterfaceNames)
        interfaces_->addItem(name);
    intercaption_ = new QLabel(this);
    intercaption_->setObjectName("intercaption");
    intercaption_->setWordWrap(true);
    // Room for three lines is held even when the caption is shorter, so a change of interface
    // moves the rows below less.
    intercaption_->setMinimumHeight(fontMetrics().lineSpacing() * 3);
    intercaption_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *label3 = label("Label3", "Fields and their order");
    auto *field_box = new QGroupBox(this);
    auto *field_grid = new QGridLayout(field_box);
    for (int i = 0; i < kFieldCount; ++i) {
        auto *seq = new QLabel(this);
        seq->setObjectName(QString("seq%1").arg(i + 1));
        seq->setMinimumWidth(fontMetrics().horizontalAdvance("00"));
        seq->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        coloured_.push_back(seq);
        seq_[static_cast<std::size_t>(i)] = seq;
        auto *box = new QCheckBox(kFieldCaptions[static_cast<std::size_t>(i)], field_box);
        box->setObjectName(kFieldNames[i]);
        fields_[static_cast<std::size_t>(i)] = box;
        field_grid->addWidget(seq, i, 0);
        field_grid->addWidget(box, i, 1);
        // clicked comes from the user's action and not from setChecked(), so refresh() can set the
        // boxes without running this handler again. With toggled, each refresh could renumber the
        // fields.
        connect(box, &QCheckBox::clicked, this, [this, i](bool on) {
            select_field(form_, i, on);
            refresh();
        });
    }
    field_grid->setRowStretch(kFieldCount, 1);

    auto *label5 = label("Label5", "Sort by");
    auto *sort_box = new QGroupBox(this);
    auto *sort_layout = new QGridLayout(sort_box);
    // Sort keys and directions share one parent box. Without separate groups Qt would treat all
    // five radio buttons as one exclusive set, and choosing Descending would deselect the sort
    // key.
    sort_group_ = new QButtonGroup(this);
    direction_group_ = new QButtonGroup(this);
    sort_layout->addWidget(option(sort_group_, SortKey::Serial, "sort_serial", "Serial Number", sort_box), 0,
                           0);
    sort_layout->addWidget(option(sort_group_, SortKey::Month, "sort_month", "Issue Mon/Year", sort_box), 1,
                           0);
    sort_layout->addWidget(option(sort_group_, SortKey::Denom, "sort_denom", "Denomination", sort_box), 2, 0);
    sort_layout->addWidget(option(direction_group_, Direction::Ascending, "sort_asc", "Ascending", sort_box),
                           0, 1);
    sort_layout->addWidget(
        option(direction_group_, Direction::Descending, "sort_des", "Descending", sort_box), 1, 1);
    connect(sort_group_, &QButtonGroup::idClicked, this, [this](int id) {
        select_sort(form_, static_cast<SortKey>(id));
        refresh();
    });
    connect(direction_group_, &QButtonGroup::idClicked, this, [this](int id) {
        form_.direction = static_cast<Direction>(id);
        refresh();
    });

    auto *label2 = label("Label2", "Delimiter");
    auto *del_box = new QGroupBox(this);
    auto *del_layout = new QVBoxLayout(del_box);
    delimiter_group_ = new QButtonGroup(this);
    del_layout->addWidget(option(delimiter_group_, Delimiter::Spaces, "del1", "Spaces", del_box));
    del_layout->addWidget(option(delimiter_group_, Delimiter::Tabs, "del2", "Tabs", del_box));
    del_layout->addWidget(option(delimiter_group_, Delimiter::Commas, "del3", "Commas", del_box));
    connect(delimiter_group_, &QButtonGroup::idClicked, this, [this](int id) {
        form_.delimiter = static_cast<Delimiter>(id);
        refresh();
    });

    symbolbox_ = new QCheckBox(this);
    symbolbox_->setObjectName("symbolbox");
    symbolbox_->setToolTip("Key each line by the Quicken symbol EEyyyymm (issue year and month) instead of "
                           "the serial number");
    // The whole form is refreshed because the click can change more than this box: its own
    // caption, the share box and the price text all depend on the symbol choice.
    connect(symbolbox_, &QCheckBox::clicked, this, [this](bool on) {
        set_symbol(form_, on);
        refresh();
    });
    spec1_ = new QCheckBox("Share values", this);
    spec1_->setObjectName("spec1");
    spec1_->setToolTip("Write the value of one $50 share of each bond instead of the bond's own value");
    // Sets form_.share directly. refresh() disables this box for keyed prices, where the shown
    // value comes from the key instead.
    connect(spec1_, &QCheckBox::clicked, this, [this](bool on) {
        form_.share = on;
        refresh();
    });

    auto *label8 = label("Label8", "Redemption months");
    auto *month_box = new QGroupBox(this);
    auto *month_grid = new QGridLayout(month_box);
    for (int k = 0; k < 6; ++k) {
        auto *m = new QCheckBox(to_qt(month_caption(program_.period, k)), month_box);
        m->setObjectName(QString("check_month%1").arg(k + 1));
        months_[static_cast<std::size_t>(k)] = m;
        // Fills downwards, three months to a column: k = 4 lands in row 1, column 1.
        month_grid->addWidget(m, k % 3, k / 3);
        connect(m, &QCheckBox::clicked, this, [this, k](bool on) {
            set_month(form_, k, on, ctx_);
            refresh();
        });
    }

    auto *label4 = label("Label4", "Date");
    date_box_ = new QLineEdit(this);
    date_box_->setObjectName("date_box");
    date_box_->setToolTip("The date the Date field writes, month first: mm/dd/yy or mm/dd/yyyy");
    // textEdited is not sent for setText(), so filling the box from form_ does not come back here.
    // The text is stored as typed, unparsed, which lets a half-typed date stand while the user is
    // still editing.
    connect(date_box_, &QLineEdit::textEdited, this,
            [this](const QString &t) { form_.date_text = t.toStdString(); });
    auto *label10 = label("Label10", "Export file");
    file_box_ = new QLineEdit(this);
    file_box_->setObjectName("file_box");
    file_box_->setToolTip("The file the export writes, in the program directory unless you name a folder");
    connect(file_box_, &QLineEdit::textEdited, this,
            [this](const QString &t) { form_.file_name = t.toStdString(); });

    exportbutton_ = new QPushButton("&EXPORT", this);
    exportbutton_->setObjectName("exportbutton");
    exportbutton_->setToolTip("Write the export file with the choices shown");
    auto *savebutton = new QPushButton("&Save Settings", this);
    savebutton->setObjectName("savebutton");
    savebutton->setToolTip("Keep these choices for the next export (eevault.us1)");
    auto *clearbutton = new QPushButton("&Clear", this);
    clearbutton->setObjectName("clearbutton");
    clearbutton->setToolTip("Clear the fields checked, to choose them again");
    auto *command1 = new QPushButton("E&XIT", this);
    command1->setObjectName("Command1");
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in the date or
    // file box would then press one of them.
    for (QPushButton *b : {exportbutton_, savebutton, clearbutton, command1})
        b->setAutoDefault(false);
    connect(exportbutton_, &QPushButton::clicked, this, &ExportWindow::export_file);
    connect(savebutton, &QPushButton::clicked, this, &ExportWindow::save_settings);
    connect(clearbutton, &QPushButton::clicked, this, [this] {
        clear_fields(form_);
        refresh();
    });
    // Nothing is saved on this path; choices reach the settings file through save_settings().
    connect(command1, &QPushButton::clicked, this, &QDialog::accept);

    label13_ = label("Label13", "");
    label13_->setWordWrap(true);
    f1_ = help_picture(fontMetrics().height() * 2);

    // activated is sent for a user's choice even when the entry is already current, so picking the
    // same interface again puts its presets back. It is not sent for the setCurrentIndex() call in
    // refresh().
    connect(interfaces_, &QComboBox::activated, this, [this](int index) {
        choose_interface(form_, index, ctx_);
        refresh();
    });

    auto *grid = new QGridLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(label11);
    top->addWidget(interfaces_, 1);
    top->addWidget(f1_);
    grid->addLayout(top, 0, 0, 1, 3);
    grid->addWidget(intercaption_, 1, 0, 1, 3);
    grid->addWidget(label3, 2, 0);
    // The field box spans rows 3 to 5, beside the sort box, the month label and the month box in
    // the middle column.
    grid->addWidget(field_box, 3, 0, 3, 1);
    grid->addWidget(label5, 2, 1);
    grid->addWidget(sort_box, 3, 1);
    grid->addWidget(label2, 2, 2);
    grid->addWidget(del_box, 3, 2);
    // What a price stands for: a $50 unit of an issue month, or one bond.
    price_unit_ = new QLabel(this);
    price_unit_->setObjectName("price_unit");
    price_unit_->setWordWrap(true);
    auto *options = new QVBoxLayout;
    options->addWidget(symbolbox_);
    options->addWidget(spec1_);
    options->addWidget(price_unit_);
    options->addStretch();
    grid->addLayout(options, 4, 2, 2, 1);
    grid->addWidget(label8, 4, 1);
    grid->addWidget(month_box, 5, 1);
    auto *names = new QGridLayout;
    names->addWidget(label4, 0, 0);
    names->addWidget(date_box_, 0, 1);
    names->addWidget(label10, 1, 0);
    names->addWidget(file_box_, 1, 1);
    grid->addLayout(names, 6, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(exportbutton_);
    buttons->addWidget(savebutton);
    buttons->addWidget(clearbutton);
    buttons->addStretch();
    buttons->addWidget(command1);
    grid->addLayout(buttons, 7, 0, 1, 3);
    grid->addWidget(label13_, 8, 0, 1, 3);
}

// Lists the controls refresh() switches off for an interface with a fixed layout. spec1_ is left
// out because it has a further condition of its own; the interface list, the file name and the
// buttons are left out because they still apply to such an interface.
void ExportWindow::collect_layout_controls()
{
    // Starting empty keeps a repeated call from listing a control twice.
    layout_controls_.clear();
    for (QCheckBox *c : fields_)
        layout_controls_.push_back(c);
    for (QButtonGroup *g : {sort_group_, direction_group_, delimiter_group_})
        for (QAbstractButton *b : g->buttons())
            layout_controls_.push_back(b);
    for (QCheckBox *m : months_)
        layout_controls_.push_back(m);
    layout_controls_.push_back(symbolbox_);
    layout_controls_.push_back(date_box_);
}

// Copies one way, from form_ to the controls. Any new choice kept in form_ needs a line here, or
// the window will go on showing the old one.
void ExportWindow::refresh()
{
    interfaces_->setCurrentIndex(form_.interface_index);
    intercaption_->setText(to_qt(form_.intercaption));
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        fields_[i]->setChecked(form_.field[i]);
        // Position 0 means the field has no place in the order and shows as an empty label, not as
        // "0".
        seq_[i]->setText(form_.seq[i] == 0 ? QString() : QString::number(form_.seq[i]));
    }
    platform::select_option(sort_group_, static_cast<int>(form_.sort));
    platform::select_option(direction_group_, static_cast<int>(form_.direction));
    platform::select_option(delimiter_group_, static_cast<int>(form_.delimiter));
    symbolbox_->setChecked(form_.symbol);
    symbolbox_->setText(to_qt(symbol_caption(form_.symbol)));
    // Shows the effective setting, which for keyed prices can differ from the stored form_.share.
    spec1_->setChecked(share_values(form_));
    price_unit_->setText(to_qt(price_unit_text(form_)));
    for (std::size_t k = 0; k < 6; ++k)
        months_[k]->setChecked(form_.month[k]);
    // A GBonds inventory's layout is GBonds's: the choices that shape a line are off for it.
    const bool layout = lays_out_fields(form_.interface_index);
    for (QWidget *w : layout_controls_)
        w->setEnabled(layout);
    // For keyed prices the key decides what a price is; the share box only shows it.
    spec1_->setEnabled(layout && !keyed_prices(form_.interface_index));
    // setText() moves the cursor to the end and drops the undo history, so the box is left alone
    // when it already holds the text.
    if (date_box_->text().toStdString() != form_.date_text)
        date_box_->setText(to_qt(form_.date_text));
    if (file_box_->text().toStdString() != form_.file_name)
        file_box_->setText(to_qt(form_.file_name));
    exportbutton_->setEnabled(form_.export_enabled);
    label13_->setText(to_qt(form_.status));
}

// Used while an export is running, when control has not returned to the event loop: repaint()
// draws the label at once, where an ordinary update would wait until the work was over. Storing
// the text in form_ as well keeps a later refresh() from bringing back an older status.
void ExportWindow::set_status(const std::string &text)
{
    form_.status = text;
    label13_->setText(to_qt(text));
    label13_->repaint();
}

void ExportWindow::export_file()
{
    // A refused export ends before any text is made or file touched, with the reason in the status
    // label.
    if (auto refusal = export_refusal(form_, ctx_.bond_file_open)) {
        set_status(*refusal);
        services_.dialogs.beep();
        return;
    }
    bool written = false;
    std::string refused; // an amount the file cannot hold
    {
        // The enclosing block ends the life of busy before the closing status and message are
        // shown.
        platform::BusyCursor busy(services_.dialogs);
        // The text is made once, ahead of the loop, so a retry under another name writes the same
        // content without sorting and formatting again. The callback puts each progress text in
        // the status label.
        const auto text =
            export_text(form_,
                        ExportSource{program_.bonds, value_tables(program_), ctx_.bond_file_open,
                                     bond_file_title(program_.bond_file_name)},
                        [this](const char *s) { set_status(s); });
        if (!text)
            refused = text.message();
        // text does not change inside the loop: a failed one skips it altogether, and otherwise
        // the loop ends at one of the two breaks.
        while (text) {
            const std::filesystem::path target = export_path(form_, program_.dir);
            // This check must come before the write, since the target may be one of the program's
            // own files. Its refusal takes the same route as a failed write: the user sees the
            // reason and may give another name.
            Status st = program_.refuse_own_file(target, "The export file");
            if (st)
                st = write_export_file(target, text.value());
            if (st) {
                written = true;
                break;
            }
            auto answer =
                services_.dialogs.input(open_error_prompt(st.message()), export_msg::title, form_.file_name);
            // Cancelling and confirming an empty name both give up, leaving written false.
            if (!answer || answer->empty())
                break;
            // The new name stays in the form, so the next pass builds its path from it and a later
            // Save Settings records it. The box is set by hand because refresh() is not called
            // here.
            form_.file_name = *answer;
            file_box_->setText(to_qt(form_.file_name));
        }
    }
    // Two ways lead here. If the text could not be made, refused holds the reason and is shown; if
    // the user gave up at the prompt, the reason was already shown there and the status is just
    // cleared.
    if (!written) {
        set_status("");
        if (!refused.empty())
            services_.dialogs.message(export_msg::title, refused, platform::Icon::Stop);
        return;
    }
    set_status(export_msg::created);
    services_.dialogs.beep();
}

void ExportWindow::save_settings()
{
    // The record is kept in a variable because its date is needed again after the write.
    ExportSettings s = export_settings_of(form_);
    ReplaceOptions opt;
    opt.wrap = program_.wrap_files;
    auto st = save_export_settings(program_.path_of(kExportSettingsFileName), s, opt);
    if (!st) {
        services_.dialogs.message(export_msg::title, st.message(), platform::Icon::Stop);
        return;
    }
    // Done only after a successful write, so that stored_date matches the file. If "05/01/96" is
    // saved and the box is then changed to "abc", the next save keeps the day number of May 1,
    // 1996.
    form_.stored_date = s.date;
}

// Covers the labels build() entered in coloured_, the six sequence numbers among them, so it has
// to run after build().
void ExportWindow::apply_label_colour()
{
    for (QLabel *l : coloured_)
        platform::set_text_colour(l, platform::qt_colour(program_.settings.label_color),
                                  platform::TextLooks::All);
}

} // namespace ee
