// The projectile pool and the five spawn modes.
#include "../support/match_fixture.h"
#include <cmath>
#include <vector>

// Checks how spawnProjectile fills the pool: which slot it takes, and what speed, frame, owner and
// timer the new projectile gets. A kind of 0 marks a slot as free, and slots run from 1 to 499.
// Most launches are random, so a test either checks bounds over many spawns or seeds the
// generator, repeats the draws itself and seeds it again. That makes the order and number of draws
// part of what is checked. Many tests free slot 1 after a spawn so that the next one lands there
// again.
class PoolTest : public MatchFixture {};

TEST_F(PoolTest, TakesTheLowestFreeSlotAndReusesAFreedOne) {
    spawnProjectile(SPAWN_SCATTER, 300, 300, 13, 0);
    spawnProjectile(SPAWN_SCATTER, 300, 300, 13, 0);
    spawnProjectile(SPAWN_SCATTER, 300, 300, 13, 0);
    EXPECT_EQ(projectileKind[1], 13);
    EXPECT_EQ(projectileKind[3], 13);
    // Slot 2 is now a gap below the next unused slot, 4, and the new spawn must go into the gap.
    projectileKind[2] = 0;
    spawnProjectile(SPAWN_SCATTER, 10, 20, 11, 0);
    EXPECT_EQ(projectileKind[2], 11);
    EXPECT_EQ(projectileX[2], 10);
    EXPECT_EQ(projectileY[2], 20);
    EXPECT_EQ(projectileFrame[2], 1);
    EXPECT_EQ(projectileKind[4], 0);
}

TEST_F(PoolTest, AFullPoolDropsTheSpawn) {
    fillPool(2);
    spawnProjectile(SPAWN_SCATTER, 1, 1, 13, 0);
    EXPECT_EQ(liveProjectiles(13), 0);
    EXPECT_EQ(liveProjectiles(2), 499);
    // An untouched position shows that the dropped spawn did not overwrite a live projectile.
    EXPECT_EQ(projectileX[77], 500);
}

TEST_F(PoolTest, ScatterSpeedsStayInsideTheirRangeTimesTheKindFactor) {
    // Mode 0: speeds 0..89 per axis with an upward bias of 25; mode 2 halves; mode 4 uses 70..88.
    speedFactor = 1.0f;
    // The three groups fill the pool exactly, 200 + 200 + 99 = 499, so each mode has its own range
    // of slots for the loops below.
    for (int i = 0; i < 200; ++i) spawnProjectile(SPAWN_SCATTER, 0, 0, 13, 0);
    for (int i = 0; i < 200; ++i) spawnProjectile(SPAWN_DRIFT, 0, 0, 13, 0);
    for (int i = 0; i < 99; ++i) spawnProjectile(SPAWN_BURST, 0, 0, 13, 0);
    // A burst is scaled by gameSpeedScale * 0.15 where the other modes here use the kind's launch
    // factor.
    const double f = kindLaunchSpeed[13], g = gameSpeedScale * 0.15;
    for (int i = 1; i <= 200; ++i) {
        EXPECT_LE(std::abs(projectileVelX[i]), 89 * f + 1e-9);
        // Down is positive, so taking off 25 makes the range lopsided: at most 64 downward but up
        // to 114 upward, before scaling.
        EXPECT_LE(projectileVelY[i], (89 - 25) * f + 1e-9);
        EXPECT_GE(projectileVelY[i], (-89 - 25) * f - 1e-9);
    }
    for (int i = 201; i <= 400; ++i) EXPECT_LE(std::abs(projectileVelX[i]), 89 * f / 2 + 1e-9);
    for (int i = 401; i <= 499; ++i) {
        // s1 and s2 differ, so only the bounds of each axis can be checked
        EXPECT_LE(std::abs(projectileVelX[i]), 88 * g + 1e-9);
        EXPECT_LE(projectileVelY[i], (88 - 25) * g + 1e-9);
        EXPECT_GE(projectileVelY[i], (-88 - 25) * g - 1e-9);
    }
}

TEST_F(PoolTest, CarryAddsEightTimesTheParentsVelocity) {
    projectileKind[1] = 1;
    projectileVelX[1] = 100;
    projectileVelY[1] = -50;
    // The parent is passed through this global, not as an argument. Its slot holds a live kind, so
    // the spawns begin at slot 2.
    spawningProjectile = 1;
    for (int i = 0; i < 50; ++i) spawnProjectile(SPAWN_CARRY, 0, 0, 18, 0);
    const double f = kindLaunchSpeed[18];
    for (int i = 2; i <= 51; ++i) {
        EXPECT_GT(projectileVelX[i], (800 - 89) * f - 1e-9);
        // Eight times 100 is 800, and the random part adds or takes off up to 89. On y it is -400,
        // plus 89, less 25.
        EXPECT_LT(projectileVelX[i], (800 + 89) * f + 1e-9);
        EXPECT_LT(projectileVelY[i], (-400 + 89 - 25) * f + 1e-9);
    }
}

// The draws of one launch, in order: the direction, then the speed of x, then the speed of y.
struct Launch { double a; int s1, s2; };
// The draws are separate statements because their order has to match the spawn's. The direction
// runs from 1 to 358 degrees, and the whole-number division turns a range of 900 into speeds of 0
// to 89.
static Launch drawLaunch(int speedBase, int speedRange) {
    Launch l;
    l.a = (1 + randomInt(358)) * degreesToRadians;
    l.s1 = (speedBase + randomInt(speedRange)) / 10;
    l.s2 = (speedBase + randomInt(speedRange)) / 10;
    return l;
}

TEST_F(PoolTest, ALaunchDrawsItsDirectionThenEachAxissSpeed) {
    speedFactor = 0.5f;
    seedRandom(77);
    // Both launches are drawn in a row, so the second matches only if the first spawn takes
    // exactly three numbers from the generator.
    const Launch scatter = drawLaunch(0, 900), burst = drawLaunch(700, 190);
    seedRandom(77);
    spawnProjectile(SPAWN_SCATTER, 0, 0, 13, 0);
    spawnProjectile(SPAWN_BURST, 0, 0, 13, 0);
    const double f = kindLaunchSpeed[13], g = gameSpeedScale * 0.15;
    EXPECT_DOUBLE_EQ(projectileVelX[1], std::sin(scatter.a) * scatter.s1 * 0.5 * f);
    EXPECT_DOUBLE_EQ(projectileVelY[1], (std::cos(scatter.a) * scatter.s2 - 25) * 0.5 * f);
    EXPECT_DOUBLE_EQ(projectileVelX[2], std::sin(burst.a) * burst.s1 * 0.5 * g);
    EXPECT_DOUBLE_EQ(projectileVelY[2], (std::cos(burst.a) * burst.s2 - 25) * 0.5 * g);
}

TEST_F(PoolTest, ASpreadShotAddsARandomLaunchBeforeTheKindFactor) {
    playerX[1] = 400;
    playerY[1] = 300;
    playerVelX[1] = playerVelY[1] = 0;
    aimMarkerX[1] = 520;
    aimMarkerY[1] = 320;
    speedFactor = 1.0f;
    seedRandom(5);
    const Launch spread = drawLaunch(0, 400);
    seedRandom(5);
    spawnProjectile(SPAWN_FIRE, 0, 0, 22, 1);      // "Päivänselvyydet" always spreads
    const double f = kindLaunchSpeed[22];
    // The aim is measured from (425, 330), which is the player's point plus 25 and 30, so the
    // marker gives 95 and -10. The random part, with speeds of 0 to 39, is added before the kind
    // factor scales the sum.
    EXPECT_DOUBLE_EQ(projectileVelX[1], ((520 - 425) + std::sin(spread.a) * spread.s1) * f);
    EXPECT_DOUBLE_EQ(projectileVelY[1], ((320 - 330) + std::cos(spread.a) * spread.s2 - 25) * f);
}

TEST_F(PoolTest, KindsWithoutALaunchFactorStartMotionless) {
    spawnProjectile(SPAWN_DRIFT, 50, 60, 101, 0);
    spawnProjectile(SPAWN_SCATTER, 50, 60, 103, 1);
    // The factor of 0 is applied to the whole sum, so it cancels the upward 25 as well as the
    // random speed.
    EXPECT_EQ(projectileVelX[1], 0);
    EXPECT_EQ(projectileVelY[1], 0);
    EXPECT_EQ(projectileVelY[2], 0);
}

TEST_F(PoolTest, AShotLeavesTheWeaponTowardTheAimMarkerCarryingThePlayersSpeed) {
    playerX[1] = 400;
    playerY[1] = 300;
    playerVelX[1] = 3;
    playerVelY[1] = -2;
    playerAimAngle[1] = 90;
    playerFacing[1] = 2;
    aimMarkerX[1] = 520;
    aimMarkerY[1] = 320;
    speedFactor = 0.5f;
    spawnProjectile(SPAWN_FIRE, 0, 0, 2, 1);     // "Räjähtävä kivi": no spread
    const double s = std::sin(90 * degreesToRadians), c = std::cos(90 * degreesToRadians);
    // The shot starts 34 pixels along the aim from a centre at (420, 320). The position passed to
    // the spawn is 0, 0 and plays no part when firing.
    EXPECT_DOUBLE_EQ(projectileX[1], 400 + 20 + 34 * s);
    EXPECT_DOUBLE_EQ(projectileY[1], 300 + 20 + 34 * c);
    // The player's speed is added after scaling, so it is not multiplied by the speed factor a
    // second time.
    EXPECT_DOUBLE_EQ(projectileVelX[1], (520 - 425) * 0.5 * kindLaunchSpeed[2] + 3);
    EXPECT_DOUBLE_EQ(projectileVelY[1], (320 - 330) * 0.5 * kindLaunchSpeed[2] - 2);
    EXPECT_EQ(projectileOwner[1], 1);
    playerFacing[1] = 1;
    spawnProjectile(SPAWN_FIRE, 0, 0, 2, 1);
    // Facing 1 mirrors the x offset, so the shot starts to the left of the centre.
    EXPECT_DOUBLE_EQ(projectileX[2], 400 + 20 - 34 * s);
}

TEST_F(PoolTest, PatusGunsFlyAsTheirBullets) {
    playerCharacter[1] = 4;
    playerCharacter[2] = 3;
    // Fired by character 4, kinds 35 to 39 become the kind 6 higher, while 40 stays as it is.
    const int8_t expected[][2] = {{35, 41}, {36, 42}, {37, 43}, {38, 44}, {39, 45}, {40, 40}};
    int slot = 1;
    for (const auto& row : expected) {
        spawnProjectile(SPAWN_FIRE, 0, 0, row[0], 1);
        EXPECT_EQ(projectileKind[slot++], row[1]) << "kind " << int(row[0]);
    }
    spawnProjectile(SPAWN_FIRE, 0, 0, 37, 2);     // not character 4: kind stays
    EXPECT_EQ(projectileKind[slot], 37);
}

TEST_F(PoolTest, OwnerHundredMakesAFallingDropOfBloodOnly) {
    speedFactor = 1.5f;
    spawnProjectile(SPAWN_DRIFT, 123, 234, 15, OWNER_DRIP);
    EXPECT_EQ(projectileKind[1], 15);
    EXPECT_EQ(projectileFrame[1], 6);
    EXPECT_EQ(projectileOwner[1], 0);
    EXPECT_EQ(projectileVelX[1], 0);
    // The drop falls at 2 pixels a reference frame, so 2 * 1.5 = 3. The special owner is a signal
    // to the spawn and is stored as 0.
    EXPECT_DOUBLE_EQ(projectileVelY[1], 3.0);
    EXPECT_EQ(projectileX[1], 123);
    EXPECT_EQ(projectileY[1], 234);
    // With this owner a kind other than blood takes no slot, so the count stays at 1.
    spawnProjectile(SPAWN_SCATTER, 123, 234, 2, OWNER_DRIP);
    EXPECT_EQ(liveProjectiles(), 1);
}

TEST_F(PoolTest, OwnedBloodDripsAndUnownedBloodTakesAnyFirstFrames) {
    spawnProjectile(SPAWN_SCATTER, 0, 0, 15, 3);
    EXPECT_EQ(projectileFrame[1], 5);
    for (int i = 0; i < 60; ++i) spawnProjectile(SPAWN_SCATTER, 0, 0, 15, 0);
    for (int i = 2; i <= 61; ++i) {
        EXPECT_GE(projectileFrame[i], 1);
        EXPECT_LE(projectileFrame[i], 5);
    }
}

TEST_F(PoolTest, RainFallsStraightDownFasterForBiggerDrops) {
    speedFactor = 0.5f;
    spawnProjectile(SPAWN_DRIFT, 100, 100, 90, 0);
    spawnProjectile(SPAWN_DRIFT, 100, 100, 91, 0);
    EXPECT_EQ(projectileVelX[1], 0);
    // The frame is picked at random, so it is read back to work out the speed. On frame 1, kind 90
    // falls at (2 + 1) * 0.5 = 1.5.
    EXPECT_DOUBLE_EQ(projectileVelY[1], (2 + projectileFrame[1]) * 0.5);
    EXPECT_DOUBLE_EQ(projectileVelY[2], (3 + projectileFrame[2]) * 0.5);
}

struct FuseCase { int8_t kind; int frames; };
TEST_F(PoolTest, FixedFusesAreReferenceFramesOverTheSpeedFactor) {
    const FuseCase cases[] = {{1, 10}, {4, 10}, {8, 24}, {9, 25}, {10, 15}, {22, 70}, {23, 470}, {25, 4000},
                              {26, 30}, {28, 3530}, {29, 30}, {30, 30}, {32, 2}, {33, 15}, {34, 460}, {40, 50},
                              {50, 140}, {51, 150}, {53, 15}};
    for (float factor : {1.0f, 2.0f, 0.4f}) {
        clearProjectiles();
        speedFactor = factor;
        for (const FuseCase& c : cases) {
            spawnProjectile(SPAWN_SCATTER, 100, 100, c.kind, 1);
            // The division has to be in float to cut at the same place as the spawn. 10 / 0.4
            // rounds to 25 in float, but in double it is 24.9999996 and would be cut to 24.
            EXPECT_EQ(projectileTimer[1], int(float(c.frames) / factor)) << int(c.kind) << " at " << factor;
            projectileKind[1] = 0;
        }
    }
}

TEST_F(PoolTest, RandomFusesStayInTheirRange) {
    struct Range { int8_t kind; int low, high; };
    // Kind 46, for one, is 6 plus a draw of 0 to 19, which gives 6 to 25.
    for (const Range& r : {Range{3, 15, 39}, Range{5, 4, 24}, Range{17, 30, 59}, Range{54, 150, 269}, Range{46, 6, 25}}) {
        for (int i = 0; i < 40; ++i) {
            spawnProjectile(SPAWN_SCATTER, 100, 100, r.kind, 0);
            EXPECT_GE(projectileTimer[1], r.low);
            EXPECT_LE(projectileTimer[1], r.high);
            projectileKind[1] = 0;
        }
    }
}

// Kind 46 adds its random frames to 6 / speedFactor in float before cutting the fraction: at a
// factor where 6 / speedFactor is 255.99998, any random part of 1 or more lifts the sum to r + 256.
TEST_F(PoolTest, TheRandomPartOfKind46IsAddedBeforeTruncating) {
    speedFactor = 0.0234375019f;
    // If the quotient reached 256, adding before or after the cut would give the same timer and
    // the test would prove nothing.
    ASSERT_LT(6 / speedFactor, 256.0f);
    for (int round = 0; round < 20; ++round) {
        seedRandom(100 + round);
        // Draws three numbers to step past those of the launch. The bound of 2 is arbitrary, which
        // relies on randomInt moving the generator on equally for any bound.
        for (int draw = 0; draw < 3; ++draw) randomInt(2);    // the scatter's direction and speeds
        const int r = randomInt(20);
        seedRandom(100 + round);
        spawnProjectile(SPAWN_SCATTER, 100, 100, 46, 0);
        EXPECT_EQ(projectileTimer[1], r == 0 ? 255 : r + 256) << "random part " << r;
        projectileKind[1] = 0;
    }
}

TEST_F(PoolTest, TheBlackHoleOfANukeLivesAFixedTime) {
    playerCharacter[1] = 1;
    playerCharacter[2] = 5;
    speedFactor = 2.0f;
    spawnProjectile(SPAWN_SCATTER, 100, 100, 52, 1);
    spawnProjectile(SPAWN_SCATTER, 100, 100, 52, 2);
    spawnProjectile(SPAWN_SCATTER, 100, 100, 24, 0);
    spawnProjectile(SPAWN_SCATTER, 100, 100, 24, 2);
    // The time depends on the owner's character: 100 for character 1 and 300 for character 5. Kind
    // 24 also has its own value for owner 0, who is no player.
    EXPECT_EQ(projectileTimer[1], 100);
    EXPECT_EQ(projectileTimer[2], 300);
    EXPECT_EQ(projectileTimer[3], 250);
    EXPECT_EQ(projectileTimer[4], 1000);
}

TEST_F(PoolTest, FlamesAlwaysLeapUpward) {
    for (int i = 0; i < 50; ++i) spawnProjectile(SPAWN_BURST, 100, 100, 108, 0);
    // Down is positive, so the bound lets a flame sink by at most 2 pixels a reference frame, far
    // below what a burst can otherwise give.
    for (int i = 1; i <= 50; ++i) EXPECT_LE(projectileVelY[i], 2 * speedFactor);
}

TEST_F(PoolTest, ASpawnClearsTheTimerOfTheSlotItTakes) {
    projectileTimer[1] = 999;
    spawnProjectile(SPAWN_SCATTER, 0, 0, 13, 0);
    // Kind 13 sets no fuse of its own, so without the clearing it would inherit the 999 left by
    // the slot's last user.
    EXPECT_EQ(projectileTimer[1], 0);
}

// Adds the sound effects to the pool tests. If the effects did not load, the fatal check in SetUp
// keeps the test body from running with null effects.
class PoolSoundTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        startSound();
        ASSERT_NE(SINKO, nullptr);
    }
};

TEST_F(PoolSoundTest, PatusGrenadeLauncherSoundsLikeARocket) {
    playerCharacter[1] = 4;
    spawnProjectile(SPAWN_FIRE, 0, 0, 37, 1);
    EXPECT_TRUE(effectPlaying(SINKO));
    // Has to be checked before the next spawn, because kind 35 starts this very effect.
    EXPECT_FALSE(effectPlaying(PISTOOLI));
    spawnProjectile(SPAWN_FIRE, 0, 0, 35, 1);
    EXPECT_TRUE(effectPlaying(PISTOOLI));
    spawnProjectile(SPAWN_FIRE, 0, 0, 38, 1);
    EXPECT_TRUE(effectPlaying(RAJAH2));
}

TEST_F(PoolSoundTest, AFullPoolStillSounds) {
    // No slot is free, so the effects below come from spawns that add no projectile: the sound
    // does not depend on finding a slot.
    fillPool(2);
    spawnProjectile(SPAWN_SCATTER, 0, 0, 22, 0);
    EXPECT_TRUE(effectPlaying(PAIVAS));
    spawnProjectile(SPAWN_SCATTER, 0, 0, 4, 0);
    EXPECT_TRUE(effectPlaying(KIMPTATTI));
}

TEST_F(PoolSoundTest, TheLumpCutsTheApplesSoundShort) {
    spawnProjectile(SPAWN_SCATTER, 0, 0, 48, 0);
    EXPECT_TRUE(effectPlaying(OMPPU));
    spawnProjectile(SPAWN_SCATTER, 0, 0, 49, 0);
    // The second spawn stops the first effect as well as starting its own.
    EXPECT_FALSE(effectPlaying(OMPPU));
    EXPECT_TRUE(effectPlaying(PAIVAS));
}

// The walk over live slots finds each live slot once, in order, wherever it stands among the
// words of eight kinds the walk looks at: at a word's first or last kind, at the pool's ends,
// beside its neighbours.
TEST_F(PoolTest, TheWalkOverLiveSlotsFindsEveryLiveSlotInOrder) {
    std::vector<std::vector<int>> cases = {
        {}, {1}, {8}, {9}, {16, 17}, {2, 3, 4}, {491}, {492}, {498}, {499}, {1, 499},
        {491, 492, 493, 494, 495, 496, 497, 498, 499}, {100, 250, 251, 400}, {},
    };
    // Fills the last, still empty list with all 499 slots. The empty list at the front stays as
    // the case of an empty pool.
    for (int slot = 1; slot <= 499; ++slot) cases.back().push_back(slot);   // the full pool
    for (const std::vector<int>& live : cases) {
        clearProjectiles();
        for (int slot : live) projectileKind[slot] = int8_t(slot % 2 ? 13 : -3);   // a kind below zero is live too
        std::vector<int> walked;
        // Starts the next search at slot + 1, since a search from a live slot would return that
        // slot again and the loop would not end.
        for (int slot = nextLiveSlot(1); slot <= PROJECTILE_SLOTS; slot = nextLiveSlot(slot + 1)) walked.push_back(slot);
        EXPECT_EQ(walked, live);
        // A search past the end returns 500, one more than the last slot, which is what ends the
        // loop.
        EXPECT_EQ(nextLiveSlot(500), 500);
    }
}

// Spawns in a row that each start looking where the one before ended take the same slots, with
// the same values, as spawns that each look from the first slot: also when a spawn leaves its slot
// free (no kind, or a drip of something other than blood), and once the pool is full.
TEST_F(PoolTest, SpawnsInARowFillTheSameSlotsAsOneAtATime) {
    struct Spawn { int8_t kind, owner; };
    static constexpr Spawn spawns[] = {{13, 0}, {0, 0}, {13, 0}, {15, 100}, {5, 100}, {12, 2}, {13, 0}, {18, 0}, {13, 0}};
    auto run = [](bool inARow, std::vector<int>& starts) {
        fillPool(2);
        for (int slot : {3, 4, 200, 499}) projectileKind[slot] = 0;
        // The same seed for both ways means that a spawn using a different number of draws would
        // show up in the speeds and frames of those after it.
        seedRandom(5);
        int firstFree = 1;
        for (const Spawn& s : spawns) {
            // The result is where the next search may start: one past the slot taken, or the same
            // slot if the spawn left it free.
            if (inARow) firstFree = spawnProjectileFrom(firstFree, SPAWN_SCATTER, 300, 300, s.kind, s.owner);
            else spawnProjectile(SPAWN_SCATTER, 300, 300, s.kind, s.owner);
            starts.push_back(firstFree);
        }
        std::vector<double> pool;
        // The whole state of each slot goes into one list, so a single comparison also catches a
        // write to a slot that should have been left alone.
        for (int i = 1; i <= PROJECTILE_SLOTS; ++i)
            pool.insert(pool.end(), {double(projectileKind[i]), projectileX[i], projectileY[i], projectileVelX[i],
                                     projectileVelY[i], double(projectileFrame[i]), double(projectileOwner[i]),
                                     double(projectileTimer[i])});
        return pool;
    };
    std::vector<int> inARowStarts, unused;
    // The two calls may run in either order. Each one refills the pool and seeds the generator
    // first, so neither depends on the other.
    EXPECT_EQ(run(true, inARowStarts), run(false, unused));
    // 13 in 3; no kind leaves 4 free; 13 in 4; a drip of blood (15) in 200; a drip of 5 leaves 499
    // free; 12 in 499; then the pool is full.
    EXPECT_EQ(inARowStarts, (std::vector<int>{4, 4, 5, 201, 499, 500, 500, 500, 500}));
    EXPECT_EQ(projectileKind[200], 15);
    EXPECT_EQ(projectileKind[499], 12);
}
