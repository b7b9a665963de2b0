// Every reader of the program's files, the core ones and the Treasury import, reads no more
// than its layout can hold, refuses what is not a file by its type without waiting on it,
// and names what it refuses with its control characters escaped.

#include "core/file_io.h"
#include "core/fixed_rates.h"
#include "core/owners.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/text.h"
#include "tables/treasury_import.h"

#include "tests/support/builders.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <span>
#include <string>
#include <sys/stat.h>

using namespace ee;
using ee::test::TempDir;

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kGiB = std::uintmax_t{1} << 30;

// One reader of the program: the file name it reads in the program directory and the call
// that reads it the way the program does.
struct Reader {
    const char *name;
    const char *file;
    std::function<Status(const fs::path &dir)> read;
};

const Reader kReaders[] = {
    {"settings", "eevault.usr", [](const fs::path &d) { return Program(d).load_settings(); }},
    {"owners", "eevault.own", [](const fs::path &d) { return Program(d).load_owners(); }},
    {"table", "eevault.rat", [](const fs::path &d) { return Program(d).open_rate_table(); }},
    {"bond file", "FAMILY.BND", [](const fs::path &d) { return Program(d).open_bond_file("FAMILY.BND"); }},
    {"Treasury file", "sb.asc",
     [](const fs::path &d) { return import_treasury_values(d / "sb.asc", d / "eevault.rat"); }},
    {"rates file", "eevault.rts", [](const fs::path &d) { return load_fixed_rates(d).status(); }},
};

struct Kind {
    const char *name;
    std::function<void(const fs::path &)> make;
    std::string message; // after "Cannot open <path>: "
};

const Kind kKinds[] = {
    {"FIFO", [](const fs::path &p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
     "it is a named pipe (FIFO), not a file."},
    {"directory", [](const fs::path &p) { fs::create_directory(p); }, "it is a directory, not a file."},
    {"device", [](const fs::path &p) { fs::create_symlink("/dev/null", p); }, "it is a device, not a file."},
    {"symlink loop",
     [](const fs::path &p) {
         fs::create_symlink(p.filename().string() + ".2", p);
         fs::create_symlink(p.filename(), p.string() + ".2");
     },
     "its symbolic links form a loop."},
};

// A pipe nobody writes to would block a reader that opened it plainly; the test would then
// hang rather than fail, which ctest reports as a timeout.
TEST(BoundedReaders, WhatIsNotAFileIsRefusedByItsTypeWithoutWaiting)
{
    for (const Reader &r : kReaders) {
        for (const Kind &k : kKinds) {
            SCOPED_TRACE(std::string(r.name) + " on a " + k.name);
            TempDir dir;
            k.make(dir / r.file);
            Status st = r.read(dir.path());
            ASSERT_FALSE(st);
            EXPECT_NE(st.message().find("Cannot open " + (dir / r.file).string() + ": " + k.message),
                      std::string::npos)
                << st.message();
        }
    }
}

void extend_sparsely(const fs::path &p, std::uintmax_t size)
{
    fs::resize_file(p, size);
    ASSERT_EQ(fs::file_size(p), size);
}

// A 40 GiB sparse file once made the settings and owner readers allocate twice its size
// and end the program. They read what their layout can hold and ignore the rest.
TEST(BoundedReaders, SettingsAndOwnersReadNoFurtherThanTheirLargestLayout)
{
    TempDir dir;
    Settings s = default_settings();
    s.printer_font_name = "Lucida Console";
    test::write_settings_file(dir / kSettingsFileName, s);
    extend_sparsely(dir / kSettingsFileName, 40 * kGiB);
    test::write_owner_file(dir / kOwnerFileName, {test::owner_named("Ann")});
    extend_sparsely(dir / kOwnerFileName, 40 * kGiB);

    Program p(dir.path());
    ASSERT_TRUE(p.load_settings());
    EXPECT_EQ(p.settings.printer_font_name, "Lucida Console");
    ASSERT_TRUE(p.load_owners());
    ASSERT_EQ(p.owners.owner_count(), 1);
    EXPECT_EQ(p.owners.owner[0].name, "Ann");
}

// The largest sizes are what the encoders write with every text at its longest, so a file
// of the largest size is read whole.
TEST(BoundedReaders, LargestLayoutsAreWhatTheEncodersWriteAtTheirLongest)
{
    const std::string longest(40000, 'x'); // cut to 32,767 bytes
    Settings s = default_settings();
    s.bond_report_file = s.sold_report_file = s.printer_font_name = s.default_bond_file = longest;
    s.look_for_new_values = 1; // the extension block, of its one field of the 32 it may hold
    const auto settings = encode_settings(s);
    EXPECT_EQ(settings.size() + 2 * (kMaxExtensionFields - 1), kMaxSettingsBytes);
    auto back = decode_settings(settings);
    ASSERT_TRUE(back) << back.message();
    EXPECT_EQ(back->default_bond_file.size(), 0x7FFFu);

    Owner o = test::owner_named(longest);
    o.address = o.city = o.second_name = longest;
    OwnerTable t = test::owner_table(std::vector<Owner>(kMaxOwners, o));
    EXPECT_EQ(encode_owner_file(t).size(), kMaxOwnerFileBytes);
}

TEST(BoundedReaders, TableReadsItsRecordsAndRefusesAFilePastTheLargestTable)
{
    TempDir dir;
    test::TableSpec layout;
    layout.year_count = 2; // records 2 to 13
    layout.first_year = 1980;
    layout.last_year = 1982; // six records more than the header counts
    layout.value = [](int year, int, int) { return static_cast<float>(year - 1950); };
    test::write_rate_file(dir / kRateFileName, layout);
    Program p(dir.path());
    ASSERT_TRUE(p.open_rate_table());
    // Records after the header's count are read (the table window may write a year there),
    // but a year outside the table has nowhere to go.
    EXPECT_EQ(p.rate.rate_last_issue_year, 1982);
    EXPECT_EQ(p.rate.rate_table(1, 71), 31.0f);
    EXPECT_EQ(p.rate.rate_year_count, 2);

    fs::resize_file(dir / kRateFileName, static_cast<std::uintmax_t>(kMaxRateFileBytes));
    ASSERT_TRUE(Program(dir.path()).open_rate_table());
    extend_sparsely(dir / kRateFileName, 20 * kGiB);
    Status st = Program(dir.path()).open_rate_table();
    ASSERT_FALSE(st);
    EXPECT_NE(st.message().find("is 21,474,836,480 bytes long, longer than the largest table (202,865 bytes"),
              std::string::npos)
        << st.message();
}

TEST(BoundedReaders, TextFilesFarLargerThanTheirKindAreRefusedUnread)
{
    TempDir dir;
    test::write_text(dir / "sb.asc", "N1995051990001680\r\n");
    extend_sparsely(dir / "sb.asc", 20 * kGiB);
    Status st = import_treasury_values(dir / "sb.asc", dir / kRateFileName);
    ASSERT_FALSE(st);
    EXPECT_EQ(st.message(), (dir / "sb.asc").string() +
                                " is 21,474,836,480 bytes long, far more than a savings bond value file.");
    EXPECT_FALSE(fs::exists(dir / kRateFileName));

    test::write_text(dir / kFixedRatesFileName, "2018-11\t0.10\r\n");
    extend_sparsely(dir / kFixedRatesFileName, 20 * kGiB);
    auto rates = load_fixed_rates(dir.path());
    ASSERT_FALSE(rates);
    EXPECT_NE(rates.message().find("far more than a rates file."), std::string::npos) << rates.message();

    test::write_bond_file(dir / "BIG.BND", {test::bond_record("A1", 100, 1, 1990)});
    extend_sparsely(dir / "BIG.BND", 20 * kGiB);
    Status big = Program(dir.path()).open_bond_file("BIG.BND");
    ASSERT_FALSE(big);
    EXPECT_NE(big.message().find("a bond file can hold at most 32767"), std::string::npos) << big.message();
}

// A file whose every read fails to allocate, as on a system out of memory.
class StarvedFile : public RandomFile {
public:
    StarvedFile(std::string name, std::int64_t size) : name_(std::move(name)), size_(size) {}
    Result<std::int64_t> size() override { return size_; }
    Status read_at(std::int64_t, std::span<std::uint8_t>) override { throw std::bad_alloc(); }
    Status write_at(std::int64_t, std::span<const std::uint8_t>) override { return Status::ok(); }
    Status sync() override { return Status::ok(); }
    std::string name() const override { return name_; }

private:
    std::string name_;
    std::int64_t size_;
};

TEST(BoundedReaders, AFailedAllocationIsAMessageNotAnAbort)
{
    BondFile bonds(std::make_unique<StarvedFile>("FAMILY.BND", 3 * kBondRecordSize));
    BondList list;
    Status st = load_bond_file(bonds, list);
    EXPECT_EQ(st.message(), "There is not enough memory to load the bond file FAMILY.BND.");
    EXPECT_EQ(list.size(), 0);
    EXPECT_EQ(list.bond_next_record, 0);

    RateFile rates(std::make_unique<StarvedFile>("eevault.rat", 13 * kRateRecordSize));
    RateTable t;
    t.rate_year_count = 2;
    EXPECT_EQ(load_rate_table(rates, t).message(),
              "There is not enough memory to load the redemption table eevault.rat.");
}

TEST(Printable, EscapesControlCharactersOnly)
{
    EXPECT_EQ(printable("A\nB.BND"), "A\\nB.BND");
    EXPECT_EQ(printable("\r\t\x01\x1F\x7F"), "\\r\\t\\x01\\x1F\\x7F");
    EXPECT_EQ(printable("M\xC3\xBCller.BND"), "M\xC3\xBCller.BND"); // UTF-8 stays as it is
    EXPECT_EQ(quoted("a\nb\xE9"), "\"a\\nb\\xE9\"");
}

TEST(Printable, FileMessagesShowNamesEscaped)
{
    TempDir dir;
    auto f = open_random_file(dir / "A\nB\x01.BND", OpenMode::ReadOnly);
    ASSERT_FALSE(f);
    EXPECT_EQ(f.message(),
              "Cannot open " + dir.path().string() + "/A\\nB\\x01.BND: No such file or directory");
    test::write_text(dir / "sb\x1b.asc", "N1995051990001680xx\r\n");
    Status st = import_treasury_values(dir / "sb\x1b.asc", dir / kRateFileName);
    ASSERT_FALSE(st);
    EXPECT_EQ(st.message().substr(0, dir.path().string().size() + 13), dir.path().string() + "/sb\\x1B.asc: ")
        << st.message();
}

} // namespace
