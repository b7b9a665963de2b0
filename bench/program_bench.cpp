// The program benchmark: the program's start-up and its windows at the largest bond file a
// record number can address (32,767 bonds), against a bare Qt main window started the same
// way, offscreen. Start-up figures are whole processes: from starting the program until it
// reports the window painted (bench/program_child.cpp, eevault's own run with a watching
// hook; bench/bare_child.cpp, the bare window). The program and the bare window start in turn,
// a pair at a time, and each ratio is the median of the pairs' ratios. Prints one table,
// with the goal of each figure.

#include "bench/child_report.h"
#include "core/program.h"
#include "reports/report_kinds.h"
#include "reports/report_lists.h"
#include "tests/support/arg_vector.h"
#include "tests/support/builders.h"
#include "tests/support/temp_dir.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPairs = 11;
constexpr const char *kBigFile = "BIG.BND";
constexpr const char *kToday = "2019-01-15";

struct ChildRun {
    bool ok = false;
    double reached_ms = 0; // from starting the process to its "reached" line
    long peak_kb = 0;      // VmHWM when it got there
    std::map<std::string, double> figures;
};

fs::path own_dir()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

// What the last child wrote on its standard error (the offscreen platform's notes, or why
// it failed).
fs::path g_child_errors;

void show_child_errors()
{
    std::fprintf(stderr, "%s", ee::test::read_text(g_child_errors).c_str());
}

// Runs program with args and the extra environment.
ChildRun run_child(const fs::path &program, const std::vector<std::string> &args,
                   const std::vector<std::string> &extra_env)
{
    ChildRun out;
    std::vector<std::string> env_strings(extra_env);
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string &x : extra_env)
            replaced = replaced || x.substr(0, x.find('=')) == name;
        if (!replaced)
            env_strings.push_back(entry);
    }
    std::vector<char *> envp;
    for (std::string &s : env_strings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    const ee::test::ArgVector argv(program.string(), args);

    int fds[2];
    if (pipe(fds) != 0)
        return out;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, g_child_errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv.program(), &actions, nullptr, argv.argv(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return out;
    }
    std::string text;
    bool reached = false;
    char buf[4096];
    while (true) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        text.append(buf, std::size_t(n));
        if (!reached && text.find('\n') != std::string::npos) {
            reached = true;
            out.reached_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);

    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        const std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        const std::size_t blank = line.find(' ');
        if (blank == std::string::npos)
            continue;
        const std::string name = line.substr(0, blank);
        const double value = std::atof(line.c_str() + blank + 1);
        if (name == "reached")
            out.peak_kb = long(value);
        else
            out.figures[name] = value;
    }
    out.ok = reached && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!out.ok)
        std::fprintf(stderr, "program_bench: %s %s, after writing:\n%s", program.filename().c_str(),
                     WIFSIGNALED(status) ? ("ended by signal " + std::to_string(WTERMSIG(status))).c_str()
                                         : ("exited with " + std::to_string(WEXITSTATUS(status))).c_str(),
                     text.c_str());
    return out;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A program directory: the sample table, and for the big file its bonds, owners and the
// settings naming it the default bond file.
void make_program_dir(const fs::path &dir, bool big_file)
{
    fs::create_directories(dir);
    fs::copy_file(fs::path(EEVAULT_SAMPLE_DIR) / "eevault.rat", dir / "eevault.rat",
                  fs::copy_options::overwrite_existing);
    if (!big_file)
        return;
    std::vector<ee::BondRecord> records;
    records.reserve(ee::kMaxBondRecords);
    for (int r = 1; r <= ee::kMaxBondRecords; ++r) {
        const int denom = ee::kDenominations[std::size_t(r % 8)];
        const int year = 1990 + r % 28;
        ee::BondRecord rec = ee::test::bond_record("Q" + std::to_string(100000000 + r) + "EE", denom,
                                                   1 + r % 12, year, ee::owner_code(r % 10));
        if (r % 10 == 0) // a tenth of them cashed
            rec = ee::test::sold(rec, 6, 2018, float(denom) * 0.8f, float(denom) * 0.3f);
        records.push_back(rec);
    }
    ee::test::write_bond_file(dir / kBigFile, records);
    ee::Program p(dir);
    for (int o = 0; o < 10; ++o)
        p.owners.owner.insert(p.owners.owner.end() - 1,
                              ee::test::owner_named("Owner number " + std::to_string(o)));
    (void)p.save_owners();
    ee::Settings s = ee::default_settings();
    s.default_bond_file = kBigFile;
    ee::test::write_settings_file(dir / "eevault.usr", s);
}

// The ASCII bond report of the big file, all six months, sorted by serial: the report lists
// and the file, as GO builds them.
double ascii_report_ms(const fs::path &dir)
{
    ee::Program p(dir);
    p.set_today(ee::Date{2019, 1, 15});
    if (!p.open_rate_table() || !p.load_settings() || !p.open_bond_file(kBigFile))
        return -1;
    p.settings.sort_sequence = 1;
    const ee::reports::MonthSelection all{true, true, true, true, true, true};
    std::vector<double> v;
    for (int i = 0; i < 15; ++i) {
        const Clock::time_point t = Clock::now();
        ee::reports::ReportLists lists;
        ee::reports::build_report_lists(p.bonds, p.settings, lists);
        constexpr auto kind = ee::reports::ReportKind::AsciiBond;
        auto r =
            ee::reports::write_report_file(ee::reports::report_kind_info(kind),
                                           ee::reports::report_request(kind, p, lists, all), dir / "BIG.ASC");
        if (!r.ok())
            return -1;
        v.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
    }
    return median(v);
}

struct Pairs {
    std::vector<double> program_ms, bare_ms, ratio;
    std::vector<double> program_kb, bare_kb;
    std::vector<double> text_ms, text_ratio; // the bare window with a menu and text, when asked
};

std::optional<Pairs> start_pairs(const fs::path &bin, const fs::path &dir, const char *until,
                                 const std::vector<std::string> &env, bool with_text = false)
{
    std::vector<std::string> program_env(env);
    program_env.push_back(std::string(ee::bench::kUntilVariable) + "=" + until);
    const std::vector<std::string> args{"--dir", dir.string(), "--today", kToday};
    Pairs p;
    for (int i = 0; i <= kPairs; ++i) { // the first pair warms the caches and is not counted
        ChildRun a = run_child(bin / "eevault_program_child", args, program_env);
        ChildRun b = run_child(bin / "eevault_bare_child", {}, env);
        ChildRun t = with_text ? run_child(bin / "eevault_bare_child", {"--text"}, env) : b;
        if (!a.ok || !b.ok || !t.ok) {
            std::fprintf(stderr, "program_bench: a child failed (%s)\n", a.ok ? "bare window" : "program");
            show_child_errors();
            return std::nullopt;
        }
        if (i == 0)
            continue;
        if (with_text) {
            p.text_ms.push_back(t.reached_ms);
            p.text_ratio.push_back(t.reached_ms / b.reached_ms);
        }
        p.program_ms.push_back(a.reached_ms);
        p.bare_ms.push_back(b.reached_ms);
        p.ratio.push_back(a.reached_ms / b.reached_ms);
        p.program_kb.push_back(double(a.peak_kb));
        p.bare_kb.push_back(double(b.peak_kb));
    }
    return p;
}

void row(const char *figure, const std::string &program, const std::string &bare, const std::string &ratio,
         const char *goal)
{
    std::printf("%-46s %12s %12s %7s   %s\n", figure, program.c_str(), bare.c_str(), ratio.c_str(), goal);
}

std::string ms(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, v < 0 ? "failed" : "%.1f ms", v);
    return b;
}

std::string mb(double kb)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.1f MB", kb / 1024.0);
    return b;
}

std::string times(double r)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", r);
    return b;
}

} // namespace

// program_bench [DIR]: the program directories are made in DIR and kept, to look into or to
// run the program on; without DIR in a temporary folder removed afterwards.
int main(int argc, char *argv[])
{
    const fs::path bin = own_dir();
    ee::test::TempDir temp("eevault-program-bench-");
    const fs::path root = argc > 1 ? fs::absolute(argv[1]) : temp.path();
    const fs::path idle_dir = root / "idle";
    const fs::path file_dir = root / "file";
    g_child_errors = root / "child-errors.txt";
    make_program_dir(idle_dir, false);
    make_program_dir(file_dir, true);
    // The children keep their window places and settings to themselves.
    std::vector<std::string> env{"XDG_CONFIG_HOME=" + (root / "config").string(),
                                 "XDG_DATA_HOME=" + (root / "data").string()};
    if (const char *qpa = std::getenv("QT_QPA_PLATFORM"); !qpa || !*qpa)
        env.push_back("QT_QPA_PLATFORM=offscreen");

    const std::optional<Pairs> idle = start_pairs(bin, idle_dir, "idle", env, true);
    const std::optional<Pairs> file = start_pairs(bin, file_dir, "file", env);
    if (!idle || !file)
        return 1;
    std::vector<std::string> program_env(env);
    program_env.push_back(std::string(ee::bench::kUntilVariable) + "=windows");
    const ChildRun windows = run_child(bin / "eevault_program_child",
                                       {"--dir", file_dir.string(), "--today", kToday}, program_env);
    if (!windows.ok) {
        std::fprintf(stderr, "program_bench: the program failed while its windows were timed\n");
        show_child_errors();
        return 1;
    }
    auto figure = [&](const char *name) {
        auto it = windows.figures.find(name);
        return it == windows.figures.end() ? -1.0 : it->second;
    };
    const double ascii = ascii_report_ms(file_dir);

    std::printf("EeVault at 32,767 bonds, offscreen; start-up: medians of %d runs of each, in turn\n",
                kPairs);
    row("figure", "EeVault", "bare window", "ratio", "goal");
    row("start to the idle window", ms(median(idle->program_ms)), ms(median(idle->bare_ms)),
        times(median(idle->ratio)), "<= 1.3 x bare");
    row("  bare window with a menu and a line of text", ms(median(idle->text_ms)), "",
        times(median(idle->text_ratio)), "");
    row("start with the default file to the file shown", ms(median(file->program_ms)),
        ms(median(file->bare_ms)), times(median(file->ratio)), "");
    const double load = figure("load");
    const double open = figure("open");
    char open_name[80];
    std::snprintf(open_name, sizeof open_name, "opening the file beyond its load (%.1f ms)", load);
    row(open_name, ms(open < 0 || load < 0 ? -1 : open - load), "", "", "<= 30 ms");
    row("ASCII bond report, six months", ms(ascii), "", "", "<= 20 ms");
    row("report window", ms(figure("report_window")), "", "", "");
    const struct {
        const char *label, *name;
    } grids[] = {
        {"grid window: bond value", "grid_value"},        {"grid window: bond interest", "grid_interest"},
        {"grid window: sold bond interest", "grid_sold"}, {"grid window: future value", "grid_future"},
        {"grid window: maturity", "grid_maturity"},       {"owner assignment", "assign_owners"}};
    for (const auto &g : grids)
        row(g.label, ms(figure(g.name)), "", "", "<= 100 ms");
    // The inventory values, formats and shows every bond: beside the bare window's start in
    // the same run, so that a slow hour of the machine shows in both.
    const double inventory = figure("inventory");
    row("inventory window (every bond valued)", ms(inventory), ms(median(file->bare_ms)),
        times(inventory < 0 ? -1 : inventory / median(file->bare_ms)), "<= 100 ms");
    row("peak memory with the file open (VmHWM)", mb(median(file->program_kb)), mb(median(file->bare_kb)),
        times(median(file->program_kb) / median(file->bare_kb)), "<= 60 MB");
    return 0;
}
