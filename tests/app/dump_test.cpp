// The dump holds every registered value: the match's animation, jump factor, ghost swarm and
// weapon cycle, the speed tables, the snowfall and the results ceremony's crowd and thrown things.
#include "../support/game_run.h"
#include "../support/script.h"
#include <gtest/gtest.h>

namespace {

struct Shape { const char* name; size_t entries; };   // entries 0: one value

void expectShapes(const nlohmann::json& dump, std::initializer_list<Shape> shapes, const char* where) {
    for (const Shape& s : shapes) {
        ASSERT_TRUE(dump.contains(s.name)) << s.name << " in " << where;
        if (s.entries) {
            ASSERT_TRUE(dump[s.name].is_array()) << s.name;
            EXPECT_EQ(dump[s.name].size(), s.entries) << s.name;
        } else {
            EXPECT_TRUE(dump[s.name].is_number()) << s.name;
        }
    }
}

class DumpedRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Script s;
        s.dump(3, "menu");
        const int first = setUpMatch(s, {1, 2, 3, 4}, 1);
        s.dump(first + 40, "match");
        s.key(first + 50, 0x01);   // Escape: the match ends, the ceremony begins
        s.dump(first + 120, "ceremony").dump(first + 400, "cheering").quit(first + 401);
        run = new GameRun(s.str());
    }
    static void TearDownTestSuite() { delete run; }
    static GameRun* run;
};
GameRun* DumpedRun::run = nullptr;

TEST_F(DumpedRun, TheMatchShowsEveryPlayerValue) {
    ASSERT_EQ(run->exitCode, 0) << run->log();
    const nlohmann::json m = run->dump("match");
    ASSERT_EQ(m["screen"], "match");
    expectShapes(m,
                 {{"playerFirePose", 5}, {"playerAnimFrame", 5}, {"playerAnimHold", 5}, {"playerStepDirection", 5},
                  {"playerStepX", 5}, {"playerJumpFactor", 5}, {"weaponCyclePosition", 5}, {"weaponChangeHeld", 5},
                  {"ropeKeyWasUp", 5}, {"otherPlayerA", 5}, {"otherPlayerB", 5}, {"otherPlayerC", 5},
                  {"ghostX", 30}, {"ghostY", 30}, {"ghostCharacter", 30}, {"levelAirColour", 4},
                  {"characterRunSpeed", 6}, {"characterBaseHealth", 6}, {"characterWeaponKind", 251},
                  {"kindLaunchSpeed", 128}, {"kindHitDamage", 128}, {"spriteCell", 1120}, {"ghostCell", 6},
                  {"gameSpeedScale", 0}, {"matchGameSpeed", 0}, {"matchEndTick", 0}, {"frameTick", 0},
                  {"spawningProjectile", 0}, {"viewportLeft", 0}},
                 "match");
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(m["playerJumpFactor"][p], 1.0) << p;
    // Each viewport's other players, as the reset leaves them.
    EXPECT_EQ(m["otherPlayerA"], nlohmann::json({0, 2, 1, 1, 1}));
    EXPECT_EQ(m["otherPlayerB"], nlohmann::json({0, 3, 3, 2, 2}));
    EXPECT_EQ(m["otherPlayerC"], nlohmann::json({0, 4, 4, 4, 3}));
    EXPECT_EQ(m["characterBaseHealth"], nlohmann::json({0, 247, 91, 747, 195, 221}));
    EXPECT_EQ(m["ghostCell"][2], nlohmann::json({72, 0, 142, 70}));   // a rectangle as left, top, right, bottom
}

TEST_F(DumpedRun, TheMenusShowTheSnowfall) {
    const nlohmann::json menu = run->dump("menu");
    expectShapes(menu, {{"snowX", 2000}, {"snowY", 2000}, {"snowDriftX", 2000}, {"snowSpeed", 2000}, {"snowSize", 2000},
                        {"settingsRecord", 80}, {"setupInFlight", 0}, {"setupVelX", 0}, {"firstEntry", 0}},
                 "menu");
    // The flakes are spread over the screen, not all in one place.
    double lowest = 1e9, highest = -1e9;
    for (const auto& y : menu["snowY"]) lowest = std::min(lowest, y.get<double>()), highest = std::max(highest, y.get<double>());
    EXPECT_GT(highest - lowest, 100.0);
}

TEST_F(DumpedRun, TheCeremonyShowsItsWalkerCrowdAndThrownThings) {
    const nlohmann::json c = run->dump("ceremony"), later = run->dump("cheering");
    ASSERT_EQ(c["screen"], "results");
    expectShapes(c, {{"walkerX", 0}, {"walkerY", 0}, {"walkerVelY", 0}, {"walkerState", 0}, {"spectatorX", 36},
                     {"spectatorY", 36}, {"spectatorCharacter", 36}, {"spectatorFrame", 36}, {"spectatorNextChange", 36},
                     {"thrownKind", 100}, {"thrownX", 100}, {"thrownY", 100}, {"thrownVelX", 100}, {"thrownVelY", 100}},
                 "ceremony");
    // Five rows of seven, spaced 50 apart, a few moved beside the podium and number 22 hidden.
    EXPECT_EQ(c["spectatorX"][2], 260);
    EXPECT_EQ(c["spectatorX"][1], 410);
    EXPECT_EQ(c["spectatorY"][1], 180);
    EXPECT_EQ(c["spectatorCharacter"][22], 100);
    int thrown = 0;
    for (const auto& kind : later["thrownKind"]) thrown += kind.get<int>() != 0;
    EXPECT_GT(thrown, 0) << "nothing in the air while the first two enter";
    EXPECT_NE(c["walkerX"], later["walkerX"]) << "the walker stands still";
}

}  // namespace
