// Each report is compared with its reference file in expected/; set
// EEVAULT_REGENERATE_EXPECTED=1 to rewrite the files instead (reference_files.h).

#include "reference_files.h"
#include "report_fixture.h"
#include "reports/ascii_reports.h"

#include "core/file_io.h"
#include "tests/support/faulty_output_file.h"
#include "tests/support/maturity_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_diff.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ee::reports {
namespace {

namespace fs = std::filesystem;
using ee::test::read_text;
using testing::fill_fixture;
using testing::months;
using testing::write_file;

// The test framework makes a new object of this class for each test, so a test may change the
// settings or bonds of p without touching the next one, and each writes into its own temporary
// folder.
class AsciiReports : public ::testing::Test {
protected:
    void SetUp() override { fill_fixture(p); }

    void expect_file(const fs::path &written, const std::string &reference)
    {
        EXPECT_TRUE(testing::matches_reference(reference, read_text(written)));
    }

    Program p;
    ee::test::TempDir tmp{"eevault-ascii-"};
    // Must stay below tmp: members are initialized in the order of declaration, and this one reads
    // tmp's path.
    fs::path dir = tmp.path();
};

// One layout of the bond file: the settings and months to write it with, and the reference file it
// must equal.
struct BondCase {
    // Also gives the test its name, so it must be unique among the cases.
    const char *reference;
    int sort_sequence;
    int show_price;
    MonthSelection months;
    // When true, every bond is given owner 00 before the file is written; otherwise the fixture's
    // owners 00 and 01 stay.
    bool one_owner;
};

class AsciiBondFile : public AsciiReports, public ::testing::WithParamInterface<BondCase> {};

TEST_P(AsciiBondFile, MatchesReference)
{
    const BondCase &c = GetParam();
    p.settings.sort_sequence = static_cast<std::int16_t>(c.sort_sequence);
    p.settings.show_purchase_price = static_cast<std::int16_t>(c.show_price);
    if (c.one_owner) {
        // Built apart from p.bonds, which the loop is still walking, and put in its place only
        // once complete.
        BondList all;
        for (Bond b : p.bonds.all()) {
            b.owner = "00";
            all.append(b);
        }
        p.bonds = all;
    }
    fs::path out = dir / "out.asc";
    ReportOutcome r = write_file(ReportKind::AsciiBond, p, c.months, out);
    // Stops here on failure, so that a missing or partial file is not compared, or saved as the
    // reference when regenerating.
    ASSERT_TRUE(r.ok()) << r.error_text;
    expect_file(out, c.reference);
}

INSTANTIATE_TEST_SUITE_P(Layouts, AsciiBondFile,
                         ::testing::Values(BondCase{"bond_one_month_price.asc", 0, 1, months({0}), false},
                                           BondCase{"bond_no_month.asc", 1, 0, months({}), false},
                                           // months chosen out of order still print in period order
                                           BondCase{"bond_one_owner.asc", 3, 0, months({1, 0}), true},
                                           BondCase{"bond_two_owners.asc", 3, 1, months({0}), false}),
                         [](const auto &info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // extension is cut off: bond_no_month.asc becomes bond_no_month.
                             std::string n = info.param.reference;
                             return n.substr(0, n.find('.'));
                         });

TEST_F(AsciiReports, SoldFileWithAndWithoutOwnerInformation)
{
    // Both passes write to the same path, so the second file has to replace the first completely
    // to match its reference.
    for (int owner_info : {0, 1}) {
        p.settings.owner_info = static_cast<std::int16_t>(owner_info);
        fs::path out = dir / "out.sld";
        ReportOutcome r = write_file(ReportKind::AsciiSold, p, {}, out);
        ASSERT_TRUE(r.ok()) << r.error_text;
        expect_file(out, owner_info ? "sold_owner_info.sld" : "sold_two_years.sld");
    }
}

TEST_F(AsciiReports, ReplacesAnExistingFile)
{
    fs::path out = dir / "out.asc";
    // The old content is a run of one letter that the report itself does not print, so a single x
    // found afterwards means old bytes were left.
    ASSERT_TRUE(replace_file(out, std::string(5000, 'x')));
    ASSERT_TRUE(write_file(ReportKind::AsciiBond, p, {}, out).ok());
    EXPECT_EQ(read_text(out).find('x'), std::string::npos);
}

TEST_F(AsciiReports, OpenFailureWritesNothingAndGivesTheSystemText)
{
    // The folder "missing" is never created, so the open itself fails, before a line is written.
    fs::path out = dir / "missing" / "out.asc";
    ReportOutcome r = write_file(ReportKind::AsciiBond, p, {}, out);
    EXPECT_EQ(r.kind, ReportOutcome::Kind::OpenFailed);
    EXPECT_EQ(r.error_text, "No such file or directory");
    EXPECT_EQ(open_error_prompt(r.error_text), "An error was encountered trying to open the following "
                                               "file:\n\n\nError was No such file or directory");
    EXPECT_FALSE(fs::exists(out));
}

// A disk that fills while the lines are written: the run ends with the error and the file
// is closed (the wrapper sees its close).
TEST_F(AsciiReports, WriteFailureEndsTheRunAndClosesTheFile)
{
    // Enough bonds for several blocks of output, so the failure comes mid-report.
    for (int i = 0; i < 3000; ++i)
        p.bonds.append(testing::make_bond("X" + std::to_string(i), 100, 3, 1990, "00"));
    // The bond report fails at its second write, after one block has gone out; the sold report,
    // with only the fixture's three sold bonds, fails at its first.
    for (bool sold : {false, true}) {
        int writes_seen = 0;
        bool closed = false;
        // Counts the writes and notes the close, then passes each call on to the faulty file. The
        // results go through pointers to the test's own variables because the report takes
        // ownership of the file, and the test keeps no handle to it.
        struct Probe : OutputFile {
            std::unique_ptr<ee::test::FaultyOutputFile> inner;
            int *writes;
            bool *closed;
            Status write(std::string_view b) override
            {
                // Counted before the call, so the write that fails is included.
                ++*writes;
                return inner->write(b);
            }
            Status close() override
            {
                *closed = true;
                return inner->close();
            }
        };
        // Opens the real file first and wraps it: a failed open is passed on unchanged, and the
        // report code sees an ordinary OutputFile.
        OutputOpener open = [&](const fs::path &path) -> Result<std::unique_ptr<OutputFile>> {
            auto f = create_output_file(path);
            if (!f)
                return f.status();
            auto probe = std::make_unique<Probe>();
            probe->inner = std::make_unique<ee::test::FaultyOutputFile>(std::move(*f));
            probe->inner->fail_write_from(sold ? 1 : 2);
            probe->writes = &writes_seen;
            probe->closed = &closed;
            return std::unique_ptr<OutputFile>(std::move(probe));
        };
        fs::path out = dir / "out.asc";
        ReportOutcome r = sold ? write_file(ReportKind::AsciiSold, p, months({0}), out, open)
                               : write_file(ReportKind::AsciiBond, p, months({0, 1, 2}), out, open);
        EXPECT_EQ(r.kind, ReportOutcome::Kind::WriteFailed);
        EXPECT_EQ(r.error_text, "No space left on device");
        EXPECT_TRUE(closed);
        // The count equals the number of the failing write: 1 for sold bonds, 2 for the others. A
        // larger count would mean that the report went on after the error.
        EXPECT_EQ(writes_seen, sold ? 1 : 2) << "no write after the failure";
    }
}

TEST_F(AsciiReports, CloseFailureIsAWriteFailure)
{
    // Here only the close fails. A system may report a full disk as late as that, so the report
    // must check the result of close() and not claim success once the lines are written.
    OutputOpener open = [](const fs::path &path) -> Result<std::unique_ptr<OutputFile>> {
        auto f = create_output_file(path);
        if (!f)
            return f.status();
        auto w = std::make_unique<ee::test::FaultyOutputFile>(std::move(*f));
        w->fail_close();
        return std::unique_ptr<OutputFile>(std::move(w));
    };
    EXPECT_EQ(write_file(ReportKind::AsciiSold, p, {}, dir / "x.sld", open).kind,
              ReportOutcome::Kind::WriteFailed);
}

// The maturity file of the maturity tests' bonds: those that have stopped or stop within 12
// months, by final maturity (the two of March 1985 in report order), valued in MAY 2019, the
// bond without a value counted at its price in the total.
TEST(AsciiMaturityFile, MatchesReference)
{
    // Declared before the program that works in this folder, so the folder is removed only after
    // the program is gone.
    ee::test::TempDir tmp{"eevault-mat-"};
    Program p(tmp.path());
    ASSERT_TRUE(ee::test::open_maturity_files(p));
    // The date decides which bonds are within the 12 months, so it is fixed here to keep the
    // reference independent of the day the test runs.
    p.set_today(ee::test::kMaturityToday);
    // Sorted by serial, descending: V100000007EE comes before L100000001EE of the same maturity.
    p.settings.sort_sequence = kSortBySerial;
    p.settings.sort_descending = 1;
    const fs::path file = tmp.path() / "FAMILY.MAT";
    ASSERT_TRUE(write_file(ReportKind::AsciiMaturity, p, {}, file).ok());
    EXPECT_TRUE(testing::matches_reference("maturity.mat", read_text(file)));

    // Nothing within reach: the heading, the zero total and the note.
    p.set_today(Date{1990, 1, 1});
    // Same bonds and same file, only an earlier date: the report still succeeds with nothing to
    // list, and replaces the full one.
    ASSERT_TRUE(write_file(ReportKind::AsciiMaturity, p, {}, file).ok());
    const std::string empty = read_text(file);
    EXPECT_NE(empty.find("\r\n\r\n\r\n0 bonds"), std::string::npos) << empty;
    // A zero total prints as $.00, with no digit before the point.
    EXPECT_NE(empty.find("TOTAL        $.00\r\n\r\nNo bond has stopped earning interest or will within 12 "
                         "months.\r\n"),
              std::string::npos)
        << empty;
}

} // namespace
} // namespace ee::reports
