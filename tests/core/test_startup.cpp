// The start-up sequence on a real program directory: what it loads, creates and reports,
// for the window (which goes on past a damaged settings or owner file) and for a command
// line (which stops at the first failure).

#include "core/startup.h"

#include "core/owners.h"
#include "core/settings.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

using namespace ee;
using namespace ee::startup;
namespace fs = std::filesystem;

namespace {

class Startup : public ::testing::Test {
protected:
    void with_table() { fs::copy_file(fs::path(EEVAULT_SAMPLE_DIR) / kRateFileName, dir / kRateFileName); }
    Outcome run_with(Needs needs = {}, OnFailure on_failure = OnFailure::GoOn)
    {
        return run(program, {true, Date{2026, 3, 1}, needs, on_failure});
    }
    bool exists(const char *name) const { return fs::exists(dir / name); }

    test::TempDir tmp{"eevault-startup-"};
    fs::path dir = tmp.path();
    Program program{dir};
};

} // namespace

TEST_F(Startup, LoadsEverythingAndCreatesTheMissingFiles)
{
    with_table();
    Outcome o = run_with();
    EXPECT_EQ(o.table.status, StepStatus::Loaded);
    EXPECT_EQ(o.settings.status, StepStatus::Loaded);
    EXPECT_EQ(o.owners.status, StepStatus::Loaded);
    EXPECT_TRUE(o.messages.empty());
    EXPECT_FALSE(o.must_end);
    EXPECT_FALSE(o.open_default_file);
    EXPECT_EQ(o.first_failure(), nullptr);
    EXPECT_TRUE(program.rate_file);
    EXPECT_TRUE(program.printer_available);
    EXPECT_EQ(program.last_offered_year, 2027);
    EXPECT_EQ(program.today_day_number, day_number(Date{2026, 3, 1}));
    EXPECT_EQ(test::read_bytes(dir / kOwnerFileName), (test::Bytes{0, 0}));
    EXPECT_TRUE(exists(kSettingsFileName));
}

TEST_F(Startup, AMissingTableEndsTheProgramBeforeAnyFileIsMade)
{
    for (OnFailure on_failure : {OnFailure::GoOn, OnFailure::Stop}) {
        Outcome o = run_with({}, on_failure);
        EXPECT_EQ(o.table.status, StepStatus::Missing);
        EXPECT_EQ(o.first_failure(), &o.table);
        // The command line words it as the file layer does; the window shows its own text.
        EXPECT_NE(o.table.detail.message().find(kRateFileName), std::string::npos);
        ASSERT_EQ(o.messages.size(), 1u);
        EXPECT_EQ(o.messages[0].title, "EEVAULT");
        EXPECT_EQ(o.messages[0].severity, Severity::Stop);
        EXPECT_EQ(o.messages[0].text, missing_table_message(dir));
        EXPECT_NE(o.messages[0].text.find(dir.string() + "/EEVAULT.RAT\n\n"), std::string::npos);
        EXPECT_TRUE(o.must_end);
        EXPECT_EQ(o.settings.status, StepStatus::NotRun);
        EXPECT_EQ(o.owners.status, StepStatus::NotRun);
        EXPECT_FALSE(exists(kOwnerFileName));
        EXPECT_FALSE(exists(kSettingsFileName));
    }
}

TEST_F(Startup, ADamagedTableEndsTheProgramWithItsReason)
{
    test::write_bytes(dir / kRateFileName, {1, 2, 3, 4, 5});
    Outcome o = run_with();
    EXPECT_EQ(o.table.status, StepStatus::Damaged);
    ASSERT_EQ(o.messages.size(), 1u);
    EXPECT_FALSE(o.table.detail.message().empty());
    EXPECT_EQ(o.messages[0].text, o.table.detail.message());
    EXPECT_TRUE(o.must_end);
    EXPECT_FALSE(program.rate_file);
    EXPECT_FALSE(exists(kOwnerFileName));
}

// Only a table that is not there "cannot be located": what stands at its name otherwise is
// told as what it is.
TEST_F(Startup, WhatStandsWhereTheTableBelongsIsToldAsWhatItIs)
{
    struct Case {
        const char *what;
        void (*make)(const fs::path &);
        const char *told;
    } cases[] = {
        {"pipe", [](const fs::path &p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "it is a named pipe (FIFO), not a file."},
        {"directory", [](const fs::path &p) { fs::create_directory(p); }, "it is a directory, not a file."},
        {"loop", [](const fs::path &p) { fs::create_symlink(p.filename(), p); }, "its symbolic links form a loop."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.make(dir / kRateFileName);
        Outcome o = run_with();
        EXPECT_EQ(o.table.status, StepStatus::Damaged);
        ASSERT_EQ(o.messages.size(), 1u);
        EXPECT_NE(o.messages[0].text.find(c.told), std::string::npos) << o.messages[0].text;
        EXPECT_TRUE(o.must_end);
        fs::remove(dir / kRateFileName);
    }
}

TEST_F(Startup, ADamagedSettingsFileIsReportedThenTheWindowGoesOnAndTheCommandLineStops)
{
    with_table();
    test::write_bytes(dir / kSettingsFileName, {1, 2, 3});
    program.settings.sort_sequence = 2;
    Outcome o = run_with();
    EXPECT_EQ(o.settings.status, StepStatus::Damaged);
    EXPECT_EQ(program.settings.sort_sequence, default_settings().sort_sequence);
    ASSERT_EQ(o.messages.size(), 1u);
    EXPECT_EQ(o.messages[0].text, o.settings.detail.message());
    EXPECT_FALSE(o.must_end);
    EXPECT_EQ(o.owners.status, StepStatus::Loaded);
    EXPECT_EQ(o.first_failure(), &o.settings);
    // The file is left as it was for the user to look at.
    EXPECT_EQ(test::read_bytes(dir / kSettingsFileName), (test::Bytes{1, 2, 3}));

    fs::remove(dir / kOwnerFileName);
    o = run_with({}, OnFailure::Stop);
    EXPECT_EQ(o.settings.status, StepStatus::Damaged);
    EXPECT_TRUE(o.must_end);
    EXPECT_EQ(o.owners.status, StepStatus::NotRun);
    EXPECT_FALSE(exists(kOwnerFileName));
}

TEST_F(Startup, ADamagedOwnerFileLeavesNoOwners)
{
    with_table();
    test::write_bytes(dir / kOwnerFileName, {5, 0, 'x'});
    program.owners.owner.assign(2, Owner{});
    Outcome o = run_with();
    EXPECT_EQ(o.owners.status, StepStatus::Damaged);
    EXPECT_EQ(program.owners.owner_count(), 0);
    ASSERT_EQ(o.messages.size(), 1u);
    EXPECT_FALSE(o.must_end);
}

TEST_F(Startup, OnlyTheNeededFilesAreLoaded)
{
    Outcome o = run_with({.table = false, .settings = true, .owners = false}, OnFailure::Stop);
    EXPECT_EQ(o.table.status, StepStatus::NotRun);
    EXPECT_FALSE(program.rate_file);
    EXPECT_EQ(o.settings.status, StepStatus::Loaded);
    EXPECT_EQ(o.owners.status, StepStatus::NotRun);
    EXPECT_FALSE(exists(kOwnerFileName));
    EXPECT_FALSE(o.must_end);
}

TEST_F(Startup, ADefaultBondFileIsOpenedWhenTheSettingsNameOne)
{
    with_table();
    for (auto [name, opened] : {std::pair{"FAMILY.BND  ", true}, std::pair{"     ", false}}) {
        Settings s = default_settings();
        s.default_bond_file = name;
        ASSERT_TRUE(save_settings(dir / kSettingsFileName, s));
        EXPECT_EQ(run_with().open_default_file, opened) << '"' << name << '"';
    }
}

// eevault.rts: read over the shipped rates when asked for; a malformed file is reported
// with its line, the shipped rates take its place and the file stays as it is.
TEST_F(Startup, TheFixedRatesFileIsReadOverTheShippedRates)
{
    with_table();
    const IssuePeriod future{2031, 5};
    test::write_text(dir / kFixedRatesFileName, "2031-05\t2.70\r\n");
    Needs all;
    all.rates = true;
    Outcome o = run_with(all);
    EXPECT_EQ(o.rates.status, StepStatus::Loaded);
    EXPECT_TRUE(o.messages.empty());
    ASSERT_NE(program.fixed_rates.find(future), nullptr);
    EXPECT_EQ(program.fixed_rates.find(future)->rate, 270);
    EXPECT_NE(program.fixed_rates.find(kFirstFixedRatePeriod), nullptr); // the shipped ones stay

    const std::string bad = "2031-05\t2.70\r\n2031-11\t-1\r\n";
    test::write_text(dir / kFixedRatesFileName, bad);
    o = run_with(all);
    EXPECT_EQ(o.rates.status, StepStatus::Damaged);
    EXPECT_EQ(o.first_failure(), &o.rates);
    EXPECT_FALSE(o.must_end);
    ASSERT_EQ(o.messages.size(), 1u);
    EXPECT_EQ(o.messages[0].severity, Severity::Stop);
    EXPECT_EQ(o.messages[0].text, bad_rates_message(o.rates.detail.message()));
    EXPECT_NE(o.messages[0].text.find("line 2"), std::string::npos);
    EXPECT_EQ(program.fixed_rates.find(future), nullptr);
    EXPECT_EQ(program.fixed_rates.all(), shipped_fixed_rates().all());
    EXPECT_EQ(test::read_text(dir / kFixedRatesFileName), bad);

    // Not asked for (a command that does not value by the rates): not read at all.
    o = run_with();
    EXPECT_EQ(o.rates.status, StepStatus::NotRun);
    EXPECT_TRUE(o.messages.empty());
    EXPECT_FALSE(o.must_end);
}

// The table of another series: read when it is there, told and left empty when damaged, and
// a series without its file has no table; the program goes on with the others.
TEST_F(Startup, TheOtherSeriesTablesAreReadBesideTheTable)
{
    with_table();
    fs::copy_file(fs::path(EEVAULT_SAMPLE_DIR) / kRateFileName, dir / "EEVAULTI.RAT"); // any letter case
    test::write_bytes(dir / kSeriesETableFileName, {1, 2, 3});
    Outcome o = run_with();
    EXPECT_EQ(o.table.status, StepStatus::Loaded);
    EXPECT_EQ(o.series_tables.status, StepStatus::Damaged);
    ASSERT_EQ(o.messages.size(), 1u);
    EXPECT_NE(o.messages[0].text.find("The Series E redemption table"), std::string::npos)
        << o.messages[0].text;
    EXPECT_FALSE(o.must_end);
    EXPECT_EQ(o.settings.status, StepStatus::Loaded);
    const auto &i = program.series_tables[static_cast<std::size_t>(Series::I)];
    EXPECT_EQ(i.table.first_year, 1998);
    EXPECT_GT(i.table.rate_year_count, 0);
    EXPECT_EQ(program.series_tables[static_cast<std::size_t>(Series::E)].table.rate_year_count, 0);
    EXPECT_EQ(program.series_tables[static_cast<std::size_t>(Series::SN)].table.rate_year_count, 0);

    o = run_with({}, OnFailure::Stop);
    EXPECT_TRUE(o.must_end);
    EXPECT_EQ(o.first_failure(), &o.series_tables);
}
