#include "cli/commands.h"

#include "core/file_io.h"
#include "core/text.h"

#include <charconv>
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

std::optional<int> parse_count(std::string_view s)
{
    if (s.empty() || s.size() > 9)
        return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9')
            return std::nullopt;
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

int open_existing_bond_file(Context &ctx, const std::string &name)
{
    Program &p = ctx.program;
    std::filesystem::path path = find_file_nocase(p.dir, name);
    // Only an absent file is "no bond file"; a directory or a pipe of that name is refused
    // by the open with what it is.
    if (file_absent(path))
        return refuse(ctx, "no bond file " + name + " in " + p.dir.string());
    if (auto st = p.open_bond_file(path.filename().string()); !st)
        return refuse(ctx, st.message());
    return kExitOk;
}

} // namespace ee::cli
