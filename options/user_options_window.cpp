/*
 * Builds the options window's controls, moves values between them and an OptionsForm, and saves
 * the result to the settings. The constructor runs build, then fill; save reads the controls back
 * with form and writes only when both checks pass. Switch controls are looked up by the object
 * names the settings table gives, so those names must match. filling_ is raised while code sets
 * the colour lists, because their signals fire for program changes as well as for the user's.
 * Choices wait for SAVE, except that the owner box changes the settings in memory at once.
 */
#include "options/user_options_window.h"

#include "core/text.h"

#include "options/window_support.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ee {

using namespace options;
using platform::Icon;

namespace {

const char *const kSampleText = "These colors represent the grid colors for the on-line reports.";

// The parent box matters: Qt makes radio buttons with the same parent exclude one another, so each
// pair needs a box of its own. The object name is what control_of and control_off_of search for.
QRadioButton *radio(QWidget *box, QVBoxLayout *layout, const char *name, const char *caption)
{
    auto *b = new QRadioButton(caption, box);
    b->setObjectName(name);
    layout->addWidget(b);
    return b;
}

} // namespace

// build has to come first, since fill writes into the controls it makes. bond_files_ keeps the
// real file names because Combo5 shows them through printable. The label colour is applied
// separately, as fill holds on_label_colour back.
UserOptionsWindow::UserOptionsWindow(Program &program, platform::Services &services, QWidget *parent)
    : FormDialog("useroptions", "EEVAULT OPTIONS", services.help, parent), p_(program), s_(services)
{
    build();

    const bool printer = p_.printer_available;
    const OptionsForm f = load_form(
        p_, printer, printer ? s_.printer.font_list() : std::vector<std::string>{}, bond_files_in(p_.dir));
    bond_files_ = f.bond_files;
    fill(f);
    apply_label_colour(p_.settings.label_color);
}

void UserOptionsWindow::build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(10);

    auto caption = [&](const char *name, const char *text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        labels_.push_back(l);
        return l;
    };
    auto group = [&](QGridLayout *grid, int col, const char *label_name, const char *label,
                     const char *box_name) {
        grid->addWidget(caption(label_name, label), 0, col);
        auto *box = new QGroupBox(this);
        box->setObjectName(box_name);
        box->setAccessibleName(label);
        grid->addWidget(box, 1, col);
        auto *v = new QVBoxLayout(box);
        return std::pair{box, v};
    };

    // The report options.
    auto *choices = new QGridLayout;
    choices->setHorizontalSpacing(12);
    auto [sort_box, sort_layout] = group(choices, 0, "Label1", "Report Sort Sequence", "sort_box");
    // The ids 0 to 3 are the values of OptionsForm::sort. fill looks a button up by id and form
    // reads the checked id back, so they must agree with load_form and check_save, where 3 means
    // owner.
    sort_ = new QButtonGroup(this);
    sort_->addButton(radio(sort_box, sort_layout, "report_date", "Date"), 0);
    sort_->addButton(radio(sort_box, sort_layout, "report_serial", "Serial number"), 1);
    sort_->addButton(radio(sort_box, sort_layout, "report_denom", "Denomination"), 2);
    sort_->addButton(radio(sort_box, sort_layout, "report_owner", "Owner"), 3);

    auto [dir_box, dir_layout] = group(choices, 1, "Label2", "Sort Direction", "direction_box");
    radio(dir_box, dir_layout, "report_asc", "Ascending");
    radio(dir_box, dir_layout, "report_des", "Descending");
    dir_layout->addStretch(1);

    auto [totals_box, totals_layout] =
        group(choices, 2, "Label3", "Totals: Price of Bonds Not in Table", "totals_box");
    totals_box->setToolTip("Whether report totals count the purchase price of bonds the redemption table "
                           "does not value yet.");
    radio(totals_box, totals_layout, "report_include", "Include");
    radio(totals_box, totals_layout, "report_include_no", "Do not include");
    totals_layout->addStretch(1);

    auto [price_box, price_layout] = group(choices, 3, "Label4", "Purchase Price Column", "price_box");
    price_box->setToolTip("Whether the bond report and the ASCII bond report show a purchase price column.");
    radio(price_box, price_layout, "price_include", "Include");
    radio(price_box, price_layout, "price_include_no", "Do not include");
    price_layout->addStretch(1);
    outer->addLayout(choices);

    // Files and the printer font.
    auto *files = new QGridLayout;
    files->setHorizontalSpacing(10);
    files->setColumnStretch(1, 1);
    auto line = [&](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    bond_report_filename_ = line("bond_report_filename");
    sold_bond_report_filename_ = line("sold_bond_report_filename");
    bond_report_filename_->setToolTip("The file proposed when you create an ASCII bond file");
    sold_bond_report_filename_->setToolTip("The file proposed when you create an ASCII sold file");
    files->addWidget(caption("Label5", "ASCII Bond Report File"), 0, 0);
    files->addWidget(bond_report_filename_, 0, 1, 1, 3);
    files->addWidget(caption("Label6", "ASCII Sold Bond Report File"), 1, 0);
    files->addWidget(sold_bond_report_filename_, 1, 1, 1, 3);

    combo1_ = new QComboBox(this);
    combo1_->setObjectName("Combo1");
    // A stored font the printer does not list stays as the box's text.
    combo1_->setEditable(true);
    combo1_->setInsertPolicy(QComboBox::NoInsert);
    fontsizebox_ = line("fontsizebox");
    fontsizebox_->setMaximumWidth(fontsizebox_->fontMetrics().horizontalAdvance("00000") + 16);
    combo1_->setToolTip("The font of the printed reports; a fixed-pitch font such as Courier keeps "
                        "the columns straight");
    fontsizebox_->setToolTip("The printed reports' font size in points; 8 fits the widest reports on a page");
    files->addWidget(caption("Label7", "Printer Font"), 2, 0);
    files->addWidget(combo1_, 2, 1);
    files->addWidget(caption("Label8", "Font Size"), 2, 2);
    files->addWidget(fontsizebox_, 2, 3);

    combo5_ = new QComboBox(this);
    combo5_->setObjectName("Combo5");
    files->addWidget(caption("Label9", "Default Bond File"), 3, 0);
    combo5_->setToolTip("The bond file that opens by itself when the program starts, or None");
    files->addWidget(combo5_, 3, 1);
    outer->addLayout(files);

    // Colours and the two switches.
    auto *lower = new QHBoxLayout;
    auto *colours = new QGridLayout;
    colours->setHorizontalSpacing(10);
    auto colour_combo = [&](const char *name) {
        auto *c = new QComboBox(this);
        c->setObjectName(name);
        // Items go in palette order, so a combo index can serve directly as the index into
        // colour_value in colour_or.
        for (const std::string &n : colours_.colour_name)
            c->addItem(to_qt(n));
        return c;
    };
    combo2_ = colour_combo("Combo2");
    combo3_ = colour_combo("Combo3");
    combo4_ = colour_combo("Combo4");
    colours->addWidget(caption("Label10", "Grid Background Color"), 0, 0);
    colours->addWidget(combo2_, 0, 1);
    colours->addWidget(caption("Label11", "Grid Text Color"), 1, 0);
    colours->addWidget(combo3_, 1, 1);
    colorbox_ = new QLabel(kSampleText, this);
    colorbox_->setObjectName("colorbox");
    colorbox_->setWordWrap(true);
    colorbox_->setAutoFillBackground(true);
    colorbox_->setFrameShape(QFrame::Box);
    colorbox_->setMargin(6);
    colours->addWidget(colorbox_, 0, 2, 2, 1);
    colours->setColumnStretch(2, 1);
    colours->addWidget(caption("Label12", "Label Color"), 2, 0);
    combo4_->setToolTip("The colour of the captions and messages in the windows");
    colours->addWidget(combo4_, 2, 1);
    lower->addLayout(colours, 3);

    // A check box for each switch that has one, its caption saying whether the switch is on.
    auto *switches = new QVBoxLayout;
    for (const SettingInfo *box_row : check_box_switches()) {
        const SettingInfo &row = *box_row;
        auto *box = new QCheckBox(this);
        box->setObjectName(row.control);
        if (row.tip)
            box->setToolTip(row.tip);
        switches->addWidget(box);
        // clicked fires for the user's clicks and for click(), but not for setChecked, so fill has
        // to set the captions itself.
        connect(box, &QCheckBox::clicked, this,
                [box, &row](bool ticked) { box->setText(to_qt(switch_caption(row, ticked))); });
    }
    switches->addStretch(1);
    // The owner box is one of those the loop has just made, so this lookup works only after it.
    // The row must keep its check box: the pointer is used on the next line without a test.
    user_owner_opt_ = control_of(setting_info(&Settings::owner_info));
    user_owner_opt_->installEventFilter(this);
    lower->addSpacing(16);
    lower->addLayout(switches, 1);
    outer->addLayout(lower);

    // The message line and the buttons.
    auto *bottom = new QHBoxLayout;
    auditmsg_ = new QLabel(this);
    auditmsg_->setObjectName("auditmsg");
    labels_.push_back(auditmsg_);
    bottom->addWidget(auditmsg_, 1);
    auto *f1 = new QToolButton(this);
    f1->setObjectName("F1");
    f1->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    f1->setIconSize(QSize(28, 28));
    f1->setAutoRaise(true);
    f1->setToolTip("Help (F1)");
    f1->setAccessibleName("Help");
    connect(f1, &QToolButton::clicked, this, [this] { s_.help.show(help_topic::options); });
    bottom->addWidget(f1);
    auto *savebutton = new QPushButton("&SAVE", this);
    savebutton->setObjectName("savebutton");
    auto *exitbutton = new QPushButton("E&XIT", this);
    exitbutton->setObjectName("exitbutton");
    bottom->addWidget(savebutton);
    bottom->addWidget(exitbutton);
    outer->addLayout(bottom);

    connect(savebutton, &QPushButton::clicked, this, &UserOptionsWindow::save);
    connect(exitbutton, &QPushButton::clicked, this, &QDialog::reject);
    // Qt calls slots in the order they were connected, so on_owner_box runs after the caption
    // handler from the loop, and its caption stands when a tick is refused.
    connect(user_owner_opt_, &QAbstractButton::clicked, this, &UserOptionsWindow::on_owner_box);
    // Connected only after the lists have their items: adding the first item to an empty combo box
    // changes its current index, and the handlers would then run before colorbox_ and the other
    // lists exist.
    connect(combo2_, &QComboBox::currentIndexChanged, this, &UserOptionsWindow::show_sample);
    connect(combo3_, &QComboBox::currentIndexChanged, this, &UserOptionsWindow::show_sample);
    connect(combo4_, &QComboBox::currentIndexChanged, this, &UserOptionsWindow::on_label_colour);
}

// filling_ holds the colour handlers back throughout. Otherwise a stored White label colour would
// be refused with a message while the window opens, and the sample would be redrawn from half-set
// lists.
void UserOptionsWindow::fill(const OptionsForm &f)
{
    filling_ = true;
    sort_->button(f.sort)->setChecked(true);
    for (const auto &[row, on] : f.switches.states) {
        const bool checked = checked_when(*row, on);
        // For a radio pair the button to be selected is the one that gets checked: Qt ignores
        // setChecked(false) on the checked button of an exclusive set, so unchecking one would not
        // select the other.
        if (QAbstractButton *other = control_off_of(*row)) {
            (checked ? control_of(*row) : other)->setChecked(true);
        } else if (QAbstractButton *box = control_of(*row)) {
            box->setChecked(checked);
            box->setText(to_qt(switch_caption(*row, checked)));
        }
    }
    bond_report_filename_->setText(to_qt(f.bond_report_filename));
    sold_bond_report_filename_->setText(to_qt(f.sold_bond_report_filename));

    combo1_->clear();
    for (const std::string &font : f.fonts)
        combo1_->addItem(to_qt(font));
    const int at = combo1_->findText(to_qt(f.font));
    if (at >= 0)
        combo1_->setCurrentIndex(at);
    // Adding items makes the first font current, so an unlisted font has to be written over the
    // edit text, or the box would show the first font of the list instead.
    combo1_->setEditText(at >= 0 ? combo1_->itemText(at) : to_qt(f.font));
    combo1_->setEnabled(f.font_enabled);
    fontsizebox_->setText(to_qt(f.font_size));
    // With no printer there is no size to choose: the box is locked as the font list is.
    fontsizebox_->setEnabled(f.font_enabled);

    combo2_->setCurrentIndex(f.back_colour);
    combo3_->setCurrentIndex(f.fore_colour);
    combo4_->setCurrentIndex(f.label_colour);
    combo5_->clear();
    for (const std::string &name : f.bond_files)
        combo5_->addItem(to_qt(printable(name)));
    combo5_->setCurrentIndex(f.default_file);
    filling_ = false;
    show_sample();
}

OptionsForm UserOptionsWindow::form() const
{
    OptionsForm f;
    f.sort = std::max(sort_->checkedId(), 0);
    // Only the main control of a radio pair is read, since the other button holds the opposite.
    // on_when applies the row's sense and so undoes checked_when in fill.
    for (auto &[row, on] : f.switches.states)
        if (QAbstractButton *b = control_of(*row))
            on = on_when(*row, b->isChecked());
    f.bond_report_filename = from_qt(bond_report_filename_->text());
    f.sold_bond_report_filename = from_qt(sold_bond_report_filename_->text());
    for (int i = 0; i < combo1_->count(); ++i)
        f.fonts.push_back(from_qt(combo1_->itemText(i)));
    f.font = from_qt(combo1_->currentText());
    // The enabled state of the font box carries "no printer" from fill to the checks of SAVE,
    // which then leave the font alone.
    f.font_enabled = combo1_->isEnabled();
    f.font_size = from_qt(fontsizebox_->text());
    f.back_colour = combo2_->currentIndex();
    f.fore_colour = combo3_->currentIndex();
    f.label_colour = combo4_->currentIndex();
    // The list comes from bond_files_, not from Combo5, whose texts went through printable. Both
    // have the same order, so the index fits either.
    f.bond_files = bond_files_;
    f.default_file = std::max(combo5_->currentIndex(), 0);
    return f;
}

// The box has already toggled when clicked arrives, so isChecked gives the state the user wants.
// With no owners a tick comes back as unticked. setChecked does not emit clicked, so correcting
// the box does not call this again.
void UserOptionsWindow::on_owner_box()
{
    const SettingInfo &row = setting_info(&Settings::owner_info);
    const OwnerTick t = tick_owner_info(user_owner_opt_->isChecked(), p_.owners.owner_count());
    user_owner_opt_->setChecked(t.ticked);
    user_owner_opt_->setText(to_qt(switch_caption(row, t.ticked)));
    const std::int16_t before = p_.settings.owner_info;
    // The switch holds in memory at once, whether or not the options are saved.
    set_switch(p_.settings, row, on_when(row, t.ticked));
    if (!t.message.empty())
        s_.dialogs.message(kTitle, t.message, Icon::Stop);
    if (p_.settings.owner_info != before)
        emit settings_changed();
}

void UserOptionsWindow::show_sample()
{
    if (filling_)
        return;
    QPalette pal = colorbox_->palette();
    pal.setColor(QPalette::Window, platform::qt_colour(colour_or(colours_, combo2_->currentIndex(),
                                                                 p_.settings.grid_back_color)));
    pal.setColor(QPalette::WindowText, platform::qt_colour(colour_or(colours_, combo3_->currentIndex(),
                                                                     p_.settings.grid_fore_color)));
    colorbox_->setPalette(pal);
}

std::uint32_t UserOptionsWindow::shown_label_colour() const
{
    return colour_or(colours_, combo4_->currentIndex(), p_.settings.label_color);
}

void UserOptionsWindow::on_label_colour(int index)
{
    if (filling_)
        return;
    // A refusal goes back to the stored colour, not to the last pick: with index 2 stored,
    // choosing 4 and then White (7) returns to 2.
    const LabelChoice c = choose_label_colour(index, colour_index(p_.settings.label_color));
    if (c.refused) {
        s_.dialogs.beep();
        s_.dialogs.message("Eevault", msg::white, Icon::Stop);
        // Setting the index emits the same signal again; filling_ makes that nested call return at
        // once.
        filling_ = true;
        combo4_->setCurrentIndex(c.index);
        filling_ = false;
        combo4_->setFocus();
    }
    // Read from the list again, because after a refusal index still holds White.
    apply_label_colour(shown_label_colour());
}

void UserOptionsWindow::apply_label_colour(std::uint32_t bgr)
{
    for (QWidget *w : labels_)
        platform::set_text_colour(w, platform::qt_colour(bgr));
}

// Gives null when the row has no control or no button has that name. findChild also searches
// nested children, so it reaches the radio buttons inside the group boxes.
QAbstractButton *UserOptionsWindow::control_of(const SettingInfo &row) const
{
    return row.control ? findChild<QAbstractButton *>(row.control) : nullptr;
}

QAbstractButton *UserOptionsWindow::control_off_of(const SettingInfo &row) const
{
    return row.control_off ? findChild<QAbstractButton *>(row.control_off) : nullptr;
}

void UserOptionsWindow::refuse(const std::string &message, const std::string &focus)
{
    s_.dialogs.beep();
    s_.dialogs.message(kTitle, message, Icon::Stop);
    if (auto *w = findChild<QWidget *>(to_qt(focus)))
        w->setFocus();
}

void UserOptionsWindow::save()
{
    auditmsg_->clear();
    const OptionsForm f = form();
    if (auto refusal = check_save(f)) {
        refuse(refusal->message, refusal->focus);
        return;
    }
    if (auto refusal = check_printer_font(f, s_.printer)) {
        refuse(refusal->message, refusal->focus);
        return;
    }
    // Only what the user changed goes onto the file as it is now: what another window saved
    // since it was read (a backup's date, another window's options) stays.
    const Settings before = p_.settings;
    // mine starts as a copy of before, so the two differ only where a control gives another value,
    // and that difference is what update_settings is asked to apply.
    const Settings mine = settings_from_form(f, before, colours_);
    if (Status st = p_.update_settings([&](Settings &s) { apply_changed_settings(s, before, mine); }); !st) {
        // Memory stays as the file is; the window keeps what the user entered.
        s_.dialogs.message(kTitle, "The options were not saved.\n\n" + st.message(), Icon::Stop);
        return;
    }
    // The stored names can differ from those typed, as "family.asc" is saved as "FAMILY.ASC", so
    // the boxes are refreshed from the settings.
    bond_report_filename_->setText(to_qt(p_.settings.bond_report_file));
    sold_bond_report_filename_->setText(to_qt(p_.settings.sold_report_file));
    auditmsg_->setText(kOptionsSaved);
    emit settings_changed();
    emit settings_saved();
}

void UserOptionsWindow::activated()
{
    // Uses the colour picked in Combo4 rather than the stored one, so a choice not saved yet stays
    // visible.
    apply_label_colour(shown_label_colour());
}

// Enter on the owner box is handled here because a Qt dialog otherwise takes it as a press of its
// default button. click() emits clicked, which setChecked would not, and so runs on_owner_box;
// returning true stops the key from going further.
bool UserOptionsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == user_owner_opt_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            user_owner_opt_->click();
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}

} // namespace ee
