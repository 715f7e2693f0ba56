// A shot worked out ahead: launched as the game launches it, moved, steered and pulled down by
// the kind's own table and the game's steering, until it touches the target, the terrain in
// sight or its fuse burns out.
#include "bots/brain.h"
#include "match/state.h"
#include "weapons/weapons.h"
#include <algorithm>
#include <cmath>

constexpr int LONGEST_FLIGHT = 160;     // frames: a shot still flying then is not counted on
constexpr double SPLASH_REACH = 45;     // an explosion this near the target's middle hurts it
constexpr double SELF_SPLASH_REACH = 80;   // and one this near the shooter's may hurt him,
constexpr int HURTFUL_SPLASH = 40;         // when all it throws about does this much damage
constexpr double PLAYER_BOX_HALF = 35;

static int weaponEntry(int p, int slot) { return characterWeaponEntry(playerCharacter[p], slot); }

int weaponKindOf(int p, int slot) { return characterWeaponKind[weaponEntry(p, slot)]; }

int32_t roundsOf(int p, int slot) {
    return playerAmmo[(p - 1) * AMMO_BLOCK + characterAmmoIndex[weaponEntry(p, slot)]];
}

static bool explodes(int kind) {
    const KindInfo& info = kindInfo(kind);
    return info.crater != CRATER_NONE || info.onFuse || info.onImpact;
}

static bool explodesNear(int kind, double x, double y, double tx, double ty, double reach = SPLASH_REACH) {
    return explodes(kind) && std::hypot(x + 15 - (tx + 35), y + 15 - (ty + 35)) < reach;
}

// What a kind's recipes throw about, by the damage of all they spawn at once (the mean of the
// two kinds where a spawn picks one of two).
static int recipeSplash(const Recipe* recipe) {
    int damage = 0;
    if (!recipe) return 0;
    for (const RecipeAction& a : recipe->actions) {
        const bool spawns = a.act == RecipeAct::Spawn || a.act == RecipeAct::SpawnOwnerless || a.act == RecipeAct::SpawnUnlessOneIn;
        if (!spawns || a.mode == SPAWN_CARRY) continue;   // carried pieces fly on, away from the shooter
        const int other = a.otherKind != KIND_NONE ? kindInfo(a.otherKind).damage : kindInfo(a.kind).damage;
        damage += a.count * (kindInfo(a.kind).damage + other) / 2;
    }
    return damage;
}

// Where it goes off by the recipe, the target is hurt and the shooter is not: what a strong
// explosion throws about reaches further than it hurts for sure.
static bool goesOffWell(int kind, const Recipe* recipe, double x, double y, double tx, double ty, int p, bool bold) {
    const bool hurtsShooter = !bold && recipeSplash(recipe) >= HURTFUL_SPLASH &&
                              explodesNear(kind, x, y, playerX[p], playerY[p], SELF_SPLASH_REACH);
    return !hurtsShooter && (inHitBox(x, y, tx, ty) || explodesNear(kind, x, y, tx, ty));
}

static int32_t fuseFrames(int kind) {
    const Fuse& fuse = kindInfo(kind).fuse;
    return fuse.base == 0 ? 0 : framesAtSpeed(fuse.base + fuse.range / 2);
}

static bool touchesSeenTerrain(const Sight& sight, double x, double y) {
    const int ix = int32_t(x), iy = int32_t(y);
    for (const ProjectileProbe& point : terrainProbes)
        if (solidInSight(sight, ix + point.x, iy + point.y)) return true;
    return false;
}

bool shotWouldHit(const Sight& sight, int p, int slot, float angle, uint8_t facing, int target, bool bold) {
    const int kind = flightKindOf(int8_t(weaponKindOf(p, slot)), int8_t(p));
    const double side = facing == 1 ? -1.0 : 1.0;
    const AimPoint marker = aimPointOf(playerX[p], playerY[p], angle, side, 100);
    Shot shot = aimedShot(p, angle, side, marker, int8_t(kind));
    const double tx = playerX[target], ty = playerY[target];
    const bool falls = fallsUnderGravity(kind);
    const double gravity = speedFactor * speedFactor * PROJECTILE_GRAVITY;
    int32_t timer = fuseFrames(kind);
    const bool hasFuse = timer != 0 && kindInfo(kind).onFuse;
    for (int frame = 0; frame < LONGEST_FLIGHT; ++frame) {
        shot.x += shot.velX;
        shot.y += shot.velY;
        if (shot.x < 40 || shot.y < 40 || shot.x > levelWidth - 40 || shot.y > levelHeight - 40) return false;
        if (steersNow(kind, timer)) steerVelocity(kind, shot.x - (tx + 35), shot.y - (ty + 25), shot.velX, shot.velY);
        if (falls) shot.velY += gravity;
        if (timer != 0 && --timer == 0 && hasFuse) return goesOffWell(kind, kindInfo(kind).onFuse, shot.x, shot.y, tx, ty, p, bold);
        if (inHitBox(shot.x, shot.y, playerX[p], playerY[p])) return false;     // it would hurt the shooter
        if (inHitBox(shot.x, shot.y, tx, ty) || touchesSeenTerrain(sight, shot.x, shot.y))
            return goesOffWell(kind, kindInfo(kind).onImpact, shot.x, shot.y, tx, ty, p, bold);
    }
    return false;
}

// How far across a weapon slot's shot reaches over flat open ground from where player p stands:
// the furthest of a few aims, flown until it falls back to the muzzle's height or goes off.
double weaponReach(int p, int slot) {
    const int kind = flightKindOf(int8_t(weaponKindOf(p, slot)), int8_t(p));
    const bool falls = fallsUnderGravity(kind);
    const double gravity = speedFactor * speedFactor * PROJECTILE_GRAVITY;
    double furthest = 0;
    for (float angle = 60; angle <= 150; angle += 15) {
        Shot shot = aimedShot(p, angle, 1.0, aimPointOf(playerX[p], playerY[p], angle, 1.0, 100), int8_t(kind));
        const double startY = shot.y;
        int32_t timer = fuseFrames(kind);
        for (int frame = 0; frame < LONGEST_FLIGHT; ++frame) {
            shot.x += shot.velX;
            shot.y += shot.velY;
            if (falls) shot.velY += gravity;
            if ((timer != 0 && --timer == 0) || (shot.velY > 0 && shot.y > startY + PLAYER_BOX_HALF)) break;
        }
        furthest = std::max(furthest, shot.x - playerX[p]);
    }
    return furthest;
}
