// A short match on the headless runner, played as players would: two players fire, shots fly,
// burst and cut craters, and the dump shows it.
#include "../support/game_run.h"
#include "../support/script.h"

namespace {

TEST(MatchRun, ShotsFlyBurstAndCutCraters) {
    // Two players, Slödä and Kivihyypiö, on the mushroom level; then both fire.
    Script s;
    const int first = setUpMatch(s, {5, 1}, 2);
    s.dump(first + 25, "start");
    s.keyDown(first + 35, 157).keyDown(first + 35, 16).dump(first + 41, "flying");
    s.keyUp(first + 75, 157).keyUp(first + 75, 16);
    s.dump(first + 125, "after").quit(first + 130);
    GameRun run(s.str());
    ASSERT_EQ(run.exitCode, 0);
    const nlohmann::json start = run.dump("start"), flying = run.dump("flying"), after = run.dump("after");
    ASSERT_EQ(start["screen"], "match");
    EXPECT_EQ(start["projectiles"]["live"], 0);
    // Apples (48) and stones (2) in the air, their slots filled from 1 upward.
    int live = 0;
    for (const auto& kind : flying["projectileKind"]) live += kind.get<int>() != 0;
    EXPECT_GT(live, 0);
    EXPECT_NE(flying["projectileKind"][1], 0);
    EXPECT_EQ(flying["projectileKind"][0], 0);
    // Ammunition went and the level has craters now.
    EXPECT_LT(after["playerAmmo"][25].get<int>(), start["playerAmmo"][25].get<int>());
    EXPECT_LT(after["playerAmmo"][102].get<int>(), start["playerAmmo"][102].get<int>());
    EXPECT_NE(after["levelChecksum"], start["levelChecksum"]);
}

}  // namespace
