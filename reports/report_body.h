#pragma once

// The bodies of the reports, shared by the printed reports and the ASCII files; they
// differ only where noted by Layout.

#include "core/money.h"
#include "reports/print_line.h"
#include "reports/report_kinds.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace ee::reports::detail {

enum class Cells { Value, Interest };
// A printed report has pages; an ASCII file has none and differs in a few lines.
enum class Layout { Printed, File };

// What the two report bodies share: the output, the line count and the first error.
class ReportBody {
public:
    virtual ~ReportBody() = default;
    // False when the output failed; error() says why.
    virtual bool run() = 0;
    const platform::PrintError &error() const { return error_; }
    // Runs the report: the output's first error, none when it was written whole.
    platform::PrintError write()
    {
        run();
        return error_;
    }

protected:
    ReportBody(const ReportRequest &in, PrintWriter &w, Layout layout);
    bool ascii() const { return layout_ == Layout::File; }
    bool ok();
    virtual void heading() = 0;
    // After a heading: the page's line limit, worked out once per run, and the heading's lines.
    void heading_done();
    bool page_break();
    // A printed page that holds its line limit: page_break(). False when the output failed.
    bool break_full_page();

    const ReportRequest &in_;
    PrintWriter &w_;
    Layout layout_;
    // The settings that shape the lines.
    const bool show_price_; // the purchase price column
    const bool by_owner_;   // owner blocks (value and interest reports)
    const bool owner_info_; // owner groups (sold report)
    std::string owner_marker_;
    int line_count_ = 0;
    int page_line_limit_ = 0;
    bool limit_known_ = false;
    platform::PrintError error_;
};

class ValueReport : public ReportBody {
public:
    ValueReport(const ReportRequest &in, PrintWriter &w, Cells cells, Layout layout);
    bool run() override;

private:
    // The cells of the bonds of one issue month, issue year and face value, which all have
    // the same values: a file of thousands of bonds values and formats each such group once.
    struct GroupCells {
        std::array<bool, 6> valued{};      // false: no value in the table
        std::array<Cents, 6> amount{};     // the value or the interest, as the cells show
        std::array<std::string, 6> text{}; // the cell when there is a value
    };
    const GroupCells &cells_of(const Bond &b);

    void heading() override;
    void owner_block(const std::string &code);
    void bond_line(const Bond &b);
    void cell(const GroupCells &g, Cents price, int k);

    Cells cells_;
    std::vector<int> months_;
    Valuer valuer_;
    std::unordered_map<std::uint64_t, GroupCells> groups_; // by same_value_key
    std::array<Cents, 6> column_total_{};
    std::array<Cents, 6> owner_subtotal_{};
    Cents price_total_ = 0;
    Cents price_subtotal_ = 0;
};

class SoldReport : public ReportBody {
public:
    SoldReport(const ReportRequest &in, PrintWriter &w, Layout layout) : ReportBody(in, w, layout) {}
    bool run() override;

private:
    void heading() override;
    void ytd_line();
    void interest_block();
    void bond_line(const Bond &b);

    Cents ytd_interest_ = 0;
    Cents total_interest_ = 0;
    int current_sell_year_ = 0;
};

} // namespace ee::reports::detail
