// The weapons part of the headless runner's state dump: every projectile and item slot, the
// ghost swarm and a checksum of the level picture, so that craters show in a test.
#include "weapons/weapons.h"
#include "match/match.h"
#include "app/app.h"
#include <nlohmann/json.hpp>

template <typename T>
static nlohmann::json slotArray(const T* values, int slots) {
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i <= slots; ++i) a.push_back(values[i]);
    return a;
}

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
    out["projectileKind"] = slotArray(projectileKind, PROJECTILE_SLOTS);
    out["projectileX"] = slotArray(projectileX, PROJECTILE_SLOTS);
    out["projectileY"] = slotArray(projectileY, PROJECTILE_SLOTS);
    out["projectileVelX"] = slotArray(projectileVelX, PROJECTILE_SLOTS);
    out["projectileVelY"] = slotArray(projectileVelY, PROJECTILE_SLOTS);
    out["projectileFrame"] = slotArray(projectileFrame, PROJECTILE_SLOTS);
    out["projectileOwner"] = slotArray(projectileOwner, PROJECTILE_SLOTS);
    out["projectileTimer"] = slotArray(projectileTimer, PROJECTILE_SLOTS);
    out["itemKind"] = slotArray(itemKind, ITEM_SLOTS);
    out["itemX"] = slotArray(itemX, ITEM_SLOTS);
    out["itemY"] = slotArray(itemY, ITEM_SLOTS);
    out["itemVelX"] = slotArray(itemVelX, ITEM_SLOTS);
    out["itemVelY"] = slotArray(itemVelY, ITEM_SLOTS);
    out["ghostTimer"] = ghostTimer;
    out["levelChecksum"] = levelChecksum();
}
