/*
 * Runs the rate table window as a small state machine: start_update() and start_add() leave View,
 * and a successful save(), cancel(), close() or show_year() brings it back. Typed cell texts stay
 * with the caller, which reports typing through mark_dirty() and hands the texts to save() or
 * close(); table_dirty_ decides whether a question comes first. Saves and period changes reach the
 * file through program_.write_rate_file(), while an import replaces the file and then reopens it.
 * The table shown is read from program_ on demand, so the row index has to be fitted to it again
 * after the table changes.
 */
#include "tables/table_editor.h"

#include "tables/treasury_flow.h"

#include "core/maturity.h"
#include "core/text.h"

namespace ee::tables {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

Controls controls_for(Mode mode, const RateTable &table, Series series)
{
    Controls c;
    if (mode == Mode::View) {
        c.update_enabled = table.rate_year_count > 0 && series == Series::EE;
        c.add_enabled = series == Series::EE;
        return c;
    }
    // Edit and Adding get the same controls. The year list and the import are locked because
    // either would move the shown row while the typed values still belong to the old one.
    c.list_enabled = false;
    c.add_enabled = false;
    c.import_enabled = false;
    c.update_enabled = false;
    c.save_visible = true;
    c.cancel_visible = true;
    c.cells_enabled = true;
    return c;
}

std::string imported_message(const std::filesystem::path &value_file, const ImportedTables &tables)
{
    const ImportedTable &t = tables.ee();
    const Period p = Period::starting(t.start_year, t.start_month);
    std::string s = "The redemption values of " + value_file.filename().string() + " are now the table:\n\n" +
                    "Period " + month_year_text(p.month_at(0)) + " thru " + month_year_text(p.month_at(5)) +
                    "\nIssue years " + std::to_string(kFirstIssueYear) + " to " +
                    std::to_string(t.last_issue_year());
    // A series the file held is listed with its years and a refused one with the reason; a series
    // with neither is left out of the message.
    for (Series other : {Series::I, Series::E, Series::SN}) {
        if (const auto &o = tables[other])
            s += "\n" + std::string(series_facts(other).title) + ": issue years " +
                 std::to_string(o->table.first_year) + " to " + std::to_string(o->last_issue_year());
        else if (const std::string &why = tables.refused[static_cast<std::size_t>(other)]; !why.empty())
            s += "\n" + std::string(series_facts(other).title) +
                 " not imported, its table left as it was: " + why;
    }
    if (t.months_found < 6)
        s += "\n\nThe file gives values for " + std::to_string(t.months_found) +
             " of the six months; the other months have no value.";
    return s;
}

TableEditor::TableEditor(Program &program, platform::Dialogs &dialogs) : program_(program), dialogs_(dialogs)
{
    show_year(kFirstIssueYear);
}

CellTexts TableEditor::shown_cells() const
{
    // A new year has no row in the table yet, and shown_year_index_ still points at the year shown
    // before ADD, so the table must not be read here.
    if (adding_year_)
        return empty_cells();
    return year_cells(table(), shown_year_index_);
}

// The year is recomputed from the fitted row so that the two agree: asking for 1975 in a table
// that starts in 1980 gives row 0 and year 1980. It also ends an edit or an added year without
// asking, so a question about typed values has to come before the call.
void TableEditor::show_year(int year)
{
    // Whatever the list or the file holds, the row shown is one of the table.
    shown_year_index_ = year_index_within(table(), year);
    shown_year_ = table().first_year + shown_year_index_;
    adding_year_ = false;
    mode_ = Mode::View;
}

void TableEditor::set_series(Series s)
{
    // Typed cells belong to the Series EE table, so the series cannot change under them.
    if (mode_ != Mode::View)
        return;
    // table() follows series_, so the series is set before the year is fitted to its table.
    series_ = s;
    show_year(shown_year_);
}

std::optional<std::string> TableEditor::missing_table_text() const
{
    if (series_ == Series::EE || table().rate_year_count != 0)
        return std::nullopt;
    const SeriesFacts &f = series_facts(series_);
    return "There is no " + std::string(f.title) + " table (" + std::string(f.table_file) +
           ") in the program directory. Import a Treasury value file, or update from the Treasury, to have "
           "one.";
}

bool TableEditor::start_update()
{
    if (mode_ != Mode::View || series_ != Series::EE || program_.rate.rate_year_count <= 0)
        return false;
    mode_ = Mode::Edit;
    return true;
}

bool TableEditor::start_add()
{
    if (mode_ != Mode::View || series_ != Series::EE)
        return false;
    if (!program_.rate_file) {
        dialogs_.message(kTitle, "The redemption table file is not open, so no issue year can be added.",
                         Icon::Stop);
        return false;
    }
    const int count = program_.rate.rate_year_count;
    if (count >= kMaxRateYears) {
        dialogs_.message(kTitle,
                         "The redemption table already holds the most issue years it can (" +
                             std::to_string(kFirstIssueYear) + " to " +
                             std::to_string(kFirstIssueYear + kMaxRateYears - 1) + ").",
                         Icon::Stop);
        return false;
    }
    auto records = program_.rate_file->record_count();
    if (!records) {
        write_failed("No issue year can be added.", records.status());
        return false;
    }
    // Record 1 is the header, so year records start at 2 even when the file is empty. A header and
    // 16 years of six records make 97 records, and the new year then starts at 98.
    new_year_first_record_ = std::max(*records, 1) + 1;
    // The years run without gaps from kFirstIssueYear, so the count gives the next one: 16 years
    // from 1980 end in 1995, and 1996 is added. This is why save() can simply raise the header's
    // count by one.
    shown_year_ = kFirstIssueYear + count;
    adding_year_ = true;
    mode_ = Mode::Adding;
    return true;
}

void TableEditor::write_failed(const std::string &what, const Status &st)
{
    if (st.cause() == Cause::Changed) {
        // Another window changed the table, which has been read again.
        dialogs_.message(kTitle, st.message() + "\n\n" + what, Icon::Stop);
        return;
    }
    dialogs_.message(
        kTitle, "The redemption table file could not be written. " + what + "\n\nError was " + st.message(),
        Icon::Stop);
}

bool TableEditor::save(const CellTexts &cells)
{
    if (!adding_year_ && program_.rate.rate_year_count <= 0) {
        table_dirty_ = false; // an empty table has no year to write
        mode_ = Mode::View;
        return true;
    }
    const std::string year = std::to_string(shown_year_);
    if (!program_.rate_file) {
        write_failed("Issue year " + year + " was not saved.", Status::fail("the file is not open"));
        return false;
    }
    const auto records = year_records(shown_year_, cells);
    const bool adding = adding_year_;
    const int first_record = new_year_first_record_;

    // Written under the table's lock to the file as it was read; after a failure part of the
    // year may be in the file, and the table is read back, so what the program values bonds
    // with is what the file holds.
    Status st = program_.write_rate_file([&](RateFile &file) {
        // The six records go in before the header's year count. If one of them fails, the count is
        // not raised and does not take in the unfinished year.
        if (adding) {
            if (auto w = write_year_records(file, first_record, records); !w)
                return w;
            return write_year_count(file, program_.rate.rate_year_count + 1);
        }
        // The position is looked up inside the locked write, just before the records go out, not
        // remembered from when the edit began.
        auto at = rewrite_position(file, program_.rate, shown_year_);
        if (!at)
            return at.status();
        return write_year_records(file, *at, records);
    });
    // A failure other than Changed leaves the mode, table_dirty_ and adding_year_ as they were, so
    // the same cells can be saved again.
    if (!st) {
        write_failed("Issue year " + year + " was not saved.", st);
        if (st.cause() == Cause::Changed) {
            // The typed values are given up for what the table holds now.
            table_dirty_ = false;
            adding_year_ = false;
            show_year(shown_year_);
        }
        return false;
    }
    if (adding) {
        adding_year_ = false;
        // The new year is the one shown, so a later UPDATE RATES rewrites it and no other.
        shown_year_index_ = year_index_within(program_.rate, shown_year_);
    }
    table_dirty_ = false;
    mode_ = Mode::View;
    return true;
}

void TableEditor::abandon_adding()
{
    if (!adding_year_)
        return;
    adding_year_ = false;
    // start_add() put shown_year_ one past the last year, so one step back is the last year held,
    // such as 1996 to 1995. For an empty table the step lands before the first year, and
    // show_year() brings it back into range.
    shown_year_ -= 1;
}

// Nothing is written or restored by hand: once View is back, shown_cells() reads the old values
// from the table again.
bool TableEditor::cancel()
{
    if (mode_ == Mode::View)
        return true;
    if (table_dirty_) {
        if (dialogs_.message(kNotSavedTitle, kCancelQuestion, Icon::Question, Buttons::YesNo) != Answer::Yes)
            return false;
        table_dirty_ = false;
    }
    abandon_adding();
    show_year(shown_year_);
    return true;
}

bool TableEditor::exit()
{
    if (table_dirty_) {
        if (dialogs_.message(kNotSavedTitle, kCancelQuestion, Icon::Question, Buttons::YesNo) != Answer::Yes)
            return false;
        // With the flag cleared, a close() that follows does not ask a second time.
        table_dirty_ = false;
        abandon_adding();
    }
    return true;
}

bool TableEditor::close(const CellTexts &cells)
{
    if (table_dirty_) {
        // Yes here writes the cells, whereas Yes in cancel() and exit() gives them up.
        if (dialogs_.message(kNotSavedTitle, kSaveQuestion, Icon::Question, Buttons::YesNo) == Answer::Yes) {
            table_dirty_ = false;
            if (!save(cells)) {
                // Nothing was saved: the typed values stay on the screen for another try.
                table_dirty_ = true;
                return false;
            }
        }
    }
    abandon_adding();
    show_year(shown_year_);
    return true;
}

bool TableEditor::change_period()
{
    if (series_ != Series::EE)
        return false; // the other series' tables are shown only
    // Supplies the proposed answers; the new start is written to the file's header, not assigned
    // here.
    Period &p = program_.period;
    auto year = dialogs_.input(kYearPrompt, kPeriodTitle, str_signed(p.period_start_year));
    // An empty answer counts as backing out, without a message.
    if (!year || year->empty())
        return false;
    auto month = dialogs_.input(kMonthPrompt, kPeriodTitle, str_signed(p.period_start_month));
    if (!month || month->empty())
        return false;
    // Quotes the answers as typed, so one text serves both the refusal and the confirmation.
    const std::string text = period_entry_text(*year, *month);
    auto start = check_period_entry(*year, *month, program_.last_offered_year);
    if (!start) {
        dialogs_.message(kInvalidTitle, text, Icon::Stop);
        return false;
    }
    if (dialogs_.message(kConfirmTitle, text, Icon::Question, Buttons::OkCancel) != Answer::Ok)
        return false;
    // A file that is not open is turned into a failed Status, so both kinds of failure end in the
    // same message.
    Status st = program_.rate_file ? program_.write_rate_file([&](RateFile &file) {
        return write_period(file, start->year, start->month);
    })
                                   : Status::fail("the file is not open");
    if (!st) {
        write_failed("The period was not changed.", st);
        return false;
    }
    return true;
}

bool TableEditor::import_treasury(const std::filesystem::path &value_file)
{
    if (mode_ != Mode::View)
        return false;
    ImportedTables summary;
    Status imported, reopened;
    {
        // The inner block ends the busy cursor before a message box opens.
        platform::BusyCursor busy(dialogs_);
        imported = import_treasury_file(value_file, program_.dir, &summary, program_.wrap_files);
        if (imported)
            reopened = adopt_replaced_table(program_, summary.ee());
    }
    if (!imported) {
        dialogs_.message(kTitle,
                         "The Treasury file was not imported; the redemption table is unchanged.\n\n" +
                             imported.message(),
                         Icon::Stop);
        return false;
    }
    // By now the table file has been replaced, even if reopening it failed, so both outcomes
    // return true and differ in the message.
    if (!reopened) {
        dialogs_.message(kTitle, not_reopened_text("The Treasury file was imported", reopened), Icon::Stop);
    } else {
        dialogs_.message(kTitle, imported_message(value_file, summary), Icon::Information);
    }
    // The imported table may cover other years, so the shown year is fitted to it again.
    show_year(shown_year_);
    return true;
}

bool TableEditor::print(platform::Printer &printer)
{
    // The lines come from the table, so values typed but not saved are not printed.
    const std::vector<std::string> lines = printed_lines(table(), period(), shown_year_);
    platform::PrintError err;
    {
        platform::BusyCursor busy(dialogs_);
        err =
            printer.begin_document(program_.settings.printer_font_name, program_.settings.printer_font_size);
        // The first error ends the loop and also skips end_document(). An empty line gets just
        // end_line(), which leaves a blank row on the page.
        for (std::size_t i = 0; err.ok() && i < lines.size(); ++i) {
            if (!lines[i].empty())
                err = printer.text_at(1, lines[i]);
            if (err.ok())
                err = printer.end_line();
        }
        if (err.ok())
            err = printer.end_document();
    }
    if (err.ok())
        return true;
    dialogs_.message(kTitle, std::string(kPrintError) + "\n\n\nError was " + err.text, Icon::Stop);
    return false;
}

} // namespace ee::tables
