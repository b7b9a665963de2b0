// The options of the eevault program, and the program run on a console without a display.

#include "app/app_options.h"
#include "tests/cli/run_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace ee;
using namespace ee::app;

namespace {

// The list holds the arguments alone, without the program's name in front, so an empty list stands
// for a start with no options.
ParsedOptions parse(std::vector<std::string> args)
{
    return parse_options(args);
}

} // namespace

TEST(AppOptions, ReadsTheProgramsOptionsInBothForms)
{
    // Both forms are mixed on purpose: --dir and --printer take the next word as their value,
    // --today carries its own after the equals sign.
    ParsedOptions p = parse({"--dir", "/tmp/bonds", "--today=2019-03-15", "--printer", "pdf:out.pdf"});
    ASSERT_EQ(p.action, Action::Run) << p.message;
    EXPECT_EQ(p.options.dir, std::filesystem::path("/tmp/bonds"));
    // The lines below dereference the optional, which is undefined when it is empty, so the test
    // has to stop here in that case.
    ASSERT_TRUE(p.options.today);
    EXPECT_EQ(p.options.today->year, 2019);
    EXPECT_EQ(p.options.today->month, 3);
    EXPECT_EQ(p.options.today->day, 15);
    EXPECT_EQ(p.options.printer, "pdf:out.pdf");

    // An option not given leaves dir and today empty rather than filled with a default, and the
    // printer is the empty string.
    p = parse({});
    EXPECT_EQ(p.action, Action::Run);
    EXPECT_FALSE(p.options.dir);
    EXPECT_FALSE(p.options.today);
    EXPECT_EQ(p.options.printer, "");

    // The toolkit's own options are left to it.
    p = parse({"-platform", "offscreen", "--style=Fusion", "-reverse", "--printer=none"});
    // The bare word "offscreen" has to go with -platform, because a bare word on its own is an
    // error, as FAMILY.BND shows below.
    EXPECT_EQ(p.action, Action::Run) << p.message;
    EXPECT_EQ(p.options.printer, "none");

    p = parse({"--treasury-url", "https://mirror.example.org/sb_value"});
    EXPECT_EQ(p.action, Action::Run) << p.message;
    EXPECT_EQ(p.options.treasury_url, "https://mirror.example.org/sb_value");
    EXPECT_EQ(parse({}).options.treasury_url, "");
}

TEST(AppOptions, HelpAndVersionWinWhereverTheyStand)
{
    // The help word comes after a complete --dir pair, so it is not swallowed as the value of
    // --dir.
    for (const char *a : {"--help", "-h"})
        EXPECT_EQ(parse({"--dir", "x", a}).action, Action::Help) << a;
    EXPECT_EQ(parse({"--version"}).action, Action::Version);
    EXPECT_EQ(parse({"-v"}).action, Action::Version);
    EXPECT_NE(usage_text().find("--printer"), std::string::npos);
    EXPECT_TRUE(version_text().starts_with("eevault "));
}

TEST(AppOptions, BadOptionsSayWhatIsWrong)
{
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // A last word --dir has no value at all, while "--dir=" has an empty one, and the two get
    // different messages. The date 2019-02-30 has the right form but is not in the calendar.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option \"--frobnicate\""},
        {{"-dir", "x"}, "did you mean --dir?"},
        {{"FAMILY.BND"}, "unexpected argument \"FAMILY.BND\""},
        {{"--dir"}, "the option --dir needs a value"},
        {{"--dir="}, "--dir needs a directory"},
        {{"--today", "15.3.2019"}, "--today wants a date as YYYY-MM-DD, not \"15.3.2019\""},
        {{"--today", "2019-02-30"}, "--today wants a date"},
        {{"--printer", "lpt1"}, "--printer wants none, system or pdf:FILE, not \"lpt1\""},
        {{"--printer=pdf:"}, "--printer wants none, system or pdf:FILE"},
        {{"--treasury-url", "ftp://example.org/x"},
         "--treasury-url \"ftp://example.org/x\" is not a web address"},
        {{"--treasury-url=https://example.org/x?page=1"}, "holds a query or a fragment"},
    };
    for (const Case &c : cases) {
        ParsedOptions p = parse(c.args);
        EXPECT_EQ(p.action, Action::Error) << c.args[0];
        EXPECT_NE(p.message.find(c.says), std::string::npos) << p.message;
    }
}

// No display at all: the toolkit would end the program at its start, so these answers show
// that the options are read before it starts.
class WithoutDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            // The value is copied into a string before unsetenv, since the pointer from getenv may
            // not outlive that call. A variable that was not set is not recorded, so TearDown
            // leaves it unset.
            if (const char *old = std::getenv(v))
                saved_.emplace_back(v, old);
            unsetenv(v);
        }
        // The xcb platform needs an X server, and with DISPLAY gone there is none to reach. The
        // started program inherits this environment through run_program.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    void TearDown() override
    {
        // This goes first: saved_ only holds the variable if it was set before, and otherwise
        // "xcb" would stay for later tests.
        unsetenv("QT_QPA_PLATFORM");
        for (auto &[name, value] : saved_)
            setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(WithoutDisplay, HelpAndVersionAnswer)
{
    test::Outcome o = test::run_program(EEVAULT_PROGRAM, {"--help"});
    EXPECT_EQ(o.rc, 0) << o.err;
    EXPECT_EQ(o.out, usage_text());
    EXPECT_EQ(o.err, "");
    o = test::run_program(EEVAULT_PROGRAM, {"--version"});
    EXPECT_EQ(o.rc, 0) << o.err;
    EXPECT_EQ(o.out, version_text());
}

TEST_F(WithoutDisplay, ABadOptionExitsWith2)
{
    test::Outcome o = test::run_program(EEVAULT_PROGRAM, {"--dri", "/tmp"});
    EXPECT_EQ(o.rc, 2);
    EXPECT_EQ(o.out, "");
    // The whole error text is compared, so a single extra line from the toolkit would fail the
    // test.
    EXPECT_EQ(o.err, "eevault: unknown option \"--dri\"\nTry \"eevault --help\" for the options.\n");
    o = test::run_program(EEVAULT_PROGRAM, {"--today", "tomorrow"});
    EXPECT_EQ(o.rc, 2);
    EXPECT_NE(o.err.find("--today wants a date as YYYY-MM-DD"), std::string::npos) << o.err;
}
