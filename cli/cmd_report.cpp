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

// The entries of CALC, taken as typed (a leading minus included).
using CalcEntries = std::array<std::string, 3>;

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

// The grid kinds on the command line, reached through the run's show_grid: the kind's grid
// built by the grid logic as the grid window loads it, and CALC run on it when --calc gave
// the entries. The grid is kept as text; the projection's printout is printed to the run's
// printer instead.
class GridRun {
public:
    GridRun(const Program &p, const std::optional<CalcEntries> &calc) : p_(p), calc_(calc) {}

    ReportOutcome show(ReportKind kind, platform::Printer *printer)
    {
        // GO refuses the grid kinds while the printer font is not set; the printout is made
        // from the grid GO opened.
        if (!font_name_valid(p_.settings))
            return ReportOutcome{ReportOutcome::Kind::PrintFailed, kInvalidFont};
        const bool printout = kind == ReportKind::PrintFuture;
        reports::GridReport r = reports::build_grid_report(p_, printout ? ReportKind::ViewFuture : kind);
        if (calc_) {
            const reports::CalcOutcome c = reports::calc(r, (*calc_)[0], (*calc_)[1], (*calc_)[2]);
            if (!c.ok)
                calc_refusal_ = c.message;
        }
        if (!printout) {
            text_ = reports::grid_report_text(r);
            return ReportOutcome{};
        }
        if (!printer)
            return ReportOutcome{ReportOutcome::Kind::PrintFailed, reports::kNoPrinterGiven};
        if (Status st = reports::print_future_report(r, p_.today, p_.settings, *printer); !st)
            return ReportOutcome{ReportOutcome::Kind::PrintFailed, st.message()};
        return ReportOutcome{};
    }

    const std::string &text() const { return text_; }
    // A CALC that refused its entries: the output is still written, and the command then
    // refuses with CALC's message.
    const std::optional<std::string> &calc_refusal() const { return calc_refusal_; }

private:
    const Program &p_;
    const std::optional<CalcEntries> &calc_;
    std::string text_;
    std::optional<std::string> calc_refusal_;
};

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
    build_report_lists(p.bonds, p.settings, p.reports);
    p.reports.report_kind = stored_kind(k.kind);
    const std::optional<int> month_bits = args.number("--months");
    const MonthSelection months =
        month_bits ? month_selection(*month_bits) : selection_of(period_month_list(p.period, p.today));
    if (auto refusal = go_refusal(k, p.reports))
        return refuse(ctx, *refusal);

    ReportRun run{k.kind, report_inputs(p, months)};
    GridRun grid_run(p, calc);
    run.show_grid = [&](ReportKind kind) { return grid_run.show(kind, run.printer); };
    // The text of a Printer or Grid kind, then CALC's refusal, if any.
    auto write = [&](const std::string &text) {
        if (int rc = write_output(ctx, out, text); rc != kExitOk)
            return rc;
        if (grid_run.calc_refusal())
            return refuse(ctx, *grid_run.calc_refusal());
        return kExitOk;
    };
    switch (k.output) {
    case ReportOutput::File: {
        std::string name = out ? *out : proposed_report_file(k, p);
        if (auto own = p.refuse_own_file(name, "The report file"); !own)
            return refuse(ctx, own.message());
        run.file = name;
        ReportOutcome r = k.run(run);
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
            run.printer = pdf->get();
            ReportOutcome r = k.run(run);
            if (!r.ok())
                return refuse(ctx, r.error_text);
            if (grid_run.calc_refusal())
                return refuse(ctx, *grid_run.calc_refusal());
            return kExitOk;
        }
        TextPrinter printer(args.number("--page-lines").value_or(kDefaultPageLines));
        run.printer = &printer;
        ReportOutcome r = k.run(run);
        if (!r.ok())
            return refuse(ctx, r.error_text);
        return write(printer.text());
    }
    case ReportOutput::Grid: {
        ReportOutcome r = k.run(run);
        if (!r.ok())
            return refuse(ctx, r.error_text);
        return write(grid_run.text());
    }
    }
    return kExitRefused;
}

} // namespace ee::cli
