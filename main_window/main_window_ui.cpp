#include "main_window/main_window_ui.h"

#include "core/bond_file.h"
#include "core/calendar.h"
#include "core/period_banner.h"
#include "main_window/bond_list_ui.h"
#include "platform/qt_controls.h"
#include "platform/qt_rich_label.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace ee {

namespace {

// Hidden controls keep their place, so the window does not jump between states.
template <class W> W *keep_place(W *w)
{
    // sizePolicy() returns a copy, so the changed policy has to be set back. The pointer is
    // returned with its own type so that a call can wrap the new expression, as in keep_place(new
    // QLabel(...)).
    QSizePolicy sp = w->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    w->setSizePolicy(sp);
    return w;
}

// The option of a choice frame that Tab lands on: the chosen one, or the first when none is
// chosen; the arrow keys go on from there to the others.
void set_option_tab_stops(QButtonGroup *group)
{
    // Every option gets its policy afresh from the group's present state, so the result is the
    // same whichever option changed and however often this runs. With nothing chosen among
    // $-options 0 to 7, option 0 is the stop; once option 3 is checked, 3 takes StrongFocus and 0
    // goes back to ClickFocus. An empty group leaves stop null and the loop does nothing.
    const QList<QAbstractButton *> options = group->buttons();
    QAbstractButton *stop = group->checkedButton();
    if (!stop && !options.isEmpty())
        stop = options.front();
    for (QAbstractButton *b : options)
        b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

} // namespace

// With a scale of 1.0 the size is left alone, so a font sized in pixels, for which pointSizeF() is
// -1, only turns bold. Another scale needs a font sized in points: 2.0 makes 9 points into 18.
void make_bold(QWidget *w, double scale)
{
    QFont f = w->font();
    if (scale != 1.0)
        f.setPointSizeF(f.pointSizeF() * scale);
    f.setBold(true);
    w->setFont(f);
}

void MainWindowUi::setup(QMainWindow *window)
{
    // The controls in a scroll area: in a window smaller than they need they shrink as far
    // as they can, then scroll, and are never cut off.
    scroll = new QScrollArea(window);
    scroll->setObjectName("ee1_scroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // Tab goes to the controls, which it scrolls into view
    window->setCentralWidget(scroll);
    auto *central = new QWidget;
    central->setObjectName("ee1_client");
    client = central;
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(12, 8, 12, 10);
    outer->setSpacing(8);

    // The title, the banner, the file's name and the help symbol on one line; the line that
    // says the table's period is over under the banner, as wide as the file column allows.
    auto *header = new QGridLayout;
    header->setHorizontalSpacing(6);
    header->setVerticalSpacing(2);
    auto *title = new QHBoxLayout;
    label11 = new QLabel("Series EE ", central);
    label11->setObjectName("Label11");
    label12 = new QLabel("BONDS", central);
    label12->setObjectName("Label12");
    make_bold(label11, 2.0);
    make_bold(label12, 2.0);
    // The second word in blue, in every state: its palette, which costs nothing to start
    // (a style sheet brings a style of its own for the label).
    QPalette blue = label12->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        blue.setColor(g, QPalette::WindowText, QColor(0x1f, 0x4e, 0x79));
    label12->setPalette(blue);
    title->addWidget(label11);
    title->addWidget(label12);
    title->addSpacing(18);
    header->addLayout(title, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);

    picture1 = new platform::RichLabel(central);
    picture1->setObjectName("Picture1");
    picture1->setFrameShape(QFrame::StyledPanel);
    picture1->setContentsMargins(8, 4, 8, 4);
    picture1->setAccessibleName("Redemption period");
    picture1->setToolTip("The six months the redemption table gives values for");
    picture1->setVisible(false);
    // Under the banner, once the table's period is over: where to get the next one.
    table_ended = new QLabel(central);
    table_ended->setObjectName("table_ended");
    table_ended->setVisible(false);
    table_ended->setContentsMargins(picture1->contentsMargins().left(), 0, 0, 0); // under the banner's text
    header->addWidget(keep_place(picture1), 0, 1, Qt::AlignLeft | Qt::AlignTop);
    header->addWidget(table_ended, 1, 1, 1, 3, Qt::AlignLeft);
    header->setColumnStretch(2, 1);

    // The file's name, and under it the file's total: one column as wide as the total's
    // usual text, so that a total never widens the window.
    file_box = new QLineEdit(central);
    file_box->setObjectName("file_box");
    file_box->setReadOnly(true);
    look_read_only(file_box, true);
    file_box->setAccessibleName("File");
    file_box->setToolTip("The bond file open in this window");
    file_box->setVisible(false);
    QLabel *total = make_file_total(central);
    file_box->setFixedWidth(total->width());
    auto *file_column = new QVBoxLayout;
    file_column->setSpacing(2);
    file_column->addWidget(keep_place(file_box));
    file_column->addWidget(total);
    file_column->addStretch(1);
    header->addLayout(file_column, 0, 3);

    f1 = new QToolButton(central);
    f1->setObjectName("F1");
    f1->setIcon(window->style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    f1->setIconSize(QSize(32, 32));
    f1->setToolTip("Help (F1)");
    f1->setAccessibleName("Help");
    f1->setAutoRaise(true);
    f1->setFocusPolicy(Qt::StrongFocus);
    header->addWidget(f1, 0, 4, Qt::AlignTop);
    outer->addLayout(header);

    // The controls of a bond file, made by build_body() once the idle window has shown; until
    // then their place is kept empty.
    body_host = new QWidget(central);
    body_host->setObjectName("ee1_body");
    auto *body = new QHBoxLayout(body_host);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(12);
    outer->addWidget(body_host, 1);

    // The status line.
    msg1 = new QPlainTextEdit(central);
    msg1->setObjectName("msg1");
    msg1->setReadOnly(true);
    msg1->setTabChangesFocus(true);
    look_read_only(msg1, true);
    msg1->setAccessibleName("Message");
    msg1->setFixedHeight(msg1->fontMetrics().lineSpacing() * 3 + 12);
    keep_place(msg1);
    outer->addWidget(msg1);

    scroll->setWidget(central);

    // Started once the idle window has painted: the default bond file opens as soon as the
    // window is on the screen, never after a wait of its own.
    timer2 = new QTimer(window);
    timer2->setObjectName("Timer2");
    timer2->setSingleShot(true);
    timer2->setInterval(0);

    build_menus(window);
}

void MainWindowUi::build_body()
{
    QWidget *central = body_host;
    QWidget *window = body_host->window();

    // Each part is a widget of its own, so that arrange() can lay the parts out anew.
    auto make_part = [&](const char *name) {
        auto *w = new QWidget(central);
        w->setObjectName(name);
        return w;
    };

    // The serial box, the list and the view option.
    left_part = make_part("ee1_left");
    auto *left = new QVBoxLayout(left_part);
    left->setContentsMargins(0, 0, 0, 0);
    label4 = keep_place(new QLabel("Serial Number", left_part));
    label4->setObjectName("Label4");
    enter_serial = keep_place(new QLineEdit(left_part));
    enter_serial->setObjectName("enter_serial");
    enter_serial->setAccessibleName("Serial Number");
    label4->setBuddy(enter_serial);
    ee1_serial = keep_place(new BondListBox(left_part));
    ee1_serial->setObjectName("ee1_serial");
    ee1_serial->setAccessibleName("Bonds");
    ee1_serial->setToolTip("The bonds of the file: select one to see it, double-click a file to open it");
    ee1_serial->setMinimumWidth(180);
    ee1_serial->setMinimumHeight(3 * ee1_serial->fontMetrics().lineSpacing());

    show_box = keep_place(new QGroupBox("View", left_part));
    show_box->setObjectName("ee1_show_box");
    auto *show_layout = new QHBoxLayout(show_box);
    show_mode1 = new QRadioButton("Normal", show_box);
    show_mode1->setObjectName("show_mode1");
    show_mode1->setToolTip("List the unsold bonds only");
    show_mode2 = new QRadioButton("Show All", show_box);
    show_mode2->setObjectName("show_mode2");
    show_mode2->setToolTip("List every bond, the sold ones with their sale");
    show_layout->addWidget(show_mode1);
    show_layout->addWidget(show_mode2);
    show_layout->addStretch(1);
    show_group = new QButtonGroup(window);
    show_group->addButton(show_mode1, 0);
    show_group->addButton(show_mode2, 1);
    show_mode1->setChecked(true);

    left->addWidget(label4);
    left->addWidget(enter_serial);
    left->addWidget(ee1_serial, 1);
    left->addWidget(show_box);

    // The denomination and issue month frames, each with its caption label.
    frames_part = make_part("ee1_frames");
    auto make_frame = [&](const char *caption, const char *label_name, const char *box_name, QLabel *&label,
                          QGroupBox *&box, QWidget *parent) {
        label = keep_place(new QLabel(caption, parent));
        label->setObjectName(label_name);
        make_bold(label);
        box = keep_place(new QGroupBox(parent));
        box->setObjectName(box_name);
        box->setAccessibleName(caption);
    };
    make_frame("SERIES", "Label6", "ee1_series_box", label6, series_box, frames_part);
    make_frame("Denomination", "Label1", "ee1_denom_box", label1, denom_box, frames_part);
    make_frame("ISSUE MONTH", "Label3", "ee1_issue_month_box", label3, month_box, frames_part);
    make_frame("ISSUE YEAR", "Label2", "ee1_issue_year_box", label2, year_box, central);

    series = new QButtonGroup(window);
    auto *series_row = new QHBoxLayout(series_box);
    for (Series s : kAllSeries) {
        auto *rb = new QRadioButton(QString::fromStdString(std::string(series_name(s))), series_box);
        const int i = maint::series_option(s);
        rb->setObjectName(QString("ee1_series_%1").arg(i));
        rb->setAccessibleName(QString::fromStdString(std::string(series_facts(s).title)));
        rb->setToolTip(rb->accessibleName() + ", the bond's series");
        series->addButton(rb, i);
        series_row->addWidget(rb);
    }
    denom = new QButtonGroup(window);
    auto *denom_grid = new QGridLayout(denom_box);
    std::size_t most = 0;
    for (Series s : kAllSeries)
        most = std::max(most, series_facts(s).denominations.size());
    for (int i = 0; i < static_cast<int>(most); ++i) {
        auto *rb = new QRadioButton(denom_box);
        rb->setObjectName(QString("ee1_denom_%1").arg(i));
        denom->addButton(rb, i);
        denom_options.push_back(rb);
        denom_grid->addWidget(rb, i / 4, i % 4);
    }
    show_denominations(kDenominations);
    month = new QButtonGroup(window);
    auto *month_grid = new QGridLayout(month_box);
    for (int i = 0; i < 12; ++i) {
        auto *rb = new QRadioButton(QString::fromLatin1(month_abbrev(i + 1)), month_box);
        rb->setObjectName(QString("ee1_issue_month_%1").arg(i));
        rb->setAccessibleName(rb->text());
        month->addButton(rb, i);
        month_grid->addWidget(rb, i / 4, i % 4); // a quarter to a row
    }
    year = new QButtonGroup(window);
    new QGridLayout(year_box);

    auto *top_frames = new QHBoxLayout(frames_part);
    top_frames->setContentsMargins(0, 0, 0, 0);
    auto *denom_col = new QVBoxLayout;
    denom_col->addWidget(label1);
    denom_col->addWidget(denom_box);
    denom_col->addWidget(label6);
    denom_col->addWidget(series_box);
    denom_col->addStretch(1); // both captions on one line whatever the frames' heights
    auto *month_col = new QVBoxLayout;
    month_col->addWidget(label3);
    month_col->addWidget(month_box);
    month_col->addStretch(1);
    top_frames->addLayout(denom_col, 1);
    top_frames->addLayout(month_col, 1);

    glance = make_bond_glance(central);

    // The operation buttons.
    ops_part = make_part("ee1_operations");
    auto *ops = new QGridLayout(ops_part);
    ops->setContentsMargins(0, 0, 0, 0);
    auto make_button = [&](const char *caption, const char *name) {
        auto *b = keep_place(new QPushButton(caption, ops_part));
        b->setObjectName(name);
        b->setMinimumHeight(32);
        b->setAutoDefault(false);
        return b;
    };
    add_bond = make_button("&ADD", "add_bond");
    change_bond = make_button("&CHANGE", "change_bond");
    delete_bond = make_button("&DELETE", "delete_bond");
    sell_bond = make_button("&SELL", "sell_bond");
    update_file = make_button("UPDATE", "update_file");
    cancel_update = make_button("CANCE&L", "cancel_update");
    add_bond->setToolTip("Add a new bond to this file (Alt+A)");
    change_bond->setToolTip(
        "Change the serial, issue date, denomination or sale of the bond selected (Alt+C)");
    delete_bond->setToolTip("Remove the bond selected from this file (Alt+D); Edit, Undo brings it back");
    sell_bond->setToolTip("Record the sale of the bond selected (Alt+S)");
    update_file->setToolTip("Carry out the operation (Enter)");
    cancel_update->setToolTip("Cancel the operation (Escape), or close the bond file");
    ops->addWidget(add_bond, 0, 0);
    ops->addWidget(change_bond, 0, 1);
    ops->addWidget(delete_bond, 1, 0);
    ops->addWidget(sell_bond, 1, 1);
    ops->addWidget(update_file, 2, 0);
    ops->addWidget(cancel_update, 2, 1);

    // The owner of a new bond.
    owner_part = make_part("ee1_owner");
    auto *owner = new QVBoxLayout(owner_part);
    owner->setContentsMargins(0, 0, 0, 0);
    owner_title = keep_place(new QLabel("Owner", owner_part));
    owner_title->setObjectName("owner_title");
    owner_box = keep_place(new QComboBox(owner_part));
    owner_box->setObjectName("owner_box");
    owner_box->setAccessibleName("Owner");
    owner_box->setToolTip("The owner of the new bond (Options, Owner File lists them)");
    owner_title->setBuddy(owner_box);
    owner_msg = keep_place(new QLabel("Owner information activated on user options panel.", owner_part));
    owner_msg->setObjectName("owner_msg");
    owner_msg->setWordWrap(true);
    owner->addWidget(owner_title);
    owner->addWidget(owner_box);
    owner->addWidget(owner_msg);
    owner->addStretch(1);

    sell_picture = keep_place(new SellFrame(central));

    arrange(view::arrange_body(0, body_widths()));
    // The parts at once, as the controls they hold (a widget added to a shown window would
    // only show once the event loop runs).
    for (QWidget *part : {left_part, frames_part, glance, ops_part, owner_part})
        part->setVisible(true);

    // The year group stays when build_year_options() replaces its options.
    for (QButtonGroup *g : {show_group, series, denom, month, year})
        QObject::connect(g, &QButtonGroup::idToggled, g, [g](int, bool) { set_option_tab_stops(g); });
}

void MainWindowUi::arrange(const view::BodyArrangement &a)
{
    if (a == arranged_ && body_host->layout()->count() > 0)
        return;
    arranged_ = a;
    lay_out_years();
    sell_picture->set_two_columns(a.narrow);
    left_part->setFixedWidth(a.left);

    // The old layouts go; the widgets stay where they are until the new ones place them.
    delete body_host->layout();
    auto *body = new QHBoxLayout(body_host);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(kBodySpacing);
    auto *left = new QVBoxLayout;
    left->addWidget(left_part, 1);
    body->addLayout(left);
    auto *middle = new QVBoxLayout;
    middle->addWidget(frames_part);
    middle->addWidget(label2);
    middle->addWidget(year_box);
    body->addLayout(middle, 1);
    if (!a.narrow) {
        // Three columns: the list, the frames with the glance under them, and the buttons
        // with the owner and the sell data under them.
        for (QWidget *w : {ops_part, owner_part, static_cast<QWidget *>(sell_picture)})
            w->setFixedWidth(a.right);
        middle->addWidget(glance);
        middle->addStretch(1);
        auto *right = new QVBoxLayout;
        right->addWidget(ops_part);
        right->addSpacing(8);
        right->addWidget(owner_part);
        right->addSpacing(8);
        right->addWidget(sell_picture);
        right->addStretch(1);
        body->addLayout(right);
        return;
    }
    // Two columns: the buttons under the list; under the frames the glance beside the owner
    // or the sell data, which are never shown together and share one place.
    ops_part->setFixedWidth(a.left);
    left->addSpacing(8);
    left->addWidget(ops_part);
    const int shared_width = sell_picture->layout()->totalSizeHint().width();
    sell_picture->setFixedWidth(shared_width);
    owner_part->setFixedWidth(shared_width);
    auto *under = new QHBoxLayout;
    under->addWidget(glance, 1, Qt::AlignTop);
    auto *shared = new QGridLayout;
    shared->addWidget(owner_part, 0, 0, Qt::AlignTop);
    shared->addWidget(sell_picture, 0, 0, Qt::AlignTop);
    under->addLayout(shared);
    middle->addLayout(under);
    middle->addStretch(1);
}

void MainWindowUi::lay_out_years()
{
    auto *grid = static_cast<QGridLayout *>(year_box->layout());
    for (QRadioButton *rb : year_options)
        grid->removeWidget(rb);
    const int columns = std::max(1, arranged_.year_columns);
    for (std::size_t i = 0; i < year_options.size(); ++i)
        grid->addWidget(year_options[i], static_cast<int>(i) / columns, static_cast<int>(i) % columns);
}

view::BodyWidths MainWindowUi::body_widths() const
{
    view::BodyWidths w;
    // Each part as its own layout asks, whatever width it was last given.
    auto min_width = [](const QWidget *part) { return part->layout()->totalMinimumSize().width(); };
    auto hint_width = [](const QWidget *part) { return part->layout()->totalSizeHint().width(); };
    w.left = min_width(left_part);
    w.left_hint = hint_width(left_part);
    w.buttons = min_width(ops_part);
    // The sell data one entry a row, as the buttons' column has them.
    w.right = std::max({w.buttons, min_width(owner_part), sell_picture->one_column_width(false)});
    w.right_hint = std::max(hint_width(ops_part), sell_picture->one_column_width(true));
    w.frames = min_width(frames_part);
    int option = 0;
    for (QRadioButton *rb : year_options)
        option = std::max(option, rb->sizeHint().width());
    const auto *grid = static_cast<const QGridLayout *>(year_box->layout());
    w.year_option = option + std::max(grid->horizontalSpacing(), 0);
    const QMargins m = year_box->contentsMargins() + grid->contentsMargins();
    w.year_frame = m.left() + m.right();
    w.spacing = kBodySpacing;
    return w;
}

void MainWindowUi::fit_body(int width)
{
    if (body_built())
        arrange(view::arrange_body(width, body_widths()));
}

void MainWindowUi::build_menus(QMainWindow *window)
{
    // The menus; every item is named ee1_ and its caption's words.
    auto item = [](QMenu *menu, const char *caption, const char *name) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    QMenuBar *bar = window->menuBar();
    file_menu = bar->addMenu("&File");
    file_menu->setObjectName("ee1_file");
    open_bonds = item(file_menu, "&Open Bonds", "ee1_open_bonds");
    open_bonds->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    backup = item(file_menu, "&Backup", "ee1_backup");
    exit = item(file_menu, "E&xit", "ee1_exit");
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu *edit_menu = bar->addMenu("&Edit");
    edit_menu->setObjectName("ee1_edit");
    undo = item(edit_menu, "&Undo", "ee1_undo");
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo->setEnabled(false);

    reports_menu = bar->addMenu("&Reports");
    reports_menu->setObjectName("ee1_reports_menu");
    reports_menu->menuAction()->setObjectName("ee1_reports_menu_item");
    reports = item(reports_menu, "&Reports...", "ee1_reports");
    reports->setEnabled(false);
    reports->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P)); // the printed reports start in the report window
    reports->setStatusTip("The report window: values, interest, sold bonds and projections, on screen, "
                          "printed or as files");
    inventory = item(reports_menu, "&Inventory", "ee1_inventory");
    inventory->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    inventory->setStatusTip("Every bond of the file in one table, to sort, filter and total");
    // The menu follows the report window's item: both need a bond file with bonds.
    QObject::connect(reports, &QAction::changed, reports_menu, [this] {
        reports_menu->menuAction()->setEnabled(reports->isEnabled());
        inventory->setEnabled(reports->isEnabled());
    });
    reports_menu->menuAction()->setEnabled(false);
    inventory->setEnabled(false);

    options_menu = bar->addMenu("&Options");
    options_menu->setObjectName("ee1_options");
    options_menu->menuAction()->setObjectName("ee1_options_menu");
    import = item(options_menu, "&Import", "ee1_import");
    export_ = item(options_menu, "&Export", "ee1_export");
    QMenu *tables = options_menu->addMenu("&Tables");
    tables->setObjectName("ee1_tables");
    redemption_tables = item(tables, "&Redemption Tables", "ee1_redemption_tables");
    update_tables = item(tables, "&Update from the Treasury\u2026", "ee1_update_tables");
    maturity_tables = item(tables, "Rates/&Maturity Tables", "ee1_maturity_tables");
    fixed_rates = item(tables, "&Fixed Rates", "ee1_fixed_rates");
    user_options = item(options_menu, "&User Options", "ee1_user_options");
    owner_file = item(options_menu, "&Owner File", "ee1_owner_file");
    assign_owners = item(options_menu, "&Assign Owners", "ee1_assign_owners");

    QMenu *help_menu = bar->addMenu("&Help");
    help_menu->setObjectName("ee1_help_menu");
    help = item(help_menu, "&Help", "ee1_help");
    about = item(help_menu, "&About", "ee1_about");
}

void MainWindowUi::show_denominations(std::span<const int> denominations)
{
    // An option about to be hidden is unchosen first: a group keeps one option checked.
    denom->setExclusive(false);
    for (std::size_t i = 0; i < denom_options.size(); ++i) {
        QRadioButton *rb = denom_options[i];
        const bool used = i < denominations.size();
        if (!used)
            rb->setChecked(false);
        rb->setVisible(used);
        if (used) {
            rb->setText(QString::fromStdString("$" + std::to_string(denominations[i])));
            rb->setAccessibleName(rb->text());
        }
    }
    denom->setExclusive(true);
}

void MainWindowUi::build_year_options(int last_year, int first_year)
{
    const int count = std::max(1, last_year - first_year + 1);
    if (first_year == first_year_shown && static_cast<int>(year_options.size()) == count)
        return;
    for (QRadioButton *rb : year_options) {
        year->removeButton(rb);
        delete rb;
    }
    year_options.clear();
    first_year_shown = first_year;
    for (int i = 0; i < count; ++i) {
        auto *rb = new QRadioButton(QString::number(first_year + i), year_box);
        rb->setObjectName(QString("ee1_issue_year_%1").arg(i));
        rb->setAccessibleName(rb->text());
        year->addButton(rb, i);
        year_options.push_back(rb);
    }
    lay_out_years();
    set_tab_order();
}

void MainWindowUi::set_tab_order()
{
    // Top to bottom, left to right, as the controls stand: the serial and the list, the view,
    // the four choice frames, the owner and the sell data of an operation, then the buttons.
    std::vector<QWidget *> chain{enter_serial, ee1_serial, show_mode1, show_mode2};
    set_option_tab_stops(show_group);
    for (QButtonGroup *g : {denom, series, month, year}) {
        for (QAbstractButton *b : g->buttons())
            chain.push_back(b);
        set_option_tab_stops(g);
    }
    chain.insert(chain.end(),
                 {owner_box, sell_picture->sell_month, sell_picture->sell_year, sell_picture->sell_buy_price,
                  sell_picture->sell_price, sell_picture->sell_interest, add_bond, change_bond, delete_bond,
                  sell_bond, update_file, cancel_update, f1});
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// Changes the look and the focus policy only; whether the box accepts typing is set by the caller
// with setReadOnly(), and the two have to be kept in step.
void look_read_only(QWidget *box, bool read_only)
{
    // A box the user cannot type in has no Tab stop (a click still selects its text to copy)
    // and the window's background, so it does not invite typing.
    box->setFocusPolicy(read_only ? Qt::ClickFocus : Qt::StrongFocus);
    // The colours start from the parent and not from the box itself, so that a call with read_only
    // false brings back the normal background. Starting from the box would keep the window colour
    // set by an earlier call. Of the box's own colours, just the text colour is carried over
    // below.
    QWidget *parent = box->parentWidget();
    QPalette pal = parent ? parent->palette() : QApplication::palette();
    if (read_only)
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(g, QPalette::Base, pal.color(g, QPalette::Window));
    // The text colour a window set on the box (the label colour of msg1) stays.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(g, QPalette::Text, box->palette().color(g, QPalette::Text));
    box->setPalette(pal);
}

void MainWindowUi::show_banner(const PeriodBanner &b, const std::array<std::string, 3> &lines,
                               const std::string &ended)
{
    auto q = [](std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); };
    // Month and year line up under each other in a column of their own.
    auto line = [&](const BannerLine &l) {
        return QString("<tr><td>%1</td><td width=\"12\"></td><td>%2,&nbsp;%3</td></tr>")
            .arg(q(l.words).toHtmlEscaped(), q(l.month).toHtmlEscaped())
            .arg(l.year);
    };
    picture1->set_rich_text(
        QString("<table cellspacing=\"0\" cellpadding=\"1\"><tr><td colspan=\"3\"><b>%1</b></td></tr>")
            .arg(q(b.title).toHtmlEscaped()) +
        line(b.start) + line(b.end) + "</table>");
    picture1->setAccessibleDescription(q(lines[0]) + "\n" + q(lines[1]) + "\n" + q(lines[2]));
    picture1->setVisible(true);
    picture1->repaint();
    platform::show_value(table_ended, q(ended));
    table_ended->setVisible(!ended.empty());
}

QWidget *MainWindowUi::widget(view::Control c) const
{
    using view::Control;
    switch (c) {
    case Control::Label1:
        return label1;
    case Control::Label2:
        return label2;
    case Control::Label3:
        return label3;
    case Control::Label4:
        return label4;
    case Control::EnterSerial:
        return enter_serial;
    case Control::BondList:
        return ee1_serial;
    case Control::DenomBox:
        return denom_box;
    case Control::Label6:
        return label6;
    case Control::SeriesBox:
        return series_box;
    case Control::YearBox:
        return year_box;
    case Control::MonthBox:
        return month_box;
    case Control::ShowBox:
        return show_box;
    case Control::AddBond:
        return add_bond;
    case Control::ChangeBond:
        return change_bond;
    case Control::DeleteBond:
        return delete_bond;
    case Control::SellBond:
        return sell_bond;
    case Control::UpdateFile:
        return update_file;
    case Control::CancelUpdate:
        return cancel_update;
    case Control::Msg1:
        return msg1;
    case Control::FileBox:
        return file_box;
    case Control::SellPicture:
        return sell_picture;
    case Control::OwnerTitle:
        return owner_title;
    case Control::OwnerBox:
        return owner_box;
    case Control::OwnerMsg:
        return owner_msg;
    case Control::BondValue:
        return bond_value;
    case Control::BondMaturity:
        return bond_maturity;
    case Control::BondNote:
        return bond_note;
    case Control::FileTotal:
        return file_total;
    case Control::OpenBondsItem:
    case Control::ReportsItem:
    case Control::OptionsMenu:
        break;
    }
    return nullptr;
}

QAction *MainWindowUi::action(view::Control c) const
{
    switch (c) {
    case view::Control::OpenBondsItem:
        return open_bonds;
    case view::Control::ReportsItem:
        return reports;
    case view::Control::OptionsMenu:
        return options_menu->menuAction();
    default:
        return nullptr;
    }
}

// Says where the focus goes when a mode is entered. Focus::None gives nullptr, which means leaving
// the focus where it is, so the result has to be tested before setFocus().
QWidget *MainWindowUi::widget(view::Focus f) const
{
    switch (f) {
    case view::Focus::None:
        break;
    case view::Focus::BondList:
        return ee1_serial;
    case view::Focus::EnterSerial:
        return enter_serial;
    case view::Focus::AddBond:
        return add_bond;
    case view::Focus::UpdateFile:
        return update_file;
    case view::Focus::SellMonth:
        return sell_picture->sell_month;
    }
    return nullptr;
}

// Finds the box a refused entry belongs to, as a QLineEdit so that the caller can select its text
// as well as focus it. The sell fields live inside the sell frame, which looks up its own;
// Field::None gives nullptr, for a refusal tied to no box.
QLineEdit *MainWindowUi::box(maint::Field f) const
{
    switch (f) {
    case maint::Field::None:
        break;
    case maint::Field::Serial:
        return enter_serial;
    case maint::Field::SellMonth:
    case maint::Field::SellYear:
    case maint::Field::SellPrice:
        return sell_picture->box(f);
    }
    return nullptr;
}

} // namespace ee
