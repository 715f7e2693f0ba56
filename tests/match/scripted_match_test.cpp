// Short scripted matches of 2, 3 and 4 players on the headless runner: set up through the menus,
// then the players run, jump, fire and shoot ropes while the dumps are read.
#include "../support/game_run.h"
#include "../support/script.h"

namespace {

// The expected camera x: the player's whole-number x less 130, kept between 1 and levelWidth -
// 322. The lower limit is applied last, so 1 wins if the two ever conflict.
int cameraXFor(const nlohmann::json& d, int p) {
    const int wanted = int(double(d["playerX"][p])) - 640 / 4 + 30;
    return std::max(std::min(wanted, int(d["levelWidth"]) - 320 - 2), 1);
}

// Only a two-player match has views of the full height. The offset from the player's y is -205
// there and -85 otherwise.
int cameraYFor(const nlohmann::json& d, int p) {
    const bool half = int(d["playerCount"]) != 2;
    const int wanted = int(double(d["playerY"][p])) - (half ? 480 / 4 : 480 / 2) + 35;
    return std::max(std::min(wanted, int(d["levelHeight"]) - (half ? 240 : 480) - 2), 1);
}

// Recomputes the cameras from the positions in the same dump, so no position needs to be written
// into the tests.
void expectCamerasFollow(const nlohmann::json& d) {
    for (int p = 1; p <= int(d["playerCount"]); ++p) {
        EXPECT_EQ(d["cameraX"][p], cameraXFor(d, p)) << "player " << p;
        EXPECT_EQ(d["cameraY"][p], cameraYFor(d, p)) << "player " << p;
    }
}

TEST(ScriptedMatch, TwoPlayersRunJumpFireAndSwing) {
    Script s;
    // The flips below are counted from the start that setUpMatch returns, so a change in the
    // length of the set-up doesn't shift them against the match.
    const int start = setUpMatch(s, {1, 2}, 1);
    s.dump(start + 60, "rest").dump(start + 62, "still");
    // Both players run at once, and the facings checked later, 2 and 1, show that each key moves
    // its own player.
    s.keyDown(start + 70, 0xCD).keyDown(start + 70, 0x1F).dump(start + 80, "running");
    s.keyUp(start + 81, 0xCD).keyUp(start + 81, 0x1F);
    s.keyDown(start + 100, 0x36).dump(start + 101, "jump").keyUp(start + 102, 0x36);
    s.keyDown(start + 130, 0x10).dump(start + 131, "fired").keyUp(start + 132, 0x10);
    // The aim has to be raised before the rope is shot; the ten flips of holding must bring it
    // past 130, where 180 is straight up.
    s.keyDown(start + 140, 0xC8).keyUp(start + 150, 0xC8);          // aim high
    s.keyDown(start + 152, 0x34).keyUp(start + 154, 0x34).dump(start + 156, "hooked");
    // A second press while the rope is attached lets go, which the dump one flip later must show.
    s.keyDown(start + 160, 0x34).dump(start + 161, "released").keyUp(start + 162, 0x34);
    s.quit(start + 170);
    GameRun run(s.str());
    EXPECT_EQ(run.exitCode, 0);

    const nlohmann::json rest = run.dump("rest"), still = run.dump("still");
    ASSERT_EQ(rest["screen"], "match");
    EXPECT_EQ(rest["playerCount"], 2);
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(rest["playerY"][p], still["playerY"][p]) << "player " << p << " stands on the ground";
        EXPECT_EQ(still["playerVelY"][p], 0.0);
    }
    expectCamerasFollow(still);

    const nlohmann::json running = run.dump("running");
    EXPECT_GT(double(running["playerX"][1]), double(still["playerX"][1]) + 20);
    EXPECT_EQ(running["playerFacing"][1], 2);
    EXPECT_EQ(running["playerFacing"][2], 1);
    expectCamerasFollow(running);

    const nlohmann::json jump = run.dump("jump");
    EXPECT_LT(double(jump["playerVelY"][1]), -5.0);
    EXPECT_EQ(jump["playerVelY"][2], 0.0);

    const nlohmann::json fired = run.dump("fired");
    EXPECT_GE(int(fired["projectiles"]["live"]), 1);
    // No fire key is pressed between the "running" dump and flip 130, so its ammo count is still
    // valid as the one before the shot.
    const int ammoBefore = running["playerAmmo"][100 + 1], ammoAfter = fired["playerAmmo"][100 + 1];
    EXPECT_EQ(ammoAfter, ammoBefore - 1);

    const nlohmann::json hooked = run.dump("hooked");
    EXPECT_GT(double(hooked["playerAimAngle"][1]), 130.0);
    EXPECT_EQ(hooked["ropeAttached"][1], 1);
    EXPECT_EQ(hooked["ropeAttached"][2], 0);
    EXPECT_EQ(run.dump("released")["ropeAttached"][1], 0);
}

TEST(ScriptedMatch, ThreeAndFourPlayersEachViewportFollowsItsPlayer) {
    // One character for each player, so the length of the list is also the player count expected
    // in the dump.
    const struct {
        std::vector<int> characters;
        int level;
    } matches[] = {{{1, 2, 3}, 2}, {{1, 2, 3, 4}, 3}};
    for (const auto& m : matches) {
        const int players = int(m.characters.size());
        Script s;
        const int start = setUpMatch(s, m.characters, m.level);
        s.dump(start + 60, "rest");
        // Three keys go down in the same flip and aren't released. In the match of four, player 4
        // gets no key, yet its camera is checked like the others.
        s.keyDown(start + 61, 0xCD).keyDown(start + 61, 0x1F).keyDown(start + 61, 0x24);
        s.dump(start + 90, "running").quit(start + 95);
        GameRun run(s.str());
        EXPECT_EQ(run.exitCode, 0);
        const nlohmann::json rest = run.dump("rest"), running = run.dump("running");
        ASSERT_EQ(rest["screen"], "match");
        EXPECT_EQ(rest["playerCount"], players);
        expectCamerasFollow(rest);
        expectCamerasFollow(running);
        EXPECT_EQ(running["playerFacing"][1], 2);
        EXPECT_EQ(running["playerFacing"][2], 1);
        EXPECT_EQ(running["playerFacing"][3], 2);
        // Running about must not cost anyone health.
        for (int p = 1; p <= players; ++p) EXPECT_EQ(running["playerHealth"][p], rest["playerHealth"][p]);
    }
}

}  // namespace
