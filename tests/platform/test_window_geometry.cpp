// Where a child window goes over the window that opened it, on the screens of today's
// desktops: centred on it, and never past the screen's available area.

#include "platform/window_geometry.h"

#include <gtest/gtest.h>

using namespace ee::platform;

TEST(WindowGeometry, AChildIsCentredOverItsOpenerAndKeptOnTheScreen)
{
    const Box laptop{0, 28, 1366, 740}; // a 1366 x 768 laptop with a panel at the top
    struct Case {
        const char *what;
        int width, height;
        Box over;
        Box expected;
    };
    const Case cases[] = {
        {"centred over the main window", 600, 400, {63, 28, 1240, 740}, {383, 198, 600, 400}},
        {"over a window moved to the left edge", 600, 400, {0, 100, 400, 300}, {0, 50, 600, 400}},
        {"over a window half off the right", 600, 400, {1200, 300, 800, 500}, {766, 350, 600, 400}},
        {"taller than the screen (a help window)", 760, 900, {63, 28, 1240, 740}, {303, 28, 760, 740}},
        {"larger than the screen every way", 3000, 2000, {63, 28, 1240, 740}, {0, 28, 1366, 740}},
    };
    for (const Case &c : cases) {
        const Box b = centred_over(c.width, c.height, c.over, laptop);
        EXPECT_EQ(b, c.expected) << c.what;
        EXPECT_GE(b.x, laptop.x) << c.what;
        EXPECT_GE(b.y, laptop.y) << c.what;
        EXPECT_LE(b.x + b.width, laptop.x + laptop.width) << c.what;
        EXPECT_LE(b.y + b.height, laptop.y + laptop.height) << c.what;
    }
}
