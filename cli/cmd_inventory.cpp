#include "cli/commands.h"

#include "reports/inventory.h"

#include <ostream>

namespace ee::cli {

namespace {

// "--sort value" or "--sort -value" (largest first).
Checked inventory_column(std::string_view word)
{
    if (!word.empty() && word.front() == '-')
        word.remove_prefix(1);
    if (!reports::Inventory::column_named(word)) {
        std::string names;
        for (std::size_t c = 0; c < reports::kInventoryColumns; ++c)
            names += (c ? ", " : "") + reports::Inventory::column_name(reports::InventoryColumn(c));
        return Checked::bad("is not a column: " + names);
    }
    return Checked::good();
}

} // namespace

const Option kInventoryFilterOption{.name = "--filter", .values = "TEXT", .needs = "a text"};
const Option kInventorySortOption{
    .name = "--sort", .values = "[-]COLUMN", .needs = "a column", .check = inventory_column};

int cmd_inventory(Context &ctx, const Args &args)
{
    if (int rc = open_existing_bond_file(ctx, args[0]); rc != kExitOk)
        return rc;
    reports::Inventory inv = reports::Inventory::build(ctx.program);
    if (auto sort = args.value("--sort")) {
        const bool descending = sort->starts_with("-");
        inv.sort(*reports::Inventory::column_named(descending ? sort->substr(1) : *sort), !descending);
    }
    if (auto text = args.value("--filter"))
        inv.filter(*text);
    // Tab-separated as the other commands print, each line ended by a line feed; the totals
    // of the rows shown on standard error, so the table stays a table.
    std::string text = inv.text(false);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    ctx.out << out;
    ctx.err << inv.totals().text << "\n";
    return kExitOk;
}

} // namespace ee::cli
