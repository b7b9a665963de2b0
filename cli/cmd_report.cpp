#include "cli/commands.h"
#include "cli/text_printer.h"

#include "grids/grid_report.h"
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

struct ReportArgs {
    const ReportKindInfo *kind = nullptr;
    std::string bond_file;
    std::optional<MonthSelection> months;
    std::optional<std::string> out;
    std::optional<int> page_lines;
    std::optional<CalcEntries> calc;
};

constexpr int kDefaultPageLines = 66;

// "1,3,6": period months 1 to 6; "" selects none.
std::optional<MonthSelection> parse_months(const std::string &list)
{
    MonthSelection sel{};
    if (list.empty())
        return sel;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = list.find(',', start);
        std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        auto m = parse_count(item);
        if (!m || *m < 1 || *m > 6)
            return std::nullopt;
        sel[static_cast<std::size_t>(*m - 1)] = true;
        if (comma == std::string::npos)
            return sel;
        start = comma + 1;
    }
}

// The complaint about an option given to a kind that does not take it: "--calc is only for
// grid-future and print-future".
std::string only_for(const char *option, bool CliOptions::*takes)
{
    std::vector<std::string_view> names;
    for (const ReportKindInfo &k : report_kinds())
        if (k.cli_name && k.cli_options.*takes)
            names.emplace_back(k.cli_name);
    std::string out = std::string(option) + " is only for ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    return out;
}

std::optional<std::string> parse_args(const std::vector<std::string> &args, ReportArgs &out)
{
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        if (a == "--months") {
            auto v = value();
            if (!v)
                return "--months needs a list of period months 1 to 6";
            out.months = parse_months(*v);
            if (!out.months)
                return "--months \"" + *v + "\" is not a comma-separated list of period months 1 to 6";
        } else if (a == "-o") {
            auto v = value();
            if (!v || v->empty())
                return "-o needs a file name";
            out.out = *v;
        } else if (a == "--page-lines") {
            auto v = value();
            auto n = v ? parse_count(*v) : std::nullopt;
            if (!n || *n < 1)
                return "--page-lines needs a number of lines of at least 1";
            out.page_lines = *n;
        } else if (a == "--calc") {
            if (i + 3 >= args.size())
                return "--calc needs MONTH YEAR AMOUNT";
            out.calc = CalcEntries{args[i + 1], args[i + 2], args[i + 3]};
            i += 3;
        } else if (a.size() > 1 && a[0] == '-') {
            return "unknown option " + a;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2)
        return "give the report KIND and the FILE.BND";
    out.kind = find_cli_report_kind(positional[0]);
    if (!out.kind)
        return "unknown report kind " + positional[0] + " (" + cli_report_kind_names() + ")";
    const CliOptions &takes = out.kind->cli_options;
    if (out.months && !takes.months)
        return only_for("--months", &CliOptions::months);
    if (out.page_lines && !takes.page_lines)
        return only_for("--page-lines", &CliOptions::page_lines);
    if (out.calc && !takes.calc)
        return only_for("--calc", &CliOptions::calc);
    out.bond_file = positional[1];
    return std::nullopt;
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
        grids::GridReport r = grids::build_grid_report(p_, printout ? ReportKind::ViewFuture : kind);
        if (calc_) {
            const grids::CalcOutcome c = grids::calc(r, (*calc_)[0], (*calc_)[1], (*calc_)[2]);
            if (!c.ok)
                calc_refusal_ = c.message;
        }
        if (!printout) {
            text_ = grids::grid_report_text(r);
            return ReportOutcome{};
        }
        if (!printer)
            return ReportOutcome{ReportOutcome::Kind::PrintFailed, reports::kNoPrinterGiven};
        if (Status st = grids::print_future_report(r, p_.today, p_.settings, *printer); !st)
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

} // namespace

std::optional<std::string> check_report_args(const std::vector<std::string> &args)
{
    ReportArgs a;
    return parse_args(args, a);
}

int cmd_report(Context &ctx, const std::vector<std::string> &args)
{
    ReportArgs a;
    if (auto e = parse_args(args, a))
        return usage_error(ctx, "report: " + *e);
    if (int rc = open_existing_bond_file(ctx, a.bond_file); rc != kExitOk)
        return rc;

    // The lists and refusals of GO in the report window.
    Program &p = ctx.program;
    const ReportKindInfo &k = *a.kind;
    // A kind that values bonds by their fixed rates reads eevault.rts; the others do without it.
    if (k.reads_rates)
        if (Status st = p.load_fixed_rates(); !st)
            return refuse(ctx, st.message());
    build_report_lists(p.bonds, p.settings, p.reports);
    p.reports.report_kind = stored_kind(k.kind);
    MonthSelection months = a.months ? *a.months : selection_of(period_month_list(p.period, p.today));
    if (auto refusal = go_refusal(k, p.reports))
        return refuse(ctx, *refusal);

    ReportRun run{k.kind, report_inputs(p, months)};
    GridRun grid_run(p, a.calc);
    run.show_grid = [&](ReportKind kind) { return grid_run.show(kind, run.printer); };
    // The text of a Printer or Grid kind, then CALC's refusal, if any.
    auto write = [&](const std::string &text) {
        if (int rc = write_output(ctx, a.out, text); rc != kExitOk)
            return rc;
        if (grid_run.calc_refusal())
            return refuse(ctx, *grid_run.calc_refusal());
        return kExitOk;
    };
    switch (k.output) {
    case ReportOutput::File: {
        std::string name = a.out ? *a.out : proposed_report_file(k, p);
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
        TextPrinter printer(a.page_lines.value_or(kDefaultPageLines));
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
