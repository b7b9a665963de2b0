#include "main_window/main_window.h"

#include "core/money.h"
#include "core/shared.h"
#include "core/text.h"
#include "main_window/bond_files.h"
#include "main_window/welcome_window.h"
#include "reports/report_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

namespace ee {

namespace {

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string ss(const QString &s)
{
    return s.toStdString();
}

const char *const kTitle = "EEVAULT";
const char *const kInvalidNameMessage =
    "Invalid file name. Please enter a valid DOS file name and hit ENTER.";
const char *const kDefaultNotFound = "Default bond file set on User Options panel not found.  Please reset.";

// A settings colour is 0x00BBGGRR.
QColor colour_of(std::uint32_t v)
{
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

// The label colour marks the chosen option; the disabled look is left to the style, so a
// locked frame still reads as locked.
void set_text_colour(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            pal.setColor(g, r, c);
    w->setPalette(pal);
}

void reset_text_colour(QWidget *w)
{
    QWidget *parent = w->parentWidget();
    QPalette base = parent ? parent->palette() : QApplication::palette();
    QPalette pal = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            pal.setColor(g, r, base.color(g, r));
    w->setPalette(pal);
}

std::int64_t file_size(const Program &p)
{
    if (p.bond_file)
        if (auto sz = p.bond_file->size())
            return *sz;
    return 0;
}

} // namespace

MainWindow::MainWindow(Program &program, platform::Services &services, QWidget *parent)
    : QMainWindow(parent), p_(program), s_(services)
{
    setObjectName("ee1");
    setWindowTitle(kTitle);
    ui_.setup(this);
    build_year_options();
    connect_controls();
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    resize(1240, 740);
}

MainWindow::~MainWindow() = default;

void MainWindow::connect_controls()
{
    using view::Mode;
    connect(ui_.f1, &QToolButton::clicked, this, &MainWindow::show_help_for_window);
    connect(ui_.ee1_serial, &QListWidget::currentRowChanged, this, [this](int) { on_list_clicked(); });
    connect(ui_.show_group, &QButtonGroup::idClicked, this, &MainWindow::on_view_option);
    for (QButtonGroup *g : {ui_.denom, ui_.year, ui_.month})
        connect(g, &QButtonGroup::idClicked, this, [this, g](int) { on_choice_clicked(g); });
    connect(ui_.add_bond, &QPushButton::clicked, this, [this] { start_mode(Mode::Add); });
    connect(ui_.change_bond, &QPushButton::clicked, this, [this] { start_mode(Mode::Change); });
    connect(ui_.delete_bond, &QPushButton::clicked, this, [this] { start_mode(Mode::Delete); });
    connect(ui_.sell_bond, &QPushButton::clicked, this, [this] { start_mode(Mode::Sell); });
    connect(ui_.update_file, &QPushButton::clicked, this, &MainWindow::on_update_file);
    connect(ui_.cancel_update, &QPushButton::clicked, this, &MainWindow::on_cancel_update);
    connect(ui_.owner_box, &QComboBox::activated, this, [this](int) { ui_.enter_serial->setFocus(); });
    connect(ui_.timer2, &QTimer::timeout, this, &MainWindow::on_default_file_timer);

    connect(ui_.open_bonds, &QAction::triggered, this, &MainWindow::open_bonds);
    connect(ui_.backup, &QAction::triggered, this, &MainWindow::on_backup);
    connect(ui_.exit, &QAction::triggered, this, &QWidget::close);
    connect(ui_.reports, &QAction::triggered, this, &MainWindow::on_reports);
    connect(ui_.assign_owners, &QAction::triggered, this, &MainWindow::on_assign_owners);
    connect(ui_.help, &QAction::triggered, this, [this] { s_.help.show(help_topic::contents); });
    connect(ui_.about, &QAction::triggered, this, &MainWindow::on_about);
}

void MainWindow::build_year_options()
{
    ui_.build_year_options(p_.last_offered_year);
    for (QRadioButton *rb : ui_.year_options)
        rb->installEventFilter(this);
}

bool MainWindow::start()
{
    startup::Input in;
    in.printer_available = s_.printer.available();
    in.today = s_.clock.today();
    startup::Outcome o;
    {
        platform::BusyCursor busy(s_.dialogs);
        o = startup::run(p_, in);
        build_year_options(); // 1980 to last_offered_year
        show_unsold_only_ = true;
        file_has_no_bonds_ = true;
        setWindowTitle(kTitle);
        if (!o.must_end) {
            show_period_banner();
            show_messages(o.messages);
            to_idle();
            apply_label_colour();
        }
    }
    if (o.must_end) {
        show_messages(o.messages);
        return false;
    }
    if (o.open_default_file)
        ui_.timer2->start();
    return true;
}

void MainWindow::show_messages(const std::vector<startup::Message> &messages)
{
    for (const startup::Message &m : messages)
        s_.dialogs.message(m.title, m.text, m.icon);
}

void MainWindow::show_period_banner()
{
    PeriodBanner b = period_banner(p_.period);
    // Month and year line up under each other in a column of their own.
    auto line = [](const BannerLine &l) {
        return QString("<tr><td>%1</td><td width=\"12\"></td><td>%2,&nbsp;%3</td></tr>")
            .arg(qs(l.words).toHtmlEscaped(), qs(l.month).toHtmlEscaped())
            .arg(l.year);
    };
    ui_.picture1->setText(
        QString("<table cellspacing=\"0\" cellpadding=\"1\"><tr><td colspan=\"3\"><b>%1</b></td></tr>")
            .arg(qs(b.title).toHtmlEscaped()) +
        line(b.start) + line(b.end) + "</table>");
    auto lines = period_banner_text(p_.period);
    ui_.picture1->setAccessibleDescription(qs(lines[0]) + "\n" + qs(lines[1]) + "\n" + qs(lines[2]));
    ui_.picture1->setVisible(true);
    ui_.picture1->repaint();
}

void MainWindow::apply_label_colour()
{
    QColor c = colour_of(p_.settings.label_color);
    for (QWidget *w : std::initializer_list<QWidget *>{ui_.label1, ui_.label2, ui_.label3, ui_.label4,
                                                       ui_.label5, ui_.owner_title, ui_.owner_msg, ui_.msg1})
        set_text_colour(w, c);
}

void MainWindow::set_msg1(const QString &text)
{
    ui_.msg1->setPlainText(text);
}

void MainWindow::enter(view::Mode mode)
{
    mode_ = mode;
    apply_state(view::window_state(mode_, state_inputs()), true);
}

void MainWindow::refresh_state()
{
    apply_state(view::window_state(mode_, state_inputs()), false);
}

void MainWindow::apply_state(const view::WindowState &state, bool entering)
{
    for (std::size_t i = 0; i < view::kControlCount; ++i) {
        const auto c = static_cast<view::Control>(i);
        if (QWidget *w = ui_.widget(c)) {
            w->setVisible(state[c].visible);
            w->setEnabled(state[c].enabled);
        } else if (QAction *a = ui_.action(c)) {
            a->setEnabled(state[c].enabled);
        }
    }
    ui_.label4->setText(qs(state.label4));
    ui_.enter_serial->setAccessibleName(qs(state.serial_name));
    ui_.ee1_serial->setAccessibleName(qs(state.list_name));
    ui_.update_file->setText(qs(state.update_caption));
    ui_.cancel_update->setText(qs(state.cancel_caption));
    for (QLineEdit *e : {ui_.sell_month, ui_.sell_year, ui_.sell_price})
        e->setReadOnly(!state.sell_editable);
    if (!entering)
        return;
    set_msg1(qs(state.message));
    switch (state.focus) {
    case view::Focus::None:
        break;
    case view::Focus::BondList:
        ui_.ee1_serial->setFocus();
        break;
    case view::Focus::EnterSerial:
        ui_.enter_serial->setFocus();
        break;
    case view::Focus::AddBond:
        ui_.add_bond->setFocus();
        break;
    case view::Focus::UpdateFile:
        ui_.update_file->setFocus();
        break;
    case view::Focus::SellMonth:
        ui_.sell_month->setFocus();
        break;
    }
}

bool MainWindow::sold_bond_shown() const
{
    int i = p_.bonds.bond_current;
    return !show_unsold_only_ && i >= 0 && i < p_.bonds.size() && p_.bonds[i].sold();
}

view::StateInputs MainWindow::state_inputs() const
{
    return {p_.settings.owner_info == 1, sold_bond_shown()};
}

void MainWindow::to_idle()
{
    {
        QSignalBlocker quiet(ui_.ee1_serial);
        ui_.ee1_serial->clear();
    }
    listed_ = {};
    show_unsold_only_ = true;
    enter(view::Mode::Idle);
}

void MainWindow::open_bonds()
{
    if (!ui_.open_bonds->isEnabled())
        return;
    {
        QSignalBlocker quiet(ui_.ee1_serial);
        ui_.ee1_serial->clear();
        for (const std::string &name : files::file_list_entries(p_.dir))
            ui_.ee1_serial->addItem(qs(name));
        ui_.ee1_serial->setCurrentRow(0);
    }
    enter(view::Mode::ChoosingFile);
}

void MainWindow::choose_entry()
{
    if (mode_ != view::Mode::ChoosingFile)
        return;
    QListWidgetItem *item = ui_.ee1_serial->currentItem();
    if (!item)
        return;
    QString name = item->text();
    {
        QSignalBlocker quiet(ui_.ee1_serial);
        ui_.ee1_serial->clear();
    }
    if (name == files::kNewFileEntry) {
        ui_.enter_serial->clear();
        enter(view::Mode::TypingName);
        return;
    }
    chosen_name_ = ss(name);
    open_chosen(false);
}

void MainWindow::add_file()
{
    if (mode_ != view::Mode::TypingName)
        return;
    std::string typed = ss(ui_.enter_serial->text());
    files::NameCheck check = files::check_new_name(typed);
    if (check != files::NameCheck::Ok) {
        ui_.enter_serial->setText(qs(upper(typed)));
        set_msg1(kInvalidNameMessage);
        ui_.enter_serial->setFocus();
        ui_.enter_serial->selectAll();
        if (check == files::NameCheck::BadCharacter)
            s_.dialogs.beep();
        return;
    }
    chosen_name_ = files::new_file_name(typed);
    open_chosen(true);
}

void MainWindow::open_chosen(bool typed_name)
{
    Status st = p_.open_bond_file(chosen_name_);
    if (!st) {
        if (typed_name) {
            // The system would not take the name: the same message as the character check.
            ui_.enter_serial->setText(ui_.enter_serial->text().toUpper());
            set_msg1(kInvalidNameMessage);
            ui_.enter_serial->setFocus();
            ui_.enter_serial->selectAll();
            return;
        }
        // A listed file that cannot be opened: the attempt is abandoned.
        s_.dialogs.message(kTitle, st.message(), platform::Icon::Stop);
        cancel_choice();
        return;
    }
    ui_.file_box->setText(qs("File=" + p_.bond_file_name));
    files::OpenedFile opened = files::settle_after_open(p_.bonds, show_unsold_only_, file_size(p_));
    show_unsold_only_ = opened.show_unsold_only;
    file_has_no_bonds_ = opened.file_has_no_bonds;
    redraw();
}

void MainWindow::cancel_choice()
{
    to_idle();
}

void MainWindow::close_file()
{
    to_idle();
    ui_.file_box->clear();
    p_.close_bond_file();
    ui_.enter_serial->clear();
}

void MainWindow::set_view_option()
{
    QSignalBlocker quiet(ui_.show_group);
    (show_unsold_only_ ? ui_.show_mode1 : ui_.show_mode2)->setChecked(true);
}

void MainWindow::redraw()
{
    view::ListedBonds lb =
        view::list_bonds(p_.bonds, show_unsold_only_, file_has_no_bonds_, select_first_listed_);
    select_first_listed_ = lb.select_first_listed;
    set_view_option();
    {
        QSignalBlocker quiet(ui_.ee1_serial);
        ui_.ee1_serial->clear();
        if (!lb.no_bonds) {
            for (int i : lb.listed)
                ui_.ee1_serial->addItem(qs(view::list_text(p_.bonds[i])));
        }
    }
    if (lb.no_bonds) {
        listed_ = {};
        ui_.enter_serial->clear();
        select_option(ui_.denom, 0);
        select_option(ui_.year, 0);
        select_option(ui_.month, 0);
        for (QButtonGroup *g : {ui_.denom, ui_.year, ui_.month})
            colour_options(g);
        enter(view::Mode::NoBonds);
        return;
    }
    p_.bonds.bond_current = lb.current;
    listed_ = lb;
    show_current_bond();
    enter(view::Mode::FileShown);
}

void MainWindow::show_current_bond()
{
    int i = p_.bonds.bond_current;
    if (i < 0 || i >= p_.bonds.size())
        return;
    const Bond &b = p_.bonds[i];
    {
        QSignalBlocker quiet(ui_.ee1_serial);
        ui_.ee1_serial->setCurrentRow(listed_.current_row());
    }
    ui_.enter_serial->setText(qs(b.serial));
    select_bond_options(b);
    if (sold_bond_shown())
        show_sell_data(b);
}

void MainWindow::show_sell_data(const Bond &b)
{
    ui_.sell_month->setText(QString::number(b.sell_month));
    ui_.sell_year->setText(QString::number(b.sell_year));
    ui_.sell_buy_price->setText(qs(format_dollars_cents(purchase_price_cents(b.denom))));
    ui_.sell_price->setText(qs(format_dollars_cents(cents_of(b.sell_price))));
    ui_.sell_interest->setText(qs(format_dollars_cents(cents_of(b.sell_interest))));
}

// setChecked emits no click, so the click handlers only ever see the user's clicks.
void MainWindow::select_option(QButtonGroup *group, int id)
{
    QAbstractButton *b = group->button(id);
    if (b) {
        b->setChecked(true);
        return;
    }
    group->setExclusive(false);
    for (QAbstractButton *x : group->buttons())
        x->setChecked(false);
    group->setExclusive(true);
}

void MainWindow::colour_options(QButtonGroup *group)
{
    QColor c = colour_of(p_.settings.label_color);
    for (QAbstractButton *b : group->buttons()) {
        if (b->isChecked())
            set_text_colour(b, c);
        else
            reset_text_colour(b);
    }
}

void MainWindow::select_bond_options(const Bond &b)
{
    select_option(ui_.denom, denomination_option(b.denom));
    int y = b.issue_year - kFirstIssueYear;
    select_option(ui_.year, y >= 0 && y < static_cast<int>(ui_.year_options.size()) ? y : -1);
    select_option(ui_.month, b.issue_month - 1);
    for (QButtonGroup *g : {ui_.denom, ui_.year, ui_.month})
        colour_options(g);
}

void MainWindow::on_list_clicked()
{
    if (mode_ != view::Mode::FileShown)
        return;
    int row = ui_.ee1_serial->currentRow();
    if (row < 0 || row >= static_cast<int>(listed_.listed.size()))
        return;
    int i = listed_.listed[static_cast<std::size_t>(row)];
    p_.bonds.bond_current = i;
    listed_.current = i;
    const Bond &b = p_.bonds[i];
    select_bond_options(b);
    ui_.enter_serial->setText(qs(b.serial));
    if (sold_bond_shown())
        show_sell_data(b);
    refresh_state(); // the sell data show for a sold bond only
}

void MainWindow::on_view_option(int id)
{
    show_unsold_only_ = id == 0;
    select_first_listed_ = true;
    file_has_no_bonds_ = false;
    redraw();
}

void MainWindow::on_choice_clicked(QButtonGroup *group)
{
    colour_options(group);
    if (ui_.enter_serial->isVisible() && ui_.enter_serial->isEnabled())
        ui_.enter_serial->setFocus();
}

void MainWindow::on_update_file()
{
    if (view::is_choosing_file(mode_)) {
        add_file();
        return;
    }
    carry_out_mode();
}

void MainWindow::on_cancel_update()
{
    if (view::is_choosing_file(mode_)) {
        cancel_choice();
        return;
    }
    if (view::is_operation(mode_)) {
        file_has_no_bonds_ = file_size(p_) == 0;
        redraw();
        return;
    }
    if (p_.bond_file_open())
        close_file();
}

void MainWindow::on_default_file_timer()
{
    ui_.timer2->stop();
    open_bonds();
    if (!choosing_file())
        return;
    std::vector<std::string> entries;
    for (int i = 0; i < ui_.ee1_serial->count(); ++i)
        entries.push_back(ss(ui_.ee1_serial->item(i)->text()));
    // "New File" is an entry of the list, not a file: it is never the default file.
    if (!entries.empty())
        entries.pop_back();
    int row = files::find_default_entry(entries, p_.settings.default_bond_file);
    if (row < 0) {
        s_.dialogs.message(kTitle, kDefaultNotFound, platform::Icon::Information);
        return;
    }
    ui_.ee1_serial->setCurrentRow(row);
    choose_entry();
}

void MainWindow::on_reports()
{
    ReportWindow w(p_, s_, this);
    s_.windows.open_modal(w);
}

void MainWindow::on_about()
{
    WelcomeWindow w(this);
    s_.windows.open_modal(w);
}

void MainWindow::on_backup()
{
    if (p_.bond_file_open()) {
        s_.dialogs.message(kTitle, "Close open bond file before backup", platform::Icon::Stop);
        return;
    }
}

void MainWindow::on_assign_owners()
{
    if (p_.settings.owner_info != 1) {
        s_.dialogs.message(
            kTitle,
            "You must activate Owner Information on the User Options panel before requesting this "
            "function.",
            platform::Icon::Stop);
        return;
    }
    if (!p_.bond_file_open()) {
        s_.dialogs.message(kTitle, "Open bond file before requesting this function.", platform::Icon::Stop);
        return;
    }
    if (p_.bonds.bond_last < 0) {
        s_.dialogs.message(kTitle, "No bonds on this file.  Assign owners not available.",
                           platform::Icon::Stop);
        return;
    }
}

void MainWindow::show_help_for_window()
{
    if (p_.bond_file_open())
        s_.help.show(help_topic::main_window);
    else
        s_.help.show(help_topic::contents);
}

void MainWindow::start_mode(view::Mode mode)
{
    if ((mode_ != view::Mode::FileShown && mode_ != view::Mode::NoBonds) || !p_.bond_file_open())
        return;
    if (mode == view::Mode::Sell) {
        std::string why;
        if (!maint::sell_allowed(p_, why)) {
            set_msg1(qs(why));
            s_.dialogs.beep();
            return;
        }
    }
    set_view_option();
    switch (mode) {
    case view::Mode::Add: {
        ui_.enter_serial->clear();
        maint::AddPreset preset = maint::add_preset(p_);
        if (preset.advance) {
            select_option(ui_.month, preset.issue_month - 1);
            int y = preset.issue_year - kFirstIssueYear;
            select_option(ui_.year, y >= 0 && y < static_cast<int>(ui_.year_options.size()) ? y : -1);
            select_option(ui_.denom, denomination_option(preset.denom));
            for (QButtonGroup *g : {ui_.denom, ui_.year, ui_.month})
                colour_options(g);
        }
        ui_.owner_box->clear();
        for (int i = 0; i < p_.owners.owner_count(); ++i)
            ui_.owner_box->addItem(qs(trim_right(p_.owners.owner[static_cast<std::size_t>(i)].name)));
        ui_.owner_box->setCurrentIndex(maint::owner_selection(p_, last_owner_index_));
        break;
    }
    case view::Mode::Change:
        ui_.enter_serial->setText(qs(trim_right(p_.bonds[p_.bonds.bond_current].serial)));
        break;
    case view::Mode::Sell:
        for (QLineEdit *e : {ui_.sell_month, ui_.sell_year, ui_.sell_price, ui_.sell_interest})
            e->clear();
        ui_.sell_buy_price->setText(qs(maint::purchase_price_text(p_)));
        break;
    default:
        break;
    }
    enter(mode);
}

maint::Entry MainWindow::read_entry() const
{
    maint::Entry e;
    e.serial = ss(ui_.enter_serial->text());
    const Bond *cur = nullptr;
    if (p_.bonds.bond_current >= 0 && p_.bonds.bond_current < p_.bonds.size())
        cur = &p_.bonds[p_.bonds.bond_current];
    int d = ui_.denom->checkedId();
    e.denom = d >= 0 ? kDenominations[static_cast<std::size_t>(d)] : (cur ? cur->denom : kDenominations[0]);
    int m = ui_.month->checkedId();
    e.issue_month = m >= 0 ? m + 1 : (cur ? cur->issue_month : 1);
    // A bond issued before 1980 shows no year option; its year stays as it is.
    int y = ui_.year->checkedId();
    e.issue_year = y >= 0 ? kFirstIssueYear + y : (cur ? cur->issue_year : kFirstIssueYear);
    e.sell_month = ss(ui_.sell_month->text());
    e.sell_year = ss(ui_.sell_year->text());
    e.sell_price = ss(ui_.sell_price->text());
    e.owner_index = ui_.owner_box->count() > 0 ? ui_.owner_box->currentIndex() : -1;
    return e;
}

void MainWindow::carry_out_mode()
{
    maint::Outcome o;
    switch (mode_) {
    case view::Mode::Add:
        o = maint::add_bond(p_, read_entry(), last_owner_index_);
        break;
    case view::Mode::Change:
        o = maint::change_bond(p_, read_entry());
        break;
    case view::Mode::Delete: {
        platform::Answer a = s_.dialogs.message("DELETE BOND RECORD", "Select YES to delete current bond",
                                                platform::Icon::Question, platform::Buttons::YesNo);
        if (a != platform::Answer::Yes) {
            redraw();
            return;
        }
        o = maint::delete_bond(p_);
        if (o.done)
            select_first_listed_ = true;
        break;
    }
    case view::Mode::Sell:
        o = maint::sell_bond(p_, read_entry());
        if (o.done)
            show_unsold_only_ = false;
        break;
    default:
        return;
    }
    if (o.done) {
        file_has_no_bonds_ = false;
        redraw();
    } else if (o.write_failed) {
        // Nothing was changed: the mode stays so the user can try again or cancel.
        s_.dialogs.message(kTitle, o.message, platform::Icon::Stop);
    } else {
        show_refusal(o);
    }
}

void MainWindow::show_refusal(const maint::Outcome &o)
{
    set_msg1(qs(o.message));
    focus_field(o.focus);
    if (o.beep)
        s_.dialogs.beep();
}

void MainWindow::focus_field(maint::Field f)
{
    QLineEdit *e = nullptr;
    switch (f) {
    case maint::Field::None:
        return;
    case maint::Field::Serial:
        e = ui_.enter_serial;
        break;
    case maint::Field::SellMonth:
        e = ui_.sell_month;
        break;
    case maint::Field::SellYear:
        e = ui_.sell_year;
        break;
    case maint::Field::SellPrice:
        e = ui_.sell_price;
        break;
    }
    // A box that is not visible or not enabled cannot take the focus; that is ignored.
    if (e->isVisible() && e->isEnabled()) {
        e->setFocus();
        e->selectAll();
    }
}

void MainWindow::sell_field_left(QObject *field)
{
    if ((mode_ != view::Mode::Sell && mode_ != view::Mode::Change) || ui_.sell_month->isReadOnly() ||
        !ui_.sell_picture->isVisible())
        return;
    if (field == ui_.sell_price) {
        ui_.sell_interest->setText(qs(maint::interest_for_price(p_, ss(ui_.sell_price->text()))));
        return;
    }
    maint::AutoSell a = maint::auto_sell_values(p_, ss(ui_.sell_month->text()), ss(ui_.sell_year->text()));
    if (!a.message.empty()) {
        set_msg1(qs(a.message));
        focus_field(a.focus);
        if (a.beep)
            s_.dialogs.beep();
        return;
    }
    if (a.clear) {
        ui_.sell_price->clear();
        ui_.sell_interest->clear();
    } else if (a.fill) {
        ui_.sell_price->setText(qs(a.price));
        ui_.sell_interest->setText(qs(a.interest));
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_F1) {
            show_help_for_window();
            return true;
        }
        bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && watched == ui_.enter_serial && mode_ == view::Mode::TypingName) {
            if (!ui_.enter_serial->text().isEmpty())
                ui_.update_file->click();
            return true; // swallowed, so that it does not beep
        }
        if (enter && watched == ui_.ee1_serial && choosing_file()) {
            choose_entry();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == ui_.ee1_serial->viewport() && choosing_file()) {
            auto *m = static_cast<QMouseEvent *>(event);
            QListWidgetItem *item = ui_.ee1_serial->itemAt(m->position().toPoint());
            if (item) {
                ui_.ee1_serial->setCurrentItem(item);
                choose_entry();
            }
            return true;
        }
        break;
    case QEvent::FocusIn:
        if (watched == ui_.sell_month || watched == ui_.sell_year) {
            auto *e = static_cast<QLineEdit *>(watched);
            QTimer::singleShot(0, e, [e] { e->selectAll(); });
        }
        break;
    case QEvent::FocusOut: {
        auto *f = static_cast<QFocusEvent *>(event);
        // Focus that goes to a message box or another window comes back; only a move
        // within the window is the user leaving the box.
        if (f->reason() == Qt::ActiveWindowFocusReason || f->reason() == Qt::PopupFocusReason)
            break;
        if (watched == ui_.sell_month || watched == ui_.sell_year || watched == ui_.sell_price)
            sell_field_left(watched);
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // Message boxes of an operation also deactivate the window; the options of an
        // operation in progress are the user's, so they are left alone then.
        if (p_.bond_file_open() && !view::is_operation(mode_) && p_.bonds.bond_current >= 0 &&
            p_.bonds.bond_current < p_.bonds.size())
            select_bond_options(p_.bonds[p_.bonds.bond_current]);
        apply_label_colour();
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // "E&xit": close the bond file and the table file; every update is already written.
    ui_.timer2->stop();
    p_.close_bond_file();
    p_.rate_file.reset();
    event->accept();
}

} // namespace ee
