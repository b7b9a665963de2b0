// Every writer when the disk fails it: the n-th write or sync fails (No space left on
// device, Input/output error). Each tells the failure with the system's reason, claims
// nothing it did not do, and leaves its file readable with every earlier record intact.

#include "core/bond_append.h"
#include "core/program.h"
#include "core/text.h"
#include "exchange/backup.h"
#include "exchange/export_settings.h"
#include "exchange/import_run.h"
#include "main_window/maintenance.h"
#include "options/owner_assignment.h"
#include "tables/fixed_rates_edit.h"
#include "tables/table_logic.h"
#include "tables/treasury_import.h"
#include "tests/support/builders.h"
#include "tests/support/faulty_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>

namespace ee {
namespace {

namespace fs = std::filesystem;
using test::bond_record;
using test::FileOp;

// The program directory every writer works in: a table, settings, owners and a bond file of
// three bonds, the second sold.
struct Dir {
    Dir()
    {
        test::write_rate_table(dir.path());
        test::write_settings_file(dir / kSettingsFileName, default_settings());
        test::write_owner_file(dir / kOwnerFileName, {test::owner_named("Ann"), test::owner_named("Bob")});
        test::write_bond_file(dir / "FAMILY.BND",
                              {bond_record("A100000001EE", 100, 1, 1990),
                               test::sold_for(bond_record("A100000002EE", 50, 2, 1991), 3, 1995, 3500),
                               bond_record("A100000003EE", 500, 3, 1992)});
        write_text(dir / "eevault.rts", "2019-05\t0.10\r\n");
        p.set_today(Date{1995, 6, 15});
        EXPECT_TRUE(p.open_rate_table());
        EXPECT_TRUE(p.load_settings());
        EXPECT_TRUE(p.load_owners());
        p.wrap_files = test::faulty_files(plan);
        EXPECT_TRUE(p.open_bond_file("FAMILY.BND"));
    }
    static void write_text(const fs::path &f, const std::string &t) { test::write_text(f, t); }
    std::string bytes(const std::string &name) const { return test::read_text(dir / name); }

    test::TempDir dir{"eevault-fail-"};
    test::Faults plan;
    Program p{dir.path()};
};

maint::Entry entry_of(const Bond &b)
{
    maint::Entry e;
    e.serial = trim_right(b.serial);
    e.denom = b.denom;
    e.issue_month = b.issue_month;
    e.issue_year = b.issue_year;
    return e;
}

Status status_of(const maint::Outcome &o)
{
    return o.done ? Status::ok() : Status::fail(o.message);
}

// A writer: what it writes, run once; the files it may touch.
struct Writer {
    const char *name;
    std::function<Status(Dir &)> write;
    // The files whose bytes must be as before (a replacement that failed), or none when the
    // writer writes in place (the bond file, the table) and is checked by its records.
    std::vector<std::string> unchanged;
    bool several_writes = false;             // writes more than once, so a later write can fail
    bool list_kept = false;                  // the bond list must stay as it was
    std::function<void(Dir &)> prepare = {}; // what must be there before the write
};

const Bond &bond(Dir &d, int i)
{
    return d.p.bonds[i];
}

std::vector<Writer> writers()
{
    return {
        {"add",
         [](Dir &d) {
             int last = -1;
             maint::Entry e = entry_of(test::make_bond("N400000001EE", 100, 4, 1993));
             return status_of(maint::add_bond(d.p, e, last));
         },
         {},
         false,
         true},
        {"change",
         [](Dir &d) {
             d.p.bonds.bond_current = 0;
             maint::Entry e = entry_of(bond(d, 0));
             e.issue_month = 7;
             return status_of(maint::change_bond(d.p, e));
         },
         {},
         false,
         true},
        {"delete",
         [](Dir &d) {
             d.p.bonds.bond_current = 2;
             return status_of(maint::delete_bond(d.p));
         },
         {},
         false,
         true},
        {"sell",
         [](Dir &d) {
             d.p.bonds.bond_current = 0;
             maint::Entry e = entry_of(bond(d, 0));
             e.sell_month = "5";
             e.sell_year = "1995";
             e.sell_price = "60";
             return status_of(maint::sell_bond(d.p, e));
         },
         {},
         false,
         true},
        {"owner assignment",
         [](Dir &d) {
             return options::save_owner_codes(d.p.bonds, *d.p.bond_file, d.p.owners, {{0, "Bob"}, {2, "Bob"}})
                 .status;
         },
         {},
         true},
        {"import",
         [](Dir &d) {
             exchange::ImportRun run(d.p);
             run.open_text("N500000001EE 100 JAN 1990\nN500000002EE 100 FEB 1990\n", false);
             run.nonstop_mode = true;
             auto stop = run.run();
             // Only bonds on the disk are counted as added.
             BondList back;
             auto f = BondFile::open(d.dir / "FAMILY.BND", BondAccess::ReadOnly);
             EXPECT_TRUE(f && load_bond_file(**f, back));
             EXPECT_LE(3 + run.records_added, back.size());
             return stop == exchange::ImportRun::Stop::Finished ? Status::ok() : Status::fail(run.message());
         },
         {},
         true},
        {"settings",
         [](Dir &d) { return d.p.update_settings([](Settings &s) { s.printer_font_size = 12; }); },
         {kSettingsFileName}},
        {"owners",
         [](Dir &d) {
             OwnerTable t = d.p.owners;
             t.owner.insert(t.owner.end() - 1, test::owner_named("Cy"));
             return d.p.save_owner_table(t);
         },
         {kOwnerFileName}},
        {"export settings",
         [](Dir &d) {
             exchange::ExportSettings s;
             s.file_name = "EEVAULT.EXP";
             ReplaceOptions opt;
             opt.wrap = d.p.wrap_files;
             return exchange::save_export_settings(d.dir / "eevault.us1", s, opt);
         },
         {"eevault.us1"}},
        {"fixed rates",
         [](Dir &d) {
             FixedRatesEdit edit(d.dir.path(), 2026);
             edit.wrap = d.p.wrap_files;
             EXPECT_FALSE(edit.add("2020", 5, "0.10", ""));
             return edit.save();
         },
         {"eevault.rts"}},
        {"table year",
         [](Dir &d) {
             tables::CellTexts cells = tables::year_cells(d.p.rate, 10);
             cells[30] = "     77.00";
             return d.p.write_rate_file([&](RateFile &f) {
                 auto at = tables::rewrite_position(f, d.p.rate, 1990);
                 if (!at)
                     return at.status();
                 return tables::write_year_records(f, *at, tables::year_records(1990, cells));
             });
         },
         {},
         true},
        {"table import",
         [](Dir &d) {
             return import_treasury_values(fs::path(EEVAULT_TREASURY_DIR) / "sb200203.asc",
                                           d.dir / kRateFileName, nullptr, d.p.wrap_files);
         },
         {kRateFileName}},
        {"backup copy",
         [](Dir &d) {
             return exchange::copy_through_temp(d.dir / "FAMILY.BND", d.dir / "dest" / "FAMILY.BND",
                                                d.p.wrap_files);
         },
         {"dest/FAMILY.BND"},
         false,
         false,
         [](Dir &d) {
             fs::create_directory(d.dir / "dest");
             Dir::write_text(d.dir / "dest" / "FAMILY.BND", "an older copy");
         }},
    };
}

struct FailurePoint {
    FileOp op;
    int n;
    int err;
};

using Case = std::tuple<std::size_t, FailurePoint>;

// The first write failing with a full disk, the second with a failing one where there is a
// second, and the sync failing.
std::vector<Case> cases()
{
    std::vector<Case> out;
    const auto all = writers();
    for (std::size_t i = 0; i < all.size(); ++i) {
        out.push_back({i, {FileOp::Write, 1, ENOSPC}});
        if (all[i].several_writes)
            out.push_back({i, {FileOp::Write, 2, EIO}});
        out.push_back({i, {FileOp::Sync, 1, EIO}});
    }
    return out;
}

class WriteFailures : public ::testing::TestWithParam<Case> {};

TEST_P(WriteFailures, AreToldAndClaimNothingAndLeaveTheFileWhole)
{
    const Writer w = writers()[std::get<0>(GetParam())];
    const FailurePoint f = std::get<1>(GetParam());
    Dir d;
    if (w.prepare)
        w.prepare(d);
    // Each file's bytes, or none when it is not there.
    std::map<std::string, std::optional<std::string>> before;
    for (const std::string &name : w.unchanged)
        before[name] = fs::exists(d.dir / name) ? std::optional(d.bytes(name)) : std::nullopt;
    const Settings settings_before = d.p.settings;
    const int owners_before = d.p.owners.owner_count();
    const std::string bonds_before = d.bytes("FAMILY.BND");
    const RateTable table_before = d.p.rate;
    const std::vector<Bond> list_before = d.p.bonds.all();

    d.plan.fail_once(f.op, f.n, f.err);
    const Status st = w.write(d);
    ASSERT_GE(d.plan.calls(f.op), f.n) << w.name << " never got to the failing call";
    ASSERT_FALSE(st) << w.name << " reported success";
    EXPECT_NE(st.message().find(std::strerror(f.err)), std::string::npos) << w.name << ": " << st.message();

    // Replacements: the old file whole, no temporary file left.
    for (const auto &[name, bytes] : before) {
        if (bytes)
            EXPECT_EQ(d.bytes(name), *bytes) << w.name << " changed " << name;
        else
            EXPECT_FALSE(fs::exists(d.dir / name)) << w.name << " left " << name;
    }
    for (const fs::path &folder : {d.dir.path(), d.dir / "dest"}) {
        if (!fs::exists(folder))
            continue;
        for (const auto &e : fs::directory_iterator(folder))
            EXPECT_FALSE(is_temp_name(e.path().filename().string())) << e.path();
    }
    // Nothing taken in memory that the file may not hold.
    if (std::string(w.name) == "settings") {
        EXPECT_EQ(d.p.settings.printer_font_size, settings_before.printer_font_size);
    }
    if (std::string(w.name) == "owners") {
        EXPECT_EQ(d.p.owners.owner_count(), owners_before);
    }
    if (w.list_kept) {
        ASSERT_EQ(d.p.bonds.size(), 3) << w.name;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(encode_bond_record(record_of(d.p.bonds[i])),
                      encode_bond_record(record_of(list_before[i])))
                << w.name << ": bond " << i << " in memory";
    }

    // Every file readable, every record the writer did not write as it was.
    Program again(d.dir.path());
    ASSERT_TRUE(again.open_rate_table());
    ASSERT_TRUE(again.load_settings());
    ASSERT_TRUE(again.load_owners());
    ASSERT_TRUE(again.load_fixed_rates());
    d.p.close_bond_file();
    ASSERT_TRUE(again.open_bond_file("FAMILY.BND", BondAccess::ReadOnly));
    const std::string bonds_after = d.bytes("FAMILY.BND");
    ASSERT_GE(bonds_after.size(), bonds_before.size());
    // Records 2 (and 3, but for the writers of it) are as before.
    EXPECT_EQ(bonds_after.substr(49, 49), bonds_before.substr(49, 49)) << w.name;
    for (int y = 0; y < table_before.rate_year_count; ++y) {
        if (y == 10)
            continue;
        for (int c = 0; c < kTableColumns; ++c)
            ASSERT_EQ(again.rate.rate_table(y, c), table_before.rate_table(y, c)) << w.name;
    }
}

std::string case_name(const ::testing::TestParamInfo<Case> &info)
{
    std::string s = writers()[std::get<0>(info.param)].name;
    const FailurePoint f = std::get<1>(info.param);
    s += f.op == FileOp::Write ? "_write" : "_sync";
    s += std::to_string(f.n) + (f.err == ENOSPC ? "_ENOSPC" : "_EIO");
    for (char &c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, WriteFailures, ::testing::ValuesIn(cases()), case_name);

} // namespace
} // namespace ee
