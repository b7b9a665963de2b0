/*
 * Holds the constant table that describes each report and the functions that look up its rows and
 * act on them. A caller gets a row by walking the table, by stored number or by command line name,
 * and pairs it with a request made from the program's data. The row's builder then turns that
 * request into a result, and the row's completion text becomes the confirmation. The functions
 * keep no state between calls. What distinguishes one report from another is data in its row, so
 * the functions here need no branch on a particular kind.
 */
#include "reports/report_kinds.h"

#include "platform/help.h"
#include "reports/printed_reports.h"
#include "reports/report_go.h"

namespace ee::reports {

namespace {

// The placeholder must be spelled exactly as in kFilePlaceholder, which completion_message
// searches for; otherwise the user would see the braces instead of a file name.
constexpr const char *kFileCreated = "File {file} created.";
// The options of the ASCII and printed reports, and of the projection.
constexpr CliOptions kMonthsAndPages{.months = true, .page_lines = true};
// Shared by the projection's grid and its printout, so that both rows take the same CALC entries.
constexpr CliOptions kCalc{.calc = true};
// Its length is also the number of characters completion_message cuts out, which keeps the search
// and the replacement in step.
constexpr std::string_view kFilePlaceholder = "{file}";

// In the order of the report window's buttons: the interest report's button comes before
// the sold report's, although its kind is 8 and the sold report's 7, and the maturity
// report's two follow them. The kinds the window does not offer come last.
const ReportKindInfo kKinds[] = {
    {.kind = ReportKind::ViewValue,
     .control = "Detailbutton",
     .caption = "View Bond Value Report",
     .tip = "On screen: each unsold bond's value in the six months of the table's period, with totals",
     .button_top = 120,
     .cli_name = "grid-value",
     .cli_summary = "the bond value grid, as text",
     .needs_font = true,
     .list = ReportList::Unsold,
     .output = ReportOutput::Grid,
     .build = value_grid,
     .help_topic = help_topic::value_grid},
    {.kind = ReportKind::ViewInterest,
     .control = "interestbutton",
     .caption = "View Interest Report",
     .tip = "On screen: the interest each unsold bond has earned, in the six months of the table's period",
     .button_top = 480,
     .cli_name = "grid-interest",
     .cli_summary = "the interest grid, as text",
     .needs_font = true,
     .list = ReportList::Unsold,
     .output = ReportOutput::Grid,
     .build = value_grid,
     .help_topic = help_topic::interest_grid},
    {.kind = ReportKind::ViewSold,
     .control = "Soldbutton",
     .caption = "View Sold Bond Report",
     .tip = "On screen: the sold bonds with the price received and the interest earned",
     .button_top = 840,
     .cli_name = "grid-sold",
     .cli_summary = "the sold bond grid, as text",
     .needs_font = true,
     .list = ReportList::Sold,
     .output = ReportOutput::Grid,
     .build = sold_grid,
     .help_topic = help_topic::sold_grid},
    {.kind = ReportKind::ViewFuture,
     .control = "Futurebutton",
     .caption = "View Future Values",
     .tip = "On screen: what your unsold bonds will be worth each year for twenty years",
     .button_top = 1200,
     .cli_name = "grid-future",
     .cli_options = kCalc,
     .cli_summary = "the future value grid, as text; --calc runs\nCALC with the three entries",
     .needs_font = true,
     .reads_rates = true,
     .list = ReportList::Unsold,
     .refused_when_empty = false,
     .output = ReportOutput::Grid,
     .build = future_grid,
     .help_topic = help_topic::future_grid},
    {.kind = ReportKind::AsciiBond,
     .control = "asciifile",
     .caption = "Create ASCII bond file",
     .tip =
         "A text file of the unsold bonds' values in the months chosen below, for a spreadsheet or an editor",
     .button_top = 1680,
     .cli_name = "ascii-bond",
     .cli_options = kMonthsAndPages,
     .cli_summary = "the ASCII bond file, at its proposed name or OUT",
     .list = ReportList::Unsold,
     .output = ReportOutput::File,
     .build = value_lines,
     .completion = kFileCreated,
     .file_prompt = kAsciiBondPrompt,
     .file_setting = &Settings::bond_report_file,
     .file_ext = "ASC"},
    {.kind = ReportKind::AsciiSold,
     .control = "asciisold",
     .caption = "Create ASCII sold file",
     .tip = "A text file of the sold bonds with their sale, for a spreadsheet or an editor",
     .button_top = 2040,
     .cli_name = "ascii-sold",
     .cli_options = kMonthsAndPages,
     .cli_summary = "the ASCII sold bond file, at its proposed name\nor OUT",
     .list = ReportList::Sold,
     .output = ReportOutput::File,
     .build = sold_lines,
     .completion = kFileCreated,
     .file_prompt = kAsciiSoldPrompt,
     .file_setting = &Settings::sold_report_file,
     .file_ext = "SLD"},
    {.kind = ReportKind::PrintValue,
     .control = "print_bond_report",
     .caption = "Print Bond Value Report",
     .tip = "Print the unsold bonds' values in the months chosen below; a preview comes first",
     .button_top = 2520,
     .hidden_without_printer = true,
     .cli_name = "print-value",
     .cli_options = kMonthsAndPages,
     .cli_summary = "the printed bond value report",
     .needs_font = true,
     .list = ReportList::Unsold,
     .output = ReportOutput::Printer,
     .build = value_lines,
     .print_error = kBondReportError,
     .completion = kValueSent},
    // Stays offered without a printer.
    {.kind = ReportKind::PrintInterest,
     .control = "print_int_report",
     .caption = "Print Interest Report",
     .tip = "Print the interest of the unsold bonds in the months chosen below; a preview comes first",
     .button_top = 2880,
     .cli_name = "print-interest",
     .cli_options = kMonthsAndPages,
     .cli_summary = "the printed interest report",
     .needs_font = true,
     .list = ReportList::Unsold,
     .output = ReportOutput::Printer,
     .build = value_lines,
     .print_error = kInterestReportError,
     .completion = kInterestSent},
    {.kind = ReportKind::PrintSold,
     .control = "print_sold_bond_report",
     .caption = "Print Sold Bond Report",
     .tip = "Print the sold bonds with their sale; a preview comes first",
     .button_top = 3240,
     .hidden_without_printer = true,
     .cli_name = "print-sold",
     .cli_options = kMonthsAndPages,
     .cli_summary = "the printed sold bond report",
     .needs_font = true,
     .list = ReportList::Sold,
     .output = ReportOutput::Printer,
     .build = sold_lines,
     .print_error = kSoldReportError,
     .completion = kSoldSent},
    // The maturity report, after the others of the window: the bonds that have stopped earning
    // or will within 12 months, on screen and as a file.
    {.kind = ReportKind::ViewMaturity,
     .control = "Maturitybutton",
     .caption = "View Maturity Report",
     .tip = "On screen: the bonds that have stopped earning or will within 12 months",
     .button_top = 3600,
     .cli_name = "grid-maturity",
     .cli_summary =
         "the maturity grid, as text: the bonds that have\nstopped earning or will within 12 months",
     .needs_font = true,
     .reads_rates = true,
     .list = ReportList::Unsold,
     .output = ReportOutput::Grid,
     .build = maturity_grid,
     .help_topic = help_topic::maturity_grid},
    {.kind = ReportKind::AsciiMaturity,
     .control = "asciimaturity",
     .caption = "Create maturity file",
     .tip = "A text file of the bonds that have stopped earning or will within 12 months",
     .button_top = 3960,
     .cli_name = "ascii-maturity",
     .cli_summary = "the ASCII maturity file, at its proposed name\nor OUT",
     .reads_rates = true,
     .list = ReportList::Unsold,
     .output = ReportOutput::File,
     .build = maturity_file,
     .completion = kFileCreated,
     .file_prompt = kAsciiMaturityPrompt,
     .file_ext = "MAT"},
    // The projection's printout, as the future value grid's Print button prints it.
    {.kind = ReportKind::PrintFuture,
     .cli_name = "print-future",
     .cli_options = kCalc,
     .cli_summary = "the printed future value projection; --calc\nruns CALC first",
     .needs_font = true,
     .reads_rates = true,
     .list = ReportList::Unsold,
     .refused_when_empty = false,
     .output = ReportOutput::Printer,
     .build = future_printout,
     .print_error = kFuturePrintError,
     .printout_of_grid = true},
};

} // namespace

// The span views the table itself, which has static storage, so callers may keep the span and
// pointers to its rows for the whole run.
std::span<const ReportKindInfo> report_kinds()
{
    return kKinds;
}

// Matches on the kind's number, never on the row's position, because the table follows the order
// of the buttons. Stored 8 (PrintInterest) is found at index 7 and stored 7 (PrintSold) at index
// 8; indexing the table with the number would swap these two reports.
const ReportKindInfo *find_report_kind(int stored)
{
    for (const ReportKindInfo &k : kKinds)
        if (stored_kind(k.kind) == stored)
            return &k;
    // An unknown number, such as -1 or 12, ends here, so a caller holding a number from outside
    // must test for null.
    return nullptr;
}

// Dereferences the lookup's result without a test, so kind must be an enumerator that has a row. A
// raw number belongs in find_report_kind, which can answer null, and should not be cast to
// ReportKind for this call.
const ReportKindInfo &report_kind_info(ReportKind kind)
{
    // Every enumerator has a row; a test holds the table to that.
    return *find_report_kind(stored_kind(kind));
}

// The name must match a row in full and in the same case: "grid" or "Grid-Value" gives null.
const ReportKindInfo *find_cli_report_kind(std::string_view name)
{
    // The null test has to come first: comparing a string_view with a null character pointer would
    // read through that pointer.
    for (const ReportKindInfo &k : kKinds)
        if (k.cli_name && name == k.cli_name)
            return &k;
    return nullptr;
}

// Lists the names in table order, so the text follows the table when a row is added, moved or
// renamed.
std::string cli_report_kind_names()
{
    // The names are gathered before any are joined, because the place of " or " depends on how
    // many rows have a name, which can be fewer than the rows of the table. The views point at
    // string literals, so they stay valid.
    std::vector<std::string_view> names;
    for (const ReportKindInfo &k : kKinds)
        if (k.cli_name)
            names.emplace_back(k.cli_name);
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The separator goes before each name except the first. With three names, i = 1 adds ", "
        // and i = 2 adds " or ", since 2 + 1 equals the size, giving "a, b or c". Two names give
        // "a or b", and a single name stands alone.
        if (i > 0)
            out += i + 1 == names.size() ? " or " : ", ";
        out += names[i];
    }
    return out;
}

// The request keeps references to the lists and to the program's bonds, settings and owners, so
// both p and lists must outlive it; passing a temporary for lists would leave a dangling
// reference. The months and today are held by value.
ReportRequest report_request(ReportKind kind, const Program &p, const ReportLists &lists,
                             const MonthSelection &months)
{
    // The designators must stay in the order in which ReportRequest declares its members, as C++
    // requires. CALC starts without entries; a caller that wants it run sets calc on the returned
    // request.
    return ReportRequest{.kind = kind,
                         .lists = lists,
                         .months = months,
                         .calc = std::nullopt,
                         .bonds = p.bonds,
                         .tables = value_tables(p),
                         .settings = p.settings,
                         .owners = p.owners,
                         .today = p.today,
                         .printer_available = p.printer_available};
}

// Passes no writer, since a grid's content comes back in the result. A row without a builder
// yields an empty grid instead of a call through a null pointer.
ReportResult build_grid(const ReportKindInfo &k, const ReportRequest &r)
{
    ReportResult out = k.build ? k.build(r, nullptr) : ReportResult{};
    // Set after the build, because the builder returns a whole new result. The topic comes from
    // the row since one builder can serve several kinds: value_grid makes both the value and the
    // interest grid, each with its own help topic.
    out.grid.help_topic = k.help_topic;
    return out;
}

// The row's completion must not be null, as a std::string is made from it; the default "" gives an
// empty message, which means no confirmation.
std::string completion_message(const ReportKindInfo &k, const std::string &file_name)
{
    std::string m = k.completion;
    // "File {file} created." with BONDS.ASC becomes "File BONDS.ASC created.". Text without the
    // placeholder is returned unchanged, which lets printed_confirmation pass an empty name for a
    // printed kind. One replacement is made, so a file name that itself contains the placeholder
    // is left as it is.
    if (auto at = m.find(kFilePlaceholder); at != std::string::npos)
        m.replace(at, kFilePlaceholder.size(), file_name);
    return m;
}

} // namespace ee::reports
