#include "cli/commands.h"

#include <ostream>

namespace ee::cli {

int cmd_report(Context &ctx, const std::vector<std::string> &)
{
    ctx.err << "eevault-cli: report is not built yet\n";
    return kExitUsage;
}

} // namespace ee::cli
