/*
 * Lets the user choose a report and months, then runs the report to the screen, a file or the
 * printer. The constructor lays out the controls from the report-kind table and builds the bond
 * lists once; a click on a radio button only moves chosen_. GO first asks whether the chosen kind
 * can run at all, then hands it to the run method for its output. Each run method builds its
 * request at that moment, so the months are those selected when GO is pressed, while the bond
 * lists are still those of the opening.
 */
#include "reports/report_window.h"

#include "platform/help.h"
#include "platform/qt_controls.h"
#include "platform/qt_form_units.h"
#include "reports/grid_window.h"
#include "reports/printed_reports.h"
#include "reports/report_go.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace ee {

namespace {

using platform::Icon;
using platform::to_qt;
using namespace reports;

} // namespace

ReportWindow::ReportWindow(Program &program, platform::Services &services, QWidget *parent)
    : FormWindow("EE4", "EEVAULT REPORTS", services.help, help_topic::reports, parent), program_(program),
      services_(services)
{
    const platform::FormUnits t(font());
    // The frame holds a button for every kind the window offers; the frame, and what lies
    // under it, move down by what the buttons after the ninth need.
    int last_top = 0;
    for (const ReportKindInfo &k : report_kinds())
        if (k.control)
            last_top = std::max(last_top, k.button_top);
    // The 375 covers a button's height of 300 and a margin of 75. With the lowest button at 3600
    // the box is 3975 high and below is 360, which is added to the window height and to the
    // controls under the box; a lowest button at 3240 or higher up leaves below at 0.
    const int box_height = std::max(3615, last_top + 375);
    const int below = box_height - 3615;
    setFixedSize(t.px(4800), t.px(4800 + below));

    auto *label1 = new QLabel("Report Type", this);
    label1->setObjectName("Label1");
    label1->setGeometry(t.rect(120, 240, 2655, 240));

    auto *reportbox = new QGroupBox(this);
    reportbox->setObjectName("reportbox");
    reportbox->setGeometry(t.rect(120, 480, 2655, box_height));
    for (const ReportKindInfo &k : report_kinds()) {
        if (!k.control)
            continue;
        // The buttons share reportbox as parent, which makes them exclude one another without a
        // button group.
        auto *b = new QRadioButton(k.caption, reportbox);
        b->setObjectName(k.control);
        b->setToolTip(k.tip);
        b->setGeometry(t.rect(120, k.button_top, 2415, 300));
        if (!program_.printer_available && k.hidden_without_printer)
            b->hide();
        // The window opens on the bond value report.
        b->setChecked(k.kind == ReportKind::ViewValue);
        // The lambda keeps the address of the table row, and chosen_ takes it over, so the rows of
        // report_kinds() have to outlive the window.
        const ReportKindInfo *row = &k;
        connect(b, &QRadioButton::clicked, this, [this, row] { chosen_ = row; });
    }

    auto *go = new QPushButton("&GO", this);
    go->setObjectName("Reportbutton");
    go->setGeometry(t.rect(3240, 960, 1095, 375));
    go->setDefault(true);
    go->setToolTip("Make the report chosen on the left (Enter)");
    connect(go, &QPushButton::clicked, this, &ReportWindow::go);

    auto *exitbutton = new QPushButton("E&XIT", this);
    exitbutton->setObjectName("exitbutton");
    exitbutton->setGeometry(t.rect(3240, 1440, 1095, 375));
    connect(exitbutton, &QPushButton::clicked, this, &QDialog::accept);

    auto *line1 = new QFrame(this);
    line1->setObjectName("Line1");
    line1->setFrameShape(QFrame::HLine);
    line1->setGeometry(t.rect(2880, 1920, 1800, 30));

    auto *label3 =
        new QLabel("Select month(s) to appear on ASCII bond file or printed Bond Value Report ", this);
    label3->setObjectName("Label3");
    label3->setWordWrap(true);
    QFont small = label3->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    label3->setFont(small);
    label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label3->setGeometry(t.rect(2880, 1950, 1900, 570));

    list1_ = new QListWidget(this);
    list1_->setObjectName("List1");
    // In this mode a click switches one month on or off and leaves the others as they are.
    list1_->setSelectionMode(QAbstractItemView::MultiSelection);
    list1_->setToolTip(
        "Click the months to show in the ASCII bond file and the printed value and interest reports");
    list1_->setGeometry(t.rect(3120, 2520, 1215, 1200));

    auto *line2 = new QFrame(this);
    line2->setObjectName("Line2");
    line2->setFrameShape(QFrame::HLine);
    line2->setGeometry(t.rect(120, 4200 + below, 4560, 30));

    auto *label2 = new QLabel("Current File", this);
    label2->setObjectName("Label2");
    label2->setGeometry(t.rect(120, 4320 + below, 1200, 300));
    auto *filenamebox = new QLabel(this);
    filenamebox->setObjectName("filenamebox");
    filenamebox->setGeometry(t.rect(1320, 4320 + below, 3360, 300));
    labels_ = {label1, label2, label3, filenamebox};

    help_picture(t.px(480))->setGeometry(t.rect(1920, 0, 480, 480));

    // Opening: the lists are built once and do not follow later changes of the bond file.
    build_report_lists(program_.bonds, program_.settings, lists_);
    filenamebox->setText(to_qt(program_.bond_file_name));
    // setChecked does not emit clicked, so the lambda has not run for the button checked above.
    // chosen_ is set here to the same kind; change both together, or the window shows one report
    // and GO makes another.
    chosen_ = &report_kind_info(ReportKind::ViewValue);
    for (const MonthEntry &e : period_month_list(program_.period, program_.today)) {
        // Passing list1_ puts the item in the list and gives the list ownership. It has to be in a
        // list before setSelected can have an effect.
        auto *item = new QListWidgetItem(to_qt(e.caption), list1_);
        item->setSelected(e.selected);
    }
    // Colours the captions for the first time, so labels_ must be filled before this call. Within
    // the constructor the call reaches this class's own version.
    activated();
}

MonthSelection ReportWindow::month_selection() const
{
    MonthSelection sel{};
    // The bound on count() covers a list with fewer than six items; the flags without an item stay
    // false.
    for (int k = 0; k < 6 && k < list1_->count(); ++k)
        sel[static_cast<std::size_t>(k)] = list1_->item(k)->isSelected();
    return sel;
}

void ReportWindow::activated()
{
    for (QLabel *l : labels_)
        platform::set_text_colour(l, platform::qt_colour(program_.settings.label_color),
                                  platform::TextLooks::All);
}

void ReportWindow::go()
{
    const ReportKindInfo *k = chosen_;
    // A refusal ends GO before any request is built or any file name is asked for.
    if (auto refusal = go_refusal(*k, lists_, program_.settings)) {
        services_.dialogs.message(kTitle, *refusal, Icon::Stop);
        return;
    }
    switch (k->output) {
    case ReportOutput::File:
        run_to_file(*k);
        return;
    case ReportOutput::Printer:
        run_to_printer(*k);
        return;
    case ReportOutput::Grid:
        run_on_screen(*k);
        return;
    }
}

ReportRequest ReportWindow::request(const ReportKindInfo &k) const
{
    return report_request(k.kind, program_, lists_, month_selection());
}

void ReportWindow::run_on_screen(const ReportKindInfo &k)
{
    GridWindow grid(program_, services_, build_grid(k, request(k)).grid, this);
    // The confirmation comes after this call returns. The grid is a local object and is destroyed
    // when the function ends.
    services_.windows.open_modal(grid);
    confirm(k, std::string());
}

void ReportWindow::run_to_file(const ReportKindInfo &k)
{
    // Declared outside the block because the confirmation needs the name after the busy cursor has
    // gone.
    std::string name;
    {
        platform::BusyCursor busy(services_.dialogs);
        auto answer = services_.dialogs.input(k.file_prompt, kTitle, proposed_report_file(k, program_));
        // Cancel and an empty name both end the run without a message, and output_file_name_ keeps
        // its earlier value.
        if (!answer || answer->empty())
            return;
        name = *answer;
        output_file_name_ = name;
        // Built once before the loop, so every retry writes the same months under another name.
        const ReportRequest r = request(k);
        // A name that is one of the program's own files is refused as a file that cannot be
        // opened, so the user is asked for another.
        const OutputOpener open =
            [this](const std::filesystem::path &path) -> Result<std::unique_ptr<OutputFile>> {
            // The check comes before open_output, so one of the program's own files is refused
            // before anything opens it. This holds for every name typed in a retry as well, since
            // each attempt goes through this function.
            if (Status own = program_.refuse_own_file(path, "The report file"); !own)
                return own;
            return open_output(path);
        };
        while (true) {
            ReportOutcome outcome = write_report_file(k, r, name, open);
            if (outcome.ok())
                break;
            // Only a failure to open can be mended by another name, so only that one leads to the
            // prompt. Any other failure is reported and ends the run without a confirmation.
            if (outcome.kind != ReportOutcome::Kind::OpenFailed) {
                services_.dialogs.message(kTitle, failure_message(name, outcome), Icon::Stop);
                return;
            }
            auto retry = services_.dialogs.input(open_error_prompt(outcome.error_text), kTitle, name);
            if (!retry || retry->empty())
                return;
            name = *retry;
            // Stored before the next attempt, so output_file_name_ holds the last name entered
            // even if writing to it fails.
            output_file_name_ = name;
        }
    }
    confirm(k, name);
}

void ReportWindow::run_to_printer(const ReportKindInfo &k)
{
    ReportOutcome outcome;
    {
        // The cursor object lives to the end of this block, so the confirmation and the PDF
        // question come after it is gone.
        platform::BusyCursor busy(services_.dialogs);
        outcome = print_report(k, request(k), services_.printer);
        if (!outcome.ok())
            services_.dialogs.message(kTitle, outcome.error_text, Icon::Stop);
    }
    if (!outcome.ok() || services_.printer.last_document_closed())
        return; // a preview closed without printing: nothing to confirm
    // Printed by a printer: the kind's confirmation. Written to a PDF file: where it is, and
    // the desktop's viewer to look at it.
    const std::filesystem::path pdf = services_.printer.last_document_file();
    // An empty path means that no PDF file was written, so the plain confirmation is enough.
    if (pdf.empty()) {
        confirm(k, std::string());
        return;
    }
    const std::string written = printed_confirmation(k, pdf);
    // The viewer is started only after a Yes, because && stops at the first false operand. The
    // last message appears only when the viewer was asked for and could not open the file.
    if (services_.dialogs.message(kTitle, written + "\n\n" + kOpenPdf, Icon::Question,
                                  platform::Buttons::YesNo) == platform::Answer::Yes &&
        !services_.viewer.open(pdf))
        services_.dialogs.message(kTitle, no_viewer_message(pdf), Icon::Exclamation);
}

void ReportWindow::confirm(const ReportKindInfo &k, const std::string &file_name)
{
    // A kind with an empty completion message ends silently.
    const std::string m = completion_message(k, file_name);
    if (!m.empty())
        services_.dialogs.message(kTitle, m, Icon::Information);
}

} // namespace ee
