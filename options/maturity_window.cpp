/*
 * Lays out a fixed-size panel in the constructor, with positions in twips that FormUnits converts
 * to pixels for the window's font. The worked example is created hidden and later shown over the
 * lower right part. The exit button's caption doubles as the record of whether the example is
 * showing: show_example() sets it to "OK", and exit_clicked() reads it to decide between hiding
 * the example and closing.
 */
#include "options/maturity_window.h"

#include "options/maturity_text.h"
#include "options/window_support.h"
#include "platform/qt_form_units.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace ee {

using namespace options;

namespace {

// Left edge and width of the table's columns, in twips.
constexpr int kColumnLeft[kMaturityColumns] = {120, 2040, 3420, 5160, 7080};
// Each column ends 60 twips before the next begins, for example 120 + 1860 = 1980 against 2040.
// The last ends at 8160, inside the frame's right edge at 8220.
constexpr int kColumnWidth[kMaturityColumns] = {1860, 1320, 1680, 1860, 1080};
constexpr int kHeadingTop = 720;
constexpr int kHeadingHeight = 660;
constexpr int kRowHeight = 270;

// The parent owns the label, and the caller still has to place it.
QLabel *plain_label(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    // Plain text keeps the doubled blanks of the table's dates.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    return l;
}

} // namespace

MaturityWindow::MaturityWindow(Program &program, platform::Services &services, QWidget *parent)
    : FormDialog("maturity", "Eevault Tables", services.help, parent), p_(program)
{
    const platform::FormUnits t(font());

    label1_ = plain_label(this, "Label1", kMaturityTitle);
    QFont bold = label1_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    label1_->setFont(bold);
    label1_->setGeometry(t.rect(120, 120, 8040, 420));

    auto *table = new QFrame(this);
    table->setObjectName("maturity_table");
    table->setFrameShape(QFrame::Box);
    // The frame runs from 660 to 3930 twips: 60 above the headings, then 660 for them, nine rows
    // of 270, and space for the rule and the lower margin.
    table->setGeometry(t.rect(60, kHeadingTop - 60, 8160, kHeadingHeight + kMaturityRows * kRowHeight + 180));
    table->lower();
    for (int c = 0; c < kMaturityColumns; ++c) {
        auto *h =
            plain_label(this, QString("heading_%1").arg(c), kMaturityHeadings[static_cast<std::size_t>(c)]);
        h->setWordWrap(true);
        h->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        h->setGeometry(t.rect(kColumnLeft[c], kHeadingTop, kColumnWidth[c] - 60, kHeadingHeight));
    }
    auto *rule = new QFrame(this);
    rule->setObjectName("heading_rule");
    rule->setFrameShape(QFrame::HLine);
    rule->setGeometry(t.rect(60, kHeadingTop + kHeadingHeight, 8160, 60));
    for (int r = 0; r < kMaturityRows; ++r) {
        const auto &row = kMaturityTable[static_cast<std::size_t>(r)];
        for (int c = 0; c < kMaturityColumns; ++c) {
            // A text runs on over the empty cells after it ("Market-based rates").
            int end = c + 1;
            // The bound is tested before the cell is read. In the last row, column 1 is followed
            // by three empty cells, so end reaches 5 and the width is 7080 + 1080 - 2040 = 6120
            // twips. The empty cells still get labels, which draw nothing over the text.
            while (end < kMaturityColumns && *row[static_cast<std::size_t>(end)] == '\0')
                ++end;
            const int width = kColumnLeft[end - 1] + kColumnWidth[end - 1] - kColumnLeft[c];
            auto *cell =
                plain_label(this, QString("cell_%1_%2").arg(r).arg(c), row[static_cast<std::size_t>(c)]);
            cell->setGeometry(t.rect(kColumnLeft[c], kHeadingTop + kHeadingHeight + 60 + r * kRowHeight,
                                     width - 60, kRowHeight));
        }
    }

    // Comes to 720 + 660 + 2430 + 180 = 3990 twips, 60 under the frame. The note, explanation and
    // both buttons are placed from it, so they move with the table when rows are added.
    const int below = kHeadingTop + kHeadingHeight + kMaturityRows * kRowHeight + 180;
    label2_ = plain_label(this, "Label2", kMaturityNote);
    label2_->setGeometry(t.rect(120, below, 4600, 300));

    auto *explain = plain_label(this, "Label3", to_qt(maturity_paragraph()));
    explain->setWordWrap(true);
    explain->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QRect er = t.rect(120, below + 360, 4560, 2200);
    // The wrapped text may need more height than planned with a large font, so the greater of the
    // two is used.
    explain->setGeometry(er.x(), er.y(), er.width(),
                         std::max(er.height(), explain->heightForWidth(er.width())));

    auto *picture2 = new QToolButton(this);
    picture2->setObjectName("Picture2");
    picture2->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    picture2->setIconSize(QSize(t.px(420), t.px(420)));
    picture2->setText("Example");
    picture2->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    picture2->setAutoRaise(true);
    picture2->setToolTip("Show an example");
    picture2->setGeometry(t.rect(4900, below + 300, 1000, 760));
    connect(picture2, &QToolButton::clicked, this, &MaturityWindow::show_example);

    example_ = plain_label(this, "example_label", to_qt(maturity_example()));
    example_->setWordWrap(true);
    example_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    example_->setFrameShape(QFrame::Box);
    example_->setMargin(4);
    // The example lies over other controls, which would show through without a filled background.
    example_->setAutoFillBackground(true);
    example_->hide();

    exitbutton_ = new QPushButton("EXIT", this);
    exitbutton_->setObjectName("exitbutton");
    exitbutton_->setGeometry(t.rect(7080, below + 2100, 1095, 375));
    connect(exitbutton_, &QPushButton::clicked, this, &MaturityWindow::exit_clicked);

    // The height follows whichever reaches lower, the explanation, which may have grown, or the
    // exit button.
    setFixedSize(t.px(8280),
                 std::max(explain->geometry().bottom(), exitbutton_->geometry().bottom()) + t.px(180));
}

void MaturityWindow::show_example()
{
    const platform::FormUnits t(font());
    // This position is fixed, not derived from the table: 4050 is 60 twips under the note's top at
    // 3990, and has to be adjusted if the table's height changes. The box covers the Picture2
    // button, hence the raise() below.
    const QRect r = t.rect(4900, 4050, 3200, 1000);
    // The example's place; taller when the desktop font needs more lines.
    example_->setGeometry(r.x(), r.y(), r.width(), std::max(r.height(), example_->heightForWidth(r.width())));
    example_->show();
    example_->raise();
    exitbutton_->setText("OK");
}

void MaturityWindow::exit_clicked()
{
    // The comparison depends on the exact caption set in show_example(), so the two have to change
    // together. The first click after an example only hides it and restores "EXIT"; the next one
    // closes the panel.
    if (exitbutton_->text() == "OK") {
        example_->hide();
        exitbutton_->setText("EXIT");
        return;
    }
    accept();
}

void MaturityWindow::activated()
{
    // Only the title and the note take the label colour from the settings; the table and the
    // passages keep their own.
    for (QLabel *l : {label1_, label2_})
        platform::set_text_colour(l, platform::qt_colour(p_.settings.label_color));
}

} // namespace ee
