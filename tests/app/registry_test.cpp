// A script's "set": every type of value and every kind of mistake, and values staged in a run.
#include "../support/game_run.h"
#include "../support/script.h"
#include "app/registry.h"
#include "app/runner.h"
#include "game/settings.h"
#include "match/match.h"
#include "platform/display.h"
#include "weapons/weapons.h"
#include <gtest/gtest.h>
#include <functional>
#include <sstream>

namespace {

// Parses a script held in memory, without running it. The name given here is the one that error
// messages begin with.
bool parses(const std::string& script, std::string& error) {
    std::istringstream in(script);
    return parseScript(in, "test.script", error);
}

// The words after "set", staged and written, then read back from the game's own variable.
TEST(SetCommand, WritesEveryTypeToItsEntry) {
    // Every value is read back as a double, so one comparison serves all types. A double holds
    // each 32-bit integer exactly, 4294967295 included.
    struct Case {
        const char* name;
        const char* index;            // nullptr for a single value
        const char* value;
        std::function<double()> read;
        double expected;
    };
    // The integer rows try the ends of each type's range and the last entries of tables. The float
    // rows use fractions such as 1.5 that binary holds exactly, so they can be compared for
    // equality. Rectangles are indexed by field, four to a rectangle: 6 is 4 × 1 + 2, the right of
    // entry 1, and 23 is 4 × 5 + 3, the bottom of entry 5.
    const Case cases[] = {
        {"playerCount", nullptr, "3", [] { return playerCount; }, 3},
        {"playerCount", nullptr, "-128", [] { return playerCount; }, -128},
        {"playerCount", nullptr, "127", [] { return playerCount; }, 127},
        {"projectileOwner", "499", "-7", [] { return projectileOwner[499]; }, -7},
        {"playerFacing", "2", "0", [] { return playerFacing[2]; }, 0},
        {"playerFacing", "4", "255", [] { return playerFacing[4]; }, 255},
        {"playerHealth", "1", "-2147483648", [] { return playerHealth[1]; }, -2147483648.0},
        {"playerAmmo", "400", "2147483647", [] { return playerAmmo[400]; }, 2147483647},
        {"matchEndTick", nullptr, "4294967295", [] { return matchEndTick; }, 4294967295.0},
        {"spectatorNextChange", "35", "0", [] { return spectatorNextChange[35]; }, 0},
        {"speedFactor", nullptr, "1.5", [] { return speedFactor; }, 1.5},
        {"playerAimAngle", "3", "-12.25", [] { return playerAimAngle[3]; }, -12.25},
        {"playerX", "1", "-3.75", [] { return playerX[1]; }, -3.75},
        {"ropeLength", "4", "1e300", [] { return ropeLength[4]; }, 1e300},
        {"snowX", "1999", "0.125", [] { return snowX[1999]; }, 0.125},
        {"spriteCell", "6", "-40", [] { return spriteCell[1].right; }, -40},   // entry 1, third field
        {"ghostCell", "23", "77", [] { return ghostCell[5].bottom; }, 77},
    };
    for (const Case& c : cases) {
        // stageValue takes a pointer to the index, and a null pointer says that none was given,
        // which differs from an empty string.
        const std::string index = c.index ? c.index : "";
        StagedValue staged;
        std::string why;
        // Staging only checks the words and fills in the record; the game's variable changes in
        // writeStagedValue. The assertion keeps a record that failed from being written.
        ASSERT_TRUE(stageValue(c.name, c.index ? &index : nullptr, c.value, staged, why)) << c.name << ": " << why;
        writeStagedValue(staged);
        EXPECT_EQ(c.read(), c.expected) << c.name << ' ' << index << ' ' << c.value;
    }
    // Writing one entry leaves its neighbours alone.
    playerX[0] = playerX[2] = 8;
    StagedValue staged;
    std::string why;
    const std::string one = "1";
    ASSERT_TRUE(stageValue("playerX", &one, "9", staged, why));
    writeStagedValue(staged);
    EXPECT_EQ(playerX[0], 8);
    EXPECT_EQ(playerX[1], 9);
    EXPECT_EQ(playerX[2], 8);
    // The cases leave extreme values in the globals, such as 127 in playerCount, so the data is
    // reset before other tests use it.
    resetGameData();
}

TEST(SetCommand, MistakesAreReportedWithTheirLine) {
    // The reason is only a part of the expected message, so a row may leave out the name or the
    // range when another row checks it.
    struct Case { const char* line; const char* reason; };
    // Index limits follow from the table sizes: spriteCell has 1120 rectangles of four fields, so
    // 4479 is the last index and 4480 the first refused. A whole number too long for any integer
    // type is still reported as out of range, not as malformed. For floats, infinity is out of
    // range while nan is not a number.
    const Case cases[] = {
        {"at 1 set", "\"set\" wants a name"},
        {"at 1 set playerCount", "\"set\" wants a name"},
        {"at 1 set playerX 1 2 3", "\"set\" wants a name"},
        {"at 1 set playerSpeed 3", "no value is named \"playerSpeed\""},
        {"at 1 set PLAYERX 1 3", "no value is named \"PLAYERX\""},
        {"at 1 set playerX 3", "\"playerX\" is a table: give an index from 0 to 4"},
        {"at 1 set speedFactor 1 2", "\"speedFactor\" is one value: it takes no index"},
        {"at 1 set playerX 5 3", "index \"5\" of \"playerX\" is not one of 0 to 4"},
        {"at 1 set playerX -1 3", "index \"-1\" of \"playerX\" is not one of 0 to 4"},
        {"at 1 set playerX one 3", "index \"one\" of \"playerX\" is not one of 0 to 4"},
        {"at 1 set projectileKind 500 3", "is not one of 0 to 499"},
        {"at 1 set spriteCell 4480 3", "is not one of 0 to 4479"},
        {"at 1 set playerCount 128", "\"playerCount\" (int8): 128 is out of range (-128 to 127)"},
        {"at 1 set playerCount -129", "(int8): -129 is out of range"},
        {"at 1 set playerFacing 1 256", "\"playerFacing\" (uint8): 256 is out of range (0 to 255)"},
        {"at 1 set playerFacing 1 -1", "(uint8): -1 is out of range"},
        {"at 1 set playerHealth 1 2147483648", "(int32): 2147483648 is out of range (-2147483648 to 2147483647)"},
        {"at 1 set playerHealth 1 -2147483649", "(int32): -2147483649 is out of range"},
        {"at 1 set matchEndTick 4294967296", "(uint32): 4294967296 is out of range (0 to 4294967295)"},
        {"at 1 set matchEndTick -1", "(uint32): -1 is out of range"},
        {"at 1 set matchEndTick 99999999999999999999999", "(uint32): 99999999999999999999999 is out of range"},
        {"at 1 set playerHealth 1 2.5", "(int32): \"2.5\" is not a whole number"},
        {"at 1 set playerHealth 1 +5", "(int32): \"+5\" is not a whole number"},
        {"at 1 set playerHealth 1 0x10", "(int32): \"0x10\" is not a whole number"},
        {"at 1 set speedFactor 1e39", "\"speedFactor\" (float): 1e39 is out of range of a float"},
        {"at 1 set speedFactor -inf", "(float): -inf is out of range of a float"},
        {"at 1 set speedFactor nan", "(float): \"nan\" is not a number"},
        {"at 1 set playerX 1 1e309", "\"playerX\" (double): 1e309 is out of range of a double"},
        {"at 1 set playerX 1 fast", "(double): \"fast\" is not a number"},
        {"at 1 set playerX 1 1.5x", "(double): \"1.5x\" is not a number"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The remark put in front makes the bad line the second one, which checks that remarks are
        // counted in line numbers.
        EXPECT_FALSE(parses(std::string("# staged\n") + c.line + "\n", error)) << c.line;
        // A result of 0 from rfind, searching from position 0, means that the message begins with
        // this text.
        EXPECT_EQ(error.rfind("test.script:2: ", 0), 0u) << c.line << " -> " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << " -> " << error;
    }
}

// The dump at flip 1 is valid and comes before the bad line, yet it must not be written: the whole
// script is parsed before the first flip. Exit code 2 marks the refusal.
TEST(SetCommand, ABadValueStopsTheRunBeforeItStarts) {
    GameRun run("at 1 dump early\nat 3 set playerFacing 1 300\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.log().find("script.txt:2: \"playerFacing\" (uint8): 300 is out of range"), std::string::npos)
        << run.log();
    EXPECT_FALSE(run.hasDump("early"));
}

// Values staged in the menus and in a match take effect after their flip, before a dump of the
// same flip, and the game goes on from them.
TEST(SetCommand, StagesValuesInARun) {
    Script s;
    s.set(3, "killLimit", "7").set(3, "keyFire", 2, "30").dump(3, "menu");
    const int first = setUpMatch(s, {1, 2}, 1);
    // This dump, one flip before the values are set, shows that they were not there already;
    // without it the checks on the staged dump would prove little.
    s.dump(first + 19, "before");
    s.set(first + 20, "playerAmmo", 105, "77").set(first + 20, "playerHealth", 2, "5");
    // Set to 40 at flip 20 of the match and dumped again at flip 30, the timer has counted down
    // ten frames and reads 30.
    s.set(first + 20, "ghostTimer", "40").dump(first + 20, "staged");
    s.dump(first + 30, "later").quit(first + 31);
    GameRun run(s.str());
    ASSERT_EQ(run.exitCode, 0) << run.log();
    const nlohmann::json menu = run.dump("menu"), before = run.dump("before"), staged = run.dump("staged"),
                         later = run.dump("later");
    EXPECT_EQ(menu["killLimit"], 7);
    EXPECT_EQ(menu["keyFire"][2], 30);
    EXPECT_NE(before["playerAmmo"][105], 77);
    EXPECT_NE(before["playerHealth"][2], 5);
    EXPECT_EQ(staged["playerAmmo"][105], 77);
    EXPECT_EQ(staged["playerHealth"][2], 5);
    EXPECT_EQ(staged["ghostTimer"], 40);
    // Health has no countdown, so the value 5 must simply last through the ten frames in which the
    // game runs on from it.
    EXPECT_EQ(later["playerHealth"][2], 5);
    EXPECT_EQ(later["ghostTimer"], 30);   // the swarm counts down a frame at a time
}

}  // namespace
