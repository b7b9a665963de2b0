#pragma once

// The program's start-up: the files it loads into Program, in their order, and the messages
// the caller must show afterwards. The main window runs it when it loads and goes on past a
// damaged settings or owner file with the defaults; the command line runs it for the files
// its command reads and refuses at the first failure:
//
//     startup::Input in;
//     in.today = today;
//     in.needs = {.table = true, .settings = false, .owners = false};
//     in.on_failure = startup::OnFailure::Stop;
//     startup::Outcome o = startup::run(program, in);
//     if (const startup::Step *f = o.first_failure())
//         return refuse(f->detail.message());

#include "core/calendar.h"
#include "core/program.h"
#include "core/status.h"
#include "core/title.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ee::startup {

// The title of the start-up's messages.
inline constexpr const char *kTitle = kProgramTitle;

// The files a caller needs; the window needs all four.
struct Needs {
    bool table = true;    // eevault.rat: the redemption table and its period, and the other series' tables
    bool settings = true; // eevault.usr, created on the first run
    bool owners = true;   // eevault.own, created holding no owners when absent
    // eevault.rts over the shipped fixed rates: asked for only by those that value bonds by
    // the rates, so that a malformed rates file refuses nothing else.
    bool rates = false;
};

enum class OnFailure {
    GoOn, // a damaged settings or owner file is reported and its defaults used
    Stop, // nothing is loaded after the first failure, and the program ends
};

struct Input {
    bool printer_available = false; // the platform printer could be queried
    Date today;                     // the clock's date
    Needs needs;
    OnFailure on_failure = OnFailure::GoOn;
};

enum class StepStatus {
    NotRun,  // not needed, or an earlier failure ended the sequence
    Loaded,  // read (or created, for the settings and owner files)
    Missing, // the table file is not in the program directory
    Damaged, // the file could not be read or created; detail says why
};

struct Step {
    StepStatus status = StepStatus::NotRun;
    Status detail; // the failure as the file layer words it; ok otherwise
    bool failed() const { return status == StepStatus::Missing || status == StepStatus::Damaged; }
};

// How grave a message is: a failure, or a word about what the program does instead.
enum class Severity { Stop, Information };

// A message to show: its title (kTitle), its text and its severity.
struct Message {
    std::string title;
    std::string text;
    Severity severity = Severity::Stop;
};

struct Outcome {
    Step table;                     // loaded: the window shows the period banner of program.period
    Step series_tables;             // damaged: that series' table is empty
    Step settings;                  // damaged: program.settings holds the defaults
    Step owners;                    // damaged: program.owners holds no owners
    Step rates;                     // damaged: program.fixed_rates holds the shipped rates
    std::vector<Message> messages;  // to show, in order
    bool must_end = false;          // once the messages are shown, the program ends
    bool open_default_file = false; // the settings name a default bond file to open

    // The first step that failed, or nullptr.
    const Step *first_failure() const;
};

// Runs the sequence: no bond file open; printer_available and today (last_offered_year,
// today_day_number) set; then the table and the other series' tables, the settings, the
// owners and the fixed rates as needed. A missing or damaged table always ends the sequence
// and the program; a damaged table of another series is told, and ends it only under Stop.
Outcome run(Program &program, const Input &in);

// The message shown when the program directory holds no eevault.rat.
std::string missing_table_message(const std::filesystem::path &dir);
// The message shown when eevault.rts cannot be used; reason names the file and the line.
std::string bad_rates_message(const std::string &reason);

} // namespace ee::startup
