#include "cli/commands.h"
#include "cli/text_printer.h"
#include "core/text.h"

#include "reports/grid_report.h"
#include "reports/report_go.h"
#include "reports/report_kinds.h"
#include "reports/report_lists.h"

#include <array>
#include <filesystem>
#include <optional>
#include <ostream>

namespace ee::cli {

namespace {

using namespace ee::reports;

constexpr int kDefaultPageLines = 66;

// The months of --months, as period_months gives them.
MonthSelection month_selection(int bits)
{
    MonthSelection sel{};
    for (std::size_t k = 0; k < sel.size(); ++k)
        sel[k] = (bits >> k & 1) != 0;
    return sel;
}

// The complaint about an option given to a kind that does not take it: "--calc is only for
// grid-future and print-future".
std::string only_for(const Option &option)
{
    std::vector<std::string_view> names;
    for (const ReportKindInfo &k : report_kinds())
        if (k.cli_name && k.cli_options.*option.for_kinds)
            names.emplace_back(k.cli_name);
    std::string out = std::string(option.name) + " is only for ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    return out;
}

// A file name ending in ".pdf", in any letter case.
bool is_pdf_name(const std::string &name)
{
    return name.size() >= 4 && upper(name.substr(name.size() - 4)) == ".PDF";
}

} // namespace

Checked period_months(std::string_view list)
{
    int bits = 0;
    std::size_t start = 0;
    while (!list.empty()) {
        const std::size_t comma = list.find(',', start);
        auto m = parse_count(
            list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (!m || *m < 1 || *m > 6)
            return Checked::bad("is not a comma-separated list of period months 1 to 6");
        bits |= 1 << (*m - 1);
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return Checked::good(bits);
}

Checked page_lines(std::string_view word)
{
    auto n = parse_count(word);
    if (!n || *n < 1)
        return Checked::bad();
    return Checked::good(n);
}

std::optional<std::string> check_report_args(const Args &args)
{
    const ReportKindInfo *kind = find_cli_report_kind(args[0]);
    if (!kind)
        return "unknown report kind " + args[0] + " (" + cli_report_kind_names() + ")";
    for (const Option &o : find_command("report", {})->options)
        if (o.for_kinds && args.has(o.name) && !(kind->cli_options.*o.for_kinds))
            return only_for(o);
    return std::nullopt;
}

int cmd_report(Context &ctx, const Args &args)
{
    if (int rc = open_existing_bond_file(ctx, args[1]); rc != kExitOk)
        return rc;

    // The lists and refusals of GO in the report window.
    Program &p = ctx.program;
    const ReportKindInfo &k = *find_cli_report_kind(args[0]);
    const std::optional<std::string> out = args.value("-o");
    std::optional<CalcEntries> calc;
    if (auto entries = args.values("--calc"))
        calc = CalcEntries{(*entries)[0], (*entries)[1], (*entries)[2]};
    // A kind that values bonds by their fixed rates reads eevault.rts; the others do without it.
    if (k.reads_rates)
        if (Status st = p.load_fixed_rates(); !st)
            return refuse(ctx, st.message());
    ReportLists lists;
    build_report_lists(p.bonds, p.settings, lists);
    const std::optional<int> month_bits = args.number("--months");
    const MonthSelection months =
        month_bits ? month_selection(*month_bits) : selection_of(period_month_list(p.period, p.today));
    if (auto refusal = go_refusal(k, lists))
        return refuse(ctx, *refusal);
    // GO refuses a grid while the printer font is not set; the printout of one is made from
    // the grid GO opened. The text printer takes any font.
    if ((k.output == ReportOutput::Grid || k.printout_of_grid) && !font_name_valid(p.settings))
        return refuse(ctx, kInvalidFont);

    ReportRequest request = report_request(k.kind, p, lists, months);
    request.calc = calc;
    // The text of a Printer or Grid kind, then CALC's refusal, if any.
    auto write = [&](const std::string &text, const std::optional<std::string> &calc_refusal) {
        if (int rc = write_output(ctx, out, text); rc != kExitOk)
            return rc;
        if (calc_refusal)
            return refuse(ctx, *calc_refusal);
        return kExitOk;
    };
    switch (k.output) {
    case ReportOutput::File: {
        std::string name = out ? *out : proposed_report_file(k, p);
        if (auto own = p.refuse_own_file(name, "The report file"); !own)
            return refuse(ctx, own.message());
        ReportOutcome r = write_report_file(k, request, name);
        if (r.kind == ReportOutcome::Kind::OpenFailed)
            return refuse(ctx, "cannot create " + name + ": " + r.error_text);
        if (r.kind == ReportOutcome::Kind::WriteFailed)
            return refuse(ctx, "cannot write " + name + ": " + r.error_text);
        if (!r.ok())
            return refuse(ctx, r.error_text);
        return kExitOk;
    }
    case ReportOutput::Printer: {
        // A PDF file is printed by the program's own printer, pages as the windows print them.
        if (out && is_pdf_name(*out)) {
            if (!ctx.pdf_printer)
                return refuse(ctx, "a PDF file needs the printer of the program's windows, which this "
                                   "eevault-cli was built without: leave out .pdf for the pages as text");
            if (auto own = p.refuse_own_file(*out, "The report file"); !own)
                return refuse(ctx, own.message());
            auto pdf = ctx.pdf_printer(*out);
            if (!pdf)
                return refuse(ctx, pdf.message());
            ReportOutcome r = print_report(k, request, **pdf);
            if (!r.ok())
                return refuse(ctx, r.error_text);
            if (r.calc_refusal)
                return refuse(ctx, *r.calc_refusal);
            return kExitOk;
        }
        TextPrinter printer(args.number("--page-lines").value_or(kDefaultPageLines));
        ReportOutcome r = print_report(k, request, printer);
        if (!r.ok())
            return refuse(ctx, r.error_text);
        return write(printer.text(), r.calc_refusal);
    }
    case ReportOutput::Grid: {
        const ReportResult r = build_grid(k, request);
        return write(grid_report_text(r.grid), r.calc_refusal);
    }
    }
    return kExitRefused;
}

} // namespace ee::cli
