// The frame's place and filtering on a screen of any size, the pointer mapped back, the flip pacing.
#include "platform/presentation.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

struct LayoutCase {
    const char* what;
    ScaleMode mode;
    int frameWidth, frameHeight, outputWidth, outputHeight;
    int factor;
    Rect destination;
    bool linear;
};

const LayoutCase layoutCases[] = {
    {"menu on full HD, sharp", ScaleMode::Sharp, 640, 480, 1920, 1080, 2, {240, 0, 1680, 1080}, true},
    {"menu on full HD, integer", ScaleMode::Integer, 640, 480, 1920, 1080, 2, {320, 60, 1600, 1020}, false},
    {"menu on full HD, nearest", ScaleMode::Nearest, 640, 480, 1920, 1080, 1, {240, 0, 1680, 1080}, false},
    {"exact double, sharp", ScaleMode::Sharp, 640, 480, 1280, 960, 2, {0, 0, 1280, 960}, false},
    {"double with bars above and below", ScaleMode::Sharp, 640, 480, 1280, 1024, 2, {0, 32, 1280, 992}, false},
    {"one and a half, sharp", ScaleMode::Sharp, 800, 600, 1920, 1080, 1, {240, 0, 1680, 1080}, true},
    {"one and a half, integer", ScaleMode::Integer, 800, 600, 1920, 1080, 1, {560, 240, 1360, 840}, false},
    {"same height, wider screen", ScaleMode::Sharp, 1024, 768, 1366, 768, 1, {171, 0, 1195, 768}, false},
    {"match larger than the screen, sharp", ScaleMode::Sharp, 1024, 768, 800, 600, 1, {0, 0, 800, 600}, true},
    {"match larger than the screen, integer", ScaleMode::Integer, 1024, 768, 800, 600, 1, {0, 0, 800, 600}, true},
    {"match larger than the screen, nearest", ScaleMode::Nearest, 1024, 768, 800, 600, 1, {0, 0, 800, 600}, true},
    {"taller than the screen only", ScaleMode::Integer, 800, 600, 1024, 576, 1, {128, 0, 896, 576}, true},
};

TEST(FrameLayout, FactorDestinationAndFilterForEachScreen) {
    for (const LayoutCase& c : layoutCases) {
        const FrameLayout layout = layOutFrame(c.mode, c.frameWidth, c.frameHeight, c.outputWidth, c.outputHeight);
        EXPECT_EQ(layout.factor, c.factor) << c.what;
        EXPECT_EQ(layout.destination.left, c.destination.left) << c.what;
        EXPECT_EQ(layout.destination.top, c.destination.top) << c.what;
        EXPECT_EQ(layout.destination.right, c.destination.right) << c.what;
        EXPECT_EQ(layout.destination.bottom, c.destination.bottom) << c.what;
        EXPECT_EQ(layout.linear, c.linear) << c.what;
    }
}

TEST(FrameLayout, PointerMapsBackToFramePixelsAndStaysInside) {
    const FrameLayout fullHd = layOutFrame(ScaleMode::Sharp, 640, 480, 1920, 1080);
    struct { int x, y, frameX, frameY; } cases[] = {
        {240, 0, 0, 0},       {1679, 1079, 639, 479}, {960, 540, 320, 240},
        {100, 500, 0, 222},   {1900, 500, 639, 222},  {242, 2, 0, 0}, {243, 3, 1, 1},
    };
    for (const auto& c : cases) {
        const FramePoint p = framePointAt(fullHd, 640, 480, c.x, c.y);
        EXPECT_EQ(p.x, c.frameX) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.frameY) << c.x << "," << c.y;
    }
    const FramePoint shrunk = framePointAt(layOutFrame(ScaleMode::Sharp, 1024, 768, 800, 600), 1024, 768, 400, 599);
    EXPECT_EQ(shrunk.x, 512);
    EXPECT_EQ(shrunk.y, 766);
}

// A window never reaches past the desktop: a mode too large for it is shrunk to fit, its shape kept.
TEST(WindowSize, WholeMultipleThatFitsElseTheModeShrunkToTheDesktop) {
    struct { const char* what; int modeWidth, modeHeight, usableWidth, usableHeight, width, height; } cases[] = {
        {"menu on full HD", 640, 480, 1920, 1080, 1280, 960},
        {"menu on a tall screen", 640, 480, 1280, 1024, 1280, 960},
        {"match that just fits", 1024, 768, 1024, 768, 1024, 768},
        {"match on a small screen", 1024, 768, 800, 600, 800, 600},
        {"match under a laptop's panel", 1024, 768, 1366, 740, 987, 740},
        {"match on a narrow screen", 800, 600, 640, 1024, 640, 480},
        {"no usable area known", 640, 480, 0, 0, 640, 480},
    };
    for (const auto& c : cases) {
        const WindowSize size = windowSizeFor(c.modeWidth, c.modeHeight, c.usableWidth, c.usableHeight);
        EXPECT_EQ(size.width, c.width) << c.what;
        EXPECT_EQ(size.height, c.height) << c.what;
    }
}

constexpr uint64_t REFRESH_60 = 16667;

FlipPacer pacerAt60(bool pacing) {
    FlipPacer pacer;
    pacer.interval = REFRESH_60;
    pacer.pacing = pacing;
    return pacer;
}

TEST(FlipPacing, SleepsToDeadlinesThatDoNotDrift) {
    FlipPacer pacer = pacerAt60(true);
    EXPECT_EQ(pauseAfterFlip(pacer, 1000000), 0u);           // the first flip sets the schedule
    EXPECT_EQ(pauseAfterFlip(pacer, 1002000), 14667u);       // a quick frame waits for its refresh
    EXPECT_EQ(pauseAfterFlip(pacer, 1016767), 16567u);       // woken late by 100: the next is still due at 2 refreshes
    EXPECT_EQ(pauseAfterFlip(pacer, 1040000), 10001u);       // late by less than a refresh: the schedule holds
    EXPECT_EQ(pauseAfterFlip(pacer, 1060000), 6668u);
}

TEST(FlipPacing, AFlipLateByMoreThanARefreshStartsAfresh) {
    FlipPacer pacer = pacerAt60(true);
    pauseAfterFlip(pacer, 1000000);
    EXPECT_EQ(pauseAfterFlip(pacer, 1100000), 0u);
    EXPECT_EQ(pauseAfterFlip(pacer, 1101000), 15667u);
}

TEST(FlipPacing, ARendererThatWaitsForTheDisplayIsLeftAlone) {
    FlipPacer pacer = pacerAt60(false);
    uint64_t now = 1000000;
    for (int flip = 0; flip < 200; ++flip, now += REFRESH_60) EXPECT_EQ(pauseAfterFlip(pacer, now), 0u);
    EXPECT_FALSE(pacer.pacing);
}

TEST(FlipPacing, APromisedWaitThatNeverComesIsFoundOutAndPaced) {
    FlipPacer pacer = pacerAt60(false);
    uint64_t now = 1000000;
    pauseAfterFlip(pacer, now);
    for (int flip = 0; flip < 29; ++flip) EXPECT_EQ(pauseAfterFlip(pacer, now += 1000), 0u) << flip;
    pauseAfterFlip(pacer, now += 20000);   // one slow frame: the count starts over
    std::vector<uint64_t> pauses;
    for (int flip = 0; flip < 30; ++flip) pauses.push_back(pauseAfterFlip(pacer, now += 1000));
    EXPECT_EQ(pauses[28], 0u);
    EXPECT_TRUE(pacer.pacing);
    EXPECT_EQ(pauses[29], 0u);                                  // the schedule starts at this flip
    EXPECT_EQ(pauseAfterFlip(pacer, now += 1000), REFRESH_60 - 1000);
}

// A flip that showed nothing did not wait for the display: it sleeps to one refresh after the
// last flip, so the game's frames keep the display's rate whether they are shown or not.
TEST(FlipPacing, AFlipThatShowedNothingWaitsForItsRefreshAllTheSame) {
    FlipPacer waiting = pacerAt60(false);
    EXPECT_EQ(pauseAfterFlip(waiting, 1000000), 0u);
    EXPECT_EQ(pauseAfterFlip(waiting, 1016667), 0u);
    EXPECT_EQ(pauseAfterFlip(waiting, 1017000, false), 16334u);   // one refresh after the last shown flip
    EXPECT_EQ(pauseAfterFlip(waiting, 1033400, false), 16601u);   // and on, a refresh apart
    EXPECT_EQ(pauseAfterFlip(waiting, 1050100), 0u);              // a shown flip waits for the display itself
    EXPECT_EQ(pauseAfterFlip(waiting, 1051000, false), 15767u);
    for (uint64_t now = 1100000; now < 1140000; now += 1000) pauseAfterFlip(waiting, now, false);
    EXPECT_FALSE(waiting.pacing);   // quick flips that showed nothing are no sign of a missing wait

    FlipPacer shown = pacerAt60(true), unshown = pacerAt60(true);
    for (uint64_t now : {1000000u, 1002000u, 1016767u, 1040000u, 1060000u, 1100000u, 1101000u})
        EXPECT_EQ(pauseAfterFlip(shown, now, true), pauseAfterFlip(unshown, now, false)) << now;
}

// The system pointer is put at the output pixel in the middle of a frame pixel; the pointer
// mapped back from there lands on that frame pixel, on every screen.
TEST(FrameLayout, APointerPutOnAFramePixelMapsBackToIt) {
    for (const LayoutCase& c : layoutCases) {
        const FrameLayout layout = layOutFrame(c.mode, c.frameWidth, c.frameHeight, c.outputWidth, c.outputHeight);
        // A shrunk frame has pixels that no output pixel shows.
        if (c.outputWidth < c.frameWidth || c.outputHeight < c.frameHeight) continue;
        for (int x = 0; x < c.frameWidth; ++x) {
            const OutputPoint at = outputPointOf(layout, c.frameWidth, c.frameHeight, FramePoint{x, x * c.frameHeight / c.frameWidth});
            const FramePoint back = framePointAt(layout, c.frameWidth, c.frameHeight, at.x, at.y);
            ASSERT_EQ(back.x, x) << c.what;
            ASSERT_EQ(back.y, x * c.frameHeight / c.frameWidth) << c.what;
        }
    }
    const FrameLayout menuOnFullHd = layOutFrame(ScaleMode::Sharp, 640, 480, 1920, 1080);
    const OutputPoint corner = outputPointOf(menuOnFullHd, 640, 480, FramePoint{639, 479});
    EXPECT_EQ(corner.x, 1678);   // 240 + 1440 * 1279 / 1280
    EXPECT_EQ(corner.y, 1078);   // 1080 * 959 / 960
}

}  // namespace
