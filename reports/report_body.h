#pragma once

// The bodies of the reports, shared by the printed reports and the ASCII files; they
// differ only where noted by Layout.

#include "core/money.h"
#include "reports/print_line.h"
#include "reports/printed_reports.h"

#include <array>
#include <string>
#include <vector>

namespace ee::reports::detail {

enum class Cells { Value, Interest };

// Pages of a printed report; the ASCII files have none.
class Pages {
public:
    virtual ~Pages() = default;
    virtual int lines_per_page() = 0;
    virtual SinkError new_page() = 0;
};

class ValueReport {
public:
    // pages: null for the ASCII bond file.
    ValueReport(const ReportInputs &in, PrintWriter &w, Cells cells, Pages *pages);
    // False when the output failed; error() says why.
    bool run();
    const SinkError &error() const { return error_; }

private:
    bool ascii() const { return pages_ == nullptr; }
    bool ok();
    void heading();
    bool page_break();
    void owner_block(const std::string &code);
    void bond_line(const Bond &b);
    void cell(const Bond &b, int k);

    const ReportInputs &in_;
    PrintWriter &w_;
    Cells cells_;
    Pages *pages_;
    std::vector<int> months_;
    std::array<Cents, 6> column_total_{};
    std::array<Cents, 6> owner_subtotal_{};
    Cents price_total_ = 0;
    Cents price_subtotal_ = 0;
    std::string owner_marker_;
    int line_count_ = 0;
    int page_line_limit_ = 0;
    bool limit_known_ = false;
    SinkError error_;
};

class SoldReport {
public:
    SoldReport(const ReportInputs &in, PrintWriter &w, Pages *pages);
    bool run();
    const SinkError &error() const { return error_; }

private:
    bool ascii() const { return pages_ == nullptr; }
    bool ok();
    void heading();
    bool page_break();
    void ytd_line();
    void interest_block();
    void bond_line(const Bond &b);

    const ReportInputs &in_;
    PrintWriter &w_;
    Pages *pages_;
    Cents ytd_interest_ = 0;
    Cents total_interest_ = 0;
    int current_sell_year_ = 0;
    std::string owner_marker_;
    int line_count_ = 0;
    int page_line_limit_ = 0;
    bool limit_known_ = false;
    SinkError error_;
};

} // namespace ee::reports::detail
