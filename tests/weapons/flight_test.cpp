// Flight: the bounds, gravity, timers, steering of the homing kinds, the black hole's pull and
// the slot order within one update.
#include "../support/match_fixture.h"
#include <cmath>

namespace {

class Flight : public MatchFixture {};

TEST_F(Flight, LeavingTheLevelFreesTheSlotAtTheBorder) {
    struct Case { double x, y, vx, vy, endX, endY; bool freed; };
    const Case cases[] = {{45, 200, -6, 0, 40, 200, true}, {300, 42, 0, -3, 300, 40, true},
                          {FIXTURE_W - 42, 200, 5, 0, FIXTURE_W - 40, 200, true},
                          {300, FIXTURE_H - 41, 0, 2, 300, FIXTURE_H - 40, true}, {45, 45, -4.9, -4.9, 40.1, 40.1, false}};
    for (const Case& c : cases) {
        clearProjectiles();
        place(10, 106, c.x, c.y, c.vx, c.vy);
        updateProjectiles();
        EXPECT_NEAR(projectileX[10], c.endX, 1e-9) << c.x << ", " << c.y;
        EXPECT_NEAR(projectileY[10], c.endY, 1e-9) << c.x << ", " << c.y;
        EXPECT_EQ(projectileKind[10] == 0, c.freed) << c.x << ", " << c.y;
    }
}

TEST_F(Flight, GravityForAllButTheStraightFlyersAndEffects) {
    speedFactor = 2.0f;
    struct Case { int kind; double gain; };
    const Case cases[] = {{2, 1.0}, {15, 1.0}, {52, 1.0}, {10, 0}, {27, 0}, {34, 0}, {90, 0}, {91, 0}, {101, 0}, {108, 0}};
    for (const Case& c : cases) {
        clearProjectiles();
        place(10, c.kind, 300, 150, 0, 0.5, 1, 500);
        updateProjectiles();
        EXPECT_DOUBLE_EQ(projectileVelY[10], 0.5 + c.gain) << "kind " << c.kind;
    }
}

TEST_F(Flight, TimersCountDownToZeroAndStay) {
    place(10, 34, 300, 150, 0, 0, 1, 2);
    updateProjectiles();
    EXPECT_EQ(projectileTimer[10], 1);
    updateProjectiles();
    updateProjectiles();
    EXPECT_EQ(projectileTimer[10], 0);
}

TEST_F(Flight, HomingFaceFliesStraightUntilItsTimerRunsOut) {
    playerX[2] = 400;
    playerY[2] = 300;
    place(10, 10, 300, 200, 1.5, 0, 1, 2);
    updateProjectiles();
    EXPECT_EQ(projectileVelX[10], 1.5);
    EXPECT_EQ(projectileVelY[10], 0);
    updateProjectiles();   // timer reaches 0 in step 8, after the steering: still straight
    EXPECT_EQ(projectileVelX[10], 1.5);
    updateProjectiles();
    // Straight at (playerX + 35, playerY + 25), the larger axis at 4.6 pixels a frame.
    const double dx = projectileX[10] - 435, dy = projectileY[10] - 325;
    const double d = std::max(std::abs(std::trunc(dx)), std::abs(std::trunc(dy)));
    EXPECT_NEAR(projectileVelX[10], -dx / d * 4.6, 1e-9);
    EXPECT_NEAR(projectileVelY[10], -dy / d * 4.6, 1e-9);
    EXPECT_GT(projectileVelX[10], 0);
    EXPECT_GT(projectileVelY[10], 0);
}

TEST_F(Flight, HomingPicksTheNearestOtherPlayer) {
    playerCount = 4;
    playerX[1] = 280;   // the owner, closest of all: never the target
    playerY[1] = 120;
    playerX[2] = 500;
    playerY[2] = 400;
    playerX[3] = 100;   // nearest other player
    playerY[3] = 180;
    playerX[4] = 300;
    playerY[4] = 420;
    place(10, 10, 300, 200, 0, 0, 1, 0);
    updateProjectiles();
    EXPECT_LT(projectileVelX[10], -4.5);   // toward player 3, to the left
}

TEST_F(Flight, WithoutAnyoneNearTheTargetIsPlayerOne) {
    // Nobody within 4000: the face turns to player 1 even when player 1 fired it.
    playerX[2] = 3000;
    playerY[2] = 3000;
    playerX[1] = 500;
    playerY[1] = 200;
    place(10, 10, 300, 200, 0, 0, 1, 0);
    updateProjectiles();
    EXPECT_NEAR(projectileVelX[10], 4.6, 1e-9);
}

TEST_F(Flight, HomingOnItsTargetPointKeepsAFiniteVelocity) {
    playerX[2] = 300 - 35;
    playerY[2] = 200 - 25;
    for (int kind : {10, 50, 23}) {
        clearProjectiles();
        place(10, kind, 300.4, 200.4, 0, 0, 1, 0);   // moved by nothing: within a pixel of the target
        projectileVelX[10] = 0;
        updateProjectiles();
        EXPECT_TRUE(std::isfinite(projectileVelX[10])) << kind;
        EXPECT_TRUE(std::isfinite(projectileVelY[10])) << kind;
        EXPECT_EQ(projectileVelX[10], 0) << kind;
    }
}

TEST_F(Flight, PestsSteerByOnePixelAFrameUpToTwelve) {
    playerX[2] = 500;
    playerY[2] = 175;   // straight to the right of the pest
    place(10, 50, 300, 200, 0, 0, 1, 100);
    updateProjectiles();
    EXPECT_NEAR(projectileVelX[10], 1.0, 1e-9);
    place(10, 50, 300, 200, 11.8, -30, 1, 100);
    updateProjectiles();
    EXPECT_DOUBLE_EQ(projectileVelX[10], 12);
    EXPECT_DOUBLE_EQ(projectileVelY[10], -12 + 0.25);   // clamped, then gravity
}

// ---- the black hole
class BlackHole : public MatchFixture {
protected:
    static constexpr int HOLE = 1;
    void SetUp() override {
        MatchFixture::SetUp();
        place(HOLE, 52, 300, 250, 0, 0, 1, 500);
    }
    // The first-frame velocity of something placed at (dx, dy) from the hole.
    double pulledProjectile(double dx, double dy, int kind = 106, double vx = 0) {
        place(2, kind, 300 + dx, 250 + dy, vx, 0, 2, 500, 4);
        projectileX[HOLE] = 300;
        projectileY[HOLE] = 250;
        projectileVelX[HOLE] = projectileVelY[HOLE] = 0;
        projectileKind[HOLE] = 52;
        updateProjectiles();
        return projectileVelX[2] - vx;
    }
};

TEST_F(BlackHole, PullsProjectilesBetweenTwentyOneAndThreeHundredNinetyNine) {
    struct Case { double dx, dy; bool pulled; };
    const Case cases[] = {{20, 0, false},   {21, 0, true},   {-21, 0, true},   {-20.9, 0, false}, {200, 199, true},
                          {200, 200, false}, {-230, 0, true}, {150.5, 0, true}, {10.5, 10.5, false}};
    for (const Case& c : cases) {
        const double v = pulledProjectile(c.dx, c.dy);
        const double d = std::abs(std::trunc(-c.dx)) + std::abs(std::trunc(-c.dy));
        EXPECT_NEAR(v, c.pulled ? -c.dx / d * 3 : 0.0, 1e-9) << c.dx << ", " << c.dy;
    }
}

// The reach is tested for several slots at once: slots at both ends of the pool and on both sides
// of a block boundary, in and out of reach, each pulled as if alone; a free slot in reach keeps
// its velocity and stays free.
TEST_F(BlackHole, EverySlotOfThePoolIsPulledAsIfAlone) {
    struct Case { int slot; double dx; bool pulled; };
    const Case cases[] = {{2, 21, true},    {3, 20, false},   {4, -21, true},    {5, 399.5, true},  {6, 400, false},
                          {7, -100, true},  {8, 0.5, false},  {251, 150, true},  {252, -30, true},  {253, 10, false},
                          {495, 60, true},  {496, -240, true}, {497, 250.9, true}, {498, 19.9, false}, {499, 398, true}};
    for (const Case& c : cases) place(c.slot, 106, 300 + c.dx, 250, 0, 0, 2, 500, 4);
    place(254, 0, 350, 250, 1.5, 0);   // a free slot with the velocity it had
    updateProjectiles();
    for (const Case& c : cases) {
        const double d = std::abs(std::trunc(-c.dx));
        EXPECT_NEAR(projectileVelX[c.slot], c.pulled ? -c.dx / d * 3 : 0.0, 1e-9) << "slot " << c.slot;
    }
    EXPECT_EQ(projectileKind[254], 0);
    EXPECT_EQ(projectileVelX[254], 1.5);
}

TEST_F(BlackHole, FastThingsAndOtherHolesAreNotPulled) {
    EXPECT_EQ(pulledProjectile(100, 0, 106, 33.0), 0);           // 33000 / 1000: at the limit
    EXPECT_NEAR(pulledProjectile(100, 0, 106, 32.9), -3, 1e-9);  // just below it
    EXPECT_EQ(pulledProjectile(100, 0, 52), 0);
}

TEST_F(BlackHole, PullsItemsAndOtherPlayersButNotItsOwner) {
    itemKind[3] = 2;
    itemX[3] = 400;
    itemY[3] = 250;
    itemVelX[3] = itemVelY[3] = 0;
    playerX[2] = 300;
    playerY[2] = 100;
    playerX[1] = 200;
    playerY[1] = 250;
    updateProjectiles();
    EXPECT_NEAR(itemVelX[3], -1.2, 1e-9);
    EXPECT_NEAR(playerVelY[2], 5, 1e-9);
    EXPECT_EQ(playerVelX[1], 0);
    EXPECT_EQ(playerVelY[1], 0);
    // A player moving at 20 pixels a frame or more escapes.
    playerVelX[2] = 20;
    playerVelY[2] = 0;
    updateProjectiles();
    EXPECT_EQ(playerVelY[2], 0);
}

TEST_F(BlackHole, BouncesAndEndsAtTheFirstBounceAfterItsTime) {
    fillLevel(305, 255, 340, 290);
    projectileTimer[HOLE] = 1;
    projectileVelX[HOLE] = 3;
    updateProjectiles();
    EXPECT_EQ(projectileKind[HOLE], 106);
    place(HOLE, 52, 300, 250, 3, 0, 1, 400);
    updateProjectiles();
    EXPECT_EQ(projectileKind[HOLE], 52);
    EXPECT_NEAR(std::hypot(projectileVelX[HOLE], projectileVelY[HOLE]), gameSpeedScale * 9, 1e-5);
}

// ---- slot order
TEST_F(Flight, ChildrenInHigherSlotsMoveInTheSameFrame) {
    place(3, 3, 300, 200, 0, 0, 1, 1);   // a fireball burning out in slot 3
    updateProjectiles();
    int moved = 0, still = 0;
    for (int i = 1; i <= PROJECTILE_SLOTS; ++i) {
        if (projectileKind[i] != 13) continue;
        const bool atSpawn = projectileX[i] == 300 && projectileY[i] == 200;
        if (i > 3) moved += !atSpawn;
        else still += atSpawn;
    }
    EXPECT_EQ(still, 2);    // slots 1 and 2 wait for the next frame
    EXPECT_EQ(moved, 12);   // the other twelve debris flew at once
}

}  // namespace
