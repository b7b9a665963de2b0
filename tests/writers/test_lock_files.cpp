// Where the file system keeps no locks (every flock fails as without a lock service, see
// no_flock.cpp), the program's own lock files keep writers apart: a second writer is refused
// and told who holds the file, the lock goes with its holder, a killed holder's lock is taken
// over and no live or far holder's is, two imports at once never lose a bond, and the user is
// told once that the file system keeps no locks.

#include "cli/commands.h"
#include "core/file_io.h"
#include "core/lock_file.h"
#include "core/program.h"
#include "core/text.h"
#include "tests/support/bond_file_holder.h"
#include "tests/support/builders.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <climits>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace ee {
namespace {

namespace fs = std::filesystem;
using test::bond_record;

// An unreadable file gives an empty string, since getline then leaves the line empty.
std::string first_line(const std::string &path)
{
    std::ifstream f(path);
    std::string line;
    std::getline(f, line);
    return line;
}

std::string host_name()
{
    // One byte more than the longest host name, zeroed, and the call is given one byte less than
    // the array, so the name ends in a zero even when it is cut short.
    char name[HOST_NAME_MAX + 1] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

// The 22nd field of a process's stat line: when it started.
std::string start_of(long pid)
{
    const std::string stat = first_line("/proc/" + std::to_string(pid) + "/stat");
    // The second field is the program's name in parentheses and may itself hold spaces or a ')',
    // so counting starts after the last ')' in the line.
    std::istringstream f(stat.substr(stat.rfind(')') + 1));
    std::string field;
    // The first field left is number 3, so twenty reads end with number 22 in the string; each
    // read overwrites the one before.
    for (int i = 3; i <= 22; ++i)
        f >> field;
    return field;
}

// Writes a lock file's text by hand, so that a test can make one field differ while the others
// still match a running process.
std::string lock_text(const std::string &host, const std::string &boot, long pid, const std::string &start,
                      const std::string &program)
{
    return "EeVault lock file\nhost=" + host + "\nboot=" + boot + "\npid=" + std::to_string(pid) +
           "\nstart=" + start + "\nprogram=" + program + "\n";
}

class LockFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::write_rate_table(dir.path());
        test::write_bond_file(bond_path(), {bond_record("A100000001EE", 100, 1, 1990),
                                            bond_record("A100000002EE", 50, 2, 1991)});
    }
    fs::path bond_path() const { return dir / "FAMILY.BND"; }
    fs::path lock_path() const { return lock_file_path(bond_path()); }
    // Each call gives a separate Program on the same directory and stands for another window. They
    // all share this process's number, so a refusal between two of them can't rest on the number
    // alone. The check inside is an EXPECT because an ASSERT can't be used in a function that
    // returns a value.
    std::unique_ptr<Program> program()
    {
        auto p = std::make_unique<Program>(dir.path());
        p->set_today(Date{2025, 6, 15});
        EXPECT_TRUE(p->open_rate_table());
        return p;
    }
    // Whatever besides the program's files is left in the directory.
    std::set<std::string> leftovers() const
    {
        // Lock files and temporary files aren't among the names passed over, so a forgotten one
        // shows up here.
        std::set<std::string> names;
        for (const auto &e : fs::directory_iterator(dir.path())) {
            const std::string n = e.path().filename().string();
            if (n != "FAMILY.BND" && n != kRateFileName && n != "eevault.usr" && n != "eevault.own")
                names.insert(n);
        }
        return names;
    }
    test::TempDir dir{"eevault-lockfiles-"};
};

TEST_F(LockFiles, ASecondWriterIsToldWhoHoldsTheFileAndTheLockGoesWithTheFirst)
{
    auto first = program();
    ASSERT_TRUE(first->open_bond_file("FAMILY.BND"));
    EXPECT_EQ(lock_path().filename(), ".FAMILY.BND.eevault-lock");
    EXPECT_TRUE(fs::exists(lock_path()));
    const auto notices = first->take_notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("keeps no locks"), std::string::npos) << notices[0];

    auto second = program();
    EXPECT_EQ(second->open_bond_file("FAMILY.BND").message(), "FAMILY.BND is open in another EeVault window.");
    // Asked for directly, with a wait of 20 ms, the lock ends in Busy once the time is up.
    EXPECT_EQ(lock_for_writing(bond_path(), std::chrono::milliseconds(20)).status().cause(), Cause::Busy);
    // A reader is not held back.
    EXPECT_TRUE(second->open_bond_file("FAMILY.BND", BondAccess::ReadOnly));

    // Told once a run, however many files it opens.
    first->close_bond_file();
    EXPECT_FALSE(fs::exists(lock_path()));
    ASSERT_TRUE(first->open_bond_file("FAMILY.BND"));
    // The earlier take_notices emptied the list, so a second telling would show here although the
    // lock was taken afresh.
    EXPECT_TRUE(first->take_notices().empty());
    first->close_bond_file();
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(LockFiles, AFileWithTheLongestNameHasALockFileOfAShorterName)
{
    // 251 letters and ".BND" make 255 bytes. Put together like ".FAMILY.BND.eevault-lock", the
    // lock's name would add 14 more and come to 269, over the limit of 255 checked below.
    const std::string name = std::string(251, 'L') + ".BND";
    test::write_bond_file(dir / name, {bond_record("A100000001EE", 100, 1, 1990)});
    const fs::path lock = lock_file_path(dir / name);
    EXPECT_LE(lock.filename().string().size(), 255u);
    // Two writers find each other only if both work out the same lock name from the same file
    // name.
    EXPECT_EQ(lock_file_path(dir / name), lock) << "the same name, the same lock file";
    auto first = program();
    ASSERT_TRUE(first->open_bond_file(name));
    EXPECT_TRUE(fs::exists(lock));
    EXPECT_EQ(program()->open_bond_file(name).cause(), Cause::Busy);
    first->close_bond_file();
    EXPECT_FALSE(fs::exists(lock));
}

TEST_F(LockFiles, AKilledHoldersLockIsTakenOverByTheNextWriter)
{
    test::BondFileHolder holder(dir.path(), "FAMILY.BND");
    ASSERT_TRUE(holder.holds());
    auto p = program();
    EXPECT_EQ(p->open_bond_file("FAMILY.BND").cause(), Cause::Busy);
    holder.end();
    ASSERT_TRUE(fs::exists(lock_path())) << "a killed holder leaves its lock file";
    // The same Program that was refused tries again, so a refusal must not keep it from taking the
    // lock later.
    ASSERT_TRUE(p->open_bond_file("FAMILY.BND"));
    EXPECT_FALSE(p->bond_file_read_only());
    // The lock file now names this process, so the lock was really taken over and not just passed
    // by. The line end in the search keeps 12 from matching 123.
    EXPECT_NE(test::read_text(lock_path()).find("pid=" + std::to_string(::getpid()) + "\n"), std::string::npos);
    p->close_bond_file();
    EXPECT_FALSE(fs::exists(lock_path()));
}

TEST_F(LockFiles, OnlyALockLeftBehindOnThisComputerIsTakenOver)
{
    const std::string host = host_name();
    const std::string boot = first_line("/proc/sys/kernel/random/boot_id");
    // The parent is a live process other than this one, and its start time can be read from /proc.
    const long live = static_cast<long>(::getppid()); // runs as long as this test
    const std::string live_start = start_of(live);
    struct Case {
        const char *what;
        std::string content;
        bool old = false; // last written long ago
        bool taken;
        std::string told; // the refusal, when it is refused
    };
    const std::string shown_lock = printable_path(lock_path());
    // Each case differs from a live holder in one respect. A process number counts only with its
    // start time and boot: "1" added to the start, say 500 to 5001, means the number now belongs
    // to another process. A lock from another host stays however old it is, since its process
    // can't be looked up here. An empty lock file is judged by its age: a fresh one may still be
    // being written, an old one was abandoned.
    const std::vector<Case> cases = {
        {"a live process", lock_text(host, boot, live, live_start, "eevault"), false, false,
         "FAMILY.BND is open in another EeVault window."},
        {"a live eevault-cli", lock_text(host, boot, live, live_start, "eevault-cli"), false, false,
         "FAMILY.BND is in use by eevault-cli (process " + std::to_string(live) +
             "); try again when it has finished."},
        {"another computer", lock_text("elsewhere", "b", 4711, "99", "eevault"), true, false,
         "FAMILY.BND is open in EeVault on the computer elsewhere (process 4711). If EeVault no longer runs "
         "there, remove its lock file " +
             shown_lock + "."},
        {"a later process of the same number", lock_text(host, boot, live, live_start + "1", "eevault"), false,
         true, ""},
        {"a holder before the computer started again", lock_text(host, "another-boot", live, live_start, "eevault"),
         false, true, ""},
        {"a lock being written", "", false, false, "FAMILY.BND is open in another EeVault window."},
        {"a lock its maker never wrote", "", true, true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        test::write_text(lock_path(), c.content);
        if (c.old) {
            // The first entry leaves the access time alone; the second sets the last write back by
            // 3600 seconds, one hour.
            const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
            ::utimensat(AT_FDCWD, lock_path().c_str(), times, 0);
        }
        auto p = program();
        const Status st = p->open_bond_file("FAMILY.BND");
        if (c.taken) {
            EXPECT_TRUE(st) << st.message();
            p->close_bond_file();
            EXPECT_FALSE(fs::exists(lock_path()));
        } else {
            EXPECT_EQ(st.cause(), Cause::Busy);
            EXPECT_EQ(st.message(), c.told);
            EXPECT_EQ(test::read_text(lock_path()), c.content) << "another's lock file is left as it was";
        }
        // A refused case leaves its lock file in place, and it must not reach the next case.
        // Removing a file that is already gone is no error.
        fs::remove(lock_path());
    }
}

// Runs eevault-cli's work in a process of its own, as two commands started at once are.
pid_t start_cli(const std::vector<std::string> &args, const fs::path &out)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Output is gathered in memory and written out in one go after the run, so the parent must
        // wait for the process before it reads the file.
        std::ostringstream o, e;
        const int rc = cli::run(args, o, e);
        std::ofstream(out) << o.str() << e.str();
        // Leaves without running destructors or exit handlers, so the child doesn't tear down the
        // fixture it copied from the parent. The output file is already closed, as its stream was
        // a temporary.
        std::_Exit(rc);
    }
    // The parent returns at once, so a second command can start while the first runs; the caller
    // has to wait for the process.
    return pid;
}

TEST_F(LockFiles, TwoImportsAtOnceNeverLoseABond)
{
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        test::write_bond_file(bond_path(), {bond_record("A100000001EE", 100, 1, 1990)});
        std::vector<pid_t> pids;
        for (int who = 0; who < 2; ++who) {
            std::string lines;
            for (int i = 0; i < 15; ++i)
                lines += "C" + std::to_string(100000000 + round * 1000 + who * 100 + i) + "EE 100 JAN05\r\n";
            const fs::path in = dir / ("in" + std::to_string(who) + ".txt");
            test::write_text(in, lines);
            pids.push_back(start_cli({"--dir", dir.path().string(), "import", "FAMILY.BND", in.string()},
                                     dir / ("out" + std::to_string(who))));
        }
        std::set<std::string> told_added;
        for (int who = 0; who < 2; ++who) {
            int status = 0;
            ::waitpid(pids[static_cast<std::size_t>(who)], &status, 0);
            const std::string out = test::read_text(dir / ("out" + std::to_string(who)));
            // An import may fail, but only by being refused the file, and it must say so.
            if (WEXITSTATUS(status) != 0) {
                EXPECT_NE(out.find("FAMILY.BND is "), std::string::npos) << out;
            }
            TextLines lines(out);
            std::string_view line;
            // Collects the serial, the text up to the first space, from each line that reports a
            // bond added.
            while (lines.next(line))
                if (line.find("\tRecord Added") != std::string_view::npos)
                    told_added.insert(std::string(line.substr(0, line.find(' '))));
        }
        // At least one import must go in whole: 15 bonds if the other was refused, 30 if they took
        // turns.
        EXPECT_GE(told_added.size(), 15u);
        Program p(dir.path());
        ASSERT_TRUE(p.open_bond_file("FAMILY.BND", BondAccess::ReadOnly));
        std::set<std::string> in_file;
        for (const Bond &b : p.bonds.all())
            EXPECT_TRUE(in_file.insert(trim_right(b.serial)).second) << "twice: " << b.serial;
        for (const std::string &s : told_added)
            EXPECT_TRUE(in_file.count(s)) << s << " was told added and is not in the file";
        // The one more is the bond written at the start of the round. As each reported serial is
        // in the file, equal counts also rule out bonds nobody reported: 16 or 31 in all.
        EXPECT_EQ(in_file.size(), told_added.size() + 1);
        EXPECT_FALSE(fs::exists(lock_path()));
    }
}

TEST_F(LockFiles, AReplacementWaitsForTheLockFileAndLeavesNothingBehind)
{
    auto p = program();
    ASSERT_TRUE(p->load_settings());
    // Drops what was told so far, so the count at the end covers the update alone.
    p->take_notices();
    const fs::path usr = dir / kSettingsFileName;
    auto held = lock_for_writing(usr);
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->by_lock_file());
    EXPECT_EQ(lock_for_writing(usr, std::chrono::milliseconds(20)).message(),
              "eevault.usr is open in another EeVault window.");
    // Lets go of the lock after 100 ms by assigning an empty one over it, while update_settings is
    // already waiting; an update that gave up at once would fail.
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        *held = FileLock();
    });
    const Status st = p->update_settings([](Settings &s) { s.last_backup_date = 12345; });
    // Joined before the ASSERT, which may return early: destroying a thread not yet joined ends
    // the whole program.
    later.join();
    ASSERT_TRUE(st) << st.message();
    // Read back from disk, as the value in memory wouldn't show that the file was replaced.
    Settings read;
    ASSERT_TRUE(load_settings(usr, read));
    EXPECT_EQ(read.last_backup_date, 12345);
    EXPECT_EQ(p->take_notices().size(), 1u);
    EXPECT_TRUE(leftovers().empty());
}

} // namespace
} // namespace ee
