/*
 * Builds the captioned boxes of a sale, lays them out in one or two columns and keeps the price
 * and interest in step with what is typed. The window fills the boxes with show_sale or
 * start_sale, opens them with set_editable and collects the texts with read_into. In between, the
 * event filter notices a box being left and hands it to left(), which asks the maint functions for
 * values. attach has to come before an editable box can be left, because left() uses the program
 * and the refusal handler without checking them.
 */
#include "main_window/sell_frame.h"

#include "core/money.h"
#include "core/valuation.h"
#include "main_window/main_window_ui.h"
#include "platform/qt_controls.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace ee {

using platform::from_qt;
using platform::to_qt;

SellFrame::SellFrame(QWidget *parent) : QGroupBox(parent)
{
    setObjectName("sell_picture");
    setAccessibleName("Sell Data:");
    auto *layout = new QVBoxLayout(this);
    label5 = new QLabel("Sell Data:", this);
    label5->setObjectName("Label5");
    make_bold(label5);
    layout->addWidget(label5);
    grid_ = new QGridLayout;
    std::size_t row = 0;
    // Each call takes the next place in rows_, so the order of the calls below is the order on
    // screen. rows_ has room for five; a further box needs a larger array.
    auto make_box = [&](const char *caption, const char *name, const char *tip) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        e->setToolTip(tip);
        QString acc = QString(caption);
        acc.chop(1); // without its colon
        e->setAccessibleName(acc);
        auto *l = new QLabel(caption, this);
        l->setBuddy(e);
        rows_[row++] = {l, e};
        return e;
    };
    sell_month = make_box("Month:", "sell_month", "The month the bond was cashed, 1 to 12");
    sell_year = make_box("Year:", "sell_year", "The year the bond was cashed");
    sell_buy_price = make_box("Purchase Price:", "sell_buy_price", "What the bond cost");
    sell_price = make_box("Selling Price:", "sell_price", "What the Treasury paid you for the bond");
    sell_interest = make_box("Interest:", "sell_interest", "The selling price less the purchase price");
    platform::select_all_on_focus(sell_month);
    platform::select_all_on_focus(sell_year);
    // The purchase price and the interest are only shown: Tab goes from the sell date
    // straight to the price, and past the interest.
    for (QLineEdit *e : {sell_buy_price, sell_interest}) {
        e->setReadOnly(true);
        look_read_only(e, true);
    }
    layout->addLayout(grid_);
    // The empty grid makes this first call do the layout although two_columns_ is already false.
    set_two_columns(false);
    for (QLineEdit *e : {sell_month, sell_year, sell_price})
        e->installEventFilter(this);
}

// The widest caption and the widest box may come from different rows, as the grid aligns them in
// columns. With a caption of 90, a box of 60, spacing 6 and margins of 10 on both sides the answer
// is 176, unless the heading needs more than 156.
int SellFrame::one_column_width(bool asked) const
{
    int caption = 0, box = 0;
    for (const auto &[l, e] : rows_) {
        caption = std::max(caption, l->sizeHint().width());
        box = std::max(box, asked ? e->sizeHint().width() : e->minimumSizeHint().width());
    }
    const QMargins m = contentsMargins() + layout()->contentsMargins();
    // Qt can answer -1 when the style gives no single spacing; that must not narrow the sum.
    const int spacing = std::max(grid_->horizontalSpacing(), 0);
    return std::max(caption + spacing + box, label5->sizeHint().width()) + m.left() + m.right();
}

void SellFrame::set_two_columns(bool two)
{
    if (two == two_columns_ && grid_->count() > 0)
        return;
    two_columns_ = two;
    // Taking a widget out of the grid does not delete it or change its parent, so the same widgets
    // can be placed again.
    for (const auto &[caption, box] : rows_) {
        grid_->removeWidget(caption);
        grid_->removeWidget(box);
    }
    // One entry a row; or the month beside the year, the purchase price beside the selling
    // price, and the interest.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // With two columns, entry 3 (the selling price) goes to row 1 with its caption in grid
        // column 2 and its box in column 3; entry 4 (the interest) starts row 2.
        const int row = two ? int(i / 2) : int(i);
        const int column = two ? int(i % 2) * 2 : 0;
        grid_->addWidget(rows_[i].first, row, column);
        grid_->addWidget(rows_[i].second, row, column + 1);
    }
    layout()->invalidate(); // the frame's own layout asks for the new width at once
}

void SellFrame::attach(Program &program, Refusal on_refused)
{
    // Only the address is kept, so the program must outlive the frame's use of it.
    program_ = &program;
    on_refused_ = std::move(on_refused);
}

// The interest is the stored amount, not the difference of the two prices shown; only the purchase
// price is worked out from the bond.
void SellFrame::show_sale(const Bond &b)
{
    sell_month->setText(QString::number(b.sell_month));
    sell_year->setText(QString::number(b.sell_year));
    sell_buy_price->setText(to_qt(format_dollars_cents(purchase_price(b))));
    sell_price->setText(to_qt(format_dollars_cents(cents_of(b.sell_price))));
    sell_interest->setText(to_qt(format_dollars_cents(cents_of(b.sell_interest))));
}

void SellFrame::start_sale(const std::string &purchase_price)
{
    for (QLineEdit *e : {sell_month, sell_year, sell_price, sell_interest})
        e->clear();
    sell_buy_price->setText(to_qt(purchase_price));
}

// The three boxes must change together: left() reads the month box alone to tell whether the frame
// takes typing.
void SellFrame::set_editable(bool editable)
{
    for (QLineEdit *e : {sell_month, sell_year, sell_price}) {
        e->setReadOnly(!editable);
        look_read_only(e, !editable);
    }
}

// The texts go over as typed, unchecked. The purchase price and the interest are left out, being
// results and not entries.
void SellFrame::read_into(maint::Entry &e) const
{
    e.sell_month = from_qt(sell_month->text());
    e.sell_year = from_qt(sell_year->text());
    e.sell_price = from_qt(sell_price->text());
}

QLineEdit *SellFrame::box(maint::Field f) const
{
    switch (f) {
    case maint::Field::SellMonth:
        return sell_month;
    case maint::Field::SellYear:
        return sell_year;
    case maint::Field::SellPrice:
        return sell_price;
    case maint::Field::None:
    case maint::Field::Serial:
        break;
    }
    return nullptr;
}

// The filter only watches: the event still reaches the box, which needs it for its own focus
// handling.
bool SellFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        auto *f = static_cast<QFocusEvent *>(event);
        // Focus that goes to a message box or another window comes back; only a move
        // within the window is the user leaving the box.
        if (f->reason() != Qt::ActiveWindowFocusReason && f->reason() != Qt::PopupFocusReason)
            left(watched);
    }
    return QGroupBox::eventFilter(watched, event);
}

void SellFrame::left(QObject *box)
{
    // A read-only box can still have the focus, and leaving it must not replace a stored sale's
    // figures.
    if (sell_month->isReadOnly() || !isVisible())
        return;
    if (box == sell_price) {
        sell_interest->setText(to_qt(maint::interest_for_price(*program_, from_qt(sell_price->text()))));
        return;
    }
    // Month and year are judged together, whichever of them was left.
    maint::AutoSell a =
        maint::auto_sell_values(*program_, from_qt(sell_month->text()), from_qt(sell_year->text()));
    // A refusal comes before any change, so the price and the interest keep their texts.
    if (!a.message.empty()) {
        on_refused_(a.message, a.focus, a.beep);
        return;
    }
    // When neither flag is set, both boxes stay as they are, including a price typed by hand.
    if (a.clear) {
        sell_price->clear();
        sell_interest->clear();
    } else if (a.fill) {
        sell_price->setText(to_qt(a.price));
        sell_interest->setText(to_qt(a.interest));
    }
}

} // namespace ee
