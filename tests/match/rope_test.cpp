// The rope: the launch scan, the pull, the release and the drawing.
#include "../support/match_fixture.h"
#include <cmath>

// Checks the rope by writing the match globals for player 1, calling the game function under test
// and reading the globals or the screen pixels back. The launch tests place the player, aim
// through aimAt and call launchRope; the tests of the pull, the release and the drawing write the
// hook themselves, so they don't depend on the scan. The hook is stored relative to the body: a
// launch from (x, y) scans from (x + 25, y + 30), and the same offset is taken off the point it
// hits.
class RopeTest : public MatchFixture {
protected:
    // The aim marker as the frame leaves it.
    static void aimAt(int p, float angle, int facing) {
        playerAimAngle[p] = angle;
        playerFacing[p] = uint8_t(facing);
        const double a = angle * degreesToRadians;
        // Angle 0 points straight down, 90 sideways and 180 straight up; facing 2 is right. At 180
        // the sine is about 0 and the cosine -1, so a player at (400, 500) gets a marker at (420,
        // 420).
        aimMarkerX[p] = playerX[p] + 20 + (facing == 2 ? 1 : -1) * 100 * std::sin(a);
        aimMarkerY[p] = playerY[p] + 20 + 100 * std::cos(a);
    }
};

TEST_F(RopeTest, StraightUpHooksUnderTheOverhang) {
    fillLevel(0, 300, levelWidth, 330);      // the overhang's lowest row is 329, 201 rows above
    place(1, 400, 500);
    aimAt(1, 180.0f, 2);
    ropeKeyArmed[1] = 1;
    launchRope(1);
    ASSERT_EQ(ropeAttached[1], 1);
    EXPECT_EQ(ropeKeyArmed[1], 0);
    EXPECT_EQ(ropeHookY[1], 329 - 30);
    // The scan starts at y 530, so row 329 is 201 away, and the launch adds 10 pixels of slack.
    EXPECT_NEAR(ropeLength[1], 201 + 10, 2.0);
}

TEST_F(RopeTest, OpenSkyGivesNoHookButBlocksTheWeapon) {
    speedFactor = 2.0f;
    place(1, 400, 500);
    aimAt(1, 180.0f, 2);
    launchRope(1);
    EXPECT_EQ(ropeAttached[1], 0);
    // A miss still costs the cooldown, 50 / 2.0 = 25 frames.
    EXPECT_EQ(playerFireCooldown[1], 25);
    EXPECT_EQ(playerFirePose[1], 1);
    EXPECT_EQ(playerAnimFrame[1], 0);
}

// 50.0 / 0.4f is 124.99999..., where a float division would round to 125.
TEST_F(RopeTest, TheRopesCooldownIsDividedInDouble) {
    speedFactor = 0.4f;                     // 10 ms a frame
    place(1, 400, 500);
    aimAt(1, 180.0f, 2);
    launchRope(1);
    EXPECT_EQ(playerFireCooldown[1], 124);
}

TEST_F(RopeTest, TheScanStopsAtTheLevelMargin) {
    fillLevel(0, 0, levelWidth, 10);         // ground only inside the top margin
    place(1, 400, 100);
    aimAt(1, 180.0f, 2);
    launchRope(1);
    // The ground lies straight above the start at y 130, so a scan that ran on to the level's edge
    // would have hooked.
    EXPECT_EQ(ropeAttached[1], 0);
}

TEST_F(RopeTest, InsideTerrainItHooksAtOnce) {
    fillLevel(400, 500, 500, 600);
    place(1, 400, 500);                      // (425, 530) is solid
    aimAt(1, 90.0f, 2);
    launchRope(1);
    ASSERT_EQ(ropeAttached[1], 1);
    EXPECT_EQ(ropeHookX[1], 425 - 25);
    EXPECT_EQ(ropeHookY[1], 530 - 30);
    // The hook is practically at the start of the scan, so the length is little more than the 10
    // pixels of slack.
    EXPECT_GT(ropeLength[1], 10.0);
    EXPECT_LT(ropeLength[1], 12.0);
}

TEST_F(RopeTest, TheRopePullsBackToItsLength) {
    ropeAttached[1] = 1;
    ropeHookX[1] = 100;
    ropeHookY[1] = 100;
    ropeLength[1] = 200;
    playerX[1] = 100 + 180;
    playerY[1] = 100 + 240;                  // 300 from the hook
    playerVelX[1] = 11;
    playerVelY[1] = 22;
    applyRopeConstraint(1);
    // The offset (180, 240) is scaled by 200 / 300 to (120, 160), and both velocities are divided
    // by 1.1.
    EXPECT_DOUBLE_EQ(playerX[1], 100 + 120);
    EXPECT_DOUBLE_EQ(playerY[1], 100 + 160);
    EXPECT_DOUBLE_EQ(playerVelX[1], 10);
    EXPECT_DOUBLE_EQ(playerVelY[1], 20);
    // The offset is now (50, 160), about 168 long and so under the length of 200.
    playerX[1] = 150;                        // slack: nothing happens
    applyRopeConstraint(1);
    EXPECT_EQ(playerX[1], 150);
    EXPECT_DOUBLE_EQ(playerVelX[1], 10);
}

TEST_F(RopeTest, ASecondPressLetsGo) {
    ropeAttached[1] = 1;
    ropeKeyArmed[1] = 1;
    ropeHookX[1] = 400;
    ropeHookY[1] = 100;
    ropeLength[1] = 500;
    place(1, 400, 300);
    playerVelX[1] = 6;
    playerVelY[1] = -9;
    hold(keyRope[1]);
    movePlayer(1);
    EXPECT_EQ(ropeAttached[1], 0);
    EXPECT_EQ(ropeKeyArmed[1], 0);
    EXPECT_EQ(playerVelX[1], 6);
    EXPECT_EQ(playerVelY[1], 0.5);           // from rest, then this frame's gravity
}

TEST_F(RopeTest, TheDrawingCyclesFourColoursAlongTheRope) {
    setPlayerCount(2);
    viewportLeft = viewportTop = 0;
    viewportHeight = 480;
    cameraX[2] = cameraY[2] = 0;
    playerX[1] = 100;
    playerY[1] = 100;
    ropeHookX[1] = 200;
    ropeHookY[1] = 110;                      // from (130, 130) to (230, 130)
    drawRope(1, 2);
    const uint8_t colours[4] = {182, 183, 188, 189};
    // The line is drawn from the player plus (30, 30) to the hook plus (30, 20), with the colour
    // changing at each pixel.
    for (int k = 0; k < 96; ++k) EXPECT_EQ(screenPixel(131 + k, 129), colours[k % 4]) << k;
    EXPECT_EQ(screenPixel(131 + 96, 129), 0);
    EXPECT_EQ(screenPixel(130, 129), 0);
}

TEST_F(RopeTest, ARopeDownToTheRightReachesItsHook) {
    viewportLeft = viewportTop = 0;
    viewportHeight = 480;
    cameraX[1] = cameraY[1] = 0;
    playerX[1] = 50;
    playerY[1] = 50;
    ropeHookX[1] = 250;
    ropeHookY[1] = 310;                      // target (280, 330)
    drawRope(1, 1);
    int nearHook = 0;
    for (int y = 320; y < 335; ++y)
        for (int x = 270; x < 285; ++x) nearHook += screenPixel(x, y) != 0;
    EXPECT_GT(nearHook, 0);
}

TEST_F(RopeTest, OnlyWholeCrossesInsideTheViewportAreDrawn) {
    setPlayerCount(4);
    viewportLeft = 320;
    viewportTop = 240;
    viewportHeight = 240;
    cameraX[4] = 0;
    cameraY[4] = 0;
    playerX[1] = -30 + 100;                  // a horizontal rope from x 100 to 500 at y 100
    playerY[1] = 70;
    ropeHookX[1] = 470;
    ropeHookY[1] = 80;
    drawRope(1, 4);
    EXPECT_NE(screenPixel(320 + 300, 240 + 100), 0);
    EXPECT_NE(screenPixel(639, 240 + 100), 0);     // the arm of the last whole cross
    int outside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (x <= 320 || y < 240) outside += screenPixel(x, y) != 0;
    EXPECT_EQ(outside, 0);
}
