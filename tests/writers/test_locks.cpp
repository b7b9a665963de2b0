// One writer per file: a bond file is held by the window that opened it, and a second one is
// told and writes nothing; a killed holder blocks nobody; the shared files are written under
// their lock by one window at a time; and every writer sees when its file changed on disk
// since it read it, and reads it again rather than write over it.

#include "core/bond_append.h"
#include "core/file_io.h"
#include "core/program.h"
#include "core/text.h"
#include "exchange/import_run.h"
#include "main_window/maintenance.h"
#include "platform/testing/scripted_dialogs.h"
#include "tables/table_editor.h"
#include "tables/table_logic.h"
#include "tables/treasury_import.h"
#include "tests/support/bond_file_holder.h"
#include "tests/support/builders.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace ee {
namespace {

namespace fs = std::filesystem;
using test::bond_record;

class Locks : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::write_rate_table(dir.path());
        test::write_bond_file(dir / "FAMILY.BND", {bond_record("A100000001EE", 100, 1, 1990),
                                                   bond_record("A100000002EE", 50, 2, 1991)});
    }
    std::unique_ptr<Program> program()
    {
        auto p = std::make_unique<Program>(dir.path());
        p->set_today(Date{2025, 6, 15});
        EXPECT_TRUE(p->open_rate_table());
        return p;
    }
    Bond bond(const std::string &serial)
    {
        Bond b = test::make_bond(serial, 100, 3, 1995);
        return b;
    }
    test::TempDir dir{"eevault-locks-"};
};

TEST_F(Locks, ASecondWindowOnABondFileIsToldAndWritesNothing)
{
    auto first = program();
    ASSERT_TRUE(first->open_bond_file("FAMILY.BND"));
    auto second = program();
    Status st = second->open_bond_file("family.bnd");
    ASSERT_FALSE(st);
    EXPECT_EQ(st.cause(), Cause::Busy);
    EXPECT_EQ(st.message(), "FAMILY.BND is open in another EeVault window.");
    EXPECT_FALSE(second->bond_file_open());

    // Read-only it opens, and every writer refuses.
    ASSERT_TRUE(second->open_bond_file("FAMILY.BND", BondAccess::ReadOnly));
    EXPECT_TRUE(second->bond_file_read_only());
    EXPECT_EQ(second->bonds.size(), 2);
    const auto before = test::read_bytes(dir / "FAMILY.BND");
    AppendResult r = append_new_bond(*second, bond("B200000001EE"));
    EXPECT_FALSE(r.status);
    EXPECT_NE(r.status.message().find("FAMILY.BND is open read-only"), std::string::npos)
        << r.status.message();
    second->bonds.bond_current = 0;
    EXPECT_TRUE(maint::delete_bond(*second).write_failed);
    exchange::ImportRun run(*second);
    run.open_text("C300000001EE 100 JAN 1990\n", false);
    EXPECT_EQ(run.run(), exchange::ImportRun::Stop::Failed);
    EXPECT_EQ(test::read_bytes(dir / "FAMILY.BND"), before);
    EXPECT_EQ(second->bonds.size(), 2);

    // The holder goes on writing; once it closes, the file can be taken.
    EXPECT_TRUE(append_new_bond(*first, bond("B200000001EE")).status);
    first->close_bond_file();
    auto third = program();
    EXPECT_TRUE(third->open_bond_file("FAMILY.BND"));
    EXPECT_EQ(third->bonds.size(), 3);
}

TEST_F(Locks, AKilledHolderBlocksNobody)
{
    test::BondFileHolder holder(dir.path(), "FAMILY.BND");
    ASSERT_TRUE(holder.holds());
    auto p = program();
    EXPECT_EQ(p->open_bond_file("FAMILY.BND").cause(), Cause::Busy);
    holder.end();
    // The system dropped the lock with the process: nothing is left to clear.
    EXPECT_TRUE(p->open_bond_file("FAMILY.BND"));
    EXPECT_FALSE(p->bond_file_read_only());
}

TEST_F(Locks, AWriteToAFileChangedOnDiskLoadsItAgainAndWritesNothing)
{
    auto p = program();
    ASSERT_TRUE(p->open_bond_file("FAMILY.BND"));
    // Another program appends a record behind the window's back.
    {
        std::ofstream f(dir / "FAMILY.BND", std::ios::binary | std::ios::app);
        const BondBytes b = encode_bond_record(bond_record("X900000001EE", 200, 5, 1996));
        f.write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    const auto changed = test::read_bytes(dir / "FAMILY.BND");
    AppendResult r = append_new_bond(*p, bond("B200000001EE"));
    ASSERT_FALSE(r.status);
    EXPECT_EQ(r.status.cause(), Cause::Changed);
    EXPECT_EQ(r.status.message(),
              "FAMILY.BND was changed by another program since it was loaded: it has been "
              "loaded again, and nothing was written. Check the bonds and make the change "
              "again.");
    EXPECT_EQ(test::read_bytes(dir / "FAMILY.BND"), changed);
    ASSERT_EQ(p->bonds.size(), 3);
    EXPECT_EQ(p->bonds[2].serial, "X900000001EE   ");
    // Loaded again, the next write goes after the other program's record.
    ASSERT_TRUE(append_new_bond(*p, bond("B200000001EE")).status);
    EXPECT_EQ(p->bonds[3].record_no, 4);

    // A change of the shown bond, and a file put in its place, likewise.
    p->bonds.bond_current = 0;
    test::write_bond_file(dir / "OTHER.BND", {bond_record("Z1", 50, 1, 1985)});
    fs::rename(dir / "OTHER.BND", dir / "FAMILY.BND");
    maint::Entry e;
    e.serial = "A100000001EE";
    e.denom = 100;
    e.issue_month = 4;
    e.issue_year = 1990;
    maint::Outcome o = maint::change_bond(*p, e);
    EXPECT_TRUE(o.write_failed);
    EXPECT_TRUE(o.file_reloaded);
    ASSERT_EQ(p->bonds.size(), 1);
    EXPECT_EQ(trim_right(p->bonds[0].serial), "Z1");
    // The file now open is the new one, locked as the old one was.
    EXPECT_EQ(program()->open_bond_file("FAMILY.BND").cause(), Cause::Busy);
}

TEST_F(Locks, AWriterOfTheBondFileFromTheCommandLineIsRefusedWhileAWindowHoldsIt)
{
    auto window = program();
    ASSERT_TRUE(window->open_bond_file("FAMILY.BND"));
    auto cli = program();
    EXPECT_EQ(cli->open_bond_file("FAMILY.BND").message(), "FAMILY.BND is open in another EeVault window.");
    // A reader is not held back.
    EXPECT_TRUE(cli->open_bond_file("FAMILY.BND", BondAccess::ReadOnly));
}

TEST_F(Locks, TwoTableImportsAtOnceTakeTurns)
{
    const fs::path a = fs::path(EEVAULT_TREASURY_DIR) / "sb199309.asc";
    const fs::path rat = dir / kRateFileName;
    // A writer holds the table: an import waits for it, then goes in whole.
    auto held = lock_for_writing(rat);
    ASSERT_TRUE(held);
    EXPECT_EQ(lock_for_writing(rat, std::chrono::milliseconds(20)).message(),
              "eevault.rat is open in another EeVault window.");
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        *held = FileLock();
    });
    const auto start = std::chrono::steady_clock::now();
    Status st = import_treasury_values(a, rat);
    const auto waited = std::chrono::steady_clock::now() - start;
    later.join();
    EXPECT_TRUE(st) << st.message();
    EXPECT_GE(waited, std::chrono::milliseconds(100));
    auto p = program();
    EXPECT_EQ(p->period.period_start_year, 1993);
}

TEST_F(Locks, ATableChangedByAnotherWindowIsReadAgainBeforeItIsWritten)
{
    auto first = program();
    auto second = program();
    ASSERT_TRUE(first->write_rate_file([](RateFile &f) { return tables::write_period(f, 1995, 11); }));
    EXPECT_EQ(first->period.period_start_month, 11);

    platform::ScriptedDialogs dialogs;
    dialogs.auto_ok = true;
    tables::TableEditor e(*second, dialogs);
    e.show_year(1990);
    ASSERT_TRUE(e.start_update());
    tables::CellTexts cells = e.shown_cells();
    cells[0] = "     99.00";
    e.mark_dirty();
    const std::string before = test::read_text(dir / kRateFileName);
    EXPECT_FALSE(e.save(cells));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_NE(
        dialogs.messages()[0].text.find("eevault.rat was changed by another EeVault window since it was "
                                        "read: it has been read again, and nothing was written."),
        std::string::npos)
        << dialogs.messages()[0].text;
    EXPECT_EQ(test::read_text(dir / kRateFileName), before);
    EXPECT_EQ(second->period.period_start_month, 11); // the other window's period, read again
    EXPECT_EQ(e.mode(), tables::Mode::View);
}

TEST_F(Locks, OwnersSavedByAnotherWindowAreNeverOverwritten)
{
    auto first = program();
    auto second = program();
    ASSERT_TRUE(first->load_owners());
    ASSERT_TRUE(second->load_owners());
    OwnerTable t = test::owner_table({test::owner_named("Ann")});
    ASSERT_TRUE(first->save_owner_table(t));
    OwnerTable other = test::owner_table({test::owner_named("Bob")});
    Status st = second->save_owner_table(other);
    ASSERT_FALSE(st);
    EXPECT_EQ(st.cause(), Cause::Changed);
    EXPECT_NE(st.message().find("eevault.own was changed by another EeVault window"), std::string::npos);
    ASSERT_EQ(second->owners.owner_count(), 1);
    EXPECT_EQ(trim(second->owners.owner[0].name), "Ann");
    // Read again, its next save goes through.
    ASSERT_TRUE(second->save_owner_table(other));
    OwnerTable back;
    ASSERT_TRUE(load_owner_file(dir / kOwnerFileName, back));
    EXPECT_EQ(trim(back.owner[0].name), "Bob");
}

TEST_F(Locks, SettingsSavedByTwoWindowsKeepWhatEachChanged)
{
    auto options = program();
    auto backup = program();
    ASSERT_TRUE(options->load_settings());
    ASSERT_TRUE(backup->load_settings());
    ASSERT_TRUE(options->update_settings([](Settings &s) { s.printer_font_name = "Lucida"; }));
    ASSERT_TRUE(backup->update_settings([](Settings &s) { s.last_backup_date = 45000; }));
    Settings back;
    ASSERT_TRUE(load_settings(dir / kSettingsFileName, back));
    EXPECT_EQ(back.printer_font_name, "Lucida");
    EXPECT_EQ(back.last_backup_date, 45000);
    // The first window sees the backup date once it looks again.
    EXPECT_TRUE(options->refresh_changed_files().settings);
    EXPECT_EQ(options->settings.last_backup_date, 45000);
}

TEST_F(Locks, AReadOnlyWindowFollowsTheBondsTheHolderAdds)
{
    auto holder = program();
    ASSERT_TRUE(holder->open_bond_file("FAMILY.BND"));
    auto reader = program();
    ASSERT_TRUE(reader->open_bond_file("FAMILY.BND", BondAccess::ReadOnly));
    EXPECT_FALSE(reader->refresh_changed_files().any());
    ASSERT_TRUE(append_new_bond(*holder, bond("B200000001EE")).status);
    EXPECT_TRUE(reader->refresh_changed_files().bonds);
    EXPECT_EQ(reader->bonds.size(), 3);
}

} // namespace
} // namespace ee
