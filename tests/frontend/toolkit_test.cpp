// The menu toolkit: hotspots, the snowfall, the slides, button boxes and the pause.
#include "helpers.h"
#include "app/app.h"
#include "frontend/frontend.h"
#include "platform/backend.h"
#include "platform/messages.h"
#include <gtest/gtest.h>

// Drives the menu helpers through the globals they share: mouse position, click latch, tick step
// and the snow arrays. The tests set those globals, call one helper and read the result back from
// the arrays, the clock, the flip count or the pixels of the back buffer. Where drawing is
// checked, cells and rows are first filled with distinct numbers, so a pixel tells which source it
// came from. Tests that depend on chance seed the generator first, and some replay the same seed
// to check the order of the draws.
struct HotspotCase {
    int x, y, inside;
};

TEST(MouseInRect, EdgesBelongToTheOutside) {
    const Rect r{300, 73, 330, 103};
    // Each case puts one coordinate on or just inside an edge and keeps the other well inside, so
    // a failure points to one comparison. The edges are exclusive on all four sides: of the 30
    // columns from 300 to 329, only 301 to 329 count.
    const HotspotCase cases[] = {{300, 80, 0}, {330, 80, 0}, {301, 80, 1}, {329, 80, 1},
                                 {310, 73, 0}, {310, 103, 0}, {310, 74, 1}, {310, 102, 1}};
    for (const HotspotCase& c : cases) {
        mouseX = c.x;
        mouseY = c.y;
        EXPECT_EQ(mouseInRect(r.left, r.top, r.right, r.bottom), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(mouseInRect(r), c.inside) << c.x << "," << c.y;
    }
}

TEST(TakeClick, ConsumesTheLatchOnlyWhenInside) {
    const Rect r{10, 10, 50, 50};
    // Column 5 lies left of the rectangle's edge at 10. A miss has to leave the latch set, so that
    // another hotspot asked afterwards can still take the same click.
    mouseX = 5;
    mouseY = 20;
    clickLatch = 1;
    EXPECT_FALSE(takeClick(r));
    EXPECT_EQ(clickLatch, 1);
    mouseX = 20;
    EXPECT_TRUE(takeClick(r));
    EXPECT_EQ(clickLatch, 0);
    EXPECT_FALSE(takeClick(r));   // one click acts once
}

// ---- button boxes

class ButtonBox : public ::testing::Test {
protected:
    // The three cells get different non-zero values, so a pixel names its cell and 0 is left to
    // mean nothing drawn. The surfaces member is constructed before SetUp runs, so the sprite
    // sheet exists by now.
    void SetUp() override {
        fillRect(spriteSheet, BOX_LEFT_CELL, 1);
        fillRect(spriteSheet, BOX_MIDDLE_CELL, 2);
        fillRect(spriteSheet, BOX_RIGHT_CELL, 3);
    }
    // The cell values along the box's top row, one per 29-pixel cell, until the first blank.
    std::vector<int> cellsAt(int x, int y) {
        std::vector<int> cells;
        // The walk relies on the back buffer being 0 to the right of the box. The bound of 640 is
        // tested before the pixel is read, which keeps a box reaching the screen edge from being
        // read past it.
        for (int cx = x; cx < 640 && pixelAt(backBuffer, cx, y) != 0; cx += BOX_CELL_STEP) cells.push_back(pixelAt(backBuffer, cx, y));
        return cells;
    }
    StandInSurfaces surfaces;
};

TEST_F(ButtonBox, LengthFiveIsFourCellsOf116Pixels) {
    drawButtonBox(10, 20, 5);
    EXPECT_EQ(cellsAt(10, 20), (std::vector<int>{1, 2, 2, 3}));
    // Four cells of 29 pixels make 116, so offset 115 is the last lit column and 116 the first
    // blank one. Offsets 28 and 29 show the same for the height.
    EXPECT_EQ(pixelAt(backBuffer, 10 + 115, 20), 3);
    EXPECT_EQ(pixelAt(backBuffer, 10 + 116, 20), 0);
    EXPECT_EQ(pixelAt(backBuffer, 10, 20 + 28), 1);
    EXPECT_EQ(pixelAt(backBuffer, 10, 20 + 29), 0);
}

TEST_F(ButtonBox, LengthsOneToThreeAreTheTwoEndsAlone) {
    for (int length = 1; length <= 3; ++length) {
        // Cleared on each pass, since a box left from the previous length would hide one that was
        // not drawn.
        colourFill(backBuffer, 0);
        drawButtonBox(100, 100, length);
        EXPECT_EQ(cellsAt(100, 100), (std::vector<int>{1, 3})) << "length " << length;
    }
}

// ---- slides

class Slides : public ::testing::Test {
protected:
    void SetUp() override {
        // 800 rows are the 480 of a window plus the 320 by which the main menu's window lies
        // lower.
        for (int row = 0; row < 800; ++row) fillRect(menuPicture, Rect{0, row, 640, row + 1}, rowMark(row));
    }
    // Marks run from 1 to 250, so they fit a byte and never equal the 0 of an empty buffer. They
    // repeat every 250 rows, but the two windows still differ: row 0 is marked 1 and row 320 is
    // marked 71.
    static uint8_t rowMark(int row) { return uint8_t(row % 250 + 1); }
    // True when the back buffer shows exactly rows first.. of the menu picture.
    bool showsWindowFrom(int first) {
        for (int row = 0; row < 480; ++row)
            if (pixelAt(backBuffer, 0, row) != rowMark(first + row) || pixelAt(backBuffer, 639, row) != rowMark(first + row))
                return false;
        return true;
    }
    StandInSurfaces surfaces;
};

TEST_F(Slides, EndOnTheirWindowsWhateverTheFlipRate) {
    // Apart from 1, none of these steps divides the 320 rows of travel, and 400 passes the end in
    // a single flip. A slide that drew only where the clock happened to land would stop short or
    // run over.
    for (int step : {1, 7, 25, 99, 400}) {
        setTickStep(step);
        slideToSubmenu();
        EXPECT_TRUE(showsWindowFrom(0)) << "step " << step;
        slideToMainMenu();
        EXPECT_TRUE(showsWindowFrom(320)) << "step " << step;
    }
    // The tick step outlives the test, so it is put back to 25 for the tests that follow.
    setTickStep(25);
}

TEST_F(Slides, MoveOnePixelPerMillisecond) {
    setTickStep(40);
    // The flip count keeps running from earlier tests, so only the difference is meaningful.
    const uint32_t flipsBefore = flipCount();
    slideToSubmenu();
    // 320 ms at 40 ms a flip: steps at 0, 40, ... 320 and nothing more.
    EXPECT_EQ(flipCount() - flipsBefore, 9u);
    setTickStep(25);
}

// ---- the pause

TEST(WaitTenths, ReturnsOnlyAfterMoreThanTheTime) {
    // Ten tenths are 1000 ms, and the wait has to go strictly past them. The upper limit allows an
    // overrun of 2 ms at most.
    const uint32_t start = headlessClock();
    waitTenths(10);
    const uint32_t waited = headlessClock() - start;
    EXPECT_GT(waited, 1000u);
    EXPECT_LE(waited, 1002u);
}

// ---- snowfall

class Snow : public ::testing::Test {
protected:
    void SetUp() override {
        // The snow arrays are used from index 1, so loops run up to and including SNOW_FLAKES.
        for (int i = 1; i <= SNOW_FLAKES; ++i) park(i);
    }
    // A flake that stays where it is, out of the way of the one under test.
    static void park(int i) {
        snowX[i] = 600.0;
        snowY[i] = 400.0;
        snowDriftX[i] = 0.0;
        snowSpeed[i] = 0.0;
        snowSize[i] = 1;
    }
    StandInSurfaces surfaces;
};

TEST_F(Snow, AFlakeReachingTheFloorStartsAgainAtTheTopOfItsColumn) {
    snowX[1] = 200.0;
    // 469.5 plus a speed of 1.0 passes the floor at 470, so the row becomes exactly 2.0. The
    // column still moves by the old drift, from 200 to 200.5, before the drift is cleared and
    // given its first small change.
    snowY[1] = 469.5;
    snowDriftX[1] = 0.5;
    snowSpeed[1] = 1.0;
    snowSize[1] = 2;
    animateSnow(SNOW_SUBMENU);
    EXPECT_DOUBLE_EQ(snowY[1], 2.0);
    EXPECT_DOUBLE_EQ(snowX[1], 200.5);
    EXPECT_LE(std::abs(snowDriftX[1]), 0.05 + 1e-12);   // the drift starts again from 0
    EXPECT_GE(snowSpeed[1], 1.0);
    // For size 2 the largest new speed is 199 / 200 * 2 + 1 = 2.99, so 3 is never reached.
    EXPECT_LT(snowSpeed[1], 3.0);
}

TEST_F(Snow, FlakesWrapAtBothSides) {
    // Flake 1 goes to 637.1 and comes back at 4, flake 2 goes to 2.9 and comes back at 636. Flake
    // 3 at 636.9 is still inside and must not be moved.
    snowX[1] = 636.5;
    snowDriftX[1] = 0.6;
    snowX[2] = 3.4;
    snowDriftX[2] = -0.5;
    snowX[3] = 636.9;
    snowDriftX[3] = 0.0;
    animateSnow(SNOW_SUBMENU);
    EXPECT_DOUBLE_EQ(snowX[1], 4.0);
    EXPECT_DOUBLE_EQ(snowX[2], 636.0);
    EXPECT_DOUBLE_EQ(snowX[3], 636.9);
}

TEST_F(Snow, DriftStaysWithinThreePixels) {
    // Both flakes start on their limits, so any outward change that is not held back shows up at
    // once.
    snowDriftX[1] = 3.0;
    snowDriftX[2] = -3.0;
    for (int frame = 0; frame < 200; ++frame) {
        animateSnow(SNOW_SUBMENU);
        ASSERT_LE(snowDriftX[1], 3.0);
        ASSERT_GE(snowDriftX[2], -3.0);
    }
}

// Flakes moving very slowly, so that any return to the top is a vanishing.
static int vanishedAfterOneStep(int variant, double row) {
    // Row and speed are set again on every call, because the previous call may have sent flakes to
    // the top. Comparing with 2.0 exactly is sound, since a restart assigns that value.
    for (int i = 1; i <= SNOW_SHOWN; ++i) {
        snowY[i] = row;
        snowSpeed[i] = 0.001;
    }
    animateSnow(variant);
    int vanished = 0;
    for (int i = 1; i <= SNOW_SHOWN; ++i) vanished += snowY[i] == 2.0;
    return vanished;
}

TEST_F(Snow, OnlyTheMainMenuLetsFlakesVanishAndOnlyInTheLowerHalf) {
    // Each flake has a chance of one in fifty, so the seed is fixed to make the first expectation
    // repeatable.
    seedRandom(1234);
    EXPECT_GT(vanishedAfterOneStep(SNOW_MAIN_MENU, 300.0), 0);
    EXPECT_EQ(vanishedAfterOneStep(SNOW_MAIN_MENU, 239.0), 0);
    EXPECT_EQ(vanishedAfterOneStep(SNOW_SUBMENU, 300.0), 0);
    EXPECT_EQ(vanishedAfterOneStep(2, 300.0), 0);   // any other variant behaves as 3
}

TEST_F(Snow, FlakesAreDrawnInTheirSizesShapes) {
    struct Shape {
        uint8_t size;
        std::vector<Point> pixels;
    };
    const Shape shapes[] = {
        {1, {{100, 200}}},
        {2, {{100, 199}, {100, 200}, {101, 200}}},
        {3, {{99, 200}, {101, 200}, {100, 199}, {100, 201}, {100, 200}}},
    };
    for (const Shape& shape : shapes) {
        colourFill(backBuffer, 0);
        // The fractions check that the position is cut down to pixel 100, 200 and not rounded.
        // Speed and drift are zeroed for every shape because the step before changed the drift.
        snowX[1] = 100.7;
        snowY[1] = 200.2;
        snowSpeed[1] = 0.0;
        snowDriftX[1] = 0.0;
        snowSize[1] = shape.size;
        animateSnow(SNOW_SUBMENU);
        int lit = 0;
        for (int y = 195; y < 205; ++y)
            for (int x = 95; x < 105; ++x) lit += pixelAt(backBuffer, x, y) == 255;
        // An equal count together with every listed pixel being lit proves that no other pixel in
        // the window is lit. The parked flakes at 600, 400 lie outside it.
        EXPECT_EQ(lit, int(shape.pixels.size())) << "size " << int(shape.size);
        for (const Point& p : shape.pixels) EXPECT_EQ(pixelAt(backBuffer, p.x, p.y), 255) << p.x << "," << p.y;
    }
}

TEST_F(Snow, WithoutALockTheFlakesMoveButNothingIsWritten) {
    snowY[1] = 100.0;
    snowSpeed[1] = 2.0;
    // A lost surface refuses its lock, yet the row must still go from 100 to 102: movement does
    // not depend on drawing.
    backBuffer->lost = true;
    animateSnow(SNOW_SUBMENU);
    backBuffer->lost = false;
    EXPECT_DOUBLE_EQ(snowY[1], 102.0);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(pixelAt(backBuffer, x, y), 0) << x << "," << y;
    EXPECT_EQ(backBuffer->lockCount, 0);
}

TEST_F(Snow, EveryDrawnFlakeStaysInsideTheScreen) {
    seedRandom(99);
    fillSnowfall();
    for (int frame = 0; frame < 1500; ++frame) {
        animateSnow(frame % 2 ? SNOW_MAIN_MENU : SNOW_SUBMENU);
        for (int i = 1; i <= SNOW_SHOWN; ++i) {
            // These limits leave room for the largest shape, which reaches one pixel out on each
            // side, to stay within 640 by 480.
            ASSERT_GT(snowX[i], 3.0) << i;
            ASSERT_LT(snowX[i], 637.0) << i;
            ASSERT_GE(snowY[i], 2.0) << i;
            ASSERT_LT(snowY[i], 470.0) << i;
        }
    }
}

TEST(Snowfall, FillGivesEveryFlakeASizeAndASpeedThatGrowsWithIt) {
    seedRandom(7);
    fillSnowfall();
    int sizes[4] = {};
    for (int i = 1; i <= SNOW_FLAKES; ++i) {
        ASSERT_GE(snowSize[i], 1);
        ASSERT_LE(snowSize[i], 3);
        ++sizes[snowSize[i]];
        EXPECT_GE(snowY[i], 2.0);
        EXPECT_LE(snowY[i], 471.0);
        EXPECT_GE(snowX[i], 5.0);
        EXPECT_LE(snowX[i], 634.0);
        EXPECT_EQ(snowDriftX[i], 0.0);
        EXPECT_GE(snowSpeed[i], 1.0);
        EXPECT_LT(snowSpeed[i], 1.0 + snowSize[i]);
    }
    // Half small, four in ten middle, one in ten large.
    EXPECT_NEAR(sizes[1] / double(SNOW_FLAKES), 0.5, 0.05);
    EXPECT_NEAR(sizes[2] / double(SNOW_FLAKES), 0.4, 0.05);
    EXPECT_NEAR(sizes[3] / double(SNOW_FLAKES), 0.1, 0.03);
}

// ---- the order in which the snowfall draws its random numbers

TEST(Snowfall, FillDrawsRowColumnSizeAndSpeedFlakeByFlake) {
    seedRandom(4321);
    fillSnowfall();
    // The number after the fill serves as a marker: if the fill drew one more or one fewer, the
    // replay below would end on a different number.
    const int nextAfterFill = crtRand();
    seedRandom(4321);
    for (int i = 1; i <= SNOW_FLAKES; ++i) {
        // One statement per number fixes the order of the draws, which C++ would leave open among
        // the operands of a single expression.
        const double y = crtRand() % 470 + 2;
        const double x = crtRand() % 630 + 5;
        const int q = crtRand() % 10;
        const int size = q < 5 ? 1 : q < 9 ? 2 : 3;
        // With a draw of 150 and size 2 the speed is 0.75 * 2 + 1 = 2.5.
        const double speed = (crtRand() % 200) / 200.0 * size + 1.0;
        ASSERT_EQ(snowY[i], y) << i;
        ASSERT_EQ(snowX[i], x) << i;
        ASSERT_EQ(snowSize[i], size) << i;
        ASSERT_EQ(snowSpeed[i], speed) << i;
    }
    EXPECT_EQ(crtRand(), nextAfterFill);   // four numbers a flake, no more
}

// One flake's numbers as a step draws them: the main menu's vanishing chance (variant 1 only,
// not for a flake at the floor), a new speed when it starts again, then the drift.
struct ExpectedFlake {
    double y, speed, drift;
};

static ExpectedFlake expectedStep(double y, double speed, int size, bool mainMenu) {
    y += speed;
    double drift = 0.0;
    bool again = y >= 470.0;
    // A flake at the floor draws no chance number. Any other one in the main menu does, even in
    // the upper half, because the draw stands before the row test; swapping the two would shift
    // all later numbers.
    if (!again && mainMenu) again = crtRand() % 50 == 0 && y > 240.0;
    if (again) {
        y = 2.0;
        speed = (crtRand() % 200) / 200.0 * size + 1.0;
    }
    // The change lies between -0.05 and 0.05. It is added to 0 because the flakes under test are
    // parked without drift.
    drift += (crtRand() % 11 - 5) / 100.0;
    return {y, speed, drift};
}

TEST_F(Snow, AStepDrawsTheVanishingChanceThenTheNewSpeedThenTheDrift) {
    for (int variant : {SNOW_MAIN_MENU, SNOW_SUBMENU}) {
        for (int i = 1; i <= SNOW_FLAKES; ++i) {
            park(i);
            snowY[i] = i % 7 == 0 ? 469.5 : i % 2 ? 300.0 : 100.0;   // at the floor, lower half, upper half
            snowSpeed[i] = 0.75;
            snowSize[i] = uint8_t(i % 3 + 1);
        }
        seedRandom(2024);
        animateSnow(variant);
        const int nextAfterStep = crtRand();
        seedRandom(2024);
        int vanished = 0;
        for (int i = 1; i <= SNOW_SHOWN; ++i) {
            const double startY = i % 7 == 0 ? 469.5 : i % 2 ? 300.0 : 100.0;
            const ExpectedFlake e = expectedStep(startY, 0.75, i % 3 + 1, variant == SNOW_MAIN_MENU);
            ASSERT_EQ(snowY[i], e.y) << "variant " << variant << " flake " << i;
            ASSERT_EQ(snowSpeed[i], e.speed) << "variant " << variant << " flake " << i;
            ASSERT_EQ(snowDriftX[i], e.drift) << "variant " << variant << " flake " << i;
            // Flakes that start at the floor return to the top anyway, so they are left out of the
            // count.
            vanished += i % 7 != 0 && e.y == 2.0;
        }
        EXPECT_EQ(crtRand(), nextAfterStep) << "variant " << variant;
        if (variant == SNOW_MAIN_MENU) {
            EXPECT_GT(vanished, 0);   // the chance was met at least once
        }
        for (int i = SNOW_SHOWN + 1; i <= SNOW_FLAKES; ++i) ASSERT_EQ(snowDriftX[i], 0.0) << i;   // never moved
    }
}
