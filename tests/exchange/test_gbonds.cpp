// GBonds inventories: read as GBonds writes them (and as XML allows them written), refused
// whole when they are not well-formed, imported bond by bond with the checks of any import.

#include "exchange/gbonds_inventory.h"
#include "exchange/import_run.h"

#include "core/text.h"
#include "exchange_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ee::exchange {
namespace {

using test::ExchangeDir;

// An inventory as GBonds 2.0.3 saves one (libxml2's layout, the namespace on a prefix).
const char *const kSaved =
    "<?xml version=\"1.0\"?>\n"
    "<gbonds:Bond-Inventory xmlns:gbonds=\"http://snaught.com/gbonds/2.0/\">\n"
    "  <gbonds:Title>Family bonds</gbonds:Title>\n"
    "  <gbonds:Bond series=\"EE\" idate=\" 1/1990\" denom=\"100\" sn=\"C123456789EE\"/>\n"
    "  <gbonds:Bond series=\"EE\" idate=\"11/2004\" denom=\"5000\" sn=\"V100000001EE\"/>\n"
    "  <gbonds:Bond series=\"I\" idate=\" 9/2001\" denom=\"50\" sn=\"L100000002I\"/>\n"
    "  <gbonds:Bond series=\"E\" idate=\" 5/1975\" denom=\"25\"/>\n"
    "</gbonds:Bond-Inventory>\n";

// The parser hands on attributes as the text they were written in: the month keeps its leading
// blank and the denomination stays a string. Turning them into numbers and judging them is left to
// the import, so a bond with an odd value does not make the whole inventory unreadable.
TEST(GBondsInventory, ReadsAnInventoryAsGBondsSavesIt)
{
    auto inv = parse_gbonds_inventory(kSaved);
    // The result holds either an inventory or a message. Stopping here keeps the lines below from
    // reading an inventory that is not there.
    ASSERT_TRUE(inv) << inv.message();
    EXPECT_EQ(inv->title, "Family bonds");
    ASSERT_EQ(inv->bonds.size(), 4u);
    EXPECT_EQ(inv->bonds[0].series, "EE");
    EXPECT_EQ(inv->bonds[0].idate, " 1/1990");
    EXPECT_EQ(inv->bonds[0].denom, "100");
    EXPECT_EQ(inv->bonds[0].sn, "C123456789EE");
    EXPECT_EQ(inv->bonds[0].line, 4u);
    // A missing number is kept apart from an empty one by its own flag, which lets the import
    // report missing fields.
    EXPECT_FALSE(inv->bonds[3].has_sn); // a bond of an imported SBW inventory may have none
}

TEST(GBondsInventory, ReadsWhatXmlAllows)
{
    // The title and serial number are the values expected after decoding, in UTF-8 whatever the
    // encoding of the input. An inventory without a Title element gives an empty title.
    struct Case {
        const char *name;
        std::string text;
        const char *title;
        const char *sn; // of the one bond
    };
    // In the entity case &#38; is "&" and &#x43; is "C", so the serial number becomes A&B&C<" and
    // the "&" that a reference yields is not read as the start of another one. The CDATA section
    // is taken literally and joined to the text after it. In the ISO-8859-1 case the single byte
    // FC becomes the two bytes C3 BC.
    const std::vector<Case> cases = {
        {"default namespace, CR LF",
         "<Bond-Inventory xmlns=\"http://snaught.com/gbonds/2.0/\">\r\n<Bond series=\"EE\" "
         "idate=\"1/1990\" denom=\"50\" sn=\"A1\"></Bond>\r\n</Bond-Inventory>\r\n",
         "", "A1"},
        {"older root, any letter case",
         "<bond-list><BOND series='ee' idate='1/1990' denom='50' sn='A2'/></bond-list>", "", "A2"},
        {"byte-order mark, comments, a processing instruction",
         "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?><!-- saved --><?style x?><Bond-Inventory><!-- "
         "one -->"
         "<Bond series=\"EE\" idate=\"1/1990\" denom=\"50\" sn=\"A3\"/></Bond-Inventory><!-- end -->\n",
         "", "A3"},
        {"entities and a CDATA title",
         "<Bond-Inventory><Title><![CDATA[R&D <fund>]]> &amp; more</Title><Bond series=\"EE\" "
         "idate=\"1/1990\" "
         "denom=\"50\" sn=\"A&amp;B&#38;&#x43;&lt;&quot;\"/></Bond-Inventory>",
         "R&D <fund> & more", "A&B&C<\""},
        {"ISO-8859-1",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Bond-Inventory><Title>M\xFCller</Title>"
         "<Bond series=\"EE\" idate=\"1/1990\" denom=\"50\" sn=\"A4\"/></Bond-Inventory>",
         "M\xC3\xBCller", "A4"},
        {"other elements passed over",
         "<Bond-Inventory><Note><Bond sn=\"not one\"/></Note><Bond series=\"EE\" "
         "idate=\"1/1990\" denom=\"50\" sn=\"A5\"/></Bond-Inventory>",
         "", "A5"},
    };
    for (const Case &c : cases) {
        auto inv = parse_gbonds_inventory(c.text);
        ASSERT_TRUE(inv) << c.name << ": " << inv.message();
        EXPECT_EQ(inv->title, c.title) << c.name;
        // The count matters most for the last case: the Bond inside Note is not a direct child of
        // the root, so it must not be listed as a second bond.
        ASSERT_EQ(inv->bonds.size(), 1u) << c.name;
        EXPECT_EQ(inv->bonds[0].sn, c.sn) << c.name;
    }
}

// Compares whole messages, so a change of wording in the parser has to be made here as well.
// Errors of form name a line, while a wrong root element or an encoding that cannot be read
// concerns the whole file and names none.
TEST(GBondsInventory, RefusesWhatIsNoInventoryWithItsLine)
{
    const std::string bond = "<Bond series=\"EE\" idate=\"1/1990\" denom=\"50\" sn=\"A1\"/>";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "The GBonds inventory cannot be read: line 1: no root element."},
        {"C123 100 JAN 1990", "The GBonds inventory cannot be read: line 1: no root element."},
        {"<Bonds/>",
         "The file is not a GBonds inventory: its root element is \"Bonds\", not Bond-Inventory."},
        {"<Bond-Inventory>\n" + bond,
         "The GBonds inventory cannot be read: line 2: the element Bond-Inventory is not "
         "closed."},
        {"<Bond-Inventory>\n\n<Bond series=\"EE\">\n</Bond-Inventory>",
         "The GBonds inventory cannot be read: line 4: the element Bond ends with Bond-Inventory."},
        {"<Bond-Inventory><Bond series=EE/></Bond-Inventory>",
         "The GBonds inventory cannot be read: line 1: the value of series is not in quotes."},
        {"<Bond-Inventory><Bond sn=\"a&b\"/></Bond-Inventory>",
         "The GBonds inventory cannot be read: line 1: an \"&\" that starts no entity reference."},
        {"<Bond-Inventory><Bond sn=\"&nbsp;\"/></Bond-Inventory>",
         "The GBonds inventory cannot be read: line 1: the entity &nbsp; is none XML knows."},
        {"<Bond-Inventory><Bond sn=\"&#0;\"/></Bond-Inventory>",
         "The GBonds inventory cannot be read: line 1: the character reference &#0; names no character."},
        {"<Bond-Inventory><Bond sn=\"1\" sn=\"2\"/></Bond-Inventory>",
         "The GBonds inventory cannot be read: line 1: the attribute sn is given twice."},
        {"<Bond-Inventory/>\n<Bond-Inventory/>",
         "The GBonds inventory cannot be read: line 2: more after the root element Bond-Inventory ends."},
        {"<!DOCTYPE x [<!ENTITY a \"aaaa\">]><Bond-Inventory/>",
         "The GBonds inventory cannot be read: line 1: a document type declaration, which an inventory never "
         "has."},
        {"<Bond-Inventory><!-- open",
         "The GBonds inventory cannot be read: line 1: a comment is not closed."},
        {"<Bond-Inventory><Title>\xFF</Title></Bond-Inventory>",
         "The GBonds inventory is not UTF-8 text, as its declaration says it is."},
        {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><Bond-Inventory/>",
         "The GBonds inventory is written in \"utf-16\", which EeVault does not read: save it as UTF-8."},
        {std::string(70, '<'), "The GBonds inventory cannot be read: line 1: a name is expected."},
    };
    for (const auto &[text, message] : cases) {
        auto inv = parse_gbonds_inventory(text);
        ASSERT_FALSE(inv) << text;
        EXPECT_EQ(inv.message(), message) << text;
    }
    // Nesting without end is refused before it can exhaust anything.
    std::string deep = "<Bond-Inventory>";
    // With the root this opens 101 elements and closes none. The message is about depth and not
    // about an unclosed element, because the limit is met while elements are still being opened,
    // before the end of the text is reached.
    for (int i = 0; i < 100; ++i)
        deep += "<a>";
    EXPECT_EQ(parse_gbonds_inventory(deep).message(),
              "The GBonds inventory cannot be read: line 1: elements nested more than 64 deep.");
}

using test::Imported;

// Passes the input kind explicitly, so these tests do not depend on how a file is recognized; that
// has its own test below. Each caller opens a bond file first, which receives the imported bonds.
Imported import_inventory(ExchangeDir &d, const std::string &text)
{
    return test::import_text(*d.p, text, InputKind::GBonds);
}

// All the cases go through one import, so they share one bond file and their order matters. Serial
// number C100000004EE can be used again and again because each bond carrying it is rejected and
// never enters the file, so a later use is not a duplicate.
TEST(GBondsImport, EachBondIsCheckedAsAnyImportChecksIt)
{
    ExchangeDir d;
    d.open("FAMILY.BND", {test::record("C100000001EE", 100, 1, 1990)});
    struct Case {
        const char *element;
        const char *message;
    };
    const std::vector<Case> cases = {
        {"<Bond series=\"EE\" idate=\" 1/1990\" denom=\"100\" sn=\"C100000002EE\"/>", import_msg::added},
        {"<Bond series=\"ee\" idate=\"12/2026\" denom=\"10000\" sn=\"X100000003EE\"/>", import_msg::added},
        {"<Bond series=\"EE\" idate=\" 1/1990\" denom=\"100\" sn=\"C100000001EE\"/>", import_msg::duplicate},
        {"<Bond series=\"EE\" idate=\" 1/1979\" denom=\"100\" sn=\"C100000004EE\"/>",
         import_msg::invalid_year},
        {"<Bond series=\"EE\" idate=\" 1/2027\" denom=\"100\" sn=\"C100000004EE\"/>",
         import_msg::invalid_year},
        {"<Bond series=\"EE\" idate=\" 1/1990\" denom=\"25\" sn=\"C100000004EE\"/>",
         import_msg::invalid_bond},
        {"<Bond series=\"EE\" idate=\" 1/1990\" denom=\"100.5\" sn=\"C100000004EE\"/>",
         import_msg::invalid_bond},
        {"<Bond series=\"EE\" idate=\"13/1990\" denom=\"100\" sn=\"C100000004EE\"/>",
         import_msg::invalid_date},
        {"<Bond series=\"EE\" idate=\"Jan 1990\" denom=\"100\" sn=\"C100000004EE\"/>",
         import_msg::invalid_date},
        {"<Bond series=\"EE\" idate=\" 1/1990\" denom=\"100\"/>", import_msg::missing_fields},
        {"<Bond idate=\" 1/1990\" denom=\"100\" sn=\"C100000004EE\"/>", import_msg::missing_fields},
        {"<Bond series=\"X\" idate=\" 1/1990\" denom=\"100\" sn=\"C100000004EE\"/>", "Unknown series \"X\""},
        // The other series, each checked by its own denominations and issue months; GBonds
        // calls savings notes S.
        {"<Bond series=\"I\" idate=\" 9/2001\" denom=\"50\" sn=\"L1I\"/>", import_msg::added},
        {"<Bond series=\"S\" idate=\" 5/1968\" denom=\"25\" sn=\"Q1\"/>", import_msg::added},
        {"<Bond series=\"E\" idate=\" 5/1944\" denom=\"10\" sn=\"Q2E\"/>", import_msg::added},
        {"<Bond series=\"E\" idate=\" 5/1975\" denom=\"25\"/>", import_msg::missing_fields},
        {"<Bond series=\"I\" idate=\" 8/1998\" denom=\"50\" sn=\"L2I\"/>", import_msg::invalid_bond},
        {"<Bond series=\"E\" idate=\" 1/1985\" denom=\"25\" sn=\"Q3E\"/>", import_msg::invalid_year},
        {"<Bond series=\"SN\" idate=\" 5/1968\" denom=\"25\" sn=\"Q4\"/>", "Unknown series \"SN\""},
    };
    std::string text = "<Bond-Inventory>";
    for (const Case &c : cases)
        text += c.element;
    text += "</Bond-Inventory>";
    const Imported r = import_inventory(d, text);
    // One event per bond, in the order of the file, is what lets the loop pair each event with its
    // case by index. A different count would make that pairing meaningless, so the test stops
    // here.
    ASSERT_EQ(r.events.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(r.events[i].message, cases[i].message) << cases[i].element;
    // A bond whose fields were all given is shown by its decoded values, with the serial number
    // padded with blanks. When a field is missing, as in case 9, the element's own text is shown
    // instead.
    EXPECT_EQ(r.events[0].line_in, "Serial=C100000002EE    Denom=100 Month=1 Year=1990");
    EXPECT_EQ(r.events[9].line_in, "<Bond series=\"EE\" idate=\" 1/1990\" denom=\"100\"/>");
    EXPECT_EQ(r.added, 5);
    EXPECT_EQ(r.skipped, 0);
    // The duplicate counts as rejected, not as skipped: 19 cases less the 5 added leave 14.
    EXPECT_EQ(r.rejected, 14);
    EXPECT_EQ(r.message,
              "End of file.  Import complete.     Records added =  5                   Records rejected "
              "=  14");
    // The bond that was already in the file comes first, followed by the five added ones in input
    // order. So index 2 is the second bond added, X100000003EE, and 3 to 5 are the I, S and E
    // bonds.
    ASSERT_EQ(r.bonds.size(), 6u);
    // Serial numbers are stored at a width of 15, here 12 characters and 3 blanks, so comparisons
    // elsewhere trim them first.
    EXPECT_EQ(r.bonds[2].serial, "X100000003EE   ");
    EXPECT_EQ(r.bonds[3].series, Series::I);
    EXPECT_EQ(r.bonds[4].series, Series::SN);
    EXPECT_EQ(r.bonds[5].series, Series::E);
    EXPECT_EQ(r.bonds[5].denom, 10);
    EXPECT_EQ(r.bonds[2].issue_month, 12);
    EXPECT_EQ(r.bonds[2].issue_year, 2026);
    // The bond ADD proposes next is the file's, not an imported one's.
    EXPECT_EQ(d.p->bonds.latest_issue_year, 1990);
}

TEST(GBondsImport, AnInventoryIsKnownByItsNameOrItsText)
{
    ExchangeDir d;
    d.open("FAMILY.BND");
    // The mixed case of the extension is deliberate: it must be recognized as .gbonds all the
    // same. The next file has no extension, so its text has to give it away.
    test::write_text(d.dir / "bonds.GBonds", kSaved);
    test::write_text(d.dir / "inventory", kSaved); // GBonds saves under the name it is given
    test::write_text(d.dir / "broken.gbonds", "<Bond-Inventory><Bond");
    ImportRun run(*d.p);
    ASSERT_TRUE(run.open(d.dir / "bonds.GBonds"));
    EXPECT_EQ(run.input_kind(), InputKind::GBonds);
    // For an inventory the line count is the number of bonds: the text has 8 lines, of which 4 are
    // bonds.
    EXPECT_EQ(run.line_count(), 4u);
    EXPECT_EQ(run.preview_note(), "\"Family bonds\" lists 4 bonds.");
    ASSERT_TRUE(run.open(d.dir / "inventory"));
    EXPECT_EQ(run.input_kind(), InputKind::GBonds);
    // A file that is no inventory is refused whole, and nothing is opened.
    auto st = run.open(d.dir / "broken.gbonds");
    EXPECT_FALSE(st);
    EXPECT_EQ(st.message(), "The GBonds inventory cannot be read: line 1: the tag Bond is not closed.");
    // The inventory from the previous open was still held at this point. A failed open lets go of
    // it too, so the run does not stay on the earlier file.
    EXPECT_FALSE(run.is_open());
}

// An inventory GBonds 2.0.3 saved: the sample's unsold bonds, one added in GBonds and a
// Series I bond; written again it is the same file.
TEST(GBondsImport, AnInventorySavedByGBondsImportsAndExportsAlike)
{
    const std::string saved =
        test::read_text(std::filesystem::path(EEVAULT_TEST_DATA_DIR) / "saved-by-gbonds-2.0.3.gbonds");
    ExchangeDir d;
    // Starting from an empty bond file means that the result holds the 17 imported bonds and
    // nothing else, so all of it can be written out again.
    d.open("NEW.BND");
    const Imported r = import_inventory(d, saved);
    EXPECT_EQ(r.added, 17);
    EXPECT_EQ(r.skipped, 0);
    EXPECT_EQ(r.rejected, 0);
    // Written again, it is GBonds's file but for the declaration and the line ends.
    std::vector<GBondsOut> out;
    // The padding of the stored serial number must come off, or it would be written into the sn
    // attribute. series_name has to give the name the inventory uses, since the texts are compared
    // character by character.
    for (const Bond &b : r.bonds)
        out.push_back(
            {trim_right(b.serial), b.denom, b.issue_month, b.issue_year, std::string(series_name(b.series))});
    std::string ours = gbonds_inventory_text("FAMILY", out);
    const std::string theirs = saved;
    std::string lf;
    // The writer ends lines with CR LF and the saved file with LF alone, so carriage returns are
    // dropped before comparing.
    for (char c : ours)
        if (c != '\r')
            lf += c;
    // Starting at the first line feed leaves out the XML declaration. The rest must match exactly,
    // including the title "FAMILY" passed in above.
    EXPECT_EQ(lf.substr(lf.find('\n')), theirs.substr(theirs.find('\n')));
}

TEST(GBondsImport, AnInventoryWrittenHereComesBackAsItWent)
{
    // No series is given here, and the text checked below shows that EE is then written. The
    // serial numbers try the characters that XML requires to be escaped and a two-byte UTF-8
    // letter; the months cover one digit, which is padded, and two digits.
    const std::vector<GBondsOut> out = {{"C123456789EE", 100, 1, 1990},
                                        {"R&D<1>\"x\"", 200, 11, 2004},
                                        {"Ma\xC3\xAFs", 10000, 12, 2026},
                                        {"L1", 50, 7, 1980}};
    const std::string text = gbonds_inventory_text("FAMILY", out);
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                             "<gbonds:Bond-Inventory xmlns:gbonds=\"http://snaught.com/gbonds/2.0/\">\r\n"
                             "  <gbonds:Title>FAMILY</gbonds:Title>\r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    // 26 is the length of the end tag, 24 characters, plus CR LF, so nothing may follow it.
    EXPECT_EQ(text.substr(text.size() - 26), "</gbonds:Bond-Inventory>\r\n");
    EXPECT_NE(
        text.find("  <gbonds:Bond series=\"EE\" idate=\" 1/1990\" denom=\"100\" sn=\"C123456789EE\"/>\r\n"),
        std::string::npos);
    ExchangeDir d;
    d.open("NEW.BND");
    const Imported r = import_inventory(d, text);
    // Equal counts show that no bond was refused on the way back, and the loop needs them to index
    // both lists. The comparison by index also requires the import to keep the order in which the
    // bonds were written.
    ASSERT_EQ(r.bonds.size(), out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(trim_right(r.bonds[i].serial), out[i].serial);
        EXPECT_EQ(r.bonds[i].denom, out[i].denom);
        EXPECT_EQ(r.bonds[i].issue_month, out[i].issue_month);
        EXPECT_EQ(r.bonds[i].issue_year, out[i].issue_year);
    }
}

} // namespace
} // namespace ee::exchange
