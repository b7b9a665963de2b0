/*
 * Runs one report from begin_document through the kind's build function to end_document, and words
 * any failure under the kind's own lead text. The result of end_document counts too, because a
 * text file printer writes its last bytes there.
 */
#include "reports/printed_reports.h"

namespace ee::reports {

std::string print_error_message(const char *lead, const platform::PrintError &e)
{
    std::string m = std::string(lead) + "\n\n\nError was " + e.text;
    if (e.number == platform::kInvalidPropertyValue)
        m += std::string("\n\n") + kFontHint;
    return m;
}

ReportOutcome print_report(const ReportKindInfo &k, const ReportRequest &r, platform::Printer &printer)
{
    // A refusal from the build goes out with a failure as well as with a success, so the caller
    // gets it either way.
    auto failed = [&](const platform::PrintError &e, std::optional<std::string> calc_refusal = std::nullopt) {
        return ReportOutcome{ReportOutcome::Kind::PrintFailed, print_error_message(k.print_error, e),
                             std::move(calc_refusal)};
    };
    platform::PrintError e =
        printer.begin_document(r.settings.printer_font_name, r.settings.printer_font_size);
    if (!e.ok())
        return failed(e);
    PrintWriter w(printer);
    // A kind without a build function ends as an empty document, not as an error.
    ReportResult result = k.build ? k.build(r, &w) : ReportResult{};
    if (!result.error.ok())
        return failed(result.error, std::move(result.calc_refusal));
    e = printer.end_document();
    if (!e.ok())
        return failed(e, std::move(result.calc_refusal));
    ReportOutcome done;
    done.calc_refusal = std::move(result.calc_refusal);
    return done;
}

} // namespace ee::reports
