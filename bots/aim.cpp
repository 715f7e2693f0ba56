// A shot worked out ahead: launched as the game launches it, moved, steered and pulled down by
// the kind's own table and the game's steering, until it touches the target, the terrain in
// sight or its fuse burns out.
#include "bots/brain.h"
#include "match/state.h"
#include "weapons/weapons.h"
#include <cmath>

constexpr int LONGEST_FLIGHT = 160;     // frames: a shot still flying then is not counted on
constexpr double SPLASH_REACH = 45;     // an explosion this near the target's middle hurts it

static int weaponEntry(int p, int slot) { return (playerCharacter[p] - 1) * 50 + slot; }

int weaponKindOf(int p, int slot) { return characterWeaponKind[weaponEntry(p, slot)]; }

int32_t roundsOf(int p, int slot) {
    return playerAmmo[(p - 1) * AMMO_BLOCK + characterAmmoIndex[weaponEntry(p, slot)]];
}

static bool explodesNear(int kind, double x, double y, double tx, double ty) {
    const KindInfo& info = kindInfo(kind);
    if (info.crater == CRATER_NONE && !info.onFuse && !info.onImpact) return false;
    return std::hypot(x + 15 - (tx + 35), y + 15 - (ty + 35)) < SPLASH_REACH;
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

bool shotWouldHit(const Sight& sight, int p, int slot, float angle, uint8_t facing, int target) {
    const int kind = flightKindOf(int8_t(weaponKindOf(p, slot)), int8_t(p));
    const double side = facing == 1 ? -1.0 : 1.0;
    const AimPoint marker = aimPointOf(playerX[p], playerY[p], angle, side, 100);
    Shot shot = aimedShot(p, angle, side, marker, int8_t(kind));
    const double tx = playerX[target], ty = playerY[target];
    const bool falls = fallsUnderGravity(kind);
    const double gravity = speedFactor * speedFactor * 0.25;
    int32_t timer = fuseFrames(kind);
    const bool hasFuse = timer != 0 && kindInfo(kind).onFuse;
    for (int frame = 0; frame < LONGEST_FLIGHT; ++frame) {
        shot.x += shot.velX;
        shot.y += shot.velY;
        if (shot.x < 40 || shot.y < 40 || shot.x > levelWidth - 40 || shot.y > levelHeight - 40) return false;
        if (steersNow(kind, timer)) steerVelocity(kind, shot.x - (tx + 35), shot.y - (ty + 25), shot.velX, shot.velY);
        if (falls) shot.velY += gravity;
        if (timer != 0 && --timer == 0 && hasFuse)
            return explodesNear(kind, shot.x, shot.y, tx, ty) && !explodesNear(kind, shot.x, shot.y, playerX[p], playerY[p]);
        if (inHitBox(shot.x, shot.y, playerX[p], playerY[p])) return false;     // it would hurt the shooter
        if (inHitBox(shot.x, shot.y, tx, ty)) return true;
        if (touchesSeenTerrain(sight, shot.x, shot.y))
            return explodesNear(kind, shot.x, shot.y, tx, ty) && !explodesNear(kind, shot.x, shot.y, playerX[p], playerY[p]);
    }
    return false;
}
