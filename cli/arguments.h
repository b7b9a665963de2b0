#pragma once

// The arguments and options of eevault-cli as data: each command's row declares the words it
// takes in their places and the options it takes anywhere among them; one parser reads a
// command line by them, before anything is loaded, and the usage text is written from them.

#include "core/calendar.h"
#include "core/status.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ee::reports {
struct CliOptions;
} // namespace ee::reports

namespace ee::cli {

// What a check makes of a word: its number when it stands for one, or the complaint about it
// ("is not 1 to 12"), which the parser tells after the word. An empty complaint tells the
// option's need instead ("-o needs a file name").
struct Checked {
    bool ok = true;
    std::optional<int> number;
    std::string complaint;

    static Checked good(std::optional<int> number = std::nullopt) { return {true, number, {}}; }
    static Checked bad(std::string complaint = {}) { return {false, std::nullopt, std::move(complaint)}; }
};
using WordCheck = Checked (*)(std::string_view word);

// An argument in its place: "FILE.BND", "[YEAR]".
struct Positional {
    const char *name;          // as the usage shows it
    bool optional = false;     // may be left out; only the last ones are
    const char *what = "";     // how a complaint names it: "the month \"13\" is not 1 to 12"
    WordCheck check = nullptr; // none: any word
};

// An option: a switch ("--all") or a name followed by its value words ("-o OUT", "--calc
// MONTH YEAR AMOUNT"). A long option with one value may also be given as "--within=12".
struct Option {
    const char *name;
    const char *values = nullptr; // the names of its value words; none: a switch
    const char *needs = nullptr;  // "--within needs a number of months"; none: its value names
    WordCheck check = nullptr;    // of a one-value option's word
    bool in_synopsis = true;      // shown in the command's synopsis
    // Only the report kinds whose row sets this flag take it (the report command's options).
    bool reports::CliOptions::*for_kinds = nullptr;
    const char *alias = nullptr; // another name it goes by, not shown
    const char *summary = "";    // the global options' line of the usage text
    bool ends_line = false;      // the command line ends with it, whatever follows (--help)
};

// A command line as its row reads it: the words in their places, the options given.
class Args {
public:
    std::size_t size() const { return positional_.size(); }
    bool empty() const { return positional_.empty(); }
    const std::string &operator[](std::size_t i) const { return positional_[i].word; }
    // The number a checked word stands for (0 for a word its check made no number of).
    int number(std::size_t i) const { return positional_[i].number.value_or(0); }

    bool has(std::string_view option) const { return find(option) != nullptr; }
    // The first value word of an option given, or nothing.
    std::optional<std::string> value(std::string_view option) const;
    // Every value word of an option given, or nothing.
    std::optional<std::vector<std::string>> values(std::string_view option) const;
    // The number an option's checked value stands for, or nothing when it was not given.
    std::optional<int> number(std::string_view option) const;

    struct Word {
        std::string word;
        std::optional<int> number;
    };
    struct Given {
        std::string name;
        std::vector<std::string> words;
        std::optional<int> number;
    };
    void add_positional(Word w) { positional_.push_back(std::move(w)); }
    void add_option(Given g) { options_.push_back(std::move(g)); }

private:
    const Given *find(std::string_view option) const;
    std::vector<Word> positional_;
    std::vector<Given> options_;
};

// Reads a command's words (those after its word) by its arguments and options: options
// anywhere, each checked as it comes, then the count of the others (count_complaint when it
// is wrong), then each of them in its place. The complaint, or the words as read.
Result<Args> parse_arguments(std::span<const std::string> words, std::span<const Positional> positional,
                             std::span<const Option> options, const char *count_complaint);

// Reads the options in front of the command's word, up to the first word that is not one or
// up to an option that ends the line (--help, --version): the options read and where the
// rest starts, or the complaint.
struct Leading {
    Args options;
    std::size_t next = 0;
};
Result<Leading> parse_leading_options(std::span<const std::string> words, std::span<const Option> options);

// "-o OUT", "--all".
std::string option_synopsis(const Option &o);
// "FILE.BND [--within MONTHS]": the arguments in their places, then the options shown.
std::string arguments_synopsis(std::span<const Positional> positional, std::span<const Option> options);

// A whole number of decimal digits only (no sign, no blanks), or nothing.
std::optional<int> parse_count(std::string_view s);

// A few checks the rows share.
Checked any_file_name(std::string_view word);     // not empty
Checked month_number(std::string_view word);      // 1 to 12
Checked year_number(std::string_view word);       // 1 to 9999
Checked issue_year_number(std::string_view word); // digits
Checked series_word(std::string_view word);       // EE, I, E or SN in any case: the Series as a number
Checked iso_day(std::string_view word);           // YYYY-MM-DD, as its day number (core/calendar.h)

// "-o OUT": the file a command writes instead of standard output.
inline constexpr Option kOutOption{
    .name = "-o", .values = "OUT", .needs = "a file name", .check = any_file_name};

} // namespace ee::cli
