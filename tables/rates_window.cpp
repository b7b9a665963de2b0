/*
 * Shows the rates of one kind in a list and lets the user add, remove and save them. The rates
 * themselves and the rules for them live in edit_; the window passes it the typed texts and shows
 * its answers. Each action follows the same path: change edit_, rebuild the list with fill_list,
 * tell the outcome with message, and let apply_state decide which controls are usable. Rows of the
 * list and entries of rates_shown share one order, so a row number serves as an index into both. A
 * save, or the discovery that the file was changed elsewhere, is announced by the signal
 * rates_saved.
 */
#include "tables/rates_window.h"

#include "platform/dialogs.h"
#include "platform/qt_controls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ee {

namespace {

using platform::Icon;
using platform::to_qt;

constexpr const char *kTitle = platform::kProgramTitle;
// on_save adds the reason from the failed Status below this line.
constexpr const char *kSaveErrorLead = "An error was encountered trying to save the fixed rates:";

// Trimmed, so that a box holding only blanks counts as empty, which for the extension rate means
// none.
std::string text_of(const QLineEdit *e)
{
    return e->text().trimmed().toStdString();
}

} // namespace

// edit_ reads the rates while it is constructed, so a load error is already known when the body
// runs. The body builds the controls, then connects them, and only then fills them.
RatesWindow::RatesWindow(Program &program, platform::Services &services, QWidget *parent)
    : FormWindow("fixedrates", "EEVAULT FIXED RATES", services.help, help_topic::fixed_rates, parent),
      program_(program), services_(services), edit_(program.dir, program.last_offered_year)
{
    edit_.wrap = program.wrap_files;
    kind_ = new QComboBox(this);
    kind_->setObjectName("rate_kind");
    kind_->setToolTip("The rates to see and change");
    // The kind is kept as the item's data and on_kind casts it back, so the order of the items
    // carries no meaning.
    kind_->addItem("Series EE fixed rates", static_cast<int>(RateKind::SeriesEE));
    kind_->addItem("Series I fixed rates", static_cast<int>(RateKind::SeriesI));
    kind_->addItem("Series I inflation rates", static_cast<int>(RateKind::Inflation));
    auto *label1 = new QLabel(to_qt(kind_explanation(RateKind::SeriesEE)), this);
    label1->setObjectName("Label1");
    label1->setWordWrap(true);
    // Room for the longest of the kinds' explanations, so the list keeps its place.
    label1->setMinimumHeight(fontMetrics().lineSpacing() * 4);
    label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    explanation_ = label1;

    QLabel *f1 = help_picture(fontMetrics().height() * 2);
    auto *top = new QHBoxLayout;
    top->addWidget(kind_, 0, Qt::AlignTop);
    top->addWidget(label1, 1);
    top->addWidget(f1, 0, Qt::AlignTop);

    list_ = new QTableWidget(0, 4, this);
    list_->setObjectName("rates_list");
    list_->setHorizontalHeaderLabels({"Issued", "Rate %", "Extension %", "From"});
    list_->verticalHeader()->hide();
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The first three columns fit their texts and the last takes the width left over.
    for (int c = 0; c < 3; ++c)
        list_->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    list_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    list_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    list_->setMinimumHeight((fontMetrics().height() + 6) * 14);

    auto *addbox = new QGroupBox("Add a period's rate", this);
    addbox->setObjectName("addbox");
    month_ = new QComboBox(addbox);
    month_->setObjectName("period_month");
    month_->addItem("MAY", 5);
    month_->addItem("NOV", 11);
    month_->addItem("SEP", 9); // 1998, the first Series I period: offered only for Series I rates
    // Index 2 is SEP by its place in the calls above, and on_kind uses the same index; an item
    // inserted before it would shift both. It starts disabled because the window opens with Series
    // EE.
    qobject_cast<QStandardItemModel *>(month_->model())->item(2)->setEnabled(false);
    year_ = new QLineEdit(addbox);
    year_->setObjectName("period_year");
    year_->setMaxLength(4);
    rate_ = new QLineEdit(addbox);
    rate_->setObjectName("rate_enter");
    // Five characters hold a rate such as 10.25, or -1.25 with its sign.
    rate_->setMaxLength(5);
    extension_ = new QLineEdit(addbox);
    extension_->setObjectName("extension_enter");
    extension_->setMaxLength(5);
    add_ = new QPushButton("&Add", addbox);
    add_->setObjectName("add_rate");
    add_->setToolTip("Add the rate typed for that period to the list (Enter); Save keeps it");
    auto *grid = new QGridLayout(addbox);
    // Makes a caption and enters it in labels_, whose labels activated colours.
    auto caption = [this, addbox](const char *name, const char *text) {
        auto *l = new QLabel(text, addbox);
        l->setObjectName(name);
        labels_.push_back(l);
        return l;
    };
    month_caption_ = caption("monthlabel", "First issue month");
    grid->addWidget(month_caption_, 0, 0);
    grid->addWidget(caption("yearlabel", "Year"), 0, 1);
    grid->addWidget(caption("ratelabel", "Rate %"), 0, 2);
    grid->addWidget(caption("extensionlabel", "Extension % (years 20 to 30)"), 0, 3);
    grid->addWidget(month_, 1, 0);
    grid->addWidget(year_, 1, 1);
    grid->addWidget(rate_, 1, 2);
    grid->addWidget(extension_, 1, 3);
    grid->addWidget(add_, 1, 4);

    auditmsg_ = new QLabel(this);
    auditmsg_->setObjectName("auditmsg");
    auditmsg_->setWordWrap(true);
    auditmsg_->setMinimumHeight(fontMetrics().height() * 2 + 4);
    auditmsg_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labels_.push_back(label1);

    remove_ = new QPushButton("&Remove", this);
    remove_->setObjectName("remove_rate");
    remove_->setToolTip("Take the rate selected out of the list; Save makes it so");
    save_ = new QPushButton("&Save", this);
    save_->setObjectName("savebutton");
    save_->setToolTip("Write the rates you added or removed to the rates file, eevault.rts");
    auto *exitbutton = new QPushButton("E&xit", this);
    exitbutton->setObjectName("exitbutton");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(remove_);
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(exitbutton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list_, 1);
    layout->addWidget(addbox);
    layout->addWidget(auditmsg_);
    layout->addLayout(buttons);

    connect(add_, &QPushButton::clicked, this, &RatesWindow::on_add);
    connect(remove_, &QPushButton::clicked, this, &RatesWindow::on_remove);
    connect(save_, &QPushButton::clicked, this, &RatesWindow::on_save);
    connect(exitbutton, &QPushButton::clicked, this, &RatesWindow::on_exit);
    connect(list_, &QTableWidget::itemSelectionChanged, this, &RatesWindow::apply_state);
    // Connected only after the items were added: the first item added to an empty box changes its
    // current index, and on_kind would have run before the list and the entry boxes existed.
    connect(kind_, &QComboBox::currentIndexChanged, this, &RatesWindow::on_kind);
    for (QLineEdit *e : {year_, rate_, extension_})
        connect(e, &QLineEdit::returnPressed, this, &RatesWindow::on_add);
    // Enter in a box adds the rate; it must not also press a default button.
    for (QPushButton *b : {add_, remove_, save_, exitbutton})
        b->setAutoDefault(false);

    propose(edit_.proposed_period());
    fill_list();
    // The list still shows the shipped rates then, but apply_state, called next, disables the
    // entry boxes and the Add and Save buttons.
    if (!edit_.editable())
        message(edit_.load_error_text(), true);
    apply_state();
    const QFontMetrics fm = fontMetrics();
    for (QLineEdit *e : {year_, rate_, extension_})
        e->setMinimumWidth(fm.horizontalAdvance("000000") + fm.averageCharWidth() * 2);
    setMinimumWidth(fm.averageCharWidth() * 86);
    adjustSize();
}

// Puts a period in the entry boxes. findData gives -1 for a month the box does not hold; max turns
// that into index 0, MAY.
void RatesWindow::propose(IssuePeriod p)
{
    month_->setCurrentIndex(std::max(month_->findData(p.month), 0));
    year_->setText(QString::number(p.year));
}

void RatesWindow::on_kind()
{
    const auto kind = static_cast<RateKind>(kind_->currentData().toInt());
    // Must come first: the proposed period and the rows fetched below are those of the kind set in
    // edit_.
    edit_.set_kind(kind);
    explanation_->setText(to_qt(kind_explanation(kind)));
    month_caption_->setText(kind == RateKind::Inflation ? "Announced in" : "First issue month");
    list_->setHorizontalHeaderLabels(
        {kind == RateKind::Inflation ? "Half-years starting" : "Issued", "Rate %", "Extension %", "From"});
    // Only Series EE rates have an extension rate, so column 2 is hidden for the other kinds;
    // apply_state disables its entry box to match.
    list_->setColumnHidden(2, kind != RateKind::SeriesEE);
    // SEP is the first Series I period's month, offered with those rates only.
    qobject_cast<QStandardItemModel *>(month_->model())->item(2)->setEnabled(kind != RateKind::SeriesEE);
    propose(edit_.proposed_period());
    // What was typed was meant for the former kind, so it is not carried over.
    rate_->clear();
    extension_->clear();
    fill_list();
    message(std::string());
    apply_state();
}

// Rebuilds the list from edit_.rows(), in that order, which on_add and on_remove rely on to match
// a row with its rate. The column headings stay, as clearContents removes only the cells.
void RatesWindow::fill_list()
{
    const auto rows = edit_.rows();
    list_->clearContents();
    list_->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const RateRow &r = rows[static_cast<std::size_t>(i)];
        const QString cells[] = {to_qt(r.issue_months), to_qt(r.rate), to_qt(r.extension), to_qt(r.origin)};
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c == 1 || c == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes it when it is replaced or cleared.
            list_->setItem(i, c, item);
        }
    }
    if (!rows.empty())
        list_->scrollToBottom();
}

// Derives what is usable from edit_ and the selection, and keeps no state of its own. It must run
// after whatever changes the kind, the rates or the dirty mark; a change of selection calls it
// through its signal.
void RatesWindow::apply_state()
{
    const bool editable = edit_.editable();
    for (QWidget *w : std::initializer_list<QWidget *>{month_, year_, rate_, extension_, add_})
        w->setEnabled(editable);
    // Has to follow the loop, which enabled the box for every kind.
    extension_->setEnabled(editable && edit_.kind() == RateKind::SeriesEE);
    // The selection is asked for first because a table can have a current row with nothing
    // selected. Shipped rates are not removable, so selecting one leaves the button disabled.
    remove_->setEnabled(list_->selectionModel()->hasSelection() && edit_.removable(list_->currentRow()));
    save_->setEnabled(editable && edit_.dirty());
}

void RatesWindow::message(const std::string &text, bool beep)
{
    auditmsg_->setText(to_qt(text));
    if (beep)
        services_.dialogs.beep();
}

// Runs from the Add button and from Enter in an entry box. edit_ checks the texts and changes
// nothing when it complains, so the user can correct the entry and try again.
void RatesWindow::on_add()
{
    if (!edit_.editable())
        return;
    const int month = month_->currentData().toInt();
    const std::string year = text_of(year_);
    if (auto complaint = edit_.add(year, month, text_of(rate_), text_of(extension_))) {
        message(complaint->text, true);
        using Entry = EntryComplaint::Entry;
        // A complaint that names no entry falls through to the rate box, as one about the rate
        // does.
        QWidget *box = complaint->entry == Entry::Year        ? static_cast<QWidget *>(year_)
                       : complaint->entry == Entry::Month     ? static_cast<QWidget *>(month_)
                       : complaint->entry == Entry::Extension ? static_cast<QWidget *>(extension_)
                                                              : static_cast<QWidget *>(rate_);
        box->setFocus();
        // The text is selected so that typing replaces it; the month is a combo box and has none
        // to select.
        if (auto *line = qobject_cast<QLineEdit *>(box))
            line->selectAll();
        return;
    }
    // add has accepted the year text by now, so it is converted here without another check.
    const IssuePeriod p{QString::fromStdString(year).toInt(), month};
    fill_list();
    const auto &all = edit_.rates_shown();
    // The new rate may stand anywhere in the order, or have replaced an older one, so its row is
    // looked up by period.
    for (int i = 0; i < static_cast<int>(all.size()); ++i)
        if (all[static_cast<std::size_t>(i)].period == p)
            list_->selectRow(i);
    message(rate_set_text(p, edit_.kind()));
    // Moves on to the following period, so that a run of rates can be typed one after another.
    propose(next_period(p));
    rate_->clear();
    extension_->clear();
    apply_state();
}

void RatesWindow::on_remove()
{
    const int sel = list_->currentRow();
    const auto &all = edit_.rates_shown();
    // currentRow is -1 when the list has no current cell.
    if (sel < 0 || sel >= static_cast<int>(all.size()))
        return;
    // Copied, because all refers to the live rates that remove changes, and the period is still
    // needed for the message afterwards.
    const IssuePeriod p = all[static_cast<std::size_t>(sel)].period;
    if (auto complaint = edit_.remove(p)) {
        message(*complaint, true);
        return;
    }
    fill_list();
    message(rate_removed_text(p, edit_.kind()));
    apply_state();
}

void RatesWindow::on_save()
{
    // Declared outside the block, which exists to end the busy cursor before a message box can
    // open.
    Status st;
    {
        platform::BusyCursor busy(services_.dialogs);
        st = edit_.save();
    }
    if (!st) {
        message("The fixed rates were not saved.");
        services_.dialogs.message(kTitle, std::string(kSaveErrorLead) + "\n\n\nError was " + st.message(),
                                  Icon::Stop);
        // Here edit_ has dropped the unsaved changes and holds the other window's rates, so the
        // list is rebuilt and the signal sent although nothing was written. After another failure
        // edit_ keeps its rates and the dirty mark, and the user can save again.
        if (st.cause() == Cause::Changed) {
            fill_list(); // the rates read again
            emit rates_saved();
        }
        apply_state();
        return;
    }
    // A save changes the From column: a rate marked "added, not saved" now comes from a line of
    // eevault.rts.
    fill_list();
    message(rates_saved_text());
    apply_state();
    // Sent last, so that a slot called directly finds this window already up to date.
    emit rates_saved();
}

// Takes the colour from the settings at each call, so a changed label colour shows the next time
// this runs.
void RatesWindow::activated()
{
    for (QLabel *l : labels_)
        platform::set_text_colour(l, platform::qt_colour(program_.settings.label_color),
                                  platform::TextLooks::All);
}

void RatesWindow::on_exit()
{
    // Asks only when there are unsaved changes; a refusal leaves the window open with them intact.
    if (edit_.dirty() && !platform::confirm_exit_without_saving(services_.dialogs))
        return;
    // Calls the base class by name: a plain reject() would come back here through the override
    // below and never end.
    FormWindow::reject();
}

// Sends a dismissal through reject past the same question as the Exit button, so unsaved rates are
// not dropped silently.
void RatesWindow::reject()
{
    on_exit();
}

} // namespace ee
