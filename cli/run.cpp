/*
 * Turns the argument vector into one run of one command. Leading options come first, then the
 * command word, then its arguments, which the command's own check sees before any data is loaded.
 * Only then does load_needs bring up what the command asks for, and the value its run returns
 * becomes the result. Wrong words end in usage_error, a failed load in refuse.
 */
#include "cli/commands.h"

#include "core/date.h"
#include "core/text.h"

#include <filesystem>
#include <new>
#include <ostream>
#include <system_error>

namespace ee::cli {

Status load_needs(Program &program, Needs needs, const Date &today)
{
    std::error_code ec;
    // With an error_code the test does not throw: a path that cannot be examined counts as no
    // directory and ends in the same message.
    if (!std::filesystem::is_directory(program.dir, ec))
        return Status::fail("the program directory " + program.dir.string() + " does not exist");
    startup::Input in;
    in.today = today;
    in.needs = needs;
    in.on_failure = startup::OnFailure::Stop;
    const startup::Outcome o = startup::run(program, in);
    // With OnFailure::Stop the first failed step is the one that matters, so its detail becomes
    // the status.
    if (const startup::Step *failed = o.first_failure())
        return failed->detail;
    return Status::ok();
}

int run(const std::vector<std::string> &argv, std::ostream &out, std::ostream &err)
{
    Program program;
    Context ctx{program, out, err};

    std::filesystem::path dir = ".";
    std::optional<Date> today;
    std::size_t i = 0;
    for (; i < argv.size(); ++i) {
        const std::string &a = argv[i];
        // The first word without a dash ends the options, so a dashed word after the command is
        // left for the command to judge.
        if (a.empty() || a[0] != '-')
            break;
        if (a == "--help" || a == "-h") {
            out << usage_text();
            return kExitOk;
        }
        std::string name = a, value;
        bool has_value = false;
        // The split is at the first "=", so a value may hold others. has_value is kept apart from
        // value because "--dir=" gives an empty value and must not take the next argument instead.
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
            value = argv[++i];
        }
        if (name == "--dir") {
            if (value.empty())
                return usage_error(ctx, "--dir needs a directory");
            dir = value;
        } else {
            today = parse_iso_date(value);
            if (!today)
                return usage_error(ctx, "--today \"" + value + "\" is not a date YYYY-MM-DD");
        }
    }
    if (i >= argv.size())
        return usage_error(ctx, "no command given");
    const std::string &word = argv[i];
    std::vector<std::string> args(argv.begin() + static_cast<std::ptrdiff_t>(i) + 1, argv.end());

    const Command *command = find_command(word, args);
    if (!command)
        return usage_error(ctx, "unknown command " + word);
    std::string label = command->name;
    if (command->sub) {
        // The second word of the command is taken off, so check and run see only what follows it.
        args.erase(args.begin());
        label = label + " " + command->sub;
    }
    if (command->check) {
        if (auto e = command->check(args))
            return usage_error(ctx, label + ": " + *e);
    }

    program.dir = dir;
    // The readers refuse what they cannot hold; this is the last word should any other
    // allocation fail, so the command ends with a message rather than an abort.
    try {
        if (auto st = load_needs(program, command->needs, today ? *today : today_local()); !st)
            return refuse(ctx, st.message());
        if (!program.in_memory_note().empty())
            err << "eevault-cli: " << printable(program.in_memory_note()) << "\n";
        return command->run(ctx, args);
    } catch (const std::bad_alloc &) {
        return refuse(ctx, "there is not enough memory for " + label);
    }
}

} // namespace ee::cli
