/*
 * Exercises the table editor without a window: the tests call its actions directly, hand it cell
 * texts as a form would, and script the answers to the dialogs it opens. Most of them follow one
 * path, from showing a year through starting an update or an added year to marking it dirty and
 * then saving, cancelling or closing. Results are checked in three places that must agree: the
 * editor's state, the rate table in memory and the bytes of the file. Programs built with fault
 * injection refuse writes from a chosen one on, which shows what is left after a partial save.
 */
#include "tables/table_editor.h"

#include "platform/testing/recording_printer.h"
#include "platform/testing/scripted_dialogs.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace ee::tables {
namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using test::fixture_header;
using test::fixture_record;
using test::fixture_table;
using test::record_bytes;
using test::TableProgram;

// Holds the scripted dialogs. They are shared by all steps of a test, so `asked` keeps growing and
// its indexes count from the start of the test.
class Editor : public ::testing::Test {
protected:
    // Called at the end of a test, when three things must hold: no dialog came up that was not
    // scripted, each scripted answer was used, and each busy pointer that was switched on was
    // switched off again.
    void expect_no_surprises()
    {
        for (const std::string &u : dialogs.unexpected())
            ADD_FAILURE() << u;
        EXPECT_TRUE(dialogs.all_answered());
        EXPECT_EQ(dialogs.busy_depth, 0);
    }

    platform::ScriptedDialogs dialogs;
};

TEST_F(Editor, OpensOnIssueYear1980InViewMode)
{
    TableProgram t;
    TableEditor e(t.program, dialogs);
    EXPECT_EQ(e.shown_year(), 1980);
    EXPECT_EQ(e.shown_year_index(), 0);
    EXPECT_EQ(e.mode(), Mode::View);
    EXPECT_FALSE(e.table_dirty());
    Controls c = e.controls();
    EXPECT_TRUE(c.list_enabled && c.add_enabled && c.import_enabled && c.update_enabled);
    EXPECT_FALSE(c.save_visible || c.cancel_visible || c.cells_enabled);
    // Cell 0 is January of the issue year in the first period month. The 72 cells run through
    // twelve issue months for each of the six period months.
    EXPECT_EQ(e.shown_cells()[0], cell_text(test::fixture_cents(1980, 0, 1)));

    // A year the list or the file holds outside the table shows the nearest row of it.
    e.show_year(2040);
    // The table holds 1980 to 1995, so its rows are 0 to 15. 2040 is pulled down to row 15 and
    // 1900 up to row 0, which keeps the index usable for reading the table.
    EXPECT_EQ(e.shown_year(), 1995);
    EXPECT_EQ(e.shown_year_index(), 15);
    e.show_year(1900);
    EXPECT_EQ(e.shown_year_index(), 0);
}

TEST_F(Editor, AddOnSixteenYearsWritesSixRecordsAfterTheLastAndCountsSeventeen)
{
    TableProgram t;
    const std::string before = t.file();
    TableEditor e(t.program, dialogs);
    // Another year is shown first, to prove that the added year follows the table's last year
    // (1995 + 1) and not the shown one (1985 + 1).
    e.show_year(1985);
    ASSERT_TRUE(e.start_add());
    EXPECT_EQ(e.shown_year(), 1996);
    // Records are counted from 1 and the first is the header. Sixteen years of six records fill 2
    // to 97, so the new year starts at 98.
    EXPECT_EQ(e.new_year_first_record(), 98);
    EXPECT_EQ(e.mode(), Mode::Adding);
    EXPECT_EQ(e.shown_cells(), empty_cells());

    e.mark_dirty();
    ASSERT_TRUE(e.save(test::fixture_cells(1996)));
    expect_no_surprises();

    // The expected file is a header that counts 17 years, the old records byte for byte, and the
    // six new records at the end.
    std::string expected = fixture_header(17, 1995, 5) + before.substr(65);
    for (int k = 0; k < 6; ++k)
        expected += record_bytes(fixture_record(1996, k));
    EXPECT_EQ(t.file(), expected);
    EXPECT_EQ(t.program.rate.rate_year_count, 17);
    EXPECT_EQ(t.program.rate.rate_last_issue_year, 1996);
    // The index of the new year must be filled in memory as well, since the next update of 1996
    // finds its records through it.
    EXPECT_EQ(t.program.rate.rate_year_first_record[16], 98);
    EXPECT_EQ(e.mode(), Mode::View);
    EXPECT_FALSE(e.adding_year());
    EXPECT_FALSE(e.table_dirty());
    // The saved year stays shown and is the row a later update rewrites.
    EXPECT_EQ(e.shown_year(), 1996);
    EXPECT_EQ(e.shown_year_index(), 16);
}

TEST_F(Editor, SaveOfAnExistingYearRewritesOnlyItsSixRecords)
{
    TableProgram t;
    const std::string before = t.file();
    TableEditor e(t.program, dialogs);
    e.show_year(1990);
    ASSERT_TRUE(e.start_update());
    // Starts from the shown texts, so the 70 cells left alone must come back from text to the same
    // stored numbers; the whole-file comparison below would show a change in any of them.
    CellTexts cells = e.shown_cells();
    cells[0] = "     99.99";
    cells[71] = "       .00";
    e.mark_dirty();
    ASSERT_TRUE(e.save(cells));
    expect_no_surprises();

    // Cell 0 falls into the first record as its January and cell 71 into the sixth as its December
    // (71 = 5 x 12 + 11).
    RateYearRecord first = fixture_record(1990, 0), last = fixture_record(1990, 5);
    first.table_values[0] = 99.99f;
    last.table_values[11] = 0.0f;
    std::string expected = before;
    // The header and the ten years 1980 to 1989 come before 1990: 65 x 61 = 3965 bytes. Its sixth
    // record starts five records later, at byte 4290.
    const std::size_t at = 65 * (1 + 6 * 10);
    expected.replace(at, 65, record_bytes(first));
    expected.replace(at + 5 * 65, 65, record_bytes(last));
    EXPECT_EQ(t.file(), expected);
    // Row 10 is 1990 (1980 + 10). The table in memory must follow the file without being opened
    // again.
    EXPECT_EQ(t.program.rate.rate_table(10, 0), 99.99f);
    EXPECT_EQ(t.program.rate.rate_table(10, 71), 0.0f);
    EXPECT_EQ(e.mode(), Mode::View);
}

TEST_F(Editor, SaveOfAYearWithRecordsOutOfOrderOverwritesNoOtherYear)
{
    // Builds a table in which 1990 comes last and its second and third records are swapped. Six
    // records written in order from its first one would not fit the places they have in the file.
    std::string table = fixture_header(16, 1995, 5);
    for (int y = 1980; y <= 1995; ++y)
        for (int k = 0; k < 6; ++k)
            if (y != 1990)
                table += record_bytes(fixture_record(y, k));
    for (int k : {0, 2, 1, 3, 4, 5})
        table += record_bytes(fixture_record(1990, k));
    TableProgram t(false, table);
    TableEditor e(t.program, dialogs);
    e.show_year(1990);
    ASSERT_TRUE(e.start_update());
    CellTexts cells = e.shown_cells();
    cells[5] = "     77.00";
    // The save is made without marking the editor dirty: the flag decides whether questions are
    // asked, not whether a save writes.
    ASSERT_TRUE(e.save(cells));

    // Appended whole after the last record; everything before is as it was.
    const std::string now = t.file();
    // The file grows by 390 bytes though no year was added, as the old six records of 1990 stay
    // where they are.
    ASSERT_EQ(now.size(), table.size() + 6 * 65);
    EXPECT_EQ(now.substr(0, table.size()), table);
    EXPECT_EQ(t.program.rate.rate_table(10, 5), 77.0f);
    // Cell 17 is June of the second period month (12 + 5). Finding that month's value there shows
    // that records are placed by the period month they carry and not by their order in the file.
    EXPECT_EQ(t.program.rate.rate_table(10, 17), fixture_record(1990, 1).table_values[5]);
}

TEST_F(Editor, CancelAsksOnlyAfterTyping)
{
    TableProgram t;
    TableEditor e(t.program, dialogs);
    e.show_year(1990);

    // Nothing typed: back to view mode without a question.
    ASSERT_TRUE(e.start_update());
    // True means that editing has ended; false, further down, means that the user chose to stay.
    EXPECT_TRUE(e.cancel());
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(e.mode(), Mode::View);

    // Typed: No goes on editing, Yes discards.
    ASSERT_TRUE(e.start_update());
    e.mark_dirty();
    dialogs.expect_message(Answer::No);
    EXPECT_FALSE(e.cancel());
    EXPECT_EQ(e.mode(), Mode::Edit);
    EXPECT_TRUE(e.table_dirty());
    dialogs.expect_message(Answer::Yes);
    EXPECT_TRUE(e.cancel());
    EXPECT_EQ(e.mode(), Mode::View);
    EXPECT_FALSE(e.table_dirty());
    // Two questions for three cancels: the one with nothing typed asked nothing.
    ASSERT_EQ(dialogs.asked.size(), 2u);
    for (const auto &q : dialogs.asked) {
        EXPECT_EQ(q.title, "UPDATES NOT SAVED");
        EXPECT_EQ(q.text, "   Cancel Update?");
        EXPECT_EQ(q.icon, Icon::Question);
        EXPECT_EQ(q.buttons, Buttons::YesNo);
    }

    // Cancelling an added year shows the table's last year again; nothing is written.
    const std::string before = t.file();
    // The added year exists only in the editor until it is saved, so cancelling has nothing to
    // undo in the file.
    ASSERT_TRUE(e.start_add());
    e.mark_dirty();
    dialogs.expect_message(Answer::Yes);
    EXPECT_TRUE(e.cancel());
    EXPECT_EQ(e.shown_year(), 1995);
    EXPECT_EQ(e.shown_year_index(), 15);
    EXPECT_FALSE(e.adding_year());
    EXPECT_EQ(t.file(), before);
    expect_no_surprises();
}

TEST_F(Editor, ExitAndCloseQuestions)
{
    TableProgram t;
    const std::string before = t.file();
    TableEditor e(t.program, dialogs);
    // Leaving by exit asks whether to drop the changes, while close offers to save them and
    // therefore needs the cell texts. With nothing typed both go through without a question.
    EXPECT_TRUE(e.exit());
    EXPECT_TRUE(e.close(e.shown_cells()));
    EXPECT_TRUE(dialogs.asked.empty());

    ASSERT_TRUE(e.start_add());
    e.mark_dirty();
    dialogs.expect_message(Answer::No);
    EXPECT_FALSE(e.exit()); // stays open, still adding
    EXPECT_TRUE(e.adding_year());
    dialogs.expect_message(Answer::Yes);
    EXPECT_TRUE(e.exit());
    EXPECT_FALSE(e.adding_year());
    EXPECT_EQ(e.shown_year(), 1995);

    // Closing with typed values offers to save them.
    e.show_year(1990);
    ASSERT_TRUE(e.start_update());
    CellTexts cells = e.shown_cells();
    cells[3] = "     44.44";
    e.mark_dirty();
    // No to saving still lets the window close: the typed 44.44 is dropped and the file stays as
    // it was.
    dialogs.expect_message(Answer::No);
    EXPECT_TRUE(e.close(cells));
    EXPECT_EQ(t.file(), before);
    EXPECT_EQ(dialogs.last().text, "   Save updates?");
    EXPECT_EQ(dialogs.last().title, "UPDATES NOT SAVED");

    // The same editor can start again after a close, and `cells` still holds 44.44, so this time
    // Yes has a real change to write.
    ASSERT_TRUE(e.start_update());
    e.mark_dirty();
    dialogs.expect_message(Answer::Yes);
    EXPECT_TRUE(e.close(cells));
    EXPECT_EQ(t.program.rate.rate_table(10, 3), 44.44f);
    EXPECT_NE(t.file(), before);
    expect_no_surprises();
}

TEST_F(Editor, WriteFailureIsToldAndNothingCountsAsSaved)
{
    // The third of the six records fails: two are in the file, and the table in memory is
    // read back from it, so it values bonds with what the file holds.
    TableProgram t(true);
    TableEditor e(t.program, dialogs);
    e.show_year(1990);
    ASSERT_TRUE(e.start_update());
    CellTexts cells = e.shown_cells();
    cells[0] = "     11.00";  // period month 1: written
    cells[24] = "     33.00"; // period month 3: refused
    e.mark_dirty();
    // Writes are counted from 1, so the first two records go through and the third is refused, as
    // are later ones.
    t.fault->fail_write_from(3);
    dialogs.auto_ok = true;
    EXPECT_FALSE(e.save(cells));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const platform::Question m = dialogs.messages().front();
    EXPECT_EQ(m.title, "EEVAULT");
    EXPECT_EQ(m.icon, Icon::Stop);
    EXPECT_NE(m.text.find("Issue year 1990 was not saved."), std::string::npos) << m.text;
    // 1990 starts at record 2 + 6 x 10 = 62, so its third record is 64.
    EXPECT_NE(m.text.find("Error was Cannot write record 64 of"), std::string::npos) << m.text;
    // The editor stays in edit mode and dirty, so the typed values are not lost and the save can
    // be tried again.
    EXPECT_EQ(e.mode(), Mode::Edit);
    EXPECT_TRUE(e.table_dirty());
    // Memory must match the half-written file: the first record has the new 11.00, while the third
    // still has its old January value.
    EXPECT_EQ(t.program.rate.rate_table(10, 0), 11.0f);
    EXPECT_EQ(t.program.rate.rate_table(10, 24), fixture_record(1990, 2).table_values[0]);

    // Closing offers to save; when that fails too the window stays open.
    dialogs.expect_message(Answer::Yes);
    // The fault is still on, so the save behind Yes fails as well. False keeps the window open,
    // because closing would lose what was typed.
    EXPECT_FALSE(e.close(cells));
    EXPECT_TRUE(e.table_dirty());
}

TEST_F(Editor, HeaderWriteFailureLeavesTheYearCountAsTheFileHasIt)
{
    TableProgram t(true);
    const std::string before = t.file();
    TableEditor e(t.program, dialogs);
    ASSERT_TRUE(e.start_add());
    e.mark_dirty();
    // The header is written last, so its year count never covers records that are not in the file
    // yet. If the header write fails, the six records lie past the counted ones and the old table
    // still holds.
    t.fault->fail_write_from(7); // the six records go through, the header does not
    dialogs.auto_ok = true;
    EXPECT_FALSE(e.save(empty_cells()));
    EXPECT_EQ(t.program.rate.rate_year_count, 16);
    EXPECT_EQ(t.file().substr(0, 65), before.substr(0, 65));
    EXPECT_TRUE(e.adding_year());

    // Once the disk takes writes again the same year is saved at the same place.
    t.fault->fail_write_from(0);
    ASSERT_TRUE(e.save(empty_cells()));
    EXPECT_EQ(t.program.rate.rate_year_count, 17);
    // Two saves were tried but the file has grown by just six records: the second one wrote over
    // those left by the first.
    EXPECT_EQ(t.file().size(), before.size() + 6 * 65);
}

TEST_F(Editor, PeriodChangeChecksConfirmsAndWritesTheHeader)
{
    TableProgram t;
    TableEditor e(t.program, dialogs);
    const std::string before = t.file();

    // Cancelled at the first or second box, or not confirmed: nothing changes.
    dialogs.expect_input(std::nullopt);
    // Cancelling the first box must end the action, so no month is asked for; an unscripted second
    // box would be reported at the end.
    EXPECT_FALSE(e.change_period());
    dialogs.expect_input("1995");
    // An empty answer to a box counts as a cancel.
    dialogs.expect_input("");
    EXPECT_FALSE(e.change_period());
    dialogs.expect_input("1995");
    dialogs.expect_input("11");
    dialogs.expect_message(Answer::Cancel);
    EXPECT_FALSE(e.change_period());
    EXPECT_EQ(t.file(), before);
    // The first try asked one question, so the second try's year and month are questions 1 and 2.
    // The boxes start with the period now in force, each number with a leading space.
    EXPECT_EQ(dialogs.asked[0].prompt(), "Enter starting year");
    EXPECT_EQ(dialogs.asked[0].title, "Rate Table");
    EXPECT_EQ(dialogs.asked[0].default_answer, " 1995");
    EXPECT_EQ(dialogs.asked[2].prompt(), "Enter starting month");
    EXPECT_EQ(dialogs.asked[2].default_answer, " 5");
    EXPECT_EQ(dialogs.last().title, "Rate table update");
    EXPECT_EQ(dialogs.last().text, "YEAR = '1995' : MONTH = '11'");
    EXPECT_EQ(dialogs.last().buttons, Buttons::OkCancel);
    EXPECT_EQ(dialogs.last().icon, Icon::Question);

    // Before 1941: refused.
    dialogs.expect_input("1940");
    dialogs.expect_input("5");
    // A bad entry brings a message in place of the confirmation, so a single answer is scripted
    // after the two boxes.
    dialogs.expect_message(Answer::Ok);
    EXPECT_FALSE(e.change_period());
    EXPECT_EQ(dialogs.last().title, "Invalid Entry - No Update");
    EXPECT_EQ(dialogs.last().text, "YEAR = '1940' : MONTH = '5'");
    EXPECT_EQ(dialogs.last().icon, Icon::Stop);
    EXPECT_EQ(t.file(), before);

    // 2000 is accepted when it is no later than the year after this one.
    t.program.set_today(Date{1999, 3, 1});
    dialogs.expect_input("2000");
    dialogs.expect_input("5");
    dialogs.expect_message(Answer::Ok);
    EXPECT_TRUE(e.change_period());
    EXPECT_EQ(t.program.period.period_start_year, 2000);
    // A period is six months long, so one that starts in May ends in October.
    EXPECT_EQ(t.program.period.period_end_month, 10);
    // A second program reads the file from disk, which proves that the change was written and not
    // just held in memory.
    Program again(t.dir.path());
    ASSERT_TRUE(again.open_rate_table());
    EXPECT_EQ(again.period.period_start_year, 2000);
    EXPECT_EQ(again.period.period_start_month, 5);
    expect_no_surprises();
}

TEST_F(Editor, PeriodWriteFailureKeepsThePeriod)
{
    TableProgram t(true);
    TableEditor e(t.program, dialogs);
    t.fault->fail_write_from(1);
    dialogs.expect_input("1995");
    dialogs.expect_input("11");
    // The first Ok confirms the change and the second dismisses the message about the failed
    // write.
    dialogs.expect_message(Answer::Ok);
    dialogs.expect_message(Answer::Ok);
    EXPECT_FALSE(e.change_period());
    // The period in memory may change only once the header has been written; otherwise bonds would
    // be valued for a period the file does not have.
    EXPECT_EQ(t.program.period.period_start_month, 5);
    EXPECT_NE(dialogs.last().text.find("The period was not changed."), std::string::npos);
    expect_no_surprises();
}

TEST_F(Editor, ImportReplacesTheTableAndLaterWritesReachTheNewFile)
{
    TableProgram t;
    test::write_text(t.dir / "sb199511.asc", test::fixture_value_file());
    TableEditor e(t.program, dialogs);
    e.show_year(1990);
    dialogs.expect_message(Answer::Ok);
    ASSERT_TRUE(e.import_treasury(t.dir / "sb199511.asc"));
    EXPECT_EQ(dialogs.busy_calls, 1);
    // Dialogs record whether the busy pointer was on when they opened. It has to be off by then,
    // or the user would face a question under an hourglass.
    EXPECT_FALSE(dialogs.last().busy); // the hourglass is gone when the message shows
    EXPECT_EQ(dialogs.last().icon, Icon::Information);
    // The fixture's line of another series is cut short: that series is left out, and told.
    EXPECT_EQ(dialogs.last().text,
              "The redemption values of sb199511.asc are now the table:\n\n"
              "Period NOV 1995 thru APR 1996\nIssue years 1980 to 1996\n"
              "Series E not imported, its table left as it was: line 1: a Series E line is "
              "11 characters followed by up to twelve 6-character fields (11 + 6n "
              "characters, at most 83); this one has 52.");
    EXPECT_EQ(t.program.rate.rate_year_count, 17);
    EXPECT_EQ(t.program.period.period_start_month, 11);
    EXPECT_EQ(e.shown_year(), 1990);
    // The table holds twice the amount in the value file: 2 x 10.61 = 21.22.
    EXPECT_EQ(cents_of(t.program.rate.rate_table(10, 0)), 2 * (1000 + 60 + 1));

    // The file was replaced by rename: a later change must land in the new file.
    ASSERT_TRUE(e.start_update());
    CellTexts cells = e.shown_cells();
    cells[0] = "     12.34";
    ASSERT_TRUE(e.save(cells));
    dialogs.expect_input("1996");
    dialogs.expect_input("5");
    dialogs.expect_message(Answer::Ok);
    ASSERT_TRUE(e.change_period());
    // Opened again by path, so this sees the file that now has the name. A write through a handle
    // kept from before the import would not show up here.
    Program again(t.dir.path());
    ASSERT_TRUE(again.open_rate_table());
    EXPECT_EQ(again.rate.rate_year_count, 17);
    EXPECT_EQ(again.rate.rate_table(10, 0), 12.34f);
    EXPECT_EQ(again.period.period_start_year, 1996);
    expect_no_surprises();
}

TEST_F(Editor, RefusedImportLeavesTableAndFileAsTheyWere)
{
    TableProgram t;
    const std::string before = t.file();
    test::write_text(t.dir / "bad.asc", "N1995051990001680XX\r\n");
    TableEditor e(t.program, dialogs);
    e.show_year(1990);
    // A copy, so the table in memory can be compared as a whole after the refused import.
    const std::vector<float> values = t.program.rate.values;
    dialogs.expect_message(Answer::Ok);
    EXPECT_FALSE(e.import_treasury(t.dir / "bad.asc"));
    EXPECT_EQ(dialogs.last().icon, Icon::Stop);
    const std::string lead = "The Treasury file was not imported; the redemption table is unchanged.\n\n";
    EXPECT_EQ(dialogs.last().text.substr(0, lead.size()), lead);
    // The message has to name the line at fault, so the user can find it in the file.
    EXPECT_NE(dialogs.last().text.find("line 1:"), std::string::npos) << dialogs.last().text;
    EXPECT_EQ(t.file(), before);
    EXPECT_EQ(t.program.rate.values, values);
    EXPECT_EQ(t.program.period.period_start_month, 5);
    EXPECT_EQ(e.shown_year(), 1990);
    expect_no_surprises();
}

TEST_F(Editor, PrintsTheShownYearInThePrinterFont)
{
    TableProgram t;
    platform::RecordingPrinter printer;
    TableEditor e(t.program, dialogs);
    // Printing takes the year now shown; the font comes from the settings at the time of the call.
    e.show_year(1995);
    t.program.settings.printer_font_name = "Courier New";
    t.program.settings.printer_font_size = 10;
    ASSERT_TRUE(e.print(printer));
    ASSERT_EQ(printer.documents().size(), 1u);
    EXPECT_EQ(printer.documents()[0].font_name, "Courier New");
    EXPECT_EQ(printer.documents()[0].font_size, 10);
    EXPECT_TRUE(printer.documents()[0].ended);
    EXPECT_EQ(printer.lines(), printed_lines(t.program.rate, t.program.period, 1995));
    EXPECT_EQ(dialogs.busy_calls, 1);

    // A printer error: the message, the pointer back to normal, no document sent.
    printer.reset();
    // The printer fails partway through the text, after a document has been started.
    printer.fail_text_at(4, {482, "Printer error"});
    dialogs.expect_message(Answer::Ok);
    EXPECT_FALSE(e.print(printer));
    EXPECT_EQ(dialogs.last().text, "An error was encountered trying to print the redemption table:\n\n\n"
                                   "Error was Printer error");
    EXPECT_EQ(dialogs.last().title, "EEVAULT");
    EXPECT_EQ(dialogs.last().icon, Icon::Stop);
    EXPECT_FALSE(dialogs.last().busy);
    // A document that was not ended is one that was not sent, so no half-printed table comes out.
    EXPECT_FALSE(printer.documents().back().ended);
    expect_no_surprises();
}

TEST_F(Editor, AnEmptyTableOffersOnlyAdd)
{
    // A header that counts no years, with no records after it.
    TableProgram t(false, fixture_header(0, 1995, 5));
    TableEditor e(t.program, dialogs);
    EXPECT_FALSE(e.controls().update_enabled);
    EXPECT_FALSE(e.start_update());
    ASSERT_TRUE(e.start_add());
    // With no last year to follow, adding starts at the first issue year, 1980, and at record 2,
    // right behind the header.
    EXPECT_EQ(e.shown_year(), 1980);
    EXPECT_EQ(e.new_year_first_record(), 2);
    ASSERT_TRUE(e.save(empty_cells()));
    EXPECT_EQ(t.program.rate.rate_year_count, 1);
    EXPECT_EQ(e.shown_year_index(), 0);
    // The saved year gives the editor a row to change, so updating becomes possible at once.
    EXPECT_TRUE(e.controls().update_enabled);
}

} // namespace
} // namespace ee::tables
