// Items: falling, settling, every item type's effect, the pick-up order, and the surprises.
#include "../support/match_fixture.h"
#include "weapons/item_types.h"
#include <set>

namespace {

// Runs updateItems, settleItem and runSurprise on hand-placed items and checks the global item,
// player, ammunition and projectile arrays they leave behind. The usual path is to put an item
// beside player 1, run one update, then see whether the slot was cleared and what the player or
// the projectile pool received. The settling tests paint ground into the level surface and follow
// the item's probe point, which sits 25 pixels right of and 40 below its position. The surprise
// tests draw surprises through item 3 or call them by number. State is shared through globals, so
// tests that run several cases clear or reset what an earlier case could have left.
class Items : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        playerX[1] = 300;
        playerY[1] = 200;
    }
    // Sets the speed to zero as well, so a test that wants a moving item must set the velocity
    // after this call. Reusing a slot overwrites whatever item was in it.
    static int placeItem(int slot, int type, double x, double y) {
        itemKind[slot] = uint8_t(type);
        itemX[slot] = x;
        itemY[slot] = y;
        itemVelX[slot] = itemVelY[slot] = 0;
        return slot;
    }
    // Players count from 1 while their counters lie in consecutive blocks of one array, so player
    // 1 starts at offset 0. Returning a reference lets tests both read and reset a counter.
    static int32_t& ammo(int p, int index) { return playerAmmo[(p - 1) * AMMO_BLOCK + index]; }
    // An item where player 1 reaches it (and player 2 only when it stands there too).
    static int itemAtPlayer1(int type) { return placeItem(5, type, playerX[1] + 10, playerY[1] + 10); }
};

TEST_F(Items, FallSlowDownSidewaysAndLeaveAtTheBottom) {
    placeItem(1, 1, 100, 100);
    itemVelX[1] = 2.06;
    speedFactor = 2.0f;
    updateItems();
    // The item moves by the full 2.06 it had before the update, and only the stored speed drops to
    // 2.0. Slowing down before moving would give 102.0 here.
    EXPECT_DOUBLE_EQ(itemX[1], 102.06);
    EXPECT_NEAR(itemVelX[1], 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(itemVelY[1], 1.6);
    // At speed 1 the item passes from half a pixel above H - 60 to below that line in one update,
    // and its slot is emptied.
    placeItem(2, 1, 100, FIXTURE_H - 60.5);
    itemVelY[2] = 1;
    updateItems();
    EXPECT_EQ(itemKind[2], 0);
}

TEST_F(Items, BoundsAtTheSidesAndTop) {
    placeItem(1, 2, 1, 1);
    itemVelX[1] = -3;
    itemVelY[1] = -3;
    updateItems();
    EXPECT_EQ(itemX[1], 10);
    EXPECT_EQ(itemY[1], 10);
    EXPECT_EQ(itemVelX[1], 0);
    // The probe is 25 columns right of the item. At W - 10 it would be at W + 15, and the first
    // column inside is W - 1, which gives W - 1 - 25 = W - 26.
    placeItem(1, 2, FIXTURE_W - 1, 100);
    itemVelX[1] = 3;
    updateItems();
    // Put back at W - 10, where the settling probe lies outside the level, which counts as
    // ground: the item moves left to the first column whose probe is inside and empty.
    EXPECT_EQ(itemX[1], FIXTURE_W - 26);
    EXPECT_EQ(itemVelX[1], 0);
}

TEST_F(Items, EveryAmmunitionItemRefillsItsCharactersCounterAndExplodesOnOthers) {
    for (const ItemType& t : itemTypes) {
        if (t.effect != ITEM_AMMUNITION) continue;
        SCOPED_TRACE("item " + std::to_string(t.type));
        playerCharacter[1] = t.character;
        const int32_t before = ammo(1, t.ammoIndex);
        // Emptying the pool first means the projectiles counted further down come from this item
        // alone: none when the right character takes it, nine clouds when another does.
        clearProjectiles();
        itemAtPlayer1(t.type);
        updateItems();
        EXPECT_EQ(itemKind[5], 0);
        EXPECT_EQ(ammo(1, t.ammoIndex), before + t.amount);
        EXPECT_EQ(liveProjectiles(), 0);
        // The same item on a player of the next character explodes into harmless clouds.
        playerCharacter[1] = uint8_t(t.character % CHARACTER_COUNT + 1);
        // Read again after the first pick-up, so it already contains the refill. The exploding
        // item must leave exactly this number.
        const int32_t untouched = ammo(1, t.ammoIndex);
        itemAtPlayer1(t.type);
        updateItems();
        EXPECT_EQ(itemKind[5], 0);
        EXPECT_EQ(ammo(1, t.ammoIndex), untouched);
        const auto clouds = kindsIn(1, PROJECTILE_SLOTS);
        EXPECT_EQ(clouds.size(), 1u);
        // The count check comes first because at() throws on a missing key; with it, a missing
        // cloud is reported as 0 against 9.
        EXPECT_EQ(clouds.count(106) ? clouds.at(106) : 0, 9);
    }
}

TEST_F(Items, AmmunitionTableMatchesTheWeaponsItRefills) {
    for (const ItemType& t : itemTypes) {
        if (t.effect != ITEM_AMMUNITION) continue;
        EXPECT_EQ(weaponInfo[t.character][t.slot].ammoIndex, t.ammoIndex) << "item " << int(t.type);
        // The tens digit of an ammunition item's number is its character: item 42 gives 42 / 10 =
        // 4. Items with other effects are skipped above, since this need not hold for them.
        EXPECT_EQ(t.type / 10, t.character) << "item " << int(t.type);
    }
    EXPECT_EQ(findItemType(42)->amount, 500);   // the minigun's 500 rounds
}

TEST_F(Items, CloudsOfCharacterOnesExplosionAreShifted) {
    playerCharacter[1] = 1;
    // Item 22 belongs to character 2, so it explodes on character 1. Its x of 310.7 is cut to 310
    // before the shift of 25 is added, so the clouds sit at exactly 335 and not at 335.7.
    placeItem(5, 22, 310.7, 210.2);
    updateItems();
    for (int i = 1; i <= PROJECTILE_SLOTS; ++i)
        if (projectileKind[i] == 106) {
            EXPECT_EQ(projectileX[i], 310 + 25);
            EXPECT_EQ(projectileOwner[i], 1);
        }
}

TEST_F(Items, HealthOnlyBelowFullHealthAndCapped) {
    playerCharacter[1] = 3;
    playerHealth[1] = fullHealthOf(1);
    itemAtPlayer1(1);
    updateItems();
    EXPECT_EQ(itemKind[5], 1) << "a player at full health leaves it";
    // The item that was left lying is still in slot 5 and in reach, so it is not placed again. It
    // is worth 500 health, but only 100 is missing, so the cap decides the result.
    playerHealth[1] = fullHealthOf(1) - 100;
    updateItems();
    EXPECT_EQ(itemKind[5], 0);
    EXPECT_EQ(playerHealth[1], fullHealthOf(1));
    playerHealth[1] = 10;
    itemAtPlayer1(1);
    updateItems();
    // Far below full health the whole 500 counts: 10 + 500 = 510.
    EXPECT_EQ(playerHealth[1], 510);
}

TEST_F(Items, AmmunitionPackPowerUpAndHealingBouncer) {
    playerCharacter[1] = 4;
    const int32_t a1 = ammo(1, 1), a2 = ammo(1, 2), a3 = ammo(1, 3);
    itemAtPlayer1(2);
    updateItems();
    EXPECT_EQ(ammo(1, 1), a1 + 8);
    EXPECT_EQ(ammo(1, 2), a2 + 20);
    EXPECT_EQ(ammo(1, 3), a3 + 8);
    itemAtPlayer1(4);
    updateItems();
    EXPECT_EQ(playerPowerTimer[1], 100);
    // Item 12 is not ammunition although its number looks like that of a character 1 refill. It
    // releases one projectile of kind 25 that belongs to the player who took it.
    itemAtPlayer1(12);
    updateItems();
    EXPECT_EQ(itemKind[5], 0);
    const auto c = kindsIn(1, PROJECTILE_SLOTS);
    ASSERT_EQ(c.count(25) ? c.at(25) : 0, 1);
    for (int i = 1; i <= PROJECTILE_SLOTS; ++i)
        if (projectileKind[i] == 25) {
            EXPECT_EQ(projectileOwner[i], 1);
        }
}

TEST_F(Items, LowerNumberedPlayerGetsAnItemBothReach) {
    playerX[2] = playerX[1] + 5;
    playerY[2] = playerY[1];
    // Both players have the character that item 31 refills, so either could use it and only the
    // player order decides. Player 1's full health matters for the second half, where a health
    // item must pass on to player 2.
    playerCharacter[1] = playerCharacter[2] = 3;
    playerHealth[1] = fullHealthOf(1);
    const int32_t p1 = ammo(1, 9), p2 = ammo(2, 9);
    itemAtPlayer1(31);
    updateItems();
    EXPECT_EQ(ammo(1, 9), p1 + 20);
    EXPECT_EQ(ammo(2, 9), p2);
    // A health item the first player does not need goes to the second.
    playerHealth[2] = 5;
    itemAtPlayer1(1);
    updateItems();
    EXPECT_EQ(playerHealth[1], fullHealthOf(1));
    EXPECT_EQ(playerHealth[2], 505);
}

TEST_F(Items, ReachIsWithinFortyPixelsOfThePlayer) {
    // Sideways the reach is centred 10 pixels right of the player and excludes its ends: an offset
    // of -29.5 is 39.5 away and taken, while -30 and 50 are exactly 40 away and not.
    struct Case { double dx, dy; bool taken; };
    const Case cases[] = {{10, 10, true}, {-29.5, 10, true}, {-30, 10, false}, {49.5, 10, true}, {50, 10, false},
                          {10, 49.5, true}, {10, 50, false}};
    for (const Case& c : cases) {
        // A taken item raises the health, and a player at full health leaves health items lying.
        // Resetting it for each case makes the distance alone decide.
        playerHealth[1] = 100;
        // An item falls in its frame: place it so that after the move it sits at the offset.
        placeItem(5, 1, playerX[1] + c.dx, playerY[1] + c.dy);
        updateItems();
        EXPECT_EQ(itemKind[5] == 0, c.taken) << c.dx << ", " << c.dy;
    }
}

TEST_F(Items, DeadPlayersPickUpToo) {
    playerDeathTimer[1] = 50;
    itemAtPlayer1(4);
    updateItems();
    EXPECT_EQ(itemKind[5], 0);
    EXPECT_EQ(playerPowerTimer[1], 100);
}

TEST_F(Items, HealthAboveFullIsCappedForPlayersInReach) {
    // Both players start 50 above full health, but only player 1 stands at the item. Player 2
    // keeps the surplus, which shows that the cap belongs to the pick-up check and is not applied
    // to everyone in each update.
    playerHealth[1] = fullHealthOf(1) + 50;
    playerHealth[2] = fullHealthOf(2) + 50;
    itemAtPlayer1(1);
    updateItems();
    EXPECT_EQ(playerHealth[1], fullHealthOf(1));
    EXPECT_EQ(playerHealth[2], fullHealthOf(2) + 50);
}

TEST_F(Items, GhostSwarmTimerCountsDown) {
    ghostTimer = 2;
    updateItems();
    EXPECT_EQ(ghostTimer, 1);
    updateItems();
    // The third update finds the timer at 0 already and must leave it there, not count on to -1.
    updateItems();
    EXPECT_EQ(ghostTimer, 0);
}

// ---- settling
TEST_F(Items, SettlingLiftsAnItemOutOfTheGroundFirst) {
    fillLevel(0, 260, FIXTURE_W, FIXTURE_H);
    placeItem(1, 2, 200, 230);       // probe at (225, 270); the first air above it is row 259
    itemVelY[1] = 3;
    settleItem(1);
    // The probe has to end in row 259, the last row of air, and it lies 40 below the item: 259 -
    // 40 = 219.
    EXPECT_EQ(itemY[1], 219);
    EXPECT_EQ(itemVelY[1], 0);
}

TEST_F(Items, SettlingSearchesUpDownRightThenLeft) {
    struct Case { int airLeft, airTop, airRight, airBottom; double x, y; };
    // Solid everywhere except one pocket; the probe starts at (225, 240).
    const Case cases[] = {
        {0, 0, FIXTURE_W, 230, 200, 189},        // up: air from row 229 upward
        {0, 255, FIXTURE_W, FIXTURE_H, 200, 215},// down: air from row 255
        {235, 0, FIXTURE_W, FIXTURE_H, 210, 200},// right: air from column 235
        {0, 0, 212, FIXTURE_H, 186, 200},        // left: air to column 211
        {0, 0, 195, FIXTURE_H, 200, 200},        // 30 to the left: out of reach, stays
    };
    for (const Case& c : cases) {
        fillRect(levelSurface, 0, 0, FIXTURE_W, FIXTURE_H, GROUND);
        // The right and bottom edges are not part of the filled area. A bottom of 230 leaves row
        // 229 as the last air, so y = 229 - 40 = 189; a right edge of 212 leaves column 211, so x
        // = 211 - 25 = 186.
        fillRect(levelSurface, c.airLeft, c.airTop, c.airRight, c.airBottom, 0);
        placeItem(1, 2, 200, 200);
        settleItem(1);
        EXPECT_EQ(itemX[1], c.x) << c.airLeft << "," << c.airTop;
        EXPECT_EQ(itemY[1], c.y) << c.airLeft << "," << c.airTop;
    }
}

TEST_F(Items, SettlingAtTheEdgeReadsOutsideAsGround) {
    fillRect(levelSurface, 0, 0, FIXTURE_W, FIXTURE_H, 0);
    placeItem(1, 2, FIXTURE_W - 20, 200);   // probe at x = W + 5, outside
    settleItem(1);
    // Six steps to the left bring the probe from W + 5 to W - 1, the last column inside the level.
    EXPECT_EQ(itemX[1], FIXTURE_W - 26);
}

TEST_F(Items, ItemPushedIntoAWallByABlackHoleIsLiftedOut) {
    fillLevel(0, 250, FIXTURE_W, FIXTURE_H);
    placeItem(1, 2, 200, 200);
    itemVelY[1] = 15;   // pulled down hard: the probe lands 5 rows into the ground
    updateItems();
    // The move takes y from 200 to 215 and the probe to row 255. Ground starts at row 250, so the
    // item must end with y below 210.
    EXPECT_LT(itemY[1] + 40, 250);
    EXPECT_EQ(itemVelY[1], 0);
}

// ---- surprises
TEST_F(Items, SurpriseNumberDependsOnTheSetting) {
    for (int setting : {0, 1}) {
        surprisesEnabled = setting;
        std::set<int> seen;
        // A surprise is drawn at random for each item, so many rounds are needed before one that
        // never turns up can be taken as switched off.
        for (int n = 0; n < 400; ++n) {
            clearProjectiles();
            clearItems();
            // Some surprises start the ghost swarm or change the jump factor. Both are put back so
            // that each round starts from the same state.
            ghostTimer = 0;
            playerJumpFactor[1] = 1.0;
            itemAtPlayer1(3);
            updateItems();
            const auto c = kindsIn(1, PROJECTILE_SLOTS);
            // A surprise is recognised by the shower it leaves. The high limits matter: surprise
            // 10 can also throw kind 22, but only nine projectiles in total, far from the 59 of
            // surprise 15.
            if (c.count(3) && c.at(3) >= 89) seen.insert(13);
            if (c.count(22) && c.at(22) >= 59) seen.insert(15);
            if (c.count(29)) seen.insert(1);
        }
        EXPECT_TRUE(seen.count(1)) << "setting " << setting;
        EXPECT_EQ(seen.count(13) + seen.count(15), setting ? 2u : 0u) << "setting " << setting;
    }
}

TEST_F(Items, EverySurprise) {
    // The fewest and most fields give the allowed number of projectiles, equal where the shower
    // has a fixed size. Owned showers belong to the player passed to runSurprise, here 2, and the
    // others to 0.
    struct Shower { int surprise, fewest, most, kind; bool owned; };
    const Shower showers[] = {{1, 19, 19, 29, false}, {2, 5, 104, 20, false}, {8, 3, 3, 52, false},
                              {9, 13, 13, 25, false}, {11, 4, 53, 24, false}, {12, 39, 39, 2, true},
                              {13, 89, 89, 3, true},  {14, 39, 39, 34, true}, {15, 59, 59, 22, true}};
    for (const Shower& s : showers) {
        SCOPED_TRACE("surprise " + std::to_string(s.surprise));
        clearProjectiles();
        runSurprise(s.surprise, 2);
        const auto c = kindsIn(1, PROJECTILE_SLOTS);
        // The checks below look only at the first entry of the map, so there must be exactly one
        // kind. An empty map would leave begin() with nothing to point at.
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(c.begin()->first, s.kind);
        EXPECT_GE(c.begin()->second, s.fewest);
        EXPECT_LE(c.begin()->second, s.most);
        for (int i = 1; i <= PROJECTILE_SLOTS; ++i) {
            if (projectileKind[i] == 0) continue;
            EXPECT_EQ(projectileOwner[i], s.owned ? 2 : 0);
        }
    }
    // 10: nine projectiles of kinds 15 to 25 owned by the player.
    clearProjectiles();
    runSurprise(10, 2);
    EXPECT_EQ(liveProjectiles(), 9);
    for (const auto& [kind, count] : kindsIn(1, PROJECTILE_SLOTS)) {
        EXPECT_GE(kind, 15);
        EXPECT_LE(kind, 25);
    }
    // 0: one of the player's own weapons gets 100 rounds.
    playerCharacter[2] = 5;
    // With the counters emptied first, a value of 100 can only come from the surprise. Character 5
    // uses counters 25 to 30, and exactly one of them may be filled.
    for (int i = 1; i <= AMMO_INDEXES; ++i) ammo(2, i) = 0;
    runSurprise(0, 2);
    int filled = 0;
    for (int i = 25; i <= 30; ++i) filled += ammo(2, i) == 100;
    EXPECT_EQ(filled, 1);
    // 3: every item changes into one ammunition type of characters 1 to 4.
    placeItem(1, 1, 100, 100);
    placeItem(7, 56, 200, 100);
    runSurprise(3, 2);
    // One type is drawn for the whole level, so two different items end up equal. The empty slot 2
    // must stay empty.
    EXPECT_EQ(itemKind[1], itemKind[7]);
    EXPECT_TRUE(itemKind[1] >= 11 && itemKind[1] <= 46 && itemKind[1] % 10 >= 1 && itemKind[1] % 10 <= 6);
    EXPECT_EQ(itemKind[2], 0);
    // 4 to 6: health and jumps.
    playerHealth[2] = 1;
    runSurprise(4, 2);
    EXPECT_EQ(playerHealth[2], fullHealthOf(2));
    runSurprise(5, 2);
    EXPECT_EQ(playerJumpFactor[2], 1.4);
    runSurprise(6, 2);
    // The factor is set and not multiplied: after 1.4 from surprise 5 it becomes exactly 0.2.
    EXPECT_EQ(playerJumpFactor[2], 0.2);
    // 7: the ghost swarm.
    runSurprise(7, 2);
    EXPECT_EQ(ghostTimer, 1200);
    for (int g = 1; g <= GHOST_COUNT; ++g) {
        EXPECT_TRUE(ghostY[g] >= 150 && ghostY[g] < FIXTURE_H - 50);
        EXPECT_TRUE(ghostX[g] >= 100 && ghostX[g] < FIXTURE_W - 100);
        EXPECT_TRUE(ghostCharacter[g] >= 1 && ghostCharacter[g] <= 5);
    }
}

TEST_F(Items, SurprisePositionsLieInsideTheLevel) {
    runSurprise(13, 1);
    for (int i = 1; i <= PROJECTILE_SLOTS; ++i) {
        if (projectileKind[i] == 0) continue;
        EXPECT_GE(projectileX[i], 50);
        EXPECT_LT(projectileX[i], FIXTURE_W - 50);
        EXPECT_GE(projectileY[i], 50);
        EXPECT_LT(projectileY[i], FIXTURE_H - 50);
    }
}

TEST_F(Items, SurprisesOnATinyLevelDoNotDivideByZero) {
    // Surprise positions keep 50 pixels from each side, so a width of 100 leaves a range of 100 -
    // 2 * 50 = 0. The ghosts keep 100 at the sides, which makes their range negative.
    levelWidth = 100;
    levelHeight = 100;
    runSurprise(8, 1);
    runSurprise(7, 1);
    EXPECT_EQ(kindsIn(1, PROJECTILE_SLOTS)[52], 3);
}

}  // namespace
