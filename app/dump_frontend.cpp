// The front end's part of the runner's state dump.
#include "app/dump.h"
#include "app/app.h"
#include "game/settings.h"
#include "frontend/frontend.h"
#include "match/match.h"
#include <iterator>
#include <vector>

// Writes the menus' state, the settings and the key tables into the JSON object it is handed.
// dumpFrontendState is the way in and passes the same object on to dumpSettings and
// dumpKeyBindings, so all the keys lie side by side at one level. A name used twice would
// therefore keep only the later value.
const char* currentScreenName() { return currentScreen; }

// Reads the variables when called, so dumps taken before and after a change show both values.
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

// Each table goes out whole, for all players, even when playerCount is smaller.
static void dumpKeyBindings(nlohmann::json& out) {
    out["keyUp"] = dumpTable(keyUp, MAX_PLAYERS);
    out["keyDown"] = dumpTable(keyDown, MAX_PLAYERS);
    out["keyLeft"] = dumpTable(keyLeft, MAX_PLAYERS);
    out["keyRight"] = dumpTable(keyRight, MAX_PLAYERS);
    out["keyJump"] = dumpTable(keyJump, MAX_PLAYERS);
    out["keyWeaponChange"] = dumpTable(keyWeaponChange, MAX_PLAYERS);
    out["keyFire"] = dumpTable(keyFire, MAX_PLAYERS);
    out["keyRope"] = dumpTable(keyRope, MAX_PLAYERS);
    out["keySpareA"] = dumpTable(keySpareA, MAX_PLAYERS);
    out["keySpareB"] = dumpTable(keySpareB, MAX_PLAYERS);
}

void dumpFrontendState(nlohmann::json& out) {
    out["setupStage"] = setupStage;
    out["setupPlayer"] = setupPlayer;
    out["setupChosen"] = setupChosen;
    out["setupFlightCounter"] = setupFlightCounter;
    out["gallerySelection"] = gallerySelection;
    out["keysPlayer"] = keysPlayer;
    out["keyWaiting"] = keyWaiting;
    out["resultsPhase"] = resultsPhase;
    // The bounds come from the array itself, so entry 0 is included and the copy follows its size.
    // The vector then becomes a JSON array.
    out["resultsRanking"] = std::vector<int>(std::begin(resultsRank), std::end(resultsRank));
    out["walkerX"] = walkerX;
    out["walkerY"] = walkerY;
    out["walkerState"] = walkerState;
    dumpSettings(out);
    dumpKeyBindings(out);
    out["playerCount"] = playerCount;
    out["levelNumber"] = levelNumber;
    out["quitRequested"] = quitRequested;
    out["quitReceived"] = quitReceived;
    out["leaveMenu"] = leaveMenu;
}
