// Deaths, credits and the respawn.
#include "../support/match_fixture.h"

// Calls playerDied and respawnPlayer directly and checks what they leave in the player arrays and
// the projectile pool. A death sets the timer, moves the kill credits and throws out blood as
// projectiles; a respawn looks for a free place and refills the player. The running death timer
// marks a player as dead, so tests that kill the same player again clear it first. Bursts fill the
// emptied pool from slot 1, which lets the tests read their order from the slot numbers.
class DeathTest : public MatchFixture {};

TEST_F(DeathTest, TheDeathTimerIsAHundredAndFiftyReferenceFrames) {
    struct Case { float factor; int timer; };
    // The timer is 150 divided by the speed factor, so 150 / 2 = 75 and 150 / 0.4 = 375, and a
    // death lasts equally long at any frame rate.
    for (const Case& c : {Case{1.0f, 150}, Case{2.0f, 75}, Case{0.4f, 375}}) {
        playerDeathTimer[2] = 0;
        speedFactor = c.factor;
        playerDied(2, 1, 300, 300);
        EXPECT_EQ(playerDeathTimer[2], c.timer) << "at " << c.factor;
        EXPECT_EQ(playerHealth[2], 0);
    }
}

TEST_F(DeathTest, CreditsGoToTheKillerOrAgainstASuicide) {
    struct Case { int victim, killer; int deltas[5]; };
    const Case cases[] = {
        {2, 1, {0, 1, 0, 0, 0}},
        {1, 3, {0, 0, 0, 1, 0}},
        {2, 2, {0, 0, -1, 0, 0}},
        {3, 0, {0, 0, 0, 0, 0}},           // killed by nobody
    };
    setPlayerCount(4);
    for (const Case& c : cases) {
        for (int p = 1; p <= 4; ++p) {
            // Starting from 5 makes the lost point of a suicide visible as 4. Entry 0 of the
            // deltas is unused, as players count from 1.
            playerKills[p] = 5;
            playerDeathTimer[p] = 0;
        }
        playerDied(c.victim, c.killer, 300, 300);
        for (int p = 1; p <= 4; ++p)
            EXPECT_EQ(playerKills[p], 5 + c.deltas[p]) << "victim " << c.victim << " killer " << c.killer << " player " << p;
    }
}

TEST_F(DeathTest, TheDeadAreNotKilledTwice) {
    playerDied(2, 1, 300, 300);
    const int burst = liveProjectiles();
    const int timer = playerDeathTimer[2];
    // The second call may only put the health back to 0; credit, blood and timer stay as the first
    // death left them.
    playerHealth[2] = -40;
    playerDied(2, 1, 300, 300);
    EXPECT_EQ(playerKills[1], 1);
    EXPECT_EQ(liveProjectiles(), burst);
    EXPECT_EQ(playerDeathTimer[2], timer);
    EXPECT_EQ(playerHealth[2], 0);
}

TEST_F(DeathTest, BloodBurstsWhereTheShotHit) {
    playerCharacter[2] = 3;
    playerDied(2, 1, 345.7, 222.2);
    EXPECT_EQ(liveProjectiles(15), 33);
    // Positions lose their fractions, 345.7 to 345 and 222.2 to 222. The other 24 of the 33 belong
    // to nobody.
    for (int i = 1; i <= 33; ++i) {                 // the killer's nine come first
        EXPECT_EQ(projectileX[i], 345);
        EXPECT_EQ(projectileY[i], 222);
        EXPECT_EQ(projectileOwner[i], i <= 9 ? 1 : 0) << "slot " << i;
    }
}

TEST_F(DeathTest, SlodaGoesToPieces) {
    playerCharacter[2] = 5;
    playerX[2] = 400.5;
    playerY[2] = 300.5;
    // The hit point 0, 0 is not used for this character. The pieces start from the player's own
    // position: 400.5 + 30 is cut to 430 and 300.5 + 20 to 320, while slot 22 starts ten above, at
    // 290.
    playerDied(2, 1, 0, 0);
    EXPECT_EQ(liveProjectiles(105), 21);
    EXPECT_EQ(liveProjectiles(17), 31);
    EXPECT_EQ(projectileX[1], 430);
    EXPECT_EQ(projectileY[1], 320);
    EXPECT_EQ(projectileY[22], 290);
    for (int i = 1; i <= 52; ++i) EXPECT_EQ(projectileOwner[i], 0);
}

TEST_F(DeathTest, ASlowFrameStillCountsDownThroughOne) {
    speedFactor = 2.0f;
    playerDeathTimer[1] = 0;
    playerDied(1, 2, 0, 0);
    EXPECT_GE(playerDeathTimer[1], 2);
}

TEST_F(DeathTest, RespawnFindsEmptySpaceAboveGround) {
    fillLevel(0, 700, levelWidth, levelHeight);
    for (int round = 0; round < 20; ++round) {
        playerX[1] = playerY[1] = 0;
        respawnPlayer(1);
        // The sampled point lies 60 pixels in from the player's corner, and it has to be empty and
        // above the ground that starts at row 700.
        const int cx = int(playerX[1]) + 60, cy = int(playerY[1]) + 60;
        EXPECT_EQ(levelSurface->pixels[cy * levelSurface->pitch + cx], 0);
        EXPECT_LT(cy, 700);
        // Columns are drawn from 40 to levelWidth - 81 and the corner lies 25 to the left, which
        // gives 15 to levelWidth - 106.
        EXPECT_GE(playerX[1], 15);
        EXPECT_LE(playerX[1], levelWidth - 106);
    }
}

TEST_F(DeathTest, RespawnDrawsTheColumnThenTheRow) {
    fillLevel(0, levelHeight - 1, levelWidth, levelHeight);   // any sample finds the last row below
    seedRandom(4321);
    // Column and row are drawn in separate statements to keep their order; swapped, the same seed
    // would give another place.
    const int rx = int(randomUnsigned(unsigned(levelWidth - 120))) + 40;
    const int ry = int(randomUnsigned(unsigned(levelHeight - 120))) + 40;
    seedRandom(4321);
    playerVelX[1] = 7;
    respawnPlayer(1);
    EXPECT_EQ(playerX[1], rx - 25);
    EXPECT_EQ(playerY[1], ry - 25);
    EXPECT_EQ(playerVelX[1], 0);
}

TEST_F(DeathTest, RespawnRefillsHealthAndAmmunition) {
    playerCharacter[1] = 2;
    playerCharacter[2] = 3;
    for (int p = 1; p <= 2; ++p) {
        playerHealth[p] = 0;
        playerFireCooldown[p] = 9;
        playerPowerTimer[p] = 9;
        playerJumpFactor[p] = 0.2;
        ropeAttached[p] = 1;
        // 77 marks counters that were not written. The refill has to replace it even where the new
        // value is 0.
        for (int i = 1; i <= AMMO_BLOCK; ++i) ammo(p, i) = 77;
        respawnPlayer(p);
        EXPECT_EQ(playerHealth[p], fullHealth(p));
        EXPECT_EQ(playerFireCooldown[p], 0);
        EXPECT_EQ(playerPowerTimer[p], 0);
        EXPECT_EQ(playerJumpFactor[p], 1.0);
        EXPECT_EQ(ropeAttached[p], 0);
    }
    const int expected[AMMO_INDEXES + 1] = {0, 11, 30, 5, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 8, 0, 3, 24, 0,
                                            0, 0, 3, 0, 20, 2, 0, 0, 0, 0};
    for (int i = 1; i <= AMMO_INDEXES; ++i) {
        EXPECT_EQ(ammo(1, i), expected[i]) << "index " << i;
        // The two characters' refills differ only in counter 16, with 8 rounds for the first
        // player and none for the second.
        EXPECT_EQ(ammo(2, i), i == 16 ? 0 : expected[i]) << "index " << i;
    }
    EXPECT_EQ(ammo(1, 31), 77);             // beyond the thirty counters nothing is touched
}

TEST_F(DeathTest, NoPlaceFoundLeavesThePlayerWhereItWas) {
    // In a completely solid level every sample fails. Position and speed are then kept, but the
    // health is still refilled and the arrival burst appears at the old place, 35 pixels in from
    // the corner.
    fillLevel(0, 0, levelWidth, levelHeight);
    playerX[1] = 321.5;
    playerY[1] = 456.5;
    playerVelX[1] = 4;
    playerHealth[1] = 0;
    respawnPlayer(1);
    EXPECT_EQ(playerX[1], 321.5);
    EXPECT_EQ(playerY[1], 456.5);
    EXPECT_EQ(playerVelX[1], 4);
    EXPECT_EQ(playerHealth[1], fullHealth(1));
    EXPECT_EQ(liveProjectiles(14), 79);
    EXPECT_EQ(projectileX[1], 321 + 35);
    EXPECT_EQ(projectileY[1], 456 + 35);
}

TEST_F(DeathTest, ALevelTooSmallForAPlayerIsNoDivisionByZero) {
    // 100 - 120 is negative, so there is no range to draw a column or row from. The search has to
    // be skipped, while the refill still takes place.
    useLevel(100, 100);
    playerX[1] = 10;
    playerY[1] = 10;
    respawnPlayer(1);
    EXPECT_EQ(playerX[1], 10);
    EXPECT_EQ(playerHealth[1], fullHealth(1));
}
