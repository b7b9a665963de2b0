/*
 * Exercises the import from parsed bonds and raw text through to the records on disk and the bond
 * list in memory. The submission tests hand one ParsedBond at a time to submit_ascii or submit_qif
 * and compare the message. The run tests load a text with open_text or open, then call run(),
 * which returns at a refusal, at a line budget, at the end of the text or on a failed write. All
 * the bonds go into the program state of an ExchangeDir, so tests that add bonds open a bond file
 * there first. List and file are then compared, since the import has to keep the two in step.
 */
#include "exchange/import_run.h"

#include "core/bond_file.h"
#include "core/file_io.h"
#include "exchange_fixture.h"
#include "tests/support/faulty_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ee::exchange {
namespace {

using test::Bytes;
using test::ExchangeDir;
using test::record;

// Sets the four fields that the cases below vary and leaves whatever else a ParsedBond holds as
// its default construction does.
ParsedBond parsed_bond(const char *serial, int denom, int month, int year)
{
    ParsedBond b;
    b.serial = serial;
    b.denom = denom;
    b.issue_month = month;
    b.issue_year = year;
    return b;
}

// Drives an opened run to its end in one call and returns its events in order. Non-stop mode is
// set here because a refusal would otherwise make run() return Paused and fail the expectation;
// the run clears the flag when it finishes, so each run needs it set again.
std::vector<RecordEvent> run_all(ImportRun &run)
{
    std::vector<RecordEvent> events;
    // Called for bonds added and bonds refused alike; a QIF record that is skipped gives no event.
    run.on_record = [&](const RecordEvent &e) { events.push_back(e); };
    run.nonstop_mode = true;
    EXPECT_EQ(run.run(), ImportRun::Stop::Finished);
    return events;
}

// The third case is both incomplete and a duplicate, so its message tells which check comes first.
TEST(ImportSubmission, AsciiChecksFieldsBeforeDuplicates)
{
    ExchangeDir d;
    d.open("FAMILY.BND", {record("Q100000001EE", 100, 1, 1990)});
    const std::vector<std::pair<ParsedBond, const char *>> cases = {
        {parsed_bond("Q100000001EE", 100, 1, 1990), import_msg::duplicate},
        {parsed_bond("Q100000001EE   ", 100, 2, 1991), import_msg::duplicate}, // trailing blanks do not count
        {parsed_bond("Q100000001EE", 0, 1, 1990), import_msg::missing_fields}, // incomplete before duplicate
        {parsed_bond("", 100, 1, 1990), import_msg::missing_fields},
        {parsed_bond("q100000001ee", 100, 1, 1990), import_msg::added}, // letter case counts
    };
    // The cases share one bond file and run in order: a bond that is added stays in the list for
    // the cases after it.
    for (const auto &[bond, message] : cases)
        EXPECT_EQ(submit_ascii(*d.p, bond).message, message) << bond.serial;
}

// A bond that breaks several rules gets the message of the first check it fails, so the cases
// break three rules, then two, then one. Year 2027 is refused and 2026 is added, which fixes the
// upper bound.
TEST(ImportSubmission, QifChecksYearThenDenominationThenDuplicate)
{
    ExchangeDir d;
    d.open("FAMILY.BND", {record("Q100000001EE", 100, 1, 1990)});
    const std::vector<std::pair<ParsedBond, const char *>> cases = {
        {parsed_bond("Q100000001EE", 25, 1, 1979),
         import_msg::invalid_year}, // all three wrong: the year first
        {parsed_bond("Q100000001EE", 25, 1, 2027), import_msg::invalid_year}, // past last_offered_year
        {parsed_bond("Q100000001EE", 25, 1, 1990),
         import_msg::invalid_bond}, // below 50 after 1979, and a duplicate
        {parsed_bond("Q100000002EE", 60, 1, 1990), import_msg::invalid_bond},     // no such denomination
        {parsed_bond("Q100000002EE", 400000, 1, 1990), import_msg::invalid_bond}, // far past a 16-bit number
        {parsed_bond("Q100000001EE", 100, 2, 1991), import_msg::duplicate},
        {parsed_bond("Q100000002EE", 10000, 1, 2026), import_msg::added},
    };
    for (const auto &[bond, message] : cases)
        EXPECT_EQ(submit_qif(*d.p, bond).message, message) << bond.serial << " " << bond.issue_year;
}

// Follows one accepted line into the file and the list. The serial given has 19 characters and is
// cut to the 15 that a record holds, in both places.
TEST(ImportSubmission, AnAcceptedBondIsWrittenAsAnAddByHandWritesIt)
{
    ExchangeDir d;
    d.open("FAMILY.BND", {record("OLD000000001", 50, 1, 1985)});
    auto s = submit_ascii(*d.p, parse_ascii_line("C123456789012345678 100 MAR 2005", 2026));
    ASSERT_EQ(s.verdict, Verdict::Added);

    // The new record is appended: the old one keeps the first kBondRecordSize bytes, and the new
    // one fills the rest.
    const auto bytes = d.file_bytes("FAMILY.BND");
    ASSERT_EQ(bytes.size(), 2u * kBondRecordSize);
    BondRecord want = record("C12345678901234", 100, 3, 2005);
    auto enc = encode_bond_record(want);
    EXPECT_EQ(Bytes(bytes.begin() + kBondRecordSize, bytes.end()), Bytes(enc.begin(), enc.end()));
    // Looks at offsets 33 to 35 of the new record as raw text. The comparison above goes through
    // encode_bond_record, so a mistake in the encoder itself would not show there.
    EXPECT_EQ(std::string(bytes.begin() + kBondRecordSize + 33, bytes.begin() + kBondRecordSize + 36), "N00");

    // List positions count from 0 and record numbers from 1: the second bond is at index 1, is
    // record 2, and the next one to be written will be record 3.
    const BondList &l = d.p->bonds;
    EXPECT_EQ(l.bond_last, 1);
    EXPECT_EQ(l.bond_current, 1);
    EXPECT_EQ(l.bond_next_record, 3);
    EXPECT_EQ(l[1].serial, "C12345678901234");
    EXPECT_EQ(l[1].record_no, 2);
    EXPECT_EQ(l[1].owner, "00");
    // Unlike an add by hand, an import leaves the latest bond, which ADD's presets follow.
    EXPECT_EQ(l.latest_issue_year, 1985);
    EXPECT_EQ(l.latest_issue_month, 1);
    EXPECT_EQ(l.latest_denom, 50);
}

// Each call of run() goes on from the line after the last one read, and the counters add up over
// the calls. While the run is paused, line_in() and message() describe the refused line.
TEST(ImportRun, PausesAtEachRefusalAndResumesWithTheNextLine)
{
    ExchangeDir d;
    d.open("FAMILY.BND");
    ImportRun run(*d.p);
    run.open_text("A0000001 100 JAN 1990\r\n"
                  "no bond here\r\n"
                  "A0000002 100 FEB 1990\r\n"
                  "A0000001 50 MAR 1991\r\n"
                  "A0000003 100 APR 1990\r\n"
                  "\r\n",
                  false);

    EXPECT_EQ(run.run(), ImportRun::Stop::Paused);
    EXPECT_EQ(run.line_in(), "no bond here");
    EXPECT_EQ(run.message(), import_msg::missing_fields);
    EXPECT_EQ(run.records_added, 1);
    EXPECT_EQ(run.records_rejected, 1);
    EXPECT_EQ(run.lines_read(), 2u);

    EXPECT_EQ(run.run(), ImportRun::Stop::Paused); // Continue: on to the next refusal
    EXPECT_EQ(run.message(), import_msg::duplicate);
    EXPECT_EQ(run.records_added, 2);
    EXPECT_EQ(run.records_rejected, 2);

    run.nonstop_mode = true; // Non-Stop: through the blank last line to the end
    EXPECT_EQ(run.run(), ImportRun::Stop::Finished);
    EXPECT_EQ(run.records_added, 3);
    EXPECT_EQ(run.records_rejected, 3);
    // Finishing clears the flag, so non-stop holds for one import and has to be asked for again.
    EXPECT_FALSE(run.nonstop_mode);
    EXPECT_EQ(run.message(), "End of file.  Import complete.     Records added =  3"
                             "                   Records rejected =  3");
    EXPECT_EQ(d.p->bonds.size(), 3);
    EXPECT_EQ(d.file_bytes("FAMILY.BND").size(), 3u * kBondRecordSize);
}

// The argument of run() limits the lines read in one call, which lets a caller do other work in
// between. Ten lines with a budget of 4 take three calls, 4 + 4 + 2, and the last returns Finished
// because the text ends before the budget does.
TEST(ImportRun, ALineBudgetStopsAndGoesOnWithoutLosingALine)
{
    ExchangeDir d;
    d.open("FAMILY.BND");
    ImportRun run(*d.p);
    std::string text;
    // Starting at 10 keeps the number at two digits, so the serials run from B0000010 to B0000019
    // without a duplicate.
    for (int i = 0; i < 10; ++i)
        text += "B00000" + std::to_string(10 + i) + " 100 JAN 1990\n";
    run.open_text(text, false);
    EXPECT_EQ(run.run(4), ImportRun::Stop::Budget);
    EXPECT_EQ(run.lines_read(), 4u);
    EXPECT_EQ(run.line_count(), 10u);
    EXPECT_EQ(run.run(4), ImportRun::Stop::Budget);
    EXPECT_EQ(run.run(4), ImportRun::Stop::Finished);
    EXPECT_EQ(run.records_added, 10);
}

// Adds more bonds than the list has room for. A load leaves room for 100 bonds beyond the records
// in the file: 0 + 100 for the empty file, then 101 + 100 = 201 when the 101st bond, at index 100,
// meets the limit and the file is loaded again.
TEST(ImportRun, CapacityReloadKeepsTheListAsTheFileIs)
{
    ExchangeDir d;
    d.open("BIG.BND");
    ASSERT_EQ(d.p->bonds.bond_capacity, 100);
    ImportRun run(*d.p);
    // The 150 serials all differ and the months go round from 1 to 12, so no line is refused and
    // the counts below depend on the reload alone.
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += "C" + std::to_string(100000000 + i) + "EE 100 " + std::to_string(1 + i % 12) + " 1994\n";
    run.open_text(text, false);
    run_all(run);
    EXPECT_EQ(run.records_added, 150);

    const BondList &l = d.p->bonds;
    EXPECT_EQ(l.size(), 150);
    // The reload, which finds the latest bond anew, leaves it as the import found it.
    EXPECT_EQ(l.latest_issue_year, 1980);
    EXPECT_EQ(l.latest_issue_month, 1);
    EXPECT_EQ(l.latest_denom, 50);
    EXPECT_EQ(l.bond_capacity, 201); // reloaded when the 101st bond reached 100
    EXPECT_EQ(l.bond_next_record, 151);
    // A load sets the current bond to 0, but the 49 bonds added after the reload move it on to the
    // last index.
    EXPECT_EQ(l.bond_current, 149);
    // Loading the file into a second list shows what is really on disk. Equal record numbers
    // matter as much as equal serials, since a wrong number would make a later change hit another
    // bond's record.
    BondList fresh;
    ASSERT_TRUE(load_bond_file(*d.p->bond_file, fresh));
    ASSERT_EQ(fresh.size(), l.size());
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(fresh[i].serial, l[i].serial);
        EXPECT_EQ(fresh[i].record_no, l[i].record_no);
    }
}

// The reload reads the file, so a bond marked as deleted there disappears from the list and those
// behind it move up. Here the file ends with three records but the list with two bonds.
TEST(ImportRun, CapacityReloadDropsTheBondsDeletedSinceTheLoad)
{
    ExchangeDir d;
    d.open("FAMILY.BND", {record("KEEP00000001", 100, 1, 1990), record("GONE00000001", 100, 1, 1990)});
    // Deleted in the file, and in the list until the next load.
    ASSERT_TRUE(d.p->bond_file->mark_deleted(2));
    // The same bond as above: the file counts records from 1, the list counts positions from 0.
    d.p->bonds.mark_deleted(1);
    d.p->bonds.bond_capacity = 2; // the next add reaches it

    auto s = submit_ascii(*d.p, parse_ascii_line("NEW000000001 50 JUN 2001", 2026));
    ASSERT_EQ(s.verdict, Verdict::Added) << s.message;
    const BondList &l = d.p->bonds;
    ASSERT_EQ(l.size(), 2);
    // Read back from the file, the serial has its full width of 15 characters, 12 given and 3
    // blanks.
    EXPECT_EQ(l[1].serial, "NEW000000001   ");
    // Position and record number part here: index 1 holds record 3, because the deleted record 2
    // still takes its place in the file. Record numbers must therefore never be worked out from
    // positions.
    EXPECT_EQ(l[1].record_no, 3);
    EXPECT_EQ(l.bond_current, 0); // as the load leaves it
    // The room is reckoned from the records in the file, the deleted one included: 3 + 100, not 2
    // + 100.
    EXPECT_EQ(l.bond_capacity, 103);
    EXPECT_EQ(l.bond_next_record, 4);
    // The serial of a deleted bond can be added again.
    EXPECT_EQ(submit_ascii(*d.p, parse_ascii_line("GONE00000001 50 JUN 2001", 2026)).verdict, Verdict::Added);
}

// The disk fails at the third bond. The bond that could not be written must be missing from the
// list, the counters and the next record number, or the list would show a bond that the file does
// not hold.
TEST(ImportRun, AWriteTheDiskRefusesStopsTheRunAndLeavesTheListAsTheFile)
{
    ExchangeDir d;
    d.open("FAMILY.BND");
    // Opens the same path a second time and wraps it, so the run writes to the real file through a
    // layer that can refuse. Ownership passes from raw to the FaultyFile and from there to the new
    // BondFile, which replaces the one made by the fixture.
    auto raw = open_random_file(d.dir / "FAMILY.BND", OpenMode::ReadWrite);
    ASSERT_TRUE(raw);
    auto faulty = std::make_unique<test::FaultyFile>(std::move(*raw));
    // An accepted bond takes one write, so bonds 1 and 2 reach the disk and the third write fails.
    faulty->fail_write_from(3);
    d.p->bond_file = std::make_unique<BondFile>(std::move(faulty));

    ImportRun run(*d.p);
    run.open_text(
        "A0000001 100 JAN 1990\nA0000002 100 JAN 1990\nA0000003 100 JAN 1990\nA0000004 100 JAN 1990\n",
        false);
    run.nonstop_mode = true;
    EXPECT_EQ(run.run(), ImportRun::Stop::Failed);
    EXPECT_NE(run.message().find("No space left on device"), std::string::npos) << run.message();
    EXPECT_EQ(run.records_added, 2);
    EXPECT_EQ(d.p->bonds.size(), 2);
    EXPECT_EQ(d.p->bonds.bond_next_record, 3);
    EXPECT_EQ(d.file_bytes("FAMILY.BND").size(), 2u * kBondRecordSize);
    // The failure is final: the fourth line is not tried, although non-stop mode is on.
    EXPECT_EQ(run.run(), ImportRun::Stop::Failed); // a failed run does not go on
}

// Walks through the ways a QIF record can end and the ways it can be incomplete. A record ends at
// a line starting with ^, at a header or at the end of the text, and nothing of it may pass into
// the next. The denomination is price times quantity divided by the share paid, one half for
// Series EE: 50.00 x 1 gives 100.
TEST(ImportQif, RecordsAsOtherProgramsWriteThem)
{
    ExchangeDir d;
    d.open("FAMILY.BND");
    ImportRun run(*d.p);
    run.open_text("!Type:Invst\r\n"
                  "D1/15/90\r\n"
                  "NBuy\r\n"
                  "YC100000001EE   \r\n"
                  "I50.00\r\n"
                  "Q1\r\n"
                  "^\r\n"
                  "D 3/ 1'05  \r\n" // a year after an apostrophe is in the 2000s; trailing blanks
                  "YC100000002EE\r\n"
                  "I2,500.00\r\n" // thousands separator: a $5,000 bond
                  "Q1\r\n"
                  "^^\r\n"
                  "^\r\n" // an empty record is skipped without a word
                  "D12/31/85\r\n"
                  "YC100000003EE\r\n" // no price: skipped, and nothing of it carries on
                  "^\r\n"
                  "I25\r\n"
                  "Q2\r\n"
                  "^\r\n"
                  "D13/45/90\r\n" // no date: refused with a message
                  "YC100000004EE\r\n"
                  "I50\r\n"
                  "Q1\r\n"
                  "^\r\n"
                  "D6/1/1995\r\n"
                  "YC100000005EE\r\n"
                  "I12.5\r\n"
                  "Q2\r\n"
                  "!Type:Invst\r\n" // a header cuts the record off: it ends there
                  "D7/1/1995\r\n"
                  "YC100000006EE\r\n"
                  "I25\r\n"
                  "Q1\r\n", // the file ends inside a record: it ends there too
                  true);
    auto events = run_all(run);
    // Four bonds added and one refused. The empty record, the one without a price and the one
    // without date and serial give no event and enter neither counter.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].line_in, "Serial=C100000001EE    Denom=100 Month=1 Year=1990");
    EXPECT_EQ(events[0].message, import_msg::added);
    EXPECT_EQ(events[1].line_in, "Serial=C100000002EE    Denom=5000 Month=3 Year=2005");
    // Without a readable date the record cannot be shown in the usual form, so the event carries
    // the date line as it was written.
    EXPECT_EQ(events[2].line_in, "D13/45/90");
    EXPECT_EQ(events[2].message, import_msg::invalid_date);
    // 12.5 x 2 = 25 was paid, half of 50.
    EXPECT_EQ(events[3].line_in, "Serial=C100000005EE    Denom=50 Month=6 Year=1995");
    EXPECT_EQ(events[4].line_in, "Serial=C100000006EE    Denom=50 Month=7 Year=1995");
    EXPECT_EQ(run.records_added, 4);
    EXPECT_EQ(run.records_rejected, 1);
    EXPECT_EQ(d.p->bonds.size(), 4);
    EXPECT_EQ(d.p->bonds[1].denom, 5000);
}

// Both records pay half the face value, so 25 gives a $50 bond and 12.5 a $25 bond. The second is
// worked out and shown all the same, and only the submission refuses it, since 25 is no Series EE
// denomination.
TEST(ImportQif, TheQuickenExamplesOfTheRules)
{
    ExchangeDir d;
    d.open("FAMILY.BND");
    ImportRun run(*d.p);
    run.open_text("D1/15/90\nYA1\nI25\nQ1\n^\nD12/31/85\nYA2\nI12.5\nQ1\n^\n", true);
    auto events = run_all(run);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].line_in, "Serial=A1              Denom=50 Month=1 Year=1990");
    EXPECT_EQ(events[0].message, import_msg::added);
    EXPECT_EQ(events[1].line_in, "Serial=A2              Denom=25 Month=12 Year=1985");
    EXPECT_EQ(events[1].message, import_msg::invalid_bond);
}

// Files of every line end import alike: DOS (CR LF), Unix (LF), old Macintosh (CR) and a mix
// of them, as a file passed between systems and edited on each may have.
TEST(ImportRun, EveryLineEndImportsAlike)
{
    const std::vector<std::string> ascii = {"A0000001 100 JAN 1990", "A0000002 50 FEB 1991",
                                            "A0000003 500 MAR 1992"};
    const std::vector<std::string> qif = {"!Type:Invst", "D1/15/90", "NBuy", "YQ1", "I50", "Q1",
                                          "^",           "D2/15/91", "YQ2",  "I25", "Q1",  "^"};
    struct Case {
        const char *name;
        // Line i takes entry i modulo the number of entries, so a single entry serves all the
        // lines.
        std::vector<const char *> ends; // used in turn
    };
    // None of the lines joined is empty. Otherwise a CR end followed directly by an LF end would
    // read as one CR LF, and a line would be lost from the mix.
    const Case cases[] = {
        {"CR LF", {"\r\n"}}, {"LF", {"\n"}}, {"CR", {"\r"}}, {"mixed", {"\r", "\n", "\r\n"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto joined = [&](const std::vector<std::string> &lines) {
            std::string t;
            for (std::size_t i = 0; i < lines.size(); ++i)
                t += lines[i] + c.ends[i % c.ends.size()];
            return t;
        };
        // Each style gets its own directory; in a shared one the second style would meet only
        // duplicates.
        ExchangeDir d;
        d.open("FAMILY.BND");
        ImportRun a(*d.p);
        a.open_text(joined(ascii), false);
        run_all(a);
        EXPECT_EQ(a.records_added, 3);
        // Zero refusals also shows that no line end was read twice, since the blank line this
        // gives would be refused for its missing fields.
        EXPECT_EQ(a.records_rejected, 0);
        // A second run on the same bond file. Its serials Q1 and Q2 differ from the three before,
        // so the list ends with 3 + 2 = 5 bonds.
        ImportRun q(*d.p);
        q.open_text(joined(qif), true);
        run_all(q);
        EXPECT_EQ(q.records_added, 2);
        EXPECT_EQ(q.records_rejected, 0);
        EXPECT_EQ(d.p->bonds.size(), 5);
    }
}

// The mode follows the file name's ending, whatever its letter case, and is set anew by each open.
// No bond file is needed to read a text, only to add bonds from it.
TEST(ImportRun, OpenReadsTheFileAndTellsQifByItsName)
{
    ExchangeDir d;
    test::write_text(d.dir / "bonds.Qif", "D1/15/90\n");
    test::write_text(d.dir / "bonds.txt", "x\n");
    ImportRun run(*d.p);
    ASSERT_TRUE(run.open(d.dir / "bonds.Qif"));
    EXPECT_TRUE(run.qif_mode());
    ASSERT_TRUE(run.open(d.dir / "bonds.txt"));
    EXPECT_FALSE(run.qif_mode());
    // The line end after x closes that line and does not start an empty second one.
    EXPECT_EQ(run.line_count(), 1u);
    EXPECT_FALSE(run.open(d.dir / "missing.txt"));
    // A directory exists but cannot be read as a text, so it fails as a missing file does.
    EXPECT_FALSE(run.open(d.dir.path()));
}

} // namespace
} // namespace ee::exchange

namespace ee::exchange {
namespace {

using test::ExchangeDir;

// The series of an imported bond: a GBonds inventory names it, else its serial's last
// letters do, else the run's choice; its denomination follows from what a QIF record paid,
// the series' share of the face value.
TEST(ImportSeries, ASerialNamesItsSeriesAndAPriceItsFaceValue)
{
    // Letter case and trailing blanks do not count. EE has to be tried before E, because a serial
    // ending in EE ends in E as well; the second argument is used only when the serial names no
    // series.
    EXPECT_EQ(series_of_serial("C100000001EE ", Series::SN), Series::EE);
    EXPECT_EQ(series_of_serial("l100000001i", Series::EE), Series::I);
    EXPECT_EQ(series_of_serial("Q100000001E", Series::EE), Series::E);
    EXPECT_EQ(series_of_serial("S100000001", Series::SN), Series::SN);
    // The series decides what a token can be: 25 is a denomination for Series E but not for EE. In
    // the same way 1975 is a year for E, while for EE it is only a text long enough for a serial.
    EXPECT_EQ(classify_token("25", 2027, Series::E).kind, TokenKind::Denomination);
    EXPECT_EQ(classify_token("25", 2027, Series::EE).kind, TokenKind::Ignored);
    EXPECT_EQ(classify_token("1975", 2027, Series::E).value, 1975);
    EXPECT_EQ(classify_token("1975", 2027, Series::EE).kind, TokenKind::Serial);
    EXPECT_EQ(classify_token("68", 2027, Series::SN).value, 1968);
    EXPECT_EQ(classify_token("10", 2027, Series::E).kind, TokenKind::Month); // not a $10 bond

    ExchangeDir d;
    d.open("FAMILY.BND");
    ImportRun run(*d.p);
    run.set_series(Series::SN);
    // Each price is divided by its series' share: 18.75 / 0.75 = 25 and 20.25 / 0.81 = 25. But 20
    // / 0.81 is about 24.69, which is no denomination.
    run.open_text("!Type:Invst\r\n"
                  "D9/1/2001\r\nYL100000001I\r\nI50\r\nQ1\r\n^\r\n"    // Series I at face value
                  "D5/1/1975\r\nYQ100000002E\r\nI18.75\r\nQ1\r\n^\r\n" // Series E at three quarters
                  "D5/1/1968\r\nYS100000003\r\nI20.25\r\nQ1\r\n^\r\n"  // the run's savings note at 81 %
                  "D5/1/1968\r\nYS100000004\r\nI20\r\nQ1\r\n^\r\n"     // no face value pays $20
                  "D1/1/1990\r\nYC100000005EE\r\nI50\r\nQ1\r\n^\r\n",  // Series EE at half
                  true);
    auto events = run_all(run);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].line_in, "Serial=L100000001I     Denom=50 Month=9 Year=2001");
    EXPECT_EQ(events[1].line_in, "Serial=Q100000002E     Denom=25 Month=5 Year=1975");
    EXPECT_EQ(events[3].message, import_msg::invalid_bond);
    ASSERT_EQ(d.p->bonds.size(), 4);
    // The refused fourth record leaves no gap, so the last entry belongs to the fifth record,
    // where 50 / 0.5 = 100.
    const Series want[] = {Series::I, Series::E, Series::SN, Series::EE};
    const int denoms[] = {50, 25, 25, 100};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.p->bonds[i].series, want[i]) << i;
        EXPECT_EQ(d.p->bonds[i].denom, denoms[i]) << i;
    }
}

} // namespace
} // namespace ee::exchange
