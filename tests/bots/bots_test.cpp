// Computer players: they climb, fire, run from what explodes, play the same match the same way
// and press only their own player's keys.
#include "bot_fixture.h"
#include "bots/brain.h"
#include <algorithm>
#include <set>

namespace {

constexpr int FLOOR_Y = 700;

// A pit 260 pixels wide between walls 150 high, too high for the character who hardly jumps,
// with a slab in sight above its right rim that holds a rope; his ammunition lies beyond.
constexpr int RIM_Y = FLOOR_Y - 150;

class WalledPit : public BotFixture, public ::testing::WithParamInterface<uint32_t> {
protected:
    void SetUp() override {
        BotFixture::SetUp();
        floorAt(FLOOR_Y);
        fillLevel(0, RIM_Y, 400, FLOOR_Y);               // the ground left of the pit
        fillLevel(660, RIM_Y, FIXTURE_W, FLOOR_Y);       // and right of it
        fillLevel(600, RIM_Y - 110, 900, RIM_Y - 80);    // the slab
        pistolRoundsAt(670, RIM_Y - 45);
        startPoorJumper(500, FLOOR_Y - 80, 1100, 40, GetParam());   // the opponent far out of sight
    }
    static bool outOfThePit() { return playerY[1] + 55 < RIM_Y && (playerX[1] > 640 || playerX[1] < 360); }
};

TEST_P(WalledPit, TheBotClimbsOutWithTheRope) {
    bool roped = false;
    int frame = 0;
    for (; frame < 800 && !outOfThePit(); ++frame) {
        playFrame();
        roped = roped || ropeAttached[1];
    }
    EXPECT_TRUE(outOfThePit()) << "still at " << playerX[1] << ", " << playerY[1];
    EXPECT_TRUE(roped);
}
// Generators seeded from a few launch ticks.
INSTANTIATE_TEST_SUITE_P(LaunchTicks, WalledPit, ::testing::Values(1u, 2u, 3u, 4u, 5u, 100000u));

// Two caps over a gap with nothing under them, the right one 100 higher with a head on it, the
// opponent out of sight on a ledge beyond: looking for him, the bot swings over onto the right
// cap, the one way there.
constexpr int LEFT_CAP = 300, RIGHT_CAP = 200;

class CapsOverAGap : public BotFixture, public ::testing::WithParamInterface<uint32_t> {
protected:
    void SetUp() override {
        BotFixture::SetUp();
        capsOverAir(LEFT_CAP, 650, RIGHT_CAP, 850);
        fillLevel(1080, 100, FIXTURE_W, 140);             // the opponent's ledge
        startPoorJumper(300, LEFT_CAP - 61, 1110, 100 - 61, GetParam());
    }
    static bool onTheRightCap() { return playerX[1] > 610 && playerX[1] < 850 && std::abs(playerY[1] + 61 - RIGHT_CAP) < 5; }
};

TEST_P(CapsOverAGap, TheBotSwingsOntoTheHigherCap) {
    EXPECT_TRUE(playTill(onTheRightCap, 1500)) << "at " << playerX[1] << ", " << playerY[1];
}
INSTANTIATE_TEST_SUITE_P(LaunchTicks, CapsOverAGap, ::testing::Values(1u, 2u, 3u, 4u, 5u, 100000u));

// A block far across a gap with nothing under it, a little higher than the bot's cap, a head on
// its far end, the opponent out of sight on a ledge beyond: the rope shot level at the head drags
// the bot, winding in slowly, across and up onto the block, held on past where it hangs over the
// gap.
class BlockFarAcross : public BotFixture, public ::testing::WithParamInterface<uint32_t> {
protected:
    static constexpr int CAP = 500, BLOCK = 440;
    void SetUp() override {
        BotFixture::SetUp();
        capsOverAir(CAP, 800, BLOCK, 950);
        fillLevel(1100, 100, FIXTURE_W, 140);             // the opponent's ledge
        startPoorJumper(215, CAP - 61, 1130, 100 - 61, GetParam());
    }
    static bool onTheBlock() { return playerX[1] > 760 && playerX[1] < 950 && std::abs(playerY[1] + 61 - BLOCK) < 5; }
};

TEST_P(BlockFarAcross, TheBotHoldsTheRopeOnTillItIsOnTheBlock) {
    EXPECT_TRUE(playTill(onTheBlock, 1500)) << "at " << playerX[1] << ", " << playerY[1];
}
INSTANTIATE_TEST_SUITE_P(LaunchTicks, BlockFarAcross, ::testing::Values(1u, 2u, 3u, 4u, 5u, 100000u));

// A gap down to the deadly bottom under a low slab: no room to jump across, but the slab holds
// a rope. The character who hardly jumps sees his ammunition on the far side, a little lower
// down. All of it stands well above the bottom, where a fall is not feared.
class GapUnderASlab : public BotFixture, public ::testing::WithParamInterface<std::tuple<int, uint32_t>> {
protected:
    static constexpr int NEAR_Y = 450, GAP_LEFT = 430, GAP_RIGHT = 540;
    void SetUp() override {
        BotFixture::SetUp();
        const auto [farDrop, tick] = GetParam();
        farY = NEAR_Y + farDrop;
        fillLevel(0, NEAR_Y, GAP_LEFT, FIXTURE_H);
        fillLevel(GAP_RIGHT, farY, FIXTURE_W, FIXTURE_H);
        fillLevel(300, NEAR_Y - 130, 700, NEAR_Y - 100);     // the slab
        pistolRoundsAt(560, farY - 50);
        startPoorJumper(340, NEAR_Y - 61, 1100, 40, tick);           // the opponent far out of sight
    }
    int farY = NEAR_Y;
};

// It lets go once the fall from where it hangs lands on the far side, not after hanging wound
// in to the shortest for a while first.
TEST_P(GapUnderASlab, TheRopeTakesTheBotAcross) {
    constexpr double WOUND_IN = 62;
    int roped = 0, woundIn = 0;
    for (int frame = 0; frame < 600 && itemKind[1] != 0; ++frame) {
        playFrame();
        roped += ropeAttached[1];
        woundIn += ropeAttached[1] && ropeLength[1] <= WOUND_IN;
        ASSERT_EQ(playerKills[1], 0) << "fell into the gap, frame " << frame;
    }
    EXPECT_EQ(itemKind[1], 0) << "the bot at " << playerX[1] << ", " << playerY[1];
    EXPECT_GT(roped, 0);
    EXPECT_LT(woundIn, 10);
}
INSTANTIATE_TEST_SUITE_P(FarSides, GapUnderASlab,
                         ::testing::Combine(::testing::Values(40, 80), ::testing::Values(1u, 2u, 3u, 100000u)));

// A gap down to the deadly bottom, its far side lower, all of it so near the bottom that a fall
// there is feared; a slab above would hold a rope. The character who hardly jumps sees his
// ammunition across the gap and leaps for it as the map flew the leap.
class GapNearTheBottom : public BotFixture, public ::testing::WithParamInterface<uint32_t> {
protected:
    static constexpr int NEAR_Y = 700, FAR_Y = 820, GAP_LEFT = 400, GAP_RIGHT = 520;
    void SetUp() override {
        BotFixture::SetUp();
        fillLevel(0, 0, FIXTURE_W, FIXTURE_H, 0);
        fillLevel(0, NEAR_Y, GAP_LEFT, FIXTURE_H);
        fillLevel(GAP_RIGHT, FAR_Y, FIXTURE_W, FIXTURE_H);
        fillLevel(300, NEAR_Y - 200, 700, NEAR_Y - 180);   // the slab
        pistolRoundsAt(620, FAR_Y - 50);
        startPoorJumper(300, NEAR_Y - 61, 1100, 40, GetParam());   // the opponent far out of sight
    }
    // Across, and down on the far side.
    static bool across() { return playerX[1] > GAP_RIGHT - 20 && std::abs(playerY[1] + 61 - FAR_Y) < 5; }
};

// Falling onto the far side as planned, it keeps steering there: it does not take the fall for
// one into the gap and shoot the rope.
TEST_P(GapNearTheBottom, TheLeapLandsAcross) {
    int frame = 0, roped = 0;
    for (; frame < 300 && !across(); ++frame) {
        playFrame();
        roped += ropeAttached[1];
        ASSERT_EQ(playerKills[1], 0) << "fell into the gap, frame " << frame;
    }
    EXPECT_TRUE(across()) << "at " << playerX[1] << ", " << playerY[1] << " after " << frame << " frames";
    EXPECT_EQ(roped, 0);
}
INSTANTIATE_TEST_SUITE_P(LaunchTicks, GapNearTheBottom, ::testing::Values(1u, 2u, 3u, 100000u));

}  // namespace

namespace {

constexpr int GROUND_Y = 600;

// Flat ground across the level, the computer player standing on it.
class FlatGround : public BotFixture {
protected:
    void SetUp() override {
        BotFixture::SetUp();
        giveCharactersPictures();
        floorAt(GROUND_Y);
        place(1, 400, GROUND_Y - 60);
        place(2, 1100, 40);
    }
    static void emptyRounds(int p) {
        for (int slot = 1; slot <= WEAPON_SLOTS; ++slot) ammo(p, ammoIndexOf(p, slot)) = 0;
    }
    // The bot standing at x with no rounds but these stones.
    static void standWithStones(double x, int32_t stones) {
        place(1, x, GROUND_Y - 60);
        emptyRounds(1);
        ammo(1, ammoIndexOf(1, 1)) = stones;
    }
    // The first character's stones, lying on the ground at x.
    static void dropStones(int item, double x) {
        itemKind[item] = 14;
        itemX[item] = x;
        itemY[item] = GROUND_Y - 50;
    }
    static bool ownShotFlying() {
        for (int i = 1; i <= PROJECTILE_SLOTS; ++i)
            if (projectileKind[i] != KIND_NONE && projectileOwner[i] == 1 && !isEffect(projectileKind[i])) return true;
        return false;
    }
};

// Each character with its first weapon, the opponent in line of sight on the same ground.
class FiresAtAnOpponentInSight : public FlatGround, public ::testing::WithParamInterface<int> {};

TEST_P(FiresAtAnOpponentInSight, AndHitsHim) {
    playerCharacter[1] = uint8_t(GetParam());
    setPlayerCount(2);
    place(2, 520, GROUND_Y - 60);   // in reach of every first weapon, too far for its own splash
    makeComputerPlayer(1);
    const int32_t before = playerHealth[2];
    int32_t rounds = 0;
    for (int slot = 1; slot <= WEAPON_SLOTS; ++slot) rounds += ammo(1, ammoIndexOf(1, slot));
    for (int frame = 0; frame < 120 && playerHealth[2] == before; ++frame) playFrame();
    int32_t roundsLeft = 0;
    for (int slot = 1; slot <= WEAPON_SLOTS; ++slot) roundsLeft += ammo(1, ammoIndexOf(1, slot));
    EXPECT_LT(roundsLeft, rounds);
    EXPECT_LT(playerHealth[2], before);
}
INSTANTIATE_TEST_SUITE_P(EveryCharacter, FiresAtAnOpponentInSight, ::testing::Values(1, 2, 3, 4, 5));

// Each character all but stacked on an opponent who stands still: it still finds shots that
// hurt him, and in a few seconds does not hurt itself more than him.
class HitsAtPointBlank : public FlatGround, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(HitsAtPointBlank, AStandingOpponent) {
    const auto [character, across] = GetParam();
    playerCharacter[1] = uint8_t(character);
    playerCharacter[2] = 3;   // the toughest: he is not killed before the tally
    setPlayerCount(2);
    place(2, 400 + across, GROUND_Y - 60);
    makeComputerPlayer(1);
    const int32_t before = playerHealth[2], ownBefore = playerHealth[1];
    for (int frame = 0; frame < 120; ++frame) playFrame();
    EXPECT_LT(playerHealth[2], before);
    EXPECT_LE(ownBefore - playerHealth[1], before - playerHealth[2]);
}
INSTANTIATE_TEST_SUITE_P(EveryCharacter, HitsAtPointBlank,
                         ::testing::Combine(::testing::Values(1, 2, 3, 4, 5), ::testing::Values(-15, 0, 10, 35)));

TEST_F(FlatGround, NoShotAtAnOpponentOutOfSight) {
    place(2, 900, GROUND_Y - 60);   // 500 pixels away: beyond the viewport's half width
    makeComputerPlayer(1);
    for (int frame = 0; frame < 60; ++frame) {
        playFrame();
        ASSERT_FALSE(ownShotFlying()) << "frame " << frame;
        place(2, 900, GROUND_Y - 60);
    }
}

// A live nuke beside the bot (held where it is, so it never goes off) drives it away.
TEST_F(FlatGround, MovesAwayFromALiveNuke) {
    for (const int side : {1, -1}) {
        SCOPED_TRACE(side);
        place(1, 500, GROUND_Y - 60);
        makeComputerPlayer(1);
        const double nukeX = 500 + 35 + side * 60, nukeY = GROUND_Y - 120;
        for (int frame = 0; frame < 60; ++frame) {
            place(1, KIND_NUKE, nukeX, nukeY, 0, 0, 2);
            playFrame();
        }
        EXPECT_GT(std::abs(playerX[1] + 35 - nukeX), 160);
        EXPECT_EQ(playerX[1] < 500, side > 0);
    }
}

// What would hurt it if it stayed, held beside the bot (on either side, never quite touching
// it): an opponent's chicken full of feathers or his bouncing nuisance, its own nuisance, or its
// own hand grenade lying by the opponent, whose burst would still reach the bot. It runs from
// each, though the grenade lies nearer him than it.
struct Threat { const char* what; int kind; int owner; double across, height, opponentAcross, runsBeyond; };
void PrintTo(const Threat& threat, std::ostream* os) { *os << threat.what; }
class RunsFromWhatWouldHurtIt : public FlatGround, public ::testing::WithParamInterface<Threat> {};

TEST_P(RunsFromWhatWouldHurtIt, OnEitherSide) {
    constexpr double STARTS_AT = 500, MIDDLE_X = 35, MIDDLE_Y = 25, PIECE_HALF = 15;
    const Threat threat = GetParam();
    for (const int side : {1, -1}) {
        SCOPED_TRACE(side);
        setPlayerCount(2);
        place(1, STARTS_AT, GROUND_Y - 60);
        if (threat.opponentAcross != 0) place(2, STARTS_AT + side * threat.opponentAcross, GROUND_Y - 60);
        makeComputerPlayer(1);
        const double pieceX = STARTS_AT + MIDDLE_X + side * threat.across, pieceY = GROUND_Y - 60 + MIDDLE_Y - threat.height;
        for (int frame = 0; frame < 60; ++frame) {
            place(1, threat.kind, pieceX - PIECE_HALF, pieceY - PIECE_HALF, 0, 0, threat.owner, 1000);   // it never goes off
            playFrame();
        }
        EXPECT_GT(std::abs(playerX[1] + MIDDLE_X - pieceX), threat.runsBeyond);
        EXPECT_EQ(playerX[1] < STARTS_AT, side > 0);
    }
}
INSTANTIATE_TEST_SUITE_P(Pieces, RunsFromWhatWouldHurtIt,
                         ::testing::Values(Threat{"chicken", KIND_CHICKEN, 2, 60, 60, 0, 160},
                                           Threat{"nuisance", KIND_NUISANCE, 2, 50, 50, 0, 120},
                                           Threat{"ownNuisance", KIND_NUISANCE, 1, 50, 50, 0, 120},
                                           Threat{"ownGrenadeByHim", KIND_HAND_GRENADE, 1, 90, 40, 120, 160}),
                         [](const ::testing::TestParamInfo<Threat>& info) { return std::string(info.param.what); });

// Out of a fight, on its way to rounds it lacks, the bot does not walk through what its own
// shots or a death's burst left lying on the ground between; it would burn it as it passed.
TEST_F(FlatGround, WalksNotThroughItsOwnNorNobodysFire) {
    constexpr int PIECES = 4;
    constexpr double PILE_X = 490, PILE_Y = GROUND_Y - 30, PIECE_STEP = 10;
    for (const int owner : {1, 0}) {
        SCOPED_TRACE(owner);
        SetUp();
        place(1, 400, GROUND_Y - 60);
        emptyRounds(1);
        dropStones(1, 590);   // beyond the pile
        makeComputerPlayer(1);
        const int32_t before = playerHealth[1];
        for (int frame = 0; frame < 300; ++frame) {
            for (int n = 0; n < PIECES; ++n) place(1 + n, KIND_GORE_LUMP, PILE_X + n * PIECE_STEP, PILE_Y, 0, 0, owner, 1000);
            playFrame();
        }
        EXPECT_EQ(playerHealth[1], before);
        TearDown();
    }
    SetUp();
}

// An opponent's bullet flying at the bot from either side, the opponent himself out of sight:
// the bot gets out of its way and keeps its health.
TEST_F(FlatGround, JumpsOverAShotComingAtIt) {
    for (const int side : {1, -1}) {
        SCOPED_TRACE(side);
        SetUp();
        giveCharactersPictures();
        floorAt(GROUND_Y);
        setPlayerCount(2);
        place(1, 400, GROUND_Y - 60);
        place(2, 1100, 40);
        makeComputerPlayer(1);
        for (int frame = 0; frame < 5; ++frame) playFrame();   // settled on the ground
        const int32_t before = playerHealth[1];
        place(1, KIND_PISTOL_BULLET, 420 + side * 150, GROUND_Y - 70, -side * 10.0, 0, 2);
        double highest = playerY[1];
        for (int frame = 0; frame < 40; ++frame) {
            playFrame();
            highest = std::min(highest, playerY[1]);
        }
        EXPECT_EQ(playerHealth[1], before);
        EXPECT_LT(highest, GROUND_Y - 80);
        TearDown();
    }
    SetUp();
}

// The opponent standing in reach on the same ground: with rounds in hand the bot finds a shot at
// him; with none in any weapon it finds none, however the weapon in hand would throw one.
TEST_F(FlatGround, FindsNoShotWithADryWeapon) {
    struct Case { const char* what; int32_t pistolRounds; bool finds; };
    const Case cases[] = {{"pistol rounds", 20, true}, {"no rounds", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        playerCharacter[1] = 4;
        playerCharacter[2] = 3;   // the toughest: he outlives the test
        setPlayerCount(2);
        place(2, 520, GROUND_Y - 60);
        emptyRounds(1);
        ammo(1, ammoIndexOf(1, 1)) = c.pistolRounds;
        makeComputerPlayer(1);
        int framesWithAShot = 0;
        for (int frame = 0; frame < 60; ++frame) {
            playFrame();
            framesWithAShot += botFightState(1).shotFound;
        }
        EXPECT_EQ(framesWithAShot > 0, c.finds) << framesWithAShot << " frames with a shot";
        TearDown();
    }
    SetUp();
}

// Its own rounds dropped in sight behind it while it walks off to look for the opponent: short
// of rounds the bot turns back for them; with plenty and its health full it keeps on looking.
TEST_F(FlatGround, TurnsBackForRoundsOnlyWhenShortOfThem) {
    struct Case { const char* what; int32_t stones; bool takesThem; };
    const Case cases[] = {{"no rounds", 0, true}, {"plenty of rounds", 5000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        standWithStones(600, c.stones);
        makeComputerPlayer(1);
        for (int frame = 0; frame < 60; ++frame) playFrame();
        const double walked = playerX[1] - 600;
        ASSERT_GT(std::abs(walked), 40) << "it set off";
        dropStones(1, playerX[1] + (walked > 0 ? -110 : 180));
        for (int frame = 0; frame < 150 && itemKind[1] != 0; ++frame) playFrame();
        EXPECT_EQ(itemKind[1] == 0, c.takesThem) << "the bot at " << playerX[1];
        TearDown();
    }
    SetUp();
}

// The fourth character with rounds for his minigun only, its pistol rounds dropped in sight
// behind him while he walks off: each pull of the minigun takes twelve rounds, so a hundred and
// twenty of them are few and he turns back for more; with six thousand he keeps on looking.
TEST_F(FlatGround, CountsTheMinigunsRoundsByThePull) {
    struct Case { const char* what; int32_t minigunRounds; bool takesThem; };
    const Case cases[] = {{"ten pulls' worth", 120, true}, {"five hundred pulls' worth", 6000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        playerCharacter[1] = 4;
        setPlayerCount(2);
        place(1, 600, GROUND_Y - 60);
        emptyRounds(1);
        ammo(1, ammoIndexOf(1, 2)) = c.minigunRounds;
        makeComputerPlayer(1);
        for (int frame = 0; frame < 60; ++frame) playFrame();
        const double walked = playerX[1] - 600;
        ASSERT_GT(std::abs(walked), 40) << "it set off";
        pistolRoundsAt(playerX[1] + (walked > 0 ? -110 : 180), GROUND_Y - 50);
        for (int frame = 0; frame < 150 && itemKind[1] != 0; ++frame) playFrame();
        EXPECT_EQ(itemKind[1] == 0, c.takesThem) << "the bot at " << playerX[1];
        TearDown();
    }
    SetUp();
}

// Its rounds seen lying a little way off, then left out of sight: short of rounds, though not out
// of them, the bot goes back for them; with plenty it goes on looking for the opponent.
TEST_F(FlatGround, GoesBackForRoundsItSawWhenShortOfThem) {
    struct Case { const char* what; int32_t stones; bool takesThem; };
    const Case cases[] = {{"a few rounds", 3, true}, {"plenty of rounds", 5000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        standWithStones(200, c.stones);
        dropStones(1, 320);
        makeComputerPlayer(1);
        playFrame();
        place(1, 850, GROUND_Y - 60);   // 530 pixels away: out of sight
        for (int frame = 0; frame < 400 && itemKind[1] != 0; ++frame) playFrame();
        EXPECT_EQ(itemKind[1] == 0, c.takesThem) << "the bot at " << playerX[1];
        TearDown();
    }
    SetUp();
}

// Out of rounds, it saw its rounds lying at one place and then at another, and stands where it
// sees neither: it sets off for the nearer, whichever it saw first.
TEST_F(FlatGround, OutOfRoundsMakesForTheNearerOfTheRoundsItSaw) {
    struct Case { const char* what; double first, second; };
    const Case cases[] = {{"the nearer seen first", 300, 1050}, {"the nearer seen last", 1050, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        emptyRounds(1);
        dropStones(1, c.first);
        dropStones(2, c.second);
        place(1, c.first - 50, GROUND_Y - 60);
        makeComputerPlayer(1);
        playFrame();
        place(1, c.second - 50, GROUND_Y - 60);
        playFrame();
        place(1, 600, GROUND_Y - 60);   // 300 pixels from the rounds at 300, 450 from the others
        for (int frame = 0; frame < 40; ++frame) playFrame();
        EXPECT_LT(playerX[1], 600 - 40);
        TearDown();
    }
    SetUp();
}

// Out of rounds, it sees its rounds lying low beside the high floor it stands on: it goes down
// for them into a pit it can jump out of, and keeps out of a cave under the floor, fallen into
// down a shaft and too deep to leave.
TEST_F(FlatGround, GoesDownForRoundsOnlyWhereItCanClimbOut) {
    constexpr int HIGH_FLOOR = 520;
    struct Hole { int left, top, right, bottom; };
    struct Case { const char* what; Hole holes[2]; int bottom; bool takesThem; };
    const Case cases[] = {
        {"a shallow pit", {{500, HIGH_FLOOR, 640, 590}, {500, HIGH_FLOOR, 640, 590}}, 590, true},
        {"a cave with no way out", {{500, HIGH_FLOOR, 560, 620}, {500, 620, 640, 740}}, 740, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        fillLevel(0, 0, FIXTURE_W, FIXTURE_H, 0);
        fillLevel(0, HIGH_FLOOR, FIXTURE_W, FIXTURE_H);
        for (const Hole& h : c.holes) fillLevel(h.left, h.top, h.right, h.bottom, 0);
        standWithStones(420, 0);
        place(1, 420, HIGH_FLOOR - 60);
        itemKind[1] = 14;
        itemX[1] = 570;
        itemY[1] = c.bottom - 50;
        makeComputerPlayer(1);
        for (int frame = 0; frame < 600 && itemKind[1] != 0; ++frame) playFrame();
        EXPECT_EQ(itemKind[1] == 0, c.takesThem) << "the bot at " << playerX[1] << ", " << playerY[1];
        if (!c.takesThem) {
            EXPECT_LT(playerY[1], HIGH_FLOOR) << "it kept out of the cave";
        }
        TearDown();
    }
    SetUp();
}

// Out of rounds on a thin shelf, its rounds on the floor below a way past the shelf's tip: the bot
// walks off the tip and drops, wherever the tip ends between the places the map knows, rather
// than stand over the edge or catch its feet on the tip on the way down.
TEST_F(FlatGround, DropsOffAShelfsTipForItsRounds) {
    constexpr int SHELF_Y = GROUND_Y - 130;
    for (const int tip : {424, 431, 437, 444}) {
        SCOPED_TRACE(tip);
        SetUp();
        fillLevel(0, 0, FIXTURE_W, FIXTURE_H, 0);
        floorAt(GROUND_Y);
        fillLevel(0, SHELF_Y, tip, SHELF_Y + 8);
        standWithStones(360, 0);
        place(1, 360, SHELF_Y - 61);
        dropStones(1, tip + 90);   // in sight
        makeComputerPlayer(1);
        // The walk there and the drop take 100 frames at most; stood over the edge for long, or
        // back up on the shelf, it is later.
        for (int frame = 0; frame < 120 && itemKind[1] != 0; ++frame) playFrame();
        EXPECT_EQ(itemKind[1], 0) << "the bot at " << playerX[1] << ", " << playerY[1];
        TearDown();
    }
    SetUp();
}

// Ground rising toward its rounds no steeper than walking climbs: the bot walks up it, with no
// jump off the slope, which would take it where the map has no place to stand. The bot starts
// far enough back for its map's ways to be worked out before it gets there.
TEST_F(FlatGround, WalksUpASlopeWithoutJumping) {
    constexpr int START = 260, FOOT = 390, LENGTH = 56, STEP = 4;   // the slope, drawn in steps this wide
    constexpr double TAKING_OFF = -5;                              // pixels a frame up: a jump, not a step
    for (const int rise : {9, 13}) {                               // pixels up every 20 across
        SCOPED_TRACE(rise);
        SetUp();
        fillLevel(0, 0, FIXTURE_W, FIXTURE_H, 0);
        floorAt(GROUND_Y);
        for (int x = FOOT; x < FOOT + LENGTH; x += STEP) fillLevel(x, GROUND_Y - (x + STEP - FOOT) * rise / 20, x + STEP, GROUND_Y);
        const int top = GROUND_Y - LENGTH * rise / 20;
        fillLevel(FOOT + LENGTH, top, FIXTURE_W, GROUND_Y);
        standWithStones(START, 0);
        itemKind[1] = 14;   // in sight all the way
        itemX[1] = FOOT + LENGTH - 10;
        itemY[1] = top - 50;
        makeComputerPlayer(1);
        int jumps = 0;
        bool rising = false;
        for (int frame = 0; frame < 200 && itemKind[1] != 0; ++frame) {
            playFrame();
            jumps += playerVelY[1] < TAKING_OFF && !rising;
            rising = playerVelY[1] < TAKING_OFF;
        }
        EXPECT_EQ(itemKind[1], 0) << "the bot at " << playerX[1] << ", " << playerY[1];
        EXPECT_EQ(jumps, 0);
        TearDown();
    }
    SetUp();
}

// Wedged under a low ceiling against a wall, jumping on for its rounds beyond it without moving
// at all: the bot does not stay wedged for longer than a second at a time.
TEST_F(FlatGround, DoesNotStayWedged) {
    fillLevel(300, 0, 600, GROUND_Y - 44);   // 44 pixels of air: a jump goes nowhere
    fillLevel(560, 0, 600, GROUND_Y);        // the wall
    place(1, 470, GROUND_Y - 61);
    emptyRounds(1);
    dropStones(1, 610);
    makeComputerPlayer(1);
    double stoodX = playerX[1], stoodY = playerY[1];
    int stood = 0, longest = 0;   // frames within 2 pixels of where it stood
    for (int frame = 0; frame < 250; ++frame) {
        playFrame();
        if (std::abs(playerX[1] - stoodX) > 2 || std::abs(playerY[1] - stoodY) > 2) {
            stoodX = playerX[1];
            stoodY = playerY[1];
            stood = 0;
        }
        longest = std::max(longest, ++stood);
    }
    EXPECT_LT(longest, 40);
    EXPECT_GT(longest, 10) << "it got wedged";
}

// Rounds in two weapons, the opponent in sight across the ground: the bot fires the one that
// takes his health quickest, whichever slot it holds first.
struct WeaponChoice { int character, weak, strong; };
class ChoosesTheQuickerWeapon : public FlatGround, public ::testing::WithParamInterface<WeaponChoice> {};

TEST_P(ChoosesTheQuickerWeapon, AndFiresIt) {
    const auto [character, weak, strong] = GetParam();
    playerCharacter[1] = uint8_t(character);
    playerCharacter[2] = 3;   // the toughest: the weaker weapon does not kill him first
    setPlayerCount(2);
    place(2, 500, GROUND_Y - 60);
    emptyRounds(1);
    ammo(1, ammoIndexOf(1, weak)) = 20;
    ammo(1, ammoIndexOf(1, strong)) = 20;
    playerWeaponSlot[1] = weak;
    makeComputerPlayer(1);
    // Till the opponent falls: what a bot takes up with nobody in sight afterwards is another matter.
    for (int frame = 0; frame < 150 && playerDeathTimer[2] == 0; ++frame) playFrame();
    EXPECT_EQ(playerWeaponSlot[1], strong);
    EXPECT_LT(ammo(1, ammoIndexOf(1, strong)), 20);
    EXPECT_EQ(ammo(1, ammoIndexOf(1, weak)), 20);
}
// The sickle against the rocket, the pistol against the magnum, the apple against the lump.
INSTANTIATE_TEST_SUITE_P(PairsOfWeapons, ChoosesTheQuickerWeapon,
                         ::testing::Values(WeaponChoice{2, 1, 6}, WeaponChoice{4, 1, 4}, WeaponChoice{5, 1, 2}));

// The second character's sickles against an opponent who stands still on the same ground, in
// sight but beyond their reach: with rounds too few for his health the bot walks in till they
// reach him, rather than wait where the fight would be safest.
struct ShortOfRounds { int opponent; int32_t sickles; };
class ClosesInShortOfRounds : public FlatGround, public ::testing::WithParamInterface<ShortOfRounds> {};

TEST_P(ClosesInShortOfRounds, TillItsShotsReachHim) {
    const auto [opponent, sickles] = GetParam();
    playerCharacter[1] = 2;
    playerCharacter[2] = uint8_t(opponent);
    setPlayerCount(2);
    place(2, 550, GROUND_Y - 60);
    emptyRounds(1);
    ammo(1, ammoIndexOf(1, 1)) = sickles;
    makeComputerPlayer(1);
    const int32_t before = playerHealth[2];
    for (int frame = 0; frame < 200; ++frame) playFrame();
    EXPECT_LT(ammo(1, ammoIndexOf(1, 1)), sickles);
    EXPECT_LT(playerHealth[2], before);
}
// The toughest with four sickles, the first character with three.
INSTANTIATE_TEST_SUITE_P(ToughOpponents, ClosesInShortOfRounds,
                         ::testing::Values(ShortOfRounds{3, 4}, ShortOfRounds{1, 3}));

// The second character with plenty of sickles, an opponent standing still a little beyond their
// reach on the same ground: the hard bot does not wait there for a shot that never comes, it
// walks in and hurts him well within a few seconds.
struct BeyondReach { int opponent; double across; };
class WalksInForAShot : public FlatGround, public ::testing::WithParamInterface<BeyondReach> {};

TEST_P(WalksInForAShot, WhenItsShotsFallShort) {
    constexpr int32_t SICKLES = 16;
    const auto [opponent, across] = GetParam();
    playerCharacter[1] = 2;
    playerCharacter[2] = uint8_t(opponent);
    setPlayerCount(2);
    emptyRounds(1);
    ammo(1, ammoIndexOf(1, 1)) = SICKLES;
    place(2, 400 - across, GROUND_Y - 60);
    makeComputerPlayer(1);
    const int32_t before = playerHealth[2];
    for (int frame = 0; frame < 150; ++frame) playFrame();
    EXPECT_GT(before - playerHealth[2], 250);
}
INSTANTIATE_TEST_SUITE_P(StandingOpponents, WalksInForAShot,
                         ::testing::Values(BeyondReach{1, 100}, BeyondReach{3, 100}, BeyondReach{1, 108},
                                           BeyondReach{3, 108}));

// The opponent steps in and out from behind a wall, in sight all the while: the hard bot spends
// rounds on him in the open, and none on the wall once it has had a reaction time to see him gone
// behind it, though the aim it last found for him is still in hand.
TEST_F(FlatGround, HoldsItsFireWhenTheAimNoLongerHits) {
    constexpr int PHASE = 25, REACTION = 3, CYCLES = 8;
    constexpr double OPEN_X = 400, HIDDEN_X = 480;
    fillLevel(450, GROUND_Y - 250, 470, GROUND_Y);   // the wall between the two spots
    playerCharacter[1] = 4;                          // the pistol: its shots fly straight into the wall
    playerCharacter[2] = 3;                          // the toughest: he outlives the test
    setPlayerCount(2);
    place(1, 300, GROUND_Y - 60);
    makeComputerPlayer(1);
    int spentInTheOpen = 0, spentOnTheWall = 0;
    for (int frame = 0; frame < 2 * PHASE * CYCLES; ++frame) {
        const bool hidden = frame / PHASE % 2 == 1;
        place(2, hidden ? HIDDEN_X : OPEN_X, GROUND_Y - 60);
        const int32_t rounds = ammo(1, ammoIndexOf(1, 1));
        playFrame();
        const int spent = rounds - ammo(1, ammoIndexOf(1, 1));
        if (!hidden) spentInTheOpen += spent;
        else if (frame % PHASE >= REACTION) spentOnTheWall += spent;
    }
    EXPECT_GT(spentInTheOpen, 0);
    EXPECT_EQ(spentOnTheWall, 0);
}

// The same match from the same start twice: the same actions, frame by frame.
class TwoBotsMatch : public BotFixture {
protected:
    std::vector<std::vector<bool>> play() {
        SetUp();
        floorAt(GROUND_Y);
        fillLevel(300, GROUND_Y - 150, 500, GROUND_Y);
        fillLevel(700, GROUND_Y - 300, 760, GROUND_Y - 260);
        place(1, 150, GROUND_Y - 60);
        place(2, 650, GROUND_Y - 60);
        lastTimingTick = lastPeriodicTick = headlessClock();   // the frame timing starts afresh too
        makeComputerPlayer(1, BOT_SKILL_HARD, 123456);
        makeComputerPlayer(2, BOT_SKILL_EASY, 123456);
        std::vector<std::vector<bool>> actions;
        for (int frame = 0; frame < 600; ++frame) {
            uint8_t keys[256] = {};
            computerPlayerKeys(keys);
            actions.emplace_back(keys, keys + 256);
            for (int code = 1; code < 256; ++code) setKeyMatrix(code, keys[code] != 0);
            runControls();
            runFrame();
        }
        TearDown();
        return actions;
    }
};

TEST_F(TwoBotsMatch, TheSameMatchTwiceGivesTheSameActions) {
    TearDown();
    const auto first = play();
    const auto second = play();
    ASSERT_EQ(first.size(), second.size());
    std::set<std::vector<bool>> different(first.begin(), first.end());
    EXPECT_GT(different.size(), 10u);   // they did play: many different key sets
    for (size_t frame = 0; frame < first.size(); ++frame) ASSERT_EQ(first[frame], second[frame]) << "frame " << frame;
    SetUp();
}

// Computer players 3 and 4 among four: every key they hold is one of their own.
TEST_F(FlatGround, PressesOnlyItsOwnPlayersKeys) {
    for (int p = 1; p <= 4; ++p) playerCharacter[p] = uint8_t(p);
    setPlayerCount(4);
    for (int p = 1; p <= 4; ++p) place(p, 100.0 + 200 * p, GROUND_Y - 60);
    makeComputerPlayer(3);
    makeComputerPlayer(4);
    std::set<int> own, seen;
    for (const int p : {3, 4})
        for (const uint8_t* table : {keyUp, keyDown, keyLeft, keyRight, keyJump, keyWeaponChange, keyFire, keyRope})
            own.insert(table[p]);
    for (int frame = 0; frame < 400; ++frame) {
        uint8_t keys[256] = {};
        computerPlayerKeys(keys);
        for (int code = 0; code < 256; ++code) {
            if (!keys[code]) continue;
            ASSERT_TRUE(own.count(code)) << "key " << code << " at frame " << frame;
            seen.insert(code);
        }
        for (int code = 1; code < 256; ++code) setKeyMatrix(code, keys[code] != 0);
        runControls();
        runFrame();
    }
    EXPECT_GT(seen.size(), 3u);
}

}  // namespace

namespace {

// What the aim reckons a shot worth against what the shot, fired, does: the shooter stands on flat
// ground with a weapon that has rounds, the opponent on the same ground from stacked on him to
// across half the view.
struct Reckoned { int character, slot; double across; };

class ShotsItValues : public FlatGround, public ::testing::WithParamInterface<Reckoned> {
protected:
    static constexpr double SHOOTER_X = 400;
    void SetUp() override {
        FlatGround::SetUp();
        playerCharacter[1] = uint8_t(GetParam().character);
        playerCharacter[2] = 3;                  // the toughest: no shot kills him
        setPlayerCount(2);
        playerWeaponSlot[1] = GetParam().slot;
        ammo(1, ammoIndexOf(1, GetParam().slot)) = 10;
    }
    // Where both stand, settled on the ground for a few frames.
    void standThem() {
        place(1, SHOOTER_X, GROUND_Y - 60);
        place(2, SHOOTER_X + GetParam().across, GROUND_Y - 60);
        playerFacing[1] = 2;
        for (int frame = 0; frame < 5; ++frame) {
            runControls();
            runFrame();
        }
    }
    // The health one pull at the aim takes from the opponent within 100 frames.
    static int32_t damageOfShotAt(float angle) {
        playerAimAngle[1] = angle;
        runControls();
        runFrame();   // the aim marker follows the aim
        const int32_t before = playerHealth[2];
        press(keyFire[1]);
        runControls();
        release(keyFire[1]);
        for (int frame = 0; frame < 100; ++frame) {
            runFrame();
            runControls();
        }
        return before - playerHealth[2];
    }
};

TEST_P(ShotsItValues, HurtTheOpponentWhenFired) {
    constexpr double WORTH_A_SHOT = 20;
    int valued = 0;
    for (float angle = 10; angle <= 180; angle += 20) {
        standThem();
        const double value = shotValue(sightOf(1), 1, GetParam().slot, angle, 2, 2, true);
        if (value < WORTH_A_SHOT) continue;
        ++valued;
        EXPECT_GT(damageOfShotAt(angle), 0) << "aim " << angle << " reckoned worth " << value;
    }
    EXPECT_GT(valued, 0) << "no aim found worth a shot";
}
INSTANTIATE_TEST_SUITE_P(FirstWeapons, ShotsItValues,
                         ::testing::Values(Reckoned{1, 1, 40}, Reckoned{1, 1, 100}, Reckoned{2, 1, 40}, Reckoned{3, 1, 30},
                                           Reckoned{4, 1, 0}, Reckoned{4, 1, 20}, Reckoned{4, 1, 120}, Reckoned{5, 1, 10},
                                           Reckoned{5, 1, 60}, Reckoned{5, 1, 130}, Reckoned{4, 5, 80}));

}  // namespace

namespace {

// A shelf with the bot on it and, on the floor under it, a standing opponent who never shoots:
// no shot goes through the shelf, and walking straight at him only paces it above him. It goes
// round over the map, off the shelf's end, and hurts him within a few seconds.
constexpr int SHELF_FLOOR = 600, SHELF_TOP = 380;

struct UnderTheShelf { int character; double across; };
class HurtsAnOpponentUnderTheShelf : public BotFixture, public ::testing::WithParamInterface<UnderTheShelf> {};

TEST_P(HurtsAnOpponentUnderTheShelf, GoingRoundToHim) {
    const auto [character, across] = GetParam();
    giveCharactersPictures();
    floorAt(SHELF_FLOOR);
    fillLevel(250, SHELF_TOP, 750, SHELF_TOP + 30);
    playerCharacter[1] = uint8_t(character);
    playerCharacter[2] = 3;   // the toughest: he lives to be hurt again
    setPlayerCount(2);
    place(1, 480, SHELF_TOP - 61);
    place(2, 480 + across, SHELF_FLOOR - 60);
    makeComputerPlayer(1);
    const int32_t before = playerHealth[2];
    for (int frame = 0; frame < 500 && playerHealth[2] == before; ++frame) playFrame();
    EXPECT_LT(playerHealth[2], before) << "the bot at " << playerX[1] << ", " << playerY[1];
}
INSTANTIATE_TEST_SUITE_P(EveryCharacter, HurtsAnOpponentUnderTheShelf,
                         ::testing::Values(UnderTheShelf{1, 0}, UnderTheShelf{2, 0}, UnderTheShelf{3, 0}, UnderTheShelf{4, 0},
                                           UnderTheShelf{5, 0}, UnderTheShelf{1, 30}, UnderTheShelf{3, 30},
                                           UnderTheShelf{5, 30}));

}  // namespace
