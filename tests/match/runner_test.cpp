// Short scripted matches of 2, 3 and 4 players on the headless runner: set up through the menus,
// then the players run, jump, fire and shoot ropes while the dumps are read.
#include "../support/game_run.h"
#include <sstream>

namespace {

// Screen points of the menus: the main menu's match region, the choices and the portraits.
constexpr int MATCH_REGION[2] = {541, 430};
// Indexed by the number of players itself, so the entries for 0 and 1 are empty fillers and a
// match needs at least 2.
constexpr int PLAYER_COUNT_CHOICE[5][2] = {{}, {}, {363, 107}, {363, 132}, {363, 165}};
constexpr int PORTRAIT[6][2] = {{}, {225, 115}, {315, 115}, {405, 115}, {495, 115}, {135, 115}};
constexpr int LEVEL_CHOICE[4][2] = {{}, {338, 157}, {338, 132}, {338, 107}};

// Builds the runner's input script as text, one "at flip ..." command per line. The methods that
// add commands return the object, so that calls can be chained.
class Script {
public:
    // The mouse is moved one flip ahead, so the pointer already rests on the target when the click
    // comes: click(5, ...) writes a move at flip 4 and the click at 5.
    Script& click(int flip, const int (&point)[2]) {
        text << "at " << flip - 1 << " mouse " << point[0] << ' ' << point[1] << "\nat " << flip << " click\n";
        return *this;
    }
    Script& key(int flip, int code, bool down) {
        text << "at " << flip << " key " << code << (down ? " down\n" : " up\n");
        return *this;
    }
    Script& dump(int flip, const std::string& name) {
        text << "at " << flip << " dump " << name << '\n';
        return *this;
    }
    Script& quit(int flip) {
        text << "at " << flip << " quit\n";
        return *this;
    }
    std::string str() const { return text.str(); }

private:
    std::ostringstream text;
};

// The set-up: the player count, a portrait for each player (each click completes the one before,
// the last flies until its screen ends) and the level. Returns the first flip of the match.
int setUpMatch(Script& s, int players, int level) {
    s.click(5, MATCH_REGION);
    s.click(40, PLAYER_COUNT_CHOICE[players]);
    // The portrait clicks fall on flips 45, 48, 51 and 54 for four players. The level click waits
    // until 175, well after the last of them, because that portrait must finish its flight first.
    for (int p = 1; p <= players; ++p) s.click(42 + 3 * p, PORTRAIT[p]);
    s.click(175, LEVEL_CHOICE[level]);
    return 180;
}

// Works out where the camera should be from the dumped player position. Player x 400.7 is cut to
// 400 and gives 270; x 50 would give -80 and is held at 1. The right limit leaves room for a view
// 320 wide.
int cameraXFor(const nlohmann::json& d, int p) {
    const int wanted = int(double(d["playerX"][p])) - 640 / 4 + 30;
    return std::max(std::min(wanted, int(d["levelWidth"]) - 320 - 2), 1);
}

// Two players get views of the full 480 height, three or four get 240. Player y 500 therefore
// gives 295 with two players and 415 with more, before the limits are applied.
int cameraYFor(const nlohmann::json& d, int p) {
    const bool half = int(d["playerCount"]) != 2;
    const int wanted = int(double(d["playerY"][p])) - (half ? 480 / 4 : 480 / 2) + 35;
    return std::max(std::min(wanted, int(d["levelHeight"]) - (half ? 240 : 480) - 2), 1);
}

// Position and camera come from the same dump, so the check holds while the players move. Player
// numbers start at 1.
void expectCamerasFollow(const nlohmann::json& d) {
    for (int p = 1; p <= int(d["playerCount"]); ++p) {
        EXPECT_EQ(d["cameraX"][p], cameraXFor(d, p)) << "player " << p;
        EXPECT_EQ(d["cameraY"][p], cameraYFor(d, p)) << "player " << p;
    }
}

TEST(ScriptedMatch, TwoPlayersRunJumpFireAndSwing) {
    Script s;
    const int start = setUpMatch(s, 2, 1);
    // Two dumps two flips apart show that the players have landed: an equal y and no vertical
    // speed.
    s.dump(start + 60, "rest").dump(start + 62, "still");
    s.key(start + 70, 0xCD, true).key(start + 70, 0x1F, true).dump(start + 80, "running");
    s.key(start + 81, 0xCD, false).key(start + 81, 0x1F, false);
    s.key(start + 100, 0x36, true).dump(start + 101, "jump").key(start + 102, 0x36, false);
    s.key(start + 130, 0x10, true).dump(start + 131, "fired").key(start + 132, 0x10, false);
    s.key(start + 140, 0xC8, true).key(start + 150, 0xC8, false);          // aim high
    // The key must come up again before flip 160, since letting go of the rope takes a second
    // press.
    s.key(start + 152, 0x34, true).key(start + 154, 0x34, false).dump(start + 156, "hooked");
    s.key(start + 160, 0x34, true).dump(start + 161, "released").key(start + 162, 0x34, false);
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
    // Up is negative, so a jump shows as a clearly negative speed. Player 2 has no key down and
    // must stay at rest.
    EXPECT_LT(double(jump["playerVelY"][1]), -5.0);
    EXPECT_EQ(jump["playerVelY"][2], 0.0);

    const nlohmann::json fired = run.dump("fired");
    EXPECT_GE(int(fired["projectiles"]["live"]), 1);
    // The count from the "running" dump serves as the one before the shot, because the fire key
    // goes down only at flip 130, after that dump. The "fired" dump follows one flip later, so
    // exactly one round may be gone.
    const int ammoBefore = running["playerAmmo"][100 + 1], ammoAfter = fired["playerAmmo"][100 + 1];
    EXPECT_EQ(ammoAfter, ammoBefore - 1);

    const nlohmann::json hooked = run.dump("hooked");
    EXPECT_GT(double(hooked["playerAimAngle"][1]), 130.0);
    EXPECT_EQ(hooked["ropeAttached"][1], 1);
    EXPECT_EQ(hooked["ropeAttached"][2], 0);
    EXPECT_EQ(run.dump("released")["ropeAttached"][1], 0);
}

TEST(ScriptedMatch, ThreeAndFourPlayersEachViewportFollowsItsPlayer) {
    for (int players : {3, 4}) {
        Script s;
        const int start = setUpMatch(s, players, players == 3 ? 2 : 3);
        s.dump(start + 60, "rest");
        // The keys stay down until the quit, so the "running" dump at flip 90 catches players 1 to
        // 3 in motion.
        s.key(start + 61, 0xCD, true).key(start + 61, 0x1F, true).key(start + 61, 0x24, true);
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
        for (int p = 1; p <= players; ++p) EXPECT_EQ(running["playerHealth"][p], rest["playerHealth"][p]);
    }
}

}  // namespace
