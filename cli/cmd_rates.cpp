#include "cli/cmd_rates.h"

#include "cli/commands.h"
#include "core/fixed_rates.h"

#include <ostream>

namespace ee::cli {

int cmd_rates(Context &ctx, const Args &)
{
    auto rates = load_fixed_rates(ctx.program.dir);
    if (!rates)
        return refuse(ctx, rates.message());
    ctx.out << "period\trate\textension\tfrom\n";
    for (const FixedRate &r : rates->all())
        ctx.out << period_text(r.period) << '\t' << format_rate(r.rate) << '\t'
                << (r.extension ? format_rate(*r.extension) : std::string()) << '\t' << origin_text(r)
                << '\n';
    return kExitOk;
}

} // namespace ee::cli
