// The program killed (SIGKILL) at random points while it writes: during a 5,000-line import,
// a series of adds and table imports. The writer (kill_helper) reports each write it counts
// as done on a pipe; after the kill every bond reported is in the file, whole, and the table
// is the one or the other, never a mix.

#include "core/bond_file.h"
#include "core/file_io.h"
#include "core/program.h"
#include "core/text.h"
#include "tables/treasury_import.h"
#include "tests/support/arg_vector.h"
#include "tests/support/builders.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace ee {
namespace {

namespace fs = std::filesystem;

// The helper running, its reports read as they come.
class Writer {
public:
    explicit Writer(const std::vector<std::string> &args)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipe");
        const test::ArgVector argv(EEVAULT_KILL_HELPER, args);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], 3); // the helper's report line; dup2 clears close-on-exec
            ::execv(argv.program(), argv.argv());
            std::_Exit(127);
        }
        ::close(fds[1]);
        fd_ = fds[0];
    }
    ~Writer()
    {
        kill();
        ::close(fd_);
    }
    // Reads reports until n lines are in, the helper ended, or the time is up.
    void read_until(std::size_t n, std::chrono::milliseconds limit)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (lines.size() < n && !ended_) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return;
            char buf[4096];
            ssize_t got = ::read(fd_, buf, sizeof buf);
            if (got <= 0) {
                ended_ = true;
                return;
            }
            partial_.append(buf, static_cast<std::size_t>(got));
            for (std::size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
                lines.push_back(partial_.substr(0, nl));
                partial_.erase(0, nl + 1);
            }
        }
    }
    // SIGKILL, then whatever reached the pipe before it died: written by a write the helper
    // made after its report was done, so it counts.
    void kill()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        read_until(static_cast<std::size_t>(-1), std::chrono::milliseconds(200));
    }

    std::vector<std::string> lines;

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    bool ended_ = false;
    std::string partial_;
};

std::mt19937 &random_engine()
{
    static std::mt19937 r(std::random_device{}());
    return r;
}

// A random point: after some of the reports, then a little while longer.
void kill_somewhere(Writer &w, std::size_t most_reports)
{
    std::uniform_int_distribution<std::size_t> reports(1, most_reports);
    std::uniform_int_distribution<int> micros(0, 3000);
    w.read_until(reports(random_engine()), std::chrono::milliseconds(4000));
    ::usleep(static_cast<useconds_t>(micros(random_engine())));
    w.kill();
}

// The bonds of the file as the program loads it, by trimmed serial.
std::map<std::string, Bond> bonds_of(const fs::path &file)
{
    auto f = BondFile::open(file, BondAccess::ReadOnly);
    EXPECT_TRUE(f) << f.message();
    std::map<std::string, Bond> out;
    if (!f)
        return out;
    BondList list;
    EXPECT_TRUE(load_bond_file(**f, list));
    for (int i = 0; i < list.size(); ++i)
        out[trim_right(list[i].serial)] = list[i];
    return out;
}

class Kill : public ::testing::Test {
protected:
    void SetUp() override { test::write_rate_table(dir.path()); }
    test::TempDir dir{"eevault-kill-"};
};

TEST_F(Kill, DuringAnImportEveryBondReportedAddedIsInTheFileWhole)
{
    std::string input;
    for (int i = 0; i < 5000; ++i)
        input += "M" + std::to_string(200000 + i) + "EE " + (i % 2 ? "100" : "500") + " " +
                 std::to_string(1 + i % 12) + " " + std::to_string(1985 + i % 15) + "\r\n";
    test::write_text(dir / "bonds.txt", input);
    for (int round = 0; round < 4; ++round) {
        const std::string name = "IMP" + std::to_string(round) + ".BND";
        test::write_bond_file(dir / name, {});
        Writer w({"import", dir.path().string(), name, (dir / "bonds.txt").string()});
        kill_somewhere(w, 4000);
        ASSERT_FALSE(w.lines.empty()) << "the import reported nothing before it was killed";
        const auto bonds = bonds_of(dir / name);
        for (const std::string &line : w.lines) {
            // "M200017EE 500 6 1986": the bond of that line, as it was read.
            const std::string serial = line.substr(0, line.find(' '));
            auto it = bonds.find(serial);
            ASSERT_NE(it, bonds.end()) << serial << " was reported added but is not in " << name;
            const int i = std::stoi(serial.substr(1, 6)) - 200000;
            EXPECT_EQ(it->second.denom, i % 2 ? 100 : 500);
            EXPECT_EQ(it->second.issue_month, 1 + i % 12);
            EXPECT_EQ(it->second.issue_year, 1985 + i % 15);
        }
        // The file holds the lines in order, none twice; more than reported may have made it.
        EXPECT_GE(bonds.size(), w.lines.size());
    }
}

TEST_F(Kill, DuringAddsEveryBondAddedIsInTheFileWhole)
{
    for (int round = 0; round < 4; ++round) {
        const std::string name = "ADD" + std::to_string(round) + ".BND";
        Writer w({"adds", dir.path().string(), name, "400"});
        kill_somewhere(w, 300);
        ASSERT_FALSE(w.lines.empty());
        const auto bonds = bonds_of(dir / name);
        EXPECT_GE(bonds.size(), w.lines.size());
        for (std::size_t k = 0; k < w.lines.size(); ++k) {
            auto it = bonds.find(w.lines[k]);
            ASSERT_NE(it, bonds.end()) << w.lines[k] << " was reported added but is not in " << name;
            EXPECT_EQ(it->second.denom, 100);
            EXPECT_EQ(it->second.issue_month, 1 + static_cast<int>(k) % 12);
            EXPECT_EQ(it->second.issue_year, 1990 + static_cast<int>(k) % 10);
            EXPECT_EQ(it->second.record_no, static_cast<int>(k) + 1);
        }
    }
}

TEST_F(Kill, DuringTableImportsTheTableIsTheOldOrTheNewNeverAMix)
{
    const fs::path a = fs::path(EEVAULT_TREASURY_DIR) / "sb199309.asc";
    const fs::path b = fs::path(EEVAULT_TREASURY_DIR) / "sb200203.asc";
    // The two tables as an import writes them.
    std::map<std::string, std::string> table_of;
    for (const auto &[tag, asc] : {std::pair{"A", a}, std::pair{"B", b}}) {
        auto text = read_whole_file(asc);
        ASSERT_TRUE(text);
        auto parsed = parse_treasury_values(*text);
        ASSERT_TRUE(parsed) << parsed.message();
        table_of[tag] = encode_rate_file(*parsed);
    }
    const std::string before = test::read_text(dir / kRateFileName);
    for (int round = 0; round < 6; ++round) {
        Writer w({"table", dir.path().string(), a.string(), b.string()});
        kill_somewhere(w, 40);
        ASSERT_FALSE(w.lines.empty());
        const std::string now = test::read_text(dir / kRateFileName);
        // The last import reported is in place, or the one after it, whole.
        const std::string last = w.lines.back();
        const std::string next = last == "A" ? "B" : "A";
        EXPECT_TRUE(now == table_of[last] || now == table_of[next])
            << "round " << round << ": the table is neither " << last << " nor " << next << " (" << now.size()
            << " bytes)";
        EXPECT_NE(now, before);
    }
    // What killed imports left behind goes with the next import.
    ASSERT_TRUE(import_treasury_values(a, dir / kRateFileName));
    for (const auto &e : fs::directory_iterator(dir.path()))
        EXPECT_FALSE(is_temp_name(e.path().filename().string())) << e.path();
    EXPECT_EQ(test::read_text(dir / kRateFileName), table_of["A"]);
}

} // namespace
} // namespace ee
