// Movement against the back buffer's image, the probes, the jump, the damping and the camera.
#include "../support/match_fixture.h"

// Calls the movement, jump, damping and camera functions one at a time, without running a frame.
// The probes look for ground in the back buffer, not in the level picture, so a test paints the
// buffer and sets the camera to line screen and level up. SetUp therefore supplies the viewport
// and speed factor that a frame would otherwise provide. The order matters: place moves the camera
// to follow the player, so lookAt has to come after it.
class MovementTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        lastTimingTick = headlessClock();
        timingFrameCount = 0;
        speedFactor = previousSpeedFactor = 1.0f;
        viewportLeft = viewportTop = 0;
        viewportHeight = screenHeight;
    }
    // The screen image the probes read, painted straight into the back buffer.
    static void fillScreen(int left, int top, int right, int bottom, uint8_t index = GROUND) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) backBuffer->pixels[y * backBuffer->pitch + x] = index;
    }
    static void lookAt(int p, int camX, int camY) {
        cameraX[p] = camX;
        cameraY[p] = camY;
    }
    // Moves without the camera following, so that screen and level stay lined up.
    static void moveInPlace(int p) {
        // movePlayer lets the camera follow, but the painted screen does not scroll. Without
        // putting the camera back, the ground would seem to slide under the player on the next
        // call.
        const int camX = cameraX[p], camY = cameraY[p];
        movePlayer(p);
        lookAt(p, camX, camY);
    }
};

TEST_F(MovementTest, BoundsHoldThePlayerBeforeGravity) {
    place(1, 2.5, 300);
    movePlayer(1);
    // Held at 3 with the sideways speed cleared, while gravity still adds its 0.5 in the same
    // call.
    EXPECT_EQ(playerX[1], 3);
    EXPECT_EQ(playerVelX[1], 0);
    EXPECT_EQ(playerVelY[1], 0.5);
    place(1, 2000, 1);
    playerVelX[1] = 5;
    movePlayer(1);
    EXPECT_EQ(playerX[1], levelWidth - 73);
    // Exactly 3, because the speed gained from gravity moves the player on the next call, not this
    // one.
    EXPECT_EQ(playerY[1], 3);
    EXPECT_EQ(playerVelX[1], 0);
}

TEST_F(MovementTest, FallingSpeedGrowsByHalfAPixelUpToFifteen) {
    place(1, 400, 10);
    lookAt(1, 0, 0);
    // 30 frames at 0.5 reach 15 exactly; the two further moves below must not go beyond it.
    for (int frame = 1; frame <= 30; ++frame) {
        moveInPlace(1);
        EXPECT_DOUBLE_EQ(playerVelY[1], 0.5 * frame);
    }
    moveInPlace(1);
    moveInPlace(1);
    EXPECT_DOUBLE_EQ(playerVelY[1], 15.0);
}

TEST_F(MovementTest, ComingToRestOnFlatGroundWithTheBottomProbe) {
    fillScreen(0, 300, 320, 480);
    lookAt(1, 0, 0);
    place(1, 100, 150);
    lookAt(1, 0, 0);
    for (int frame = 0; frame < 60; ++frame) moveInPlace(1);
    // With the bottom probe 61 below the player's point, he rests at 300 - 61 = 239.
    EXPECT_EQ(int(playerY[1]) + probePoints[7].y, 300);
    EXPECT_EQ(playerVelY[1], 0);
    EXPECT_EQ(playerVelX[1], 0);
    const double restingY = playerY[1];
    moveInPlace(1);                        // gravity, then probe 8 clears it without moving
    EXPECT_EQ(playerY[1], restingY);
    EXPECT_EQ(playerVelY[1], 0);
}

TEST_F(MovementTest, AWallReversesTheRunAndPushesThePlayerOut) {
    fillScreen(200, 0, 320, 480);
    place(1, 200 - 59 + 3, 100);           // right probe 3 pixels into the wall
    lookAt(1, 0, 0);
    playerVelX[1] = 0;
    moveInPlace(1);
    EXPECT_EQ(int(playerX[1]) + probePoints[0].x, 200);   // on the wall's first column
    place(1, 130, 100);
    lookAt(1, 0, 0);
    playerVelX[1] = 12;
    // The step takes x from 130 to 142, which puts the right probe at 142 + 59 = 201. He is pushed
    // back to 141, where the probe still touches column 200.
    moveInPlace(1);
    EXPECT_EQ(playerVelX[1], -12);
    EXPECT_EQ(int(playerX[1]) + probePoints[0].x, 200);
}

TEST_F(MovementTest, ACeilingStopsAJump) {
    fillScreen(0, 0, 320, 100);
    place(1, 100, 75);                     // the head goes into the ceiling
    lookAt(1, 0, 0);
    playerVelY[1] = -10;
    moveInPlace(1);
    EXPECT_EQ(playerVelY[1], 0);
    EXPECT_GE(int(playerY[1]) + probePoints[4].y, 100);
}

TEST_F(MovementTest, PlayersNearTheBottomAreNotProbed) {
    fillScreen(0, 0, 320, 480);
    place(1, 100, levelHeight - 59);
    lookAt(1, 0, levelHeight - 480);
    moveInPlace(1);
    EXPECT_EQ(playerY[1], levelHeight - 59);
    // The whole screen is solid, so a single probe would have moved him or cleared the speed.
    // Gravity's 0.5 is still there, which shows that the probes were skipped.
    EXPECT_EQ(playerVelY[1], 0.5);
}

TEST_F(MovementTest, ProbesOffTheBackBufferReadAsEmptySpace) {
    fillScreen(0, 477, 320, 480);          // the last three rows are ground
    place(1, 100, 300);
    // The camera puts the player at screen row 421, and 421 + 61 = 482 is past the last row, 479.
    lookAt(1, 0, 300 - (480 - 59));        // probe 8 lands below the buffer
    const int before = int(playerY[1]);
    moveInPlace(1);
    EXPECT_EQ(int(playerY[1]), before);
    fillScreen(0, 0, 640, 480);
    // readLockedPixel works on the surface locked here, so the lock has to stay in place until the
    // last read. The buffer is solid throughout, so a 0 can come from the bounds check alone.
    lockPixels(backBuffer);
    EXPECT_EQ(readLockedPixel(-1, 10), 0);
    EXPECT_EQ(readLockedPixel(640, 10), 0);
    EXPECT_EQ(readLockedPixel(10, 480), 0);
    EXPECT_EQ(readLockedPixel(10, -1), 0);
    EXPECT_EQ(readLockedPixel(639, 479), GROUND);
    unlockPixels();
}

TEST_F(MovementTest, FallingOutCostsAPointAndRespawnsAtOnce) {
    fillLevel(0, 700, levelWidth, levelHeight - 30);
    playerKills[1] = 0;
    playerHealth[1] = 3;
    // One step of 5 takes him from 879 to 884, close to the level's bottom at 900. The respawn
    // skips the ghost phase, so the death timer stays 0 and his health of 3 is refilled.
    place(1, 400, levelHeight - 21);
    playerVelY[1] = 5;
    movePlayer(1);
    EXPECT_EQ(playerKills[1], -1);
    EXPECT_EQ(playerHealth[1], fullHealth(1));
    EXPECT_LT(playerY[1], 700);
    EXPECT_EQ(playerDeathTimer[1], 0);
}

TEST_F(MovementTest, DampingSlowsTheRunAndCoolsTheWeapon) {
    // dampPlayer takes no argument and works on currentPlayer.
    currentPlayer = 2;
    playerVelX[2] = 9;
    playerFireCooldown[2] = 4;
    dampPlayer();
    EXPECT_DOUBLE_EQ(playerVelX[2], 6);
    EXPECT_EQ(playerFireCooldown[2], 3);
    // A cooldown that has run out must stay at 0 and not go negative.
    playerFireCooldown[2] = 0;
    dampPlayer();
    EXPECT_EQ(playerFireCooldown[2], 0);
}

TEST_F(MovementTest, JumpVelocityByCharacter) {
    fillScreen(0, 300, 320, 480);
    // Each entry is 10.2 times the character's own factor, as in 1.1 * 10.2 = 11.22 for character
    // 1 and 0.9 * 10.2 = 9.18 for character 4. Entry 0 is padding.
    const double expected[CHARACTER_COUNT + 1] = {0, -11.22, -14.28, -10.2, -9.18, -12.24};
    for (int c = 1; c <= CHARACTER_COUNT; ++c) {
        playerCharacter[1] = uint8_t(c);
        place(1, 100, 300 - 61);
        lookAt(1, 0, 0);
        hold(keyJump[1]);
        jumpTest(1);
        EXPECT_NEAR(playerVelY[1], expected[c], 1e-9) << "character " << c;
    }
}

TEST_F(MovementTest, NoJumpWithoutGroundOrKey) {
    place(1, 100, 100);
    lookAt(1, 0, 0);
    hold(keyJump[1]);
    jumpTest(1);
    EXPECT_EQ(playerVelY[1], 0);
    fillScreen(0, 300, 320, 480);
    place(1, 100, 300 - 61);
    lookAt(1, 0, 0);
    // Ground is now present, so the key held earlier must be let go for this half to test the key
    // alone.
    keyState[keyJump[1]] = 0;
    jumpTest(1);
    EXPECT_EQ(playerVelY[1], 0);
}

TEST_F(MovementTest, ASurpriseJumpFactorScalesTheJump) {
    fillScreen(0, 300, 320, 480);
    playerCharacter[1] = 2;
    playerJumpFactor[1] = 0.2;
    speedFactor = 2.0f;
    place(1, 100, 300 - 61);
    lookAt(1, 0, 0);
    hold(keyJump[1]);
    jumpTest(1);
    // The factors multiply: 1.4 for character 2, 0.2 from the surprise, 2.0 for speed and the
    // common 10.2, about -5.71 together.
    EXPECT_NEAR(playerVelY[1], -1.4 * 0.2 * 2.0 * 10.2, 1e-9);
}

TEST_F(MovementTest, CameraCentresAndStopsAtTheLevelEdges) {
    place(1, 600, 500);
    // Half the 320 pixel view is taken off and 30 added, giving 470. The limits are 1 at the near
    // edges and the level's size less the view and 2 at the far ones, 1200 - 320 - 2 = 878.
    EXPECT_EQ(cameraX[1], 600 - 160 + 30);
    EXPECT_EQ(cameraY[1], 500 - 240 + 35);
    place(1, 5, 5);
    EXPECT_EQ(cameraX[1], 1);
    EXPECT_EQ(cameraY[1], 1);
    place(1, levelWidth - 73, levelHeight - 21);
    EXPECT_EQ(cameraX[1], levelWidth - 320 - 2);
    EXPECT_EQ(cameraY[1], levelHeight - 480 - 2);
    setPlayerCount(4);
    place(1, 600, 500);
    // Four players halve the view's height to 240, so 120 is taken off instead of 240.
    EXPECT_EQ(cameraY[1], 500 - 120 + 35);
    place(1, 600, levelHeight - 21);
    EXPECT_EQ(cameraY[1], levelHeight - 240 - 2);
}

TEST_F(MovementTest, PowerUpThrowsSparksAroundThePlayer) {
    playerPowerTimer[1] = 10;
    place(1, 400, 300);
    for (int i = 0; i < 30; ++i) {
        // Put back before each move, or the player would fall during the 30 calls. The sparks fill
        // slots 1 to 30 because nothing here updates or frees them.
        playerY[1] = 300;
        movePlayer(1);
    }
    EXPECT_EQ(liveProjectiles(103), 30);
    for (int i = 1; i <= 30; ++i) {
        EXPECT_GE(projectileX[i], 400 - 10);
        EXPECT_LE(projectileX[i], 400 + 59);
        EXPECT_EQ(projectileOwner[i], 1);
    }
}

TEST_F(MovementTest, SparksDrawTheirXOffsetBeforeTheirY) {
    playerPowerTimer[1] = 10;
    place(1, 400.7, 300.2);
    seedRandom(12);
    const int r1 = randomInt(70), r2 = randomInt(50);
    seedRandom(12);
    movePlayer(1);
    ASSERT_EQ(liveProjectiles(103), 1);
    // The player's position loses its fraction before the offset is added: 400.7 counts as 400.
    EXPECT_EQ(projectileX[1], 400 + r1 - 10);
    EXPECT_EQ(projectileY[1], 300 + r2 - 5);
}

TEST_F(MovementTest, FrameRectOutlinesAndClipsAtTheBuffer) {
    drawFrameRect(10, 20, 30, 40, 255);
    EXPECT_EQ(screenPixel(10, 20), 255);
    // The right and bottom coordinates belong to the outline, so (30, 40) is painted while the
    // inside stays as it was.
    EXPECT_EQ(screenPixel(30, 40), 255);
    EXPECT_EQ(screenPixel(20, 40), 255);
    EXPECT_EQ(screenPixel(30, 30), 255);
    EXPECT_EQ(screenPixel(20, 30), 0);
    drawFrameRect(600, 460, 700, 500, 9);   // reaches past the buffer: what fits is drawn
    EXPECT_EQ(screenPixel(600, 479), 9);
    EXPECT_EQ(screenPixel(639, 460), 9);
}

TEST_F(MovementTest, EachCharacterJumpsWithItsOwnVoice) {
    startSound();
    fillScreen(0, 300, 320, 480);
    struct Case { int character; Effect** first; Effect** second; };
    const Case cases[] = {{1, &HYPPY1, &KIVIMHYP}, {2, &HYPPY1, nullptr}, {3, &HYPPY1, &HUUSTOHYP},
                          {4, &MIESHYP, nullptr}, {5, &SLODAHYP, nullptr}};
    for (const Case& c : cases) {
        // Effects from the previous character may still be playing and would spoil the count of
        // voices below.
        for (Effect** e : {&HYPPY1, &KIVIMHYP, &HUUSTOHYP, &MIESHYP, &SLODAHYP}) stopEffect(*e);
        playerCharacter[1] = uint8_t(c.character);
        place(1, 100, 300 - 61);
        lookAt(1, 0, 0);
        hold(keyJump[1]);
        jumpTest(1);
        int playing = 0;
        for (Effect** e : {&HYPPY1, &KIVIMHYP, &HUUSTOHYP, &MIESHYP, &SLODAHYP}) playing += effectPlaying(*e);
        EXPECT_TRUE(effectPlaying(*c.first)) << "character " << c.character;
        if (c.second) {
            EXPECT_TRUE(effectPlaying(*c.second)) << "character " << c.character;
        }
        EXPECT_EQ(playing, c.second ? 2 : 1) << "character " << c.character;
    }
}
