/*
 * Builds and runs the window that shows one issue year of a redemption table in 72 line edits. The
 * widgets hold only text: TableEditor decides the mode, the year shown and what may be saved, and
 * each handler asks it first, stops if it refuses, then redraws from its answers. Key presses and
 * focus changes reach the cells through one event filter, which screens typed characters and
 * normalises a cell when it is left. Two flags, list_filling_ and setting_cells_, mark changes
 * made by the program so that they are not taken for the user's.
 */
#include "tables/table_window.h"

#include "core/calendar.h"
#include "platform/help.h"
#include "platform/qt_controls.h"
#include "platform/qt_form_units.h"
#include "tables/update_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QValidator>

namespace ee {

using platform::to_qt;

namespace {

// Positions are in form units, converted to pixels in build(). The steps are smaller than the cell
// size, so neighbours overlap by 15 units across and 45 down and their frames share an edge.
constexpr int kCellLeft = 1080;
constexpr int kColumnStep = 960;
constexpr int kCellBottomTop = 4680; // JAN
constexpr int kRowStep = 240;
constexpr int kCellWidth = 975;
constexpr int kCellHeight = 285;

// The row captions, JAN at the bottom to DEC at the top.
constexpr std::array<int, 12> kMonthLabelTop{4720, 4480, 4240, 4000, 3760, 3520,
                                             3280, 3040, 2800, 2560, 2320, 2070};

// Mixes channel by channel: t = 0 gives a, t = 1 gives b. Black text on a white ground with t =
// 0.4 gives a grey of 0.4 in each channel.
QColor blend(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - t) + b.redF() * t),
                            static_cast<float>(a.greenF() * (1 - t) + b.greenF() * t),
                            static_cast<float>(a.blueF() * (1 - t) + b.blueF() * t));
}

// Typing goes through the key filter; this keeps pasted text to what could have been typed.
class CellValidator : public QValidator {
public:
    using QValidator::QValidator;
    // The answer is never Intermediate, so one disallowed character makes the line edit refuse the
    // whole edit and emit inputRejected, which build() connects to the beep.
    State validate(QString &input, int &) const override
    {
        return tables::cell_text_allowed(input.toStdString()) ? Acceptable : Invalid;
    }
};

// The key being pressed may not yet be among the modifiers, so each half is looked for in both
// places. Shift held and then Alt pressed arrives as key Alt with the Shift modifier; the other
// order works the same way.
bool is_shift_alt(const QKeyEvent *k)
{
    const auto mods = k->modifiers();
    const bool shift = (mods & Qt::ShiftModifier) || k->key() == Qt::Key_Shift;
    const bool alt = (mods & Qt::AltModifier) || k->key() == Qt::Key_Alt;
    return shift && alt;
}

} // namespace

// build() must come first, because the calls after it go through the widget pointers it fills in.
// The event filter goes on last, when every child exists; a control created later would not be
// filtered and would need its own installEventFilter call.
TableWindow::TableWindow(Program &program, platform::Services &services, QWidget *parent)
    : FormWindow("ee2", "EeVault Tables", services.help, help_topic::tables, parent), program_(program),
      services_(services), editor_(program, services.dialogs)
{
    build();

    // Load: colours, the headings, year 1980 in view mode and the year list.
    apply_cell_colours();
    show_headings();
    show_cells(editor_.shown_cells());
    show_year_side();
    fill_year_list();
    apply_controls();
    apply_label_colour();

    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

TableWindow::~TableWindow() = default;

void TableWindow::build()
{
    // The conversion depends on the window's font, so the font has to be settled before this
    // point; changing it later does not move the controls.
    const platform::FormUnits t(font());
    const auto rect = [&t](int left, int top, int width, int height) {
        return t.rect(left, top, width, height);
    };
    setFixedSize(t.px(8445), t.px(5610));

    QFont title_font = font();
    title_font.setBold(true);
    // A font whose size was set in pixels reports a point size of -1, so the size is enlarged by
    // half in whichever unit the font uses.
    if (title_font.pointSizeF() > 0)
        title_font.setPointSizeF(title_font.pointSizeF() * 1.5);
    else
        title_font.setPixelSize(title_font.pixelSize() * 3 / 2);

    auto label = [&](const char *name, const QString &text, QRect r) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        l->setTextFormat(Qt::PlainText);
        l->setGeometry(r);
        return l;
    };
    auto button = [&](const char *name, const QString &caption, QRect r) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // An auto-default button can be pressed by Enter while the focus is on another control;
        // switching this off prevents that.
        b->setAutoDefault(false);
        b->setGeometry(r);
        return b;
    };

    title_ = label("Label13", "Series EE", rect(120, 60, 3000, 420));
    title_->setFont(title_font);
    label("Label14", "Redemption Tables", rect(120, 480, 3600, 420))->setFont(title_font);

    help_picture(t.px(480))->setGeometry(rect(7560, 240, 480, 480));

    auto *text5 = label("Text5", "Issue Year", rect(4200, 240, 1200, 285));
    text5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text5->setEnabled(false);

    list1_ = new QListWidget(this);
    list1_->setObjectName("List1");
    list1_->setToolTip("The issue years of the table: choose one to see its values");
    list1_->setGeometry(rect(5520, 240, 975, 1200));
    // This signal also fires when the program clears, fills or selects in the list, which is why
    // those steps run under list_filling_.
    connect(list1_, &QListWidget::currentRowChanged, this, &TableWindow::on_list_row);

    auto *text6 = label("Text6", "Add New Issue Year", rect(3360, 5040, 1140, 480));
    text6->setWordWrap(true);
    text6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    add_new_year_ = button("add_new_year", "&ADD", rect(4560, 5085, 975, 375));
    connect(add_new_year_, &QPushButton::clicked, this, &TableWindow::on_add);
    add_new_year_->setToolTip("Add the next issue year to the table, its values to type in");
    import_treasury_ = button("import_treasury", "&Import Treasury File\u2026", rect(5640, 5085, 2715, 375));
    import_treasury_->setToolTip("Load the Treasury's savings bond value file (sbYYYYMM.asc) as the table");
    connect(import_treasury_, &QPushButton::clicked, this, &TableWindow::on_import);
    // Under the titles: the way to the newest values, where a user looks first.
    update_treasury_ =
        button("update_treasury", "Update from the &Treasury\u2026", rect(120, 975, 2940, 375));
    update_treasury_->setToolTip("Fetch the newest values from the Treasury's web service as the table");
    connect(update_treasury_, &QPushButton::clicked, this, &TableWindow::on_update_from_treasury);
    // The tables of the other series, each from its own file, shown read-only.
    series_ = new QComboBox(this);
    series_->setObjectName("table_series");
    // The series travels as item data, so on_series does not depend on the order of the entries.
    for (Series s : kAllSeries)
        series_->addItem(to_qt(std::string(series_facts(s).title)), static_cast<int>(s));
    series_->setToolTip("The series whose table is shown; only the Series EE table is keyed in here");
    series_->setGeometry(rect(3180, 975, 1920, 375));
    // activated is emitted only for a choice by the user, so adding the entries above does not
    // call on_series.
    connect(series_, &QComboBox::activated, this, &TableWindow::on_series);

    auto *text3 = label("Text3", "Redemption month/year", rect(1080, 1395, 5775, 270));
    text3->setAlignment(Qt::AlignCenter);
    auto *text2 = label("Text2", "Issue year       month", rect(60, 1395, 1000, 600));
    text2->setWordWrap(true);
    text2->setAlignment(Qt::AlignLeft | Qt::AlignBottom);

    for (int k = 0; k < 6; ++k) {
        auto *h = new QLineEdit(this);
        h->setObjectName(QString("redeem_head_month_%1").arg(k));
        h->setReadOnly(true);
        h->setFocusPolicy(Qt::NoFocus);
        h->setAlignment(Qt::AlignCenter);
        h->setGeometry(rect(kCellLeft + kColumnStep * k, 1680, kCellWidth, 255));
        headings_[static_cast<std::size_t>(k)] = h;
    }

    QFont digit_font = title_font;
    for (int i = 0; i < 4; ++i) {
        // The text behind qPrintable lives only until the end of this statement; that is enough
        // because label() copies it into the object name at once.
        auto *d =
            label(qPrintable(QString("year_side_%1").arg(i)), QString(), rect(120, 2280 + 600 * i, 360, 480));
        d->setFont(digit_font);
        d->setAlignment(Qt::AlignCenter);
        year_side_[static_cast<std::size_t>(i)] = d;
    }
    for (int m = 0; m < 12; ++m) {
        // Label1 is DEC at the top, Label12 JAN at the bottom.
        auto *l = label(qPrintable(QString("Label%1").arg(12 - m)), to_qt(month_abbrev(m + 1)),
                        rect(480, kMonthLabelTop[static_cast<std::size_t>(m)], 600, 240));
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        month_labels_[static_cast<std::size_t>(m)] = l;
    }

    // The cells, the top row first so that each row's frame lies over the one above it.
    auto *validator = new CellValidator(this);
    for (int m = 11; m >= 0; --m) {
        for (int c = 0; c < 6; ++c) {
            // The row counts up from the bottom. For NOV in the third column, m = 10 and c = 2
            // give cell 34, at left 1080 + 1920 = 3000 and top 4680 - 2400 = 2280.
            const int i = c * 12 + m;
            auto *cell = new QLineEdit(this);
            cell->setObjectName(QString("month_val_%1").arg(i));
            cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            cell->setValidator(validator);
            cell->setTextMargins(0, 0, 0, 0);
            cell->setGeometry(
                rect(kCellLeft + kColumnStep * c, kCellBottomTop - kRowStep * m, kCellWidth, kCellHeight));
            cell->setAccessibleName(
                QString("%1 issue, period month %2").arg(to_qt(month_abbrev(m + 1))).arg(c + 1));
            connect(cell, &QLineEdit::inputRejected, this, [this] { services_.dialogs.beep(); });
            // textEdited is not emitted by setText, so filling the cells from the editor does not
            // mark the year as changed.
            connect(cell, &QLineEdit::textEdited, this, [this] { editor_.mark_dirty(); });
            cells_[static_cast<std::size_t>(i)] = cell;
        }
    }

    update_rates_ = button("update_rates", "&UPDATE RATES", rect(6915, 1680, 1500, 420));
    connect(update_rates_, &QPushButton::clicked, this, &TableWindow::on_update_rates);
    update_rates_->setToolTip("Open the values of the issue year shown for typing");
    update_file_ = button("update_file", "&SAVE FILE", rect(6915, 2280, 1500, 420));
    connect(update_file_, &QPushButton::clicked, this, &TableWindow::on_save);
    update_file_->setToolTip("Write the values typed into the table file, eevault.rat");
    cancel_update_ = button("cancel_update", "CANCE&L UPDATE", rect(6915, 2880, 1500, 420));
    connect(cancel_update_, &QPushButton::clicked, this, &TableWindow::on_cancel);
    cancel_update_->setToolTip("Throw away what you typed and show the saved values again");
    auditbutton_ = button("auditbutton", "&Audit", rect(6915, 3480, 1500, 420));
    // Stays hidden until Shift and Alt are pressed together; see eventFilter.
    auditbutton_->hide();
    connect(auditbutton_, &QPushButton::clicked, this, &TableWindow::on_audit);
    auditbutton_->setToolTip("Light up the values of the year shown that break the table's order");
    auto *exit_button = button("ExitButton", "E&xit", rect(6915, 4545, 1500, 420));
    connect(exit_button, &QPushButton::clicked, this, &TableWindow::on_exit);

    auto *text4 = label("Text4", "*  Change redemption start month   and year", rect(60, 5040, 2100, 480));
    text4->setWordWrap(true);
    text4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *change = button("New_start_year", "&Change", rect(2220, 5085, 975, 375));
    change_period_ = change;
    change->setToolTip("Change the first month and year of the redemption period the table gives");
    connect(change, &QPushButton::clicked, this, &TableWindow::on_change_period);

    caption_boxes_ = {text2, text3, text4, text6};

    // Tab order: the year list and its buttons, the cells by index, then the other buttons.
    QList<QWidget *> order{update_treasury_, series_, list1_, add_new_year_, import_treasury_, update_rates_};
    // By index, Tab climbs a column from JAN to DEC and then goes to JAN of the next one, from
    // cell 11 to cell 12. cell_left counts on this when it selects the text of cell + 1.
    for (QLineEdit *cell : cells_)
        order.push_back(cell);
    order << update_file_ << cancel_update_ << auditbutton_ << change << exit_button;
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

// All three colour groups are set because a disabled line edit would otherwise take the style's
// own grey instead of the chosen colours. It runs only while the window is constructed, so colours
// changed later show when the window is next created.
void TableWindow::apply_cell_colours()
{
    const QColor back = platform::qt_colour(program_.settings.grid_back_color);
    const QColor fore = platform::qt_colour(program_.settings.grid_fore_color);
    QPalette pal = cells_[0]->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Base, back);
        pal.setColor(g, QPalette::Text, fore);
    }
    // Locked cells read a little fainter, so the cells the audit opens stand out.
    pal.setColor(QPalette::Disabled, QPalette::Text, blend(fore, back, 0.4));
    for (QLineEdit *cell : cells_)
        cell->setPalette(pal);
}

// Runs at construction and again from activated(), reading the setting afresh each time. The
// titles and the year digits are left out and keep their own colour.
void TableWindow::apply_label_colour()
{
    // The year list keeps the colour while it is locked.
    const QColor c = platform::qt_colour(program_.settings.label_color);
    for (QLabel *l : caption_boxes_)
        platform::set_text_colour(l, c, platform::TextLooks::All);
    for (QLabel *l : month_labels_)
        platform::set_text_colour(l, c, platform::TextLooks::All);
    platform::set_text_colour(list1_, c, platform::TextLooks::All);
}

// Brings every control into line with the editor's mode, so it has to follow each call that can
// change the mode. It sets all cells alike, which also locks again any cell that on_audit opened.
void TableWindow::apply_controls()
{
    const tables::Controls c = editor_.controls();
    list1_->setEnabled(c.list_enabled);
    series_->setEnabled(c.list_enabled);
    change_period_->setEnabled(c.list_enabled && editor_.series() == Series::EE);
    add_new_year_->setEnabled(c.add_enabled);
    import_treasury_->setEnabled(c.import_enabled);
    update_treasury_->setEnabled(c.import_enabled);
    update_rates_->setEnabled(c.update_enabled);
    update_file_->setVisible(c.save_visible);
    cancel_update_->setVisible(c.cancel_visible);
    // Disabling the cell that has the focus makes Qt move the focus on. Without the flag, the
    // resulting FocusOut would run cell_left while the cells are being locked.
    setting_cells_ = true;
    for (QLineEdit *cell : cells_)
        cell->setEnabled(c.cells_enabled);
    setting_cells_ = false;
}

void TableWindow::show_cells(const tables::CellTexts &cells)
{
    setting_cells_ = true;
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells_[i]->setText(to_qt(cells[i]));
    setting_cells_ = false;
}

// Takes the texts exactly as displayed, including one still being typed, so on_save normalises the
// focused cell before calling this.
tables::CellTexts TableWindow::cell_texts() const
{
    tables::CellTexts out;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = cells_[i]->text().toStdString();
    return out;
}

void TableWindow::show_year_side()
{
    const auto digits = tables::year_digits(editor_.shown_year());
    for (std::size_t i = 0; i < digits.size(); ++i)
        year_side_[i]->setText(to_qt(digits[i]));
}

// clear() and the first addItem move the current row, and on_list_row would then switch years
// halfway through the filling. The flag is a plain bool that select_shown_year also sets and
// clears, so that call belongs after the guarded part, not inside it.
void TableWindow::fill_year_list()
{
    list_filling_ = true;
    list1_->clear();
    for (const std::string &entry : tables::year_list(editor_.table()))
        list1_->addItem(to_qt(entry));
    list_filling_ = false;
    select_shown_year();
}

void TableWindow::select_shown_year()
{
    list_filling_ = true;
    // An empty list is skipped because std::clamp needs its upper bound not to be below its lower
    // one, and count() - 1 would be -1. An index past the end selects the last row: 10 in a list
    // of 10 entries gives row 9.
    if (list1_->count() > 0)
        list1_->setCurrentRow(std::clamp(editor_.shown_year_index(), 0, list1_->count() - 1));
    list_filling_ = false;
}

void TableWindow::show_headings()
{
    const auto heads = tables::column_headings(editor_.period());
    for (std::size_t k = 0; k < heads.size(); ++k)
        headings_[k]->setText(to_qt(heads[k]));
}

// Cell 0 is JAN of the first column, at the bottom left. Call this after apply_controls, since a
// disabled cell cannot take the focus. Selecting the text lets the first digit typed replace the
// old value.
void TableWindow::focus_first_cell()
{
    cells_[0]->setFocus(Qt::OtherFocusReason);
    cells_[0]->selectAll();
}

// The flag is set before the signal so that a slot asking changed_table() already gets true. It is
// never cleared, so it holds for the life of the window.
void TableWindow::note_table_changed()
{
    changed_table_ = true;
    emit table_changed();
}

void TableWindow::note_period_changed()
{
    changed_period_ = true;
    emit period_changed();
}

// Row -1, which Qt reports when the list is emptied, is ignored. With a first year of 1980, row 15
// asks the editor for 1995.
void TableWindow::on_list_row(int row)
{
    if (list_filling_ || row < 0 || row >= list1_->count())
        return;
    // Row i of the list is issue year first_year + i (tables::year_list).
    editor_.show_year(editor_.table().first_year + row);
    show_cells(editor_.shown_cells());
    show_year_side();
    // The editor has the last word on the year shown; if it did not go to the row asked for, the
    // selection moves back to the one it shows.
    if (editor_.shown_year_index() != row)
        select_shown_year();
    apply_controls();
}

void TableWindow::on_series(int index)
{
    if (editor_.mode() != tables::Mode::View)
        return;
    const auto s = static_cast<Series>(series_->itemData(index).toInt());
    // The series changes before anything is drawn, because the list, headings, cells and digits
    // are all read from the editor. A missing table is reported last, when the window already
    // shows the new series.
    editor_.set_series(s);
    title_->setText(to_qt(std::string(series_facts(s).title)));
    fill_year_list();
    show_headings();
    show_cells(editor_.shown_cells());
    show_year_side();
    apply_controls();
    if (auto missing = editor_.missing_table_text())
        services_.dialogs.message(tables::kTitle, *missing, platform::Icon::Information);
}

void TableWindow::on_update_rates()
{
    if (!editor_.start_update())
        return;
    apply_controls();
    focus_first_cell();
}

// The year list is left as it is here; the new year is entered in it by on_save once the editor
// has accepted the values.
void TableWindow::on_add()
{
    if (!editor_.start_add())
        return;
    show_year_side();
    show_cells(editor_.shown_cells());
    apply_controls();
    focus_first_cell();
}

void TableWindow::on_import()
{
    if (editor_.mode() != tables::Mode::View)
        return;
    auto file = services_.files.open_file("Import Treasury File", import_dir_,
                                          platform::FileFilter{"Treasury savings bond value files", "*.asc"});
    if (!file)
        return;
    // The folder is remembered even if the import then fails, so the next attempt opens in the
    // same place.
    import_dir_ = file->parent_path();
    // A copy, taken before the import can move the period; show_new_table compares against it.
    const Period before = program_.period;
    if (!editor_.import_treasury(*file))
        return;
    show_new_table(before);
}

void TableWindow::on_update_from_treasury()
{
    if (editor_.mode() != tables::Mode::View)
        return;
    const Period before = program_.period;
    const tables::UpdateMessage m = tables::update_from_treasury(program_, services_, this);
    if (!m.text.empty())
        services_.dialogs.message(tables::kTitle, m.text, m.icon);
    if (!m.table_changed)
        return;
    // The update works on program_ and is not given the editor, so the editor is told to show its
    // year again before the window is redrawn from it.
    editor_.show_year(editor_.shown_year());
    show_new_table(before);
}

// Needs the period as it was before the table was replaced. It emits period_changed itself rather
// than calling note_period_changed, which would set changed_period_ even when the period stayed
// the same. A difference in either field counts, so 11/1995 to 11/1996 is a move.
void TableWindow::show_new_table(const Period &before)
{
    fill_year_list();
    show_headings();
    show_cells(editor_.shown_cells());
    show_year_side();
    apply_controls();
    note_table_changed();
    // The banner is redrawn after every import; the period counts as changed when it moved.
    if (program_.period.period_start_year != before.period_start_year ||
        program_.period.period_start_month != before.period_start_month)
        changed_period_ = true;
    emit period_changed();
}

// If the editor refuses to save, the method returns with the texts and the controls as they were,
// so the user can go on typing.
void TableWindow::on_save()
{
    // A cell whose edit was not yet left (SAVE reached by its access key) is normalised first.
    if (QWidget *f = focusWidget()) {
        for (std::size_t i = 0; i < cells_.size(); ++i)
            if (cells_[i] == f && f->isEnabled()) {
                setting_cells_ = true;
                cells_[i]->setText(to_qt(editor_.leave_cell(cells_[i]->text().toStdString())));
                setting_cells_ = false;
            }
    }
    // Read before save(), which can end the adding; asked afterwards, the editor might no longer
    // say that a year was being added and the list would miss it.
    const bool adding = editor_.adding_year();
    if (!editor_.save(cell_texts()))
        return;
    if (adding)
        fill_year_list();
    apply_controls();
    note_table_changed();
}

// Cancelling can also end the adding of a year, so the year digits and the list selection are
// restored along with the cells.
void TableWindow::on_cancel()
{
    if (!editor_.cancel())
        return;
    show_cells(editor_.shown_cells());
    show_year_side();
    select_shown_year();
    apply_controls();
}

// Checks the texts on display, not the stored table. A cell showing 25.44 is flagged if the one
// above it in its column shows 25.50. Flagged cells are enabled, which gives them the full text
// colour beside the fainter locked ones; where all cells are already open for typing, only the
// beep tells. Cells opened this way stay open until apply_controls runs.
void TableWindow::on_audit()
{
    const tables::Audit a = tables::audit_cells(cell_texts());
    for (std::size_t i = 0; i < a.flagged.size(); ++i)
        if (a.flagged[i])
            cells_[i]->setEnabled(true);
    if (a.bad)
        services_.dialogs.beep();
}

// Only the headings depend on the period here; the cells keep their texts.
void TableWindow::on_change_period()
{
    if (!editor_.change_period())
        return;
    show_headings();
    note_period_changed();
}

// Two questions are put to the editor in turn: exit() here, then close() through closeEvent, which
// close() on the window sets off. Either one can keep the window open.
void TableWindow::on_exit()
{
    if (!editor_.exit())
        return;
    close();
}

// The editor is not handed the cell texts here, unlike in on_save and close_approved.
void TableWindow::print_year()
{
    editor_.print(services_.printer);
}

bool TableWindow::close_approved()
{
    return editor_.close(cell_texts());
}

void TableWindow::closeEvent(QCloseEvent *e)
{
    if (!close_approved()) {
        e->ignore();
        return;
    }
    // The base class may call reject() while handling the close. The flag tells reject() that the
    // editor has already agreed, so the user is not asked twice; it is cleared afterwards so that
    // the next close asks again.
    close_approved_ = true;
    FormWindow::closeEvent(e);
    close_approved_ = false;
}

// Asks the editor itself only when the call did not come through closeEvent.
void TableWindow::reject()
{
    // Escape and the window's close button end here as well as Exit.
    if (!close_approved_ && !close_approved())
        return;
    FormWindow::reject();
}

// Returns true to swallow the key and false to let the line edit have it. Shift is not among the
// modifiers passed through, so shifted characters are still checked. Ctrl+V passes here and its
// text is judged by CellValidator.
bool TableWindow::cell_key(QKeyEvent *k)
{
    // Keys that are not characters keep their usual work: moving, deleting, the clipboard.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (k->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
        return false;
    // These keys are swallowed, so Escape in a cell does not close the window and Backspace
    // deletes nothing, while Delete still works. They mark the year as changed all the same.
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Characters a cell does not take.
        editor_.mark_dirty();
        services_.dialogs.beep();
        return true;
    default:
        break;
    }
    const QString text = k->text();
    // Keys without text, such as Shift alone, go on without marking the year as changed.
    if (text.isEmpty())
        return false;
    editor_.mark_dirty();
    // Counting in UCS-4 makes a character outside the basic plane one item, not two. A 7 passes; a
    // minus sign, a blank or several characters from one key press are refused with a beep. A
    // refused character has already marked the year as changed.
    const QList<uint> chars = text.toUcs4();
    if (chars.size() == 1 && tables::cell_accepts(chars.front()))
        return false;
    services_.dialogs.beep();
    return true;
}

// Called from the FocusOut of an enabled cell, before the line edit handles that event itself. The
// editor returns the normalised text and remembers it, so a * in the next cell left repeats this
// value.
void TableWindow::cell_left(int cell)
{
    QLineEdit *e = cells_[static_cast<std::size_t>(cell)];
    setting_cells_ = true;
    e->setText(to_qt(editor_.leave_cell(e->text().toStdString())));
    setting_cells_ = false;
    // Cell 70 selects the text of cell 71, the last one; cell 71 has no successor and takes the
    // path below. The selection is made wherever the focus is going.
    if (cell < tables::kCellCount - 1) {
        cells_[static_cast<std::size_t>(cell) + 1]->selectAll();
        return;
    }
    // From the last cell the entry goes round to the first, once the focus has settled.
    QTimer::singleShot(0, this, [this] {
        // By the time the timer fires the cells may have been locked, so their state is checked
        // again. Passing this as context drops the call if the window is destroyed first.
        if (cells_[0]->isEnabled() && cells_[0]->isVisible())
            focus_first_cell();
    });
}

// For a key press the order matters: first the audit button is revealed, then the print shortcut
// is taken, and only then does a cell judge the key. Returning true stops the event; otherwise the
// base class decides.
bool TableWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // The window sees every key before its controls.
        if (is_shift_alt(k))
            auditbutton_->show();
        // Masking removes flags such as the keypad's, so the exact comparison works: Alt+P and
        // Ctrl+P print from any control, Ctrl+Shift+P does not.
        const auto mods =
            k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (k->key() == Qt::Key_P && (mods == Qt::AltModifier || mods == Qt::ControlModifier)) {
            print_year();
            return true;
        }
        for (QLineEdit *cell : cells_)
            if (watched == cell)
                return cell_key(k);
        return FormWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusOut && !setting_cells_) {
        auto *f = static_cast<QFocusEvent *>(event);
        // Switching to another window or a menu does not leave the cell.
        const bool leaves = f->reason() != Qt::ActiveWindowFocusReason &&
                            f->reason() != Qt::PopupFocusReason && f->reason() != Qt::MenuBarFocusReason;
        // Locked cells are passed over, so their texts are not rewritten. The event still goes on
        // to the base filter afterwards, because the line edit has its own work to do on losing
        // the focus.
        for (std::size_t i = 0; leaves && i < cells_.size(); ++i)
            if (watched == cells_[i] && cells_[i]->isEnabled())
                cell_left(static_cast<int>(i));
        return FormWindow::eventFilter(watched, event);
    }
    return FormWindow::eventFilter(watched, event);
}

} // namespace ee
