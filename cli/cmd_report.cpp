#include "cli/cmd_grid.h"
#include "cli/commands.h"
#include "cli/text_printer.h"

#include "reports/report_go.h"
#include "reports/report_kinds.h"
#include "reports/report_lists.h"

#include <filesystem>
#include <optional>
#include <ostream>

namespace ee::cli {

namespace {

using namespace ee::reports;

struct ReportArgs {
    const ReportKindInfo *kind = nullptr;
    std::string bond_file;
    std::optional<MonthSelection> months;
    std::optional<std::string> out;
    int page_lines = 66;
};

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
    out.bond_file = positional[1];
    return std::nullopt;
}

} // namespace

std::optional<std::string> check_report_args(const std::vector<std::string> &args)
{
    if (!args.empty() && is_grid_report_kind(args[0]))
        return check_report_grid_args(args);
    ReportArgs a;
    return parse_args(args, a);
}

int cmd_report(Context &ctx, const std::vector<std::string> &args)
{
    if (!args.empty() && is_grid_report_kind(args[0]))
        return cmd_report_grid(ctx, args);
    ReportArgs a;
    if (auto e = parse_args(args, a))
        return usage_error(ctx, "report: " + *e);
    if (int rc = open_existing_bond_file(ctx, a.bond_file); rc != kExitOk)
        return rc;

    Program &p = ctx.program;
    const ReportKindInfo &k = *a.kind;
    build_report_lists(p.bonds, p.settings, p.reports);
    p.reports.report_kind = stored_kind(k.kind);
    MonthSelection months = a.months ? *a.months : selection_of(period_month_list(p.period, p.today));
    if (auto refusal = go_refusal(k, p.reports))
        return refuse(ctx, *refusal);

    ReportRun run{k.kind, report_inputs(p, months)};
    switch (k.output) {
    case ReportOutput::File: {
        std::string name = a.out ? *a.out : proposed_report_file(k, p);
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
        TextPrinter printer(a.page_lines);
        run.printer = &printer;
        ReportOutcome r = k.run(run);
        if (!r.ok())
            return refuse(ctx, r.error_text);
        return write_output(ctx, a.out, printer.text());
    }
    case ReportOutput::Grid:
        break;
    }
    // A grid kind needs a text form of its grid, given to run.show_grid, before it gets a
    // command-line name.
    return refuse(ctx, std::string("the ") + k.cli_name + " report has no text form");
}

} // namespace ee::cli
