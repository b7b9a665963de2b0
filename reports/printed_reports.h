#pragma once

// The printed bond value, interest and sold bond reports, and what every report reads.

#include "core/date.h"
#include "core/owners.h"
#include "core/program.h"
#include "core/settings.h"
#include "reports/print_line.h"
#include "reports/report_lists.h"

#include <string>
#include <vector>

namespace ee::reports {

// What a report reads: the lists and month selection of the report window, the bonds,
// the table, the settings and the owners.
struct ReportInputs {
    const BondList &bonds;
    const ReportLists &lists;
    const RateTable &rate;
    const Period &period;
    const Settings &settings;
    const OwnerTable &owners;
    Date today;
    MonthSelection months{};
};
ReportInputs report_inputs(const Program &p, const MonthSelection &months);

// A printer as the reports see it: a line sink with a font, pages and a document.
class ReportPrinter : public LineSink {
public:
    virtual SinkError begin_document(const std::string &font_name, int font_size) = 0;
    // Lines that fit on a page in the document's font.
    virtual int lines_per_page() = 0;
    // Leaves an open line on the old page.
    virtual SinkError new_page() = 0;
    virtual SinkError end_document() = 0;
};

// A printer that keeps the report as text in character columns: each line followed by
// "\n", and a line holding only a form feed where a new page starts. It breaks no page of
// its own; lines_per_page only tells the report where to break.
class TextPagePrinter : public ReportPrinter {
public:
    explicit TextPagePrinter(int lines_per_page) : lines_per_page_(lines_per_page) {}
    SinkError begin_document(const std::string &, int) override { return {}; }
    int lines_per_page() override { return lines_per_page_; }
    SinkError put(int column, std::string_view text) override;
    SinkError end_line() override;
    SinkError new_page() override;
    SinkError end_document() override;
    const std::string &text() const { return text_; }

private:
    int lines_per_page_;
    std::string line_;
    std::size_t line_chars_ = 0;
    bool open_ = false;
    std::string text_;
};

inline constexpr const char *kBondReportError = "An error was encountered trying to print the Bond Report:";
inline constexpr const char *kSoldReportError =
    "An error was encountered trying to print the Sold Bond Report:";
inline constexpr const char *kFontHint = "Check User Options panel for valid font and fontsize.";
// The message of a report stopped by an error.
std::string print_error_message(const char *lead, const SinkError &e);

// Each prints its report in the printer font of the settings and ends the document. On
// an error the report stops and the status holds the message for the user.
Status print_value_report(const ReportInputs &in, ReportPrinter &printer);
Status print_interest_report(const ReportInputs &in, ReportPrinter &printer);
Status print_sold_report(const ReportInputs &in, ReportPrinter &printer);

} // namespace ee::reports
