/*
 * Prints two parts of the loaded program state as tab-separated lines: a name and value for the
 * settings rows, and one line per owner under a heading line. Both commands read through
 * ctx.program and change nothing, so the settings or the owners must be loaded before they run;
 * their rows in the command table ask for that with kNeedsSettings and kNeedsOwners.
 */
#include "cli/commands.h"

#include "core/text.h"

#include <cstdio>
#include <ostream>
#include <type_traits>
#include <variant>

namespace ee::cli {

namespace {

// A colour as the settings file holds it: 0x00BBGGRR, six hex digits.
std::string colour_hex(std::uint32_t c)
{
    char buf[16];
    // The mask drops the top byte, which keeps the result at six digits: 0x000000FF, full red,
    // gives "0000FF".
    std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(c & 0xFFFFFFu));
    return buf;
}

} // namespace

int cmd_settings(Context &ctx, const Args &)
{
    const Settings &s = ctx.program.settings;
    for (const SettingInfo &row : settings_table()) {
        if (!row.name)
            continue;
        ctx.out << row.name << '\t';
        std::visit(
            [&](auto m) {
                using M = decltype(m);
                // A std::uint32_t member is taken for a colour, so a plain number of that type
                // would come out in hex too. A monostate row prints its name with an empty value.
                if constexpr (std::is_same_v<M, std::uint32_t Settings::*>)
                    ctx.out << colour_hex(s.*m);
                else if constexpr (!std::is_same_v<M, std::monostate>)
                    ctx.out << s.*m;
            },
            row.member);
        ctx.out << '\n';
    }
    return kExitOk;
}

int cmd_owners(Context &ctx, const Args &)
{
    const OwnerTable &t = ctx.program.owners;
    ctx.out << "number\tname\tssn\taddress\tcity\tstate\tzip\tsecond_kind\tsecond_name\tsecond_ssn\n";
    for (int i = 0; i < t.owner_count(); ++i) {
        const Owner &w = t.owner[static_cast<std::size_t>(i)];
        ctx.out << i << '\t' << trim(w.name) << '\t' << trim(w.ssn) << '\t' << trim(w.address) << '\t'
                << trim(w.city) << '\t' << trim(w.state) << '\t' << trim(w.zip) << '\t' << trim(w.second_kind)
                << '\t' << trim(w.second_name) << '\t' << trim(w.second_ssn) << '\n';
    }
    return kExitOk;
}

} // namespace ee::cli
