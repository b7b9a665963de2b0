/*
 * Feeds damaged settings, owner and rate table files to the program's loaders and checks that each
 * is refused with a message saying where the damage is. A case names the kind of file, its bytes
 * and the text the message must contain; the test writes the bytes to a temporary directory, runs
 * the matching loader and then compares the file with what was written. Small builders produce the
 * bytes, mostly by cutting a well-formed image or changing one count in it. Two further tests
 * check that a failed load leaves the program's own state intact.
 */
#include "core/owners.h"
#include "core/program.h"
#include "core/settings.h"

#include "tests/support/bytes.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace ee;
using ee::test::Bytes;
using ee::test::ByteWriter;
using ee::test::TempDir;

namespace {

enum class Kind { Settings, Owners, RateTable };

struct CorruptCase {
    const char *name;
    Kind kind;
    Bytes bytes;
    std::vector<std::string> message_parts; // each must appear in the message
};

std::string file_name(Kind k)
{
    switch (k) {
    case Kind::Settings:
        return "eevault.usr";
    case Kind::Owners:
        return "eevault.own";
    case Kind::RateTable:
        return "eevault.rat";
    }
    return "";
}

// A new Program for each call, so no state carries over between cases. The success after the
// switch is for a kind without a loader here; the caller expects a refusal, so such a case would
// fail instead of passing unnoticed.
Status load(Kind k, const TempDir &dir)
{
    Program prog(dir.path());
    switch (k) {
    case Kind::Settings:
        return prog.load_settings();
    case Kind::Owners:
        return prog.load_owners();
    case Kind::RateTable:
        return prog.open_rate_table();
    }
    return Status::ok();
}

class CorruptFile : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptFile, IsRefusedWithWhereAndLeftAsItWas)
{
    const CorruptCase &c = GetParam();
    TempDir dir;
    auto path = dir / file_name(c.kind);
    test::write_bytes(path, c.bytes);
    Status st = load(c.kind, dir);
    ASSERT_FALSE(st);
    EXPECT_NE(st.message().find(file_name(c.kind)), std::string::npos) << st.message();
    for (const auto &part : c.message_parts)
        EXPECT_NE(st.message().find(part), std::string::npos)
            << "missing \"" << part << "\" in: " << st.message();
    // A loader must not repair, truncate or rewrite a file it refuses, so the user's data stays as
    // it was found.
    EXPECT_EQ(test::read_bytes(path), c.bytes);
}

// A well-formed settings file cut after n bytes.
Bytes settings_prefix(std::size_t n)
{
    Bytes b = encode_settings(default_settings());
    b.resize(n);
    return b;
}

// The count is a signed 16-bit number, low byte first: 0x00, 0x7F claims 32512 bytes, far more
// than the file holds, and 0xFF, 0xFF reads as -1.
Bytes settings_with_text_count(int lo, int hi)
{
    Bytes b = encode_settings(default_settings());
    b[8] = static_cast<std::uint8_t>(lo); // field 5's count
    b[9] = static_cast<std::uint8_t>(hi);
    return b;
}

// This count stands apart from its text: it is read in field 15 but measures field 21 at the end
// of the file. The expected message therefore names field 21 with offset 41, where the wrong
// number is.
Bytes settings_with_default_count(int lo, int hi)
{
    Bytes b = encode_settings(default_settings());
    b[41] = static_cast<std::uint8_t>(lo); // field 15
    b[42] = static_cast<std::uint8_t>(hi);
    return b;
}

// The count is written as given and isn't derived from the records, so the two can disagree.
Bytes owners(std::initializer_list<int> count, Bytes records = {})
{
    ByteWriter w;
    w.raw(count);
    w.out.insert(w.out.end(), records.begin(), records.end());
    return w.out;
}

// 46 bytes in all. Behind the 2-byte count a second record would start at offset 48, the position
// the case with a count of 3 and a single record expects. Cut to 10 bytes, the record ends five
// bytes into the 11-byte SSN.
Bytes one_owner_record()
{
    return ByteWriter{}
        .raw({3, 0})
        .text("Ann")
        .text("123-45-6789")
        .raw({0, 0})
        .raw({0, 0})
        .text("OH")
        .text("45402     ")
        .text("1")
        .raw({0, 0})
        .text("           ")
        .out;
}

// n must not exceed the size, since resize would then add zero bytes instead of cutting.
Bytes cut(Bytes b, std::size_t n)
{
    b.resize(n);
    return b;
}

// Builds a 65-byte header with the year at offset 4, the month at 8 and the year count at 36, the
// offsets the messages must name. Cutting it to 64 leaves it one byte short.
Bytes rate_header(std::initializer_list<int> year4, std::initializer_list<int> month4,
                  std::initializer_list<int> count4)
{
    ByteWriter w;
    w.fill(4, 0).raw(year4).raw(month4).fill(24, 0).raw(count4).fill(12, 0).blanks(13);
    return w.out;
}

// Floats as bytes, lowest first; the digits in each name give the value. The arrays behind these
// lists live as long as the lists themselves, so they can be passed on later.
const std::initializer_list<int> kF1995 = {0x00, 0x60, 0xF9, 0x44};
const std::initializer_list<int> kF5 = {0x00, 0x00, 0xA0, 0x40};
const std::initializer_list<int> kF30 = {0x00, 0x00, 0xF0, 0x41};
// NaN needs a check of its own, because every ordering comparison with it is false and a plain
// test for too small or too large would let it through.
const std::initializer_list<int> kNaN = {0x00, 0x00, 0xC0, 0x7F};

// Each case damages one place, so the message can be tied to it. Cut lengths fall inside a field
// (3 bytes end halfway through field 2) or exactly on its start (57 for field 20). The absurd year
// count is about 1e30, which doesn't fit an int, so it has to be rejected while still a float.
INSTANTIATE_TEST_SUITE_P(
    Files, CorruptFile,
    ::testing::Values(
        CorruptCase{"SettingsCutInField2", Kind::Settings, settings_prefix(3), {"field 2", "byte offset 2"}},
        CorruptCase{
            "SettingsCutInField17", Kind::Settings, settings_prefix(47), {"field 17", "byte offset 45"}},
        CorruptCase{
            "SettingsCutBeforeField20", Kind::Settings, settings_prefix(57), {"field 20", "byte offset 57"}},
        CorruptCase{"SettingsTextPastTheEnd",
                    Kind::Settings,
                    settings_with_text_count(0x00, 0x7F),
                    {"field 5", "byte offset 8", "past the end"}},
        CorruptCase{"SettingsNegativeTextLength",
                    Kind::Settings,
                    settings_with_text_count(0xFF, 0xFF),
                    {"field 5", "byte offset 8", "negative"}},
        CorruptCase{"SettingsDefaultFilePastTheEnd",
                    Kind::Settings,
                    settings_with_default_count(5, 0),
                    {"field 21", "byte offset 41"}},
        CorruptCase{
            "OwnerCountNegative", Kind::Owners, owners({0xFF, 0xFF}), {"owner count", "byte offset 0", "-1"}},
        CorruptCase{"OwnerCountOver100", Kind::Owners, owners({101, 0}), {"owner count", "101"}},
        CorruptCase{"OwnerCountHuge", Kind::Owners, owners({0xFF, 0x7F}), {"owner count", "32767"}},
        CorruptCase{"OwnerCountPastTheFile",
                    Kind::Owners,
                    owners({3, 0}, one_owner_record()),
                    {"owner record 2", "byte offset 48"}},
        CorruptCase{"OwnerNamePastTheEnd",
                    Kind::Owners,
                    owners({1, 0}, ByteWriter{}.raw({0x30, 0x75}).text("A").out),
                    {"owner record 1", "name", "byte offset 2", "past the end"}},
        CorruptCase{"OwnerTextLengthNegative",
                    Kind::Owners,
                    owners({1, 0}, ByteWriter{}.raw({0x00, 0x80}).out),
                    {"owner record 1", "negative"}},
        CorruptCase{"OwnerRecordCutInSSN",
                    Kind::Owners,
                    owners({1, 0}, cut(one_owner_record(), 10)),
                    {"owner record 1", "SSN"}},
        CorruptCase{"OwnerOneByte", Kind::Owners, Bytes{0x01}, {"owner count"}},
        CorruptCase{"RateYearCountNaN",
                    Kind::RateTable,
                    rate_header(kF1995, kF5, kNaN),
                    {"byte offset 36", "not a number"}},
        CorruptCase{"RateYearCountNegative",
                    Kind::RateTable,
                    rate_header(kF1995, kF5, {0x00, 0x00, 0x80, 0xBF}),
                    {"byte offset 36", "-1"}},
        CorruptCase{"RateYearCount521",
                    Kind::RateTable,
                    rate_header(kF1995, kF5, {0x00, 0x40, 0x02, 0x44}),
                    {"byte offset 36", "521"}},
        CorruptCase{"RateYearCountAbsurd",
                    Kind::RateTable,
                    rate_header(kF1995, kF5, {0xCA, 0xF2, 0x49, 0x71}),
                    {"byte offset 36"}},
        CorruptCase{"RateMonth13",
                    Kind::RateTable,
                    rate_header(kF1995, {0x00, 0x00, 0x50, 0x41}, kF30),
                    {"byte offset 8", "13"}},
        CorruptCase{"RateYearNaN", Kind::RateTable, rate_header(kNaN, kF5, kF30), {"byte offset 4"}},
        CorruptCase{"RateHeaderCut", Kind::RateTable, cut(rate_header(kF1995, kF5, kF30), 64), {"header"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CorruptFile, DamagedSettingsLeaveTheProgramsSettingsAlone)
{
    TempDir dir;
    test::write_bytes(dir / "eevault.usr", settings_prefix(20));
    Program prog(dir.path());
    // Set before the load so that a loader decoding straight into prog.settings, and stopping at
    // byte 20, could be caught overwriting it.
    prog.settings.sort_sequence = 2;
    EXPECT_FALSE(prog.load_settings());
    EXPECT_EQ(prog.settings.sort_sequence, 2);
}

TEST(CorruptFile, DamagedTableLeavesNoTableOpen)
{
    TempDir dir;
    test::write_bytes(dir / "eevault.rat", rate_header(kF1995, kF5, kNaN));
    Program prog(dir.path());
    EXPECT_FALSE(prog.open_rate_table());
    // The damage is found after the file was opened, so the failure path has to drop the file and
    // leave the year count at 0.
    EXPECT_EQ(prog.rate_file, nullptr);
    EXPECT_EQ(prog.rate.rate_year_count, 0);
}

} // namespace
