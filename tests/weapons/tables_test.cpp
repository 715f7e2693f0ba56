// The character, weapon and per-kind tables the weapons read: sprite cells, ammunition, speeds.
#include "../support/match_fixture.h"

namespace {

// Pins chosen entries of the sprite cell, ammunition and speed tables to literal numbers. The
// tables are globals shared between tests, so the cell and ammunition tests start with
// resetGameData, and the speed test sets matchGameSpeed before it calls computeSpeedTables. Cells
// are looked up through the flat index row * 10 + col and compared edge by edge.
Rect cell(int row, int col) { return spriteCell[row * 10 + col]; }
bool same(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(SpriteCells, BasicRulesAndSizes) {
    resetGameData();
    EXPECT_TRUE(same(cell(0, 1), Rect{1, 1, 29, 29}));
    // Row 9, column 3 on a 30-pixel grid: left is 30 * 2 + 1 = 61 and top is 30 * 9 + 1 = 271,
    // each side 28 long.
    EXPECT_TRUE(same(cell(9, 3), Rect{61, 271, 89, 299}));
    EXPECT_TRUE(same(cell(10, 1), Rect{1, 301, 11, 311}));
    EXPECT_TRUE(same(cell(15, 6), Rect{61, 361, 71, 371}));
    EXPECT_TRUE(same(cell(24, 1), Rect{31, 181, 59, 210}));
    EXPECT_TRUE(same(cell(89, 6), Rect{61, 373, 71, 383}));
    EXPECT_TRUE(same(cell(90, 1), Rect{1, 385, 11, 395}));
    EXPECT_TRUE(same(cell(6, 1), spriteCell[61]));   // the aim marker
    EXPECT_EQ(spriteCell[7].right, 0) << "columns no rule fills stay empty";
}

TEST(SpriteCells, RowsSixteenToTwentyAreRowThirteensLaterColumns) {
    resetGameData();
    // Row 16 must match column 2 of row 13, and row 20 its column 6.
    for (int row = 16; row <= 20; ++row) EXPECT_TRUE(same(cell(row, 1), cell(13, row - 14))) << row;
}

TEST(SpriteCells, RowsFortyToFortySixShowFrameThreeOfSixRowsUp) {
    resetGameData();
    // Row 46 is compared with column 3 of row 40, which is itself in this range; that works
    // because only column 1 is borrowed.
    for (int row = 40; row <= 46; ++row) EXPECT_TRUE(same(cell(row, 1), cell(row - 6, 3))) << row;
    EXPECT_TRUE(same(cell(40, 2), Rect{31, 741, 59, 769}));   // row 40's other columns keep their own rule
}

TEST(SpriteCells, ExplosionCloudAndGasPuffRows) {
    resetGameData();
    EXPECT_TRUE(same(cell(105, 1), Rect{79, 301, 147, 369}));
    EXPECT_TRUE(same(cell(105, 4), Rect{149, 371, 217, 439}));
    for (int col = 1; col <= 4; ++col) {
        EXPECT_EQ(cell(105, col).right - cell(105, col).left, 68);
        // The left edge steps by 30, from 91 in column 1 to 181 in column 4.
        EXPECT_TRUE(same(cell(106, col), Rect{30 * (col - 1) + 91, 151, 30 * (col - 1) + 119, 179})) << col;
    }
}

TEST(Ammunition, FirstLifeAndAfterRespawn) {
    resetGameData();
    struct Case { int index, firstLife, character, respawn; };
    const Case cases[] = {{1, 11, 1, 11}, {2, 30, 3, 30}, {3, 5, 1, 5}, {9, 20, 2, 20}, {16, 0, 2, 8},
                          {16, 0, 1, 0}, {18, 8, 3, 3}, {19, 24, 4, 24}, {20, 0, 4, 0}, {23, 3, 4, 3},
                          {25, 20, 5, 20}, {26, 2, 5, 2}, {6, 0, 1, 0}, {30, 0, 5, 0}};
    // The first-life count is the same for all players, while the respawn count also depends on
    // the character: index 16 starts at 0 but comes back as 8 for character 2 and 0 for character
    // 1.
    for (const Case& c : cases) {
        for (int p = 1; p <= MAX_PLAYERS; ++p) EXPECT_EQ(playerAmmo[(p - 1) * AMMO_BLOCK + c.index], c.firstLife) << c.index;
        EXPECT_EQ(respawnAmmoCount(c.index, c.character), c.respawn) << c.index << " character " << c.character;
    }
    // A literal index, so the start of player 2's block is checked without going through
    // AMMO_BLOCK.
    EXPECT_EQ(playerAmmo[101], 11) << "player 2's index 1 is entry 101";
}

TEST(SpeedTables, GameSpeedZeroAndTen) {
    matchGameSpeed = 0;
    computeSpeedTables();
    EXPECT_FLOAT_EQ(gameSpeedScale, 0.4f);
    EXPECT_NEAR(kindLaunchSpeed[6], 0.4 * 0.054, 1e-7);
    EXPECT_NEAR(characterRunSpeed[2], 0.4 * 13.39, 1e-6);
    matchGameSpeed = 10;
    computeSpeedTables();
    EXPECT_NEAR(gameSpeedScale, 10 / 13.0 + 0.4, 1e-6);
    EXPECT_NEAR(kindLaunchSpeed[41], (10 / 13.0 + 0.4) * 0.2, 1e-6);
    EXPECT_NEAR(characterRunSpeed[1], (10 / 13.0 + 0.4) * 7.8, 1e-5);
    // Checked at speed 10, where the scale is about 1.169, so a zero here comes from the kind's
    // own speed.
    EXPECT_EQ(kindLaunchSpeed[35], 0);
    EXPECT_EQ(kindLaunchSpeed[101], 0);
    // Puts the shared tables back to speed 0 for whatever test runs next.
    matchGameSpeed = 0;
    computeSpeedTables();
}

}  // namespace
