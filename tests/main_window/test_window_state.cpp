// What the main window shows in each mode: for every mode (and the inputs that matter),
// the controls a user can use, those shown but locked, the captions, the focus.

#include "main_window/table_age.h"
#include "main_window/window_fit.h"
#include "main_window/window_state.h"
#include "platform/window_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace ee::view;
using ee::platform::Box;
using ee::platform::first_window_place;
using ee::platform::fit_window_place;

namespace {

// The controls by their control names, in Control order.
const char *const kNames[kControlCount] = {
    "Label1",
    "Label2",
    "Label3",
    "Label4",
    "enter_serial",
    "ee1_serial",
    "ee1_denom_box",
    "Label6",
    "ee1_series_box",
    "ee1_issue_year_box",
    "ee1_issue_month_box",
    "ee1_show_box",
    "add_bond",
    "change_bond",
    "delete_bond",
    "sell_bond",
    "update_file",
    "cancel_update",
    "msg1",
    "file_box",
    "sell_picture",
    "owner_title",
    "owner_box",
    "owner_msg",
    "bond_value",
    "bond_maturity",
    "bond_note",
    "file_total",
    "ee1_open_bonds",
    "ee1_reports",
    "ee1_options",
};

using Names = std::vector<std::string>;

Names sorted(Names n)
{
    std::sort(n.begin(), n.end());
    return n;
}

Names with(const WindowState &s, bool enabled)
{
    Names out;
    for (std::size_t i = 0; i < kControlCount; ++i)
        if (s.controls[i].visible && s.controls[i].enabled == enabled)
            out.push_back(kNames[i]);
    return sorted(out);
}

const Names kLabels = {"Label1", "Label2", "Label3", "Label4", "Label6"};
const Names kFrames = {"ee1_denom_box", "ee1_series_box", "ee1_issue_year_box", "ee1_issue_month_box"};
const Names kButtons = {"add_bond", "change_bond", "delete_bond", "sell_bond"};
const Names kMenus = {"ee1_open_bonds", "ee1_reports", "ee1_options"};

Names operator+(Names a, const Names &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Case {
    const char *name;
    Mode mode;
    StateInputs in;
    Names usable; // shown and enabled
    Names locked; // shown, disabled
    std::string update_caption, cancel_caption, label4;
    Focus focus;
    bool sell_editable;
};

// What every mode with a file open shows whatever else it does.
const Names kFileOpen = kLabels + Names{"msg1", "file_box", "file_total", "cancel_update"};
// The glance at the current bond, while its details are not being edited.
const Names kGlance = {"bond_value", "bond_maturity", "bond_note"};
// What an operation locks.
const Names kOperationLocks = kButtons + kMenus + Names{"ee1_serial", "ee1_show_box"};

const Case kCases[] = {
    {"Idle",
     Mode::Idle,
     {},
     {"msg1", "ee1_open_bonds", "ee1_options"},
     {"ee1_reports"},
     "UPDATE",
     "CANCE&L",
     "Serial Number",
     Focus::None,
     false},
    {"ChoosingFile",
     Mode::ChoosingFile,
     {},
     {"msg1", "ee1_serial", "cancel_update"},
     kMenus,
     "UPDATE",
     "CANCE&L",
     "Serial Number",
     Focus::BondList,
     false},
    {"TypingName",
     Mode::TypingName,
     {},
     {"msg1", "cancel_update", "Label4", "enter_serial", "update_file"},
     kMenus + Names{"ee1_serial"},
     "ADD &FILE",
     "CANCE&L",
     "Enter file name",
     Focus::EnterSerial,
     false},
    {"FileShown",
     Mode::FileShown,
     {},
     kFileOpen + kButtons + kGlance + Names{"ee1_serial", "ee1_show_box", "ee1_reports", "ee1_options"},
     kFrames + Names{"enter_serial", "ee1_open_bonds"},
     "UPDATE",
     "C&LOSE FILE",
     "Serial Number",
     Focus::BondList,
     false},
    {"FileShownSold",
     Mode::FileShown,
     {false, true},
     kFileOpen + kButtons + kGlance +
         Names{"ee1_serial", "ee1_show_box", "ee1_reports", "ee1_options", "sell_picture"},
     kFrames + Names{"enter_serial", "ee1_open_bonds"},
     "UPDATE",
     "C&LOSE FILE",
     "Serial Number",
     Focus::BondList,
     false},
    {"NoBonds",
     Mode::NoBonds,
     {false, true},
     kFileOpen + Names{"add_bond", "ee1_show_box", "ee1_options"},
     kFrames + Names{"enter_serial", "ee1_serial", "change_bond", "delete_bond", "sell_bond",
                     "ee1_open_bonds", "ee1_reports"},
     "UPDATE",
     "C&LOSE FILE",
     "Serial Number",
     Focus::AddBond,
     false},
    {"AddOwnersOff",
     Mode::Add,
     {false, true},
     kFileOpen + kFrames + Names{"enter_serial", "update_file", "owner_title", "owner_msg"},
     kOperationLocks + Names{"owner_box"},
     "&ADD BOND",
     "CANCE&L",
     "Serial Number",
     Focus::EnterSerial,
     false},
    {"AddOwnersOn",
     Mode::Add,
     {true, false},
     kFileOpen + kFrames + Names{"enter_serial", "update_file", "owner_title", "owner_box"},
     kOperationLocks,
     "&ADD BOND",
     "CANCE&L",
     "Serial Number",
     Focus::EnterSerial,
     false},
    {"ChangeUnsold",
     Mode::Change,
     {},
     kFileOpen + kFrames + Names{"enter_serial", "update_file"},
     kOperationLocks,
     "&CHANGE",
     "CANCE&L",
     "Serial Number",
     Focus::EnterSerial,
     false},
    {"ChangeSold",
     Mode::Change,
     {false, true},
     kFileOpen + kFrames + Names{"enter_serial", "update_file", "sell_picture"},
     kOperationLocks,
     "&CHANGE",
     "CANCE&L",
     "Serial Number",
     Focus::EnterSerial,
     true},
    {"DeleteSold",
     Mode::Delete,
     {false, true},
     kFileOpen + kGlance + Names{"update_file", "sell_picture"},
     kOperationLocks + kFrames + Names{"enter_serial"},
     "&DELETE",
     "CANCE&L",
     "Serial Number",
     Focus::UpdateFile,
     false},
    {"Sell",
     Mode::Sell,
     {},
     kFileOpen + kGlance + Names{"update_file", "sell_picture"},
     kOperationLocks + kFrames + Names{"enter_serial"},
     "&SELL",
     "CANCE&L",
     "Serial Number",
     Focus::SellMonth,
     true},
};

class WindowStates : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(WindowStates, ShowTheControlsOfTheMode)
{
    const Case &c = GetParam();
    WindowState s = window_state(c.mode, c.in);
    EXPECT_EQ(with(s, true), sorted(c.usable));
    EXPECT_EQ(with(s, false), sorted(c.locked));
    EXPECT_EQ(s.update_caption, c.update_caption);
    EXPECT_EQ(s.cancel_caption, c.cancel_caption);
    EXPECT_EQ(s.label4, c.label4);
    EXPECT_EQ(s.focus, c.focus);
    EXPECT_EQ(s.sell_editable, c.sell_editable);
    EXPECT_FALSE(s.message.empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, WindowStates, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(WindowStates, NameTheModeAndTheFileChoice)
{
    EXPECT_STREQ(mode_text(Mode::Add), "ADD");
    EXPECT_STREQ(mode_text(Mode::Change), "CHG");
    EXPECT_STREQ(mode_text(Mode::Delete), "DEL");
    EXPECT_STREQ(mode_text(Mode::Sell), "SEL");
    EXPECT_STREQ(mode_text(Mode::FileShown), "   ");
    EXPECT_TRUE(is_choosing_file(Mode::TypingName));
    EXPECT_FALSE(is_choosing_file(Mode::NoBonds));
    EXPECT_TRUE(is_operation(Mode::Sell));
    EXPECT_FALSE(is_operation(Mode::FileShown));
    // The list's and the name box's accessible names follow what they hold.
    EXPECT_EQ(window_state(Mode::ChoosingFile).list_name, "Bond files");
    EXPECT_EQ(window_state(Mode::TypingName).serial_name, "Enter file name");
    EXPECT_EQ(window_state(Mode::FileShown).list_name, "Bonds");
}

// The banner's line once the table's period is over: a period of DEC 2018 - MAY 2019.
TEST(TableEnded, LineOnlyAfterTheLastMonth)
{
    const ee::Period p = ee::Period::starting(2018, 12);
    const std::string ended =
        "Table ended MAY 2019: get the newest values with Options, Tables, Update from the Treasury.";
    struct Case {
        ee::Date today;
        bool shown;
    };
    const Case cases[] = {
        {{2018, 11, 30}, false}, {{2018, 12, 1}, false}, {{2019, 5, 31}, false},
        {{2019, 6, 1}, true},    {{2020, 1, 15}, true},  {{2026, 12, 24}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(table_ended_line(p, c.today), c.shown ? ended : "") << c.today.year << "-" << c.today.month;
    // A period ending in December ends with that year.
    EXPECT_EQ(table_ended_line(ee::Period::starting(1995, 7), {1996, 1, 1}),
              "Table ended DEC 1995: get the newest values with Options, Tables, Update from the Treasury.");
    EXPECT_EQ(table_ended_line(ee::Period::starting(1995, 7), {1995, 12, 31}), "");
}

// The line when the check at start-up found a newer period than the table's.
TEST(TableEnded, NewerValuesAreToldWithWhereToGetThem)
{
    const ee::Period p = ee::Period::starting(2020, 6);
    const ee::Date during{2020, 9, 15}, after{2021, 1, 4};
    const std::string news =
        "newer values, DEC 2026 - MAY 2027: get them with Options, Tables, Update from the "
        "Treasury.";
    EXPECT_EQ(banner_note(p, during, ee::YearMonth{2026, 12}), "The Treasury has " + news);
    EXPECT_EQ(banner_note(p, after, ee::YearMonth{2026, 12}),
              "Table ended NOV 2020; the Treasury has " + news);
    // Nothing newer: the table's own line, or none.
    for (std::optional<ee::YearMonth> newest :
         {std::optional<ee::YearMonth>{}, std::optional{ee::YearMonth{2020, 6}},
          std::optional{ee::YearMonth{2019, 12}}}) {
        EXPECT_EQ(banner_note(p, during, newest), "");
        EXPECT_EQ(banner_note(p, after, newest), table_ended_line(p, after));
    }
}

// The main window's first place, natural size 1240 x 780 with its frame, on the screens of
// today's desktops: a 1366 x 768 laptop with a 28-pixel panel, a 1024 x 768 screen, and a
// 1920 x 1080 screen at a scale of 1.5 (1280 x 720 logical pixels) with a panel below.
TEST(WindowFit, FirstPlaceFitsTheAvailableArea)
{
    struct Case {
        const char *screen;
        Box available;
        Box expected;
    };
    const Case cases[] = {
        {"1366x768 with a panel", {0, 28, 1366, 740}, {63, 28, 1240, 740}},
        {"1024x768", {0, 0, 1024, 768}, {0, 0, 1024, 768}},
        {"1920x1080 at 1.5", {0, 0, 1280, 688}, {20, 0, 1240, 688}},
        {"large screen", {0, 0, 2560, 1440}, {660, 330, 1240, 780}},
        {"second screen to the right", {1920, 0, 1920, 1080}, {2260, 150, 1240, 780}},
    };
    for (const Case &c : cases) {
        const Box b = first_window_place(1240, 780, c.available);
        EXPECT_EQ(b, c.expected) << c.screen;
        EXPECT_GE(b.x, c.available.x) << c.screen;
        EXPECT_GE(b.y, c.available.y) << c.screen;
        EXPECT_LE(b.x + b.width, c.available.x + c.available.width) << c.screen;
        EXPECT_LE(b.y + b.height, c.available.y + c.available.height) << c.screen;
    }
}

TEST(WindowFit, ARememberedPlaceIsKeptOnTheScreen)
{
    const Box laptop{0, 28, 1366, 740};
    // Where it was left, when it fits.
    EXPECT_EQ(fit_window_place({100, 60, 900, 600}, laptop), (Box{100, 60, 900, 600}));
    // Left on a larger screen: as large as the laptop allows, inside it.
    EXPECT_EQ(fit_window_place({1500, 300, 1800, 1000}, laptop), (Box{0, 28, 1366, 740}));
    // Partly off the edges: moved in, size kept.
    EXPECT_EQ(fit_window_place({-50, 0, 800, 500}, laptop), (Box{0, 28, 800, 500}));
    EXPECT_EQ(fit_window_place({900, 500, 800, 500}, laptop), (Box{566, 268, 800, 500}));
    // No area at all gives a window of one pixel rather than a negative size.
    EXPECT_EQ(fit_window_place({10, 10, 800, 500}, Box{}), (Box{0, 0, 1, 1}));
}

// The body of the main window at the widths of today's screens, with the widths its parts
// need in the program's usual font: three columns where they fit, the list and the buttons
// growing to what they ask; else the buttons under the list. The years wrap either way.
TEST(WindowFit, TheBodyReflowsToItsWidth)
{
    const BodyWidths parts{.left = 180,
                           .left_hint = 256,
                           .right = 166,
                           .right_hint = 247,
                           .buttons = 166,
                           .frames = 553,
                           .year_option = 62,
                           .year_frame = 24,
                           .spacing = 12};
    struct Case {
        int width;
        BodyArrangement expected;
    };
    const Case cases[] = {
        {1342, {false, 256, 247, 12}}, // 1366 less the margins: 12 years a row
        {4000, {false, 256, 247, 16}}, // never more than 16
        {976, {false, 197, 183, 8}},   // 1024 less the frame and the margins
        {923, {false, 180, 166, 8}},   // just wide enough for three columns
        {922, {true, 180, 0, 11}},     // one pixel less: the middle column holds 11 years a row
        {850, {true, 180, 0, 10}},     {600, {true, 180, 0, 6}},
        {100, {true, 180, 0, 4}}, // never fewer than 4
    };
    for (const Case &c : cases)
        EXPECT_EQ(arrange_body(c.width, parts), c.expected) << c.width;
    // Parts of no width (a year option taken as one pixel, never a division by zero), and a
    // list wider than the body.
    EXPECT_EQ(arrange_body(500, BodyWidths{}), (BodyArrangement{false, 0, 0, 16}));
    EXPECT_EQ(arrange_body(500, BodyWidths{.left = 600}), (BodyArrangement{true, 600, 0, 4}));
    // The list's column is never narrower than the buttons it holds when narrow.
    EXPECT_EQ(arrange_body(500, BodyWidths{.left = 100, .buttons = 150, .frames = 450}).left, 150);
}
