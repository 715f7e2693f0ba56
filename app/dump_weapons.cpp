// The weapons part of the headless runner's state dump: every projectile and item slot, the
// ghost swarm and a checksum of the level picture, so that craters show in a test.
#include "app/dump.h"
#include "weapons/weapons.h"
#include "match/state.h"

// FNV-1a over the picture's pixels row by row, without the padding at the end of each row.
static uint32_t levelChecksum() {
    uint8_t* memory = nullptr;
    int pitch = 0;
    if (!levelSurface || lockSurface(levelSurface, true, &memory, &pitch) < 0) return 0;
    uint32_t hash = 2166136261u;
    for (int y = 0; y < levelSurface->height; ++y)
        for (int x = 0; x < levelSurface->width; ++x) hash = (hash ^ memory[y * pitch + x]) * 16777619u;
    unlockSurface(levelSurface);
    return hash;
}

void dumpWeaponsState(nlohmann::json& out) {
    out["projectileKind"] = dumpTable(projectileKind, PROJECTILE_SLOTS);
    out["projectileX"] = dumpTable(projectileX, PROJECTILE_SLOTS);
    out["projectileY"] = dumpTable(projectileY, PROJECTILE_SLOTS);
    out["projectileVelX"] = dumpTable(projectileVelX, PROJECTILE_SLOTS);
    out["projectileVelY"] = dumpTable(projectileVelY, PROJECTILE_SLOTS);
    out["projectileFrame"] = dumpTable(projectileFrame, PROJECTILE_SLOTS);
    out["projectileOwner"] = dumpTable(projectileOwner, PROJECTILE_SLOTS);
    out["projectileTimer"] = dumpTable(projectileTimer, PROJECTILE_SLOTS);
    out["itemKind"] = dumpTable(itemKind, ITEM_SLOTS);
    out["itemX"] = dumpTable(itemX, ITEM_SLOTS);
    out["itemY"] = dumpTable(itemY, ITEM_SLOTS);
    out["itemVelX"] = dumpTable(itemVelX, ITEM_SLOTS);
    out["itemVelY"] = dumpTable(itemVelY, ITEM_SLOTS);
    out["ghostTimer"] = ghostTimer;
    out["levelChecksum"] = levelChecksum();
}
