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
    // The Series EE rates, then the Series I fixed rates ("I 1998-09") and the inflation
    // rates ("CPI 1998-09"), as the rates file writes them.
    ctx.out << "period\trate\textension\tfrom\n";
    for (const FixedRate &r : every_rate(*rates))
        ctx.out << kind_prefix(r.kind) << period_text(r.period) << '\t'
                << (r.kind == RateKind::Inflation ? format_signed_rate(r.rate) : format_rate(r.rate)) << '\t'
                << (r.extension ? format_rate(*r.extension) : std::string()) << '\t' << origin_text(r)
                << '\n';
    return kExitOk;
}

} // namespace ee::cli
