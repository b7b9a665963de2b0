/*
 * These tests drive the options window, the owner window, owner assignment and the maturity texts
 * without a user interface. Option tests turn Settings into a form, check it and turn it back into
 * Settings. Owner tests type into an editor that holds a table, a screen and a pending state, and
 * a change reaches the file only through the writer passed to save. Assignment tests turn the
 * owner name in a cell into a two-character code and write it into the open bond file, then
 * compare list and file bytes. Records, temporary folders and failing files come from the fixture,
 * and the list must be loaded from the file before codes are saved.
 */
#include "core/bond_owner_code.h"
#include "options/maturity_text.h"
#include "options/owner_assignment.h"
#include "options/owner_editor.h"
#include "options/user_options.h"

#include "options_fixture.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace ee;
using namespace ee::options;
using ee::test::bond_record;
using ee::test::Bytes;
using ee::test::full_owner;
using ee::test::owner_table;
using ee::test::ProgramDir;
using ee::test::sold;

namespace {

// ---- the options window -------------------------------------------------------------

TEST(UserOptions, AsciiNamesComeFromTheOpenFileOrEevault)
{
    // With no open file the stem is EEVAULT; otherwise it is the open file's stem. The folder is
    // given without a trailing slash here and with one in the next call, and both must join with a
    // single slash.
    AsciiNames none = default_ascii_names("", "/home/pat/bonds");
    EXPECT_EQ(none.bond, "/home/pat/bonds/EEVAULT.ASC");
    EXPECT_EQ(none.sold, "/home/pat/bonds/EEVAULT.SLD");
    AsciiNames open = default_ascii_names("FAMILY.BND", "/home/pat/bonds/");
    EXPECT_EQ(open.bond, "/home/pat/bonds/FAMILY.ASC");
    EXPECT_EQ(open.sold, "/home/pat/bonds/FAMILY.SLD");
    // A relative program directory is shown as the folder it names.
    AsciiNames rel = default_ascii_names("kids.bnd", ".");
    // The stem keeps its own case and only the new extension is upper case, so kids.bnd gives
    // kids.ASC. Upper-casing the whole file name happens later, when the form is turned back into
    // settings.
    EXPECT_EQ(rel.bond, (std::filesystem::current_path() / "kids.ASC").string());
}

TEST(UserOptions, LoadShowsTheStoredNamesOrTheDefaults)
{
    ProgramDir d;
    // The bond file has to be open first, because the default report names are built from its name
    // and folder.
    ASSERT_TRUE(d.open_bonds({bond_record("C123", 100, 1, 1990, "00")}));
    OptionsForm f = load_form(d.program, true, {"Courier"}, {"FAMILY.BND"});
    EXPECT_EQ(f.bond_report_filename, (d.dir.path().lexically_normal() / "FAMILY.ASC").string());
    EXPECT_EQ(f.sold_bond_report_filename, (d.dir.path().lexically_normal() / "FAMILY.SLD").string());

    // A stored name wins over the derived one and is shown exactly as stored, lower case included.
    // The sold report name is stored separately.
    d.program.settings.bond_report_file = "/srv/out/report.asc";
    f = load_form(d.program, true, {"Courier"}, {"FAMILY.BND"});
    EXPECT_EQ(f.bond_report_filename, "/srv/out/report.asc");
}

TEST(UserOptions, LoadSelectsTheSettings)
{
    Program p;
    Settings &s = p.settings;
    s.sort_sequence = 7; // anything past 2 is the owner button
    s.sort_descending = 1;
    // This switch and auto_advance are shown inverted: a stored 1 appears as an unticked box. The
    // other switches set here show a stored 1 as ticked, so a new switch must declare which way
    // round it is.
    s.totals_include_price = 1;
    s.show_purchase_price = 1;
    s.printer_font_name = "Lucida Console";
    s.printer_font_size = 10;
    s.owner_info = 1;
    s.grid_back_color = 0x808080;      // Gray
    s.grid_fore_color = 0x123456;      // no palette colour
    s.default_bond_file = "kids.bnd "; // matched without regard to case and blanks
    s.auto_advance = 1;
    OptionsForm f = load_form(p, true, {"Courier", "Arial"}, {"FAMILY.BND", "KIDS.BND"});
    EXPECT_EQ(f.sort, 3);
    EXPECT_TRUE(f.switches.on(&Settings::sort_descending));
    EXPECT_FALSE(f.switches.on(&Settings::totals_include_price));
    EXPECT_TRUE(f.switches.on(&Settings::show_purchase_price));
    EXPECT_EQ(f.font, "Lucida Console"); // kept although the printer does not list it
    EXPECT_EQ(f.font_size, "10");
    EXPECT_TRUE(f.font_enabled);
    EXPECT_TRUE(f.switches.on(&Settings::owner_info));
    // Colours are stored as values but selected by palette index. 0x808080 is found at index 8,
    // while 0x123456 is not in the palette and gives -1, meaning no selection. The label colour
    // was not set above, so 12 is the index of its default.
    EXPECT_EQ(f.back_colour, 8);
    EXPECT_EQ(f.fore_colour, -1);
    EXPECT_EQ(f.label_colour, 12);
    EXPECT_EQ(f.bond_files, (std::vector<std::string>{"None", "FAMILY.BND", "KIDS.BND"}));
    // The list starts with the added entry "None" at 0, so KIDS.BND, second in the folder list, is
    // selected as 2.
    EXPECT_EQ(f.default_file, 2);
    EXPECT_FALSE(f.switches.on(&Settings::auto_advance));

    // A default file that is no longer in the folder falls back to entry 0, "None".
    s.default_bond_file = "GONE.BND";
    EXPECT_EQ(load_form(p, true, {}, {"FAMILY.BND"}).default_file, 0);
}

TEST(UserOptions, WithoutPrinterTheFontIsLockedAndKept)
{
    Program p;
    p.settings.printer_font_name = "Courier New";
    p.settings.printer_font_size = 9;
    // The second argument says whether there is a printer. When it is false the font list passed
    // in is ignored and placeholder texts are shown instead.
    OptionsForm f = load_form(p, false, {"never read"}, {});
    EXPECT_EQ(f.fonts, std::vector<std::string>{"No printer available"});
    EXPECT_EQ(f.font, "No printer available");
    EXPECT_EQ(f.font_size, "N/A");
    EXPECT_FALSE(f.font_enabled);
    // The size text "N/A" is refused in the table of save checks below, but it must pass here
    // because the font controls are locked. Otherwise a user without a printer could not save any
    // option.
    EXPECT_FALSE(check_save(f).has_value());
    // The placeholder texts must not reach the settings. With the font locked, name and size are
    // taken from the settings passed in, so Courier New at 9 survives.
    Settings s = settings_from_form(f, p.settings, fill_colour_names());
    EXPECT_EQ(s.printer_font_name, "Courier New");
    EXPECT_EQ(s.printer_font_size, 9);
}

TEST(UserOptions, BondFilesMatchWithoutRegardToCase)
{
    ee::test::TempDir dir;
    // The names cover each reason to leave an entry out: notes.txt has another extension, and
    // ".bnd" is a bare dot name with no stem. The directory SUB.BND made below is no regular file.
    for (const char *name : {"kids.bnd", "FAMILY.BND", "notes.txt", "Old.Bnd", ".bnd"})
        ee::test::write_text(dir / name, "");
    std::filesystem::create_directory(dir / "SUB.BND");
    // The order ignores case too. A plain byte comparison would put Old.Bnd before kids.bnd, since
    // capitals sort ahead of small letters.
    EXPECT_EQ(bond_files_in(dir.path()), (std::vector<std::string>{"FAMILY.BND", "kids.bnd", "Old.Bnd"}));
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(bond_files_in(dir / "missing").empty());
}

TEST(UserOptions, CheckBoxesAndLabelColour)
{
    const SettingInfo &owner = setting_info(&Settings::owner_info);
    const SettingInfo &advance = setting_info(&Settings::auto_advance);
    // The second argument is the tick, not the stored value. Owner information reads ON when
    // ticked, whereas auto advance reads ON when unticked, which matches the inverted way it is
    // loaded.
    EXPECT_EQ(switch_caption(owner, true), "Owner Information ON");
    EXPECT_EQ(switch_caption(owner, false), "Owner Information OFF");
    EXPECT_EQ(switch_caption(advance, false), "Auto Advance ON");
    EXPECT_EQ(switch_caption(advance, true), "Auto Advance OFF");

    // The arguments are the wanted tick and the number of owners. Ticking with 0 owners is undone
    // with a message; one owner is enough, and unticking needs none.
    OwnerTick refused = tick_owner_info(true, 0);
    EXPECT_FALSE(refused.ticked);
    EXPECT_EQ(refused.message,
              "You must enter at least one bond owner on the Owner File screen before turning "
              "this option on.");
    EXPECT_TRUE(tick_owner_info(true, 1).ticked);
    EXPECT_FALSE(tick_owner_info(false, 0).ticked);
    EXPECT_TRUE(tick_owner_info(false, 0).message.empty());

    // The first argument is the colour just picked, the second the one in force. Index 7 is
    // refused and the selection goes back to 12, while 15 is accepted.
    LabelChoice white = choose_label_colour(7, 12);
    EXPECT_TRUE(white.refused);
    EXPECT_EQ(white.index, 12);
    LabelChoice bright = choose_label_colour(15, 12);
    EXPECT_FALSE(bright.refused);
    EXPECT_EQ(bright.index, 15);
}

// One row of the save table: the form values that matter to check_save, then the message and the
// name of the control that should get the focus. Fields not listed here keep the defaults of
// OptionsForm.
struct SaveCase {
    int sort;
    bool owner_info;
    const char *font;
    const char *size;
    const char *message; // "" when SAVE goes ahead
    const char *focus;
};

class SaveChecks : public testing::TestWithParam<SaveCase> {};

TEST_P(SaveChecks, InOrder)
{
    const SaveCase &c = GetParam();
    OptionsForm f;
    f.sort = c.sort;
    f.switches.set(&Settings::owner_info, c.owner_info);
    f.font = c.font;
    f.font_size = c.size;
    auto r = check_save(f);
    // An accepted form yields an empty optional, so the test must return before the lines that
    // read r. The text streamed after EXPECT_FALSE is evaluated only if that check fails, which is
    // when r does hold a value.
    if (*c.message == '\0') {
        EXPECT_FALSE(r.has_value()) << r->message;
        return;
    }
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->message, c.message);
    EXPECT_EQ(r->focus, c.focus);
}

// The rows also fix the order of the checks. The first breaks three rules at once and must report
// the sort choice; the row with neither font nor size must report the size before the font. For
// sizes, "0.4" is refused as it would round to 0, and "12pt" passes on its leading number.
INSTANTIATE_TEST_SUITE_P(
    UserOptions, SaveChecks,
    testing::Values(SaveCase{3, false, "", "0",
                             "Report by owner cannot be selected unless Owner Information is ON.",
                             "report_owner"},
                    SaveCase{3, true, "Courier", "8", "", ""}, SaveCase{0, false, "Courier", "8", "", ""},
                    SaveCase{0, false, "", "0", "Invalid Font Size", "fontsizebox"},
                    SaveCase{0, false, "Courier", "", "Invalid Font Size", "fontsizebox"},
                    SaveCase{0, false, "Courier", "N/A", "Invalid Font Size", "fontsizebox"},
                    SaveCase{0, false, "Courier", "-8", "Invalid Font Size", "fontsizebox"},
                    SaveCase{0, false, "Courier", "0.4", "Invalid Font Size", "fontsizebox"},
                    SaveCase{0, false, "Courier", "40000", "Invalid Font Size", "fontsizebox"},
                    SaveCase{0, false, "Courier", "12pt", "", ""},
                    SaveCase{0, false, "   ", "8", "Invalid Font", "Combo1"},
                    SaveCase{0, false, "", "8", "Invalid Font", "Combo1"}));

TEST(UserOptions, OnlyTheFileNameIsUpperCased)
{
    // Only what follows the last slash is changed, so a path ending in a slash has no file name
    // and comes back as it was. The é case shows that letters outside ASCII are upper-cased as
    // well.
    EXPECT_EQ(upper_file_name("/home/pat/bonds/family.asc"), "/home/pat/bonds/FAMILY.ASC");
    EXPECT_EQ(upper_file_name("family.sld"), "FAMILY.SLD");
    EXPECT_EQ(upper_file_name("/home/Pat/out/"), "/home/Pat/out/");
    EXPECT_EQ(upper_file_name("/tmp/josé.asc"), "/tmp/JOSÉ.ASC");
    EXPECT_EQ(upper_file_name(""), "");
}

TEST(UserOptions, SaveTakesEveryControl)
{
    Program p;
    // These three fields have no control on the form. They get distinctive values so the end of
    // the test can tell that saving starts from the existing settings and not from a fresh
    // Settings object.
    p.settings.spare_option_word = 5;
    p.settings.reserved_9 = 77;
    p.settings.last_backup_date = 35000;
    OptionsForm f;
    f.sort = 2;
    f.switches.set(&Settings::sort_descending, true);
    // Because this switch is inverted, off is stored as 1, and so is auto_advance below.
    f.switches.set(&Settings::totals_include_price, false);
    f.switches.set(&Settings::show_purchase_price, true);
    f.bond_report_filename = "/data/b/family.asc";
    f.sold_bond_report_filename = "";
    f.font = "Arial";
    f.font_size = "10.5"; // rounds half to even
    f.switches.set(&Settings::owner_info, true);
    f.back_colour = 14;
    f.fore_colour = 1;
    f.label_colour = -1; // nothing selected: the colour stays
    f.bond_files = {"None", "FAMILY.BND"};
    f.default_file = 1;
    f.switches.set(&Settings::auto_advance, false);
    Settings s = settings_from_form(f, p.settings, fill_colour_names());
    EXPECT_EQ(s.sort_sequence, 2);
    EXPECT_EQ(s.sort_descending, 1);
    EXPECT_EQ(s.totals_include_price, 1);
    EXPECT_EQ(s.show_purchase_price, 1);
    EXPECT_EQ(s.bond_report_file, "/data/b/FAMILY.ASC");
    EXPECT_EQ(s.sold_report_file, "");
    EXPECT_EQ(s.printer_font_name, "Arial");
    EXPECT_EQ(s.printer_font_size, 10);
    EXPECT_EQ(s.owner_info, 1);
    // Saving maps the palette index back to a colour value: index 14 gives 0x00FFFF and index 1
    // gives 0x800000. An index of -1 must be tested before any lookup, as it points at no entry.
    EXPECT_EQ(s.grid_back_color, 0x00FFFFu);
    EXPECT_EQ(s.grid_fore_color, 0x800000u);
    EXPECT_EQ(s.label_color, p.settings.label_color);
    EXPECT_EQ(s.default_bond_file, "FAMILY.BND");
    EXPECT_EQ(s.auto_advance, 1);
    // What no control shows is kept.
    EXPECT_EQ(s.spare_option_word, 5);
    EXPECT_EQ(s.reserved_9, 77);
    EXPECT_EQ(s.last_backup_date, 35000);

    // Entry 0 is the word "None" on screen but is stored as an empty name, the counterpart of the
    // fallback used when loading.
    f.default_file = 0;
    EXPECT_EQ(settings_from_form(f, p.settings, fill_colour_names()).default_bond_file, "");
}

// ---- the owner window ---------------------------------------------------------------

TEST(OwnerFields, Checks)
{
    // This is the longest text a name, address or city may have; adding one more letter gives the
    // first refused length of 36.
    const std::string n35(35, 'n');
    struct Case {
        OwnerField f;
        std::string text;
        const char *message; // "" when accepted
    };
    // Length is counted in characters, not UTF-8 bytes: "Zoë " plus 31 letters is 35 characters in
    // 36 bytes and passes. A character the owner file cannot hold is refused by a message quoting
    // it. A blank name counts as empty, though the second name may be empty. Small letters in the
    // state pass because they are upper-cased when stored, and nine digits without dashes pass as
    // an SSN.
    const Case cases[] = {
        {OwnerField::Name, "", "Name must be 1 to 35 positions"},
        {OwnerField::Name, "   ", "Name must be 1 to 35 positions"},
        {OwnerField::Name, n35, ""},
        {OwnerField::Name, n35 + "n", "Name must be 1 to 35 positions"},
        {OwnerField::Name, "José Müller", ""}, // 11 characters, each one byte in the file
        {OwnerField::Name, "Zoë " + std::string(31, 'x'), ""},
        {OwnerField::Name, "Li \xE6\x9D\x8E",
         "The character \"\xE6\x9D\x8E\" cannot be stored in the owner file."},
        {OwnerField::SecondName, "", ""},
        {OwnerField::SecondName, n35 + "n", "Name must be 1 to 35 positions"},
        {OwnerField::Address, n35 + "n", "Address must be 1 to 35 positions"},
        {OwnerField::City, n35 + "n", "City must be 1 to 35 positions"},
        {OwnerField::State, "NYC", "State must be 2 positions"},
        {OwnerField::State, "ny", ""},
        {OwnerField::Zip, "12345-67890", "ZIP must be 1 to 10 positions"},
        {OwnerField::Zip, "12345-6789", ""},
        {OwnerField::Ssn, "123-45-67890", "SSN must be 11 positions w/dashes"},
        {OwnerField::Ssn, "123456789", ""},
        {OwnerField::SecondSsn, "123-45-67890", "SSN must be 11 positions w/dashes"},
    };
    for (const Case &c : cases) {
        auto m = check_owner_field(c.f, c.text);
        EXPECT_EQ(m.value_or(""), c.message) << "\"" << c.text << "\"";
    }
}

TEST(OwnerEditor, EmptyFileLocksTheFieldsAndOffersAdd)
{
    // An empty table has no current record, hence index -1 and a blank record number. The fields
    // stay locked until ADD supplies a record to type into.
    OwnerEditor e(owner_table({}));
    const OwnerScreen &s = e.screen();
    EXPECT_EQ(s.totrecs, "0");
    EXPECT_EQ(s.viewing, "");
    EXPECT_FALSE(s.fields_enabled);
    EXPECT_TRUE(s.add_enabled);
    EXPECT_FALSE(s.save_enabled);
    EXPECT_FALSE(s.cancel_enabled);
    EXPECT_FALSE(s.next_enabled);
    EXPECT_FALSE(s.back_enabled);
    EXPECT_EQ(e.index(), -1);
    EXPECT_EQ(e.pending(), Pending::None);
}

TEST(OwnerEditor, BrowsesWithNextAndBack)
{
    // The third argument of full_owner is the kind of the second person: "2" makes Bob's record
    // show as beneficiary, while Ann's default shows as co-owner.
    OwnerEditor e(owner_table({full_owner("  Ann  "), full_owner("Bob", "CA", "2"), full_owner("Cy")}));
    EXPECT_EQ(e.screen().text[0], "Ann"); // blanks trimmed on display
    EXPECT_EQ(e.screen().viewing, "1");
    EXPECT_EQ(e.screen().totrecs, "3");
    EXPECT_TRUE(e.screen().co_owner);
    EXPECT_FALSE(e.screen().back_enabled);
    EXPECT_TRUE(e.screen().next_enabled);
    e.next();
    EXPECT_EQ(e.screen().text[0], "Bob");
    EXPECT_TRUE(e.screen().beneficiary);
    e.next();
    EXPECT_EQ(e.screen().viewing, "3");
    EXPECT_FALSE(e.screen().next_enabled);
    e.next(); // disabled: stays
    EXPECT_EQ(e.index(), 2);
    e.back();
    e.back();
    EXPECT_EQ(e.screen().text[0], "Ann");
    EXPECT_FALSE(e.screen().back_enabled);
}

TEST(OwnerEditor, AcceptedChangeIsStoredAndPending)
{
    OwnerEditor e(owner_table({full_owner("Ann")}));
    // An accepted change goes straight into the editor's table, with the state upper-cased, but
    // not into the file. From then on SAVE and CANCEL are offered and ADD is locked until one of
    // them settles the change.
    FieldReply r = e.changed(OwnerField::State, "ca");
    EXPECT_FALSE(r.refused());
    EXPECT_EQ(e.owners().owner[0].state, "CA");
    EXPECT_EQ(e.pending(), Pending::Changed);
    EXPECT_TRUE(e.screen().save_enabled);
    EXPECT_TRUE(e.screen().cancel_enabled);
    EXPECT_FALSE(e.screen().add_enabled);

    // A refused text leaves the table alone and is reported through the reply, which names the
    // field to return to. The screen and the table may therefore differ until the text is
    // corrected.
    r = e.changed(OwnerField::Name, "");
    EXPECT_TRUE(r.refused());
    EXPECT_EQ(r.message, "Name must be 1 to 35 positions");
    EXPECT_EQ(r.focus, OwnerField::Name);
    EXPECT_TRUE(r.beep);
    EXPECT_EQ(e.owners().owner[0].name, "Ann"); // nothing stored
    EXPECT_TRUE(e.screen().auditmsg_visible);

    // Leaving trims, and the trimmed text is stored.
    e.changed(OwnerField::City, "  Troy ");
    // Slots of the screen's text array are fixed by field: 0 is the name, 1 the SSN and 3 the
    // city.
    e.left(OwnerField::City, "  Troy ");
    EXPECT_EQ(e.owners().owner[0].city, "Troy");
    EXPECT_EQ(e.screen().text[3], "Troy");
}

TEST(OwnerEditor, SsnIsCheckedWhenLeft)
{
    OwnerTable t = owner_table({full_owner("Ann")});
    OwnerEditor e(t);
    // Unlike the other fields, an SSN is not checked or stored while it is being typed. That waits
    // until the field is left, so the table still holds the old number here.
    e.changed(OwnerField::Ssn, "123-45-67890");
    EXPECT_EQ(e.pending(), Pending::Changed); // a change only marks the record
    EXPECT_EQ(e.owners().owner[0].ssn, "123-45-6789");
    FieldReply r = e.left(OwnerField::Ssn, "123-45-67890");
    EXPECT_EQ(r.message, "SSN must be 11 positions w/dashes");
    EXPECT_EQ(r.focus, OwnerField::Ssn);
    EXPECT_EQ(e.owners().owner[0].ssn, "123-45-6789");

    // With its blanks this text has 11 characters; trimming leaves the nine digits, which are what
    // gets stored and shown.
    e.changed(OwnerField::Ssn, " 123456789 ");
    r = e.left(OwnerField::Ssn, " 123456789 ");
    EXPECT_FALSE(r.refused());
    EXPECT_EQ(e.owners().owner[0].ssn, "123456789");
    EXPECT_EQ(e.screen().text[1], "123456789");
}

TEST(OwnerEditor, SaveRefusesWhileAFieldHoldsARefusedText)
{
    OwnerEditor e(owner_table({full_owner("Ann")}));
    e.changed(OwnerField::City, "Troy");       // accepted: pending
    // Eleven characters are one too many for a ZIP. The record is already pending from the city,
    // so SAVE is available and has to look at the screen texts again instead of relying on the
    // table.
    e.changed(OwnerField::Zip, "12345678901"); // refused, still on screen
    int writes = 0;
    auto r = e.save([&](OwnerTable &) {
        ++writes;
        return Status::ok();
    });
    // All fields are checked before the writer is called, so a refusal costs no write and the
    // change stays pending.
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.reply.message, "ZIP must be 1 to 10 positions");
    EXPECT_EQ(r.reply.focus, OwnerField::Zip);
    EXPECT_EQ(e.pending(), Pending::Changed);

    // An SSN typed but not yet left is checked and stored by SAVE too.
    e.changed(OwnerField::Zip, "12180");
    e.changed(OwnerField::SecondSsn, "111-22-3333");
    OwnerTable written;
    // The writer receives the table to be stored; the copy shows that the second SSN, which was
    // only typed, had been moved into it by then.
    r = e.save([&](OwnerTable &t) {
        written = t;
        return Status::ok();
    });
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(written.owner[0].zip, "12180");
    EXPECT_EQ(written.owner[0].second_ssn, "111-22-3333");
    EXPECT_EQ(e.pending(), Pending::None);
}

TEST(OwnerEditor, KindClickIsAChange)
{
    OwnerEditor e(owner_table({full_owner("Ann", "NY", "1")}));
    e.choose_kind(true); // the kind it already has: still a change
    EXPECT_EQ(e.pending(), Pending::Changed);
    // True stands for co-owner, stored as "1", and false for beneficiary, stored as "2".
    e.choose_kind(false);
    EXPECT_EQ(e.owners().owner[0].second_kind, "2");
    EXPECT_TRUE(e.screen().beneficiary);
}

TEST(OwnerEditor, AddSavesANewRecordWithUpperCaseState)
{
    ProgramDir d;
    d.write_owners({full_owner("Ann")});
    OwnerEditor e(d.program.owners);
    // ADD opens a blank form that is not yet part of the table. Browsing is locked meanwhile, and
    // the kind starts as co-owner.
    FieldReply r = e.add();
    EXPECT_EQ(r.focus, OwnerField::Name);
    EXPECT_TRUE(e.filling());
    EXPECT_TRUE(e.screen().co_owner);
    EXPECT_FALSE(e.screen().add_enabled);
    EXPECT_FALSE(e.screen().next_enabled);
    EXPECT_TRUE(e.screen().save_enabled);
    EXPECT_EQ(e.screen().viewing, "2"); // the number the new record will have
    // While a new record is entered the field events store nothing.
    e.changed(OwnerField::Name, "");
    EXPECT_EQ(e.owners().owner[0].name, "Ann");
    auto writer = [&](OwnerTable &t) { return save_owner_file(d.path(kOwnerFileName), t); };

    // Since typing stored nothing, the new record is checked as a whole only now. The empty name
    // is refused and the owner count stays at 1.
    auto s = e.save(writer);
    EXPECT_EQ(s.reply.message, "Name must be 1 to 35 positions");
    EXPECT_EQ(e.owners().owner_count(), 1);

    // The texts are tidied on the way into the table: the name loses its outer blanks and "nj"
    // becomes "NJ".
    e.changed(OwnerField::Name, " Bo Li ");
    e.changed(OwnerField::State, "nj");
    e.choose_kind(false);
    s = e.save(writer);
    ASSERT_TRUE(s.saved) << s.status.message();
    EXPECT_EQ(e.owners().owner_count(), 2);
    EXPECT_EQ(e.screen().viewing, "2");
    EXPECT_EQ(e.screen().text[0], "Bo Li");
    // Reading the file into a fresh table proves that the record reached the disk and not just the
    // editor's memory.
    OwnerTable back;
    ASSERT_TRUE(load_owner_file(d.path(kOwnerFileName), back));
    EXPECT_EQ(back.owner[1].name, "Bo Li");
    EXPECT_EQ(back.owner[1].state, "NJ");
    EXPECT_EQ(back.owner[1].second_kind, "2");
    EXPECT_EQ(back.owner[1].second_name, "");
}

TEST(OwnerEditor, TheHundredthOwnerLeavesAddDisabled)
{
    std::vector<Owner> many;
    // With 99 owners one place is left. The limit of 100 fits the two-character owner codes, which
    // run from "00" to "99".
    for (int i = 0; i < 99; ++i)
        many.push_back(full_owner("Owner " + std::to_string(i)));
    OwnerEditor e(owner_table(many));
    EXPECT_TRUE(e.screen().add_enabled);
    e.add();
    e.changed(OwnerField::Name, "Last One");
    auto s = e.save([](OwnerTable &) { return Status::ok(); });
    ASSERT_TRUE(s.saved);
    EXPECT_EQ(e.owners().owner_count(), 100);
    EXPECT_FALSE(e.screen().add_enabled);
    e.add(); // refused
    EXPECT_EQ(e.pending(), Pending::None);
}

TEST(OwnerEditor, FailedWriteKeepsEverythingPending)
{
    OwnerEditor e(owner_table({full_owner("Ann")}));
    e.add();
    e.changed(OwnerField::Name, "Bob");
    // A failed write is reported in status, apart from the reply used for refused fields. The new
    // owner must not stay in the table, or a second SAVE would add it twice; the typed text and
    // the New state remain so the user can try again.
    auto s = e.save(
        [](OwnerTable &) { return Status::fail("Cannot write eevault.own: No space left on device"); });
    EXPECT_FALSE(s.saved);
    EXPECT_FALSE(s.status);
    EXPECT_EQ(e.pending(), Pending::New);
    EXPECT_EQ(e.owners().owner_count(), 1);
    EXPECT_EQ(e.screen().text[0], "Bob");
    EXPECT_TRUE(e.screen().save_enabled);
}

TEST(OwnerEditor, CancelReadsTheFileAgain)
{
    ProgramDir d;
    d.write_owners({full_owner("Ann"), full_owner("Bob")});
    OwnerEditor e(d.program.owners);
    // Changes may be pending in more than one record, as moving on does not save or drop them.
    // CANCEL has to undo both, so it reads the whole table again and returns to the first record.
    e.changed(OwnerField::Name, "Annie");
    e.next();
    e.changed(OwnerField::City, "Utica");
    Status st =
        e.cancel([&](OwnerTable &t) { return load_owner_file(d.path(kOwnerFileName), t); }, OwnerTable{});
    ASSERT_TRUE(st);
    EXPECT_EQ(e.pending(), Pending::None);
    EXPECT_EQ(e.owners().owner[0].name, "Ann");
    EXPECT_EQ(e.owners().owner[1].city, "Albany");
    EXPECT_EQ(e.screen().viewing, "1");
    EXPECT_TRUE(e.screen().add_enabled);
    EXPECT_FALSE(e.screen().save_enabled);

    // An ADD cancelled on an empty file locks the fields again.
    OwnerEditor empty(owner_table({}));
    empty.add();
    EXPECT_TRUE(empty.screen().fields_enabled);
    empty.cancel(
        [](OwnerTable &t) {
            t = OwnerTable{};
            return Status::ok();
        },
        OwnerTable{});
    EXPECT_FALSE(empty.screen().fields_enabled);
    EXPECT_TRUE(empty.screen().add_enabled);
}

// ---- owner assignment ---------------------------------------------------------------

class Assignment : public testing::Test {
protected:
    // Owners and bonds are written to the folder before the snapshot is taken, so before holds the
    // file as the test finds it. A failed ASSERT_TRUE in here ends only this helper; the calling
    // test would go on.
    void open(const std::vector<BondRecord> &records, const std::vector<Owner> &owners)
    {
        d.write_owners(owners);
        ASSERT_TRUE(d.open_bonds(records));
        before = ee::test::read_bytes(d.path("FAMILY.BND"));
    }
    // Reads the bytes from disk on each call, so a test sees what was really written and not what
    // the program holds in memory.
    Bytes file() const { return ee::test::read_bytes(d.path("FAMILY.BND")); }
    ProgramDir d;
    // The file contents to compare against. A test that alters the file itself must refresh this
    // afterwards.
    Bytes before;
};

TEST_F(Assignment, RowsListLiveBondsWithOwnerAndSoldMark)
{
    open({bond_record("A1", 100, 3, 1990, "01"), bond_record("GONE", 50, 1, 1985, "00"),
          sold(bond_record("S2", 1000, 11, 1986, "00"), 3, 1995, 700, 200),
          bond_record("P3", 50, 1, 1992, "07")},
         {full_owner("Ann"), full_owner("Bob")});
    d.program.bonds.mark_deleted(1); // deleted while the file is open
    auto rows = assignment_rows(d.program.bonds, d.program.owners);
    // Deleted bonds get no row, so a row number is not a bond number: row 1 stands for bond_index
    // 2. Saving must use bond_index to find the bond again.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].bond_index, 0);
    EXPECT_EQ(rows[0].serial, "A1");
    EXPECT_EQ(rows[0].issue_month, "03");
    EXPECT_EQ(rows[0].issue_year, "1990");
    EXPECT_EQ(rows[0].denomination, "100");
    EXPECT_EQ(rows[0].owner, "Bob");
    EXPECT_EQ(rows[0].sold, "");
    EXPECT_EQ(rows[1].bond_index, 2);
    EXPECT_EQ(rows[1].owner, "Ann");
    EXPECT_EQ(rows[1].sold, "Y");
    EXPECT_EQ(rows[2].owner, ""); // code 07 names no owner
    EXPECT_EQ(owner_names(d.program.owners), (std::vector<std::string>{"Ann", "Bob"}));
}

TEST_F(Assignment, CodeOfACell)
{
    OwnerTable t =
        owner_table({full_owner("Ann"), full_owner(" José "), full_owner("Ann"), full_owner("Cy")});
    CodeFinder find(t);
    // A code is the owner's position counted from 0, written with two digits, so the third owner
    // is "02". For a repeated name code_for takes the last match, whereas owner_position below
    // takes the first.
    EXPECT_EQ(find.code_for("Ann"), "02");    // two owners named Ann: the higher number
    EXPECT_EQ(find.code_for("  José"), "01"); // blanks trimmed on both sides
    // An empty cell gets the number just past the last owner: with 4 owners, 00 to 03 are taken
    // and "04" names nobody. An unknown name gives no code at all.
    EXPECT_EQ(find.code_for(""), "04");       // the spare entry
    EXPECT_EQ(find.code_for("Nobody"), std::nullopt);
    EXPECT_EQ(owner_position(t, "Ann "), 0);
    EXPECT_EQ(owner_position(t, "José"), 1);
    EXPECT_EQ(owner_position(t, "Nobody"), -1);

    std::vector<Owner> hundred;
    for (int i = 0; i < 100; ++i)
        hundred.push_back(full_owner("Owner " + std::to_string(i)));
    CodeFinder full(owner_table(hundred));
    EXPECT_EQ(full.code_for("Owner 99"), "99");
    EXPECT_EQ(full.code_for(""), std::nullopt); // "100" does not fit two characters
}

TEST_F(Assignment, SaveChangesOnlyTheOwnerCodes)
{
    open({bond_record("A1", 100, 3, 1990, "00"), bond_record("GONE", 50, 1, 1985, "00"),
          sold(bond_record("S2", 1000, 11, 1986, "09"), 3, 1995, 700, 200),
          bond_record("P3", 50, 1, 1992, "00")},
         {full_owner("Ann"), full_owner("Bob"), full_owner("Cy")});
    // Record 2 is deleted in the file, so the list holds records 1, 3 and 4.
    {
        BondRecord dead = bond_record("gone", 50, 1, 1985, "00");
        dead.status_flag = 'D';
        Bytes b = before;
        BondBytes rec = encode_bond_record(dead);
        // Records are 49 bytes long, so offset 49 is the start of record 2. The first 36 bytes of
        // the encoded record replace the old ones, up to and including the owner code at offsets
        // 34 and 35.
        std::copy(rec.begin(), rec.begin() + 36, b.begin() + 49);
        ee::test::write_bytes(d.path("FAMILY.BND"), b);
        // The list must be read again to drop the deleted record. After this, list positions 0, 1
        // and 2 belong to file records 1, 3 and 4, so saving by list position would hit the wrong
        // records.
        ASSERT_TRUE(d.program.reload_bond_file());
        before = b;
    }
    ASSERT_EQ(d.program.bonds.size(), 3);
    AssignmentSave out = save_owner_codes(d.program.bonds, *d.program.bond_file, d.program.owners,
                                          {{0, "Cy"}, {1, ""}, {2, "Ann"}});
    ASSERT_TRUE(out.status) << out.status.message();
    // The two counts differ on purpose: a bond whose code is already right counts as updated but
    // causes no write.
    EXPECT_EQ(out.records_written, 2); // record 4 already held "00"
    EXPECT_EQ(out.bonds_updated, 3);
    Bytes after = file();
    ASSERT_EQ(after.size(), before.size());
    // Only four bytes may change. Record 3 starts at 2 * 49 = 98, so its code sits at offsets 132
    // and 133. Comparing the whole file shows that nothing around the codes was touched.
    Bytes expected = before;
    expected[34] = '0';
    expected[35] = '2';
    expected[2 * 49 + 34] = '0';
    expected[2 * 49 + 35] = '3'; // an empty cell with 3 owners
    EXPECT_EQ(after, expected);
    EXPECT_EQ(d.program.bonds[0].owner, "02");
    EXPECT_EQ(d.program.bonds[1].owner, "03");
    EXPECT_EQ(d.program.bonds[2].owner, "00");
}

TEST_F(Assignment, FailedWriteStopsWithMemoryAsTheFile)
{
    open({bond_record("A1", 100, 3, 1990, "00"), bond_record("B2", 100, 3, 1990, "00"),
          bond_record("C3", 100, 3, 1990, "00")},
         {full_owner("Ann"), full_owner("Bob")});
    ee::test::FaultyFile *f = d.make_bond_file_faulty();
    ASSERT_NE(f, nullptr);
    // The first write goes through and writes from the second on fail, which stops the save
    // between two bonds.
    f->fail_write_from(2);
    AssignmentSave out = save_owner_codes(d.program.bonds, *d.program.bond_file, d.program.owners,
                                          {{0, "Bob"}, {1, "Bob"}, {2, "Bob"}});
    EXPECT_FALSE(out.status);
    EXPECT_NE(out.status.message().find("record 2"), std::string::npos) << out.status.message();
    EXPECT_EQ(out.bonds_updated, 1);
    // A bond in memory takes its new code only once its record is written. The first bond is
    // changed in both places, the second in neither, and the third is not reached.
    EXPECT_EQ(d.program.bonds[0].owner, "01");
    EXPECT_EQ(d.program.bonds[1].owner, "00");
    EXPECT_EQ(d.program.bonds[2].owner, "00");
    Bytes after = file();
    EXPECT_EQ(after[35], '1');
    EXPECT_EQ(after[49 + 35], '0');
}

TEST_F(Assignment, FullOwnerTableKeepsTheCodeOfAnEmptyCell)
{
    std::vector<Owner> hundred;
    for (int i = 0; i < 100; ++i)
        hundred.push_back(full_owner("Owner " + std::to_string(i)));
    open({bond_record("A1", 100, 3, 1990, "  ")}, hundred);
    // With 100 owners there is no spare number for an empty cell, so the bond is skipped and keeps
    // its blank code. This is not an error: the status stays good and the file is unchanged.
    AssignmentSave out = save_owner_codes(d.program.bonds, *d.program.bond_file, d.program.owners, {{0, ""}});
    EXPECT_TRUE(out.status);
    EXPECT_EQ(out.bonds_updated, 0);
    EXPECT_EQ(file(), before);
}

TEST(BondOwnerCode, RefusesWhatIsNoLiveBond)
{
    ProgramDir d;
    BondRecord dead = bond_record("X", 100, 1, 1990, "00");
    dead.status_flag = 'D';
    ASSERT_TRUE(d.open_bonds({bond_record("A", 100, 1, 1990, "00"), dead}));
    const Bytes before = ee::test::read_bytes(d.path("FAMILY.BND"));
    // Record numbers count from 1 here. Record 2 is marked deleted, and a code must have exactly
    // the width of its field, so "100" is refused below. None of the refusals may leave a trace in
    // the file.
    EXPECT_FALSE(write_bond_owner_code(*d.program.bond_file, 2, "01"));
    EXPECT_FALSE(write_bond_owner_code(*d.program.bond_file, 3, "01")); // past the end
    EXPECT_FALSE(write_bond_owner_code(*d.program.bond_file, 1, "100"));
    EXPECT_EQ(ee::test::read_bytes(d.path("FAMILY.BND")), before);
    // The optional last argument tells whether the record was actually written, which the returned
    // status alone does not say.
    bool written = false;
    EXPECT_TRUE(write_bond_owner_code(*d.program.bond_file, 1, "01", &written));
    EXPECT_TRUE(written);
}

// ---- the maturity panel -------------------------------------------------------------

TEST(Maturity, PiecesJoinedAsTheyStand)
{
    // The two blanks after the full stop belong to the text; joining the pieces must neither add
    // nor remove blanks.
    EXPECT_NE(maturity_paragraph().find("rate of 4%.  Savings bonds held"), std::string::npos);
    // The example is fixed text. Its dates and rates do not follow the current date.
    EXPECT_EQ(maturity_example(),
              "For example, a bond issued in Nov, 1985 is currently earning 7.5% during Oct, "
              "1995.  In Nov, 1995 this bond may enter a new maturity period and start earning "
              "4% interest.");
}

} // namespace
