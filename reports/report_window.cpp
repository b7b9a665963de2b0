#include "reports/report_window.h"

#include "core/shared.h"
#include "reports/printed_reports.h"
#include "reports/report_go.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>

namespace ee {

namespace {

using platform::Icon;
using namespace reports;

class Twips {
public:
    explicit Twips(const QFont &font) : font_(font) {}
    int px(int twips) const { return form_pixels(font_, twips); }
    QRect rect(int left, int top, int width, int height) const
    {
        return QRect(px(left), px(top), px(width), px(height));
    }

private:
    QFont font_;
};

QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

struct Choice {
    const char *name;
    const char *caption;
    int top;
    int kind;
};
constexpr Choice kChoices[] = {
    {"Detailbutton", "View Bond Value Report", 120, kind::view_value},
    {"interestbutton", "View Interest Report", 480, kind::view_interest},
    {"Soldbutton", "View Sold Bond Report", 840, kind::view_sold},
    {"Futurebutton", "View Future Values", 1200, kind::view_future},
    {"asciifile", "Create ASCII bond file", 1680, kind::ascii_bond},
    {"asciisold", "Create ASCII sold file", 2040, kind::ascii_sold},
    {"print_bond_report", "Print Bond Value Report", 2520, kind::print_value},
    {"print_int_report", "Print Interest Report", 2880, kind::print_interest},
    {"print_sold_bond_report", "Print Sold Bond Report", 3240, kind::print_sold},
};

} // namespace

int form_pixels(const QFont &font, int twips)
{
    const double scale = std::max(1.0, QFontMetricsF(font).height() / 13.0);
    return qRound(twips * scale / 15.0);
}

ReportWindow::ReportWindow(Program &program, platform::Services &services, QWidget *parent)
    : QDialog(parent), program_(program), services_(services)
{
    setObjectName("EE4");
    setWindowTitle("EEVAULT REPORTS");
    setModal(true);
    const Twips t(font());
    setFixedSize(t.px(4800), t.px(4800));

    auto *label1 = new QLabel("Report Type", this);
    label1->setObjectName("Label1");
    label1->setGeometry(t.rect(120, 240, 2655, 240));

    auto *reportbox = new QGroupBox(this);
    reportbox->setObjectName("reportbox");
    reportbox->setGeometry(t.rect(120, 480, 2655, 3615));
    for (const Choice &c : kChoices) {
        auto *b = new QRadioButton(c.caption, reportbox);
        b->setObjectName(c.name);
        b->setGeometry(t.rect(120, c.top, 2415, 300));
        const int k = c.kind;
        connect(b, &QRadioButton::clicked, this, [this, k] { program_.reports.report_kind = k; });
    }

    auto *go = new QPushButton("&GO", this);
    go->setObjectName("Reportbutton");
    go->setGeometry(t.rect(3240, 960, 1095, 375));
    go->setDefault(true);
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
    list1_->setSelectionMode(QAbstractItemView::MultiSelection);
    list1_->setGeometry(t.rect(3120, 2520, 1215, 1200));

    auto *line2 = new QFrame(this);
    line2->setObjectName("Line2");
    line2->setFrameShape(QFrame::HLine);
    line2->setGeometry(t.rect(120, 4200, 4560, 30));

    auto *label2 = new QLabel("Current File", this);
    label2->setObjectName("Label2");
    label2->setGeometry(t.rect(120, 4320, 1200, 300));
    auto *filenamebox = new QLabel(this);
    filenamebox->setObjectName("filenamebox");
    filenamebox->setGeometry(t.rect(1320, 4320, 3360, 300));
    labels_ = {label1, label2, label3, filenamebox};

    f1_ = new QLabel(this);
    f1_->setObjectName("F1");
    f1_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(t.px(480), t.px(480)));
    f1_->setGeometry(t.rect(1920, 0, 480, 480));
    f1_->setToolTip("Help");
    f1_->setCursor(Qt::PointingHandCursor);
    f1_->installEventFilter(this);

    // Opening: the lists are built once and do not follow later changes of the bond file.
    if (program_.printer_available == 0) {
        findChild<QRadioButton *>("print_bond_report")->hide();
        findChild<QRadioButton *>("print_sold_bond_report")->hide();
    }
    build_report_lists(program_.bonds, program_.settings, program_.reports);
    filenamebox->setText(q(program_.bond_file_name));
    findChild<QRadioButton *>("Detailbutton")->setChecked(true);
    program_.reports.report_kind = kind::view_value;
    for (const MonthEntry &e : period_month_list(program_.period, program_.today)) {
        auto *item = new QListWidgetItem(q(e.caption), list1_);
        item->setSelected(e.selected);
    }
    apply_label_colour();
}

MonthSelection ReportWindow::month_selection() const
{
    MonthSelection sel{};
    for (int k = 0; k < 6 && k < list1_->count(); ++k)
        sel[static_cast<std::size_t>(k)] = list1_->item(k)->isSelected();
    return sel;
}

void ReportWindow::apply_label_colour()
{
    const std::uint32_t c = program_.settings.label_color;
    QPalette pal;
    pal.setColor(QPalette::WindowText, QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                              static_cast<int>((c >> 16) & 0xFF)));
    for (QLabel *l : labels_)
        l->setPalette(pal);
}

bool ReportWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        apply_label_colour();
    return QDialog::event(e);
}

bool ReportWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == f1_ && event->type() == QEvent::MouseButtonRelease) {
        show_help();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ReportWindow::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1) {
        show_help();
        return;
    }
    QDialog::keyPressEvent(e);
}

void ReportWindow::show_help()
{
    services_.help.show(help_topic::reports);
}

void ReportWindow::go()
{
    const int k = program_.reports.report_kind;
    if (auto refusal = go_refusal(k, program_.reports)) {
        services_.dialogs.message(kTitle, *refusal, Icon::Stop);
        return;
    }
    if (!needs_font(k)) {
        run_ascii(k == kind::ascii_bond);
        return;
    }
    if (!font_name_valid(program_.settings)) {
        services_.dialogs.message(kTitle, kInvalidFont, Icon::Stop);
        return;
    }
    if (k == kind::print_value || k == kind::print_sold || k == kind::print_interest) {
        run_print(k);
        return;
    }
    if (open_grid)
        open_grid(*this);
}

void ReportWindow::run_ascii(bool bond)
{
    std::string name;
    {
        platform::BusyCursor busy(services_.dialogs);
        std::string proposed =
            bond ? proposed_bond_report_file(program_) : proposed_sold_report_file(program_);
        auto answer = services_.dialogs.input(bond ? kAsciiBondPrompt : kAsciiSoldPrompt, kTitle, proposed);
        if (!answer || answer->empty())
            return;
        name = *answer;
        output_file_name_ = name;
        ReportInputs in = report_inputs(program_, month_selection());
        while (true) {
            ReportOutcome r = bond ? write_ascii_bond_file(in, name, open_output)
                                   : write_ascii_sold_file(in, name, open_output);
            if (r.ok())
                break;
            if (r.kind == ReportOutcome::Kind::WriteFailed) {
                services_.dialogs.message(kTitle, write_error_message(name, r.error_text), Icon::Stop);
                return;
            }
            auto retry = services_.dialogs.input(open_error_prompt(r.error_text), kTitle, name);
            if (!retry || retry->empty())
                return;
            name = *retry;
            output_file_name_ = name;
        }
    }
    services_.dialogs.message(kTitle, file_created_message(name), Icon::Information);
}

void ReportWindow::run_print(int k)
{
    Status st;
    {
        platform::BusyCursor busy(services_.dialogs);
        ReportInputs in = report_inputs(program_, month_selection());
        st = k == kind::print_value  ? print_value_report(in, services_.printer)
             : k == kind::print_sold ? print_sold_report(in, services_.printer)
                                     : print_interest_report(in, services_.printer);
        if (!st)
            services_.dialogs.message(kTitle, st.message(), Icon::Stop);
    }
    if (!st)
        return;
    const char *sent = k == kind::print_value  ? kValueSent
                       : k == kind::print_sold ? kSoldSent
                                               : kInterestSent;
    services_.dialogs.message(kTitle, sent, Icon::Information);
}

} // namespace ee
