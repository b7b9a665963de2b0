#include "reports/report_go.h"
#include "reports/report_kinds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace ee::reports {
namespace {

// What every row must hold for the report window and the command line to use it; a row
// added later is held to the same.
TEST(ReportKinds, EveryRowIsComplete)
{
    std::set<int> stored;
    std::set<std::string> controls, cli_names;
    for (const ReportKindInfo &k : report_kinds()) {
        const int v = stored_kind(k.kind);
        SCOPED_TRACE(v);
        EXPECT_TRUE(stored.insert(v).second) << "two rows for one kind";
        EXPECT_EQ(find_report_kind(v), &k);
        EXPECT_EQ(&report_kind_info(k.kind), &k);
        EXPECT_NE(k.build, nullptr);
        // A grid kind opens its help page; a printed one names itself when printing fails.
        if (k.output == ReportOutput::Grid) {
            EXPECT_NE(k.help_topic, 0);
        }
        if (k.output == ReportOutput::Printer) {
            EXPECT_FALSE(std::string(k.print_error).empty());
        }
        if (k.control) {
            EXPECT_TRUE(controls.insert(k.control).second) << k.control;
            EXPECT_FALSE(std::string(k.caption).empty());
        }
        // Every kind is offered by the command line, those without a control only there.
        ASSERT_NE(k.cli_name, nullptr);
        EXPECT_TRUE(cli_names.insert(k.cli_name).second) << k.cli_name;
        EXPECT_EQ(find_cli_report_kind(k.cli_name), &k);
        EXPECT_FALSE(std::string(k.cli_summary).empty()) << k.cli_name;
        // A file kind's name is proposed from its setting, when it has one, or the bond file's.
        if (k.output == ReportOutput::File) {
            EXPECT_FALSE(std::string(k.file_prompt).empty());
            EXPECT_FALSE(std::string(k.file_ext).empty());
        }
    }
    const int last = stored_kind(ReportKind::AsciiMaturity);
    for (int v = 0; v <= last; ++v)
        EXPECT_NE(find_report_kind(v), nullptr) << v;
    EXPECT_EQ(find_report_kind(last + 1), nullptr);
    EXPECT_EQ(find_report_kind(-1), nullptr);
    EXPECT_EQ(find_cli_report_kind("view-value"), nullptr);
}

TEST(ReportKinds, CommandLineNamesAndConfirmations)
{
    EXPECT_EQ(cli_report_kind_names(),
              "grid-value, grid-interest, grid-sold, grid-future, ascii-bond, ascii-sold, "
              "print-value, print-interest, print-sold, grid-maturity, ascii-maturity or print-future");
    using K = ReportKind;
    EXPECT_EQ(completion_message(report_kind_info(K::AsciiBond), "/b/FAMILY.ASC"),
              "File /b/FAMILY.ASC created.");
    EXPECT_EQ(completion_message(report_kind_info(K::AsciiSold), "{file}.SLD"), "File {file}.SLD created.");
    EXPECT_EQ(completion_message(report_kind_info(K::AsciiMaturity), "F.MAT"), "File F.MAT created.");
    EXPECT_EQ(completion_message(report_kind_info(K::PrintValue), "x"), kValueSent);
    EXPECT_EQ(completion_message(report_kind_info(K::PrintSold), ""), kSoldSent);
    EXPECT_EQ(completion_message(report_kind_info(K::PrintInterest), ""), kInterestSent);
    EXPECT_EQ(completion_message(report_kind_info(K::ViewValue), ""), "");
}

TEST(ReportKinds, ProposedFileNamesFollowTheRow)
{
    Program p("/bonds");
    p.bond_file_name = "FAMILY.BND";
    EXPECT_EQ(proposed_report_file(report_kind_info(ReportKind::AsciiBond), p), "/bonds/FAMILY.ASC");
    EXPECT_EQ(proposed_report_file(report_kind_info(ReportKind::AsciiSold), p), "/bonds/FAMILY.SLD");
    p.settings.sold_report_file = "/tmp/sold.txt";
    EXPECT_EQ(proposed_report_file(report_kind_info(ReportKind::AsciiBond), p), "/bonds/FAMILY.ASC");
    EXPECT_EQ(proposed_report_file(report_kind_info(ReportKind::AsciiSold), p), "/tmp/sold.txt");
    // The maturity file has no setting of its own: it is named after the bond file.
    p.settings.bond_report_file = "/tmp/bonds.txt";
    EXPECT_EQ(proposed_report_file(report_kind_info(ReportKind::AsciiMaturity), p), "/bonds/FAMILY.MAT");
}

} // namespace
} // namespace ee::reports
