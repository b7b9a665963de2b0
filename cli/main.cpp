// eevault-cli: the program's files from the command line. This file only reads the global
// options, prepares the program state the command needs and hands over to the command.

#include "cli/cli_commands.h"
#include "cli/cmd_backup.h"
#include "cli/cmd_export.h"
#include "cli/cmd_import.h"
#include "cli/commands.h"

#include "core/date.h"
#include "core/program.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace {

using namespace ee;
using namespace ee::cli;

struct Options {
    // The current directory, unless --dir replaces it.
    std::filesystem::path dir = ".";
    // Empty unless --today is given; the system date is then used.
    std::optional<Date> today;
    std::string command;
    std::vector<std::string> args;
};

// What a command needs loaded before it runs, as the start-up of the program loads it.
struct Needs {
    // All start as false, so a branch of the dispatch sets only what its command needs.
    bool table = false;
    bool settings = false;
    bool owners = false;
};

// Works in a fixed order: global options, the command's word, its argument check, the program
// directory, the files needed, and last the command. Each step returns at its first failure, so
// the command runs only when everything before it has succeeded.
int run(const std::vector<std::string> &argv)
{
    Program program;
    // Holds a reference to program, so the context can already report errors now and the command
    // later sees what has been loaded.
    Context ctx{program, std::cout, std::cerr};

    Options opt;
    std::size_t i = 0;
    for (; i < argv.size(); ++i) {
        const std::string &a = argv[i];
        // The first word without a leading '-' ends the global options. Words after it belong to
        // the command, even those starting with '-', so --dir has to come before the command.
        if (a.empty() || a[0] != '-')
            break;
        // Help ends the run at once, whatever follows. A wrong option before it has already been
        // reported.
        if (a == "--help" || a == "-h") {
            std::cout << usage_text();
            return kExitOk;
        }
        std::string name = a, value;
        bool has_value = false;
        // Accepts "--dir=DIR" as well as "--dir DIR". The split is at the first '=', so
        // "--dir=a=b" gives the directory "a=b".
        if (auto eq = a.find('='); eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            has_value = true;
        }
        if (name != "--dir" && name != "--today")
            return usage_error(ctx, "unknown option " + a);
        if (!has_value) {
            if (i + 1 >= argv.size())
                return usage_error(ctx, name + " needs a value");
            // The next word is the value whatever it looks like: "--dir --today" names a directory
            // "--today".
            value = argv[++i];
        }
        if (name == "--dir") {
            // Reached by "--dir=" or an empty word, which would otherwise replace the default
            // directory with an empty path.
            if (value.empty())
                return usage_error(ctx, "--dir needs a directory");
            opt.dir = value;
        } else {
            // When an option is repeated, the last value holds.
            opt.today = parse_iso_date(value);
            if (!opt.today)
                return usage_error(ctx, "--today \"" + value + "\" is not a date YYYY-MM-DD");
        }
    }
    if (i >= argv.size())
        return usage_error(ctx, "no command given");
    opt.command = argv[i];
    opt.args.assign(argv.begin() + static_cast<std::ptrdiff_t>(i) + 1, argv.end());

    using Command = int (*)(Context &, const std::vector<std::string> &);
    Command command = nullptr;
    ArgCheck check = nullptr;
    std::string label = opt.command;
    Needs needs;
    // A copy, so that the second word of "table import" can be taken off.
    std::vector<std::string> args = opt.args;
    if (opt.command == "bonds") {
        command = cmd_bonds;
        check = check_bonds_args;
    } else if (opt.command == "value") {
        command = cmd_value;
        check = check_value_args;
        needs.table = true;
    } else if (opt.command == "table" && !args.empty() && args[0] == "import") {
        // This branch has to stand before the plain table one, which would take "import" for an
        // issue year. It asks for no table, so a missing or damaged one does not prevent importing
        // a new one.
        command = cmd_table_import;
        check = check_table_import_args;
        // The command and its check expect the arguments after "import".
        args.erase(args.begin());
        label = "table import";
    } else if (opt.command == "table") {
        command = cmd_table;
        check = check_table_args;
        needs.table = true;
    } else if (opt.command == "settings") {
        command = cmd_settings;
        check = check_no_args;
        needs.settings = true;
    } else if (opt.command == "owners") {
        command = cmd_owners;
        check = check_no_args;
        needs.owners = true;
    } else if (opt.command == "import") {
        command = cmd_import;
        check = check_import_args;
    } else if (opt.command == "export") {
        command = cmd_export;
        check = check_export_args;
        needs.table = true;
    } else if (opt.command == "backup") {
        command = cmd_backup;
        check = check_backup_args;
        needs.settings = true;
    } else if (opt.command == "report") {
        command = cmd_report; // checks its own arguments
        // In the order of the struct: table, settings, owners.
        needs = {true, true, true};
    } else {
        return usage_error(ctx, "unknown command " + opt.command);
    }
    // Done before the directory or a file is looked at. The label gives both words of "table
    // import" in the message.
    if (check != nullptr) {
        if (auto e = check(args))
            return usage_error(ctx, label + ": " + *e);
    }

    program.dir = opt.dir;
    // The date is set before anything is loaded, so that loading and the command work with the
    // same day.
    program.set_today(opt.today ? *opt.today : today_local());
    std::error_code ec;
    // With an error code passed, a path that cannot be examined gives false instead of an
    // exception, and is refused like a missing one.
    if (!std::filesystem::is_directory(program.dir, ec))
        return refuse(ctx, "the program directory " + program.dir.string() + " does not exist");
    // The first file that fails to load ends the run, and the later ones are not tried.
    if (needs.table) {
        if (auto st = program.open_rate_table(); !st)
            return refuse(ctx, st.message());
    }
    if (needs.settings) {
        if (auto st = program.load_settings(); !st)
            return refuse(ctx, st.message());
    }
    if (needs.owners) {
        if (auto st = program.load_owners(); !st)
            return refuse(ctx, st.message());
    }
    return command(ctx, args);
}

} // namespace

int main(int argc, char **argv)
{
    // Leaves out the program's own name, so the first element is the first word typed.
    std::vector<std::string> args(argv + 1, argv + argc);
    int rc = run(args);
    // A full disk or a closed pipe must not pass for success.
    if (!std::cout.flush() && rc == ee::cli::kExitOk) {
        // The flush is tried whatever the result, but only exit code 0 is turned into 1. A run
        // that already failed keeps its own code, 1 or 2.
        std::cerr << "eevault-cli: cannot write the output\n";
        return ee::cli::kExitRefused;
    }
    return rc;
}
