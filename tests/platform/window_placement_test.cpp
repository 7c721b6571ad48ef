// Where the desktop window opens: fitted to the display, or where the player left it.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/WindowPlacement.h"
#include "tests/platform/TempDataFolder.h"

using namespace engine;

TEST(WindowPlacement, TheLargestPortraitWindowFitsTheUsableAreaWithItsFrame) {
    const WindowBorders bar{37, 0, 0, 0};  // a title bar only
    struct Case {
        WindowRect usable;
        WindowBorders borders;
        WindowRect want;
    } cases[] = {
        // A 1280x720 laptop screen with a 27-point panel at the top: 693 usable, 656 for the window.
        {{0, 27, 1280, 693}, bar, {455, 64, 369, 656}},
        // A 540x960 screen: the title bar comes off the height, the width follows it.
        {{0, 0, 540, 960}, bar, {10, 37, 519, 923}},
        // Full HD with a task bar at the bottom.
        {{0, 0, 1920, 1040}, bar, {678, 37, 564, 1003}},
        // A tall narrow screen: the width is the tighter side.
        {{0, 0, 400, 1600}, {30, 4, 4, 4}, {4, 465, 392, 696}},
        // A second display to the right, with borders on every side.
        {{1920, 0, 2560, 1400}, {30, 2, 2, 2}, {2815, 30, 769, 1368}},
    };
    for (const Case& c : cases) {
        const WindowRect r = FitWindow(c.usable, c.borders, 9, 16);
        EXPECT_EQ(r, c.want) << r.x << "," << r.y << " " << r.w << "x" << r.h;
        EXPECT_TRUE(FitsInside(r, c.borders, c.usable));
        EXPECT_LE(r.w * 16, r.h * 9 + 16);  // 9:16 to the point
        EXPECT_GE(r.w * 16, r.h * 9 - 16);
    }
}

TEST(WindowPlacement, ARememberedPlaceIsKeptOnlyWhileItIsWhollyOnScreen) {
    const WindowRect usable{0, 27, 1280, 693};
    const WindowBorders bar{37, 0, 0, 0};
    const WindowRect fitted = FitWindow(usable, bar, 9, 16);
    // Where it was left, a landscape window too: the player's choice.
    EXPECT_EQ(PlaceWindow(WindowRect{100, 80, 900, 500}, usable, bar, 9, 16),
              (WindowRect{100, 80, 900, 500}));
    // Partly off the screen (moved to a display that is gone): the same size, centred.
    EXPECT_EQ(PlaceWindow(WindowRect{2000, 80, 400, 500}, usable, bar, 9, 16),
              (WindowRect{440, 142, 400, 500}));
    // The title bar above the top of the usable area counts as off screen.
    EXPECT_EQ(PlaceWindow(WindowRect{100, 40, 400, 500}, usable, bar, 9, 16),
              (WindowRect{440, 142, 400, 500}));
    // Larger than this screen (left on a bigger one): fitted.
    EXPECT_EQ(PlaceWindow(WindowRect{0, 0, 540, 960}, usable, bar, 9, 16), fitted);
    EXPECT_EQ(PlaceWindow(std::nullopt, usable, bar, 9, 16), fitted);
}

TEST(WindowPlacement, TheStateFileRoundTripsAndADamagedOneIsIgnored) {
    harfriz_test::TempDataFolder tmp;
    EXPECT_FALSE(LoadWindowState().has_value());
    SaveWindowState({{-300, 40, 600, 1000}, true});
    auto back = LoadWindowState();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->rect, (WindowRect{-300, 40, 600, 1000}));
    EXPECT_TRUE(back->fullscreen);
    EXPECT_EQ(WindowStateFile(), tmp.Path() / "window.json");

    for (const char* bad : {"{\"x\": 1", "{\"x\":1,\"y\":2,\"width\":0,\"height\":5}", "[1,2]",
                            "{\"x\":\"a\",\"y\":2,\"width\":3,\"height\":5}"}) {
        std::ofstream(WindowStateFile()) << bad;
        EXPECT_FALSE(LoadWindowState().has_value()) << bad;
    }
}
