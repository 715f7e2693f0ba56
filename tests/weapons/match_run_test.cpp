// A short match on the headless runner, played as players would: two players fire, shots fly,
// burst and cut craters, and the dump shows it.
#include "../support/game_run.h"

namespace {

// Main menu -> set-up: two players, Slödä and Kivihyypiö, the mushroom level; then both fire.
const char* const script = R"(at 5 mouse 541 430
at 5 click
at 40 mouse 363 107
at 40 click
at 50 mouse 135 115
at 50 click
at 175 mouse 225 115
at 175 click
at 305 mouse 338 127
at 305 click
at 330 dump start
at 340 key 157 down
at 340 key 16 down
at 346 dump flying
at 380 key 157 up
at 380 key 16 up
at 430 dump after
at 435 quit
)";

TEST(MatchRun, ShotsFlyBurstAndCutCraters) {
    GameRun run(script);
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
