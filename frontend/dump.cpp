// The front end's part of the runner's state dump.
#include "frontend/frontend.h"
#include "app/app.h"
#include "match/match.h"
#include <nlohmann/json.hpp>
#include <iterator>
#include <vector>

// Writes the front end's current state into the JSON object the caller passes in: screen, set-up,
// settings, key tables, results and menu flags. dumpFrontendState is the way in; it sets some keys
// itself and leaves the rest to dumpSettings and dumpKeyBindings, while byPlayer turns the
// per-player tables into arrays. The code only reads the globals, so a dump leaves the state it
// reports as it was.
const char* currentScreenName() { return currentScreen; }

// Copies entries 0 to MAX_PLAYERS, so that an index in the dumped array is the player number
// itself. The pointer carries no length: a table with fewer than MAX_PLAYERS + 1 entries would be
// read past its end.
template <typename T>
static std::vector<int> byPlayer(const T* table) {
    return std::vector<int>(table, table + MAX_PLAYERS + 1);
}

static void dumpSettings(nlohmann::json& out) {
    out["screenWidth"] = screenWidth;
    out["screenHeight"] = screenHeight;
    out["killLimit"] = killLimit;
    out["timeLimitMinutes"] = timeLimitMinutes;
    out["rainEnabled"] = rainEnabled;
    out["healthMultiplier"] = healthMultiplier;
    out["itemAmount"] = itemAmount;
    out["wallsWear"] = wallsWear;
    out["surprisesEnabled"] = surprisesEnabled;
    out["gameSpeedSetting"] = gameSpeedSetting;
}

static void dumpKeyBindings(nlohmann::json& out) {
    out["keyUp"] = byPlayer(keyUp);
    out["keyDown"] = byPlayer(keyDown);
    out["keyLeft"] = byPlayer(keyLeft);
    out["keyRight"] = byPlayer(keyRight);
    out["keyJump"] = byPlayer(keyJump);
    out["keyWeaponChange"] = byPlayer(keyWeaponChange);
    out["keyFire"] = byPlayer(keyFire);
    out["keyRope"] = byPlayer(keyRope);
    out["keySpareA"] = byPlayer(keySpareA);
    out["keySpareB"] = byPlayer(keySpareB);
}

void dumpFrontendState(nlohmann::json& out) {
    out["screen"] = currentScreenName();
    out["setupStage"] = setupStage;
    out["setupPlayer"] = setupPlayer;
    out["setupChosen"] = setupChosen;
    out["setupFlightCounter"] = setupFlightCounter;
    out["gallerySelection"] = gallerySelection;
    out["keysPlayer"] = keysPlayer;
    out["keyWaiting"] = keyWaiting;
    out["resultsPhase"] = resultsPhase;
    // Entry 0 goes out too, so that the index is the rank.
    out["resultsRanking"] = std::vector<int>(std::begin(resultsRank), std::end(resultsRank));
    out["walkerX"] = walkerX;
    out["walkerY"] = walkerY;
    out["walkerState"] = walkerState;
    // Both helpers write into this same object, not into nested ones, so a key name used twice
    // would replace the earlier value.
    dumpSettings(out);
    dumpKeyBindings(out);
    out["playerCount"] = playerCount;
    out["playerCharacter"] = byPlayer(playerCharacter);
    out["playerKills"] = byPlayer(playerKills);
    out["levelNumber"] = levelNumber;
    out["clickLatch"] = clickLatch;
    out["mouseX"] = mouseX;
    out["mouseY"] = mouseY;
    out["appActive"] = appActive;
    out["quitRequested"] = quitRequested;
    out["quitReceived"] = quitReceived;
    out["leaveMenu"] = leaveMenu;
    out["menuActive"] = menuActive;
}
