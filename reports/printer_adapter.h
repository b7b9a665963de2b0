#pragma once

// The reports' printer on the platform's printer: columns, lines and pages pass straight
// through, and the platform's error numbers become the reports' own.

#include "platform/printer.h"
#include "reports/printed_reports.h"

namespace ee::reports {

class PlatformReportPrinter : public ReportPrinter {
public:
    explicit PlatformReportPrinter(platform::Printer &printer) : p_(printer) {}
    SinkError begin_document(const std::string &font_name, int font_size) override;
    int lines_per_page() override { return p_.lines_per_page(); }
    SinkError put(int column, std::string_view text) override;
    SinkError end_line() override;
    SinkError new_page() override;
    SinkError end_document() override;

private:
    platform::Printer &p_;
};

} // namespace ee::reports
