/*
 * Builds an export form, turns it into text and writes that text to one file. The form starts
 * fresh from the state of the program, then takes either the GBonds interface or the stored
 * settings. The refusals of the form, the text and the target all come before the write, so they
 * leave the target untouched.
 */
#include "cli/cmd_export.h"

#include "cli/commands.h"
#include "exchange/export_form.h"
#include "exchange/export_settings.h"
#include "exchange/export_writer.h"

#include <ostream>

namespace ee::cli {

int cmd_export(Context &ctx, const Args &args)
{
    Program &p = ctx.program;
    const std::optional<std::string> out = args.value("-o");
    if (!args.empty()) {
        if (int rc = open_existing_bond_file(ctx, args[0]); rc != kExitOk)
            return rc;
    }
    // Two layers: a failed load is refused, even with --gbonds, while a successful load that holds
    // no settings leaves the fresh form as it is.
    auto stored = exchange::load_export_settings(p.path_of(exchange::kExportSettingsFileName));
    if (!stored)
        return refuse(ctx, stored.message());

    // Built after the bond file is opened, since it records whether one is open and under what
    // name.
    const exchange::ExportContext ectx{p.bond_file_open(), p.today, p.period, p.dir, p.bond_file_name};
    exchange::ExportForm form = exchange::fresh_export_form(ectx);
    if (args.has("--gbonds")) {
        // The interface chosen as in the window; the name it proposes is in the program directory.
        form.file_name.clear();
        exchange::choose_interface(form, exchange::kGBonds, ectx);
    } else if (stored->has_value()) {
        exchange::apply_export_settings(form, **stored, ectx);
    }
    if (!form.export_enabled)
        return refuse(ctx, std::string("the ") +
                               exchange::kInterfaceNames[static_cast<std::size_t>(form.interface_index)] +
                               " export writes the bonds of a bond file: name one");
    if (auto refusal = exchange::export_refusal(form, ectx.bond_file_open))
        return refuse(ctx, *refusal);

    const std::filesystem::path target =
        out ? std::filesystem::path(*out) : exchange::export_path(form, p.dir);
    const auto text =
        exchange::export_text(form, exchange::ExportSource{p.bonds, value_tables(p), ectx.bond_file_open,
                                                           exchange::bond_file_title(p.bond_file_name)});
    if (!text)
        return refuse(ctx, text.message());
    // The check covers both sources of the name, OUT and the form.
    if (auto own = p.refuse_own_file(target, "The export file"); !own)
        return refuse(ctx, own.message());
    if (auto st = exchange::write_export_file(target, text.value()); !st)
        return refuse(ctx, st.message());
    return kExitOk;
}

} // namespace ee::cli
