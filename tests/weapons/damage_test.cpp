// The player test with damage, healing, the bear trap and the push; the terrain test; craters.
#include "../support/match_fixture.h"
#include <set>

namespace {

class Damage : public MatchFixture {
protected:
    // The tests use one slot throughout, so placing again replaces the projectile before it.
    static constexpr int SLOT = 200;
    void SetUp() override {
        // The base goes first, so that the positions set here are the ones that stand.
        MatchFixture::SetUp();
        playerX[1] = 300;
        playerY[1] = 200;
    }
    // A projectile whose touch point lies (dx, dy) inside player 1's box.
    int placeOnPlayer(int kind, int owner, double dx = 20, double dy = 20, int timer = 0) {
        // The touch point lies 10 pixels right of and below the projectile's position. With dx 20
        // and the player at 300 the projectile stands at 310 and touches at 320.
        return place(SLOT, kind, playerX[1] + dx - 10, playerY[1] + dy - 10, 0, 0, owner, timer);
    }
};

TEST_F(Damage, TouchBoxIsInsideThePlayersBox) {
    struct Case { double dx, dy; bool touches; };
    // All four limits are exclusive: x must lie between 3 and 50 and y between 0 and 54, measured
    // from the player's corner.
    const Case cases[] = {{3, 20, false}, {3.5, 20, true}, {49.5, 20, true}, {50, 20, false},
                          {20, 0, false}, {20, 0.5, true}, {20, 53.9, true}, {20, 54, false}};
    for (const Case& c : cases) {
        placeOnPlayer(106, 2, c.dx, c.dy);
        EXPECT_EQ(hitPlayers(SLOT), c.touches) << c.dx << ", " << c.dy;
    }
}

TEST_F(Damage, FromFrameFourOnNothingTouches) {
    placeOnPlayer(3, 2);
    // The projectile is well inside the box, so only its frame can keep it from touching.
    projectileFrame[SLOT] = 4;
    EXPECT_FALSE(hitPlayers(SLOT));
    EXPECT_EQ(playerHealth[1], fullHealthOf(1));
}

TEST_F(Damage, OthersLoseTheWholeDamageTheOwnerHalf) {
    struct Case { int kind, owner, lost; };
    // Owner 1 is the player being hit: kind 3 costs 40 from player 2 but 20 from player 1 itself.
    const Case cases[] = {{3, 2, 40}, {3, 1, 20}, {16, 2, 51}, {18, 0, 7}, {45, 1, 3}, {107, 2, 3}, {108, 1, 11}};
    for (const Case& c : cases) {
        // Refilled for each case, so that losses do not add up.
        playerHealth[1] = 400;
        placeOnPlayer(c.kind, c.owner);
        EXPECT_TRUE(hitPlayers(SLOT));
        EXPECT_EQ(playerHealth[1], 400 - c.lost) << "kind " << c.kind << " owner " << c.owner;
    }
}

TEST_F(Damage, FeathersHurtInEveryFrameOfContact) {
    placeOnPlayer(16, 2);
    // The hit does not use the projectile up, so three calls cost 153.
    for (int frame = 0; frame < 3; ++frame) hitPlayers(SLOT);
    EXPECT_EQ(playerHealth[1], fullHealthOf(1) - 3 * 51);
}

TEST_F(Damage, HealingBouncerHealsUpToFullHealthOnly) {
    // 13 short of full: the first contact gives 10, and the second is cut to the 3 still missing.
    // From its owner the bouncer gives half, 5.
    playerHealth[1] = fullHealthOf(1) - 13;
    placeOnPlayer(25, 2);
    hitPlayers(SLOT);
    EXPECT_EQ(playerHealth[1], fullHealthOf(1) - 3);
    hitPlayers(SLOT);
    EXPECT_EQ(playerHealth[1], fullHealthOf(1));
    playerHealth[1] = 100;
    placeOnPlayer(25, 1);
    hitPlayers(SLOT);
    EXPECT_EQ(playerHealth[1], 105);
}

TEST_F(Damage, PoweredUpPlayerIsImmuneToItsOwnButPushedAndHurtByOthers) {
    playerPowerTimer[1] = 50;
    placeOnPlayer(3, 1);
    // The velocity shows that immunity covers the harm but not the push: 4 gives the player 2.
    projectileVelX[SLOT] = 4;
    hitPlayers(SLOT);
    EXPECT_EQ(playerHealth[1], fullHealthOf(1));
    EXPECT_EQ(playerVelX[1], 2);
    placeOnPlayer(3, 2);
    hitPlayers(SLOT);
    EXPECT_EQ(playerHealth[1], fullHealthOf(1) - 40);
}

TEST_F(Damage, PushIsHalfTheVelocityOfKindsBelowTen) {
    for (int kind : {1, 9, 10, 13, 106}) {
        // Cleared so that a push from the kind before cannot be taken for this one's.
        playerVelX[1] = playerVelY[1] = 0;
        placeOnPlayer(kind, 2);
        projectileVelX[SLOT] = 6;
        projectileVelY[SLOT] = -4;
        hitPlayers(SLOT);
        // Kinds 9 and 10 stand on either side of the limit. With velocity (6, -4) a push comes out
        // as (3, -2).
        const bool pushed = kind < 10;
        EXPECT_EQ(playerVelX[1], pushed ? 3 : 0) << kind;
        EXPECT_EQ(playerVelY[1], pushed ? -2 : 0) << kind;
    }
}

TEST_F(Damage, BearTrapOverItsLife) {
    // The trap's timer counts down from here, so start - 10 is early in its life and still arming,
    // while start - 81 is past that.
    const int start = framesAtSpeed(3530);
    // Arming: the owner standing on it loses nothing and is not held.
    placeOnPlayer(28, 1, 20, 20, start - 10);
    hitPlayers(SLOT);
    EXPECT_EQ(playerHealth[1], fullHealthOf(1));
    // Still where it was placed, 20 - 10 = 10 pixels from the player: not held.
    EXPECT_EQ(projectileX[SLOT], playerX[1] + 10);
    // Armed: it holds on and bites 80 per frame, 40 from its owner.
    projectileTimer[SLOT] = start - 81;
    // Given so that the trap can be seen to take over the player's velocity once it holds on.
    playerVelX[1] = 1.5;
    playerVelY[1] = -2;
    hitPlayers(SLOT);
    EXPECT_EQ(playerHealth[1], fullHealthOf(1) - 40);
    EXPECT_EQ(projectileX[SLOT], playerX[1] + 25);
    EXPECT_EQ(projectileY[SLOT], playerY[1] + 40);
    EXPECT_EQ(projectileVelX[SLOT], 1.5);
    EXPECT_EQ(projectileVelY[SLOT], -2);
    // The same trap under another owner takes the full 80, which with the 40 before makes 120.
    projectileOwner[SLOT] = 2;
    hitPlayers(SLOT);
    EXPECT_EQ(playerHealth[1], fullHealthOf(1) - 120);
    // Held through the update: it follows the player and keeps biting until its fuse.
    clearProjectiles();
    place(SLOT, 28, playerX[1] + 25, playerY[1] + 40, 0, 0, 2, 100);
    // Moved after placing: the trap has to end up 25 pixels from the new position, not the old
    // one.
    playerX[1] += 10;
    const int before = playerHealth[1];
    updateProjectiles();
    EXPECT_EQ(playerHealth[1], before - 80);
    EXPECT_EQ(projectileKind[SLOT], 28);
    EXPECT_EQ(projectileX[SLOT], playerX[1] + 25);
}

TEST_F(Damage, BearTrapOnItsArmingLimitBitesWithoutHoldingOn) {
    speedFactor = 1.2f;   // 30 ms a frame: 3450 / 1.2 comes out as exactly 2875 in float
    // On the limit itself the trap bites but does not hold; one frame later, with the timer at
    // 2874, it does both.
    const int limit = int(3450 / speedFactor);
    // The test means something only if the division leaves no fraction, since otherwise no whole
    // timer value falls exactly on the limit.
    ASSERT_EQ(float(limit), 3450 / speedFactor);
    placeOnPlayer(28, 2, 20, 20, limit);
    hitPlayers(SLOT);
    EXPECT_EQ(playerHealth[1], fullHealthOf(1) - 80);
    EXPECT_EQ(projectileX[SLOT], playerX[1] + 10) << "not held yet";
    projectileTimer[SLOT] = limit - 1;
    hitPlayers(SLOT);
    EXPECT_EQ(playerHealth[1], fullHealthOf(1) - 160);
    EXPECT_EQ(projectileX[SLOT], playerX[1] + 25);
}

TEST_F(Damage, PoweredUpPlayerIsStillHeldByItsOwnTrap) {
    playerPowerTimer[1] = 10;
    // A timer of 100 is long past arming. The jump from 10 to 25 pixels shows the hold, though no
    // health is lost.
    placeOnPlayer(28, 1, 20, 20, 100);
    hitPlayers(SLOT);
    EXPECT_EQ(playerHealth[1], fullHealthOf(1));
    EXPECT_EQ(projectileX[SLOT], playerX[1] + 25);
}

TEST_F(Damage, ContactEffects) {
    placeOnPlayer(9, 2);
    hitPlayers(SLOT);
    // Counts the projectiles in the slots by kind. Contact by kind 9 leaves nine of kind 15
    // behind.
    auto c = kindsIn(1, PROJECTILE_SLOTS);
    EXPECT_EQ(c[15], 9);
    // Without this the first nine would be counted again below.
    clearProjectiles();
    placeOnPlayer(50, 2);
    hitPlayers(SLOT);
    c = kindsIn(1, PROJECTILE_SLOTS);
    EXPECT_EQ(c[15], 9);
    // Kind 50 is still there after the contact.
    EXPECT_EQ(c[50], 1);
}

TEST_F(Damage, SprojojoinggVanishesIntoFireballsAndStillPushes) {
    placeOnPlayer(24, 2);
    projectileVelX[SLOT] = 8;
    EXPECT_TRUE(hitPlayers(SLOT));
    // The projectile is freed by its own hit, yet its velocity of 8 still pushes the player by 4
    // and its harm is still done.
    EXPECT_EQ(projectileKind[SLOT], 0);
    EXPECT_EQ(playerVelX[1], 4);
    EXPECT_EQ(playerHealth[1], fullHealthOf(1) - 150);
    int fireballs = 0;
    // Slots are counted from 1 up to and including PROJECTILE_SLOTS.
    for (int i = 1; i <= PROJECTILE_SLOTS; ++i)
        if (projectileKind[i] == 5) {
            ++fireballs;
            // The fireballs keep the owner of the projectile they came from.
            EXPECT_EQ(projectileOwner[i], 2);
        }
    EXPECT_EQ(fireballs, 3);
}

TEST_F(Damage, HealthOfExactlyZeroKillsNobodyBelowZeroKills) {
    // Exactly what kind 3 takes from another player, so the first hit ends on 0 and the player
    // lives. The second would go below: the player dies, health reads 0 again and player 2 gets
    // the kill.
    playerHealth[1] = 40;
    placeOnPlayer(3, 2);
    hitPlayers(SLOT);
    EXPECT_EQ(playerHealth[1], 0);
    EXPECT_EQ(playerDeathTimer[1], 0);
    hitPlayers(SLOT);
    EXPECT_EQ(playerHealth[1], 0);
    EXPECT_GT(playerDeathTimer[1], 0);
    EXPECT_EQ(playerKills[2], 1);
}

TEST_F(Damage, FreedByTheBoundsStillPushesButDoesNoHarm) {
    // So near the edge that the player's box still holds the touch point when the projectile
    // leaves: it moves from 30 to 26 and touches at 36, 31 pixels into the box.
    playerX[1] = 5;
    playerY[1] = 200;
    place(SLOT, 3, 30, 220, -4, 0, 2);   // leaves through the left edge this frame
    updateProjectiles();
    EXPECT_EQ(projectileKind[SLOT], 0);
    EXPECT_EQ(playerHealth[1], fullHealthOf(1));
    // Half of the -4 still standing in the freed slot.
    EXPECT_EQ(playerVelX[1], -2);
}

TEST_F(Damage, SparklesBloodAndRainTouchNobody) {
    for (int kind : {14, 15, 90, 91}) {
        clearProjectiles();
        playerVelX[1] = 0;
        placeOnPlayer(kind, 2);
        projectileVelX[SLOT] = 0.5;
        updateProjectiles();
        EXPECT_EQ(playerHealth[1], fullHealthOf(1)) << kind;
        const bool vanishes = kind == 90 || kind == 91;   // rain vanishes on a player, harmless
        EXPECT_EQ(projectileKind[SLOT], vanishes ? 0 : kind);
    }
}

// ---- the terrain test
TEST_F(Damage, TerrainTestReadsItsEightPoints) {
    // Offsets from the projectile's position with its fraction dropped: at (100.7, 100.2) the
    // first point is the pixel (115, 115).
    static constexpr int points[8][2] = {{15, 15}, {13, 15}, {18, 15}, {15, 13}, {15, 18}, {15, 16}, {19, 17}, {12, 14}};
    place(SLOT, 2, 100.7, 100.2);
    // The pixels can be read only while the picture is locked.
    lockLevelPicture();
    EXPECT_FALSE(touchesTerrain(SLOT));
    for (const auto& p : points) {
        levelSurface->pixels[(100 + p[1]) * levelSurface->pitch + 100 + p[0]] = GROUND;
        EXPECT_TRUE(touchesTerrain(SLOT)) << p[0] << ", " << p[1];
        // Cleared again, so that each check has a single pixel of ground to find.
        levelSurface->pixels[(100 + p[1]) * levelSurface->pitch + 100 + p[0]] = 0;
    }
    // Ground next to the points is not seen.
    for (const auto& p : {std::pair{14, 14}, {16, 14}, {20, 17}, {11, 14}, {15, 19}}) {
        levelSurface->pixels[(100 + p.second) * levelSurface->pitch + 100 + p.first] = GROUND;
        EXPECT_FALSE(touchesTerrain(SLOT)) << p.first << ", " << p.second;
        levelSurface->pixels[(100 + p.second) * levelSurface->pitch + 100 + p.first] = 0;
    }
    unlockLevelPicture();
}

TEST_F(Damage, OutsideTheLevelIsSolid) {
    // Even the leftmost probe, 12 pixels further right, falls beyond the edge.
    place(SLOT, 2, FIXTURE_W - 10, 100);
    lockLevelPicture();
    EXPECT_TRUE(touchesTerrain(SLOT));
    unlockLevelPicture();
}

// The probes reach 12..19 pixels right of x and 13..18 below y: on an empty level a position is
// clear while every probe is inside, and solid as soon as one of them is one pixel outside.
TEST_F(Damage, TerrainTestAtTheLevelsEdges) {
    struct Case { double x, y; bool solid; };
    static constexpr Case cases[] = {
        {-12, 100, false}, {-12.9, 100, false}, {-13, 100, true},         // left edge
        {100, -13, false}, {100, -13.5, false}, {100, -14, true},         // top
        {1180, 100, false}, {1180.9, 100, false}, {1181, 100, true},      // right: 1200 wide
        {100, 881, false}, {100, 882, true},                              // bottom: 900 high
        {-13, -14, true}, {1181, 882, true}, {-5000, 100, true}, {100, 40000, true},
    };
    // The fraction is dropped towards zero: -12.9 counts as -12 and puts the leftmost probe on
    // column 0, while -13 puts it on -1. On the right 1180 + 19 = 1199 is the last column, and at
    // the bottom 881 + 18 = 899 the last row.
    lockLevelPicture();
    for (const Case& c : cases) {
        place(SLOT, 2, c.x, c.y);
        EXPECT_EQ(touchesTerrain(SLOT), c.solid) << c.x << ", " << c.y;
    }
    unlockLevelPicture();
    place(SLOT, 2, 100, 100);   // with the picture not locked, nothing can be read: solid
    EXPECT_TRUE(touchesTerrain(SLOT));
}

TEST_F(Damage, UpdateLeavesTheLevelUnlockedAfterCraters) {
    // Ground where the projectile arrives after its step to (303, 202), so that it hits and cuts
    // during the update.
    fillLevel(305, 205, 330, 230);
    place(SLOT, 6, 300, 200, 3, 2);
    updateProjectiles();
    EXPECT_EQ(levelSurface->lockCount, 0);
    EXPECT_EQ(pixelAt(levelSurface, 303 + 20, 202 + 20), 0);   // cut although locked for the update
}

// ---- craters
class Craters : public Damage {
protected:
    void SetUp() override {
        Damage::SetUp();
        // Solid ground everywhere, so that any pixel a crater takes away reads 0.
        fillRect(levelSurface, 0, 0, FIXTURE_W, FIXTURE_H, GROUND);
    }
    bool cutAt(int x, int y) { return pixelAt(levelSurface, x, y) == 0; }
};

TEST_F(Craters, StampsByCraterKind) {
    struct Case { int kind; bool medium, large; };
    const Case cases[] = {{1, false, false}, {2, false, false}, {3, true, false}, {5, true, false}, {6, false, true},
                          {8, true, false},  {9, false, false}, {10, false, false}, {16, false, false},
                          {33, false, false}, {46, false, false}};
    for (const Case& c : cases) {
        // Filled anew, since the craters of earlier cases would still be open.
        fillRect(levelSurface, 0, 0, FIXTURE_W, FIXTURE_H, GROUND);
        cutCrater(c.kind, 250.9, 200.9);
        // The small stamp starts at the position itself, fraction dropped, so (250.9, 200.9) cuts
        // from (250, 200). The larger stamps reach further up and left.
        EXPECT_TRUE(cutAt(250, 200) && cutAt(277, 227)) << "small stamp, kind " << c.kind;
        // The large stamp covers this point as well, so either size must open it.
        EXPECT_EQ(cutAt(241, 191), c.medium || c.large) << "medium stamp, kind " << c.kind;
        EXPECT_EQ(cutAt(288, 238), c.large) << "beyond the medium stamp, kind " << c.kind;
        EXPECT_EQ(cutAt(211, 161), c.large) << "large stamp, kind " << c.kind;
        EXPECT_FALSE(cutAt(209, 159)) << "kind " << c.kind;
    }
}

TEST_F(Craters, NoCraterNearTheEdgesOrWithoutACraterKind) {
    struct Case { double x, y; bool cut; };
    // The limits themselves are already too near: x must be above 90 and below the width less 100,
    // y above 90 and below the height less 120. Half a pixel inside is enough.
    const Case cases[] = {{90, 200, false}, {90.5, 200, true}, {FIXTURE_W - 100, 200, false}, {FIXTURE_W - 100.5, 200, true},
                          {200, 90, false}, {200, 90.5, true}, {200, FIXTURE_H - 120, false}, {200, FIXTURE_H - 120.5, true}};
    for (const Case& c : cases) {
        fillRect(levelSurface, 0, 0, FIXTURE_W, FIXTURE_H, GROUND);
        cutCrater(2, c.x, c.y);
        EXPECT_EQ(cutAt(int(c.x) + 5, int(c.y) + 5), c.cut) << c.x << ", " << c.y;
    }
    // Kind 0 cuts nothing. The last case cut far below, so the ground at (205, 205) is still
    // whole.
    cutCrater(0, 200, 200);
    EXPECT_FALSE(cutAt(205, 205));
}

TEST_F(Craters, WallsThatDoNotWearKeepEveryImpactCrater) {
    wallsWear = 0;
    cutCrater(6, 250, 200);
    EXPECT_FALSE(cutAt(255, 205));
    // The fuse crater pays no heed to wallsWear. It also lies around its position, so a point 5
    // pixels up and left is cut.
    cutFuseCrater(250, 200);
    EXPECT_TRUE(cutAt(245, 195));
}

TEST_F(Craters, TheSheetsWhiteLeavesTheLevelAlone) {
    for (int cell = 1; cell <= 3; ++cell)   // a white hole in every small stamp
        fillRect(craterSheet, spriteCell[cell].left + 10, spriteCell[cell].top + 10, spriteCell[cell].left + 20,
                 spriteCell[cell].top + 20, SHEET_WHITE);
    cutCrater(2, 250, 200);
    EXPECT_TRUE(cutAt(255, 205));
    // 15 pixels into the stamp on both axes, inside the white square from 10 to 20; the point at 5
    // is outside it and is cut.
    EXPECT_FALSE(cutAt(265, 215));
}

TEST_F(Craters, FuseCraterOnlyAboveTheBottomRows) {
    cutFuseCrater(250, FIXTURE_H - 70);
    EXPECT_FALSE(cutAt(250, FIXTURE_H - 70));
    // Half a pixel above the limit is enough. The stamp begins 10 pixels up and left of the
    // position, hence the open corner at 240 and the ground left at 239.
    cutFuseCrater(250.5, FIXTURE_H - 70.5);
    EXPECT_TRUE(cutAt(250, FIXTURE_H - 70));
    EXPECT_TRUE(cutAt(240, FIXTURE_H - 80));
    EXPECT_FALSE(cutAt(239, FIXTURE_H - 81));
}

}  // namespace
