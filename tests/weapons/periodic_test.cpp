// The periodic update: power-ups, rain, animation, item placement, projectile frames and trails.
#include "../support/match_fixture.h"

namespace {

// Calls periodicUpdate on prepared global state and checks what one or more calls change: power-up
// timers, rain, player animation, new items, and projectile frames and trails. Projectiles are not
// moved by this update, so the tests can read them where they were created; only the low-level
// rain test also calls updateProjectiles. Chance decides where rain and items appear, so those
// tests check ranges, or counts over many updates. The fixed random seed makes each run
// repeatable, and the high item amount keeps stray items rare in tests that are about something
// else.
class Periodic : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        itemAmount = 4;
        seedRandom(99);
    }
};

TEST_F(Periodic, PowerUpsRunOut) {
    playerPowerTimer[1] = 2;
    playerPowerTimer[2] = 0;
    periodicUpdate();
    EXPECT_EQ(playerPowerTimer[1], 1);
    // A timer that has already run out stays at 0 and does not go negative.
    EXPECT_EQ(playerPowerTimer[2], 0);
}

TEST_F(Periodic, RainOnLevelsOneAndTwoOnly) {
    struct Case { int level, enabled, kind, drops; };
    // Each update adds 24 drops, of kind 90 on level 1 and kind 91 on level 2. Level 3 stays dry
    // even with rain enabled, and so do the first two when it is off.
    const Case cases[] = {{1, 1, 90, 24}, {2, 1, 91, 24}, {3, 1, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}};
    for (const Case& c : cases) {
        clearProjectiles();
        levelNumber = uint8_t(c.level);
        rainEnabled = c.enabled;
        periodicUpdate();
        const auto kinds = kindsIn(1, PROJECTILE_SLOTS);
        EXPECT_EQ(liveProjectiles(), c.drops) << "level " << c.level << " rain " << c.enabled;
        // Without rain the map has no entry to look up, and at() would throw.
        if (c.drops) {
            EXPECT_EQ(kinds.at(c.kind), c.drops) << "level " << c.level;
        }
    }
}

TEST_F(Periodic, RainIsPlacedByTheLevelsWidth) {
    rainEnabled = 1;
    levelNumber = 1;
    for (int n = 0; n < 20; ++n) periodicUpdate();
    double lowest = 0;
    for (int i = 1; i <= PROJECTILE_SLOTS; ++i) {
        if (projectileKind[i] != 90) continue;
        EXPECT_GE(projectileX[i], 25);
        EXPECT_LT(projectileX[i], FIXTURE_W - 25);
        EXPECT_GE(projectileY[i], 25);
        // The height range depends on the width of the level and not on its height, so drops can
        // start far down.
        EXPECT_LT(projectileY[i], FIXTURE_W - 450 + 25);
        EXPECT_EQ(projectileVelX[i], 0);
        EXPECT_GT(projectileVelY[i], 0);
        lowest = std::max(lowest, projectileY[i]);
    }
    // At least one of the many drops has to start well below the top edge; otherwise the range
    // checks above would also pass with the rain bunched at the top.
    EXPECT_GT(lowest, 100);
}

TEST_F(Periodic, RainThatStartsBelowTheLevelIsFreedAtOnce) {
    // A wide, low level: many drops start below it, and the next projectile update frees them.
    releaseSurface(levelSurface);
    // The level size is kept apart from the surface, so both numbers must be changed together with
    // it. At a width of 1200 drops start as low as 1200 - 450 + 25 = 775, while the level ends at
    // 300.
    levelSurface = createSurface(1200, 300);
    levelWidth = 1200;
    levelHeight = 300;
    rainEnabled = 1;
    levelNumber = 2;
    periodicUpdate();
    int below = 0;
    for (int i = 1; i <= PROJECTILE_SLOTS; ++i) below += projectileKind[i] == 91 && projectileY[i] > 300;
    EXPECT_GT(below, 0);
    updateProjectiles();
    for (int i = 1; i <= PROJECTILE_SLOTS; ++i)
        if (projectileKind[i] != 0) {
            // What survives the update lies at least 40 pixels above the bottom edge, so the drops
            // that started below it are gone.
            EXPECT_LE(projectileY[i], 300 - 40);
        }
}

TEST_F(Periodic, FiringAnimationShowsFourColumnsThenEnds) {
    playerFirePose[1] = 1;
    playerAnimFrame[1] = 0;
    playerAnimHold[1] = 1;
    playerStepX[1] = playerX[1];   // no walking step when the firing ends
    const int expected[] = {0, 1, 2, 3, 0};   // the hold first, then one column per update
    for (int step = 0; step < 5; ++step) {
        periodicUpdate();
        EXPECT_EQ(playerAnimFrame[1], expected[step]) << step;
    }
    EXPECT_EQ(playerFirePose[1], 0);
}

TEST_F(Periodic, WalkingStepsAfterMoreThanFifteenPixelsOnlyOncePerUpdate) {
    playerFirePose[1] = 0;
    playerAnimFrame[1] = 0;
    playerStepDirection[1] = 1;
    playerStepX[1] = 100;
    // The distance is 15.9, but only whole pixels count, and 15 is not more than 15.
    playerX[1] = 115.9;
    periodicUpdate();
    EXPECT_EQ(playerAnimFrame[1], 0) << "fifteen pixels are not enough";
    // The walk runs up to column 3 and back down to 0 before it turns again, so it swings to and
    // fro and does not jump from 3 to 0.
    const int expected[] = {1, 2, 3, 2, 1, 0, 1};
    for (int step = 0; step < 7; ++step) {
        playerX[1] += 100;   // however fast: one step
        periodicUpdate();
        EXPECT_EQ(playerAnimFrame[1], expected[step]) << step;
    }
    // A step also moves the reference point to the player's position. If it stayed behind, this
    // update would still see a long distance and step again.
    periodicUpdate();
    EXPECT_EQ(playerAnimFrame[1], 1) << "standing still keeps the frame";
}

TEST_F(Periodic, FiringFreezesTheWalk) {
    playerFirePose[1] = 1;
    playerAnimHold[1] = 5;
    playerAnimFrame[1] = 2;
    playerStepX[1] = 0;
    playerX[1] = 300;
    periodicUpdate();
    EXPECT_EQ(playerAnimFrame[1], 2);
    // The 300 pixels walked are not used up while firing: the reference point stays at 0 along
    // with the frame.
    EXPECT_EQ(playerStepX[1], 0);
}

static int itemsPlaced(int updates) {
    int placed = 0;
    for (int n = 0; n < updates; ++n) {
        // Clearing before each update keeps the slots free, so a full list can never hold back an
        // item, and each item is counted only in the update that placed it.
        clearItems();
        periodicUpdate();
        for (int i = 1; i <= ITEM_SLOTS; ++i) placed += itemKind[i] != 0;
    }
    return placed;
}

TEST_F(Periodic, ItemPlacementOddsFollowTheItemAmount) {
    for (int amount = 1; amount <= 4; ++amount) {
        itemAmount = amount;
        // The number of updates grows with the amount, so the expected count stays the same: 2400
        // / 12 = 200 for amount 1 and 9600 / 48 = 200 for amount 4. Chance moves such a count by
        // about 14 either way, so the limits of 150 and 250 leave ample room.
        const int updates = 2400 * amount;
        const int placed = itemsPlaced(updates);   // expected updates / (12 * amount) = 200
        EXPECT_GT(placed, 150) << "amount " << amount;
        EXPECT_LT(placed, 250) << "amount " << amount;
    }
}

TEST_F(Periodic, AnItemAmountOfZeroPlacesAsOne) {
    itemAmount = 0;
    // Uses the same number of updates and the same limits as amount 1, because 0 must give the
    // same odds.
    const int placed = itemsPlaced(2400);
    EXPECT_GT(placed, 150);
    EXPECT_LT(placed, 250);
}

TEST_F(Periodic, PlacedItemsAndWhere) {
    itemAmount = 1;
    // Nothing is cleared here, so items pile up over the run. At odds of 1 in 12, 600 updates give
    // about 50 of them.
    for (int n = 0; n < 600; ++n) periodicUpdate();
    int placed = 0;
    for (int i = 1; i <= ITEM_SLOTS; ++i) {
        if (itemKind[i] == 0) continue;
        ++placed;
        const int t = itemKind[i];
        EXPECT_TRUE((t >= 1 && t <= 4) || ((t / 10 == 1 || t / 10 == 2) && t % 10 >= 1 && t % 10 <= 6)) << t;
        EXPECT_GE(itemX[i], 15);
        EXPECT_LT(itemX[i], FIXTURE_W - 105);
        EXPECT_EQ(itemVelY[i], 0);
    }
    EXPECT_GT(placed, 20);
}

TEST_F(Periodic, NoItemInSolidGroundOneBlackPointIsEnough) {
    itemAmount = 1;
    fillRect(levelSurface, 0, 0, FIXTURE_W, FIXTURE_H, GROUND);
    // About 1200 / 12 = 100 placements come due in this time, and each must be given up because no
    // air is found.
    EXPECT_EQ(itemsPlaced(1200), 0);
    // A column of air one pixel wide: now and then one of the ten points falls into it.
    fillRect(levelSurface, 300, 0, 301, FIXTURE_H, 0);
    EXPECT_GT(itemsPlaced(4000), 0);
}

TEST_F(Periodic, ProjectileFramesCycleAndEffectsEndAtFive) {
    place(1, 2, 300, 300, 0, 0, 1, 0, 3);     // cycles 1, 2, 3
    place(2, 15, 300, 300, 0, 0, 0, 0, 3);    // does not cycle
    place(3, 106, 300, 300, 0, 0, 0, 0, 3);   // an effect: two more updates
    place(4, 20, 300, 300, 0, 0, 0, 0, 2);    // does not cycle
    periodicUpdate();
    EXPECT_EQ(projectileFrame[1], 1);
    EXPECT_EQ(projectileFrame[2], 3);
    EXPECT_EQ(projectileFrame[3], 4);
    EXPECT_EQ(projectileFrame[4], 2);
    EXPECT_EQ(projectileKind[3], 106);
    // The effect goes from frame 3 to 4 and is freed on reaching 5, while kind 2 has wrapped from
    // 3 to 1 and now shows 2.
    periodicUpdate();
    EXPECT_EQ(projectileKind[3], 0);
    EXPECT_EQ(projectileFrame[1], 2);
}

TEST_F(Periodic, Trails) {
    // Some kinds leave a trail only at certain moments: kind 4 does at timer 0 but not at 5, and
    // kind 15 does at frame 5 but not at 4. Where otherSpawned is 0 only one kind can appear,
    // since empty slots are skipped before the comparison.
    struct Case { int kind, timer, frame, owner; int spawned, otherSpawned, count, childOwner; };
    const Case cases[] = {
        {4, 0, 1, 2, 19, 21, 9, 2},  {4, 5, 1, 2, 0, 0, 0, 0},       {34, 9, 1, 2, 16, 0, 1, 2},
        {33, 9, 1, 2, 3, 5, 1, 2},   {51, 9, 1, 2, 107, 0, 2, 2},    {27, 9, 1, 2, 101, 0, 1, 2},
        {54, 9, 1, 2, 108, 0, 1, 2}, {15, 0, 5, 0, 15, 0, 1, 0},     {15, 0, 4, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " timer " + std::to_string(c.timer));
        clearProjectiles();
        // The parent takes the last slot so that its trail lands in lower ones, and the counting
        // loop stops before the parent.
        place(PROJECTILE_SLOTS, c.kind, 300, 250, 0, 0, c.owner, c.timer, c.frame);
        periodicUpdate();
        int children = 0;
        for (int i = 1; i < PROJECTILE_SLOTS; ++i) {
            if (projectileKind[i] == 0) continue;
            ++children;
            EXPECT_TRUE(projectileKind[i] == c.spawned || projectileKind[i] == c.otherSpawned);
            EXPECT_EQ(projectileOwner[i], c.childOwner);
            EXPECT_EQ(projectileX[i], 300);
        }
        EXPECT_EQ(children, c.count);
    }
}

TEST_F(Periodic, DrippingBloodFallsStraightDown) {
    place(PROJECTILE_SLOTS, 15, 300, 250, 0, 0, 0, 0, 5);
    periodicUpdate();
    ASSERT_EQ(projectileKind[1], 15);
    // The new drop starts one frame further than its parent.
    EXPECT_EQ(projectileFrame[1], 6);
    EXPECT_EQ(projectileVelX[1], 0);
    EXPECT_EQ(projectileVelY[1], 2 * speedFactor);
}

}  // namespace
