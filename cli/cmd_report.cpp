#include "cli/cli_commands.h"
#include "cli/cmd_grid.h"
#include "cli/commands.h"

#include "core/file_io.h"
#include "reports/ascii_reports.h"
#include "reports/printed_reports.h"
#include "reports/report_go.h"
#include "reports/report_lists.h"

#include <filesystem>
#include <optional>
#include <ostream>

namespace ee::cli {

namespace {

using namespace ee::reports;

struct ReportArgs {
    int kind = -1;
    std::string bond_file;
    std::optional<MonthSelection> months;
    std::optional<std::string> out;
    int page_lines = 66;
};

std::optional<int> kind_of(const std::string &name)
{
    if (name == "ascii-bond")
        return kind::ascii_bond;
    if (name == "ascii-sold")
        return kind::ascii_sold;
    if (name == "print-value")
        return kind::print_value;
    if (name == "print-interest")
        return kind::print_interest;
    if (name == "print-sold")
        return kind::print_sold;
    return std::nullopt;
}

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
    auto k = kind_of(positional[0]);
    if (!k)
        return "unknown report kind " + positional[0] +
               " (ascii-bond, ascii-sold, print-value, print-interest or print-sold)";
    out.kind = *k;
    out.bond_file = positional[1];
    return std::nullopt;
}

int open_bond_file(Context &ctx, const std::string &name)
{
    Program &p = ctx.program;
    std::filesystem::path path = find_file_nocase(p.dir, name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return refuse(ctx, "no bond file " + name + " in " + p.dir.string());
    if (auto st = p.open_bond_file(path.filename().string()); !st)
        return refuse(ctx, st.message());
    return kExitOk;
}

int write_text(Context &ctx, const std::optional<std::string> &out, const std::string &text)
{
    if (!out) {
        ctx.out << text;
        return kExitOk;
    }
    auto f = create_output_file(*out);
    if (!f)
        return refuse(ctx, "cannot create " + *out + ": " + f.message());
    Status st = (*f)->write(text);
    Status closed = (*f)->close();
    if (st)
        st = closed;
    if (!st)
        return refuse(ctx, "cannot write " + *out + ": " + st.message());
    return kExitOk;
}

} // namespace

int cmd_report(Context &ctx, const std::vector<std::string> &args)
{
    if (!args.empty() && is_grid_report_kind(args[0]))
        return cmd_report_grid(ctx, args);
    ReportArgs a;
    if (auto e = parse_args(args, a))
        return usage_error(ctx, "report: " + *e);
    if (int rc = open_bond_file(ctx, a.bond_file); rc != kExitOk)
        return rc;

    Program &p = ctx.program;
    build_report_lists(p.bonds, p.settings, p.reports);
    p.reports.report_kind = a.kind;
    MonthSelection months = a.months ? *a.months : selection_of(period_month_list(p.period, p.today));
    if (auto refusal = go_refusal(a.kind, p.reports))
        return refuse(ctx, *refusal);

    ReportInputs in = report_inputs(p, months);
    if (a.kind == kind::ascii_bond || a.kind == kind::ascii_sold) {
        bool bond = a.kind == kind::ascii_bond;
        std::string name = a.out  ? *a.out
                           : bond ? proposed_bond_report_file(p)
                                  : proposed_sold_report_file(p);
        AsciiOutcome r = bond ? write_ascii_bond_file(in, name) : write_ascii_sold_file(in, name);
        if (r.kind == AsciiOutcome::Kind::OpenFailed)
            return refuse(ctx, "cannot create " + name + ": " + r.error_text);
        if (r.kind == AsciiOutcome::Kind::WriteFailed)
            return refuse(ctx, "cannot write " + name + ": " + r.error_text);
        return kExitOk;
    }

    TextPagePrinter printer(a.page_lines);
    Status st = a.kind == kind::print_value      ? print_value_report(in, printer)
                : a.kind == kind::print_interest ? print_interest_report(in, printer)
                                                 : print_sold_report(in, printer);
    if (!st)
        return refuse(ctx, st.message());
    return write_text(ctx, a.out, printer.text());
}

} // namespace ee::cli
