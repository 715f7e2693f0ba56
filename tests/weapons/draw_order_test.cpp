// The order in which the weapons draw their random numbers, replayed on a reseeded generator, and
// the finer points of steering, bouncing and the step order that the other tests leave open.
#include "../support/match_fixture.h"
#include "weapons/item_types.h"
#include <cmath>

namespace {

constexpr uint32_t SEED = 4242;

class DrawOrder : public MatchFixture {
protected:
    // After the run, the generator starts again from the same seed for the replay.
    static void replay() { seedRandom(SEED); }
    static int span(int n) { return int(randomUnsigned(unsigned(n))); }
};

TEST_F(DrawOrder, RainDrawsItsXBeforeItsY) {
    rainEnabled = 1;
    levelNumber = 1;
    seedRandom(SEED);
    periodicUpdate();
    replay();
    const int x = span(FIXTURE_W - 50) + 25;
    const int y = span(FIXTURE_W - 450) + 25;
    ASSERT_EQ(projectileKind[1], 90);
    EXPECT_EQ(projectileX[1], x);
    EXPECT_EQ(projectileY[1], y);
}

TEST_F(DrawOrder, GhostSwarmDrawsYThenXThenThePicture) {
    seedRandom(SEED);
    runSurprise(7, 1);
    replay();
    for (int g = 1; g <= GHOST_COUNT; ++g) {
        const int y = span(FIXTURE_H - 200) + 150;
        const int x = span(FIXTURE_W - 200) + 100;
        const int character = 1 + randomInt(5);
        EXPECT_EQ(ghostY[g], y) << g;
        EXPECT_EQ(ghostX[g], x) << g;
        EXPECT_EQ(ghostCharacter[g], character) << g;
    }
}

TEST_F(DrawOrder, ShowersDrawTheirCountThenEachPlaceXBeforeY) {
    seedRandom(SEED);
    runSurprise(2, 1);   // random(100) + 5 bouncing pieces
    const int pieces = liveProjectiles();
    replay();
    const int count = 5 + randomInt(100);
    const int x = span(FIXTURE_W - 100) + 50;
    const int y = span(FIXTURE_H - 100) + 50;
    EXPECT_EQ(pieces, count);
    ASSERT_EQ(projectileKind[1], 20);
    EXPECT_EQ(projectileX[1], x);
    EXPECT_EQ(projectileY[1], y);
}

TEST_F(DrawOrder, EveryItemChangesIntoOneCharactersAmmunition) {
    itemKind[9] = 2;
    seedRandom(SEED);
    runSurprise(3, 1);
    replay();
    const int character = randomInt(4);
    const int type = 10 * character + randomInt(6) + 11;
    EXPECT_EQ(itemKind[9], type);
}

TEST_F(DrawOrder, PlacementDrawsTheChanceThePlaceThenTheType) {
    itemAmount = 1;
    int placed = 0, common = 0;
    for (uint32_t seed = 1; placed < 30 && seed < 4000; ++seed) {
        clearItems();
        seedRandom(seed);
        periodicUpdate();   // an empty level: the first place tried is taken
        seedRandom(seed);
        if (randomInt(12) != 0) {
            EXPECT_EQ(itemKind[1], 0) << "seed " << seed;
            continue;
        }
        ++placed;
        const int rx = span(FIXTURE_W - 120) + 40;
        const int ry = span(FIXTURE_H - 120) + 40;
        int type;
        if (randomInt(5) == 0) {
            type = randomInt(4) + 1;
            ++common;
        } else {
            const int character = playerCharacter[randomInt(playerCount) + 1];
            type = character * 10 + randomInt(6) + 1;
        }
        EXPECT_EQ(itemX[1], rx - 25) << "seed " << seed;
        EXPECT_EQ(itemY[1], ry - 25) << "seed " << seed;
        EXPECT_EQ(itemKind[1], type) << "seed " << seed;
    }
    EXPECT_EQ(placed, 30);
    EXPECT_GT(common, 0) << "both kinds of item were drawn";
    EXPECT_LT(common, placed);
}

// A bounce turns by cos for x and sin for y, the other way round from a spawn's direction.
TEST_F(DrawOrder, BounceDirection) {
    speedFactor = 1.5f;
    fillLevel(305, 255, 340, 290);
    seedRandom(SEED);
    place(1, 52, 300, 250, 3, 0, 1, 500);
    updateProjectiles();
    replay();
    const double a = (1 + randomInt(358)) * degreesToRadians;
    EXPECT_DOUBLE_EQ(projectileVelX[1], std::cos(a) * gameSpeedScale * speedFactor * 9);
    EXPECT_DOUBLE_EQ(projectileVelY[1], std::sin(a) * gameSpeedScale * speedFactor * 9);
}

TEST_F(DrawOrder, BouncingPiecesDrawTheirDirectionBeforeTheirChanceToEnd) {
    fillLevel(305, 255, 340, 290);
    for (uint32_t seed = 1; seed < 200; ++seed) {
        clearProjectiles();
        seedRandom(seed);
        place(1, 20, 300, 250, 3, 0, 1, 500);
        updateProjectiles();
        seedRandom(seed);
        const double a = (1 + randomInt(358)) * degreesToRadians;
        const bool ends = randomInt(12) == 0;
        EXPECT_EQ(projectileKind[1], ends ? 106 : 20) << "seed " << seed;
        // An explosion cloud stops; a piece that bounces on flies the drawn way.
        EXPECT_DOUBLE_EQ(projectileVelX[1], ends ? 0 : std::cos(a) * gameSpeedScale * 9) << "seed " << seed;
    }
}

// ---- steering
TEST_F(DrawOrder, SteeringTieGoesToTheLowerNumberedPlayer) {
    playerCount = 3;
    // Both 100 pixels from the face by the axis distances to their box centres.
    playerX[2] = 300 - 35 + 100;
    playerY[2] = 200 - 35;
    playerX[3] = 300 - 35 - 100;
    playerY[3] = 200 - 35;
    place(10, 10, 300, 200, 0, 0, 1, 0);
    updateProjectiles();
    EXPECT_GT(projectileVelX[10], 0) << "player 2 to the right, not player 3 to the left";
}

TEST_F(DrawOrder, HomingBouncerIsClampedOnEveryBound) {
    playerX[2] = 500;
    playerY[2] = 175;
    place(10, 23, 300, 200, -30, 30, 1, 100);
    updateProjectiles();
    EXPECT_DOUBLE_EQ(projectileVelX[10], -12);
    EXPECT_DOUBLE_EQ(projectileVelY[10], 12 + 0.25);   // clamped, then gravity
}

// The bound is 12 times the frame factor as a float, which at 20 ms for two frames lies a little
// above the same product in double.
TEST_F(DrawOrder, PestsClampAtTwelveTimesTheFrameFactorInFloat) {
    speedFactor = float(20 * 0.02);
    const float bound = 12 * speedFactor;
    ASSERT_NE(double(bound), 12 * double(speedFactor));
    playerX[2] = 500;
    playerY[2] = 175;
    place(10, 50, 300, 200, 30, -30, 1, 100);
    updateProjectiles();
    EXPECT_EQ(projectileVelX[10], double(bound));
    EXPECT_EQ(projectileVelY[10], -double(bound) + speedFactor * speedFactor * 0.25);
}

TEST_F(DrawOrder, ItemsFasterThanTheLimitEscapeTheHole) {
    place(1, 52, 300, 250, 0, 0, 1, 500);
    itemKind[3] = 2;
    itemX[3] = 400;
    itemY[3] = 250;
    itemVelX[3] = 33;
    itemVelY[3] = 0;
    updateProjectiles();
    EXPECT_EQ(itemVelX[3], 33);
    itemVelX[3] = 32.9;
    projectileX[1] = 300;
    projectileVelX[1] = projectileVelY[1] = 0;
    updateProjectiles();
    EXPECT_NEAR(itemVelX[3], 32.9 - 1.2, 1e-9);
}

// ---- the step order
TEST_F(DrawOrder, AKindThatBurnsOutIsWhatTheTerrainTestSees) {
    // A sickle burning out inside the ground is a puff by then: no terrain test, no stop.
    fillRect(levelSurface, 0, 0, FIXTURE_W, FIXTURE_H, GROUND);
    place(PROJECTILE_SLOTS, 1, 300, 200, 3, 2, 1, 1);
    updateProjectiles();
    EXPECT_EQ(projectileKind[PROJECTILE_SLOTS], 101);
    EXPECT_EQ(projectileVelX[PROJECTILE_SLOTS], 3);
    EXPECT_EQ(projectileVelY[PROJECTILE_SLOTS], 2.25);
}

TEST_F(DrawOrder, ImpactCraterIsCutWhereTheStepBackLeftIt) {
    fillRect(levelSurface, 0, 0, FIXTURE_W, FIXTURE_H, GROUND);
    place(PROJECTILE_SLOTS, 2, 300, 200, 3, 2, 1, 1000);
    updateProjectiles();   // moved to (303, 202), back to (300, 199.75)
    EXPECT_EQ(pixelAt(levelSurface, 300, 199), 0);
    EXPECT_EQ(pixelAt(levelSurface, 327, 226), 0);
    EXPECT_EQ(pixelAt(levelSurface, 329, 228), GROUND);
}

}  // namespace
