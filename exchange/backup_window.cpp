/*
 * Lays out the backup dialog, fills it from the mounted media and the saved settings, and turns a
 * press of BACKUP into one run_backup call. The constructor runs start(), which creates the
 * widgets the handlers use later. The choices live in those widgets, so backup() reads the
 * destination and the scope at the moment of the press. Its outcome decides whether the dialog
 * stays open for another try or closes, and end_program_ then holds the user's last answer for
 * whoever opened the window.
 */
#include "exchange/backup_window.h"

#include "platform/help.h"
#include "platform/qt_controls.h"
#include "platform/qt_help.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ee {

using namespace exchange;
using platform::to_qt;

BackupWindow::BackupWindow(Program &program, platform::Services &services, QWidget *parent)
    : FormWindow("backup", "BACKUP", services.help, help_topic::backup, parent), program_(program),
      services_(services)
{
    start();
}

BackupWindow::~BackupWindow() = default;

void BackupWindow::start()
{
    auto label = [this](const char *name, const char *text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    auto *label1 = label("Label1", backup_msg::label1);
    label1->setWordWrap(true);
    auto *label4 = label("Label4", backup_msg::label4);
    combo1_ = new QComboBox(this);
    combo1_->setObjectName("Combo1");
    combo1_->setToolTip(
        "The folder to copy your files into: a USB stick, a memory card or any folder that exists");
    // The destination need not be a mounted medium, so any path can be typed; NoInsert keeps typed
    // text from joining the list as an item when Enter is pressed.
    combo1_->setEditable(true);
    combo1_->setInsertPolicy(QComboBox::NoInsert);
    combo1_->setMinimumContentsLength(32);
    combo1_->lineEdit()->setPlaceholderText("a directory, such as a USB stick");
    auto *browse = new QPushButton("B&rowse...", this);
    browse->setObjectName("browse");
    browse->setToolTip("Choose the folder to back up into");
    // Push buttons in a dialog are auto-default and would take Enter while focused; switching that
    // off here and on CANCEL leaves Enter to BACKUP.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &BackupWindow::browse);

    // Radio buttons with the same parent exclude each other, so checking one clears the other
    // without a button group.
    data_only_ = new QRadioButton(this);
    data_only_->setObjectName("data_only");
    data_only_->setToolTip("Copy your bond files, the table, the settings and the owners");
    all_data_ = new QRadioButton(this);
    all_data_->setObjectName("all_data");
    all_data_->setToolTip("Copy your files and also the programs and their help pages");
    auto *label2 = label("Label2", backup_msg::label2);
    auto *label3 = label("Label3", backup_msg::label3);
    // The captions are labels of their own: a click on one selects its option.
    label2->setBuddy(data_only_);
    label3->setBuddy(all_data_);
    // The radio buttons carry no text of their own, so a screen reader needs this name to announce
    // them.
    data_only_->setAccessibleName(backup_msg::label2);
    all_data_->setAccessibleName(backup_msg::label3);
    // A QLabel has no clicked signal; eventFilter() watches both captions for the mouse instead.
    label2->installEventFilter(this);
    label3->installEventFilter(this);
    auto *label5 = label("Label5", backup_msg::label5);
    label6_ = label("Label6", "");

    auto *okbutton = new QPushButton("&BACKUP", this);
    okbutton->setObjectName("okbutton");
    okbutton->setToolTip("Copy the files now");
    okbutton->setDefault(true);
    auto *cancelbutton = new QPushButton("&CANCEL", this);
    cancelbutton->setObjectName("cancelbutton");
    cancelbutton->setAutoDefault(false);
    connect(okbutton, &QPushButton::clicked, this, &BackupWindow::backup);
    connect(cancelbutton, &QPushButton::clicked, this, &QDialog::reject);
    f1_ = help_picture(fontMetrics().height() * 2);

    auto *grid = new QGridLayout(this);
    auto *head = new QHBoxLayout;
    head->addWidget(label1, 1);
    head->addWidget(f1_, 0, Qt::AlignTop);
    grid->addLayout(head, 0, 0, 1, 3);
    grid->addWidget(label4, 1, 0, 1, 3);
    grid->addWidget(combo1_, 2, 0, 1, 2);
    grid->addWidget(browse, 2, 2);
    grid->addWidget(data_only_, 3, 0);
    grid->addWidget(label2, 3, 1, 1, 2);
    grid->addWidget(all_data_, 4, 0);
    grid->addWidget(label3, 4, 1, 1, 2);
    auto *last = new QHBoxLayout;
    last->addWidget(label5);
    last->addWidget(label6_);
    last->addStretch();
    grid->addLayout(last, 5, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(okbutton);
    buttons->addStretch();
    buttons->addWidget(cancelbutton);
    grid->addLayout(buttons, 6, 0, 1, 3);
    // Column 1 takes the spare width, which keeps the radio buttons in column 0 close to their
    // captions.
    grid->setColumnStretch(1, 1);

    // Loading the window.
    data_only_->setChecked(true);
    // The first mounted medium becomes the proposed destination. With none mounted the box stays
    // empty and shows its placeholder.
    for (const std::string &m : services_.media.mounted())
        combo1_->addItem(to_qt(m));
    if (combo1_->count() > 0)
        combo1_->setCurrentIndex(0);
    label6_->setText(to_qt(last_backup_text(program_.settings.last_backup_date)));
    // Searched once, here. A later set_program_files() replaces the result, and backup() uses
    // whichever is held when it runs.
    const std::filesystem::path exe = QCoreApplication::applicationDirPath().toStdString();
    program_files_ = find_program_files(exe, platform::default_help_search_path());
}

// The chooser opens at the path in the box, or at the program directory when the box is empty.
// When no directory comes back, the text stays as it was.
void BackupWindow::browse()
{
    std::string start = combo1_->currentText().toStdString();
    if (start.empty())
        start = program_.dir.string();
    if (auto dir = services_.files.choose_directory("Back up to", start))
        combo1_->setEditText(to_qt(dir->string()));
}

void BackupWindow::backup()
{
    BackupOutcome r;
    {
        // The inner block ends the busy cursor's life before any message box opens.
        platform::BusyCursor busy(services_.dialogs);
        // The copying runs inside this handler and holds up the event loop, so pending repaints
        // are handled first.
        QApplication::processEvents();
        r = run_backup(program_, combo1_->currentText().toStdString(), all_data_->isChecked(),
                       program_files_);
    }
    // The cases that return leave the dialog open, so another destination can be tried. Those that
    // break have copied the files and go on to the common ending.
    switch (r.kind) {
    case BackupOutcome::Kind::NoFiles:
        services_.dialogs.message(backup_msg::title, backup_msg::no_files, platform::Icon::Stop);
        return;
    case BackupOutcome::Kind::BadDestination:
    case BackupOutcome::Kind::CopyFailed:
        services_.dialogs.message(backup_msg::error_title,
                                  std::string(backup_msg::open_failed) + "\n\n" + r.error,
                                  platform::Icon::Stop);
        return;
    case BackupOutcome::Kind::SettingsFailed:
        services_.dialogs.message(backup_msg::title, backup_date_not_saved(r.error),
                                  platform::Icon::Information);
        break;
    case BackupOutcome::Kind::Done:
        break;
    }
    // Files left out do not make the backup fail. Their reasons are joined with a blank line
    // between them and shown in one box before the closing question.
    if (!r.skipped.empty()) {
        std::string text;
        for (const std::string &left_out : r.skipped)
            text += (text.empty() ? "" : "\n\n") + left_out;
        services_.dialogs.message(backup_msg::title, text, platform::Icon::Information);
    }
    // Read again from the settings, because run_backup sets the new date there.
    label6_->setText(to_qt(last_backup_text(program_.settings.last_backup_date)));
    auto answer = services_.dialogs.message(backup_msg::title, backup_msg::success,
                                            platform::Icon::Information, platform::Buttons::OkCancel);
    // OK only sets the flag, for the main window to act on. Either answer closes the dialog
    // through accept().
    if (answer == platform::Answer::Ok)
        end_program_ = true;
    accept();
}

// The colour is read from the settings at each call, not once in start(), so a changed label
// colour shows the next time this runs.
void BackupWindow::activated()
{
    platform::set_text_colour(combo1_, platform::qt_colour(program_.settings.label_color),
                              platform::TextLooks::All);
}

// Releasing the mouse on a caption checks the radio button that is its buddy, and the event stops
// here. Labels without a buddy, and other events, go on to the base class.
bool BackupWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (auto *l = qobject_cast<QLabel *>(watched); l && l->buddy()) {
            if (auto *r = qobject_cast<QRadioButton *>(l->buddy()))
                r->setChecked(true);
            return true;
        }
    }
    return FormWindow::eventFilter(watched, event);
}

} // namespace ee
