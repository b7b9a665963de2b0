#include "tables/treasury_flow.h"

#include "core/maturity.h"

namespace ee::tables {

namespace {

constexpr const char *kNotUpdated = "The table was not updated; the redemption table is unchanged.\n\n";

} // namespace

TreasuryRequest update_request(const Program &p)
{
    TreasuryRequest r;
    if (!p.treasury_endpoint.empty())
        r.endpoint = p.treasury_endpoint;
    if (p.rate_file)
        r.held = p.period.month_at(0);
    return r;
}

Status adopt_replaced_table(Program &p, const ImportedTable &t)
{
    // The new file took the old one's name; the old one, still open, is no longer the table.
    // The other series' tables written beside it are read again too (a damaged one is left
    // empty and told at the next start).
    (void)p.load_series_tables();
    Status reopened = p.open_rate_table();
    if (!reopened) {
        p.rate_file.reset();
        p.rate = t.table;
        p.period = Period::starting(t.start_year, t.start_month);
    }
    return reopened;
}

std::string not_reopened_text(std::string_view done, const Status &failure)
{
    return std::string(done) +
           ", but the new redemption table file could not be opened again, so no change can be saved until "
           "EEVAULT is restarted.\n\nError was " +
           failure.message();
}

UpdateMessage finish_update(Program &p, const TreasuryUpdate &u)
{
    using platform::Icon;
    switch (u.end) {
    case TreasuryUpdate::End::Cancelled:
        return {};
    case TreasuryUpdate::End::Current:
        return {u.message, Icon::Information, false};
    case TreasuryUpdate::End::Failed:
        return {kNotUpdated + u.message, Icon::Stop, false};
    case TreasuryUpdate::End::Fetched:
        break;
    }
    const ImportedTable &ee = *u.ee();
    if (Status st = write_imported_tables(u.tables, p.dir, p.wrap_files); !st)
        return {kNotUpdated + st.message(), Icon::Stop, false};
    if (Status st = adopt_replaced_table(p, ee); !st)
        return {not_reopened_text("The table was updated from the Treasury", st), Icon::Stop, true};
    std::string text = updated_line(ee) + ".\n\n" + tables_text(u.tables);
    if (ee.months_found < 6)
        text += "\n\nThe Treasury gives values for " + std::to_string(ee.months_found) +
                " of the six months; the other months have no value.";
    return {text, Icon::Information, true};
}

} // namespace ee::tables
