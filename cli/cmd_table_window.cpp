/*
 * Writes out the printed table of one issue year, and moves the start of the redemption period in
 * the table file. For printing, one parser serves both the argument check and the command, and the
 * text is complete before write_output gets it. For the period, the entry is checked against the
 * last offered year before anything is written through the program's rate file.
 */
#include "cli/cmd_table_window.h"

#include "cli/commands.h"

#include "tables/table_logic.h"

#include <ostream>

namespace ee::cli {

namespace {

// Filled by parse_print_args and meaningful only when that returns no complaint. An empty out
// stands for standard output.
struct PrintArgs {
    int year = 0;
    std::optional<std::string> out;
};

// The year and -o may come in either order, and a repeated -o keeps the last name. After a
// complaint, a may be partly filled.
std::optional<std::string> parse_print_args(const std::vector<std::string> &args, PrintArgs &a)
{
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return "-o needs a file name";
            // The word after -o is taken as the name even if it starts with '-', and the extra
            // step keeps it from being read again as an argument.
            a.out = args[++i];
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            // A lone "-" is not an option: it is kept as the year and fails there, while "-5" is
            // told as an unknown option.
            return "unknown option " + args[i];
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 1)
        return "expects one issue year";
    auto y = parse_count(positional[0]);
    if (!y)
        return "the issue year \"" + positional[0] + "\" is not a year";
    a.year = *y;
    return std::nullopt;
}

} // namespace

std::optional<std::string> check_table_print_args(const std::vector<std::string> &args)
{
    // The parsed values are thrown away; cmd_table_print parses the words again for itself.
    PrintArgs a;
    return parse_print_args(args, a);
}

int cmd_table_print(Context &ctx, const std::vector<std::string> &args)
{
    PrintArgs a;
    if (auto e = parse_print_args(args, a))
        return usage_error(ctx, "table print: " + *e);
    const Program &p = ctx.program;
    if (!p.rate.has_year(a.year)) {
        const auto range = issue_year_range(p.rate);
        return refuse(ctx, "issue year " + std::to_string(a.year) +
                               " is not in the redemption table (it holds " +
                               (range ? "issue years " + *range : std::string("no issue years")) + ")");
    }
    std::string text;
    for (const std::string &line : tables::printed_lines(p.rate, p.period, a.year))
        text += line + "\n";
    return write_output(ctx, a.out, text);
}

std::optional<std::string> check_table_period_args(const std::vector<std::string> &args)
{
    // Only the number of words is checked here. Their content depends on the program's last
    // offered year, so cmd_table_period judges it.
    if (args.size() != 2)
        return "expects the period's first YEAR and MONTH";
    return std::nullopt;
}

int cmd_table_period(Context &ctx, const std::vector<std::string> &args)
{
    if (auto e = check_table_period_args(args))
        return usage_error(ctx, "table period: " + *e);
    Program &p = ctx.program;
    auto start = tables::check_period_entry(args[0], args[1], p.last_offered_year);
    // A period that cannot be accepted is a refusal with exit code 1, not a usage error, so the
    // usage text is not shown.
    if (!start) {
        ctx.err << tables::period_entry_text(args[0], args[1]) << '\n';
        return kExitRefused;
    }
    if (!p.rate_file)
        return refuse(ctx, "the redemption table file is not open");
    // The lambda does the writing on the file that write_rate_file hands it, and a failure comes
    // back as the status tested here.
    if (auto st = p.write_rate_file(
            [&](RateFile &file) { return tables::write_period(file, start->year, start->month); });
        !st)
        return refuse(ctx, st.message());
    // The period shown is read from the program state after the write, not from the words typed.
    ctx.out << "Redemption period " << redemption_period_text(p.period) << '\n';
    return kExitOk;
}

} // namespace ee::cli
