#include "reports/report_go.h"

#include "core/text.h"

namespace ee::reports {

std::string file_created_message(const std::string &name)
{
    return "File " + name + " created.";
}

std::optional<std::string> go_refusal(int report_kind, const ReportLists &lists)
{
    switch (report_kind) {
    case kind::view_value:
    case kind::view_interest:
    case kind::ascii_bond:
    case kind::print_value:
    case kind::print_interest:
        if (lists.report_count == 0)
            return std::string(kNoUnsold);
        break;
    case kind::view_sold:
    case kind::ascii_sold:
    case kind::print_sold:
        if (lists.sold_count == 0)
            return std::string(kNoSold);
        break;
    default:
        break;
    }
    return std::nullopt;
}

bool needs_font(int report_kind)
{
    return report_kind != kind::ascii_bond && report_kind != kind::ascii_sold;
}

bool font_name_valid(const Settings &s)
{
    return !trim(s.printer_font_name).empty();
}

std::string proposed_report_file(const std::string &setting, const std::string &bond_file_name,
                                 const std::filesystem::path &dir, const std::string &ext)
{
    if (!setting.empty())
        return setting;
    // Replacing "the three characters after the last dot" would eat the start of a name
    // without a dot and leave a short extension longer than it was; the whole extension
    // is replaced instead, or added when there is none.
    std::string name = std::filesystem::path(bond_file_name).filename().string();
    auto dot = name.rfind('.');
    std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(dir, ec);
    if (ec)
        folder = dir;
    folder = folder.lexically_normal();
    return (folder / (base + "." + ext)).string();
}

std::string proposed_bond_report_file(const Program &p)
{
    return proposed_report_file(p.settings.bond_report_file, p.bond_file_name, p.dir, "ASC");
}

std::string proposed_sold_report_file(const Program &p)
{
    return proposed_report_file(p.settings.sold_report_file, p.bond_file_name, p.dir, "SLD");
}

} // namespace ee::reports
