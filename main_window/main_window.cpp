#include "main_window/main_window.h"

#include "core/bond_file.h"
#include "core/period_banner.h"
#include "core/text.h"
#include "main_window/bond_files.h"
#include "main_window/bond_list_ui.h"
#include "main_window/table_age.h"
#include "platform/help.h"
#include "platform/qt_controls.h"
#include "platform/qt_help_key.h"
#include "platform/window_geometry.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

namespace ee {

namespace {

using platform::from_qt;
using platform::to_qt;

using startup::kTitle;
const char *const kInvalidNameMessage =
    "Invalid file name. Please enter a valid bond file name (1 to 8 letters or digits) and hit ENTER.";
const char *const kDefaultNotFound = "Default bond file set on User Options panel not found.  Please reset.";

// The chosen option of a choice frame in colour c and at full contrast, locked frame or
// not, so the current bond reads at a glance; the other options look as their frame does.
void mark_chosen_option(QButtonGroup *group, const QColor &c)
{
    for (QAbstractButton *b : group->buttons()) {
        QWidget *frame = b->parentWidget();
        QPalette pal = frame ? frame->palette() : QApplication::palette();
        if (b->isChecked()) {
            for (int r = 0; r < QPalette::NColorRoles; ++r) {
                const auto role = static_cast<QPalette::ColorRole>(r);
                pal.setBrush(QPalette::Disabled, role, pal.brush(QPalette::Active, role));
            }
            for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
                    pal.setColor(g, r, c);
        }
        b->setPalette(pal);
    }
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
    connect_controls();
    new platform::HelpKey(this, [this] { show_help_for_window(); }); // F1 on any control
    ui_.scroll->viewport()->installEventFilter(this);                // the body follows the window's width
    resize(natural_size());
}

void MainWindow::build_body()
{
    if (ui_.body_built())
        return;
    ui_.build_body();
    build_year_options();
    connect_body();
    ui_.sell_picture->attach(p_, [this](const std::string &message, maint::Field box, bool beep) {
        show_refusal(message, box, beep);
    });
    // Enter in the file list and a double click on a file.
    ui_.ee1_serial->installEventFilter(this);
    ui_.ee1_serial->viewport()->installEventFilter(this);
    // The new controls as the window stands: the mode's state, the colours, the window's size.
    fit_body();
    fill_list({});
    apply_label_colour();
    colour_choices();
    refresh_state();
    // Once the new controls are shown, as their layout will have them.
    QTimer::singleShot(0, this, &MainWindow::fit_to_body);
}

void MainWindow::fit_body()
{
    const QMargins m = ui_.client->layout()->contentsMargins();
    ui_.fit_body(ui_.scroll->viewport()->width() - m.left() - m.right());
}

void MainWindow::fit_to_body()
{
    // The first place was made for the size the controls need; once they all exist, a window
    // the user has not moved or resized yet grows to that size if it is larger after all.
    if (!first_size_ || size() != *first_size_)
        return;
    first_size_.reset();
    if (natural_size().boundedTo(size()) != natural_size())
        place_on_screen();
}

QSize MainWindow::natural_size() const
{
    // The controls' own preferred size, and room enough that the year options, the list and
    // the status line do not crowd each other.
    QSize client = ui_.client->sizeHint().expandedTo(QSize(1240, 700));
    return QSize(client.width(), client.height() + menuBar()->sizeHint().height());
}

namespace {

platform::Box box_of(const QRect &r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

} // namespace

void MainWindow::place_on_screen()
{
    const QScreen *scr = screen();
    if (!scr)
        return;
    const platform::Box available = box_of(scr->availableGeometry());
    if (auto saved = s_.places.recall(objectName().toStdString())) {
        const QByteArray state(saved->data(), static_cast<qsizetype>(saved->size()));
        if (restoreGeometry(state)) {
            keep_on_screen();
            return;
        }
    }
    // Before the window is shown the desktop's frame is not known yet: keep_on_screen()
    // fits the window again once it is.
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize natural = natural_size() + frame;
    const platform::Box b = platform::first_window_place(natural.width(), natural.height(), available);
    resize(b.width - frame.width(), b.height - frame.height());
    move(b.x, b.y);
    if (!ui_.body_built())
        first_size_ = size();
}

void MainWindow::keep_on_screen()
{
    const QScreen *scr = screen();
    if (!scr || isMaximized() || isFullScreen())
        return;
    const QRect frame = frameGeometry();
    const platform::Box fit = platform::fit_window_place(box_of(frame), box_of(scr->availableGeometry()));
    if (fit == box_of(frame))
        return;
    const QSize margins = frame.size() - geometry().size();
    resize(fit.width - margins.width(), fit.height - margins.height());
    move(fit.x, fit.y);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    // The default bond file is read while the idle window paints; Timer2 takes it.
    if (default_file_waits_)
        default_read_ = files::read_default_file_ahead(p_.dir, p_.wrap_files, p_.settings.default_bond_file);
    place_on_screen();
    QTimer::singleShot(0, this, &MainWindow::keep_on_screen);
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    // The controls of a bond file are made once the idle window is on the screen, unless
    // something needed them sooner; then the default bond file opens.
    if (!body_queued_ && !ui_.body_built()) {
        body_queued_ = true;
        QTimer::singleShot(0, this, &MainWindow::build_body);
    }
    if (default_file_waits_) {
        default_file_waits_ = false;
        ui_.timer2->start();
    }
}

MainWindow::~MainWindow() = default;

void MainWindow::connect_controls()
{
    connect(ui_.f1, &QToolButton::clicked, this, &MainWindow::show_help_for_window);
    connect(ui_.timer2, &QTimer::timeout, this, &MainWindow::on_default_file_timer);
    connect_menus();
}

void MainWindow::connect_body()
{
    using view::Mode;
    connect(ui_.ee1_serial, &BondListBox::current_row_changed, this, [this](int) { on_list_clicked(); });
    connect(ui_.show_group, &QButtonGroup::idClicked, this, &MainWindow::on_view_option);
    for (QButtonGroup *g : {ui_.denom, ui_.year, ui_.month})
        connect(g, &QButtonGroup::idClicked, this, [this, g](int) { on_choice_clicked(g); });
    connect(ui_.series, &QButtonGroup::idClicked, this, &MainWindow::on_series_clicked);
    connect(ui_.add_bond, &QPushButton::clicked, this, [this] { start_mode(Mode::Add); });
    connect(ui_.change_bond, &QPushButton::clicked, this, [this] { start_mode(Mode::Change); });
    connect(ui_.delete_bond, &QPushButton::clicked, this, [this] { start_mode(Mode::Delete); });
    connect(ui_.sell_bond, &QPushButton::clicked, this, [this] { start_mode(Mode::Sell); });
    connect(ui_.update_file, &QPushButton::clicked, this, &MainWindow::on_update_file);
    connect(ui_.cancel_update, &QPushButton::clicked, this, &MainWindow::on_cancel_update);
    // Enter in the name box adds the file named.
    connect(ui_.enter_serial, &QLineEdit::returnPressed, this, [this] {
        if (mode_ == view::Mode::TypingName && !ui_.enter_serial->text().isEmpty())
            ui_.update_file->click();
    });
    connect(ui_.owner_box, &QComboBox::activated, this, [this](int) { ui_.enter_serial->setFocus(); });
}

void MainWindow::build_year_options()
{
    if (!ui_.body_built())
        return; // build_body() makes them
    // The help key watches the new options as it does every control made later.
    const maint::SeriesOptions o = maint::options_of(shown_series_, p_.last_offered_year);
    ui_.build_year_options(o.last_year, o.first_year);
}

bool MainWindow::start()
{
    startup::Input in;
    in.printer_available = s_.printer.available();
    in.today = s_.clock.today();
    in.needs.rates = true; // a malformed eevault.rts is shown, and the shipped rates used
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
    default_file_waits_ = o.open_default_file;
    // Only when the user asked for it; it only tells that a newer period exists.
    if (switch_on(p_.settings, setting_info(&Settings::look_for_new_values))) {
        newer_watch_ = std::make_unique<tables::NewerValuesWatch>(s_.network, p_.treasury_endpoint, this);
        connect(newer_watch_.get(), &tables::NewerValuesWatch::found, this, [this](YearMonth newest) {
            newest_period_ = newest;
            show_period_banner();
        });
    }
    return true;
}

void MainWindow::show_messages(const std::vector<startup::Message> &messages)
{
    for (const startup::Message &m : messages)
        s_.dialogs.message(m.title, m.text,
                           m.severity == startup::Severity::Stop ? platform::Icon::Stop
                                                                 : platform::Icon::Information);
}

void MainWindow::show_period_banner()
{
    ui_.show_banner(period_banner(p_.period), period_banner_text(p_.period),
                    view::banner_note(p_.period, p_.today, newest_period_));
    show_glance(); // the values follow the table
}

void MainWindow::apply_label_colour()
{
    QColor c = platform::qt_colour(p_.settings.label_color);
    platform::set_text_colour(ui_.msg1, c);
    platform::set_text_colour(ui_.table_ended, c);
    if (!ui_.body_built())
        return; // build_body() colours the rest
    for (QWidget *w :
         std::initializer_list<QWidget *>{ui_.label1, ui_.label2, ui_.label3, ui_.label4,
                                          ui_.sell_picture->label5, ui_.owner_title, ui_.owner_msg})
        platform::set_text_colour(w, c);
    platform::set_text_colour(ui_.bond_note, c); // the note of a bond that stopped earning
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
    // Every mode but the idle one shows controls of a bond file.
    if (mode_ != view::Mode::Idle)
        build_body();
    if (ui_.body_built()) { // else the idle window: build_body() applies the rest
        // First, so that a sell box left while the controls change takes no action.
        ui_.sell_picture->set_editable(state.sell_editable);
        ui_.label4->setText(to_qt(state.label4));
        ui_.enter_serial->setAccessibleName(to_qt(state.serial_name));
        ui_.ee1_serial->setAccessibleName(to_qt(state.list_name));
        ui_.update_file->setText(to_qt(state.update_caption));
        ui_.cancel_update->setText(to_qt(state.cancel_caption));
    }
    for (std::size_t i = 0; i < view::kControlCount; ++i) {
        const auto c = static_cast<view::Control>(i);
        if (QWidget *w = ui_.widget(c)) {
            w->setVisible(state[c].visible);
            w->setEnabled(state[c].enabled);
        } else if (QAction *a = ui_.action(c)) {
            a->setEnabled(state[c].enabled);
        }
    }
    show_undo();
    if (!entering) {
        show_bond_glance(); // the file's total stays as it is
        return;
    }
    show_glance();
    set_msg1(to_qt(state.message));
    if (QWidget *w = ui_.widget(state.focus))
        w->setFocus();
}

bool MainWindow::can_undo() const
{
    // Only between operations, on the file the change was made to.
    return p_.last_change && p_.bond_file_open() && view::is_file_shown(mode_);
}

void MainWindow::show_undo()
{
    const bool can = can_undo();
    ui_.undo->setEnabled(can);
    ui_.undo->setText(can ? to_qt("&Undo " + p_.last_change->what()) : QString("&Undo"));
}

void MainWindow::undo_last_change()
{
    if (!can_undo())
        return;
    const std::string what = p_.last_change->what();
    Status st;
    {
        platform::BusyCursor busy(s_.dialogs);
        st = p_.undo_last_change();
    }
    if (!st) {
        s_.dialogs.message(kTitle, "The " + what + " was not undone.\n\n" + st.message(),
                           platform::Icon::Stop);
        if (!p_.bond_file_open()) {
            close_file();
            return;
        }
    }
    select_first_listed_ = true;
    redraw_as_on_disk();
    if (st)
        set_msg1(to_qt("The " + what + " was undone: the file is as it was before it."));
}

bool MainWindow::sold_bond_shown() const
{
    const Bond *b = maint::current_bond(p_);
    return !show_unsold_only_ && b && b->sold();
}

view::StateInputs MainWindow::state_inputs() const
{
    view::StateInputs in;
    in.owner_info = p_.settings.owner_info == 1;
    in.sold_bond_shown = sold_bond_shown();
    in.read_only = p_.bond_file_read_only();
    return in;
}

void MainWindow::fill_list(std::vector<std::string> entries, int row)
{
    if (!ui_.body_built())
        return; // empty when it is made
    // The list's own changes are not the user choosing a bond.
    QSignalBlocker quiet(ui_.ee1_serial);
    ui_.ee1_serial->show_entries(std::move(entries), row);
}

void MainWindow::to_idle()
{
    fill_list({});
    listed_ = {};
    show_unsold_only_ = true;
    enter(view::Mode::Idle);
}

void MainWindow::open_bonds()
{
    if (!ui_.open_bonds->isEnabled())
        return;
    build_body();
    fill_list(files::file_list_entries(p_.dir), 0);
    enter(view::Mode::ChoosingFile);
}

void MainWindow::choose_entry()
{
    if (mode_ != view::Mode::ChoosingFile)
        return;
    if (ui_.ee1_serial->current_row() < 0)
        return;
    // The name as it is on disk, bytes and all: the list shows one that is no UTF-8 escaped.
    std::string name = ui_.ee1_serial->current_entry();
    fill_list({});
    if (name == files::kNewFileEntry) {
        ui_.enter_serial->clear();
        enter(view::Mode::TypingName);
        return;
    }
    chosen_name_ = std::move(name);
    open_chosen(false);
}

void MainWindow::add_file()
{
    if (mode_ != view::Mode::TypingName)
        return;
    std::string typed = from_qt(ui_.enter_serial->text());
    files::NameCheck check = files::check_new_name(typed);
    if (check != files::NameCheck::Ok) {
        refuse_name(check == files::NameCheck::BadCharacter);
        return;
    }
    chosen_name_ = files::new_file_name(typed);
    open_chosen(true);
}

// The name stays in its box, upper-cased and selected, for the user to correct.
void MainWindow::refuse_name(bool beep)
{
    ui_.enter_serial->setText(to_qt(upper(from_qt(ui_.enter_serial->text()))));
    set_msg1(kInvalidNameMessage);
    ui_.enter_serial->setFocus();
    ui_.enter_serial->selectAll();
    if (beep)
        s_.dialogs.beep();
}

void MainWindow::open_chosen(bool typed_name)
{
    const files::OpenAttempt opening = open_chosen_file(typed_name);
    if (!opening.read_only_note.empty())
        s_.dialogs.message(kTitle, opening.read_only_note, platform::Icon::Information);
    for (const std::string &notice : p_.take_notices())
        s_.dialogs.message(kTitle, notice, platform::Icon::Information);
    const Status &st = opening.status;
    if (!st) {
        if (typed_name && st.cause() != Cause::Busy) {
            // The system would not take the name: the same message as the character check.
            refuse_name(false);
            return;
        }
        // A file another window holds, or a listed file that cannot be opened: the attempt
        // is abandoned.
        s_.dialogs.message(kTitle, st.message(), platform::Icon::Stop);
        to_idle();
        return;
    }
    ui_.file_box->setText(to_qt(files::file_box_text(p_)));
    files::OpenedFile opened = files::settle_after_open(p_.bonds, show_unsold_only_, file_size(p_));
    show_unsold_only_ = opened.show_unsold_only;
    file_has_no_bonds_ = opened.file_has_no_bonds;
    redraw();
}

files::OpenAttempt MainWindow::open_chosen_file(bool typed_name)
{
    // The default bond file read ahead is taken when it is the file chosen; else it is
    // dropped, its lock with it, before the chosen file opens.
    if (default_read_.valid()) {
        files::DefaultRead ahead = default_read_.get();
        if (!typed_name && !ahead.entry.empty() && ahead.entry == chosen_name_)
            return files::take_chosen_file(p_, std::move(ahead.attempt));
    }
    return files::open_chosen_file(p_, chosen_name_, typed_name);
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
    build_body();
    view::ListedBonds lb =
        view::list_bonds(p_.bonds, show_unsold_only_, file_has_no_bonds_, select_first_listed_);
    select_first_listed_ = lb.select_first_listed;
    set_view_option();
    {
        QSignalBlocker quiet(ui_.ee1_serial);
        ui_.ee1_serial->show_bonds(p_.bonds, lb.listed, lb.current_row());
    }
    if (lb.no_bonds) {
        listed_ = {};
        ui_.enter_serial->clear();
        select_issue(last_series_, series_facts(last_series_).denominations.front(), 1,
                     maint::options_of(last_series_, p_.last_offered_year).first_year);
        enter(view::Mode::NoBonds);
        return;
    }
    p_.bonds.bond_current = lb.current;
    listed_ = lb;
    show_current_bond();
    enter(view::Mode::FileShown);
}

void MainWindow::redraw_as_on_disk()
{
    file_has_no_bonds_ = file_size(p_) == 0;
    redraw();
}

void MainWindow::show_current_bond()
{
    const Bond *b = maint::current_bond(p_);
    if (!b)
        return;
    ui_.enter_serial->setText(to_qt(b->serial));
    select_issue(b->series, b->denom, b->issue_month, b->issue_year);
    if (sold_bond_shown())
        ui_.sell_picture->show_sale(*b);
}

maint::SeriesOptions MainWindow::show_series_options(Series series)
{
    shown_series_ = series;
    platform::select_option(ui_.series, maint::series_option(series));
    const maint::SeriesOptions o = maint::options_of(series, p_.last_offered_year);
    ui_.show_denominations(o.denominations);
    ui_.build_year_options(o.last_year, o.first_year);
    return o;
}

void MainWindow::select_issue(Series series, int denom, int issue_month, int issue_year)
{
    const maint::SeriesOptions o = show_series_options(series);
    const auto d = std::find(o.denominations.begin(), o.denominations.end(), denom);
    platform::select_option(ui_.denom,
                            d == o.denominations.end() ? -1 : static_cast<int>(d - o.denominations.begin()));
    int y = issue_year - o.first_year;
    platform::select_option(ui_.year, y >= 0 && y < static_cast<int>(ui_.year_options.size()) ? y : -1);
    platform::select_option(ui_.month, issue_month - 1);
    colour_choices();
}

void MainWindow::on_series_clicked(int option)
{
    // The denomination and year shown so far, read by the series they were chosen for.
    maint::Entry e;
    maint::set_issue_from_options(e, p_, maint::series_option(shown_series_), ui_.denom->checkedId(),
                                  ui_.month->checkedId(), ui_.year->checkedId());
    select_issue(maint::series_of_option(option), e.denom, e.issue_month, e.issue_year);
    mark_chosen_option(ui_.series, platform::qt_colour(p_.settings.label_color));
    if (ui_.enter_serial->isVisible() && ui_.enter_serial->isEnabled())
        ui_.enter_serial->setFocus();
}

void MainWindow::colour_choices()
{
    if (!ui_.body_built())
        return; // build_body() colours them
    QColor c = platform::qt_colour(p_.settings.label_color);
    for (QButtonGroup *g : {ui_.series, ui_.denom, ui_.year, ui_.month})
        mark_chosen_option(g, c);
}

void MainWindow::on_list_clicked()
{
    if (mode_ != view::Mode::FileShown)
        return;
    int row = ui_.ee1_serial->current_row();
    if (row < 0 || row >= static_cast<int>(listed_.listed.size()))
        return;
    int i = listed_.listed[static_cast<std::size_t>(row)];
    p_.bonds.bond_current = i;
    listed_.current = i;
    show_current_bond();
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
    mark_chosen_option(group, platform::qt_colour(p_.settings.label_color));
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
        to_idle(); // the choice abandoned
        return;
    }
    if (view::is_operation(mode_)) {
        redraw_as_on_disk();
        return;
    }
    if (p_.bond_file_open())
        close_file();
}

void MainWindow::on_default_file_timer()
{
    ui_.timer2->stop();
    open_bonds();
    if (!choosing_file()) {
        default_read_ = {};
        return;
    }
    std::vector<std::string> entries;
    for (int i = 0; i < ui_.ee1_serial->count(); ++i)
        entries.push_back(ui_.ee1_serial->entry(i));
    // "New File" is an entry of the list, not a file: it is never the default file.
    if (!entries.empty())
        entries.pop_back();
    int row = files::find_default_entry(entries, p_.settings.default_bond_file);
    if (row < 0) {
        default_read_ = {};
        s_.dialogs.message(kTitle, kDefaultNotFound, platform::Icon::Information);
        return;
    }
    ui_.ee1_serial->set_current_row(row);
    choose_entry();
    default_read_ = {}; // left when the choice did not take it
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
    if (!view::is_file_shown(mode_) || !p_.bond_file_open())
        return;
    if (mode == view::Mode::Sell) {
        std::string why;
        if (!maint::sell_allowed(p_, why)) {
            show_refusal(why, maint::Field::None, true);
            return;
        }
    }
    set_view_option();
    switch (mode) {
    case view::Mode::Add: {
        ui_.enter_serial->clear();
        maint::AddPreset preset = maint::add_preset(p_, last_series_);
        if (preset.advance)
            select_issue(preset.series, preset.denom, preset.issue_month, preset.issue_year);
        else
            on_series_clicked(maint::series_option(preset.series)); // the series last used
        fill_owner_box();
        break;
    }
    case view::Mode::Change:
        ui_.enter_serial->setText(to_qt(trim_right(p_.bonds[p_.bonds.bond_current].serial)));
        break;
    case view::Mode::Sell:
        ui_.sell_picture->start_sale(maint::purchase_price_text(p_));
        break;
    default:
        break;
    }
    enter(mode);
}

maint::Entry MainWindow::read_entry() const
{
    maint::Entry e;
    e.serial = from_qt(ui_.enter_serial->text());
    maint::set_issue_from_options(e, p_, ui_.series->checkedId(), ui_.denom->checkedId(),
                                  ui_.month->checkedId(), ui_.year->checkedId());
    ui_.sell_picture->read_into(e);
    e.owner_index = ui_.owner_box->count() > 0 ? ui_.owner_box->currentIndex() : -1;
    return e;
}

void MainWindow::carry_out_mode()
{
    maint::Outcome o;
    switch (mode_) {
    case view::Mode::Add:
    case view::Mode::Change: {
        const maint::Entry e = read_entry();
        o = mode_ == view::Mode::Add ? maint::add_bond(p_, e, last_owner_index_) : maint::change_bond(p_, e);
        if (o.done)
            last_series_ = e.series;
        break;
    }
    case view::Mode::Delete: {
        // No is the default button: Enter never deletes a bond.
        platform::Answer a =
            s_.dialogs.message("DELETE BOND RECORD", "Select YES to delete current bond",
                               platform::Icon::Question, platform::Buttons::YesNo, platform::Answer::No);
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
        // Nothing was changed: the mode stays so the user can try again or cancel; a file
        // loaded again because it had changed on disk is shown as it is now.
        s_.dialogs.message(kTitle, o.message, platform::Icon::Stop);
        if (o.file_reloaded) {
            if (!p_.bond_file_open()) {
                close_file();
                return;
            }
            redraw_as_on_disk();
        }
    } else {
        show_refusal(o.message, o.focus, o.beep);
    }
}

void MainWindow::show_refusal(const std::string &message, maint::Field field, bool beep)
{
    set_msg1(to_qt(message));
    // A box that is not visible or not enabled cannot take the focus; that is ignored.
    QLineEdit *e = ui_.box(field);
    if (e && e->isVisible() && e->isEnabled()) {
        e->setFocus();
        e->selectAll();
    }
    if (beep)
        s_.dialogs.beep();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == ui_.scroll->viewport())
            fit_body();
        break;
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(event);
        bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && watched == ui_.ee1_serial && choosing_file()) {
            choose_entry();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == ui_.ee1_serial->viewport() && choosing_file()) {
            auto *m = static_cast<QMouseEvent *>(event);
            const int row = ui_.ee1_serial->row_at(m->position().toPoint());
            if (row >= 0) {
                ui_.ee1_serial->set_current_row(row);
                choose_entry();
            }
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// In an operation the window answers keys as a dialog does: Enter presses the focused
// button, or else the operation's own (update_file, its default button); Escape presses
// CANCEL. Keys a control uses itself (Enter in a combo box's list) never get here.
void MainWindow::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool escape = event->key() == Qt::Key_Escape;
    if (view::is_operation(mode_) && (enter || escape) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        QPushButton *b = ui_.cancel_update;
        if (enter) {
            auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget());
            b = focused && focused->isVisible() && focused->isEnabled() ? focused : ui_.update_file;
        }
        if (b->isVisible() && b->isEnabled()) {
            // As a click does, the button takes the focus first, so a sell box left this way
            // fills in its values before the operation reads them.
            b->setFocus(Qt::OtherFocusReason);
            b->click();
            event->accept();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (!view::is_operation(mode_))
            follow_changed_files();
        // Message boxes of an operation also deactivate the window; the options of an
        // operation in progress are the user's, so they are left alone then.
        const Bond *b = maint::current_bond(p_);
        if (p_.bond_file_open() && !view::is_operation(mode_) && b)
            select_issue(b->series, b->denom, b->issue_month, b->issue_year);
        apply_label_colour();
    }
    QMainWindow::changeEvent(event);
}

// Another window may have saved the table, the settings, the owners or the rates, or added
// to a bond file open read-only here: what changed is read again and shown.
void MainWindow::follow_changed_files()
{
    const Program::Refreshed r = p_.refresh_changed_files();
    if (r.table || r.rates)
        show_period_banner();
    if (r.settings)
        settings_changed();
    if (r.owners)
        fill_owner_box();
    if (r.bonds && p_.bond_file_open() && view::is_file_shown(mode_)) {
        redraw_as_on_disk();
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // "E&xit": close the bond file and the table file; every update is already written.
    ui_.timer2->stop();
    default_read_ = {};
    if (placed_) {
        const QByteArray state = saveGeometry();
        s_.places.remember(objectName().toStdString(), std::string(state.constData(), state.size()));
    }
    p_.close_bond_file();
    p_.rate_file.reset();
    event->accept();
}

} // namespace ee
