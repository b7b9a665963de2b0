// QIF files in the shapes Quicken, KMyMoney and this program write them: only purchases of
// bonds become bonds, every date style is read in the order its writer meant, numbers as
// written.

#include "exchange/import_run.h"
#include "exchange/qif_reader.h"

#include "exchange_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ee::exchange {
namespace {

using test::ExchangeDir;

using test::Imported;

Imported import_qif(const std::string &text, DateOrder order = DateOrder::Auto)
{
    ExchangeDir d;
    d.open("FAMILY.BND");
    return test::import_text(*d.p, text, InputKind::Qif, order);
}

// A Quicken export of a whole data file: the account list, categories, classes, memorized
// transactions, securities, a bank register and an investment account of bonds, a fund and a
// stock, then its prices.
const char *const kQuickenFile =
    "!Option:AutoSwitch\r\n"
    "!Account\r\n"
    "NChecking\r\nTBank\r\n^\r\n"
    "NBrokerage\r\nTInvst\r\n^\r\n"
    "!Clear:AutoSwitch\r\n"
    "!Type:Cat\r\n"
    "NGroceries\r\nDFood and supplies\r\nE\r\n^\r\n"
    "NSalary\r\nDWages 12.31.99\r\nI\r\nT\r\n^\r\n"
    "!Type:Class\r\n"
    "NBusiness\r\nDBusiness use\r\n^\r\n"
    "!Type:Memorized\r\n"
    "KC\r\nT-45.00\r\nPGas Co\r\n^\r\n"
    "!Type:Security\r\n"
    "NFID Growth & In\r\nSFGRIX\r\nTMutual Fund\r\n^\r\n"
    "NHALCorp.\r\nSHAL\r\nTStock\r\n^\r\n"
    "NC100000001EE\r\nTBond\r\n^\r\n"
    "!Account\r\n"
    "NChecking\r\nTBank\r\n^\r\n"
    "!Type:Bank\r\n"
    "D1/15/90\r\nT-50.00\r\nN1001\r\nPSavings bond\r\n^\r\n"
    "!Account\r\n"
    "NBrokerage\r\nTInvst\r\n^\r\n"
    "!Type:Invst\r\n"
    "D1/15/90\r\nNBuyX\r\nYC100000001EE\r\nI50.00\r\nQ1\r\nT50.00\r\nL[Checking]\r\n^\r\n"
    "D3/ 1'05\r\nNBuy\r\nYFID Growth & In\r\nI20.00\r\nQ25\r\nT500.00\r\n^\r\n"
    "D6/15/95\r\nNSellX\r\nYHALCorp.\r\nI50\r\nQ10\r\nT500.00\r\n^\r\n"
    "D7/1/96\r\nNDiv\r\nYHALCorp.\r\nT12.00\r\n^\r\n"
    "D8/1/96\r\nNReinvDiv\r\nYFID Growth & In\r\nI15.33\r\nQ32.616\r\nT500.00\r\n^\r\n"
    "D9/ 1/97\r\nNShrsIn\r\nYD100000002EE\r\nI250\r\nQ1\r\n^\r\n"
    "D10/1/97\r\nNbuy\r\nYM100000003EE\r\nI500\r\nQ1\r\nT520.00\r\nO20.00\r\n^\r\n"
    "!Type:Prices\r\n"
    "\"FGRIX\",20.00,\" 3/ 1'05\"\r\n^\r\n";

TEST(QifReader, AQuickenFileGivesItsBondPurchasesOnly)
{
    const Imported r = import_qif(kQuickenFile);
    ASSERT_EQ(r.bonds.size(), 3u);
    EXPECT_EQ(r.bonds[0].serial, "C100000001EE   ");
    EXPECT_EQ(r.bonds[0].denom, 100);
    EXPECT_EQ(r.bonds[1].serial, "D100000002EE   ");
    EXPECT_EQ(r.bonds[1].denom, 500);
    EXPECT_EQ(r.bonds[1].issue_month, 9);
    EXPECT_EQ(r.bonds[1].issue_year, 1997);
    EXPECT_EQ(r.bonds[2].denom, 1000); // its total counts the commission
    EXPECT_EQ(r.added, 3);
    EXPECT_EQ(r.rejected, 0);
    // Accounts 4, categories 2, class 1, memorized 1, securities 3, bank 1, prices 1; and the
    // fund purchase, the sale, the dividend and the reinvestment.
    EXPECT_EQ(r.skipped, 17);
    EXPECT_EQ(r.message,
              "End of file.  Import complete.     Records added =  3                   "
              "Records rejected =  0                   Records skipped =  17 (not bond purchases)");

    // The investment records skipped are told, each with its reason.
    std::vector<std::pair<std::string, std::string>> told;
    for (const RecordEvent &e : r.events)
        if (e.skipped)
            told.emplace_back(e.line_in, e.message);
    const std::vector<std::pair<std::string, std::string>> want = {
        {"D3/ 1'05 NBuy YFID Growth & In I20.00 Q25 T500.00",
         "Skipped: FID Growth & In is a Mutual Fund in the file's list of securities, not a bond"},
        {"D6/15/95 NSellX YHALCorp. I50 Q10 T500.00", "Skipped: SellX is not a bond purchase"},
        {"D7/1/96 NDiv YHALCorp. T12.00", "Skipped: Div is not a bond purchase"},
        {"D8/1/96 NReinvDiv YFID Growth & In I15.33 Q32.616 T500.00",
         "Skipped: ReinvDiv is not a bond purchase"},
    };
    EXPECT_EQ(told, want);
}

TEST(QifReader, OnlyPurchasesAreBonds)
{
    struct Case {
        const char *record;
        const char *message; // the added or refused message, or the skip's reason
    };
    const std::vector<Case> cases = {
        {"NBuy\nYQ1\nI50\nQ1\n", import_msg::added},
        {"NBuyX\nYQ1\nI50\nQ1\n", import_msg::added},
        {"NShrsIn\nYQ1\nI50\nQ1\n", import_msg::added},
        {"N  shrsin \nYQ1\nI50\nQ1\n", import_msg::added}, // any letter case
        {"YQ1\nI50\nQ1\n", import_msg::added},             // no action: the program's own kind
        {"NSell\nYQ1\nI50\nQ1\n", "Skipped: Sell is not a bond purchase"},
        {"NSellX\nYQ1\nI50\nQ10\n", "Skipped: SellX is not a bond purchase"},
        {"NShrsOut\nYQ1\nI50\nQ1\n", "Skipped: ShrsOut is not a bond purchase"},
        {"NIntInc\nYQ1\nT5.00\n", "Skipped: IntInc is not a bond purchase"},
        {"NReinvInt\nYQ1\nI50\nQ1\n", "Skipped: ReinvInt is not a bond purchase"},
        {"NStkSplit\nYQ1\nQ2\n", "Skipped: StkSplit is not a bond purchase"},
        {"NXIn\nT100.00\n", "Skipped: XIn is not a bond purchase"},
        {"NCash\nT100.00\n", "Skipped: Cash is not a bond purchase"},
        {"NBuy\nYQ1\nI15.33\nQ32.616\n", "Skipped: a quantity of 32.616 is shares, not bonds"},
        {"NBuy\nYQ1\nI50\n", import_msg::missing_fields}, // a purchase without its quantity
        {"NBuy\nI50\nQ1\n", import_msg::missing_fields},
    };
    for (const Case &c : cases) {
        const Imported r = import_qif(std::string("!Type:Invst\nD1/15/90\n") + c.record + "^\n");
        ASSERT_EQ(r.events.size(), 1u) << c.record;
        EXPECT_EQ(r.events[0].message, c.message) << c.record;
        EXPECT_EQ(r.skipped, r.events[0].skipped ? 1 : 0) << c.record;
    }
    // A record of the program's own kind that lacks a field is passed over without a word.
    const Imported own = import_qif("D1/15/90\nYQ1\nI50\n^\n");
    EXPECT_TRUE(own.events.empty());
    EXPECT_EQ(own.skipped + own.rejected + own.added, 0);
}

TEST(QifReader, SectionsWithoutInvestmentsAreSkippedWholeAndCounted)
{
    // Each holds records that would read as bonds in an investment section: a bank payment of
    // a check number and amount, a category with an "I" (income) line, a price line.
    struct Case {
        const char *header;
        const char *records;
        int records_in_it;
    };
    const std::vector<Case> cases = {
        {"!Type:Bank", "D1/15/90\nN1001\nYQ1\nI50\nQ1\nT-50.00\n^\nD2/15/90\nT20.00\n^\n", 2},
        {"!Type:Cash", "D1/15/90\nYQ1\nI50\nQ1\n^\n", 1},
        {"!Type:CCard", "D1/15/90\nYQ1\nI50\nQ1\n^\n", 1},
        {"!Type:Oth A", "D1/15/90\nYQ1\nI50\nQ1\n^\n", 1},
        {"!Type:Cat", "NSalary\nD1/15/90\nI\n^\nNGroceries\nE\n^\nNGas\nE\n^\n", 3},
        {"!Type:Class", "NRental\nD1/15/90\n^\n", 1},
        {"!Type:Memorized", "KI\nYQ1\nI50\nQ1\n^\n", 1},
        {"!Type:Security", "NQ1\nSQ1\nTBond\n^\n", 1},
        {"!Type:Prices", "\"Q1\",50.00,\" 1/15'90\"\n^\n", 1},
        {"!Account", "NBrokerage\nTInvst\n^\nNChecking\nTBank\nD1/15/90\n^\n", 2},
        {"!Option:AutoSwitch\n!Account", "NBrokerage\nTInvst\n^\n", 1},
        {"!Type:Unknown kind", "D1/15/90\nYQ1\nI50\nQ1\n^\n", 1},
    };
    for (const Case &c : cases) {
        // The section, then an investment section with one bond.
        const Imported r = import_qif(std::string(c.header) + "\n" + c.records +
                                      "!Type:Invst\nD3/1/91\nNBuy\nYC2\nI50\nQ1\n^\n");
        EXPECT_EQ(r.skipped, c.records_in_it) << c.header;
        EXPECT_EQ(r.rejected, 0) << c.header;
        ASSERT_EQ(r.added, 1) << c.header;
        EXPECT_EQ(r.bonds[0].serial, "C2             ") << c.header;
        EXPECT_TRUE(r.events.size() == 1 && !r.events[0].skipped) << c.header; // counted, not told
    }
    // Options do not end the account list they start; a Clear goes back to where it was.
    const Imported r = import_qif("!Type:Invst\nD3/1/91\nYC1\nI50\nQ1\n^\n!Option:AutoSwitch\nNX\nTInvst\n^\n"
                                  "!Clear:AutoSwitch\nD3/1/91\nYC2\nI50\nQ1\n^\n");
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.skipped, 1);
}

TEST(QifReader, SecuritiesTypedAsStocksOrFundsAreNotBonds)
{
    const std::vector<std::pair<const char *, bool>> types = {
        {"Stock", false}, {"Mutual Fund", false}, {"Emp. Stock Opt.", false},
        {"ETF", false},   {"mutual fund", false}, {"Bond", true},
        {"CD", true},     {"Other", true},
    };
    for (const auto &[type, bond] : types) {
        // The list may come after the purchases; a security is known by its name or its symbol.
        const Imported r = import_qif(std::string("!Type:Invst\nD1/15/90\nNBuy\nYSavings Bond 1\nI50\nQ1\n^\n"
                                                  "D1/15/90\nNBuy\nYSB2\nI50\nQ1\n^\n!Type:Security\n"
                                                  "NSavings Bond 1\nSSB1\nT") +
                                      type + "\n^\nNOther name\nSSB2\nT" + type + "\n^\n");
        EXPECT_EQ(r.added, bond ? 2 : 0) << type;
        EXPECT_EQ(r.skipped, bond ? 2 : 4) << type;
    }
}

TEST(QifReader, DotDatesAreDayFirstUnlessTheFileSaysOtherwise)
{
    struct Case {
        const char *dates[3];
        DateOrder order;
        int months[3]; // 0: refused as no date
        const char *note;
    };
    const std::vector<Case> cases = {
        // KMyMoney's default profile: day first.
        {{"01.07.1993", "15.01.1990", "01.12.1985"},
         DateOrder::Auto,
         {7, 1, 12},
         "Dates with dots read day first (01.07.1993: JUL 1993)."},
        // A date with a second part over 12 tells a month-first file.
        {{"07.01.1993", "01.15.1990", "12.01.1985"},
         DateOrder::Auto,
         {7, 1, 12},
         "Dates with dots read month first (07.01.1993: JUL 1993)."},
        // Asked for, an order holds for every day-and-month date, slashes too.
        {{"01.07.1993", "1/7/93", "2003-01-02"},
         DateOrder::MonthFirst,
         {1, 1, 1},
         "Dates with dots read month first (01.07.1993: JAN 1993)."},
        {{"7/1/93", "15/01/1990", "20030102"}, DateOrder::DayFirst, {1, 1, 1}, ""},
        // Quicken's slashes are month first, and a day-first slash date is no date.
        {{"1/7/93", "12/31/85", "15/01/1990"}, DateOrder::Auto, {1, 12, 0}, ""},
        // Year-first dates in every form.
        {{"2003-01-02", "2003/11/02", "20030702"}, DateOrder::Auto, {1, 11, 7}, ""},
    };
    for (const Case &c : cases) {
        std::string text = "!Type:Invst\n";
        for (int i = 0; i < 3; ++i)
            text += std::string("D") + c.dates[i] + "\nNBuy\nYS" + std::to_string(i) + "\nI50\nQ1\n^\n";
        const Imported r = import_qif(text, c.order);
        SCOPED_TRACE(c.dates[0]);
        ASSERT_EQ(r.events.size(), 3u);
        std::size_t b = 0;
        for (int i = 0; i < 3; ++i) {
            if (c.months[i] == 0) {
                EXPECT_EQ(r.events[static_cast<std::size_t>(i)].message, import_msg::invalid_date);
                continue;
            }
            ASSERT_LT(b, r.bonds.size());
            EXPECT_EQ(r.bonds[b++].issue_month, c.months[i]) << c.dates[i];
        }
        const std::string ending = c.note[0] ? std::string("     ") + c.note : std::string();
        EXPECT_EQ(r.message.substr(r.message.size() - ending.size()), ending);
    }
}

TEST(QifReader, ATwoDigitYearBetweenTheCenturiesIsAnInvalidYear)
{
    // 79 and 27 (after next year's 26) are years of the 1900s: the year check refuses them,
    // showing the record, before the denomination and the duplicate checks.
    const Imported r =
        import_qif("D1/15/79\nYQ1\nI12.5\nQ1\n^\nD1/15/27\nYQ1\nI25\nQ1\n^\nD1/15/26\nYQ1\nI25\nQ1\n^\n");
    ASSERT_EQ(r.events.size(), 3u);
    EXPECT_EQ(r.events[0].line_in, "Serial=Q1              Denom=25 Month=1 Year=1979");
    EXPECT_EQ(r.events[0].message, import_msg::invalid_year);
    EXPECT_EQ(r.events[1].line_in, "Serial=Q1              Denom=50 Month=1 Year=1927");
    EXPECT_EQ(r.events[1].message, import_msg::invalid_year);
    EXPECT_EQ(r.events[2].message, import_msg::added);
}

TEST(QifReader, NumbersAsWrittenAndTotalsThatDisagreeAreRefused)
{
    struct Case {
        const char *lines;
        int denom; // 0: refused
        const char *message;
    };
    const std::vector<Case> cases = {
        {"I25,00\nQ1\n", 50, import_msg::added},                // a decimal comma: $25, not $2500
        {"I25,000000\nQ1,00\nT25,00\n", 50, import_msg::added}, // KMyMoney's six-place price
        {"I2,500.00\nQ1\nT2,500.00\n", 5000, import_msg::added},
        {"I1.250,00\nQ2\nT2.500,00\n", 5000, import_msg::added},
        {"I50\nQ1\nT50.01\n", 100, import_msg::added},   // within a cent
        {"I50\nQ2\nT-100.00\n", 200, import_msg::added}, // the sign of a total is the writer's
        {"I500\nQ1\nT520.00\nO20.00\n", 1000, import_msg::added},
        {"I50\nQ1\nT50.02\n", 0, "Total 50.02 disagrees with price x quantity 50.00"},
        {"I25\nQ1\nT2500.00\n", 0, "Total 2500.00 disagrees with price x quantity 25.00"},
        {"I500\nQ1\nT540.00\nO20.00\n", 0, "Total 540.00 disagrees with price x quantity 500.00"},
    };
    for (const Case &c : cases) {
        const Imported r = import_qif(std::string("!Type:Invst\nD1/15/90\nNBuy\nYC1\n") + c.lines + "^\n");
        ASSERT_EQ(r.events.size(), 1u) << c.lines;
        EXPECT_EQ(r.events[0].message, c.message) << c.lines;
        if (c.denom != 0) {
            ASSERT_EQ(r.bonds.size(), 1u) << c.lines;
            EXPECT_EQ(r.bonds[0].denom, c.denom) << c.lines;
        } else {
            EXPECT_EQ(r.events[0].line_in.rfind("D1/15/90 NBuy YC1 ", 0), 0u) << r.events[0].line_in;
        }
    }
}

TEST(QifReader, ASkippedRecordNeverPausesARun)
{
    ExchangeDir d;
    d.open("FAMILY.BND");
    ImportRun run(*d.p);
    run.open_text("!Type:Cat\nNA\n^\nNB\n^\n!Type:Invst\nD1/15/90\nNSell\nYQ1\nI50\nQ1\n^\n"
                  "D1/15/90\nNBuy\nYQ2\nI50\nQ1\n^\nD1/15/90\nNBuy\nYQ2\nI50\nQ1\n^\n",
                  InputKind::Qif);
    EXPECT_EQ(run.run(), ImportRun::Stop::Paused); // at the duplicate, not before
    EXPECT_EQ(run.message(), import_msg::duplicate);
    EXPECT_EQ(run.records_skipped, 3);
    EXPECT_EQ(run.run(), ImportRun::Stop::Finished);
}

TEST(QifReader, AKMyMoneyExportWithItsDefaultProfile)
{
    // Day-first dot dates, decimal commas, Shrsin for bonds added without a payment.
    const Imported r =
        import_qif("!Account\nNSavings bonds\nTInvst\n^\n!Type:Invst\n"
                   "D01.07.1993\nNBuy\nT25,00\nI25,000000\nQ1,00\nYL100000001EE\nL[Checking]\n^\n"
                   "D15.01.1990\nNShrsin\nQ1,00\nYC100000002EE\n^\n"
                   "D01.12.1985\nNShrsin\nI50,000000\nQ1,00\nYC100000003EE\n^\n");
    ASSERT_EQ(r.events.size(), 3u);
    EXPECT_EQ(r.events[0].line_in, "Serial=L100000001EE    Denom=50 Month=7 Year=1993");
    EXPECT_EQ(r.events[1].message, import_msg::missing_fields); // no price: no denomination
    EXPECT_EQ(r.events[2].line_in, "Serial=C100000003EE    Denom=100 Month=12 Year=1985");
    EXPECT_EQ(r.skipped, 1);
    EXPECT_NE(r.message.find("Dates with dots read day first (01.07.1993: JUL 1993)."), std::string::npos);
}

} // namespace
} // namespace ee::exchange
