#include "cli/cli_commands.h"

#include <charconv>
#include <ostream>

namespace ee::cli {

std::string usage_text()
{
    return "Usage: eevault-cli [--dir DIR] [--today YYYY-MM-DD] COMMAND [ARGUMENTS]\n"
           "\n"
           "Commands:\n"
           "  bonds FILE.BND                    the live bonds of a bond file, tab-separated\n"
           "  value FILE.BND SERIAL MONTH YEAR  a bond's value and interest in a redemption month\n"
           "  table [YEAR]                      the redemption period and the table of one issue\n"
           "                                    year (every year when omitted)\n"
           "  table import FILE.asc             replace eevault.rat with a Treasury savings bond\n"
           "                                    value file\n"
           "  settings                          the settings (eevault.usr is created on a first run)\n"
           "  owners                            the owners of eevault.own\n"
           "  report KIND FILE.BND [--months LIST] [-o OUT] [--page-lines N]\n"
           "                                    a report of a bond file\n"
           "  import FILE.BND INPUT             add the bonds of a text or QIF file to a bond file\n"
           "  export [FILE.BND] [-o OUT]        write the export file as eevault.us1 sets it up\n"
           "  backup DEST [--all]               copy the program's files into the directory DEST\n"
           "\n"
           "Options:\n"
           "  --dir DIR           the program directory (default: the current directory)\n"
           "  --today YYYY-MM-DD  today's date (default: the system date)\n"
           "  --help              show this text\n"
           "\n"
           "Exit status: 0 on success, 1 when the program refuses (a missing or damaged file,\n"
           "a bond that is not there), 2 on bad usage.\n";
}

int usage_error(Context &ctx, std::string_view message)
{
    ctx.err << "eevault-cli: " << message << "\n\n" << usage_text();
    return kExitUsage;
}

int refuse(Context &ctx, std::string_view message)
{
    ctx.err << "eevault-cli: " << message << "\n";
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

} // namespace ee::cli
