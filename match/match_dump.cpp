// The match's part of the headless runner's state dump: tables under their own names, indexed
// as in the game (entry 0 included), and the live projectiles counted by kind.
#include "match/match.h"
#include "weapons/weapons.h"
#include "app/app.h"
#include <nlohmann/json.hpp>
#include <string>

// Turns the match's global state into JSON without changing it. The dump function writes scalars
// directly, passes each array through a shared copying helper, and nests a tally of the projectile
// pool. Array positions equal the game's own indexes, so player 2 is at position 2.
template <typename T>
static nlohmann::json table(const T* values, int last) {
    nlohmann::json array = nlohmann::json::array();
    // The bound is inclusive: last is the highest index, not a length, so last = 4 copies five
    // values.
    for (int i = 0; i <= last; ++i) array.push_back(values[i]);
    return array;
}

static nlohmann::json liveProjectilesByKind() {
    int counts[KIND_ENTRIES] = {};
    int live = 0;
    for (int i = 1; i <= PROJECTILE_SLOTS; ++i)
        if (projectileKind[i] > 0) {
            ++counts[projectileKind[i]];
            ++live;
        }
    // Starting from an explicit object makes an empty pool dump as {} rather than null.
    nlohmann::json byKind = nlohmann::json::object();
    for (int k = 1; k < KIND_ENTRIES; ++k)
        if (counts[k]) byKind[std::to_string(k)] = counts[k];
    return {{"live", live}, {"byKind", byKind}};
}

// Keys already in out survive unless they share a name; out must be an object or null.
void dumpMatchState(nlohmann::json& out) {
    const int last = MAX_PLAYERS;
    out["levelWidth"] = levelWidth;
    out["levelHeight"] = levelHeight;
    out["playerX"] = table(playerX, last);
    out["playerY"] = table(playerY, last);
    out["playerVelX"] = table(playerVelX, last);
    out["playerVelY"] = table(playerVelY, last);
    out["playerHealth"] = table(playerHealth, last);
    out["playerKills"] = table(playerKills, last);
    out["playerDeathTimer"] = table(playerDeathTimer, last);
    out["playerCharacter"] = table(playerCharacter, last);
    out["playerFacing"] = table(playerFacing, last);
    out["playerAimAngle"] = table(playerAimAngle, last);
    out["playerWeaponSlot"] = table(playerWeaponSlot, last);
    out["playerFireCooldown"] = table(playerFireCooldown, last);
    out["playerPowerTimer"] = table(playerPowerTimer, last);
    // Player p's ammo starts at (p - 1) * AMMO_BLOCK + 1, so the last player's block ends at this
    // index.
    out["playerAmmo"] = table(playerAmmo, AMMO_BLOCK * MAX_PLAYERS);
    out["aimMarkerX"] = table(aimMarkerX, last);
    out["aimMarkerY"] = table(aimMarkerY, last);
    out["ropeAttached"] = table(ropeAttached, last);
    out["ropeLength"] = table(ropeLength, last);
    out["ropeHookX"] = table(ropeHookX, last);
    out["ropeHookY"] = table(ropeHookY, last);
    out["ropeKeyArmed"] = table(ropeKeyArmed, last);
    out["cameraX"] = table(cameraX, last);
    out["cameraY"] = table(cameraY, last);
    // Player velocities are rescaled by this factor, so they compare between dumps only alongside
    // it.
    out["speedFactor"] = speedFactor;
    out["previousSpeedFactor"] = previousSpeedFactor;
    out["timingFrameCount"] = timingFrameCount;
    out["projectiles"] = liveProjectilesByKind();
}
