// The program benchmark: the program's start-up and its windows at the largest bond file a
// record number can address (32,767 bonds), beside yardsticks started the same way. Start-up
// figures are whole processes: from starting the program until it reports the window painted
// (bench/program_child.cpp, eevault's own run with a watching hook; bench/bare_child.cpp, a
// bare Qt main window and the floor of any window with words), or, on an X server, until its
// first window is mapped (GBonds too, when it is installed). The programs start in turn, one
// round at a time, and each ratio is the median of the rounds' ratios. Offscreen always, and
// on an X server when one can be had. Prints one table, with the goal of each figure.

#include "bench/ascii_report.h"
#include "bench/child_report.h"
#include "bench/on_path.h"
#include "core/program.h"
#include "tests/support/arg_vector.h"
#include "tests/support/builders.h"
#include "tests/support/temp_dir.h"
#ifdef EEVAULT_BENCH_X
#include "bench/x_server.h"
#endif

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 11;
constexpr const char *kBigFile = "BIG.BND";
constexpr const char *kToday = "2019-01-15";
constexpr int kChildTimeoutMs = 20000;

#ifdef EEVAULT_BENCH_X
using ee::bench::XServer;
#else
struct XServer { // built without an X client library: offscreen only
    int fd() const { return -1; }
    void forget_events() {}
    bool mapped() { return false; }
};
#endif

struct ChildRun {
    bool ok = false;
    double reached_ms = -1; // from starting the process to its "reached" line
    double mapped_ms = -1;  // to its first window mapped, when an X server was watched
    long peak_kb = 0;       // VmHWM when it got there
    std::map<std::string, double> figures;
};

// How a child is run: its program, arguments and the environment it gets beyond ours.
struct Child {
    Child(fs::path p, std::vector<std::string> a, std::vector<std::string> e, bool mapped = false, fs::path o = {})
        : program(std::move(p)), args(std::move(a)), env(std::move(e)), until_mapped(mapped), output(std::move(o))
    {
    }
    fs::path program;
    std::vector<std::string> args;
    std::vector<std::string> env;
    // Ended once its first window is mapped (a program that reports nothing itself).
    bool until_mapped = false;
    // A command timed until it ends, its standard output going to this file.
    fs::path output;
};

fs::path own_dir()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

// What the last child wrote on its standard error (the platform's notes, or why it failed).
fs::path g_child_errors;

void show_child_errors()
{
    std::fprintf(stderr, "%s", ee::test::read_text(g_child_errors).c_str());
}

double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<std::string> environment_with(const std::vector<std::string> &extra)
{
    std::vector<std::string> out(extra);
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string &x : extra)
            replaced = replaced || x.substr(0, x.find('=')) == name;
        if (!replaced)
            out.push_back(entry);
    }
    return out;
}

// Runs a child until it ends (or, until_mapped, until its first window is mapped), watching
// the X server x when given.
ChildRun run_child(const Child &child, XServer *x)
{
    ChildRun out;
    std::vector<std::string> env_strings = environment_with(child.env);
    std::vector<char *> envp;
    for (std::string &s : env_strings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    const ee::test::ArgVector argv(child.program.string(), child.args);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return out;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (child.until_mapped)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    else if (!child.output.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, child.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    else
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, g_child_errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A group of its own, so that whatever it starts ends with it.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);

    if (x)
        x->forget_events();
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv.program(), &actions, &attr, argv.argv(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        std::fprintf(stderr, "program_bench: cannot start %s\n", child.program.c_str());
        return out;
    }
    std::string text;
    bool pipe_open = !child.until_mapped && child.output.empty();
    bool timed_out = false;
    while (pipe_open || (child.until_mapped && out.mapped_ms < 0)) {
        pollfd p[2] = {{pipe_open ? fds[0] : -1, POLLIN, 0}, {x ? x->fd() : -1, POLLIN, 0}};
        const int left = kChildTimeoutMs - int(ms_since(start));
        if (left <= 0 || poll(p, 2, left) <= 0) {
            timed_out = true;
            break;
        }
        if (x && out.mapped_ms < 0 && x->mapped())
            out.mapped_ms = ms_since(start);
        if (p[0].revents) {
            char buf[4096];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) {
                pipe_open = false;
                continue;
            }
            text.append(buf, std::size_t(n));
            if (out.reached_ms < 0 && text.find('\n') != std::string::npos)
                out.reached_ms = ms_since(start);
        }
    }
    close(fds[0]);
    if (child.until_mapped || timed_out)
        kill(-pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!child.output.empty())
        out.reached_ms = ms_since(start);
    if (child.until_mapped)
        kill(-pid, SIGKILL); // anything it started that is still there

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
    if (child.until_mapped)
        out.ok = out.mapped_ms >= 0;
    else
        out.ok = out.reached_ms >= 0 && (!x || out.mapped_ms >= 0) && WIFEXITED(status) &&
                 WEXITSTATUS(status) == 0;
    if (!out.ok) {
        std::string how = timed_out ? "took longer than " + std::to_string(kChildTimeoutMs / 1000) + " s"
                          : WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                                : "exited with " + std::to_string(WEXITSTATUS(status));
        if (x && out.mapped_ms < 0)
            how += ", no window mapped";
        std::fprintf(stderr, "program_bench: %s %s, after writing:\n%s", child.program.filename().c_str(),
                     how.c_str(), text.c_str());
    }
    return out;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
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
    std::vector<double> v;
    for (int i = 0; i < 15; ++i) {
        const Clock::time_point t = Clock::now();
        auto r = ee::bench::write_ascii_bond_report(p, dir / "BIG.ASC");
        if (!r.ok())
            return -1;
        v.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
    }
    return median(v);
}

// Each round starts every child once, in turn; a child's figures and its ratios to the
// others are kept round by round.
struct Rounds {
    std::vector<std::vector<ChildRun>> runs; // [round][child]

    double ms(std::size_t child, bool mapped = false) const
    {
        std::vector<double> v;
        for (const auto &r : runs)
            v.push_back(mapped ? r[child].mapped_ms : r[child].reached_ms);
        return median(v);
    }
    double ratio(std::size_t a, std::size_t b, bool mapped = false) const
    {
        std::vector<double> v;
        for (const auto &r : runs)
            v.push_back(mapped ? r[a].mapped_ms / r[b].mapped_ms : r[a].reached_ms / r[b].reached_ms);
        return median(v);
    }
    double peak_kb(std::size_t child) const
    {
        std::vector<double> v;
        for (const auto &r : runs)
            v.push_back(double(r[child].peak_kb));
        return median(v);
    }
};

// The children's own profile, new for every start: no settings or window places of an
// earlier one.
struct Profiles {
    fs::path root;
    int count = 0;

    std::vector<std::string> fresh(std::vector<std::string> env)
    {
        const fs::path home = root / ("profile-" + std::to_string(++count));
        fs::create_directories(home);
        env.push_back("HOME=" + home.string());
        env.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
        env.push_back("XDG_DATA_HOME=" + (home / ".local/share").string());
        env.push_back("XDG_CACHE_HOME=" + (home / ".cache").string());
        return env;
    }
};

std::optional<Rounds> run_rounds(std::vector<Child> children, Profiles &profiles, XServer *x)
{
    Rounds out;
    for (int i = 0; i <= kRounds; ++i) { // the first round warms the caches and is not counted
        std::vector<ChildRun> round;
        for (const Child &c : children) {
            Child fresh = c;
            fresh.env = profiles.fresh(c.env);
            ChildRun r = run_child(fresh, x);
            if (!r.ok) {
                show_child_errors();
                return std::nullopt;
            }
            round.push_back(std::move(r));
        }
        if (i > 0)
            out.runs.push_back(std::move(round));
    }
    return out;
}

void row(const std::string &figure, const std::string &program, const std::string &yardstick,
         const std::string &ratio, const std::string &goal)
{
    std::printf("%-48s %10s   %-17s %6s   %s\n", figure.c_str(), program.c_str(), yardstick.c_str(), ratio.c_str(),
                goal.c_str());
}

std::string ms(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, v < 0 ? "failed" : "%.1f ms", v);
    return b;
}

std::string ms_of(double v, const char *whose)
{
    return ms(v) + " " + whose;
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
    std::snprintf(b, sizeof b, r < 0 ? "-" : "%.2f", r);
    return b;
}

std::string load_average()
{
    std::ifstream f("/proc/loadavg");
    double one = 0;
    return f >> one ? std::to_string(one).substr(0, std::to_string(one).find('.') + 2) : "unknown";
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
    Profiles profiles{root / "profiles"};
    const std::string load_before = load_average();

    const std::vector<std::string> program_args{"--dir", idle_dir.string(), "--today", kToday};
    const std::vector<std::string> file_args{"--dir", file_dir.string(), "--today", kToday};
    const std::string until = ee::bench::kUntilVariable;
    const fs::path program = bin / "eevault_program_child";
    const fs::path bare = bin / "eevault_bare_child";

    // Offscreen: the program idle, the bare window, the floor and the program with its file,
    // on a screen the size of the X server's. On the offscreen platform's own (800x800) the
    // program fits its window to the screen and scrolls, where the bare window is simply
    // larger than the screen: timed too, but beside a floor of another size.
    const fs::path screen = root / "screen.json";
    ee::test::write_text(screen, std::string(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1280, )") +
                                     R"("height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    const std::vector<std::string> offscreen{"QT_QPA_PLATFORM=offscreen:configfile=" + screen.string()};
    const std::vector<std::string> small_screen{"QT_QPA_PLATFORM=offscreen"};
    auto with = [](std::vector<std::string> env, const std::string &more) {
        env.push_back(more);
        return env;
    };
    enum { kIdle, kBare, kFloor, kFile, kSmallIdle, kSmallFloor };
    const std::optional<Rounds> off = run_rounds({{program, program_args, with(offscreen, until + "=idle")},
                                                  {bare, {}, offscreen},
                                                  {bare, {"--text"}, offscreen},
                                                  {program, file_args, with(offscreen, until + "=file")},
                                                  {program, program_args, with(small_screen, until + "=idle")},
                                                  {bare, {"--text"}, small_screen}},
                                                 profiles, nullptr);
    if (!off)
        return 1;

    // On an X server: the program idle, the bare window, the floor, and GBonds.
    std::string no_x;
#ifdef EEVAULT_BENCH_X
    std::unique_ptr<XServer> x = XServer::start(no_x);
#else
    std::unique_ptr<XServer> x;
    no_x = "this benchmark was built without the X client library (Debian's libxcb1-dev)";
#endif
    const fs::path gbonds = ee::bench::on_path("gbonds");
    std::optional<Rounds> on_x;
    if (x) {
        const std::vector<std::string> xcb{"QT_QPA_PLATFORM=xcb", "DISPLAY=" + x->display()};
        std::vector<Child> children{{program, program_args, with(xcb, until + "=idle")},
                                    {bare, {}, xcb},
                                    {bare, {"--text"}, xcb}};
        if (!gbonds.empty())
            children.push_back({gbonds, {}, {"DISPLAY=" + x->display()}, true});
        on_x = run_rounds(children, profiles, x.get());
        if (!on_x)
            return 1;
    }

    // The windows on the big file, timed inside one program run.
    const ChildRun windows =
        run_child({program, file_args, profiles.fresh(with(offscreen, until + "=windows"))}, nullptr);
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

    // The command line: the ASCII bond report of every bond, six months, beside listing them,
    // each to a file.
    const std::vector<std::string> cli_dir{"--dir", file_dir.string(), "--today", kToday};
    auto cli_args = [&](std::vector<std::string> more) {
        std::vector<std::string> a(cli_dir);
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    const fs::path cli = EEVAULT_CLI;
    const std::optional<Rounds> cli_runs = run_rounds(
        {{cli, cli_args({"report", "ascii-bond", kBigFile, "--months", "1,2,3,4,5,6", "-o", (root / "BIG6.ASC").string()}), {}, false,
          "/dev/null"},
         {cli, cli_args({"bonds", kBigFile}), {}, false, root / "BIG.TXT"}},
        profiles, nullptr);
    if (!cli_runs)
        return 1;

    std::printf("EeVault's start-up beside its yardsticks: medians of %d rounds, each program started "
                "once a round, in turn\n",
                kRounds);
    std::printf("load average %s at the start, %s at the end\n", load_before.c_str(), load_average().c_str());
    row("figure", "EeVault", "yardstick", "ratio", "goal");
    std::printf("offscreen (a 1280x800 screen)\n");
    row("start to the idle window", ms(off->ms(kIdle)), ms_of(off->ms(kFloor), "floor"),
        times(off->ratio(kIdle, kFloor)), "<= 1.1 x floor");
    row("  floor: a window with a menu and a line of text", ms(off->ms(kFloor)), ms_of(off->ms(kBare), "bare"),
        times(off->ratio(kFloor, kBare)), "");
    row("start with the default file to the file shown", ms(off->ms(kFile)), ms_of(off->ms(kIdle), "idle"),
        times(off->ratio(kFile, kIdle)), "<= 1.3 x idle");
    row("  idle on the platform's own 800x800 screen", ms(off->ms(kSmallIdle)), ms_of(off->ms(kSmallFloor), "floor"),
        times(off->ratio(kSmallIdle, kSmallFloor)), "");
    if (on_x) {
        std::printf("on an X server (%s)\n", x->description().c_str());
        row("start to the idle window", ms(on_x->ms(kIdle)), ms_of(on_x->ms(kFloor), "floor"),
            times(on_x->ratio(kIdle, kFloor)), "<= 1.1 x floor");
        row("  floor: a window with a menu and a line of text", ms(on_x->ms(kFloor)), ms_of(on_x->ms(kBare), "bare"),
            times(on_x->ratio(kFloor, kBare)), "");
        if (!gbonds.empty())
            row("start to the first window mapped", ms(on_x->ms(kIdle, true)), ms_of(on_x->ms(3, true), "GBonds"),
                times(on_x->ratio(kIdle, 3, true)), "<= 0.75 x GBonds");
        else
            std::printf("  GBonds is not installed (Debian's gbonds): its start is not timed\n");
    } else {
        std::printf("no X server: %s\n", no_x.c_str());
    }
    std::printf("at 32,767 bonds\n");
    const double load = figure("load");
    const double open = figure("open");
    char open_name[80];
    std::snprintf(open_name, sizeof open_name, "opening the file beyond its load (%.1f ms)", load);
    row(open_name, ms(open < 0 || load < 0 ? -1 : open - load), "", "", "<= 30 ms");
    row("ASCII bond report, six months", ms(ascii), "", "", "<= 20 ms");
    row("eevault-cli report ascii-bond, six months", ms(cli_runs->ms(0)), ms_of(cli_runs->ms(1), "bonds"),
        times(cli_runs->ratio(0, 1)), "<= 1.5 x bonds");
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
    row("inventory window (every bond valued)", ms(inventory), ms_of(off->ms(kBare), "bare"),
        times(inventory < 0 ? -1 : inventory / off->ms(kBare)), "<= 100 ms");
    row("peak memory with the file open (VmHWM)", mb(off->peak_kb(kFile)), mb(off->peak_kb(kBare)) + " bare",
        times(off->peak_kb(kFile) / off->peak_kb(kBare)), "<= 60 MB");
    return 0;
}
