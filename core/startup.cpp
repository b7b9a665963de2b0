#include "core/startup.h"

#include "core/text.h"

#include <system_error>

namespace ee::startup {

namespace {

// The directory as the user would type it: absolute, without a trailing "/".
std::string display_path(const std::filesystem::path &dir)
{
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(dir, ec);
    if (ec)
        abs = dir;
    std::string s = abs.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

} // namespace

const Step *Outcome::first_failure() const
{
    for (const Step *s : {&table, &series_tables, &settings, &owners, &rates})
        if (s->failed())
            return s;
    return nullptr;
}

std::string missing_table_message(const std::filesystem::path &dir)
{
    return "The file EEVAULT.RAT cannot be located.  Path being searched is:\n\n" +
           printable(display_path(dir)) +
           "/EEVAULT.RAT\n\n"
           "This error may occur after the first execution after loading of the system.  "
           "Try logging in again and running the program again."
           "  Also check the directory given with --dir, or in the command of the desktop's menu entry.  "
           "Also, try starting eevault from a terminal with --dir and the directory that holds EEVAULT.RAT.";
}

std::string bad_rates_message(const std::string &reason)
{
    return "The fixed rates file cannot be used:\n\n" + reason +
           "\n\nThe rates built into the program are used until the file is corrected.";
}

Outcome run(Program &p, const Input &in)
{
    Outcome out;
    p.close_bond_file();
    p.printer_available = in.printer_available;
    p.set_today(in.today);

    // A failed step: its message is shown; Stop (or a table) ends the sequence there.
    auto failed = [&](Step &step, StepStatus status, Status detail, std::string text, bool ends) {
        step.status = status;
        step.detail = std::move(detail);
        out.messages.push_back({kTitle, std::move(text), Severity::Stop});
        out.must_end = out.must_end || ends || in.on_failure == OnFailure::Stop;
        return out.must_end;
    };

    if (in.needs.table) {
        if (Status st = p.open_rate_table(); !st) {
            // Only a table that is not there cannot be located: a pipe, a directory or a loop
            // of links of its name is told as what it is.
            if (file_absent(p.path_of(kRateFileName)))
                failed(out.table, StepStatus::Missing, st, missing_table_message(p.dir), true);
            else
                failed(out.table, StepStatus::Damaged, st, st.message(), true);
            return out;
        }
        out.table.status = StepStatus::Loaded;
        if (Status st = p.load_series_tables(); !st) {
            if (failed(out.series_tables, StepStatus::Damaged, st, st.message(), false))
                return out;
        } else {
            out.series_tables.status = StepStatus::Loaded;
        }
    }
    // A settings or owner file: loaded, or reported with its defaults in its place. True
    // when that ends the sequence.
    auto load = [&](Step &step, Status st, auto use_defaults) {
        if (st) {
            step.status = StepStatus::Loaded;
            return false;
        }
        use_defaults();
        return failed(step, StepStatus::Damaged, st, st.message(), false);
    };
    if (in.needs.settings) {
        if (load(out.settings, p.load_settings(), [&] { p.settings = default_settings(); }))
            return out;
        out.open_default_file = !trim(p.settings.default_bond_file).empty();
    }
    if (in.needs.owners)
        if (load(out.owners, p.load_owners(), [&] { p.owners = OwnerTable(); }))
            return out;
    // A read-only program directory: the defaults are in use, told once.
    if (!p.in_memory_note().empty())
        out.messages.push_back({kTitle, p.in_memory_note(), Severity::Information});
    if (in.needs.rates) {
        // load_fixed_rates() has put the shipped rates in place of a malformed file.
        if (Status st = p.load_fixed_rates(); !st)
            failed(out.rates, StepStatus::Damaged, st, bad_rates_message(st.message()), false);
        else
            out.rates.status = StepStatus::Loaded;
    }
    return out;
}

} // namespace ee::startup
