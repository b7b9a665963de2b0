#include "reports/report_go.h"

#include "core/file_io.h"
#include "core/text.h"

namespace ee::reports {

std::optional<std::string> go_refusal(const ReportKindInfo &k, const ReportLists &lists)
{
    if (!k.refused_when_empty)
        return std::nullopt;
    if (k.list == ReportList::Unsold && lists.report_count == 0)
        return std::string(kNoUnsold);
    if (k.list == ReportList::Sold && lists.sold_count == 0)
        return std::string(kNoSold);
    return std::nullopt;
}

bool font_name_valid(const Settings &s)
{
    return !trim(s.printer_font_name).empty();
}

std::optional<std::string> go_refusal(const ReportKindInfo &k, const ReportLists &lists, const Settings &s)
{
    if (auto refusal = go_refusal(k, lists))
        return refusal;
    if (k.needs_font && !font_name_valid(s))
        return std::string(kInvalidFont);
    return std::nullopt;
}

std::string proposed_report_file(const std::string &setting, const std::string &bond_file_name,
                                 const std::filesystem::path &dir, const std::string &ext)
{
    if (!setting.empty()) {
        // A stored name with a drive or backslashes (C:\EEVAULT\EEVAULT.ASC) names a place
        // this computer does not have: its last part is used, in the program directory.
        if (auto dos = dos_file_name(setting); dos && !dos->empty()) {
            std::error_code ec;
            const std::filesystem::path folder = std::filesystem::absolute(dir, ec);
            return ((ec ? dir : folder).lexically_normal() / *dos).string();
        }
        return setting;
    }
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

std::string printed_confirmation(const ReportKindInfo &k, const std::filesystem::path &written)
{
    const std::string sent = completion_message(k, std::string());
    if (written.empty())
        return sent;
    // The report's name, as its confirmation gives it.
    constexpr std::string_view to_printer = " sent to printer.";
    std::string report = sent;
    if (report.ends_with(to_printer))
        report.resize(report.size() - to_printer.size());
    else
        report = "The report";
    return report + " written to " + written.string() + ".";
}

std::string no_viewer_message(const std::filesystem::path &written)
{
    return "No program to show PDF files was found on this desktop.  The report is in " + written.string() +
           ".";
}

std::string proposed_report_file(const ReportKindInfo &k, const Program &p)
{
    const std::string setting = k.file_setting ? p.settings.*k.file_setting : std::string();
    return proposed_report_file(setting, p.bond_file_name, p.dir, k.file_ext);
}

} // namespace ee::reports
