#include "cli/commands.h"

#include "core/text.h"

#include <cstdio>
#include <ostream>

namespace ee::cli {

namespace {

// A colour as the settings file holds it: 0x00BBGGRR, six hex digits.
std::string colour_hex(std::uint32_t c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(c & 0xFFFFFFu));
    return buf;
}

} // namespace

int cmd_settings(Context &ctx, const Args &)
{
    const Settings &s = ctx.program.settings;
    std::ostream &o = ctx.out;
    o << "spare_option_word\t" << s.spare_option_word << '\n';
    o << "sort_sequence\t" << s.sort_sequence << '\n';
    o << "sort_descending\t" << s.sort_descending << '\n';
    o << "totals_include_price\t" << s.totals_include_price << '\n';
    o << "show_purchase_price\t" << s.show_purchase_price << '\n';
    o << "auto_advance\t" << s.auto_advance << '\n';
    o << "owner_info\t" << s.owner_info << '\n';
    o << "bond_report_file\t" << s.bond_report_file << '\n';
    o << "sold_report_file\t" << s.sold_report_file << '\n';
    o << "default_bond_file\t" << s.default_bond_file << '\n';
    o << "printer_font_name\t" << s.printer_font_name << '\n';
    o << "printer_font_size\t" << s.printer_font_size << '\n';
    o << "grid_back_color\t" << colour_hex(s.grid_back_color) << '\n';
    o << "grid_fore_color\t" << colour_hex(s.grid_fore_color) << '\n';
    o << "label_color\t" << colour_hex(s.label_color) << '\n';
    o << "last_backup_date\t" << s.last_backup_date << '\n';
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
