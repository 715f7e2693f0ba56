// Whole screens on the headless runner: the main menu's regions, the settings and keys, the
// gallery, the match set-up for 2 to 4 players, a match ended by Escape, the results ceremony,
// and the quit message in every screen.
#include "helpers.h"
#include "app/app.h"
#include "game/settings.h"
#include "frontend/frontend.h"
#include <gtest/gtest.h>

// A slide takes 14 flips at the runner's 25 ms; this leaves room for it and the first frames.
constexpr int SETTLE = 30;

// Arrays with a value for each player are read with the player number as index, so [1] is player 1
// and [0] is skipped.
static std::vector<int> ints(const nlohmann::json& j) { return j.get<std::vector<int>>(); }

// Says whether the named effect was sounding at the flip of the dump, so a dump has to follow a
// click closely to catch a short one. The key must be in the dump: operator[] on a const json does
// not add a missing one.
static bool playing(const nlohmann::json& dump, const std::string& effect) {
    for (const auto& name : dump["effectsPlaying"])
        if (name == effect) return true;
    return false;
}

TEST(MainMenu, StartsWithTheDefaultsAndTheCreditsLineEndsAtTheRightEdge) {
    // The pattern of these tests: the Script lists input and dumps by flip number, the GameRun
    // plays it through, and after that the named dumps are read back and checked.
    Script s;
    s.dump(3, "start").quit(5);
    GameRun run(s.str());
    EXPECT_EQ(run.exitCode, 0);
    const nlohmann::json d = run.dump("start");
    EXPECT_EQ(d["screen"], "main-menu");
    EXPECT_EQ(d["menuActive"], 1);
    EXPECT_EQ(d["screenWidth"], 640);
    EXPECT_EQ(d["killLimit"], 50);
    EXPECT_EQ(d["timeLimitMinutes"], 5);
    EXPECT_EQ(d["healthMultiplier"], 2);
    EXPECT_EQ(d["itemAmount"], 2);
    EXPECT_EQ(d["wallsWear"], 1);
    EXPECT_EQ(d["levelNumber"], 1);
    EXPECT_EQ(ints(d["keyUp"])[1], 0xC8);
    EXPECT_NE(ints(d["keyFire"])[4], 0);   // player 4 has keys of his own
    // 7 pixels per character plus 6: the line ends exactly at x = 640.
    int codePoints = 0;
    // Counts letters, not bytes: a UTF-8 continuation byte has the form 10xxxxxx and is skipped,
    // so a two-byte letter such as ä counts once.
    for (const char* p = CREDITS_TEXT; *p; ++p) codePoints += (*p & 0xC0) != 0x80;
    EXPECT_EQ(codePoints, 22);
    // 22 letters take 7 * 22 + 6 = 160 pixels, so the line must start at x = 480.
    EXPECT_EQ(CREDITS_AT.x + 7 * codePoints + 6, 640);
    EXPECT_STREQ(VERSION_TEXT, "Tomuvaki v1.1 ");   // made from the program's version: the menu's text stays
}

TEST(MainMenu, RegionEdgesDoNothingAndTheQuitRegionEndsTheProgram) {
    const Rect& quitRegion = mainMenuRegion[REGION_QUIT];
    const Rect& gallery = mainMenuRegion[REGION_GALLERY];
    const Rect& setup = mainMenuRegion[REGION_SETUP];
    // A region's own edge lies outside it, so these clicks must leave the main menu as it was. The
    // coordinates are taken from the regions themselves and follow them if they move.
    const struct {
        int x, y;
    } misses[] = {
        {300, quitRegion.top},               // (300, 403): the quit region's top edge
        {300, quitRegion.bottom},            // (300, 480)
        {400, gallery.bottom},               // (400, 402): between gallery and quit
        {400, quitRegion.top},               // (400, 403)
        {quitRegion.right, 450},             // x = 442
        {setup.left, 450},                   // x = 443
        {mainMenuRegion[REGION_SETTINGS].left, 400},
    };
    Script s;
    int flip = 5;
    for (const auto& m : misses) {
        s.click(flip, m.x, m.y);
        flip += 10;
    }
    // Seven misses from flip 5, ten apart, put this dump at flip 75. The hit follows at 80, and
    // the last dump would come at 115, long after the program has ended.
    s.dump(flip, "after-misses");
    s.click(flip + 5, 300, 420);
    s.dump(flip + 40, "never");
    GameRun run(s.str());
    EXPECT_EQ(run.exitCode, 0);
    const nlohmann::json d = run.dump("after-misses");
    EXPECT_EQ(d["screen"], "main-menu");
    EXPECT_EQ(d["quitRequested"], 0);
    EXPECT_FALSE(run.hasDump("never"));   // quitting ends the program without a match display
}

TEST(MainMenu, TheGalleryRegionOpensTheGallery) {
    Script s;
    // This dump comes before a portrait is clicked, so it shows the selection the gallery opens
    // with, 2.
    s.click(5, 400, 400).dump(5 + SETTLE, "gallery");
    s.click(40, galleryPortraitHotspot(4)).dump(45, "fourth");
    // A key of code 128 or more does not close it; a click on a portrait's edge does.
    s.key(50, 0xC8).dump(60, "still-open");
    // The portrait's left edge counts as beside it. The first dump comes two flips after the
    // click, while its sound is still playing, and the second when the slide to the main menu is
    // over.
    s.click(65, galleryPortraitHotspot(1).left, 90).dump(67, "closing").dump(65 + SETTLE, "closed");
    s.quit(100);
    GameRun run(s.str());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.dump("gallery")["screen"], "gallery");
    EXPECT_EQ(run.dump("gallery")["gallerySelection"], 2);
    EXPECT_EQ(run.dump("fourth")["gallerySelection"], 4);
    EXPECT_EQ(run.dump("still-open")["screen"], "gallery");
    EXPECT_TRUE(playing(run.dump("closing"), "OMPPU"));   // a click beside the portraits clicks
    EXPECT_EQ(run.dump("closed")["screen"], "main-menu");
}

TEST(Gallery, AnOrdinaryKeyClosesIt) {
    Script s;
    // 0x1E is 30, under the limit of 128, so this key closes the gallery where 0xC8, which is 200,
    // did not.
    s.click(5, mainMenuRegion[REGION_GALLERY]).key(5 + SETTLE, 0x1E).dump(7 + SETTLE, "closing");
    s.dump(5 + 2 * SETTLE, "closed").quit(80);
    GameRun run(s.str());
    EXPECT_FALSE(playing(run.dump("closing"), "OMPPU"));   // a key closes it silently
    EXPECT_EQ(run.dump("closed")["screen"], "main-menu");
    EXPECT_EQ(run.dump("closed")["gallerySelection"], 0);
}

TEST(SettingsMenu, OverlappingRowsGoToTheRowTestedFirstAndEscSaves) {
    Script s;
    s.click(5, mainMenuRegion[REGION_SETTINGS]);
    int flip = 5 + SETTLE;
    s.dump(flip, "open");
    const struct {
        int x, y;
    } clicks[] = {{310, 127}, {310, 102}, {310, 153}, {390, 152}, {300, 80}};
    // The clicks fall at flips 43, 51, 59, 67 and 75. One dump after the last shows their sum, so
    // a click that went to the wrong row shows up in the totals.
    for (const auto& c : clicks) {
        flip += 8;
        s.click(flip, c.x, c.y);
    }
    s.dump(flip + 5, "changed");
    s.key(flip + 10, SCAN_ESCAPE).dump(flip + 10 + SETTLE, "left").quit(flip + 15 + SETTLE);
    GameRun run(s.str());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.dump("open")["screen"], "settings");
    const nlohmann::json d = run.dump("changed");
    EXPECT_EQ(d["timeLimitMinutes"], 4);   // 5 - 1 (310,127), - 1 (310,153), + 1 (390,152)
    EXPECT_EQ(d["killLimit"], 50);
    EXPECT_EQ(d["rainEnabled"], 0);
    EXPECT_EQ(d["screenWidth"], 512);      // (310,102) lowers the display size; (300,80) is an edge
    EXPECT_EQ(run.dump("left")["screen"], "main-menu");
    const std::vector<uint8_t> conf = run.confDat();
    ASSERT_EQ(conf.size(), 80u);
    // Byte 0 is the display size (1 for 512 wide), 2 the kill limit, 3 the minutes, 4 the item
    // amount and 5 the health multiplier.
    EXPECT_EQ(std::vector<uint8_t>(conf.begin(), conf.begin() + 10), (std::vector<uint8_t>{1, 0, 50, 4, 2, 2, 0, 1, 0, 0}));
}

TEST(SettingsMenu, EveryArrowStopsAtItsEnds) {
    // Twenty-one clicks on an arrow reach its end from anywhere; the values then show where it stops.
    Script s;
    s.click(5, mainMenuRegion[REGION_SETTINGS]);
    int flip = 5 + SETTLE;
    // flip is captured by reference, so the second series carries on where the first stopped. Ten
    // hotspots take 10 * 21 * 3 = 630 flips. The time limit needs 20 clicks from end to end, which
    // 21 cover.
    auto clickEach = [&](std::initializer_list<int> hotspots) {
        for (int h : hotspots)
            for (int i = 0; i < 21; ++i) s.click(flip += 3, settingsHotspots[h].hotspot);
    };
    // One arrow of each of the ten pairs 0 and 1, 2 and 3 and so on; the second list has their
    // partners, so each setting is driven to both its ends.
    clickEach({0, 3, 4, 7, 8, 10, 12, 14, 16, 18});
    s.dump(flip + 3, "first");
    clickEach({1, 2, 5, 6, 9, 11, 13, 15, 17, 19});
    s.dump(flip + 3, "second");
    s.click(flip + 6, settingsHotspots[HOTSPOT_SETTINGS_BACK].hotspot).quit(flip + 6 + SETTLE);
    GameRun run(s.str());
    EXPECT_EQ(run.exitCode, 0);
    const nlohmann::json first = run.dump("first"), second = run.dump("second");
    EXPECT_EQ(first["screenWidth"], 512);
    EXPECT_EQ(first["screenHeight"], 384);
    EXPECT_EQ(first["timeLimitMinutes"], 20);
    EXPECT_EQ(first["killLimit"], 0);
    EXPECT_EQ(first["rainEnabled"], 1);
    EXPECT_EQ(first["healthMultiplier"], 1);
    EXPECT_EQ(first["itemAmount"], 4);
    EXPECT_EQ(first["wallsWear"], 1);
    EXPECT_EQ(first["surprisesEnabled"], 1);
    EXPECT_EQ(first["gameSpeedSetting"], 10);
    EXPECT_EQ(first["botSkill"], 1);
    EXPECT_EQ(second["screenWidth"], 1024);
    EXPECT_EQ(second["screenHeight"], 768);
    EXPECT_EQ(second["timeLimitMinutes"], 0);
    EXPECT_EQ(second["killLimit"], 50);
    EXPECT_EQ(second["rainEnabled"], 0);
    EXPECT_EQ(second["healthMultiplier"], 5);
    EXPECT_EQ(second["itemAmount"], 1);
    EXPECT_EQ(second["wallsWear"], 0);
    EXPECT_EQ(second["surprisesEnabled"], 0);
    EXPECT_EQ(second["gameSpeedSetting"], 0);
    EXPECT_EQ(second["botSkill"], 3);
    const std::vector<uint8_t> conf = run.confDat();   // the back button saves too
    ASSERT_EQ(conf.size(), 80u);
    // Byte 0 is 4 for the width of 1024; the 50, 0, 1 and 5 are the kills, minutes, items and
    // health of the second dump.
    EXPECT_EQ(std::vector<uint8_t>(conf.begin(), conf.begin() + 10), (std::vector<uint8_t>{4, 0, 50, 0, 1, 5, 0, 0, 0, 0}));
    // The skill of the computer players is stored apart from the others, in byte 51.
    EXPECT_EQ(conf[51], 3);
}

TEST(SettingsMenu, TheCommandLinesScaleIsKeptAndConfDatsStandsWithoutOne) {
    Script s;
    // Opening the settings and leaving them by Escape changes no value but has the file written,
    // so the scale in it can be compared with the one put in.
    s.click(5, mainMenuRegion[REGION_SETTINGS]).key(5 + SETTLE, SCAN_ESCAPE).quit(10 + 2 * SETTLE);
    // A file of 80 bytes, zero but for the display size and byte 50, the scale: 1 stands for
    // integer and 2 for nearest.
    std::vector<uint8_t> integer(80, 0);
    integer[0] = 2;
    integer[50] = 1;
    GameRun kept(s.str(), &integer);
    ASSERT_EQ(kept.exitCode, 0) << kept.log();
    ASSERT_EQ(kept.confDat().size(), 80u);
    EXPECT_EQ(kept.confDat()[50], 1);
    // The same file, but now the command line names another scale: it takes the place of the
    // file's 1 and is what gets saved.
    GameRun overridden(s.str(), &integer, "--scale nearest");
    ASSERT_EQ(overridden.exitCode, 0) << overridden.log();
    ASSERT_EQ(overridden.confDat().size(), 80u);
    EXPECT_EQ(overridden.confDat()[50], 2);
    // An unknown scale ends the program with code 2 and a line in the log that lists the choices.
    GameRun bad(CommandLine{"--scale blurry"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.log().find("--scale wants sharp|integer|nearest"), std::string::npos) << bad.log();
}

TEST(SettingsMenu, SettingsAndKeysSurviveARestart) {
    Script first;
    first.click(5, mainMenuRegion[REGION_SETTINGS]).click(40, settingsHotspots[7].hotspot);   // rain on
    first.click(45, settingsHotspots[HOTSPOT_SETTINGS_KEYS].hotspot).click(55, keyChoicePlayerHotspot[4]);
    first.click(65, keyRows[7].hotspot).key(70, 0x1C);   // player 4 fires with Enter
    first.click(80, keyListBackHotspot).click(90, keyChoiceBackHotspot).click(100, settingsHotspots[HOTSPOT_SETTINGS_BACK].hotspot);
    first.quit(140);
    GameRun run(first.str());
    ASSERT_EQ(run.exitCode, 0);
    // The bytes the first run wrote are handed to the second, which plays the restart. Player 1's
    // key, which was not touched, must come back as well as player 4's new one.
    const std::vector<uint8_t> conf = run.confDat();
    Script second;
    second.dump(3, "restarted").quit(5);
    GameRun again(second.str(), &conf);
    const nlohmann::json d = again.dump("restarted");
    EXPECT_EQ(d["rainEnabled"], 1);
    EXPECT_EQ(ints(d["keyFire"])[4], 0x1C);
    EXPECT_EQ(ints(d["keyUp"])[1], 0xC8);
}

TEST(SettingsMenu, AKillLimitOffTheStepsStaysOffThem) {
    // Byte 2 starts the kill limit at 47. An arrow moves it by 5: from 47 to 42 and back to 47.
    // One more step would make 52, past the end at 50, so the click changes nothing; the value is
    // not cut to 50.
    std::vector<uint8_t> conf{2, 0, 47, 5, 2, 2, 0, 1, 0, 0};
    Script s;
    s.click(5, mainMenuRegion[REGION_SETTINGS]);
    const Rect fewer = settingsHotspots[4].hotspot, more = settingsHotspots[5].hotspot;
    s.click(40, fewer).dump(45, "42").click(50, more).dump(55, "47").click(60, more).dump(65, "still-47");
    s.quit(70);
    GameRun run(s.str(), &conf);
    EXPECT_EQ(run.dump("42")["killLimit"], 42);
    EXPECT_EQ(run.dump("47")["killLimit"], 47);
    EXPECT_EQ(run.dump("still-47")["killLimit"], 47);
}

TEST(KeyConfiguration, AClickedBindingTakesTheNextKeyAndEscCancels) {
    Script s;
    s.click(5, mainMenuRegion[REGION_SETTINGS]);
    s.click(40, settingsHotspots[HOTSPOT_SETTINGS_KEYS].hotspot).dump(48, "players");
    s.click(50, keyChoicePlayerHotspot[1]).dump(58, "list");
    s.click(60, keyRows[1].hotspot).dump(64, "waiting");
    s.key(66, 0x2A).dump(72, "captured");
    // Escape here ends just the wait and leaves the list open, as the next click on a row shows;
    // the key for down keeps its code 0xD0.
    s.click(75, keyRows[2].hotspot).key(80, SCAN_ESCAPE).dump(86, "cancelled");
    // A refused key does not end the wait, so the key pressed at flip 102 still goes to the rope
    // row without another click.
    s.click(90, keyRows[8].hotspot).dump(92, "rope-waiting").key(94, 0xFE).dump(100, "unbindable");
    s.key(102, 0x39).dump(106, "rope");
    s.click(110, keyListBackHotspot).dump(116, "back-to-players");
    s.click(120, keyChoiceBackHotspot).dump(126, "back-to-settings");
    s.key(130, SCAN_ESCAPE).quit(130 + SETTLE);
    GameRun run(s.str());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.dump("players")["screen"], "keys-player");
    EXPECT_EQ(run.dump("list")["screen"], "keys-list");
    EXPECT_EQ(run.dump("list")["keysPlayer"], 1);
    EXPECT_EQ(run.dump("waiting")["keyWaiting"], 1);
    EXPECT_TRUE(playing(run.dump("waiting"), "OMPPU"));
    EXPECT_EQ(run.dump("rope-waiting")["keyWaiting"], 8);
    EXPECT_FALSE(playing(run.dump("rope-waiting"), "OMPPU"));   // the rope row alone is silent
    EXPECT_EQ(ints(run.dump("captured")["keyUp"])[1], 0x2A);
    EXPECT_EQ(run.dump("captured")["keyWaiting"], 0);
    EXPECT_EQ(ints(run.dump("cancelled")["keyDown"])[1], 0xD0);
    EXPECT_EQ(run.dump("cancelled")["keyWaiting"], 0);
    EXPECT_EQ(run.dump("unbindable")["keyWaiting"], 8);   // code 254 cannot be bound: still waiting
    EXPECT_EQ(ints(run.dump("rope")["keyRope"])[1], 0x39);
    EXPECT_EQ(run.dump("back-to-players")["screen"], "keys-player");
    EXPECT_EQ(run.dump("back-to-settings")["screen"], "settings");
    const std::vector<uint8_t> conf = run.confDat();
    ASSERT_EQ(conf.size(), 80u);
    // The two rows changed lie at 9 plus their number: row 1 at byte 10 and row 8 at byte 17.
    EXPECT_EQ(conf[10], 0x2A);   // player 1 up
    EXPECT_EQ(conf[17], 0x39);   // player 1 rope
}

// ---- match set-up

static Rect portrait(int character) { return setupPortrait[character].hotspot; }

TEST(MatchSetup, TwoPlayersWithAThrowEachThenTheLevelAndAMatchEndedByEscape) {
    Script s;
    s.click(5, mainMenuRegion[REGION_SETUP]).dump(5 + SETTLE, "count");
    s.click(40, 360, 120);   // inside both the first and the second hotspot: 2 players
    s.dump(45, "first").click(50, portrait(5)).dump(52, "flying");
    // About 120 flips are left after a portrait is clicked, 3 seconds at 25 ms, for the throw to
    // play out. Then the next player's turn begins, with his choice back at 0.
    s.dump(170, "second").click(175, portrait(3));
    // The choices run against the level numbers: index 2 is level 1, index 1 is level 2 and index
    // 0 is level 3, as the matches in this test and the next two show.
    s.dump(300, "level").click(305, levelChoices[2].hotspot).dump(310, "match");
    s.key(320, SCAN_ESCAPE).dump(330, "results");
    s.click(335, 300, 300).click(340, 300, 300).click(345, 300, 300).dump(360, "menu");
    s.quit(365);
    GameRun run(s.str());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.dump("count")["screen"], "setup-count");
    const nlohmann::json first = run.dump("first");
    EXPECT_EQ(first["screen"], "setup-character");
    EXPECT_EQ(first["playerCount"], 2);
    EXPECT_EQ(first["setupPlayer"], 1);
    EXPECT_EQ(run.dump("flying")["setupChosen"], 5);
    EXPECT_TRUE(playing(run.dump("flying"), "RAJAH2"));
    EXPECT_EQ(run.dump("second")["setupPlayer"], 2);
    EXPECT_EQ(run.dump("second")["setupChosen"], 0);
    const nlohmann::json level = run.dump("level");
    EXPECT_EQ(level["screen"], "setup-level");
    EXPECT_EQ(ints(level["playerCharacter"])[1], 5);
    EXPECT_EQ(ints(level["playerCharacter"])[2], 3);
    const nlohmann::json match = run.dump("match");
    EXPECT_EQ(match["screen"], "match");
    // menuActive goes to 0 for the match and is back at 1 when the results are up.
    EXPECT_EQ(match["menuActive"], 0);
    EXPECT_EQ(match["levelNumber"], 1);
    EXPECT_EQ(match["playerCount"], 2);
    EXPECT_TRUE(playing(match, "RAJAH1"));
    const nlohmann::json results = run.dump("results");
    EXPECT_TRUE(playing(results, "HURRAA"));
    EXPECT_EQ(results["screen"], "results");
    EXPECT_EQ(results["resultsPhase"], 1);
    EXPECT_EQ(results["menuActive"], 1);
    const nlohmann::json menu = run.dump("menu");
    EXPECT_EQ(menu["screen"], "main-menu");     // three clicks end the ceremony of two players
    EXPECT_EQ(menu["playerCount"], 4);          // the game data are reset
    EXPECT_EQ(menu["levelNumber"], 1);
    EXPECT_FALSE(playing(menu, "HURRAA"));
}

TEST(MatchSetup, ThreePlayersASecondClickInFlightCompletesTheChoiceAndAKeyChoosesAtOnce) {
    Script s;
    s.click(5, mainMenuRegion[REGION_SETUP]);
    s.click(40, playerCountChoices[1].hotspot);
    // The second click comes three flips after the first, with the throw still under way: it
    // settles character 1 for player 1 and at once counts as player 2's choice of character 2.
    s.click(45, portrait(1)).click(48, portrait(2)).dump(50, "second-flying");
    // 0x04 is the scan code of the 3 key. The level screen is up five flips later, too soon for a
    // throw to have played out.
    s.dump(170, "third").key(175, 0x04, 1).dump(180, "level");
    s.click(185, levelChoices[1].hotspot).dump(190, "match").quit(195);
    GameRun run(s.str());
    EXPECT_EQ(run.exitCode, 0);
    const nlohmann::json flying = run.dump("second-flying");
    EXPECT_EQ(flying["setupPlayer"], 2);
    EXPECT_EQ(flying["setupChosen"], 2);
    EXPECT_EQ(ints(flying["playerCharacter"])[1], 1);
    EXPECT_EQ(run.dump("third")["setupPlayer"], 3);
    EXPECT_EQ(run.dump("level")["screen"], "setup-level");
    const nlohmann::json match = run.dump("match");
    EXPECT_EQ(match["playerCount"], 3);
    const std::vector<int> chars = ints(match["playerCharacter"]);
    EXPECT_EQ(std::vector<int>(chars.begin() + 1, chars.begin() + 4), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(match["levelNumber"], 2);
}

TEST(MatchSetup, FourPlayersTheLastPlayersSecondClickReplacesHisChoice) {
    Script s;
    s.click(5, mainMenuRegion[REGION_SETUP]);
    s.click(40, playerCountChoices[2].hotspot);
    int flip = 45;
    // Portraits 1 to 5 are clicked at flips 48, 51, 54, 57 and 60. A click settles the choice
    // before it and chooses for the next player, but after player 4 there is no next: the fifth
    // click turns his 4 into 5.
    for (int c = 1; c <= 5; ++c) s.click(flip += 3, portrait(c));
    s.dump(flip + 2, "last");
    s.dump(flip + 120, "level").click(flip + 125, levelChoices[0].hotspot).dump(flip + 130, "match").quit(flip + 135);
    GameRun run(s.str());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.dump("last")["setupPlayer"], 4);
    EXPECT_EQ(run.dump("last")["setupChosen"], 5);
    const nlohmann::json match = run.dump("match");
    EXPECT_EQ(match["playerCount"], 4);
    const std::vector<int> chars = ints(match["playerCharacter"]);
    EXPECT_EQ(std::vector<int>(chars.begin() + 1, chars.end()), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(match["levelNumber"], 3);
}

TEST(MatchSetup, HoldingAKeyGivesItsCharacterToEveryPlayerWhileItIsDown) {
    Script s;
    s.click(5, mainMenuRegion[REGION_SETUP]);
    s.click(40, playerCountChoices[2].hotspot);
    // 0x03 is the scan code of the 2 key. The character screens look at whether it is down, not
    // for a new press, so this one press carries through the four of them.
    s.key(45, 0x03, 1).dump(48, "level").quit(50);
    GameRun run(s.str());
    const nlohmann::json level = run.dump("level");
    EXPECT_EQ(level["screen"], "setup-level");
    const std::vector<int> chars = ints(level["playerCharacter"]);
    EXPECT_EQ(std::vector<int>(chars.begin() + 1, chars.end()), (std::vector<int>{2, 2, 2, 2}));
}

TEST(MatchSetup, TheKeysFourAndFiveChooseNothingAndOfTwoKeysTheLaterInTheListWins) {
    Script s;
    s.click(5, mainMenuRegion[REGION_SETUP]);
    s.click(40, playerCountChoices[0].hotspot);
    // These are the scan codes of the 4 and 5 keys. Characters 4 and 5 can be had by a click on
    // their portraits, but not by these keys.
    s.key(45, 0x05).key(50, 0x06).dump(55, "still-first");
    // The keys 3 and 1 held together: character 3, for both players, since the second screen
    // starts while they are still down.
    s.keyDown(60, 0x04).keyDown(60, 0x02).keyUp(61, 0x04).keyUp(61, 0x02);
    s.dump(63, "level").quit(65);
    GameRun run(s.str());
    const nlohmann::json first = run.dump("still-first");
    EXPECT_EQ(first["screen"], "setup-character");
    EXPECT_EQ(first["setupPlayer"], 1);
    EXPECT_EQ(first["setupChosen"], 0);
    const nlohmann::json level = run.dump("level");
    EXPECT_EQ(level["screen"], "setup-level");
    EXPECT_EQ(ints(level["playerCharacter"])[1], 3);
    EXPECT_EQ(ints(level["playerCharacter"])[2], 3);
}

// ---- results and the end of a match

// Sets a match of three up with the keys, launches it on the first level and ends it by time.
TEST(Results, ATimeLimitEndsTheMatchAndClicksWalkTheCeremonyThrough) {
    // Byte 3 sets the time limit to one minute, the shortest match that time can end.
    std::vector<uint8_t> conf{2, 0, 50, 1, 2, 2, 0, 1, 0, 0};
    Script s;
    s.step(1000);   // slides take one flip; a minute's match 60
    s.click(3, mainMenuRegion[REGION_SETUP]).click(6, playerCountChoices[1].hotspot);
    // The level is chosen at flip 12, so a match of 60 flips is over at about flip 72: the dump at
    // 40 lies inside it and the one at 90 after it.
    s.key(9, 0x02, 1).click(12, levelChoices[2].hotspot).dump(40, "match");
    s.dump(90, "results");
    // With three players the clicks lead through the phases 1, 2, 3 and 6, and the fourth leaves
    // the ceremony; two players need one click fewer.
    s.click(92, 300, 300).dump(93, "second").click(95, 300, 300).dump(96, "third");
    s.click(98, 300, 300).dump(99, "stands").click(101, 300, 300).dump(110, "menu").quit(112);
    GameRun run(s.str(), &conf);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.dump("match")["screen"], "match");
    const nlohmann::json results = run.dump("results");
    EXPECT_EQ(results["screen"], "results");
    EXPECT_EQ(results["resultsPhase"], 1);
    EXPECT_EQ(run.dump("second")["resultsPhase"], 2);
    EXPECT_EQ(run.dump("third")["resultsPhase"], 3);
    EXPECT_EQ(run.dump("stands")["resultsPhase"], 6);
    EXPECT_EQ(run.dump("stands")["walkerX"], 220);
    EXPECT_EQ(run.dump("menu")["screen"], "main-menu");
}

TEST(Results, TheCornerEndsTheCeremonyAtOnce) {
    Script s;
    const int start = setUpMatch(s, {1, 2, 3, 4}, 3);
    // Later flips are counted from the number setUpMatch returns. One click in the corner leaves
    // from the first phase, where a click elsewhere would go on to the next.
    s.key(start + 10, SCAN_ESCAPE).dump(start + 20, "results").click(start + 25, RESULTS_CORNER);
    s.dump(start + 35, "menu").quit(start + 40);
    GameRun run(s.str());
    EXPECT_EQ(run.dump("results")["screen"], "results");
    // Four places and the unused element 0.
    EXPECT_EQ(run.dump("results")["resultsRanking"].size(), 5u);
    EXPECT_EQ(run.dump("menu")["screen"], "main-menu");
}

// ---- the quit message in every screen ends the program with code 0

struct QuitCase {
    // This is also the value expected in the dump, and the label of a failure.
    const char* screen;
    Script script;   // leads to the screen; the quit follows at flip 300
};

static std::vector<QuitCase> quitCases() {
    // Stage 1 stops at the player count, 2 at the character and 3 at the level. For the last, one
    // key press chooses for both players, with no throw to wait for.
    auto setupUpTo = [](int stage) {
        Script s;
        s.click(5, mainMenuRegion[REGION_SETUP]);
        if (stage >= 2) s.click(40, playerCountChoices[0].hotspot);
        if (stage >= 3) s.key(45, 0x02, 1);
        return s;
    };
    Script settings, keysPlayer, keysList, gallery, match, results;
    settings.click(5, mainMenuRegion[REGION_SETTINGS]);
    keysPlayer.click(5, mainMenuRegion[REGION_SETTINGS]).click(40, settingsHotspots[HOTSPOT_SETTINGS_KEYS].hotspot);
    keysList.click(5, mainMenuRegion[REGION_SETTINGS]).click(40, settingsHotspots[HOTSPOT_SETTINGS_KEYS].hotspot);
    // The click on row 4 leaves the list waiting for a key, so the quit has to get through during
    // that wait.
    keysList.click(50, keyChoicePlayerHotspot[3]).click(60, keyRows[4].hotspot);
    gallery.click(5, mainMenuRegion[REGION_GALLERY]);
    // This match gets no Escape and must still be running at flip 290. The default limit of 5
    // minutes leaves room: it is 12000 flips at 25 ms.
    setUpMatch(match, {1, 2}, 1);
    const int start = setUpMatch(results, {1, 2}, 1);
    results.key(start + 10, SCAN_ESCAPE);
    return {
        {"main-menu", Script()},
        {"settings", settings},
        {"keys-player", keysPlayer},
        {"keys-list", keysList},
        {"gallery", gallery},
        {"setup-count", setupUpTo(1)},
        {"setup-character", setupUpTo(2)},
        {"setup-level", setupUpTo(3)},
        {"match", match},
        {"results", results},
    };
}

TEST(Quit, TheQuitMessageEndsTheProgramFromEveryScreen) {
    for (const QuitCase& c : quitCases()) {
        Script s;
        // The dump at 290 proves that the script did reach its screen, so a lead-in has to be over
        // by then. The one at 360 would appear if the program ran on after the quit.
        s.append(c.script).dump(290, "before").quit(300).dump(360, "never");
        GameRun run(s.str());
        EXPECT_EQ(run.exitCode, 0) << c.screen;
        EXPECT_EQ(run.dump("before")["screen"], c.screen);
        EXPECT_FALSE(run.hasDump("never")) << c.screen;
    }
}

TEST(Quit, QuittingInTheSettingsKeepsWhatWasChanged) {
    Script s;
    // Hotspot 3 adds a minute, from 5 to 6. The quit follows five flips later with neither Escape
    // nor the back button, so the 6 in the file must have been saved by quitting itself.
    s.click(5, mainMenuRegion[REGION_SETTINGS]).click(40, settingsHotspots[3].hotspot).quit(45);
    GameRun run(s.str());
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<uint8_t> conf = run.confDat();
    ASSERT_EQ(conf.size(), 80u);
    EXPECT_EQ(conf[3], 6);
}
