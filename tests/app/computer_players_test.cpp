// Computer players chosen on the character screens by a right-click, or by --bots for the last
// players of every match, and their skill for one run by --bot-skill.
#include "../support/game_run.h"
#include "../support/script.h"
#include <vector>

namespace {

std::vector<int> ints(const nlohmann::json& table) { return table.get<std::vector<int>>(); }

Rect portrait(int character) { return setupPortrait[character].hotspot; }

// Player 1 by a left-click, player 2 by a right-click: player 2 is the computer's, and his
// screen says so while the portrait flies.
TEST(ComputerPlayers, ARightClickOnAPortraitGivesThePlayerToTheComputer) {
    Script s;
    s.click(5, mainMenuRegion[REGION_SETUP]);
    s.click(40, choiceOf(playerCountChoices, 2));
    s.click(45, portrait(1)).rightClick(48, portrait(3)).dump(50, "flying");
    s.click(175, choiceOf(levelChoices, 1)).dump(185, "match").dump(385, "later").quit(390);
    GameRun run(s.str());
    ASSERT_EQ(run.exitCode, 0) << run.log();
    const nlohmann::json flying = run.dump("flying");
    EXPECT_EQ(flying["setupPlayer"], 2);
    EXPECT_EQ(flying["setupChosenByComputer"], 1);
    EXPECT_EQ(ints(flying["playerIsComputer"])[1], 0);
    const nlohmann::json match = run.dump("match"), later = run.dump("later");
    EXPECT_EQ(match["screen"], "match");
    EXPECT_EQ(ints(match["playerCharacter"])[2], 3);
    EXPECT_EQ(ints(match["playerIsComputer"]), (std::vector<int>{0, 0, 1, 0, 0}));
    // Nobody touched a key, yet player 2 plays: he moves or aims or changes his weapon.
    const bool played = match["playerX"][2] != later["playerX"][2] || match["playerAimAngle"][2] != later["playerAimAngle"][2] ||
                        match["playerWeaponSlot"][2] != later["playerWeaponSlot"][2];
    EXPECT_TRUE(played);
    EXPECT_EQ(later["playerAimAngle"][1], match["playerAimAngle"][1]);   // the person, idle, does not aim
}

// --bots 2 in a three-player match: players 2 and 3 are the computer's, their portraits chosen
// on their screens as for people.
TEST(ComputerPlayers, BotsOptionMakesTheLastPlayersComputerPlayers) {
    Script s;
    const int flip = setUpMatch(s, {1, 2, 5}, 2);
    s.dump(flip + 5, "match").quit(flip + 10);
    GameRun run(s.str(), nullptr, "--bots 2 --bot-skill 1");
    ASSERT_EQ(run.exitCode, 0) << run.log();
    const nlohmann::json match = run.dump("match");
    const std::vector<int> characters = ints(match["playerCharacter"]);
    EXPECT_EQ((std::vector<int>{characters[1], characters[2], characters[3]}), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(ints(match["playerIsComputer"]), (std::vector<int>{0, 0, 1, 1, 0}));
}

}  // namespace
