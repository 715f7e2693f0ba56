// The periodic update, about every 50 ms: power-ups run out, rain falls, players animate, items
// appear now and then, and projectiles animate and leave their trails.
#include "match/match.h"
#include "weapons/weapons.h"
#include "game/settings.h"
#include "platform/messages.h"
#include <cstdlib>

static void countDownPowerUps() {
    for (int p = 1; p <= playerCount; ++p)
        if (playerPowerTimer[p] > 0) --playerPowerTimer[p];
}

// Both ranges come from the level's width, so on a level lower than it is wide some drops start
// below the level; the projectile update frees them at once.
static void letRainFall() {
    static constexpr int8_t rainKind[4] = {0, 90, 91, 0};
    if (rainEnabled == 0 || levelNumber > 3 || rainKind[levelNumber] == 0) return;
    for (int n = 0; n < 24; ++n) {
        const int x = randomSpan(levelWidth - 50) + 25;
        const int y = randomSpan(levelWidth - 450) + 25;
        spawnProjectile(SPAWN_DRIFT, x, y, rainKind[levelNumber], 0);
    }
}

static void animateFiring(int p) {
    if (playerFirePose[p] == 0) return;
    if (playerAnimHold[p] != 0) {
        --playerAnimHold[p];
        return;
    }
    if (++playerAnimFrame[p] == 4) {
        playerAnimFrame[p] = 0;
        playerFirePose[p] = 0;
    }
}

// One walking step per update, and only after more than 15 pixels of travel: 0 1 2 3 2 1 0 1 ...
static void animateWalking(int p) {
    if (playerFirePose[p] != 0 || std::abs(int32_t(playerStepX[p] - playerX[p])) <= 15) return;
    playerStepX[p] = playerX[p];
    playerAnimFrame[p] += playerStepDirection[p] == 1 ? 1 : -1;
    if (playerAnimFrame[p] > 3) {
        playerAnimFrame[p] = 2;
        playerStepDirection[p] = 0;
    }
    if (playerAnimFrame[p] < 0) {
        playerAnimFrame[p] = 1;
        playerStepDirection[p] = 1;
    }
}

static bool cyclesFrames(int kind) {
    if (kind < 14) return true;
    switch (kind) {
    case 16: case 22: case 23: case 24: case 34: case 48: case 49: case 50: case 52: case 53: case 54: return true;
    default: return false;
    }
}

// What some kinds throw off at every update, at their own position.
struct Trail {
    int8_t kind;
    bool afterTimer;                // only once the slot's timer has run out
    int8_t count;
    uint8_t mode;
    int8_t spawned, otherSpawned;   // otherSpawned 0: no choice
};
static constexpr Trail trails[] = {
    {4, true, 9, SPAWN_SCATTER, 19, 21},    {34, false, 1, SPAWN_DRIFT, 16, 0},
    {33, false, 1, SPAWN_SCATTER, 3, 5},    {51, false, 2, SPAWN_SCATTER, 107, 0},
    {27, false, 1, SPAWN_DRIFT, 101, 0},    {54, false, 1, SPAWN_DRIFT, 108, 0},
};

static void leaveTrail(int slot, int kind, int px, int py, int8_t owner) {
    for (const Trail& t : trails) {
        if (t.kind != kind || (t.afterTimer && projectileTimer[slot] != 0)) continue;
        for (int n = 0; n < t.count; ++n) {
            int8_t spawned = t.spawned;
            if (t.otherSpawned != 0 && randomInt(2) != 0) spawned = t.otherSpawned;
            spawnProjectile(t.mode, px, py, spawned, owner);
        }
    }
    // Owned blood (frame 5) drips: each drop falls straight down.
    if (kind == 15 && projectileFrame[slot] == 5) spawnProjectile(SPAWN_DRIFT, px, py, 15, OWNER_DRIP);
}

static void animateProjectile(int slot) {
    const int kind = projectileKind[slot];
    const int px = int32_t(projectileX[slot]), py = int32_t(projectileY[slot]);
    const int8_t owner = projectileOwner[slot];
    int8_t& frame = projectileFrame[slot];
    if (cyclesFrames(kind) && ++frame == 4) frame = 1;
    if (kind > 100 && ++frame >= 5) projectileKind[slot] = 0;
    leaveTrail(slot, kind, px, py, owner);
}

void periodicUpdate() {
    countDownPowerUps();
    letRainFall();
    for (int p = 1; p <= 9; ++p) {
        animateFiring(p);
        animateWalking(p);
    }
    placeItem();
    for (int slot = 1; slot <= PROJECTILE_SLOTS; ++slot)
        if (projectileKind[slot] != 0) animateProjectile(slot);
}
