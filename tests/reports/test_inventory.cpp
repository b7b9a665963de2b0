// The inventory without a window: the maturity tests' bonds on their table, valued on the
// maturity tests' day. Each kind of bond's row, the filter, the sort, the totals and the text.

#include "reports/inventory.h"

#include "tests/support/maturity_fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ee::reports {
namespace {

using Col = InventoryColumn;

class InventoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::open_maturity_files(p));
        p.set_today(test::kMaturityToday);
        p.owners = test::owner_table({test::owner_named("Ann Miller"), test::owner_named("Bob Miller")});
    }

    static std::string cell(const InventoryRow &r, Col c) { return r.text[static_cast<std::size_t>(c)]; }
    static std::vector<std::string> serials(const Inventory &inv)
    {
        std::vector<std::string> out;
        for (int i = 0; i < static_cast<int>(inv.shown().size()); ++i)
            out.push_back(cell(inv.shown_row(i), Col::Serial));
        return out;
    }

    test::TempDir tmp{"eevault-inventory-"};
    Program p{tmp.path()};
};

TEST_F(InventoryTest, EveryLiveBondWithItsValueNotesAndOwner)
{
    const Inventory inv = Inventory::build(p);
    // Nine live bonds in file order; the deleted one is left out.
    EXPECT_EQ(serials(inv), (std::vector<std::string>{"L100000001EE", "C100000002EE", "C100000003EE",
                                                      "R100000004EE", "S100000005EE", "V100000007EE",
                                                      "L100000008EE", "N100000009EE", "X100000010EE"}));
    const InventoryRow &stopped = inv.shown_row(0);
    EXPECT_EQ(stopped.bond_index, 0);
    EXPECT_EQ(cell(stopped, Col::Series), "EE");
    EXPECT_EQ(cell(stopped, Col::Denomination), "$50");
    EXPECT_EQ(cell(stopped, Col::Issue), "MAR 1985");
    EXPECT_EQ(cell(stopped, Col::Value), "$59.53"); // as the main window's value line
    EXPECT_EQ(cell(stopped, Col::Interest), "$34.53");
    EXPECT_EQ(cell(stopped, Col::FinalMaturity), "MAR 2015");
    EXPECT_EQ(cell(stopped, Col::Notes), "stopped earning");
    EXPECT_EQ(cell(stopped, Col::NextAccrual), "-");
    EXPECT_EQ(cell(stopped, Col::Owner), "Ann Miller"); // code 00
    // No value in the table; sold; after the table with no rate.
    EXPECT_EQ(cell(inv.shown_row(3), Col::Value), "No Value");
    EXPECT_EQ(cell(inv.shown_row(4), Col::Notes), "sold APR 2000");
    EXPECT_EQ(cell(inv.shown_row(4), Col::Value), "");
    EXPECT_EQ(cell(inv.shown_row(7), Col::Value), "No Table");
    // A fixed-rate bond still earning: valued by its rate, rising next month or so.
    EXPECT_EQ(cell(inv.shown_row(6), Col::Notes), "");
    EXPECT_NE(cell(inv.shown_row(6), Col::NextAccrual), "-");
    EXPECT_NE(cell(inv.shown_row(6), Col::Yield), "-");
}

TEST_F(InventoryTest, FilterSortAndTotals)
{
    Inventory inv = Inventory::build(p);
    const InventoryTotals all = inv.totals();
    EXPECT_EQ(all.bonds, 9);
    EXPECT_EQ(all.valued, 6); // not the sold one, nor No Value and No Table
    EXPECT_EQ(all.text.rfind("9 bonds shown  Value $", 0), 0u) << all.text;

    // By serial, owner or note, in any letter case.
    inv.filter("c1000");
    EXPECT_EQ(serials(inv), (std::vector<std::string>{"C100000002EE", "C100000003EE"}));
    inv.filter("STOPPED EARNING");
    EXPECT_EQ(serials(inv), (std::vector<std::string>{"L100000001EE", "C100000002EE", "V100000007EE"}));
    const InventoryTotals stopped = inv.totals();
    EXPECT_EQ(stopped.bonds, 3);
    EXPECT_LT(stopped.value, all.value);
    inv.filter("nobody");
    EXPECT_TRUE(inv.shown().empty());
    EXPECT_EQ(inv.totals().text, "0 bonds shown  Value $0.00  Interest $0.00");

    // Sorted by value, the largest first; the filter keeps the order.
    inv.filter("");
    inv.sort(Col::Value, false);
    EXPECT_EQ(cell(inv.shown_row(0), Col::Serial), "V100000007EE"); // $5000 of 1985
    inv.filter("l1");
    EXPECT_EQ(serials(inv), (std::vector<std::string>{"L100000001EE", "L100000008EE"}));
    // By final maturity, the earliest first; bonds of one month in file order.
    inv.filter("");
    inv.sort(Col::FinalMaturity, true);
    EXPECT_EQ(serials(inv)[0], "L100000001EE");
    EXPECT_EQ(serials(inv)[1], "S100000005EE");
    EXPECT_EQ(serials(inv)[2], "V100000007EE");
    // Every column sorts, both ways, without losing a row.
    for (std::size_t c = 0; c < kInventoryColumns; ++c)
        for (bool up : {true, false}) {
            inv.sort(Col(c), up);
            EXPECT_EQ(inv.shown().size(), 9u) << Inventory::heading(Col(c));
        }
}

TEST_F(InventoryTest, TextForCopyAndCsv)
{
    p.owners = test::owner_table({test::owner_named("Miller, \"Ann\"")});
    Inventory inv = Inventory::build(p);
    inv.filter("L100000001");
    EXPECT_EQ(inv.text(false), "Serial\tSeries\tDenom\tIssued\tValue\tInterest\tYield %\tNext accrual\tFinal "
                               "maturity\tNotes\tOwner\r\n"
                               "L100000001EE\tEE\t$50\tMAR 1985\t$59.53\t$34.53\t" +
                                   cell(inv.shown_row(0), Col::Yield) +
                                   "\t-\tMAR 2015\tstopped earning\tMiller, \"Ann\"\r\n");
    const std::string csv = inv.text(true);
    EXPECT_EQ(csv.substr(csv.find("\r\n") + 2),
              "L100000001EE,EE,$50,MAR 1985,$59.53,$34.53," + cell(inv.shown_row(0), Col::Yield) +
                  ",-,MAR 2015,stopped earning,\"Miller, \"\"Ann\"\"\"\r\n");
    // The command line's column names.
    EXPECT_EQ(Inventory::column_named("final-maturity"), Col::FinalMaturity);
    EXPECT_EQ(Inventory::column_named("VALUE"), Col::Value);
    EXPECT_EQ(Inventory::column_named("yield"), Col::Yield);
    EXPECT_FALSE(Inventory::column_named("price"));
}

} // namespace
} // namespace ee::reports
