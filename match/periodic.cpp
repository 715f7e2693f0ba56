// The periodic update, about every 50 ms: power-ups run out, rain falls, players animate, items
// appear now and then, and projectiles animate and leave their trails.
#include "match/match.h"
#include "weapons/weapons.h"
#include "game/settings.h"
#include "platform/messages.h"
#include <array>
#include <cstdlib>

static void countDownPowerUps() {
    for (int p = 1; p <= playerCount; ++p)
        if (playerPowerTimer[p] > 0) --playerPowerTimer[p];
}

// Both ranges come from the level's width, so on a level lower than it is wide some drops start
// below the level; the projectile update frees them at once.
static void letRainFall() {
    static constexpr ProjectileKind rainKind[4] = {KIND_NONE, KIND_SNOW_FLAKE, KIND_RAIN_DROP, KIND_NONE};
    if (rainEnabled == 0 || levelNumber > 3 || rainKind[levelNumber] == KIND_NONE) return;
    for (int n = 0, firstFree = 1; n < 24; ++n) {
        const int x = randomSpan(levelWidth - 50) + 25;
        const int y = randomSpan(levelWidth - 450) + 25;
        firstFree = spawnProjectileFrom(firstFree, SPAWN_DRIFT, x, y, rainKind[levelNumber], 0);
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

// What some kinds throw off at every update, at their own position.
struct Trail {
    ProjectileKind kind;
    bool afterTimer;                // only once the slot's timer has run out
    int8_t count;
    uint8_t mode;
    ProjectileKind spawned, otherSpawned;   // otherSpawned KIND_NONE: no choice
};
static constexpr Trail trails[] = {
    {KIND_SPRINKLER, true, 9, SPAWN_SCATTER, KIND_WATER_DROP, KIND_SMALL_WATER_DROP},
    {KIND_BIRD, false, 1, SPAWN_DRIFT, KIND_FEATHER, KIND_NONE},
    {KIND_FIRESTORM, false, 1, SPAWN_SCATTER, KIND_FIREBALL, KIND_SMALL_FIREBALL},
    {KIND_GAS_CLOUD, false, 2, SPAWN_SCATTER, KIND_GAS_PUFF, KIND_NONE},
    {KIND_ROCKET, false, 1, SPAWN_DRIFT, KIND_PUFF, KIND_NONE},
    {KIND_NAPALM_FIRE, false, 1, SPAWN_DRIFT, KIND_FLAME, KIND_NONE},
};

// The trail each kind leaves, found at once: every live slot is looked at every update.
static constexpr std::array<const Trail*, KIND_ENTRIES> trailOfKind = [] {
    std::array<const Trail*, KIND_ENTRIES> of{};
    for (const Trail& t : trails) of[size_t(t.kind)] = &t;
    return of;
}();

static void leaveTrail(int slot, int kind, int px, int py, int8_t owner) {
    const Trail* t = kind > KIND_NONE && kind < KIND_ENTRIES ? trailOfKind[size_t(kind)] : nullptr;
    if (t && !(t->afterTimer && projectileTimer[slot] != 0))
        for (int n = 0, firstFree = 1; n < t->count; ++n) {
            ProjectileKind spawned = t->spawned;
            if (t->otherSpawned != KIND_NONE && randomInt(2) != 0) spawned = t->otherSpawned;
            firstFree = spawnProjectileFrom(firstFree, t->mode, px, py, spawned, owner);
        }
    // Owned blood (frame 5) drips: each drop falls straight down.
    if (kind == KIND_BLOOD && projectileFrame[slot] == 5) spawnProjectile(SPAWN_DRIFT, px, py, KIND_BLOOD, OWNER_DRIP);
}

static void animateProjectile(int slot) {
    const int kind = projectileKind[slot];
    const int px = int32_t(projectileX[slot]), py = int32_t(projectileY[slot]);
    const int8_t owner = projectileOwner[slot];
    int8_t& frame = projectileFrame[slot];
    if ((kindInfo(kind).traits & TRAIT_CYCLES) && ++frame == 4) frame = 1;
    if (isEffect(kind) && ++frame >= 5) projectileKind[slot] = KIND_NONE;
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
        if (projectileKind[slot] != KIND_NONE) animateProjectile(slot);
}
