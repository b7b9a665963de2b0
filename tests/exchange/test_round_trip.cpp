// Every export interface, exported and read back: the bond lists (Custom, GBonds) by this
// program's import, the price files as the programs they are for read them (Quicken's
// symbol-price-date lines, KMyMoney's QIF price lines and its date guess, GnuCash's CSV
// columns), each price the value the bond has.

#include "exchange/export_form.h"
#include "exchange/export_writer.h"
#include "exchange/import_run.h"

#include "core/text.h"
#include "core/valuation.h"
#include "exchange_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace ee::exchange {
namespace {

using test::ExchangeDir;

// Bonds of every denomination over the years, one sold (never exported).
const std::vector<BondRecord> kBonds = {
    test::record("L100000001EE", 50, 1, 1985),        test::record("K100000002EE", 75, 6, 1988),
    test::record("C100000003EE", 100, 12, 1990),      test::record("R100000004EE", 200, 3, 1994),
    test::record("D100000005EE", 500, 7, 1995),       test::record("M100000006EE", 1000, 11, 1992),
    test::record("V100000007EE", 5000, 2, 1989),      test::record("X100000008EE", 10000, 9, 1993),
    test::record("S100000009EE", 100, 1, 1990, 60.0f)};

struct RoundTrip : ::testing::Test {
    RoundTrip() { d.open("FAMILY.BND", kBonds); }

    ExportContext context() const { return {true, d.p->today, d.p->period, d.dir.path(), "FAMILY.BND"}; }
    std::string exported(const ExportForm &f) const
    {
        auto t = export_text(f, ExportSource{d.p->bonds, value_tables(*d.p), true, "FAMILY"});
        EXPECT_TRUE(t) << t.message();
        return t ? t.value() : std::string();
    }
    // The bonds an import of the text adds to an empty bond file, as "serial denom month year".
    std::vector<std::string> imported(const std::string &text, InputKind kind)
    {
        ExchangeDir fresh;
        fresh.open("NEW.BND");
        ImportRun run(*fresh.p);
        EXPECT_TRUE(run.open_text(text, kind));
        run.nonstop_mode = true;
        EXPECT_EQ(run.run(), ImportRun::Stop::Finished);
        EXPECT_EQ(run.records_rejected, 0) << run.message();
        return bonds_of(fresh.p->bonds);
    }
    static std::vector<std::string> bonds_of(const BondList &l)
    {
        std::vector<std::string> out;
        for (int i = 0; i < l.size(); ++i)
            if (l[i].live_unsold())
                out.push_back(trim_right(l[i].serial) + " " + std::to_string(l[i].denom) + " " +
                              std::to_string(l[i].issue_month) + " " + std::to_string(l[i].issue_year));
        std::sort(out.begin(), out.end());
        return out;
    }
    // What each bond is worth in month k of the period, by serial, and per $50 by issue month.
    std::map<std::string, Cents> values(int k, bool per_issue_month) const
    {
        std::map<std::string, Cents> out;
        const ValueTables tables = value_tables(*d.p);
        const Valuer valuer(tables);
        for (int i = 0; i < d.p->bonds.size(); ++i) {
            const Bond &b = d.p->bonds[i];
            if (!b.live_unsold())
                continue;
            // Per issue month a price is that of a $50 bond of the month.
            Bond unit = b;
            if (per_issue_month)
                unit.denom = 50;
            const BondValue v = valuer.value({unit, d.p->period.month_at(k), ValueBasis::TableOrRate});
            EXPECT_TRUE(v.has_value());
            if (per_issue_month)
                out["EE" + std::to_string(b.issue_year) + two_digits(b.issue_month)] = v.value;
            else
                out[trim_right(b.serial)] = v.value;
        }
        return out;
    }
    static Cents cents(const std::string &text)
    {
        return static_cast<Cents>(std::llround(std::stod(text) * 100));
    }

    ExchangeDir d;
};

TEST_F(RoundTrip, CustomFilesOfTheBondFieldsImportAsTheBonds)
{
    const std::vector<std::string> want = bonds_of(d.p->bonds);
    ASSERT_EQ(want.size(), 8u);
    const std::vector<std::vector<int>> orders = {{kSerial, kIssueMonth, kDenomination},
                                                  {kDenomination, kIssueMonth, kSerial},
                                                  {kIssueMonth, kSerial, kDenomination}};
    for (Delimiter delim : {Delimiter::Spaces, Delimiter::Tabs, Delimiter::Commas}) {
        for (const auto &fields : orders) {
            ExportForm f = fresh_export_form(context());
            for (int field : fields)
                select_field(f, field, true);
            f.delimiter = delim;
            const std::string text = exported(f);
            SCOPED_TRACE(text.substr(0, text.find('\r')));
            EXPECT_EQ(imported(text, InputKind::Ascii), want);
        }
    }
}

TEST_F(RoundTrip, AGBondsInventoryImportsAsTheBonds)
{
    ExportForm f = fresh_export_form(context());
    choose_interface(f, kGBonds, context());
    EXPECT_EQ(f.file_name, (d.dir / "FAMILY.gbonds").string());
    const std::string text = exported(f);
    EXPECT_EQ(imported(text, InputKind::GBonds), bonds_of(d.p->bonds));
}

TEST_F(RoundTrip, PriceFilesGiveEachBondItsValue)
{
    int k = 0; // the month box of today, 15 June 2025, which the interfaces check
    while (k < 5 && d.p->period.month_at(k).month != 6)
        ++k;
    const YearMonth month = d.p->period.month_at(k);
    ASSERT_EQ(month.month, 6);
    for (bool by_serial : {true, false}) {
        SCOPED_TRACE(by_serial ? "keyed by serial" : "keyed by issue month");
        const std::map<std::string, Cents> want = values(k, !by_serial);

        // Quicken: symbol, price and date, two blanks apart.
        ExportForm f = fresh_export_form(context());
        choose_interface(f, kQuickenStandard, context());
        ASSERT_TRUE(f.month[static_cast<std::size_t>(k)]);
        set_symbol(f, !by_serial);
        std::map<std::string, Cents> got;
        std::istringstream quicken(exported(f));
        for (std::string line; std::getline(quicken, line);) {
            std::istringstream fields(line);
            std::string symbol, price, date;
            fields >> symbol >> price >> date;
            got[symbol] = cents(price);
            EXPECT_EQ(date, f.date_text);
        }
        EXPECT_EQ(got, want);

        // KMyMoney: "symbol",price,"date" lines between the header and the carets, every date
        // telling its order (a part over 12 that is no year), four-digit years.
        choose_interface(f, kQifPrices, context());
        set_symbol(f, !by_serial);
        got.clear();
        std::istringstream qif(exported(f));
        std::string line;
        ASSERT_TRUE(std::getline(qif, line));
        EXPECT_EQ(line, "!Type:Prices\r");
        while (std::getline(qif, line)) {
            if (line == "^\r")
                continue;
            const std::size_t q1 = line.find('"', 1), comma = line.find(',', q1 + 2);
            ASSERT_EQ(line[0], '"');
            got[line.substr(1, q1 - 1)] = cents(line.substr(q1 + 2, comma - q1 - 2));
            const std::string date = line.substr(comma + 2, line.size() - comma - 4);
            EXPECT_EQ(date, two_digits(month.month) + "/15/" + std::to_string(month.year));
        }
        EXPECT_EQ(got, want);

        // GnuCash: a heading to skip, then date, amount, symbol, namespace and currency.
        choose_interface(f, kCsvPrices, context());
        set_symbol(f, !by_serial);
        got.clear();
        std::istringstream csv(exported(f));
        ASSERT_TRUE(std::getline(csv, line));
        EXPECT_EQ(line, "date,amount,symbol,namespace,currency\r");
        while (std::getline(csv, line)) {
            std::vector<std::string> cols;
            std::istringstream row(line.substr(0, line.size() - 1));
            for (std::string c; std::getline(row, c, ',');)
                cols.push_back(c);
            ASSERT_EQ(cols.size(), 5u) << line;
            EXPECT_EQ(cols[0], std::to_string(month.year) + "-" + two_digits(month.month) + "-01");
            EXPECT_EQ(cols[3], "FUND");
            EXPECT_EQ(cols[4], "USD");
            got[cols[2]] = cents(cols[1]);
        }
        EXPECT_EQ(got, want);
    }
}

} // namespace
} // namespace ee::exchange
