/*
 * Writes an export file from stored choices: it opens the bond file if one is named, lays the
 * stored settings over a fresh form, asks for refusals, renders the whole text and only then
 * writes it. The bond file has to be opened first, because whether one is open goes into the
 * context that the form, the refusal check and the text depend on.
 */
#include "cli/cmd_export.h"

#include "cli/commands.h"
#include "exchange/export_form.h"
#include "exchange/export_settings.h"
#include "exchange/export_writer.h"

#include <ostream>

namespace ee::cli {

namespace {

struct ExportArgs {
    std::optional<std::string> bond_file;
    std::optional<std::string> out;
};

// Fills out while scanning and stops at the first complaint, so out may be half filled on failure.
// "a.bnd -o x.txt" gives bond_file "a.bnd" and out "x.txt", in either order.
std::optional<std::string> parse(const std::vector<std::string> &args, ExportArgs &out)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "-o") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return std::string("-o needs a file name");
            if (out.out)
                return std::string("-o is given twice");
            // The increment consumes the file name, which the loop would otherwise take for a bond
            // file. A name that begins with a dash is accepted here.
            out.out = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            return "unknown option " + a;
        } else if (out.bond_file) {
            return std::string("expects at most one bond file");
        } else {
            out.bond_file = a;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> check_export_args(const std::vector<std::string> &args)
{
    ExportArgs a;
    return parse(args, a);
}

int cmd_export(Context &ctx, const std::vector<std::string> &args)
{
    ExportArgs a;
    if (auto e = parse(args, a))
        return usage_error(ctx, "export: " + *e);
    Program &p = ctx.program;
    if (a.bond_file) {
        if (int rc = open_existing_bond_file(ctx, *a.bond_file); rc != kExitOk)
            return rc;
    }
    // There are two levels of result: a failed load is refused, while a load that succeeds without
    // a value leaves the fresh form as it is.
    auto stored = exchange::load_export_settings(p.path_of(exchange::kExportSettingsFileName));
    if (!stored)
        return refuse(ctx, stored.message());

    const exchange::ExportContext ectx{p.bond_file_open() == 1, p.today, p.period, p.dir};
    exchange::ExportForm form = exchange::fresh_export_form(ectx);
    if (stored->has_value())
        exchange::apply_export_settings(form, **stored, ectx);
    if (!form.export_enabled)
        return refuse(ctx, std::string("the ") +
                               exchange::kInterfaceNames[static_cast<std::size_t>(form.interface_index)] +
                               " export writes the bonds of a bond file: name one");
    if (auto refusal = exchange::export_refusal(form, ectx.bond_file_open))
        return refuse(ctx, *refusal);

    const std::filesystem::path target =
        a.out ? std::filesystem::path(*a.out) : exchange::export_path(form, p.dir);
    const auto text =
        exchange::export_text(form, exchange::ExportSource{p.bonds, p.rate, p.period, ectx.bond_file_open});
    if (!text)
        return refuse(ctx, text.message());
    // Tested on the final target, whether it came from -o or from the settings, and before
    // anything is written to it.
    if (auto own = p.refuse_own_file(target, "The export file"); !own)
        return refuse(ctx, own.message());
    if (auto st = exchange::write_export_file(target, text.value()); !st)
        return refuse(ctx, st.message());
    return kExitOk;
}

} // namespace ee::cli
