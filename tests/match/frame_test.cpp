// The frame: timing and the speed factor, the viewports, sprite clipping, the HUD, the still quarter.
#include "../support/match_fixture.h"
#include <cmath>

// Runs whole frames and then checks the global match state and the pixels of the back buffer. A
// test sets players, level pixels and timers by hand, calls runFrame once or more, and compares
// the result with numbers worked out beside it. Time comes from the headless clock, paced by
// setTickStep, so speed factors repeat exactly. Screen size and player count have to be set before
// place, because place also aims the camera for the current viewport. The tick step is global, so
// TearDown puts it back.
class FrameTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        setTickStep(25);
        // Both timers start at the clock's present reading. A frame reads the clock before it
        // moves on, so the first frame sees 0 ms and the second, the first to measure, sees 25 ms.
        // That first measurement therefore gives 0.5, not 1.
        lastTimingTick = lastPeriodicTick = headlessClock();
        timingFrameCount = 0;
        speedFactor = previousSpeedFactor = 1.0f;
    }
    void TearDown() override {
        setTickStep(25);
        MatchFixture::TearDown();
    }
    static void frames(int count) {
        for (int i = 0; i < count; ++i) runFrame();
    }
    // The caller takes over the surface; the tests hand it to one of the global pictures that the
    // fixture's TearDown releases.
    static Surface* solidPicture(int width, int height, uint8_t index) {
        Surface* s = createSurface(width, height);
        colourFill(s, index);
        return s;
    }
    // Takes screen coordinates: with two players on 640 x 480, player 1's view starts at x 320 and
    // player 2's at 0.
    static int countInViewport(int left, int top, int width, int height, uint8_t index) {
        int count = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x) count += screenPixel(x, y) == index;
        return count;
    }
};

TEST_F(FrameTest, SpeedFactorFollowsTheFrameTime) {
    struct Case { int millisecondsPerFrame; float factor; };
    // Two frames are measured against 50 ms. At 10 ms a frame that is 20 / 50 = 0.4; at 60 ms it
    // is 120 / 50 = 2.4, which is cut to the ceiling of 2.
    for (const Case& c : {Case{25, 1.0f}, Case{10, 0.4f}, Case{20, 0.8f}, Case{30, 1.2f}, Case{60, 2.0f}}) {
        setTickStep(c.millisecondsPerFrame);
        // Four frames make two measurements. The first still spans the change of step, 25 + 10 =
        // 35 ms when going from 25 to 10; the second covers two frames at the new step.
        frames(4);
        EXPECT_FLOAT_EQ(speedFactor, c.factor) << c.millisecondsPerFrame << " ms a frame";
    }
}

TEST_F(FrameTest, TheFactorIsMeasuredEverySecondFrame) {
    setTickStep(10);
    // The next frame reads this same clock value, so without the 10 ms head start the measurement
    // would span a single step and give 10 / 50 = 0.2.
    lastTimingTick = headlessClock() - 10;  // as if a frame had gone before
    runFrame();
    EXPECT_FLOAT_EQ(speedFactor, 1.0f);
    EXPECT_EQ(timingFrameCount, 1);
    runFrame();
    EXPECT_FLOAT_EQ(speedFactor, 0.4f);
    EXPECT_FLOAT_EQ(previousSpeedFactor, 1.0f);
    EXPECT_EQ(timingFrameCount, 0);
    EXPECT_EQ(lastTimingTick, frameTick);
}

TEST_F(FrameTest, TheFirstUpdateAfterStartMeasuresFromZero) {
    // With a last tick of 0 the elapsed time is the clock's whole reading, and the ceiling keeps
    // that from becoming a huge factor.
    lastTimingTick = 0;
    frames(2);
    EXPECT_FLOAT_EQ(speedFactor, 2.0f);
}

TEST_F(FrameTest, NoTimePassingKeepsThePreviousFactor) {
    speedFactor = 0.7f;
    playerVelX[1] = 3;
    // The measuring frame reads the tick stored here, so 0 ms have passed. A factor of 0 would
    // lead a later rescale into a division by zero, which the moving player's position would pick
    // up.
    lastTimingTick = headlessClock();
    timingFrameCount = 1;                   // this frame measures
    runFrame();
    EXPECT_EQ(frameTick, lastTimingTick);
    EXPECT_FLOAT_EQ(speedFactor, 0.7f);
    EXPECT_FLOAT_EQ(previousSpeedFactor, 0.7f);
    EXPECT_TRUE(std::isfinite(playerX[1]));
}

TEST_F(FrameTest, VelocitiesAreRescaledToTheNewFactor) {
    playerVelX[1] = 10;
    playerVelY[2] = -4;
    projectileVelX[7] = 3;
    projectileVelY[499] = 8;
    // The ratio is 0.5 / 2.0 = 0.25, so 10 becomes 2.5. Slot 499 is the pool's last and shows that
    // the rescale reaches the end.
    previousSpeedFactor = 2.0f;
    speedFactor = 0.5f;
    rescaleVelocities();
    EXPECT_DOUBLE_EQ(playerVelX[1], 2.5);
    EXPECT_DOUBLE_EQ(playerVelY[2], -1);
    EXPECT_DOUBLE_EQ(projectileVelX[7], 0.75);
    EXPECT_DOUBLE_EQ(projectileVelY[499], 2);
}

// The check runs on the measuring frames, here the second, fourth, sixth and eighth, which read
// 10, 30, 50 and 70 ms. Exactly 50 is still too early.
TEST_F(FrameTest, ThePeriodicUpdateWaitsForFiftyMilliseconds) {
    setTickStep(10);
    frames(4);                              // 40 ms
    EXPECT_EQ(lastPeriodicTick + 40, headlessClock());
    frames(2);                              // measured at 50 ms: not yet
    EXPECT_EQ(lastPeriodicTick + 60, headlessClock());
    frames(2);                              // measured at 70 ms: due
    EXPECT_EQ(lastPeriodicTick, frameTick);
    EXPECT_EQ(lastPeriodicTick + 10, headlessClock());
}

TEST_F(FrameTest, EveryViewportShowsTheLevelAtItsCamera) {
    // Neighbours differ by 7 across and 13 down, so a view shifted by one pixel shows up as wrong.
    // Adding 1 keeps the values off 0, the index of an empty buffer.
    for (int y = 0; y < levelHeight; ++y)
        for (int x = 0; x < levelWidth; ++x)
            levelSurface->pixels[y * levelSurface->pitch + x] = uint8_t(1 + (x * 7 + y * 13) % 250);
    setPlayerCount(4);
    const double start[5][2] = {{}, {300, 200}, {700, 300}, {500, 600}, {900, 700}};
    for (int p = 1; p <= 4; ++p) place(p, start[p][0], start[p][1]);
    runFrame();
    // Players count from 1, so entry 0 is padding. Player 1 has the top right quarter and player 2
    // the top left.
    const int left[5] = {0, 320, 0, 0, 320}, top[5] = {0, 0, 0, 240, 240};
    for (int p = 1; p <= 4; ++p) {
        int wrong = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                wrong += screenPixel(left[p] + x, top[p] + y) !=
                         levelSurface->pixels[(cameraY[p] + y) * levelSurface->pitch + cameraX[p] + x];
        EXPECT_EQ(wrong, 0) << "viewport of player " << p;
    }
}

TEST_F(FrameTest, WithThreePlayersTheFourthQuarterIsTheLevelsCorner) {
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) levelSurface->pixels[y * levelSurface->pitch + x] = uint8_t(1 + (x + y) % 200);
    setPlayerCount(3);
    // The three cameras stay clear of the pattern: player 1 at (700, 600) looks from (570, 515).
    for (int p = 1; p <= 3; ++p) place(p, 600 + 100 * p, 600);
    runFrame();
    int wrong = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) wrong += screenPixel(320 + x, 240 + y) != uint8_t(1 + (x + y) % 200);
    EXPECT_EQ(wrong, 0);
}

TEST_F(FrameTest, SpritesAreClippedAtTheViewportEdges) {
    giveCharactersPictures();
    place(1, 500, 300);                     // camera (370, 95)
    place(2, 350, 300);                     // 20 pixels past the left edge of player 1's view
    runFrame();
    ASSERT_EQ(cameraX[1], 370);
    const int y = 300 - 95;
    EXPECT_EQ(screenPixel(320, y), SPRITE_INK);
    // The cell is 68 pixels wide and 20 are cut off, which leaves 48 columns, 320 to 367. The cut
    // is at the viewport, not the buffer's edge: x 300 is a valid pixel, but it belongs to player
    // 2's half.
    EXPECT_EQ(screenPixel(320 + 47, y), SPRITE_INK);
    EXPECT_EQ(screenPixel(320 + 48, y), 0);
    EXPECT_EQ(screenPixel(320, y - 1), 0);
    EXPECT_EQ(screenPixel(320, y + 67), SPRITE_INK);
    EXPECT_EQ(screenPixel(320, y + 68), 0);
}

TEST_F(FrameTest, ASpriteAtTheScreenCornerIsCutNotDropped) {
    giveCharactersPictures();
    setPlayerCount(4);
    // Player 4 is placed first because his camera decides where player 1 finally goes.
    place(4, 900, 700);
    place(1, 200, 100);
    place(2, 200, 300);
    place(3, 200, 500);
    place(1, cameraX[4] + 300, cameraY[4] + 220);   // seen in player 4's view at the screen corner
    runFrame();
    // Read after the frame, since gravity and the cameras may have moved things by then. Player 1
    // appears at 320 + 300 = 620, with 20 columns left before the buffer ends.
    const int sx = int(playerX[1]) - cameraX[4] + 320, sy = int(playerY[1]) - cameraY[4] + 240;
    ASSERT_EQ(sx, 620);
    EXPECT_EQ(screenPixel(sx, sy), SPRITE_INK);
    EXPECT_EQ(screenPixel(637, 477), SPRITE_INK);   // the cell is 68 wide in a box of 70
}

TEST_F(FrameTest, StandingOnAnotherPlayersHead) {
    giveCharactersPictures();
    fillLevel(0, 600, levelWidth, levelHeight);
    place(2, 400, 600 - 61);
    place(1, 400, 300);
    // Player 1 must stop with his bottom probe, 61 below his point, on player 2's top row: 539 -
    // 61 = 478. The pictures are needed because the probes read the drawn image.
    frames(80);
    EXPECT_EQ(int(playerY[2]), 600 - 61);
    EXPECT_EQ(int(playerY[1]) + probePoints[7].y, int(playerY[2]));
    EXPECT_EQ(playerVelY[1], 0);
}

TEST_F(FrameTest, PlayersFallToRestOnTheGround) {
    fillLevel(0, 600, levelWidth, levelHeight);
    setPlayerCount(3);
    for (int p = 1; p <= 3; ++p) place(p, 200 * p, 200);
    // Speed grows by 0.5 a frame up to 15, so the fall of 339 pixels from 200 to 539 takes about
    // 40 frames, and the rest is time to settle.
    frames(80);
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(int(playerY[p]) + probePoints[7].y, 600) << "player " << p;
        EXPECT_EQ(playerVelY[p], 0);
    }
}

TEST_F(FrameTest, HealthBarWidthFollowsHealth) {
    healthBarPicture = solidPicture(400, 19, SPRITE_INK);
    setPlayerCount(2);
    place(1, 500, 300);
    place(2, 800, 300);
    playerHealth[2] = 0;
    runFrame();
    EXPECT_EQ(screenPixel(320, 0), SPRITE_INK);             // player 1: full health
    // Full health gives 320 - 2 = 318 columns, 320 to 637, and the picture's 19 rows end at row
    // 18.
    EXPECT_EQ(screenPixel(320 + 317, 18), SPRITE_INK);
    EXPECT_EQ(screenPixel(320 + 318, 0), 0);
    EXPECT_EQ(screenPixel(320, 19), 0);
    EXPECT_EQ(countInViewport(0, 0, 320, 19, SPRITE_INK), 0);  // player 2: none
    playerHealth[2] = fullHealth(2) / 2;
    runFrame();
    // The fraction is cut off, not rounded. This view starts at x 0, so the width is also the
    // first blank column.
    const int width = int((320 - 2.0) * playerHealth[2] / fullHealth(2));
    EXPECT_EQ(screenPixel(width - 1, 0), SPRITE_INK);
    EXPECT_EQ(screenPixel(width, 0), 0);
}

// The bar's width comes from half the screen in floating point, half a pixel more on an odd
// width than the viewport's whole pixels: 318.5 x 45 / 494 is 29.01, where 318 would give 28.
TEST_F(FrameTest, TheBarIsMeasuredOnHalfTheScreenInFloatingPoint) {
    useScreen(641, 480);
    healthBarPicture = solidPicture(400, 19, SPRITE_INK);
    playerCharacter[2] = 1;
    setPlayerCount(2);
    // The worked numbers hold for this health alone: 494 is a base of 247 times the fixture's
    // multiplier of 2.
    ASSERT_EQ(fullHealth(2), 494);
    place(1, 500, 300);
    place(2, 800, 300);
    playerHealth[2] = 45;
    runFrame();
    EXPECT_EQ(countInViewport(0, 0, 320, 19, SPRITE_INK), 29 * 19);
}

// Half of a 1024-pixel screen makes a bar of 510 pixels at full health, wider than its 400-pixel
// picture: the picture goes on again from one segment in, so the bar keeps its width and shrinks.
TEST_F(FrameTest, ABarWiderThanItsPictureGoesOnWithThePictureAgain) {
    useScreen(1024, 768);
    healthBarPicture = solidPicture(400, 19, SPRITE_INK);
    place(1, 600, 400);
    place(2, 900, 400);
    // Nine tenths of 510 is about 459, still past the picture's 400 columns, so the shrunken bar
    // needs a continuation too.
    playerHealth[2] = fullHealth(2) * 9 / 10;
    runFrame();
    EXPECT_EQ(countInViewport(512, 0, 512, 19, SPRITE_INK), 510 * 19);
    const int shrunk = int((512 - 2.0) * playerHealth[2] / fullHealth(2));
    ASSERT_GT(shrunk, 400);
    EXPECT_EQ(countInViewport(0, 0, 512, 19, SPRITE_INK), shrunk * 19);

    // The continuation leaves out the picture's first segment (its rounded end).
    constexpr uint8_t ROUNDED_END = 78;
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < HEALTH_BAR_SEGMENT; ++x) healthBarPicture->pixels[y * healthBarPicture->pitch + x] = ROUNDED_END;
    runFrame();
    EXPECT_EQ(screenPixel(512, 9), ROUNDED_END);
    EXPECT_EQ(screenPixel(512 + 400, 9), SPRITE_INK);
    // Player 1's bar is 400 columns of picture and 110 of continuation. The 25 marked columns
    // appear once, at the left end; a continuation from the picture's column 0 would show them
    // twice.
    EXPECT_EQ(countInViewport(512, 0, 512, 19, ROUNDED_END), 25 * 19);
}

TEST_F(FrameTest, HudTextsStandAtTheirPlaces) {
    textSurface = createSurface(640, 20);
    setTextColour(rgb(255, 200, 0));
    place(1, 500, 300);
    place(2, 800, 300);
    playerKills[1] = 7;
    runFrame();
    // Nothing but the two texts in the rows they occupy: kills at x 322, ammunition at 360.
    int killsInk = 0, ammoInk = 0, elsewhere = 0;
    for (int y = 24; y < 44; ++y)
        for (int x = 320; x < 640; ++x) {
            const bool ink = screenPixel(x, y) != 0;
            // A text is allowed 7 pixels a character plus 6: 13 columns for one digit of kills, 34
            // for four characters of ammunition.
            if (x >= 322 && x < 322 + 7 * 1 + 6) killsInk += ink;
            else if (x >= 360 && x < 360 + 7 * 4 + 6) ammoInk += ink;
            else elsewhere += ink;
        }
    EXPECT_GT(killsInk, 0);
    EXPECT_GT(ammoInk, 0);
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(FrameTest, TheDeadAreGhostsWithoutWeaponOrAimMarker) {
    giveCharactersPictures();
    // Separate inks tell the parts apart: 5 for the ghost, 9 for weapon and marker, SPRITE_INK for
    // a living body. At 300 pixels apart, neither player's body shows in the other's view.
    ghostSheet = solidPicture(360, 70, 5);
    spriteSheet = solidPicture(220, 1000, 9);
    place(1, 500, 400);
    place(2, 800, 400);
    playerDeathTimer[1] = 100;
    runFrame();
    EXPECT_GT(countInViewport(320, 0, 320, 480, 5), 0);
    EXPECT_EQ(countInViewport(320, 0, 320, 480, 9), 0);
    EXPECT_EQ(countInViewport(320, 0, 320, 480, SPRITE_INK), 0);
    EXPECT_GT(countInViewport(0, 0, 320, 480, 9), 0);       // player 2 alive: weapon and marker
}

TEST_F(FrameTest, TheAimMarkerIsAHundredPixelsAlongTheAim) {
    place(1, 500, 400);
    place(2, 800, 400);
    // An angle of 0 points down, 90 sideways and 180 up, from a centre 20 pixels right of and
    // below the player's point. Straight up gives 20 - 100 = -80.
    playerAimAngle[1] = 90.0f;
    playerFacing[1] = 2;
    playerFacing[2] = 1;
    playerAimAngle[2] = 180.0f;
    runFrame();
    EXPECT_NEAR(aimMarkerX[1], playerX[1] + 120, 1e-3);
    EXPECT_NEAR(aimMarkerY[1], playerY[1] + 20, 1e-2);
    EXPECT_NEAR(aimMarkerX[2], playerX[2] + 20, 1e-2);
    EXPECT_NEAR(aimMarkerY[2], playerY[2] - 80, 1e-3);
}

TEST_F(FrameTest, AProjectileIsDrawnTenPixelsRightAndBelowItsPoint) {
    spriteSheet = solidPicture(220, 1000, 9);
    place(1, 500, 400);
    place(2, 1000, 400);
    playerAimAngle[1] = 10;                 // the marker far below, out of the way
    playerFireCooldown[1] = 99;             // no weapon drawn
    projectileKind[1] = 13;
    projectileFrame[1] = 1;
    projectileX[1] = cameraX[1] + 100;
    projectileY[1] = cameraY[1] + 50;
    projectileVelX[1] = projectileVelY[1] = 0;   // still: the flight moves it before the drawing
    runFrame();
    // The screen position is 320 + 100 + 10 = 430 across and 50 + 10 = 60 down; the picture covers
    // columns 430 to 439.
    const int x = 320 + 110, y = 60;
    EXPECT_EQ(screenPixel(x, y), 9);
    EXPECT_EQ(screenPixel(x + 9, y + 9), 9);
    EXPECT_EQ(screenPixel(x - 1, y), 0);
    EXPECT_EQ(screenPixel(x + 10, y), 0);
}

TEST_F(FrameTest, ADeathTimerOfTwoRespawnsInThatPass) {
    fillLevel(0, 600, levelWidth, levelHeight);
    place(1, 500, 300);
    place(2, 800, 300);
    // A pass takes one off the timer, so 2 becomes 1, and that must already bring the player back
    // instead of leaving one more ghost frame.
    playerDeathTimer[1] = 2;
    playerHealth[1] = 0;
    runFrame();
    EXPECT_EQ(playerDeathTimer[1], 0);
    EXPECT_EQ(playerHealth[1], fullHealth(1));
}

TEST_F(FrameTest, AGhostRisesAndRespawnsNearTheTop) {
    fillLevel(0, 600, levelWidth, levelHeight);
    place(1, 500, 300);
    place(2, 800, 300);
    playerDeathTimer[1] = 100;
    playerVelX[1] = 5;
    runFrame();
    EXPECT_DOUBLE_EQ(playerY[1], 300 - 3.5);
    EXPECT_EQ(playerVelX[1], 0);
    EXPECT_EQ(playerVelY[1], 0);
    EXPECT_EQ(playerDeathTimer[1], 99);
    // The timer still stands at 99, so the height triggers this respawn: 101 - 1.75 = 99.25.
    place(1, 500, 101);                     // rises 1.75 at this frame's factor of 0.5
    runFrame();
    EXPECT_EQ(playerDeathTimer[1], 0);
    EXPECT_EQ(playerHealth[1], fullHealth(1));
}

TEST_F(FrameTest, GhostSwarmRisesOncePerViewport) {
    setPlayerCount(4);
    for (int p = 1; p <= 4; ++p) place(p, 200 * p, 300);
    ghostTimer = 100;
    for (int g = 1; g <= GHOST_COUNT; ++g) {
        ghostX[g] = 300;
        ghostY[g] = 500;
        ghostCharacter[g] = 1;
    }
    runFrame();
    // The swarm is moved inside each player's pass, so four viewports lift it four times a frame,
    // by 1 pixel each at factor 1.
    EXPECT_DOUBLE_EQ(ghostY[1], 500 - 4 * 1.0);
    ghostY[3] = 10.5;
    runFrame();
    // A restart picks a height of 150 or more, and later passes of the same frame can lift the
    // ghost again, hence the margin.
    EXPECT_GE(ghostY[3], 150 - 4.0);
}

TEST_F(FrameTest, ARisenGhostDrawsItsHeightThenItsPlaceThenItsPicture) {
    place(1, 500, 300);
    place(2, 800, 300);
    ghostTimer = 100;
    for (int g = 1; g <= GHOST_COUNT; ++g) {
        ghostX[g] = 300;
        ghostY[g] = 500;
        ghostCharacter[g] = 1;
    }
    ghostY[1] = 10.5;                       // starts again in player 1's pass
    // The expected values are drawn first, in the order the frame must use, and then the seed is
    // set back. Another random draw earlier in the frame would shift them.
    seedRandom(31);
    const int y = randomSpan(levelHeight - 200) + 150;
    const int x = randomSpan(levelWidth - 200) + 100;
    const int character = randomInt(5) + 1;
    seedRandom(31);
    runFrame();
    EXPECT_EQ(ghostX[1], x);
    EXPECT_EQ(ghostY[1], y - 1.0);          // and rises once more in player 2's pass
    EXPECT_EQ(ghostCharacter[1], character);
}

TEST_F(FrameTest, ATwoPlayerMatchLeavesPlayersThreeAndFourAlone) {
    giveCharactersPictures();
    place(1, 500, 300);
    place(2, 800, 300);
    for (int p = 3; p <= 4; ++p) {
        playerX[p] = cameraX[1] + 100;      // in the middle of player 1's view
        playerY[p] = cameraY[1] + 100;
        playerVelX[p] = 4;
        playerVelY[p] = -3;
    }
    press(keyRight[3]);
    setTickStep(10);                        // the factor changes: a rescale would show
    for (int i = 0; i < 4; ++i) {
        runControls();
        runFrame();
    }
    for (int p = 3; p <= 4; ++p) {
        EXPECT_EQ(playerX[p], cameraX[1] + 100) << "player " << p;
        EXPECT_EQ(playerVelX[p], 4) << "player " << p;
        EXPECT_EQ(playerVelY[p], -3) << "player " << p;
    }
    // Player 2 at x 800 lies outside this view, and a drawn player 3 or 4 would add ink beside
    // player 1's cell.
    EXPECT_EQ(countInViewport(320, 0, 320, 480, SPRITE_INK), 68 * 68);   // only player 1 himself
}

TEST_F(FrameTest, NothingHappensInMenuMode) {
    menuActive = 1;
    place(1, 500, 300);
    runFrame();
    EXPECT_EQ(playerY[1], 300);
    // The count stands still, so the timing is skipped as well as the movement.
    EXPECT_EQ(timingFrameCount, 0);
    menuActive = 0;
}

TEST_F(FrameTest, ALostDisplayThatCannotBeRestoredEndsTheFrameUnflipped) {
    place(1, 500, 300);
    place(2, 800, 300);
    backBuffer->lost = true;                // and no primary surface to restore
    const uint32_t flips = flipCount();
    runFrame();
    EXPECT_EQ(flipCount(), flips);
    EXPECT_EQ(currentPlayer, 1);            // player 2's pass never ran
}

TEST_F(FrameTest, ARestoredDisplayGoesOnWithoutThatBackground) {
    // A level filled with 33 makes a drawn background visible, so a view full of zeros proves that
    // the pass left it out.
    fillLevel(0, 0, levelWidth, levelHeight, 33);
    place(1, 500, 300);
    place(2, 800, 300);
    primarySurface = createSurface(640, 480);
    primarySurface->lost = true;
    backBuffer->lost = true;
    const uint32_t flips = flipCount();
    runFrame();
    EXPECT_EQ(flipCount(), flips + 1);
    EXPECT_EQ(countInViewport(320, 0, 320, 480, 0), 320 * 480);   // player 1's view: restored blank
    EXPECT_EQ(currentPlayer, 2);            // player 2's pass ran
    // The fixture's TearDown does not release this surface, and the test of a display that cannot
    // be restored relies on there being none.
    releaseSurface(primarySurface);
}
