// The results ceremony's ranking and the walkers' motion steps.
#include "frontend/frontend.h"
#include "match/match.h"
#include <gtest/gtest.h>

struct RankingCase {
    int players;
    int32_t kills[5];
    int32_t ranks[5];
};

TEST(Ranking, BestScoreFirstTiesToTheHigherPlayerNumber) {
    const RankingCase cases[] = {
        {4, {0, 3, 5, 5, 1}, {0, 3, 2, 1, 4}},
        {4, {0, 0, 0, 0, 0}, {0, 4, 3, 2, 1}},
        {4, {0, -2, -5, -1, -3}, {0, 3, 1, 4, 2}},
        {3, {0, 7, 7, 2, 99}, {0, 2, 1, 3, 0}},   // player 4 is not in a match of 3
        {2, {0, -1, 4, 0, 0}, {0, 2, 1, 0, 0}},
        {2, {0, -1500, -2000, 0, 0}, {0, 1, 2, 0, 0}},   // below every bound a careless search would use
    };
    for (const RankingCase& c : cases) {
        playerCount = int8_t(c.players);
        for (int p = 1; p <= 4; ++p) playerKills[p] = c.kills[p];
        rankPlayers();
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(resultsRank[n], c.ranks[n]) << "rank " << n << " of case " << &c - cases;
    }
}

// Motion steps from a starting x until the walker reaches the given state.
static int stepsUntil(void (*move)(), float startX, int state) {
    walkerX = startX;
    walkerY = 390;
    walkerVelY = 0;
    walkerState = 1;
    int steps = 0;
    while (walkerState != state && steps < 10000) {
        move();
        ++steps;
    }
    return steps;
}

TEST(Walkers, TheWinnerTakes252StepsToTheTopStep) {
    EXPECT_EQ(stepsUntil(moveWinner, WALKER_START.x, 4), 252);
    EXPECT_NEAR(walkerX, 123.1, 0.05);
    EXPECT_NEAR(walkerY, 252.2, 0.05);
}

TEST(Walkers, TheRunnerUpTakes255StepsOr220FromAClick) {
    EXPECT_EQ(stepsUntil(moveRunnerUp, WALKER_ENTRY.x, 3), 255);
    EXPECT_NEAR(walkerX, 31.0, 0.05);
    EXPECT_NEAR(walkerY, 305.9, 0.05);
    EXPECT_EQ(stepsUntil(moveRunnerUp, WALKER_START.x, 3), 220);
}

TEST(Walkers, TheThirdTakes202StepsOr156FromAClick) {
    EXPECT_EQ(stepsUntil(moveThird, WALKER_ENTRY.x, 3), 202);
    EXPECT_NEAR(walkerX, 217.5, 0.05);
    EXPECT_NEAR(walkerY, 281.1, 0.05);
    EXPECT_EQ(stepsUntil(moveThird, WALKER_START.x, 3), 156);
}

TEST(Walkers, ALandedWalkerMovesNoMore) {
    stepsUntil(moveThird, WALKER_ENTRY.x, 3);
    const float x = walkerX, y = walkerY;
    moveThird();
    moveRunnerUp();
    EXPECT_EQ(walkerX, x);
    EXPECT_EQ(walkerY, y);
}

// The remark follows the walker's x, in bands that start at 120, 210 and 300.
TEST(Announcer, EachEntryHasItsRemarksByTheWalkersPlace) {
    struct Case {
        int phase;
        float x;
        const char* remark;
    };
    const Case cases[] = {
        {1, 119.9f, "Kattokaa! Sieltä se tulee!!! "},
        {1, 120.0f, "HÄN ON PARAS!!! "},
        {1, 209.9f, "HÄN ON PARAS!!! "},
        {1, 210.0f, "Hän on voittamaton!!!  "},
        {1, 299.9f, "Hän on voittamaton!!!  "},
        {1, 300.0f, "Kuinka komeasti hän meneekään!!!  "},
        {1, 500.0f, "Kuinka komeasti hän meneekään!!!  "},
        {2, 31.0f, "Nooh on toi ihan ookoo. "},
        {2, 150.0f, "Eiköhän tuosta pelaaja vielä tule. "},
        {2, 250.0f, "Mutta katsokaas tuota Ykköstä!!!!  "},
        {2, 570.0f, "Sinne se kömpii. "},
        {3, 100.0f, "Mikä mollopää!!! "},
        {3, 200.0f, "MEE KOTIIS!!! "},
        {3, 217.5f, "BUUU!!! BUUU!!!  "},
        {6, 220.0f, "BUUU!!! BUUU!!!  "},   // where the third stands
        {3, 400.0f, "Hän on maailman huonoin!!!  "},
    };
    for (const Case& c : cases) EXPECT_STREQ(resultsComment(c.phase, c.x), c.remark) << "phase " << c.phase << " x " << c.x;
}
