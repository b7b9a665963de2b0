/*
 * Turns the words of a command line into one command's run and an exit code. Options before the
 * command word are read first, then the command's row and its arguments, and only then are the
 * files that row needs loaded, so a mistyped command is refused before any loading starts.
 * Complaints about the wording go through usage_error, while a failed load or exhausted memory
 * goes through refuse. A second entry point runs a command on a context the caller has already
 * prepared.
 */
#include "cli/commands.h"

#include "core/calendar.h"
#include "core/text.h"

#include <filesystem>
#include <new>
#include <ostream>
#include <system_error>

namespace ee::cli {

Status load_needs(Program &program, Needs needs, const Date &today)
{
    // With an error code, a path that cannot be examined gives false instead of throwing, so it
    // gets the same message as a missing directory.
    std::error_code ec;
    if (!std::filesystem::is_directory(program.dir, ec))
        return Status::fail("the program directory " + program.dir.string() + " does not exist");
    startup::Input in;
    in.today = today;
    in.needs = needs;
    in.on_failure = startup::OnFailure::Stop;
    const startup::Outcome o = startup::run(program, in);
    if (const startup::Step *failed = o.first_failure())
        return failed->detail;
    return Status::ok();
}

namespace {

// A command line from the command's word on, read by its row.
struct CommandLine {
    const Command *command = nullptr;
    std::string label; // "table print"
    Args args;
};

// The row of the words and the arguments as it reads them, or the usage complaint.
Result<CommandLine> read_command_line(std::span<const std::string> words)
{
    if (words.empty())
        return Status::fail("no command given");
    const std::vector<std::string> after(words.begin() + 1, words.end());
    CommandLine line;
    line.command = find_command(words[0], after);
    if (!line.command)
        return Status::fail("unknown command " + words[0]);
    std::span<const std::string> rest = words.subspan(1);
    line.label = line.command->name;
    if (line.command->sub) {
        // For "table print x", rest shrinks from "print x" to "x" and the label becomes "table
        // print"; a row without a sub keeps every word after the first as an argument.
        rest = rest.subspan(1);
        line.label = line.label + " " + line.command->sub;
    }
    auto args = parse_command_line(*line.command, rest);
    if (!args)
        return Status::fail(line.label + ": " + args.message());
    line.args = std::move(*args);
    return line;
}

} // namespace

// Loads nothing and leaves the program's notices untaken: both are the caller's to handle.
int run_loaded(Context &ctx, const std::vector<std::string> &words)
{
    auto line = read_command_line(words);
    if (!line)
        return usage_error(ctx, line.message());
    return line->command->run(ctx, line->args);
}

int run(const std::vector<std::string> &argv, std::ostream &out, std::ostream &err, PdfPrinterMaker pdf_printer)
{
    Program program;
    Context ctx{program, out, err, std::move(pdf_printer)};

    auto leading = parse_leading_options(argv, global_options());
    if (!leading)
        return usage_error(ctx, leading.message());
    const Args &options = leading->options;
    if (options.has("--help")) {
        out << usage_text();
        return kExitOk;
    }
    if (options.has("--version")) {
        out << version_text();
        return kExitOk;
    }
    // next is the index in argv where the leading options end, so the command word is expected
    // there.
    auto line = read_command_line(std::span<const std::string>(argv).subspan(leading->next));
    if (!line)
        return usage_error(ctx, line.message());

    program.dir = options.value("--dir").value_or(".");
    const Date today =
        options.has("--today") ? date_of_day_number(*options.number("--today")) : today_local();
    // The readers refuse what they cannot hold; this is the last word should any other
    // allocation fail, so the command ends with a message rather than an abort.
    try {
        if (auto st = load_needs(program, line->command->needs, today); !st)
            return refuse(ctx, st.message());
        if (!program.in_memory_note().empty())
            err << "eevault-cli: " << printable(program.in_memory_note()) << "\n";
        const int rc = line->command->run(ctx, line->args);
        // Taken after the command has run, so notices raised while loading or by the command
        // itself are both shown, whatever rc is.
        for (const std::string &notice : program.take_notices())
            err << "eevault-cli: " << printable(notice) << "\n";
        return rc;
    } catch (const std::bad_alloc &) {
        return refuse(ctx, "there is not enough memory for " + line->label);
    }
}

} // namespace ee::cli
