// The match's part of the headless runner's state dump: tables under their own names, indexed
// as in the game (entry 0 included), and the live projectiles counted by kind.
#include "app/dump.h"
#include "match/match.h"
#include "weapons/weapons.h"
#include <string>

// Writes the state of a match into the JSON object it is handed: the level's size, the tables kept
// per player, the speed figures and a summary of the projectiles. dumpMatchState fills the object
// and calls liveProjectilesByKind for the summary, which tallies the slots by kind and returns the
// total beside the tally.
static nlohmann::json liveProjectilesByKind() {
    int counts[KIND_ENTRIES] = {};
    int live = 0;
    for (int i = 1; i <= PROJECTILE_SLOTS; ++i)
        if (projectileKind[i] > KIND_NONE) {
            // The kind is used as an index, so it must stay below KIND_ENTRIES.
            ++counts[projectileKind[i]];
            ++live;
        }
    nlohmann::json byKind = nlohmann::json::object();
    // Only kinds in flight get a key: two of kind 5 and nothing else give live 2 and a single
    // entry, "5" with 2.
    for (int k = 1; k < KIND_ENTRIES; ++k)
        if (counts[k]) byKind[std::to_string(k)] = counts[k];
    return {{"live", live}, {"byKind", byKind}};
}

void dumpMatchState(nlohmann::json& out) {
    // An index and not a count: players are numbered from 1, so the last one sits at MAX_PLAYERS.
    const int last = MAX_PLAYERS;
    out["levelWidth"] = levelWidth;
    out["levelHeight"] = levelHeight;
    out["playerX"] = dumpTable(playerX, last);
    out["playerY"] = dumpTable(playerY, last);
    out["playerVelX"] = dumpTable(playerVelX, last);
    out["playerVelY"] = dumpTable(playerVelY, last);
    out["playerHealth"] = dumpTable(playerHealth, last);
    out["playerKills"] = dumpTable(playerKills, last);
    out["playerDeathTimer"] = dumpTable(playerDeathTimer, last);
    out["playerCharacter"] = dumpTable(playerCharacter, last);
    out["playerFacing"] = dumpTable(playerFacing, last);
    out["playerAimAngle"] = dumpTable(playerAimAngle, last);
    out["playerWeaponSlot"] = dumpTable(playerWeaponSlot, last);
    out["playerFireCooldown"] = dumpTable(playerFireCooldown, last);
    out["playerPowerTimer"] = dumpTable(playerPowerTimer, last);
    // All players share this one table, AMMO_BLOCK entries for each, so its last index is the
    // product and not the last player.
    out["playerAmmo"] = dumpTable(playerAmmo, AMMO_BLOCK * MAX_PLAYERS);
    out["aimMarkerX"] = dumpTable(aimMarkerX, last);
    out["aimMarkerY"] = dumpTable(aimMarkerY, last);
    out["ropeAttached"] = dumpTable(ropeAttached, last);
    out["ropeLength"] = dumpTable(ropeLength, last);
    out["ropeHookX"] = dumpTable(ropeHookX, last);
    out["ropeHookY"] = dumpTable(ropeHookY, last);
    out["ropeKeyArmed"] = dumpTable(ropeKeyArmed, last);
    out["cameraX"] = dumpTable(cameraX, last);
    out["cameraY"] = dumpTable(cameraY, last);
    out["speedFactor"] = speedFactor;
    out["previousSpeedFactor"] = previousSpeedFactor;
    out["timingFrameCount"] = timingFrameCount;
    out["projectiles"] = liveProjectilesByKind();
}
