#include "cli/commands.h"

#include "core/file_io.h"
#include "core/maturity.h"
#include "core/text.h"
#include "reports/print_line.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace ee::cli {

// Each message is one line: what came from the command line or from a file name is shown
// with its control characters escaped.
int usage_error(Context &ctx, std::string_view message)
{
    ctx.err << "eevault-cli: " << printable(message) << "\n\n" << usage_text();
    return kExitUsage;
}

int refuse(Context &ctx, std::string_view message)
{
    ctx.err << "eevault-cli: " << printable(message) << "\n";
    return kExitRefused;
}

int finish_output(Context &ctx, std::string_view done)
{
    if (ctx.out.flush())
        return kExitOk;
    return refuse(ctx, "cannot write the output, so the report of this command is lost; what it did is done: " +
                           std::string(done) + ".");
}

std::string redemption_period_text(const Period &p)
{
    const YearMonth first = p.month_at(0), last = p.month_at(5);
    return month_year_text({first.year, first.month}) + " - " + month_year_text({last.year, last.month});
}

std::string year_month_text(YearMonth m)
{
    return std::to_string(m.year) + "-" + two_digits(m.month);
}

std::optional<std::string> issue_year_range(const RateTable &t)
{
    if (t.rate_year_count <= 0)
        return std::nullopt;
    return std::to_string(t.first_year) + " to " + std::to_string(t.first_year + t.rate_year_count - 1);
}

int open_existing_bond_file(Context &ctx, const std::string &name, BondAccess access)
{
    Program &p = ctx.program;
    // A name holding a '/' is that path, taken as the shell gives it; any other is a bond
    // file of the program directory, found without regard to letter case.
    const bool is_path = name.find('/') != std::string::npos;
    const std::filesystem::path path = is_path ? std::filesystem::path(name) : find_file_nocase(p.dir, name);
    // Only an absent file is "no bond file"; a directory or a pipe of that name is refused
    // by the open with what it is.
    if (file_absent(path))
        return refuse(ctx, is_path ? "no bond file " + name : "no bond file " + name + " in " + p.dir.string());
    if (auto st = p.open_bond_path(path, access, false); !st)
        return refuse(ctx, st.message());
    return kExitOk;
}

int write_output(Context &ctx, const std::optional<std::string> &out, const std::string &text)
{
    if (!out) {
        ctx.out << text;
        return kExitOk;
    }
    if (auto own = ctx.program.refuse_own_file(*out, "The output file"); !own)
        return refuse(ctx, own.message());
    auto f = reports::create_output_file(*out);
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

} // namespace ee::cli
