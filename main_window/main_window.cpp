#include "main_window/main_window.h"

#include "core/money.h"
#include "core/shared.h"
#include "core/text.h"
#include "main_window/bond_files.h"
#include "main_window/startup.h"
#include "main_window/welcome_window.h"
#include "reports/report_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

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

const char *const kIdleMessage = "Choose FILE, OPEN BONDS to load or initialize bond file.";
const char *const kFileListMessage =
    "Double click on existing file to open.  Double Click NEW FILE to initialize new bond file.";
const char *const kNewNameMessage = "Enter new file name. Enter up to 8 characters (.BND is extension).  "
                                    "Choose ADD FILE when done or use Enter.";
const char *const kInvalidNameMessage =
    "Invalid file name. Please enter a valid DOS file name and hit ENTER.";
const char *const kNoBondsMessage =
    "NO BONDS ON THIS FILE.  Choose ADD to add bond or choose IMPORT to load a file.";
const char *const kFileShownMessage =
    "Choose ADD to add new bond. Select existing bond and choose CHANGE to modify, "
    "DELETE to remove bond from file, or SELL to sell bond. "
    " Choose CLOSE FILE select another bond file.";
const char *const kDefaultNotFound = "Default bond file set on User Options panel not found.  Please reset.";
const char *const kAddMessage =
    "ADD Mode.  Enter Serial number, then use mouse or TAB to select ISSUE MONTH, "
    "ISSUE YEAR and DENOMINATION and select ADD BOND."
    " Select CANCEL to cancel ADD.";
const char *const kChangeMessage = "CHANGE Mode.  Change serial number, issue month, issue year, or "
                                   "denomination.  If Bond is sold, you may change sell data."
                                   " Select CHANGE to update.  Choose CANCEL to cancel update.";
const char *const kDeleteMessage = "DELETE Mode - Select DELETE to delete this bond.";
const char *const kSellMessage =
    "SELL Mode.  Enter Sell month, sell year, sell price and select SELL button to sell."
    "  Interest is automatically calculated.  Select CANCEL to exit.";
const char *const kOwnerMessage = "Owner information activated on user options panel.";
const char *const kTitle = "EEVAULT";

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

// Hidden controls keep their place, so the window does not jump between states.
template <class W> W *keep_place(W *w)
{
    QSizePolicy sp = w->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    w->setSizePolicy(sp);
    return w;
}

} // namespace

MainWindow::MainWindow(Program &program, platform::Services &services, QWidget *parent)
    : QMainWindow(parent), p_(program), s_(services)
{
    setObjectName("ee1");
    setWindowTitle(kTitle);
    build_controls();
    build_menus();
    build_year_options();
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    resize(1240, 740);
}

MainWindow::~MainWindow() = default;

void MainWindow::build_controls()
{
    auto *central = new QWidget(this);
    central->setObjectName("ee1_client");
    setCentralWidget(central);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(12, 8, 12, 10);
    outer->setSpacing(8);

    // Title, period banner, file name and help symbol.
    auto *header = new QHBoxLayout;
    label11_ = new QLabel("Series EE ", central);
    label11_->setObjectName("Label11");
    label12_ = new QLabel("BONDS", central);
    label12_->setObjectName("Label12");
    for (QLabel *l : {label11_, label12_}) {
        QFont f = l->font();
        f.setPointSizeF(f.pointSizeF() * 2.0);
        f.setBold(true);
        l->setFont(f);
    }
    label12_->setStyleSheet("color: #1f4e79;");
    header->addWidget(label11_);
    header->addWidget(label12_);
    header->addSpacing(24);

    picture1_ = new QLabel(central);
    picture1_->setObjectName("Picture1");
    picture1_->setFrameShape(QFrame::StyledPanel);
    picture1_->setTextFormat(Qt::RichText);
    picture1_->setContentsMargins(8, 4, 8, 4);
    picture1_->setAccessibleName("Redemption period");
    picture1_->setVisible(false);
    header->addWidget(keep_place(picture1_));
    header->addStretch(1);

    file_box_ = new QLineEdit(central);
    file_box_->setObjectName("file_box");
    file_box_->setReadOnly(true);
    file_box_->setMinimumWidth(220);
    file_box_->setAccessibleName("File");
    file_box_->setVisible(false);
    header->addWidget(keep_place(file_box_));

    f1_ = new QToolButton(central);
    f1_->setObjectName("F1");
    f1_->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    f1_->setIconSize(QSize(32, 32));
    f1_->setToolTip("Help (F1)");
    f1_->setAccessibleName("Help");
    f1_->setAutoRaise(true);
    f1_->setFocusPolicy(Qt::StrongFocus);
    connect(f1_, &QToolButton::clicked, this, &MainWindow::show_help_for_window);
    header->addWidget(f1_);
    outer->addLayout(header);

    auto *body = new QHBoxLayout;
    body->setSpacing(12);
    outer->addLayout(body, 1);

    // Left: the serial box, the list and the view option.
    auto *left = new QVBoxLayout;
    label4_ = keep_place(new QLabel("Serial Number", central));
    label4_->setObjectName("Label4");
    enter_serial_ = keep_place(new QLineEdit(central));
    enter_serial_->setObjectName("enter_serial");
    enter_serial_->setAccessibleName("Serial Number");
    label4_->setBuddy(enter_serial_);
    ee1_serial_ = keep_place(new QListWidget(central));
    ee1_serial_->setObjectName("ee1_serial");
    ee1_serial_->setAccessibleName("Bonds");
    ee1_serial_->setMinimumWidth(220);
    ee1_serial_->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(ee1_serial_, &QListWidget::currentRowChanged, this, [this](int) { on_list_clicked(); });

    show_box_ = keep_place(new QGroupBox("View", central));
    show_box_->setObjectName("ee1_show_box");
    auto *show_layout = new QHBoxLayout(show_box_);
    show_mode1_ = new QRadioButton("Normal", show_box_);
    show_mode1_->setObjectName("show_mode1");
    show_mode2_ = new QRadioButton("Show All", show_box_);
    show_mode2_->setObjectName("show_mode2");
    show_layout->addWidget(show_mode1_);
    show_layout->addWidget(show_mode2_);
    show_layout->addStretch(1);
    show_group_ = new QButtonGroup(this);
    show_group_->addButton(show_mode1_, 0);
    show_group_->addButton(show_mode2_, 1);
    show_mode1_->setChecked(true);
    connect(show_group_, &QButtonGroup::idClicked, this, &MainWindow::on_view_option);

    left->addWidget(label4_);
    left->addWidget(enter_serial_);
    left->addWidget(ee1_serial_, 1);
    left->addWidget(show_box_);
    body->addLayout(left, 2);

    // Middle: the three choice frames, each with its caption label.
    auto *middle = new QVBoxLayout;
    auto make_frame = [&](const char *caption, const char *label_name, const char *box_name, QLabel *&label,
                          QGroupBox *&box) {
        label = keep_place(new QLabel(caption, central));
        label->setObjectName(label_name);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        box = keep_place(new QGroupBox(central));
        box->setObjectName(box_name);
        box->setAccessibleName(caption);
    };
    make_frame("Denomination", "Label1", "ee1_denom_box", label1_, denom_box_);
    make_frame("ISSUE MONTH", "Label3", "ee1_issue_month_box", label3_, month_box_);
    make_frame("ISSUE YEAR", "Label2", "ee1_issue_year_box", label2_, year_box_);

    denom_ = new QButtonGroup(this);
    auto *denom_grid = new QGridLayout(denom_box_);
    for (int i = 0; i < 8; ++i) {
        auto *rb = new QRadioButton(qs("$" + std::to_string(kDenominations[static_cast<std::size_t>(i)])),
                                    denom_box_);
        rb->setObjectName(QString("ee1_denom_%1").arg(i));
        rb->setAccessibleName(rb->text());
        denom_->addButton(rb, i);
        denom_grid->addWidget(rb, i / 4, i % 4);
    }
    month_ = new QButtonGroup(this);
    auto *month_grid = new QGridLayout(month_box_);
    for (int i = 0; i < 12; ++i) {
        auto *rb = new QRadioButton(qs(month_abbrev(i + 1)), month_box_);
        rb->setObjectName(QString("ee1_issue_month_%1").arg(i));
        rb->setAccessibleName(rb->text());
        month_->addButton(rb, i);
        month_grid->addWidget(rb, i / 6, i % 6);
    }
    year_ = new QButtonGroup(this);
    new QGridLayout(year_box_);
    for (QButtonGroup *g : {denom_, month_, year_})
        connect(g, &QButtonGroup::idClicked, this, [this, g](int) { on_choice_clicked(g); });

    auto *top_frames = new QHBoxLayout;
    auto *denom_col = new QVBoxLayout;
    denom_col->addWidget(label1_);
    denom_col->addWidget(denom_box_);
    auto *month_col = new QVBoxLayout;
    month_col->addWidget(label3_);
    month_col->addWidget(month_box_);
    top_frames->addLayout(denom_col, 1);
    top_frames->addLayout(month_col, 1);
    middle->addLayout(top_frames);
    middle->addWidget(label2_);
    middle->addWidget(year_box_);
    middle->addStretch(1);
    body->addLayout(middle, 5);

    // Right: the operation buttons, the owner and the sell data.
    auto *right = new QVBoxLayout;
    auto *ops = new QGridLayout;
    auto make_button = [&](const char *caption, const char *name) {
        auto *b = keep_place(new QPushButton(caption, central));
        b->setObjectName(name);
        b->setMinimumHeight(32);
        b->setAutoDefault(false);
        return b;
    };
    add_bond_ = make_button("&ADD", "add_bond");
    change_bond_ = make_button("&CHANGE", "change_bond");
    delete_bond_ = make_button("&DELETE", "delete_bond");
    sell_bond_ = make_button("&SELL", "sell_bond");
    update_file_ = make_button("UPDATE", "update_file");
    cancel_update_ = make_button("CANCE&L", "cancel_update");
    ops->addWidget(add_bond_, 0, 0);
    ops->addWidget(change_bond_, 0, 1);
    ops->addWidget(delete_bond_, 1, 0);
    ops->addWidget(sell_bond_, 1, 1);
    ops->addWidget(update_file_, 2, 0);
    ops->addWidget(cancel_update_, 2, 1);
    connect(add_bond_, &QPushButton::clicked, this, [this] { start_mode(Mode::Add); });
    connect(change_bond_, &QPushButton::clicked, this, [this] { start_mode(Mode::Change); });
    connect(delete_bond_, &QPushButton::clicked, this, [this] { start_mode(Mode::Delete); });
    connect(sell_bond_, &QPushButton::clicked, this, [this] { start_mode(Mode::Sell); });
    connect(update_file_, &QPushButton::clicked, this, &MainWindow::on_update_file);
    connect(cancel_update_, &QPushButton::clicked, this, &MainWindow::on_cancel_update);
    right->addLayout(ops);

    owner_title_ = keep_place(new QLabel("Owner", central));
    owner_title_->setObjectName("owner_title");
    owner_box_ = keep_place(new QComboBox(central));
    owner_box_->setObjectName("owner_box");
    owner_box_->setAccessibleName("Owner");
    owner_title_->setBuddy(owner_box_);
    owner_msg_ = keep_place(new QLabel(kOwnerMessage, central));
    owner_msg_->setObjectName("owner_msg");
    owner_msg_->setWordWrap(true);
    connect(owner_box_, &QComboBox::activated, this, [this](int) { enter_serial_->setFocus(); });
    right->addSpacing(8);
    right->addWidget(owner_title_);
    right->addWidget(owner_box_);
    right->addWidget(owner_msg_);

    sell_picture_ = keep_place(new QGroupBox(central));
    sell_picture_->setObjectName("sell_picture");
    sell_picture_->setAccessibleName("Sell Data:");
    auto *sell_layout = new QVBoxLayout(sell_picture_);
    label5_ = new QLabel("Sell Data:", sell_picture_);
    label5_->setObjectName("Label5");
    QFont bold = label5_->font();
    bold.setBold(true);
    label5_->setFont(bold);
    sell_layout->addWidget(label5_);
    auto *form = new QFormLayout;
    auto make_sell = [&](const char *caption, const char *name) {
        auto *e = new QLineEdit(sell_picture_);
        e->setObjectName(name);
        QString acc = QString(caption);
        acc.chop(1); // without its colon
        e->setAccessibleName(acc);
        auto *l = new QLabel(caption, sell_picture_);
        l->setBuddy(e);
        sell_labels_.push_back(l);
        form->addRow(l, e);
        return e;
    };
    sell_month_ = make_sell("Month:", "sell_month");
    sell_year_ = make_sell("Year:", "sell_year");
    sell_buy_price_ = make_sell("Purchase Price:", "sell_buy_price");
    sell_price_ = make_sell("Selling Price:", "sell_price");
    sell_interest_ = make_sell("Interest:", "sell_interest");
    sell_buy_price_->setReadOnly(true);
    sell_interest_->setReadOnly(true);
    // Tab goes from the sell date straight to the price; the purchase price is only shown.
    sell_buy_price_->setFocusPolicy(Qt::ClickFocus);
    sell_layout->addLayout(form);
    right->addSpacing(8);
    right->addWidget(sell_picture_);
    right->addStretch(1);
    body->addLayout(right, 2);

    // The status line.
    msg1_ = new QPlainTextEdit(central);
    msg1_->setObjectName("msg1");
    msg1_->setReadOnly(true);
    msg1_->setTabChangesFocus(true);
    msg1_->setAccessibleName("Message");
    msg1_->setFixedHeight(msg1_->fontMetrics().lineSpacing() * 3 + 12);
    keep_place(msg1_);
    outer->addWidget(msg1_);

    timer2_ = new QTimer(this);
    timer2_->setObjectName("Timer2");
    timer2_->setSingleShot(true);
    timer2_->setInterval(300);
    connect(timer2_, &QTimer::timeout, this, &MainWindow::on_default_file_timer);

    setTabOrder(enter_serial_, ee1_serial_);
    setTabOrder(ee1_serial_, show_mode1_);
    setTabOrder(show_mode1_, denom_box_);
}

void MainWindow::build_menus()
{
    QMenuBar *bar = menuBar();
    file_menu_ = bar->addMenu("&File");
    file_menu_->setObjectName("ee1_file");
    open_bonds_ = file_menu_->addAction("&Open Bonds", this, &MainWindow::open_bonds);
    open_bonds_->setObjectName("ee1_open_bonds");
    backup_ = file_menu_->addAction("&Backup", this, &MainWindow::on_backup);
    backup_->setObjectName("ee1_backup");
    // The backup window is not written yet.
    backup_->setEnabled(false);
    file_menu_->addSeparator();
    exit_ = file_menu_->addAction("E&xit", this, &QWidget::close);
    exit_->setObjectName("ee1_exit");

    reports_ = bar->addAction("&Reports");
    reports_->setObjectName("ee1_reports");
    connect(reports_, &QAction::triggered, this, &MainWindow::on_reports);
    reports_->setEnabled(false);

    options_menu_ = bar->addMenu("&Options");
    options_menu_->setObjectName("ee1_options");
    options_menu_->menuAction()->setObjectName("ee1_options_menu");
    auto later = [](QAction *a, const char *name) {
        // Its window is not written yet.
        a->setObjectName(name);
        a->setEnabled(false);
    };
    later(options_menu_->addAction("&Import"), "ee1_import");
    later(options_menu_->addAction("&Export"), "ee1_export");
    QMenu *tables = options_menu_->addMenu("&Tables");
    tables->setObjectName("ee1_tables");
    later(tables->addAction("&Redemption Tables"), "ee1_redemption_tables");
    later(tables->addAction("Rates/&Maturity Tables"), "ee1_maturity_tables");
    later(options_menu_->addAction("&User Options"), "ee1_user_options");
    later(options_menu_->addAction("&Owner File"), "ee1_owner_file");
    QAction *assign = options_menu_->addAction("&Assign Owners", this, &MainWindow::on_assign_owners);
    later(assign, "ee1_assign_owners");

    QMenu *help = bar->addMenu("&Help");
    help->setObjectName("ee1_help_menu");
    QAction *contents = help->addAction("&Help", this, [this] { s_.help.show(help_topic::contents); });
    contents->setObjectName("ee1_help");
    QAction *about = help->addAction("&About", this, &MainWindow::on_about);
    about->setObjectName("ee1_about");
}

void MainWindow::build_year_options()
{
    for (QRadioButton *rb : year_options_) {
        year_->removeButton(rb);
        delete rb;
    }
    year_options_.clear();
    auto *grid = static_cast<QGridLayout *>(year_box_->layout());
    int count = std::max(1, p_.last_offered_year - kFirstIssueYear + 1);
    constexpr int kColumns = 8;
    for (int i = 0; i < count; ++i) {
        auto *rb = new QRadioButton(QString::number(kFirstIssueYear + i), year_box_);
        rb->setObjectName(QString("ee1_issue_year_%1").arg(i));
        rb->setAccessibleName(rb->text());
        rb->installEventFilter(this);
        year_->addButton(rb, i);
        grid->addWidget(rb, i / kColumns, i % kColumns);
        year_options_.push_back(rb);
    }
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
        choosing_file_ = false;
        ignore_clicks_ = false;
        build_year_options(); // 1980 to last_offered_year
        show_unsold_only_ = true;
        file_has_no_bonds_ = true;
        setWindowTitle(kTitle);
        if (!o.must_end) {
            show_period_banner();
            show_messages(o.messages);
            idle_state();
            apply_label_colour();
        }
    }
    if (o.must_end) {
        show_messages(o.messages);
        return false;
    }
    if (o.open_default_file)
        timer2_->start();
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
    picture1_->setText(
        QString("<table cellspacing=\"0\" cellpadding=\"1\"><tr><td colspan=\"3\"><b>%1</b></td></tr>")
            .arg(qs(b.title).toHtmlEscaped()) +
        line(b.start) + line(b.end) + "</table>");
    auto lines = period_banner_text(p_.period);
    picture1_->setAccessibleDescription(qs(lines[0]) + "\n" + qs(lines[1]) + "\n" + qs(lines[2]));
    picture1_->setVisible(true);
    picture1_->repaint();
}

void MainWindow::apply_label_colour()
{
    QColor c = colour_of(p_.settings.label_color);
    for (QWidget *w : std::initializer_list<QWidget *>{label1_, label2_, label3_, label4_, label5_,
                                                       owner_title_, owner_msg_, msg1_})
        set_text_colour(w, c);
}

void MainWindow::set_msg1(const QString &text)
{
    msg1_->setPlainText(text);
}

void MainWindow::idle_state()
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             label1_, label2_, label3_, label4_, denom_box_, year_box_, month_box_, show_box_, enter_serial_,
             add_bond_, change_bond_, delete_bond_, sell_bond_, update_file_, cancel_update_})
        w->setVisible(false);
    ee1_serial_->clear();
    ee1_serial_->setVisible(false);
    listed_ = {};
    if (!choosing_file_) {
        set_msg1(kIdleMessage);
        msg1_->setVisible(true);
        reports_->setEnabled(false);
    } else {
        set_msg1("");
        msg1_->setVisible(false);
        reports_->setEnabled(true);
    }
    // The Options menu is enabled here in both cases: a cancelled file choice would
    // otherwise leave it disabled until a file is opened.
    options_menu_->menuAction()->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{add_bond_, change_bond_, delete_bond_, sell_bond_})
        w->setEnabled(true);
    show_unsold_only_ = true;
    for (QWidget *w : std::initializer_list<QWidget *>{sell_picture_, owner_box_, owner_title_, owner_msg_})
        w->setVisible(false);
    update_file_->setText("UPDATE");
    mode_ = "   ";
    op_ = Mode::None;
}

void MainWindow::open_bonds()
{
    if (!open_bonds_->isEnabled())
        return;
    choosing_file_ = true;
    msg1_->setVisible(true);
    open_bonds_->setEnabled(false);
    ee1_serial_->clear();
    ee1_serial_->setAccessibleName("Bond files");
    for (const std::string &name : files::file_list_entries(p_.dir))
        ee1_serial_->addItem(qs(name));
    ee1_serial_->setVisible(true);
    ee1_serial_->setEnabled(true);
    ee1_serial_->setFocus();
    ee1_serial_->setCurrentRow(0);
    set_msg1(kFileListMessage);
    cancel_update_->setText("CANCE&L");
    cancel_update_->setVisible(true);
    cancel_update_->setEnabled(true);
    reports_->setEnabled(false);
    options_menu_->menuAction()->setEnabled(false);
}

void MainWindow::choose_entry()
{
    if (!choosing_file_ || !ee1_serial_->isEnabled())
        return;
    QListWidgetItem *item = ee1_serial_->currentItem();
    if (!item)
        return;
    QString name = item->text();
    ee1_serial_->clear();
    ee1_serial_->setEnabled(false);
    reports_->setEnabled(true);
    options_menu_->menuAction()->setEnabled(true);
    if (name == files::kNewFileEntry) {
        start_new_name();
        return;
    }
    chosen_name_ = ss(name);
    open_chosen(false);
}

void MainWindow::start_new_name()
{
    typing_name_ = true;
    set_msg1(kNewNameMessage);
    label4_->setText("Enter file name");
    label4_->setVisible(true);
    enter_serial_->setAccessibleName("Enter file name");
    enter_serial_->setVisible(true);
    enter_serial_->setEnabled(true);
    enter_serial_->clear();
    enter_serial_->setFocus();
    update_file_->setText("ADD &FILE");
    update_file_->setVisible(true);
    update_file_->setEnabled(true);
    reports_->setEnabled(false);
    options_menu_->menuAction()->setEnabled(false);
}

void MainWindow::add_file()
{
    if (!choosing_file_ || !typing_name_)
        return;
    std::string typed = ss(enter_serial_->text());
    files::NameCheck check = files::check_new_name(typed);
    if (check != files::NameCheck::Ok) {
        enter_serial_->setText(qs(upper(typed)));
        set_msg1(kInvalidNameMessage);
        enter_serial_->setFocus();
        enter_serial_->selectAll();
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
            enter_serial_->setText(enter_serial_->text().toUpper());
            set_msg1(kInvalidNameMessage);
            enter_serial_->setFocus();
            enter_serial_->selectAll();
            return;
        }
        // A listed file that cannot be opened: the attempt is abandoned.
        s_.dialogs.message(kTitle, st.message(), platform::Icon::Stop);
        cancel_choice();
        return;
    }
    typing_name_ = false;
    label4_->setVisible(false);
    label4_->setText("Serial Number");
    enter_serial_->setAccessibleName("Serial Number");
    ee1_serial_->setAccessibleName("Bonds");
    enter_serial_->setVisible(false);
    choosing_file_ = false;
    file_box_->setText(qs("File=" + p_.bond_file_name));
    file_box_->setVisible(true);
    cancel_update_->setVisible(false);
    update_file_->setVisible(false);

    std::int64_t size = 0;
    if (auto sz = p_.bond_file->size())
        size = *sz;
    files::OpenedFile opened = files::settle_after_open(p_.bonds, show_unsold_only_, size);
    show_unsold_only_ = opened.show_unsold_only;
    file_has_no_bonds_ = opened.file_has_no_bonds;
    // The controls of the file-shown state are hidden since the idle state: the redraw
    // shows them again as after an operation.
    mode_ = "SET";
    redraw();
}

void MainWindow::cancel_choice()
{
    open_bonds_->setEnabled(true);
    choosing_file_ = false;
    typing_name_ = false;
    label4_->setText("Serial Number");
    enter_serial_->setAccessibleName("Serial Number");
    ee1_serial_->setAccessibleName("Bonds");
    idle_state();
}

void MainWindow::close_file()
{
    idle_state();
    file_box_->clear();
    file_box_->setVisible(false);
    p_.close_bond_file();
    open_bonds_->setEnabled(true);
    enter_serial_->clear();
}

void MainWindow::set_view_option()
{
    ignore_clicks_ = true;
    (show_unsold_only_ ? show_mode1_ : show_mode2_)->setChecked(true);
    ignore_clicks_ = false;
}

void MainWindow::redraw()
{
    if (mode_ != "   ") {
        for (QWidget *w :
             std::initializer_list<QWidget *>{label1_, label2_, label3_, label4_, denom_box_, year_box_,
                                              month_box_, ee1_serial_, enter_serial_, add_bond_, change_bond_,
                                              delete_bond_, sell_bond_, cancel_update_, msg1_, show_box_})
            w->setVisible(true);
        label4_->setText("Serial Number");
        set_view_option();
        for (QWidget *w : std::initializer_list<QWidget *>{owner_box_, owner_title_, owner_msg_})
            w->setVisible(false);
    }

    view::ListedBonds lb =
        view::list_bonds(p_.bonds, show_unsold_only_, file_has_no_bonds_, select_first_listed_);
    select_first_listed_ = lb.select_first_listed;
    ignore_clicks_ = true;
    ee1_serial_->clear();
    ignore_clicks_ = false;
    if (lb.no_bonds) {
        listed_ = {};
        reports_->setEnabled(false);
        enter_serial_->clear();
        enter_serial_->setEnabled(false);
        add_bond_->setEnabled(true);
        for (QWidget *w : std::initializer_list<QWidget *>{change_bond_, delete_bond_, sell_bond_})
            w->setEnabled(false);
        ee1_serial_->setEnabled(false);
        set_msg1(kNoBondsMessage);
        ignore_clicks_ = true;
        select_option(denom_, 0);
        select_option(year_, 0);
        select_option(month_, 0);
        ignore_clicks_ = false;
        for (QButtonGroup *g : {denom_, year_, month_})
            colour_options(g);
        sell_picture_->setVisible(false);
    } else {
        p_.bonds.bond_current = lb.current;
        listed_ = lb;
        ignore_clicks_ = true;
        for (int i : lb.listed)
            ee1_serial_->addItem(qs(view::list_text(p_.bonds[i])));
        ignore_clicks_ = false;
        reports_->setEnabled(true);
        options_menu_->menuAction()->setEnabled(true);
        for (QWidget *w :
             std::initializer_list<QWidget *>{add_bond_, change_bond_, delete_bond_, sell_bond_, ee1_serial_})
            w->setEnabled(true);
        enter_serial_->setEnabled(false);
        set_msg1(kFileShownMessage);
        show_current_bond();
    }

    for (QGroupBox *g : {denom_box_, year_box_, month_box_})
        g->setEnabled(false);
    show_box_->setEnabled(true);
    cancel_update_->setText("C&LOSE FILE");
    cancel_update_->setEnabled(true);
    update_file_->setVisible(false);
    mode_ = "   ";
    op_ = Mode::None;
    options_menu_->menuAction()->setEnabled(true);
    set_sell_editable(false);
    if (ee1_serial_->isEnabled())
        ee1_serial_->setFocus();
    else
        add_bond_->setFocus();
    emit redrawn();
}

void MainWindow::show_current_bond()
{
    int i = p_.bonds.bond_current;
    if (i < 0 || i >= p_.bonds.size())
        return;
    const Bond &b = p_.bonds[i];
    ignore_clicks_ = true;
    ee1_serial_->setCurrentRow(listed_.current_row());
    ignore_clicks_ = false;
    enter_serial_->setText(qs(b.serial));
    select_bond_options(b);
    if (!show_unsold_only_ && b.sold())
        show_sell_data(b);
    else
        sell_picture_->setVisible(false);
}

void MainWindow::show_sell_data(const Bond &b)
{
    sell_month_->setText(QString::number(b.sell_month));
    sell_year_->setText(QString::number(b.sell_year));
    sell_buy_price_->setText(qs(format_dollars_cents(purchase_price_cents(b.denom))));
    sell_price_->setText(qs(format_dollars_cents(cents_of(b.sell_price))));
    sell_interest_->setText(qs(format_dollars_cents(cents_of(b.sell_interest))));
    sell_picture_->setVisible(true);
}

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
    ignore_clicks_ = true;
    select_option(denom_, denomination_option(b.denom));
    int y = b.issue_year - kFirstIssueYear;
    select_option(year_, y >= 0 && y < static_cast<int>(year_options_.size()) ? y : -1);
    select_option(month_, b.issue_month - 1);
    ignore_clicks_ = false;
    for (QButtonGroup *g : {denom_, year_, month_})
        colour_options(g);
}

void MainWindow::on_list_clicked()
{
    if (choosing_file_ || ignore_clicks_ || op_ != Mode::None)
        return;
    int row = ee1_serial_->currentRow();
    if (row < 0 || row >= static_cast<int>(listed_.listed.size()))
        return;
    int i = listed_.listed[static_cast<std::size_t>(row)];
    p_.bonds.bond_current = i;
    listed_.current = i;
    const Bond &b = p_.bonds[i];
    select_bond_options(b);
    enter_serial_->setText(qs(b.serial));
    if (!show_unsold_only_ && b.sold())
        show_sell_data(b);
    else
        sell_picture_->setVisible(false);
}

void MainWindow::on_view_option(int id)
{
    if (ignore_clicks_)
        return;
    show_unsold_only_ = id == 0;
    select_first_listed_ = true;
    file_has_no_bonds_ = false;
    redraw();
}

void MainWindow::on_choice_clicked(QButtonGroup *group)
{
    if (ignore_clicks_)
        return;
    colour_options(group);
    if (enter_serial_->isVisible() && enter_serial_->isEnabled())
        enter_serial_->setFocus();
}

void MainWindow::on_update_file()
{
    if (choosing_file_) {
        add_file();
        return;
    }
    carry_out_mode();
}

void MainWindow::on_cancel_update()
{
    if (choosing_file_) {
        cancel_choice();
        return;
    }
    if (op_ != Mode::None) {
        mode_ = "SET";
        std::int64_t size = 0;
        if (p_.bond_file) {
            if (auto sz = p_.bond_file->size())
                size = *sz;
        }
        file_has_no_bonds_ = size == 0;
        redraw();
        return;
    }
    if (p_.bond_file_open())
        close_file();
}

void MainWindow::on_default_file_timer()
{
    timer2_->stop();
    open_bonds();
    if (!choosing_file_)
        return;
    std::vector<std::string> entries;
    for (int i = 0; i < ee1_serial_->count(); ++i)
        entries.push_back(ss(ee1_serial_->item(i)->text()));
    // "New File" is an entry of the list, not a file: it is never the default file.
    if (!entries.empty())
        entries.pop_back();
    int row = files::find_default_entry(entries, p_.settings.default_bond_file);
    if (row < 0) {
        s_.dialogs.message(kTitle, kDefaultNotFound, platform::Icon::Information);
        return;
    }
    ee1_serial_->setCurrentRow(row);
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

void MainWindow::start_mode(Mode m)
{
    if (op_ != Mode::None || choosing_file_ || !p_.bond_file_open())
        return;
    if (m == Mode::Sell) {
        std::string why;
        if (!maint::sell_allowed(p_, why)) {
            set_msg1(qs(why));
            s_.dialogs.beep();
            return;
        }
    }
    ee1_serial_->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{add_bond_, change_bond_, delete_bond_, sell_bond_})
        w->setEnabled(false);
    set_view_option();
    show_box_->setEnabled(false);
    update_file_->setVisible(true);
    update_file_->setEnabled(true);
    cancel_update_->setText("CANCE&L");
    cancel_update_->setVisible(true);
    cancel_update_->setEnabled(true);
    for (QGroupBox *g : {denom_box_, year_box_, month_box_})
        g->setEnabled(true);
    enter_serial_->setEnabled(true);
    enter_serial_->setFocus();
    set_msg1("");
    reports_->setEnabled(false);
    options_menu_->menuAction()->setEnabled(false);
    op_ = m;

    switch (m) {
    case Mode::Add: {
        mode_ = "ADD";
        update_file_->setText("&ADD BOND");
        set_msg1(kAddMessage);
        enter_serial_->clear();
        maint::AddPreset preset = maint::add_preset(p_);
        if (preset.advance) {
            ignore_clicks_ = true;
            select_option(month_, preset.issue_month - 1);
            int y = preset.issue_year - kFirstIssueYear;
            select_option(year_, y >= 0 && y < static_cast<int>(year_options_.size()) ? y : -1);
            select_option(denom_, denomination_option(preset.denom));
            ignore_clicks_ = false;
            for (QButtonGroup *g : {denom_, year_, month_})
                colour_options(g);
        }
        owner_box_->clear();
        for (int i = 0; i < p_.owners.owner_count(); ++i)
            owner_box_->addItem(qs(trim_right(p_.owners.owner[static_cast<std::size_t>(i)].name)));
        owner_box_->setCurrentIndex(maint::owner_selection(p_, last_owner_index_));
        owner_title_->setVisible(true);
        owner_box_->setVisible(true);
        bool owners_on = p_.settings.owner_info == 1;
        owner_msg_->setVisible(!owners_on);
        owner_box_->setEnabled(owners_on);
        sell_picture_->setVisible(false);
        break;
    }
    case Mode::Change: {
        mode_ = "CHG";
        update_file_->setText("&CHANGE");
        set_msg1(kChangeMessage);
        const Bond &b = p_.bonds[p_.bonds.bond_current];
        enter_serial_->setText(qs(trim_right(b.serial)));
        if (sell_picture_->isVisible())
            set_sell_editable(true);
        break;
    }
    case Mode::Delete:
        mode_ = "DEL";
        update_file_->setText("&DELETE");
        set_msg1(kDeleteMessage);
        for (QGroupBox *g : {denom_box_, year_box_, month_box_})
            g->setEnabled(false);
        enter_serial_->setEnabled(false);
        set_sell_editable(false);
        update_file_->setFocus();
        break;
    case Mode::Sell:
        mode_ = "SEL";
        update_file_->setText("&SELL");
        set_msg1(kSellMessage);
        for (QGroupBox *g : {denom_box_, year_box_, month_box_})
            g->setEnabled(false);
        enter_serial_->setEnabled(false);
        sell_picture_->setVisible(true);
        set_sell_editable(true);
        sell_month_->clear();
        sell_year_->clear();
        sell_buy_price_->setText(qs(maint::purchase_price_text(p_)));
        sell_price_->clear();
        sell_interest_->clear();
        sell_month_->setFocus();
        break;
    case Mode::None:
        break;
    }
}

void MainWindow::set_sell_editable(bool editable)
{
    for (QLineEdit *e : {sell_month_, sell_year_, sell_price_})
        e->setReadOnly(!editable);
    sell_picture_->setProperty("editable", editable);
}

maint::Entry MainWindow::read_entry() const
{
    maint::Entry e;
    e.serial = ss(enter_serial_->text());
    const Bond *cur = nullptr;
    if (p_.bonds.bond_current >= 0 && p_.bonds.bond_current < p_.bonds.size())
        cur = &p_.bonds[p_.bonds.bond_current];
    int d = denom_->checkedId();
    e.denom = d >= 0 ? kDenominations[static_cast<std::size_t>(d)] : (cur ? cur->denom : kDenominations[0]);
    int m = month_->checkedId();
    e.issue_month = m >= 0 ? m + 1 : (cur ? cur->issue_month : 1);
    // A bond issued before 1980 shows no year option; its year stays as it is.
    int y = year_->checkedId();
    e.issue_year = y >= 0 ? kFirstIssueYear + y : (cur ? cur->issue_year : kFirstIssueYear);
    e.sell_month = ss(sell_month_->text());
    e.sell_year = ss(sell_year_->text());
    e.sell_price = ss(sell_price_->text());
    e.owner_index = owner_box_->count() > 0 ? owner_box_->currentIndex() : -1;
    return e;
}

void MainWindow::carry_out_mode()
{
    maint::Outcome o;
    switch (op_) {
    case Mode::None:
        return;
    case Mode::Add:
        o = maint::add_bond(p_, read_entry(), last_owner_index_);
        break;
    case Mode::Change:
        o = maint::change_bond(p_, read_entry());
        break;
    case Mode::Delete: {
        platform::Answer a = s_.dialogs.message("DELETE BOND RECORD", "Select YES to delete current bond",
                                                platform::Icon::Question, platform::Buttons::YesNo);
        if (a != platform::Answer::Yes) {
            mode_ = "SET";
            redraw();
            return;
        }
        o = maint::delete_bond(p_);
        if (o.done)
            select_first_listed_ = true;
        break;
    }
    case Mode::Sell:
        o = maint::sell_bond(p_, read_entry());
        if (o.done)
            show_unsold_only_ = false;
        break;
    }
    if (o.done) {
        operation_done();
    } else if (o.write_failed) {
        // Nothing was changed: the mode stays so the user can try again or cancel.
        s_.dialogs.message(kTitle, o.message, platform::Icon::Stop);
    } else {
        show_refusal(o);
    }
}

void MainWindow::operation_done()
{
    mode_ = "SET";
    file_has_no_bonds_ = false;
    redraw();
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
        e = enter_serial_;
        break;
    case maint::Field::SellMonth:
        e = sell_month_;
        break;
    case maint::Field::SellYear:
        e = sell_year_;
        break;
    case maint::Field::SellPrice:
        e = sell_price_;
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
    if ((op_ != Mode::Sell && op_ != Mode::Change) || sell_month_->isReadOnly() ||
        !sell_picture_->isVisible())
        return;
    if (field == sell_price_) {
        sell_interest_->setText(qs(maint::interest_for_price(p_, ss(sell_price_->text()))));
        return;
    }
    maint::AutoSell a = maint::auto_sell_values(p_, ss(sell_month_->text()), ss(sell_year_->text()));
    if (!a.message.empty()) {
        set_msg1(qs(a.message));
        focus_field(a.focus);
        if (a.beep)
            s_.dialogs.beep();
        return;
    }
    if (a.clear) {
        sell_price_->clear();
        sell_interest_->clear();
    } else if (a.fill) {
        sell_price_->setText(qs(a.price));
        sell_interest_->setText(qs(a.interest));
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
        if (enter && watched == enter_serial_ && typing_name_) {
            if (!enter_serial_->text().isEmpty())
                update_file_->click();
            return true; // swallowed, so that it does not beep
        }
        if (enter && watched == ee1_serial_ && choosing_file_) {
            choose_entry();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == ee1_serial_->viewport() && choosing_file_) {
            auto *m = static_cast<QMouseEvent *>(event);
            QListWidgetItem *item = ee1_serial_->itemAt(m->position().toPoint());
            if (item) {
                ee1_serial_->setCurrentItem(item);
                choose_entry();
            }
            return true;
        }
        break;
    case QEvent::FocusIn:
        if (watched == sell_month_ || watched == sell_year_) {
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
        if (watched == sell_month_ || watched == sell_year_ || watched == sell_price_)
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
        if (p_.bond_file_open() && op_ == Mode::None && p_.bonds.bond_current >= 0 &&
            p_.bonds.bond_current < p_.bonds.size())
            select_bond_options(p_.bonds[p_.bonds.bond_current]);
        apply_label_colour();
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // "E&xit": close the bond file and the table file; every update is already written.
    timer2_->stop();
    p_.close_bond_file();
    p_.rate_file.reset();
    event->accept();
}

} // namespace ee
