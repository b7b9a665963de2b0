// eevault-cli and the program's own files: the commands that only read work on files and a
// directory nobody may write, a read-only directory without settings is told once and runs
// on the defaults, no output ever goes over the program's files, and the writers are
// refused while a window holds what they would write.

#include "tests/cli/run_program.h"

#include "cli/commands.h"
#include "core/file_io.h"
#include "core/program.h"
#include "exchange/export_form.h"
#include "exchange/export_settings.h"
#include "tests/support/arg_vector.h"
#include "tests/support/bond_file_holder.h"
#include "tests/support/builders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <sstream>

namespace ee {
namespace {

namespace fs = std::filesystem;
using test::Outcome;

// A copy of eevault-cli that every user can run: the build tree may lie where only its owner
// may enter (a clone under /root, mode 0700), and nobody must reach the program as well.
const std::string &cli_everyone_runs()
{
    static const test::TempDir place("eevault-cli-copy-");
    static const std::string copy = [] {
        const fs::path to = place / "eevault-cli";
        fs::copy_file(EEVAULT_CLI, to, fs::copy_options::overwrite_existing);
        ::chmod(place.path().c_str(), 0755);
        ::chmod(to.c_str(), 0755);
        return to.string();
    }();
    return copy;
}

// Runs eevault-cli as a user without rights to the files: as nobody when the tests run as
// the superuser (who may write anything), as the tester otherwise.
Outcome cli_as_reader(const std::vector<std::string> &args)
{
    if (::geteuid() != 0)
        return test::run_program(EEVAULT_CLI, args);
    test::TempDir io("eevault-io-");
    ::chmod(io.path().c_str(), 0777);
    const std::string out = (io / "out").string(), err = (io / "err").string();
    const test::ArgVector argv(cli_everyone_runs(), args);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const passwd *nobody = ::getpwnam("nobody");
        const uid_t uid = nobody ? nobody->pw_uid : 65534;
        const gid_t gid = nobody ? nobody->pw_gid : 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            std::_Exit(126);
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (o < 0 || e < 0)
            std::_Exit(125);
        ::dup2(o, 1);
        ::dup2(e, 2);
        ::execv(argv.program(), argv.argv());
        std::_Exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Outcome r;
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = test::read_text(out);
    r.err = test::read_text(err);
    return r;
}

class CliFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::write_rate_table(dir.path());
        // A Quicken Standard export, whose month June is in the May period of the table.
        exchange::ExportSettings s;
        s.interface_index = exchange::kQuickenStandard;
        s.file_name = "EEVAULT.EXP";
        EXPECT_TRUE(exchange::save_export_settings(dir / "eevault.us1", s));
        test::write_bond_file(dir / "FAMILY.BND", {test::bond_record("C100000001EE", 100, 3, 1990),
                                                   test::bond_record("C100000002EE", 500, 6, 1992)});
        ::chmod(dir.path().c_str(), 0755);
        ::chmod(out.path().c_str(), 0777);
    }
    std::vector<std::string> args(std::vector<std::string> a)
    {
        a.insert(a.begin(), {"--dir", dir.path().string(), "--today", "1995-06-15"});
        return a;
    }
    Outcome cli(std::vector<std::string> a) { return test::run_program(EEVAULT_CLI, args(std::move(a))); }
    // Nobody may write the directory or its files.
    void make_read_only()
    {
        for (const auto &e : fs::directory_iterator(dir.path()))
            ::chmod(e.path().c_str(), 0444);
        ::chmod(dir.path().c_str(), 0555);
    }
    void TearDown() override { ::chmod(dir.path().c_str(), 0755); }

    test::TempDir dir{"eevault-clifiles-"};
    test::TempDir out{"eevault-cliout-"};
};

TEST_F(CliFiles, TheCommandsThatReadWorkOnFilesNobodyMayWrite)
{
    test::write_settings_file(dir / kSettingsFileName, default_settings());
    test::write_owner_file(dir / kOwnerFileName, {test::owner_named("Ann")});
    make_read_only();
    const auto before = test::read_bytes(dir / "FAMILY.BND");
    for (const std::vector<std::string> &a : std::vector<std::vector<std::string>>{
             {"bonds", "FAMILY.BND"},
             {"value", "FAMILY.BND", "C100000001EE", "6", "1995"},
             {"worth", "FAMILY.BND", "C100000001EE", "6", "1995"},
             {"maturity", "FAMILY.BND"},
             {"table", "1990"},
             {"settings"},
             {"owners"},
             {"rates"},
             {"report", "ascii-bond", "FAMILY.BND", "-o", (out / "bonds.asc").string()},
             {"export", "FAMILY.BND", "-o", (out / "out.exp").string()}}) {
        Outcome r = cli_as_reader(args(a));
        EXPECT_EQ(r.rc, 0) << a[0] << ": " << r.err;
        EXPECT_EQ(r.err, "") << a[0];
    }
    EXPECT_EQ(test::read_bytes(dir / "FAMILY.BND"), before);
    EXPECT_NE(test::read_text(out / "bonds.asc").find("C100000002EE"), std::string::npos);

    // A backup copies every file, and only the date of it cannot be kept: it is done.
    fs::create_directory(out / "medium");
    ::chmod((out / "medium").c_str(), 0777);
    Outcome r = cli_as_reader(args({"backup", (out / "medium").string()}));
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.err.find("Every file was copied, but the date of this backup could not be saved"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(test::read_bytes(out / "medium" / "FAMILY.BND"), before);
}

TEST_F(CliFiles, AReadOnlyDirectoryWithoutSettingsRunsOnTheDefaultsAndSaysSoOnce)
{
    make_read_only();
    Outcome r = cli_as_reader(args({"settings"}));
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find("Courier"), std::string::npos) << r.out;
    const std::string note =
        "cannot be written, so eevault.usr could not be created: the default settings are "
        "used for this run, and changes to them cannot be saved.";
    ASSERT_NE(r.err.find(note), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(note), r.err.rfind(note)) << "told more than once: " << r.err;

    r = cli_as_reader(args({"report", "ascii-bond", "FAMILY.BND", "-o", (out / "bonds.asc").string()}));
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.err.find(note), r.err.rfind(note)) << r.err;
    EXPECT_NE(r.err.find("eevault.own could not be created: no owners are used"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / kSettingsFileName));
}

TEST_F(CliFiles, NoOutputGoesOverTheProgramsOwnFiles)
{
    test::write_settings_file(dir / kSettingsFileName, default_settings());
    const auto bonds = test::read_bytes(dir / "FAMILY.BND");
    const auto table = test::read_bytes(dir / kRateFileName);
    const auto settings = test::read_bytes(dir / kSettingsFileName);
    // The bond file by its own name, the table by a link and by another name of it.
    fs::create_symlink(dir / kRateFileName, out / "table-link.txt");
    fs::create_hard_link(dir / kRateFileName, out / "table-too.txt");
    struct Case {
        std::vector<std::string> args;
        std::string own;
    };
    const std::vector<Case> cases = {
        {{"report", "ascii-bond", "FAMILY.BND", "-o", (dir / "FAMILY.BND").string()}, "FAMILY.BND"},
        {{"report", "ascii-bond", "FAMILY.BND", "-o", (out / "table-link.txt").string()}, "eevault.rat"},
        {{"report", "grid-value", "FAMILY.BND", "-o", (out / "table-too.txt").string()}, "eevault.rat"},
        {{"export", "FAMILY.BND", "-o", (dir / kSettingsFileName).string()}, "eevault.usr"},
        {{"table", "print", "1990", "-o", (dir / "FAMILY.BND").string()}, "FAMILY.BND"},
    };
    for (const Case &c : cases) {
        Outcome r = cli(c.args);
        EXPECT_EQ(r.rc, 1) << c.args[0] << ": " << r.err;
        EXPECT_NE(r.err.find("is the program's own file " + c.own +
                             ": EEVAULT never writes a report, an export "
                             "or a copy over it. Choose another name."),
                  std::string::npos)
            << r.err;
    }
    EXPECT_EQ(test::read_bytes(dir / "FAMILY.BND"), bonds);
    EXPECT_EQ(test::read_bytes(dir / kRateFileName), table);
    EXPECT_EQ(test::read_bytes(dir / kSettingsFileName), settings);

    // A backup whose destination holds another name of the program's bond file stops there;
    // a link to it is replaced by the copy, and the bond file is not touched either way.
    fs::create_directory(out / "dest");
    fs::create_hard_link(dir / "FAMILY.BND", out / "dest" / "FAMILY.BND");
    Outcome r = cli({"backup", (out / "dest").string()});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("is the program's own file FAMILY.BND"), std::string::npos) << r.err;
    fs::remove(out / "dest" / "FAMILY.BND");
    fs::create_symlink(dir / "FAMILY.BND", out / "dest" / "FAMILY.BND");
    r = cli({"backup", (out / "dest").string()});
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_FALSE(fs::is_symlink(out / "dest" / "FAMILY.BND"));
    EXPECT_EQ(test::read_bytes(out / "dest" / "FAMILY.BND"), bonds);
    EXPECT_EQ(test::read_bytes(dir / "FAMILY.BND"), bonds);
}

TEST_F(CliFiles, NoOutputTakesANameTheProgramWouldTakeForItsOwnFile)
{
    // Files are found without regard to case: a new eevault.rat beside EEVAULT.RAT would be
    // the table from then on.
    fs::rename(dir / kRateFileName, dir / "EEVAULT.RAT");
    fs::create_symlink(dir / "Eevault.Own", out / "owners-to-be");
    ASSERT_EQ(cli({"settings"}).rc, 0); // the settings and owner files are made first
    ASSERT_EQ(cli({"owners"}).rc, 0);
    const std::set<std::string> before = [&] {
        std::set<std::string> n;
        for (const auto &e : fs::directory_iterator(dir.path()))
            n.insert(e.path().filename().string());
        return n;
    }();
    struct Case {
        std::vector<std::string> args;
        std::string told;
    };
    const std::vector<Case> cases = {
        {{"report", "print-value", "FAMILY.BND", "-o", (dir / "eevault.rat").string()},
         "is the program's own file eevault.rat"},
        {{"table", "print", "1990", "-o", (dir / "Eevault.Rts").string()}, "is the program's own file eevault.rts"},
        {{"report", "ascii-bond", "FAMILY.BND", "-o", (out / "owners-to-be").string()},
         "is the program's own file eevault.own"},
        {{"export", "FAMILY.BND", "-o", (dir / "NEW.bnd").string()}, "is named as a bond file of the program directory"},
    };
    for (const Case &c : cases) {
        Outcome r = cli(c.args);
        EXPECT_EQ(r.rc, 1) << c.args.back() << ": " << r.err;
        EXPECT_NE(r.err.find(c.told), std::string::npos) << r.err;
    }
    std::set<std::string> after;
    for (const auto &e : fs::directory_iterator(dir.path()))
        after.insert(e.path().filename().string());
    EXPECT_EQ(after, before);
    EXPECT_EQ(cli({"table", "1990"}).rc, 0);
}

// A pipe nobody reads would stop a writer that opened it plainly for good (run_program
// ends it after a while, and the test fails).
TEST_F(CliFiles, EveryOutputToAPipeIsRefusedByItsTypeWithoutWaiting)
{
    const fs::path fifo = out / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string to = fifo.string();
    const std::vector<std::vector<std::string>> commands = {
        {"report", "ascii-bond", "FAMILY.BND", "-o", to},   {"report", "print-value", "FAMILY.BND", "-o", to},
        {"report", "grid-value", "FAMILY.BND", "-o", to},   {"report", "ascii-maturity", "FAMILY.BND", "-o", to},
        {"table", "print", "1990", "-o", to},               {"export", "FAMILY.BND", "-o", to},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c[0] + " " + c[1]);
        Outcome r = test::run_program(EEVAULT_CLI, args(c), std::chrono::seconds(20));
        EXPECT_EQ(r.rc, 1) << r.err;
        EXPECT_NE(r.err.find("it is a named pipe (FIFO), not a file"), std::string::npos) << r.err;
    }
}

// Standard output on a full disk: the bonds are in the file, and the command says so.
TEST_F(CliFiles, AWriterWhoseOutputIsLostSaysWhatItDid)
{
    struct Full : std::streambuf {
        int overflow(int) override { return traits_type::eof(); }
        std::streamsize xsputn(const char *, std::streamsize) override { return 0; }
    } full;
    std::ostream out(&full);
    std::ostringstream err;
    test::write_text(this->out / "bonds.txt", "C100000003EE 100 JAN 1990\r\nC100000004EE 100 JAN 1990\r\n");
    const int rc = cli::run(args({"import", "FAMILY.BND", (this->out / "bonds.txt").string()}), out, err);
    EXPECT_EQ(rc, 1);
    EXPECT_NE(err.str().find("cannot write the output, so the report of this command is lost; what it did is "
                             "done: 2 bonds were added to FAMILY.BND."),
              std::string::npos)
        << err.str();
    EXPECT_EQ(test::read_bytes(dir / "FAMILY.BND").size(), 4u * kBondRecordSize);
}

// The holder of the lock is named by what it is: the command-line tool is no window.
TEST_F(CliFiles, AHolderThatIsTheCommandLineToolIsNamedSo)
{
    test::BondFileHolder holder(dir.path(), "FAMILY.BND", "eevault-cli");
    ASSERT_TRUE(holder.holds());
    Program window(dir.path());
    EXPECT_EQ(window.open_bond_file("FAMILY.BND").message(),
              "FAMILY.BND is in use by eevault-cli (process " + std::to_string(holder.pid()) +
                  "); try again when it has finished.");
}

TEST_F(CliFiles, TheWritersAreRefusedWhileAWindowHoldsTheirFile)
{
    Program window(dir.path());
    ASSERT_TRUE(window.open_bond_file("FAMILY.BND"));
    test::write_text(out / "bonds.txt", "C100000003EE 100 JAN 1990\n");
    const auto before = test::read_bytes(dir / "FAMILY.BND");
    Outcome r = cli({"import", "FAMILY.BND", (out / "bonds.txt").string()});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err, "eevault-cli: FAMILY.BND is open in another EeVault window.\n");
    EXPECT_EQ(test::read_bytes(dir / "FAMILY.BND"), before);
    // Reading it is not held back.
    EXPECT_EQ(cli({"bonds", "FAMILY.BND"}).rc, 0);

    // The table is held only while a window writes it; one that does not finish in time
    // turns the command away.
    auto held = lock_for_writing(dir / kRateFileName);
    ASSERT_TRUE(held);
    const auto table = test::read_bytes(dir / kRateFileName);
    r = cli({"table", "period", "1995", "11"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err, "eevault-cli: eevault.rat is open in another EeVault window.\n");
    EXPECT_EQ(test::read_bytes(dir / kRateFileName), table);
}

} // namespace
} // namespace ee
