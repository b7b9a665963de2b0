/*
 * Turns the argument list into a ParsedOptions value and supplies the help and version texts.
 * parse_options() walks the arguments from left to right, splits each into a name and an optional
 * value, and checks its own options' values before returning them. The first help, version or
 * faulty argument ends the walk, so nothing after it is read. Toolkit options are recognised by
 * the two lists below so that they can be stepped over; QApplication takes them from argv later.
 */
#include "app/app_options.h"

#include "tables/treasury_answer.h"

#include <algorithm>
#include <array>
#include <string_view>

#ifndef EEVAULT_VERSION
// Applies when the build defines no version; version_text() then gives "eevault unknown".
#define EEVAULT_VERSION "unknown"
#endif

namespace ee::app {

namespace {

// Options the toolkit reads and removes itself; those in the first list take a value.
constexpr std::array<std::string_view, 12> kToolkitWithValue = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "style",           "stylesheet",         "display",       "geometry"};
// These stand alone: with a value attached, as in "--reverse=1", such a name misses the flag test
// in parse_options() and is refused as unknown.
constexpr std::array<std::string_view, 5> kToolkitFlags = {"reverse", "widgetcount", "nograb", "dograb",
                                                           "sync"};

template <std::size_t N> bool listed(const std::array<std::string_view, N> &names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool printer_option_valid(std::string_view v)
{
    // The size test refuses a bare "pdf:", four characters with no file name, while "pdf:a"
    // passes.
    return v == "system" || v == "none" || (v.starts_with("pdf:") && v.size() > 4);
}

// The options stay at their defaults, so values read before the fault are dropped.
ParsedOptions error(std::string message)
{
    ParsedOptions p;
    p.action = Action::Error;
    p.message = std::move(message);
    return p;
}

} // namespace

std::string usage_text()
{
    return "Usage: eevault [--dir DIR] [--today YYYY-MM-DD] [--printer none|system|pdf:FILE]\n"
           "               [--treasury-url ENDPOINT]\n"
           "Keeps United States Series EE savings bonds and values them.\n"
           "\n"
           "Options:\n"
           "  --dir DIR          The program directory: the redemption table eevault.rat, the\n"
           "                     settings, the owners and the bond files. Default: the\n"
           "                     program's own directory when it holds eevault.rat, else\n"
           "                     $XDG_DATA_HOME/eevault (~/.local/share/eevault), given the\n"
           "                     installed sample table on the first run.\n"
           "  --today DATE       Take DATE (YYYY-MM-DD) as today.\n"
           "  --printer PRINTER  none: no printer; pdf:FILE: print to that PDF file;\n"
           "                     system (default): the default printer, or, when there is\n"
           "                     none, a PDF file eevault-report-DATE-TIME.pdf in the program\n"
           "                     directory.\n"
           "  --treasury-url ENDPOINT\n"
           "                     The address of the Treasury's savings bond values service\n"
           "                     that Update from the Treasury asks (default: the\n"
           "                     Treasury's own); for a mirror, or a test.\n"
           "  -h, --help         Show this help and exit.\n"
           "  -v, --version      Show the version and exit.\n";
}

std::string version_text()
{
    return std::string("eevault ") + EEVAULT_VERSION + "\n";
}

ParsedOptions parse_options(const std::vector<std::string> &args)
{
    ParsedOptions out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // Compared with the whole argument, so "--help=x" is an unknown option. In "--dir --help"
        // the second word is taken as the directory and is not tested here.
        if (arg == "-h" || arg == "--help" || arg == "-?")
            return {Action::Help, {}, {}};
        if (arg == "-v" || arg == "--version")
            return {Action::Version, {}, {}};
        if (arg.size() < 2 || arg[0] != '-')
            return error("unexpected argument \"" + arg + "\": the program takes options only");

        // "--name=value", "--name value"; the toolkit's options also with a single dash.
        std::string_view body = std::string_view(arg).substr(arg[1] == '-' ? 2 : 1);
        // Both cuts are at the first equals sign: "--dir=a=b" gives the name "dir" and the value
        // "a=b". A lone "--" leaves an empty name, which is refused below as unknown.
        std::string name(body.substr(0, body.find('=')));
        std::optional<std::string> value;
        if (body.find('=') != std::string_view::npos)
            value = std::string(body.substr(body.find('=') + 1));
        const bool ours = name == "dir" || name == "today" || name == "printer" || name == "treasury-url";
        if (ours && arg[1] != '-')
            return error("unknown option \"" + arg + "\" (did you mean --" + name + "?)");
        if (!ours && listed(kToolkitFlags, name) && !value)
            continue;
        if (!ours && !listed(kToolkitWithValue, name))
            return error("unknown option \"" + arg + "\"");
        // An empty value, as in "--dir=", counts as given. Otherwise the next argument is used
        // whatever it looks like, and advancing i keeps it from being read as an option itself.
        if (!value) {
            if (i + 1 >= args.size())
                return error("the option " + arg + " needs a value");
            value = args[++i];
        }
        // The toolkit's value had to be consumed first, or the next round would refuse it as an
        // unexpected argument.
        if (!ours)
            continue;
        // A repeated option overwrites the earlier value, so the last one counts.
        if (name == "dir") {
            if (value->empty())
                return error("--dir needs a directory");
            out.options.dir = std::filesystem::path(*value);
        } else if (name == "today") {
            out.options.today = parse_iso_date(*value);
            if (!out.options.today)
                return error("--today wants a date as YYYY-MM-DD, not \"" + *value + "\"");
        } else if (name == "treasury-url") {
            if (auto problem = endpoint_problem(*value))
                return error("--treasury-url \"" + *value + "\" " + *problem);
            out.options.treasury_url = *value;
        } else {
            // Only "printer" is left of the four names. An empty value fails here, so an empty
            // Options::printer means that the option was not given.
            if (!printer_option_valid(*value))
                return error("--printer wants none, system or pdf:FILE, not \"" + *value + "\"");
            out.options.printer = *value;
        }
    }
    return out;
}

} // namespace ee::app
