// The character screen's thrown portrait: the order of its random numbers, the completed choice
// of a click during a flight, the sparkles and the second hop.
#include "helpers.h"
#include "frontend/frontend.h"
#include "match/match.h"
#include "platform/messages.h"
#include "weapons/weapons.h"
#include <gtest/gtest.h>

class Throw : public ::testing::Test {
protected:
    void SetUp() override {
        resetGameData();   // the sprite cells of the sparkles
        playerCount = 3;
        setupPlayer = 1;
        setupChosen = 0;
        setupInFlight = 0;
        setupFlightCounter = 0;
    }
    void TearDown() override {
        setupPlayer = setupChosen = setupInFlight = setupFlightCounter = 0;
        resetGameData();
    }
    StandInSurfaces surfaces;
};

TEST_F(Throw, AClickDrawsTheSidewaysSpeedThenTheUpwardSpeed) {
    seedRandom(11);
    throwPortrait(4);
    const int next = crtRand();
    seedRandom(11);
    EXPECT_EQ(setupVelX, (crtRand() % 150) / 10.0f - 7);
    EXPECT_EQ(setupVelY, float((crtRand() % 150) / 50 - 4));
    EXPECT_EQ(crtRand(), next);
    EXPECT_EQ(setupChosen, 4);
    EXPECT_EQ(setupInFlight, 1);
    EXPECT_EQ(setupFlightCounter, 0);
    EXPECT_EQ(setupPlayer, 1);
}

TEST_F(Throw, AClickDuringAFlightGivesTheFlyingPortraitToThePlayerAndMovesOn) {
    throwPortrait(4);
    setupFlightCounter = 12;
    throwPortrait(2);
    EXPECT_EQ(playerCharacter[1], 4);
    EXPECT_EQ(setupPlayer, 2);
    EXPECT_EQ(setupChosen, 2);
    EXPECT_EQ(setupFlightCounter, 0);
}

// Each sparkle cell is filled with its own number, so the pixel under a sparkle's corners tells
// which cell was drawn there.
static uint8_t sparkleMark(int k) { return uint8_t(1 + 80 * k); }

// The generator seeded with 8, after n numbers.
static void afterNumbers(int n) {
    seedRandom(8);
    for (int i = 0; i < n; ++i) crtRand();
}

TEST_F(Throw, NineFramesOfNineSparklesThenTheSecondHopAtFrameThirty) {
    for (int k = 0; k < 3; ++k) fillRect(spriteSheet, spriteCell[1051 + k], sparkleMark(k));
    throwPortrait(3);
    const Point origin = setupPortrait[3].sparkleOrigin;
    afterNumbers(0);
    for (int frame = 0; frame < 9; ++frame) {
        colourFill(backBuffer, 0);
        advanceFlight();
        // The frame's last sparkle, on top of the others: its kind, then its row, then its column.
        afterNumbers(27 * frame + 24);
        const int k = crtRand() % 3, ry = crtRand() % 60, rx = crtRand() % 60;
        EXPECT_EQ(pixelAt(backBuffer, origin.x + rx, origin.y + ry), sparkleMark(k)) << "frame " << frame;
        EXPECT_EQ(pixelAt(backBuffer, origin.x + rx + 67, origin.y + ry + 67), sparkleMark(k)) << "frame " << frame;
    }
    afterNumbers(27 * 9);
    const int hop = crtRand();
    afterNumbers(27 * 9);
    colourFill(backBuffer, 0);
    while (setupFlightCounter < 30) advanceFlight();   // frames 9 to 29: no sparkle, no number
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(pixelAt(backBuffer, x, y), 0) << x << "," << y;
    advanceFlight();
    EXPECT_EQ(setupVelY, float((hop % 150) / 80 - 4));
    EXPECT_EQ(setupFlightCounter, 31);
}
