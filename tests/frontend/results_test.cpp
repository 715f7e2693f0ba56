// The results ceremony's ranking and the walkers' motion steps.
#include "frontend/frontend.h"
#include "match/match.h"
#include "platform/messages.h"
#include <gtest/gtest.h>
#include <cmath>

// Both arrays count from 1 and leave element 0 unused: kills go by player number, ranks by place,
// holding the number of the player there. In the first case players 2 and 3 tie on 5, so the
// places go 3, 2, then 1 with 3 kills and 4 with 1.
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
        // Four scores are set even for a smaller match, so the 99 of player 4 in the case of three
        // shows that rankPlayers leaves him out; the fourth place must then read 0.
        for (int p = 1; p <= 4; ++p) playerKills[p] = c.kills[p];
        rankPlayers();
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(resultsRank[n], c.ranks[n]) << "rank " << n << " of case " << &c - cases;
    }
}

// Motion steps from a starting x (570 where a walker enters, 500 where a click puts him) until
// the walker reaches the given state.
static int stepsUntil(void (*move)(), float startX, int state) {
    walkerX = startX;
    walkerY = 390;
    walkerVelY = 0;
    walkerState = 1;
    int steps = 0;
    // The cap turns a walker who does not arrive into a wrong count of 10000 instead of a test
    // that hangs.
    while (walkerState != state && steps < 10000) {
        move();
        ++steps;
    }
    return steps;
}

TEST(Walkers, TheWinnerTakes252StepsToTheTopStep) {
    EXPECT_EQ(stepsUntil(moveWinner, 500, 4), 252);
    EXPECT_NEAR(walkerX, 123.1, 0.05);
    EXPECT_NEAR(walkerY, 252.2, 0.05);
}

TEST(Walkers, TheRunnerUpTakes255StepsOr220FromAClick) {
    EXPECT_EQ(stepsUntil(moveRunnerUp, 570, 3), 255);
    EXPECT_NEAR(walkerX, 31.0, 0.05);
    EXPECT_NEAR(walkerY, 305.9, 0.05);
    // Starting 70 pixels nearer saves 255 - 220 = 35 steps, which is 2 pixels a step.
    EXPECT_EQ(stepsUntil(moveRunnerUp, 500, 3), 220);
}

TEST(Walkers, TheThirdTakes202StepsOr156FromAClick) {
    EXPECT_EQ(stepsUntil(moveThird, 570, 3), 202);
    EXPECT_NEAR(walkerX, 217.5, 0.05);
    EXPECT_NEAR(walkerY, 281.1, 0.05);
    EXPECT_EQ(stepsUntil(moveThird, 500, 3), 156);
}

TEST(Walkers, ALandedWalkerMovesNoMore) {
    stepsUntil(moveThird, 570, 3);
    const float x = walkerX, y = walkerY;
    // The walk above ended in state 3. Both functions have to take that as the end of the walk and
    // leave the shared position alone.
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

// ---- the order of the random numbers in what the crowd throws

class Thrown : public ::testing::Test {
protected:
    void SetUp() override {
        // Slots count from 1, so the loop runs up to and including THROWN_SLOTS. Kind 0 marks a
        // slot as free; the same clearing afterwards keeps thrown things out of the next test.
        for (int i = 0; i <= THROWN_SLOTS; ++i) thrownKind[i] = 0;
    }
    void TearDown() override { SetUp(); }
};

TEST_F(Thrown, ACheerDrawsKindSidewaysSpeedUpwardSpeedThenItsPlace) {
    seedRandom(31);
    throwCheer(5);
    // The number that follows the throw is kept, then the same seed is replayed with the draws
    // written out in the expected order. The last check compares the next number again, which
    // shows that the throw drew as many as the test does.
    const int next = crtRand();
    seedRandom(31);
    EXPECT_EQ(thrownKind[5], crtRand() % 3 + 1);
    EXPECT_EQ(thrownVelX[5], float(1 - (crtRand() % 50) / 10));
    EXPECT_EQ(thrownVelY[5], float(-(crtRand() % 4 + 3)));
    EXPECT_EQ(thrownX[5], float(crtRand() % 200 + 300));
    EXPECT_EQ(thrownY[5], float(crtRand() % 150 + 200));
    EXPECT_EQ(crtRand(), next);
}

TEST_F(Thrown, AnAppleDrawsKindUpwardSpeedThenItsPlaceAndFliesAtTheWalker) {
    walkerX = 217.5f;
    seedRandom(77);
    throwApple(9);
    const int next = crtRand();
    seedRandom(77);
    EXPECT_EQ(thrownKind[9], crtRand() % 3 + 1);
    EXPECT_EQ(thrownVelY[9], float(-((crtRand() % 20) / 10)));
    // Kept in a variable because the sideways speed depends on it: from x = 307 it is -(307 -
    // 217.5) / 30, about -2.98.
    const float x = float(crtRand() % 200 + 300);
    EXPECT_EQ(thrownX[9], x);
    EXPECT_EQ(thrownY[9], float(crtRand() % 150 + 200));
    EXPECT_EQ(thrownVelX[9], -(x - walkerX) / 30);
    EXPECT_EQ(crtRand(), next);
}

// With only three slots free, three splashes are made and the other eight draw nothing.
TEST_F(Thrown, ABurstFillsTheFreeSlotsInOrderAndSkipsTheRest) {
    for (int i = 1; i <= THROWN_SLOTS; ++i) thrownKind[i] = 1;
    const int apple = 50, freeSlots[] = {3, 60, 99};
    // The apple's slot 50 lies between the free ones, so if it were cleared before the splashes
    // are placed, the second splash would land there and the checks would fail.
    for (int i : freeSlots) thrownKind[i] = 0;
    thrownX[apple] = 321.0f;
    thrownY[apple] = 234.0f;
    seedRandom(5);
    burstApple(apple);
    const int next = crtRand();
    seedRandom(5);
    for (int i : freeSlots) {
        EXPECT_EQ(thrownKind[i], crtRand() % 4 + 11) << i;
        const double angle = (crtRand() % 358 + 1) * 0.0174532;
        // The two speeds are drawn separately, each a whole number from 0 to 4, since 899 / 200 is
        // 4 in integers.
        const int speedX = (crtRand() % 900) / 200;
        EXPECT_EQ(thrownVelX[i], float(std::sin(angle) * speedX)) << i;
        const int speedY = (crtRand() % 900) / 200;
        EXPECT_EQ(thrownVelY[i], float(std::cos(angle) * speedY)) << i;
        EXPECT_EQ(thrownX[i], 321.0f) << i;
        EXPECT_EQ(thrownY[i], 234.0f) << i;
    }
    EXPECT_EQ(crtRand(), next);
    EXPECT_EQ(thrownKind[apple], 0);   // the apple itself is gone
}

// ---- the crowd

TEST(Crowd, EachSpectatorDrawsRowCharacterFrameAndNextChangeInTurn) {
    seedRandom(123);
    setUpSpectators();
    const int next = crtRand();
    seedRandom(123);
    auto moved = [](int k) {
        for (const SpectatorMove& m : spectatorMoves)
            if (m.k == k) return true;
        return false;
    };
    int changeDelay[SPECTATORS + 1] = {};
    for (int r = 0; r <= 4; ++r)
        for (int j = 1; j <= 7; ++j) {
            // The draws are taken for a spectator in the table of moves too, or the sequence would
            // slip for those after him. Row 2, seat 3 is number 17: x is 160 + 50 + 150 = 360 and
            // y lies from 270 to 289.
            const int k = 7 * r + j;
            const int y = 210 + 30 * r + crtRand() % 20;
            const int character = crtRand() % 5 + 1;
            const int frame = crtRand() % 4;
            changeDelay[k] = crtRand() % 1000;
            if (!moved(k)) {
                EXPECT_EQ(spectatorX[k], 160 + 25 * r + 50 * j) << k;
                EXPECT_EQ(spectatorY[k], y) << k;
            }
            // Number 22 is the first seat of row 3 (7 * 3 + 1). He gets character 100, though a
            // number is still drawn for him.
            EXPECT_EQ(spectatorCharacter[k], k == 22 ? 100 : character) << k;
            EXPECT_EQ(spectatorFrame[k], frame) << k;
        }
    EXPECT_EQ(crtRand(), next);   // four numbers a spectator
    // The time the delays count from is not known here, so spectator 1 serves as the reference and
    // that time cancels out of the difference.
    for (int k = 2; k <= SPECTATORS; ++k)
        EXPECT_EQ(int(spectatorNextChange[k] - spectatorNextChange[1]), changeDelay[k] - changeDelay[1]) << k;
    for (const SpectatorMove& m : spectatorMoves) {
        EXPECT_EQ(spectatorX[m.k], m.at.x) << m.k;
        EXPECT_EQ(spectatorY[m.k], m.at.y) << m.k;
    }
}
