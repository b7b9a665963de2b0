// The checks "&Assign Owners" and "&Backup" make before their windows open, in order.

#include "main_window/menu_checks.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace ee;

// The two refusals are asked on one Program as its state moves forward, so the expected texts also
// fix the order of the checks. A refusal is the message to show; nullopt means the window may
// open.
TEST(MenuChecks, AssignOwnersWantsOwnerInformationAFileAndABond)
{
    test::TempDir d("eevault-menu-");
    BondRecord r;
    r.serial_number = "A1";
    r.denomination = 100;
    r.issue_month = 1;
    r.issue_year = 1990;
    BondBytes b = encode_bond_record(r);
    test::write_bytes(d / "ONE.BND", test::Bytes(b.begin(), b.end()));
    test::write_bytes(d / "NONE.BND", {});

    Program p(d.path());
    // Owner information is off and no file is open, yet the first message wins, so that setting is
    // tested before the file.
    p.settings.owner_info = 0;
    EXPECT_EQ(menu::assign_owners_refusal(p), "You must activate Owner Information on the User Options panel "
                                              "before requesting this function.");
    p.settings.owner_info = 1;
    EXPECT_EQ(menu::assign_owners_refusal(p), "Open bond file before requesting this function.");
    EXPECT_EQ(menu::backup_refusal(p), std::nullopt);
    // NONE.BND has zero bytes: it opens, but holds no bonds.
    ASSERT_TRUE(p.open_bond_file("NONE.BND"));
    EXPECT_EQ(menu::assign_owners_refusal(p), "No bonds on this file.  Assign owners not available.");
    EXPECT_EQ(menu::backup_refusal(p), "Close open bond file before backup");
    ASSERT_TRUE(p.open_bond_file("ONE.BND"));
    EXPECT_EQ(menu::assign_owners_refusal(p), std::nullopt);
}
