// How projectiles touch the world: the player test with its damage, healing, bear trap and push,
// the terrain test, and the craters cut into the level picture.
#include "weapons/weapons.h"
#include "match/state.h"
#include "game/settings.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include <algorithm>
#include <cstddef>

// The level picture's memory while the projectile update holds it locked.
static uint8_t* levelMemory;
static int levelPitch;

void lockLevelPicture() {
    levelMemory = nullptr;
    if (lockSurface(levelSurface, true, &levelMemory, &levelPitch) < 0) levelMemory = nullptr;
}

void unlockLevelPicture() {
    if (!levelMemory) return;
    unlockSurface(levelSurface);
    levelMemory = nullptr;
}

// Outside the level, or with no level to read, everything is solid: nothing passes the edge.
static uint8_t levelByte(int x, int y) {
    if (!levelMemory || x < 0 || y < 0 || x >= levelSurface->width || y >= levelSurface->height) return 0xFF;
    return levelMemory[y * levelPitch + x];
}

int32_t fullHealthOf(int player) { return characterBaseHealth[playerCharacter[player]] * healthMultiplier; }

bool inHitBox(double x, double y, double boxX, double boxY) {
    const double dx = x - boxX + 10;
    const double dy = y - boxY + 10;
    return dx > 3 && dx < 50 && dy > 0 && dy < 54;
}

static bool touches(int slot, int p) {
    return inHitBox(projectileX[slot], projectileY[slot], playerX[p], playerY[p]) && projectileFrame[slot] < 4;
}

static void spawnAt(int slot, int count, ProjectileKind kind, int8_t owner) {
    spawnProjectiles(count, SPAWN_SCATTER, int32_t(projectileX[slot]), int32_t(projectileY[slot]), kind, owner);
}

// The bear trap does no harm while it is arming; once armed it holds whoever it touches. The
// limit is worked out in float like the trap's own timer, so at some frame rates one frame lies
// on it exactly: the trap then bites without holding on.
static float trapArmedBelow() { return 3450 / speedFactor; }
static bool trapArming(int slot) { return float(projectileTimer[slot]) > trapArmedBelow(); }
static bool trapArmed(int slot) { return float(projectileTimer[slot]) < trapArmedBelow(); }

static void damagePlayer(int slot, int p) {
    const int kind = projectileKind[slot];
    const int32_t damage = projectileOwner[slot] == p ? kindHitDamage[kind] / 2 : kindHitDamage[kind];
    playerHealth[p] -= damage;
    if (playerHealth[p] > fullHealthOf(p)) playerHealth[p] = fullHealthOf(p);
    if (kind == KIND_BEAR_TRAP) {
        if (playerDeathTimer[p] == 0) playEffect(KARHUNRAUTA);
        if (trapArming(slot)) playerHealth[p] += damage;
    }
}

static void touchPlayer(int slot, int p) {
    const int8_t owner = projectileOwner[slot];
    if (projectileKind[slot] == KIND_SAW_BLADE) spawnAt(slot, 9, KIND_BLOOD, 0);
    // A powered-up player's own projectiles do not hurt it.
    if (!(playerPowerTimer[p] != 0 && owner == p)) damagePlayer(slot, p);
    if (projectileKind[slot] == KIND_BEAR_TRAP && trapArmed(slot)) {
        projectileVelX[slot] = playerVelX[p];
        projectileVelY[slot] = playerVelY[p];
        projectileX[slot] = playerX[p] + 25;
        projectileY[slot] = playerY[p] + 40;
    }
    if (projectileKind[slot] == KIND_HOMING_FACE) restartEffect(RAJAH2);
    if (projectileKind[slot] == KIND_MUSHROOMS) {
        spawnAt(slot, 3, KIND_SMALL_FIREBALL, owner);
        projectileKind[slot] = KIND_NONE;
    }
    if (projectileKind[slot] == KIND_NUISANCE) spawnAt(slot, 9, KIND_BLOOD, 0);
    // The heavy kinds below the homing face push whoever they hit; so does a slot freed in this
    // frame, with the velocity it had.
    if (projectileKind[slot] < KIND_HOMING_FACE) {
        playerVelX[p] += projectileVelX[slot] / 2;
        playerVelY[p] += projectileVelY[slot] / 2;
    }
    if (playerHealth[p] < 0) playerDied(p, owner, projectileX[slot], projectileY[slot]);
}

bool hitPlayers(int slot) {
    bool touched = false;
    for (int p = 1; p <= playerCount; ++p) {
        if (!touches(slot, p)) continue;
        touched = true;
        touchPlayer(slot, p);
    }
    return touched;
}

// The box the probes span, so that one bounds test serves all of them.
struct ProbeBox { int left, top, right, bottom; };   // inclusive
static constexpr ProbeBox probeBox = [] {
    ProbeBox box{terrainProbes[0].x, terrainProbes[0].y, terrainProbes[0].x, terrainProbes[0].y};
    for (const ProjectileProbe& point : terrainProbes) {
        box.left = std::min(box.left, point.x);
        box.top = std::min(box.top, point.y);
        box.right = std::max(box.right, point.x);
        box.bottom = std::max(box.bottom, point.y);
    }
    return box;
}();

static bool probesInsideLevel(int64_t x, int64_t y) {
    return levelMemory && x + probeBox.left >= 0 && y + probeBox.top >= 0 && x + probeBox.right < levelSurface->width &&
           y + probeBox.bottom < levelSurface->height;
}

// Nearly always every probe lies inside the level, and they are read straight from its memory.
bool touchesTerrain(int slot) {
    const int ix = int32_t(projectileX[slot]), iy = int32_t(projectileY[slot]);
    if (probesInsideLevel(ix, iy)) {
        const uint8_t* at = levelMemory + ptrdiff_t(iy) * levelPitch + ix;
        for (const ProjectileProbe& point : terrainProbes)
            if (at[point.y * levelPitch + point.x] != 0) return true;
        return false;
    }
    for (const ProjectileProbe& point : terrainProbes)
        if (levelByte(ix + point.x, iy + point.y) != 0) return true;
    return false;
}

void prefetchProbes(int slot) {
    if (projectileKind[slot] == KIND_NONE) return;
    const int ix = int32_t(projectileX[slot] + projectileVelX[slot]), iy = int32_t(projectileY[slot] + projectileVelY[slot]);
    if (!probesInsideLevel(ix, iy)) return;
    const uint8_t* at = levelMemory + ptrdiff_t(iy + probeBox.top) * levelPitch + ix + probeBox.left;
    for (int row = probeBox.top; row <= probeBox.bottom; ++row, at += levelPitch) {
        __builtin_prefetch(at);
        __builtin_prefetch(at + (probeBox.right - probeBox.left));
    }
}

// Stamps are copied with the crater sheet's colour key: black and grey edges go into the level,
// the sheet's white leaves the level as it was. Copies need the picture unlocked, so the update's
// lock is given up around them and taken again (with its new address) afterwards.
static void stamp(const Rect& cell, int x, int y) { fastCopy(levelSurface, x, y, craterSheet, cell, true); }

static bool releaseForCopies() {
    const bool held = levelMemory != nullptr;
    unlockLevelPicture();
    return held;
}

void cutCrater(int craterKind, double x, double y) {
    const Crater crater = kindInfo(craterKind).crater;
    if (crater == CRATER_NONE || wallsWear == 0) return;
    if (!(x > 90 && x < levelWidth - 100 && y > 90 && y < levelHeight - 120)) return;
    const int ix = int32_t(x), iy = int32_t(y);
    const bool held = releaseForCopies();
    if (crater == CRATER_MEDIUM) stamp(toRect(craterCellMedium), ix - 10, iy - 10);
    stamp(spriteCell[1 + randomInt(3)], ix, iy);
    if (crater == CRATER_LARGE) stamp(toRect(craterCellLarge), ix - 40, iy - 40);
    if (held) lockLevelPicture();
}

void cutFuseCrater(double x, double y) {
    if (y >= levelHeight - 70) return;
    const bool held = releaseForCopies();
    stamp(toRect(craterCellMedium), int32_t(x) - 10, int32_t(y) - 10);
    if (held) lockLevelPicture();
}
