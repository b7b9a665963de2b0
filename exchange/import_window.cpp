/*
 * Runs an import from a window: the user picks a directory and a file, starts the import, and sees
 * a progress bar, the record read last and a message. An ImportRun does the reading and adding,
 * while the window decides which controls may be used at each stage. Opening a file locks the
 * lists until Reselect closes it. The import then goes in short timed slices, chained by a
 * zero-interval timer, and stops at a refused record until Continue or Non-Stop goes on. The flag
 * running_ marks an import in progress, and a separate flag remembers over several inputs that
 * bonds were added, so that closing the window can announce it.
 */
#include "exchange/import_window.h"

#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/qt_controls.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>

namespace ee {

using exchange::ImportRun;
using platform::to_qt;
namespace msg = exchange::import_msg;

namespace {

// Holds the full path of a directory row. The row's text cannot serve, as it is indented and
// mostly just the last part of the path.
constexpr int kPathRole = Qt::UserRole;

QLabel *caption(const char *name, const char *text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit *read_only_box(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

// Qt makes push buttons in a dialog auto-default, so Enter pressed in another control could press
// one of them. Turning that off means a button acts only when it is itself used.
QPushButton *push_button(const char *name, const char *text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

ImportWindow::ImportWindow(Program &program, platform::Services &services, QWidget *parent)
    : FormWindow("ee3", "EEVAULT Import", services.help, help_topic::import_bonds, parent), program_(program),
      services_(services), run_(std::make_unique<ImportRun>(program))
{
    start();
}

// The widgets have to exist before anything is filled in, so build() comes first. The import
// button stays disabled until on_file opens an input.
void ImportWindow::start()
{
    build();

    // Loading the window.
    text1_->setPlainText(msg::explanatory);
    // getenv gives null when HOME is not set; the list of places then gets an empty string
    // instead.
    const char *home = std::getenv("HOME");
    std::vector<std::string> removable = services_.media.mounted();
    places_ = exchange::import_places(program_.dir, home ? home : "", removable);
    for (const auto &p : places_)
        drive1_->addItem(to_qt(p.string()));
    drive_index_ = 0;
    if (!places_.empty())
        show_directory(places_.front());
    // Decided once, when the window loads. Without an open bond file the lists are locked, and
    // on_reselect passes the same flag to lock_choice so that they stay locked.
    no_target_file_ = program_.bond_file_name.empty() || !program_.bond_file;
    if (no_target_file_) {
        set_message(msg::no_target);
        lock_choice(true);
    } else {
        set_message(msg::choose_file);
        lock_choice(false);
    }
    import_to_->setText(to_qt(program_.bond_file_name));
    import_->setEnabled(false);
    cancel_update_->setText("&CANCEL");
    apply_label_colour();
}

ImportWindow::~ImportWindow() = default;

// Creates the widgets, lays them out and connects them. Each widget has the window as its parent,
// so Qt deletes it with the window and the raw pointers need no delete.
void ImportWindow::build()
{
    auto *text2 = caption("Text2", "Location:", this);
    auto *text3 = caption("Text3", "Directory:", this);
    auto *text4 = caption("Text4", "File:", this);
    text12_ = caption("Text12", "Import from", this);
    text13_ = caption("Text13", "Import to", this);

    drive1_ = new QComboBox(this);
    drive1_->setObjectName("Drive1");
    dir1_ = new QListWidget(this);
    dir1_->setObjectName("Dir1");
    file1_ = new QListWidget(this);
    file1_->setObjectName("File1");
    import_from_ = read_only_box("import_from", this);
    import_to_ = read_only_box("import_to", this);
    line_in_ = read_only_box("line_in", this);
    line_in_->setToolTip("The record of the file read last");

    text1_ = new QPlainTextEdit(this);
    text1_->setObjectName("Text1");
    text1_->setReadOnly(true);
    text1_->setFocusPolicy(Qt::NoFocus);

    msg2_ = new QPlainTextEdit(this);
    msg2_->setObjectName("msg2");
    msg2_->setReadOnly(true);
    msg2_->setFocusPolicy(Qt::NoFocus);
    msg2_->setFixedHeight(fontMetrics().lineSpacing() * 3 + 12);

    import_ = push_button("import", "&Import", this);
    non_stop_ = push_button("non_stop", "&Non-Stop", this);
    continue_ = push_button("Continue", "Con&tinue", this);
    close1_ = push_button("close1", "&Reselect From File", this);
    cancel_update_ = push_button("Cancel_update", "&CANCEL", this);
    import_->setToolTip("Read the file chosen and add its bonds to the open bond file");
    non_stop_->setToolTip("Go on to the end of the file without pausing at a refused record");
    continue_->setToolTip("Go on to the next refused record");
    close1_->setToolTip("Choose another file to import from; the counts start again");

    // How the dates of a QIF file that do not start with their year are read.
    auto *date_order_label = caption("date_order_label", "&Dates:", this);
    date_order_ = new QComboBox(this);
    date_order_->setObjectName("date_order");
    date_order_->addItem("Automatic: 1/15/90 month first, 15.01.1990 day first");
    date_order_->addItem("Month first: mm/dd/yy, mm.dd.yyyy");
    date_order_->addItem("Day first: dd/mm/yy, dd.mm.yyyy");
    date_order_->setToolTip("Year-first dates (2003-01-02, 20030102) are read as such in every choice. "
                            "Automatic reads dot dates month first when a date of the file has a second "
                            "part over 12.");
    date_order_label->setBuddy(date_order_);
    // The series of the bonds whose input does not say theirs (a serial ending in EE, I or E
    // says it, and so does a GBonds inventory).
    auto *series_label = caption("series_label", "&Series:", this);
    series_ = new QComboBox(this);
    series_->setObjectName("import_series");
    // Each entry carries its Series value as item data, and the handler below reads that data
    // rather than the row, so the order of the list does not matter.
    for (Series s : kAllSeries)
        series_->addItem(to_qt(std::string(series_name(s))), static_cast<int>(s));
    series_->setToolTip(
        "The series of the bonds read, unless a serial number ends in EE, I or E, or a GBonds "
        "inventory names the series.");
    series_label->setBuddy(series_);
    non_stop_->hide();
    continue_->hide();
    close1_->hide();
    f1_ = help_picture(fontMetrics().height() * 2);

    progress_ = new QProgressBar(this);
    progress_->setObjectName("import_progress");
    progress_->setFormat("");
    // A range of 0 to 0 would turn the bar into Qt's moving busy indicator, so an idle bar uses 0
    // to 1 with the value 0.
    progress_->setRange(0, 1);
    progress_->setValue(0);

    // Single shot with no delay: it fires once when control is back in the event loop, and
    // run_slice starts it again only if there is more to read. Two slices can therefore never be
    // queued at once.
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &ImportWindow::run_slice);

    auto *left = new QVBoxLayout;
    left->addWidget(text2);
    left->addWidget(drive1_);
    left->addWidget(text3);
    left->addWidget(dir1_, 3);
    left->addWidget(text4);
    left->addWidget(file1_, 2);

    auto *files = new QGridLayout;
    files->addWidget(text12_, 0, 0);
    files->addWidget(import_from_, 0, 1);
    files->addWidget(text13_, 1, 0);
    files->addWidget(import_to_, 1, 1);

    auto *run_buttons = new QHBoxLayout;
    run_buttons->addWidget(import_);
    run_buttons->addWidget(non_stop_);
    run_buttons->addWidget(continue_);
    run_buttons->addStretch();
    auto *other_buttons = new QHBoxLayout;
    other_buttons->addWidget(close1_);
    other_buttons->addStretch();
    other_buttons->addWidget(cancel_update_);
    other_buttons->addWidget(f1_);

    auto *dates = new QHBoxLayout;
    dates->addWidget(series_label);
    dates->addWidget(series_);
    dates->addWidget(date_order_label);
    dates->addWidget(date_order_, 1);

    auto *right = new QVBoxLayout;
    right->addWidget(text1_, 1);
    right->addLayout(files);
    right->addLayout(dates);
    right->addLayout(run_buttons);
    right->addLayout(other_buttons);

    auto *top = new QHBoxLayout;
    top->addLayout(left, 2);
    top->addLayout(right, 3);

    auto *all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addWidget(line_in_);
    all->addWidget(msg2_);
    all->addWidget(progress_);
    resize(fontMetrics().averageCharWidth() * 110, fontMetrics().lineSpacing() * 34);
    // Tab goes as the eye does: the file lists, the names, the series and dates above the
    // buttons, the buttons, then the line read.
    QWidget *const order[] = {drive1_, dir1_,          file1_,  import_from_, import_to_,
                              series_, date_order_,    import_, non_stop_,    continue_,
                              close1_, cancel_update_, line_in_};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // The activated signal comes only from the user's choice, not from filling the box or from
    // setCurrentIndex, so on_drive can put the old entry back without calling itself.
    connect(drive1_, &QComboBox::activated, this, &ImportWindow::on_drive);
    connect(dir1_, &QListWidget::itemActivated, this, [this](QListWidgetItem *i) { on_dir(dir1_->row(i)); });
    // A double-click can raise both signals. Once the first call has opened the file, on_file
    // returns early from the second.
    connect(file1_, &QListWidget::itemClicked, this, [this](QListWidgetItem *i) { on_file(file1_->row(i)); });
    connect(file1_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *i) { on_file(file1_->row(i)); });
    connect(close1_, &QPushButton::clicked, this, &ImportWindow::on_reselect);
    connect(import_, &QPushButton::clicked, this, &ImportWindow::on_import);
    connect(continue_, &QPushButton::clicked, this, [this] { on_continue(false); });
    connect(non_stop_, &QPushButton::clicked, this, [this] { on_continue(true); });
    connect(cancel_update_, &QPushButton::clicked, this, &ImportWindow::on_cancel);
    // This box and the date box are connected after they are filled, so filling them does not
    // reach the run. The run keeps its own defaults until the user changes a choice, and keeps the
    // choice when an input is closed.
    connect(series_, &QComboBox::currentIndexChanged, this,
            [this] { run_->set_series(static_cast<Series>(series_->currentData().toInt())); });
    // The index follows the order in which the entries were added in build(): 1 is month first, 2
    // is day first, anything else automatic. The two orders must be changed together.
    connect(date_order_, &QComboBox::currentIndexChanged, this, [this](int i) {
        run_->set_date_order(i == 1   ? exchange::DateOrder::MonthFirst
                             : i == 2 ? exchange::DateOrder::DayFirst
                                      : exchange::DateOrder::Auto);
        // The note on how dates will be read depends on this choice, so it is shown again, but
        // only while nothing has been read; later the message box belongs to the import's results.
        if (run_->is_open() && !running_ && run_->lines_read() == 0 && !no_target_file_)
            show_selected_message();
    });
}

void ImportWindow::apply_label_colour()
{
    for (QWidget *w : std::initializer_list<QWidget *>{text12_, text13_, msg2_})
        platform::set_text_colour(w, platform::qt_colour(program_.settings.label_color),
                                  platform::TextLooks::All);
}

void ImportWindow::set_message(const QString &text)
{
    msg2_->setPlainText(text);
}

void ImportWindow::lock_choice(bool locked)
{
    drive1_->setEnabled(!locked);
    dir1_->setEnabled(!locked);
    file1_->setEnabled(!locked);
}

// Lists a directory in both lists. When it cannot be listed, it returns false before touching
// either list or listing_, so the rows shown still match the data that on_file looks up by row.
bool ImportWindow::show_directory(const std::filesystem::path &dir)
{
    auto listing = exchange::list_directory(dir);
    if (!listing) {
        set_message(msg::device_unavailable);
        return false;
    }
    listing_ = std::move(*listing);
    dir1_->clear();
    int depth = 0;
    for (const auto &a : listing_.ancestors) {
        // The first ancestor is shown whole because the file name part of a root path such as "/"
        // is empty. With the ancestors /, /home and /home/data the rows are "/", "home" indented
        // by 2 and "data" indented by 4; row 2 is made current and the subdirectories are indented
        // by 6.
        const std::string name = depth == 0 ? a.string() : a.filename().string();
        auto *item = new QListWidgetItem(QString(depth * 2, ' ') + to_qt(name), dir1_);
        item->setData(kPathRole, to_qt(a.string()));
        ++depth;
    }
    dir1_->setCurrentRow(depth - 1);
    for (const auto &s : listing_.subdirs) {
        auto *item = new QListWidgetItem(QString(depth * 2, ' ') + to_qt(s), dir1_);
        item->setData(kPathRole, to_qt((listing_.dir / s).string()));
    }
    file1_->clear();
    for (const auto &f : listing_.files)
        file1_->addItem(to_qt(f));
    return true;
}

void ImportWindow::on_drive(int index)
{
    // The box was filled from places_ in order, so its index is also the index into places_.
    if (index < 0 || index >= static_cast<int>(places_.size()))
        return;
    if (!show_directory(places_[static_cast<std::size_t>(index)])) {
        drive1_->setCurrentIndex(drive_index_); // the directory list keeps its previous place
        return;
    }
    drive_index_ = index;
    set_message(msg::choose_file);
}

void ImportWindow::on_dir(int row)
{
    QListWidgetItem *item = dir1_->item(row);
    if (!item)
        return;
    // The path is copied out of the item first, because show_directory clears the list and deletes
    // the item.
    const std::filesystem::path target = item->data(kPathRole).toString().toStdString();
    if (show_directory(target))
        file1_->setFocus();
}

void ImportWindow::on_file(int row)
{
    // One input at a time: an open one must be closed by on_reselect before another is chosen.
    if (run_->is_open() || row < 0 || row >= static_cast<int>(listing_.files.size()))
        return;
    const std::string &name = listing_.files[static_cast<std::size_t>(row)];
    const std::filesystem::path full = exchange::chosen_file(listing_.dir, name);
    // A refused file leaves the run closed and the lists unlocked, so the user can pick another at
    // once.
    if (auto st = run_->open(full); !st) {
        set_message(to_qt(st.message()));
        services_.dialogs.beep();
        return;
    }
    // Names on this system tell letter case apart, so the name is shown as it is.
    import_from_->setText(to_qt(name));
    show_selected_message();
    date_order_->setEnabled(run_->format().dates_in_order); // only a QIF file's dates are read in an order
    lock_choice(true);
    close1_->show();
    import_->setEnabled(true);
    // The upper end is at least 1, so an input with a count of 0 does not start the busy
    // indicator.
    progress_->setRange(0, std::max<int>(1, static_cast<int>(run_->line_count())));
    // arg() fills %1 and %2 now, while %v is left for the progress bar, which puts in its current
    // value at each change. For a count of 250, a value of 40 shows as "40 of 250" and the unit.
    progress_->setFormat(QString("%v of %1 %2 read").arg(run_->line_count()).arg(run_->format().unit));
    progress_->setValue(0);
    // The readiness check: an input is chosen now, so only the bond file can be missing.
    if (no_target_file_) {
        set_message(msg::return_to_main);
        import_->setEnabled(false);
        services_.dialogs.beep();
    }
}

// The message once a file is chosen: what it is, and how its dates will be read.
void ImportWindow::show_selected_message()
{
    std::string m = run_->format().selected;
    if (const std::string note = run_->preview_note(); !note.empty())
        m += "  " + note;
    set_message(to_qt(m));
}

void ImportWindow::on_reselect()
{
    // The timer is stopped and running_ cleared before the run is closed, so no slice that is
    // still waiting goes on with the old input. Closing the run also resets its counters and
    // Non-Stop.
    timer_->stop();
    running_ = false;
    run_->close();
    import_from_->clear();
    date_order_->setEnabled(true);
    series_->setEnabled(true);
    lock_choice(no_target_file_);
    set_message(msg::select_from);
    close1_->hide();
    non_stop_->hide();
    continue_->hide();
    import_->setEnabled(false);
    progress_->setFormat("");
    progress_->setRange(0, 1);
    progress_->setValue(0);
}

void ImportWindow::on_import()
{
    // Also reached through on_continue after a pause, when the run is still open but running_ is
    // false; the run then goes on after the refused record.
    if (!run_->is_open() || running_)
        return;
    import_->setEnabled(false);
    date_order_->setEnabled(false); // the dates of one input are read one way
    series_->setEnabled(false);     // and its bonds given one series
    running_ = true;
    run_slice();
}

void ImportWindow::on_continue(bool nonstop)
{
    if (nonstop)
        run_->nonstop_mode = true;
    // click() does nothing on a disabled button, and on_import disabled this one, so it must be
    // enabled first.
    import_->setEnabled(true);
    non_stop_->hide();
    continue_->hide();
    import_->click();
}

// Reads on for a moment, shows where the import is and lets the window take its events
// before the next slice, so a long import stays responsive.
void ImportWindow::run_slice()
{
    if (!running_)
        return;
    QElapsedTimer clock;
    clock.start();
    ImportRun::Stop stop = ImportRun::Stop::Budget;
    // The clock is looked at after each batch, so a slice reads at least one batch and starts no
    // other once 40 ms have gone by. A pause, the end or a failure leaves the loop at once.
    do {
        stop = run_->run(kLinesPerSlice);
    } while (stop == ImportRun::Stop::Budget && clock.elapsed() < 40);
    // Kept apart from the run's counter, which goes back to 0 when another file is selected;
    // on_cancel needs to know about bonds added from any input.
    if (run_->records_added > 0)
        bonds_added_ = true;
    line_in_->setText(to_qt(run_->line_in()));
    set_message(to_qt(run_->message()));
    show_progress();
    switch (stop) {
    case ImportRun::Stop::Budget:
        timer_->start();
        return;
    case ImportRun::Stop::Paused:
        running_ = false;
        services_.dialogs.beep();
        non_stop_->show();
        continue_->show();
        return;
    case ImportRun::Stop::Finished:
        running_ = false;
        cancel_update_->setText("EXIT");
        return;
    case ImportRun::Stop::Failed:
        running_ = false;
        cancel_update_->setText("EXIT");
        services_.dialogs.message(platform::kProgramTitle, run_->message(), platform::Icon::Stop);
        return;
    }
}

// The position is held to the count, as QProgressBar ignores a value outside its range.
void ImportWindow::show_progress()
{
    progress_->setValue(static_cast<int>(std::min<std::size_t>(run_->lines_read(), run_->line_count())));
}

// Ends the import and closes the window. Bonds already added stay in the bond file: closing the
// run only forgets the input and its counts.
void ImportWindow::on_cancel()
{
    // Keeps the closing steps from running twice if the signal or the closing below leads back
    // here.
    if (closing_)
        return;
    closing_ = true;
    timer_->stop();
    running_ = false;
    run_->close();
    // The first bond becomes current, or -1 stands for none when the file is empty. This is set
    // before bonds_changed is emitted, so its receivers find the new position.
    program_.bonds.bond_current = program_.bonds.size() > 0 ? 0 : -1;
    if (bonds_added_)
        emit bonds_changed();
    // The base class is named on purpose: a plain reject() would call the override below, which
    // only comes back to this method.
    FormWindow::reject();
}

// Sends a dismissal of the dialog, such as by Escape, through the same steps as the cancel button,
// so the timer is stopped and added bonds are announced.
void ImportWindow::reject()
{
    on_cancel();
}

} // namespace ee
