/*
 * Writes a grid report, or the printout of the future projection, as text. The arguments are
 * parsed into a GridArgs, the bond file is opened, and the report lists are built so that the
 * refusal check can run on them. The grid is then built, optionally changed by the --calc entries,
 * turned into text and sent to the output.
 */
#include "cli/cmd_grid.h"

#include "cli/commands.h"
#include "core/file_io.h"
#include "grids/grid_report.h"
#include "reports/print_line.h"
#include "reports/report_go.h"
#include "reports/report_lists.h"

#include <array>
#include <filesystem>
#include <ostream>

namespace ee::cli {

namespace {

struct GridKind {
    std::string_view name;
    ReportKind kind;
    bool print; // the printout of the projection rather than the grid
};
// Two rows share ViewFuture and differ only in print, so the report kind alone does not tell the
// grid from its printout.
constexpr std::array<GridKind, 5> kGridKinds{{
    {"grid-value", ReportKind::ViewValue, false},
    {"grid-interest", ReportKind::ViewInterest, false},
    {"grid-sold", ReportKind::ViewSold, false},
    {"grid-future", ReportKind::ViewFuture, false},
    {"print-future", ReportKind::ViewFuture, true},
}};

// The pointer leads into the constant table, so it stays valid for as long as the program runs and
// GridArgs can keep it.
const GridKind *grid_kind(std::string_view name)
{
    for (const GridKind &k : kGridKinds)
        if (k.name == name)
            return &k;
    return nullptr;
}

struct GridArgs {
    // Null until parse has found the kind; callers may dereference it only after parse returned no
    // complaint.
    const GridKind *kind = nullptr;
    std::string bond_file;
    std::optional<std::array<std::string, 3>> calc;
    std::optional<std::string> out;
};

std::optional<std::string> parse(const std::vector<std::string> &args, GridArgs &out)
{
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--calc") {
            // The three entries are taken as typed, a leading minus included.
            if (i + 3 >= args.size())
                return "--calc needs MONTH YEAR AMOUNT";
            // In "--calc 1 2010 500 -o x" the entries are the three arguments after --calc. Adding
            // 3 puts i on "500", and the loop's own increment moves it to "-o".
            out.calc = std::array<std::string, 3>{args[i + 1], args[i + 2], args[i + 3]};
            i += 3;
        } else if (a == "-o") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return "-o needs a file name";
            out.out = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" is too short to count as an option and is taken as a positional argument.
            return "unknown option " + a;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2)
        return "give the report KIND and the FILE.BND";
    out.kind = grid_kind(positional[0]);
    if (out.kind == nullptr)
        return "unknown report kind " + positional[0] +
               " (grid-value, grid-interest, grid-sold, grid-future or print-future)";
    // Checked after the loop because --calc may stand before the kind on the command line.
    if (out.calc && out.kind->kind != ReportKind::ViewFuture)
        return "--calc is only for grid-future and print-future";
    out.bond_file = positional[1];
    return std::nullopt;
}

} // namespace

bool is_grid_report_kind(std::string_view name)
{
    return grid_kind(name) != nullptr;
}

std::optional<std::string> check_report_grid_args(const std::vector<std::string> &args)
{
    GridArgs a;
    return parse(args, a);
}

int cmd_report_grid(Context &ctx, const std::vector<std::string> &args)
{
    GridArgs a;
    if (auto e = parse(args, a))
        return usage_error(ctx, "report: " + *e);

    if (int rc = open_existing_bond_file(ctx, a.bond_file); rc != kExitOk)
        return rc;
    Program &p = ctx.program;

    // The lists, refusals and font check of GO in the report window.
    reports::build_report_lists(p.bonds, p.settings, p.reports);
    // The kind and the lists must both be in p.reports before go_refusal, which judges from them.
    p.reports.report_kind = stored_kind(a.kind->kind);
    if (auto refusal = reports::go_refusal(*reports::find_report_kind(stored_kind(a.kind->kind)), p.reports))
        return refuse(ctx, *refusal);
    if (!reports::font_name_valid(p.settings))
        return refuse(ctx, reports::kInvalidFont);

    grids::GridReport r = grids::build_grid_report(p);
    // Stays at its default without --calc, and the test of calc.ok at the end reads it in that
    // case too.
    grids::CalcOutcome calc;
    if (a.calc)
        calc = grids::calc(r, (*a.calc)[0], (*a.calc)[1], (*a.calc)[2]);
    const std::string text = a.kind->print ? grids::print_lines_text(grids::future_print_lines(r, p.today))
                                           : grids::grid_report_text(r);
    if (int rc = write_output(ctx, a.out, text); rc != kExitOk)
        return rc;
    // Tested after the output is written: entries that were refused still leave a report, but the
    // command ends with the refusal's exit code.
    if (!calc.ok)
        return refuse(ctx, calc.message);
    return kExitOk;
}

} // namespace ee::cli
