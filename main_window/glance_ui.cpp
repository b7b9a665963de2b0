// The main window's glance at the open file: three lines under the current bond's details
// and the total beside the file name. Each keeps its place when hidden or empty and never
// widens its column, so nothing else on the window moves as the texts change.

#include "main_window/main_window_ui.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace ee {

namespace {

QLabel *glance_label(QWidget *parent, const char *name, const char *accessible, int lines)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setAccessibleName(accessible);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(lines > 1);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setFixedHeight(l->fontMetrics().lineSpacing() * lines + 2);
    QSizePolicy sp(QSizePolicy::Ignored, QSizePolicy::Fixed);
    sp.setRetainSizeWhenHidden(true);
    l->setSizePolicy(sp);
    l->setVisible(false);
    return l;
}

} // namespace

QWidget *MainWindowUi::make_bond_glance(QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName("bond_glance");
    // Shown only while a file is; hidden it keeps its place, so the frames never move.
    QSizePolicy keep = box->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    box->setSizePolicy(keep);
    auto *lines = new QVBoxLayout(box);
    lines->setContentsMargins(2, 6, 2, 0);
    lines->setSpacing(2);
    bond_value = glance_label(box, "bond_value", "Value", 2); // wraps where the window is narrow
    bond_maturity = glance_label(box, "bond_maturity", "Final maturity", 1);
    bond_note = glance_label(box, "bond_note", "Maturity note", 2);
    make_bold(bond_note);
    for (QLabel *l : {bond_value, bond_maturity, bond_note})
        lines->addWidget(l);
    return box;
}

QLabel *MainWindowUi::make_file_total(QWidget *parent)
{
    file_total = glance_label(parent, "file_total", "File total", 1);
    QSizePolicy sp(QSizePolicy::Fixed, QSizePolicy::Fixed);
    sp.setRetainSizeWhenHidden(true);
    file_total->setSizePolicy(sp);
    // Wide enough for the usual total and two lines high, so that a longer total (the
    // fixed rates' month named too) wraps and its text never moves anything.
    file_total->setWordWrap(true);
    file_total->setAlignment(Qt::AlignRight | Qt::AlignTop);
    file_total->setFixedSize(
        file_total->fontMetrics().horizontalAdvance("Total MAY 2019: $1,234,567.89  32,767 bonds") + 8,
        2 * file_total->fontMetrics().lineSpacing() + 2);
    return file_total;
}

} // namespace ee
