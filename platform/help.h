#pragma once

// The help topics: each window's page of the help, help/topic-N.html (the contents is
// help/index.html).
namespace ee::help_topic {
inline constexpr int contents = 0;
inline constexpr int main_window = 30;
inline constexpr int reports = 40;
inline constexpr int inventory = 41;
inline constexpr int value_grid = 42;
inline constexpr int interest_grid = 44;
inline constexpr int sold_grid = 46;
inline constexpr int future_grid = 48;
inline constexpr int maturity_grid = 49;
inline constexpr int import_bonds = 60;
inline constexpr int tables = 65;
inline constexpr int fixed_rates = 67;
inline constexpr int export_bonds = 70;
inline constexpr int backup = 80;
inline constexpr int options = 90; // the options, owner, assignment and maturity windows
} // namespace ee::help_topic

namespace ee::platform {

// Every topic a window asks for.
inline constexpr int kHelpTopics[] = {
    help_topic::contents,      help_topic::main_window, help_topic::reports,     help_topic::inventory,
    help_topic::value_grid,
    help_topic::interest_grid, help_topic::sold_grid,   help_topic::future_grid, help_topic::maturity_grid,
    help_topic::import_bonds,  help_topic::tables,      help_topic::fixed_rates, help_topic::export_bonds,
    help_topic::backup,        help_topic::options,
};

// The program's own help: topic 0 is the contents, other numbers are the windows' topics.
class Help {
public:
    virtual ~Help() = default;
    virtual void show(int topic) = 0;
};

} // namespace ee::platform
