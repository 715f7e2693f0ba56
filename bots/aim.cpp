// A shot worked out ahead: launched as the game launches it, moved, steered and pulled down by
// the kind's own table and the game's steering, until it touches the target, the terrain in
// sight or its fuse burns out.
#include "bots/brain.h"
#include "bots/map.h"
#include "match/match.h"
#include "weapons/weapons.h"
#include <algorithm>
#include <cmath>

constexpr int LONGEST_FLIGHT = 160;     // frames: a shot still flying then is not counted on
constexpr double SPLASH_SPREAD = 55;    // what a burst throws about hurts out to this far from it,
constexpr double SPREAD_PER_DAMAGE = 0.25;   // and further the more it throws
constexpr double FURTHEST_SPREAD = 160;
constexpr double PLAYER_BOX_HALF = PLAYER_SIZE / 2.0;
constexpr int BURST_SHARE_DIVISOR = 4;
constexpr double GROUND_BURST_SHARE = 0.5;
constexpr double MOST_OWN_HEALTH = 0.5;   // of its health, the most it lets a shot of its own take
constexpr double CAREFUL_SELF_WEIGHT = 2.0, BOLD_SELF_WEIGHT = 0.5;   // own health against the target's

static int weaponEntry(int p, int slot) { return characterWeaponEntry(playerCharacter[p], slot); }

int weaponKindOf(int p, int slot) { return characterWeaponKind[weaponEntry(p, slot)]; }

int32_t roundsOf(int p, int slot) {
    return playerAmmo[(p - 1) * AMMO_BLOCK + characterAmmoIndex[weaponEntry(p, slot)]];
}

static int flightKind(int p, int slot) { return flightKindOf(int8_t(weaponKindOf(p, slot)), int8_t(p)); }

// What a piece hurts in all: pieces that last a while lie about and hurt in every frame they
// touch, for about half their time.
static int lingeringDamage(int kind) {
    constexpr int LONGEST_TOUCH = 30;
    return kindInfo(kind).damage * std::clamp(kindInfo(kind).fuse.base / 2, 1, LONGEST_TOUCH);
}

// What a kind's recipes throw about, by the damage of all they spawn at once (the mean of the
// two kinds where a spawn picks one of two).
static int recipeSplash(const Recipe* recipe) {
    int damage = 0;
    if (!recipe) return 0;
    for (const RecipeAction& a : recipe->actions) {
        const bool spawns = a.act == RecipeAct::Spawn || a.act == RecipeAct::SpawnOwnerless || a.act == RecipeAct::SpawnUnlessOneIn;
        if (!spawns || a.mode == SPAWN_CARRY) continue;   // carried pieces fly on, away from the shooter
        const int other = a.otherKind != KIND_NONE ? lingeringDamage(a.otherKind) : lingeringDamage(a.kind);
        const int thrownFar = a.mode == SPAWN_BURST ? BURST_SHARE_DIVISOR : 1;   // a burst flings them wide
        damage += a.count * (lingeringDamage(a.kind) + other) / 2 / thrownFar;
    }
    return std::max(damage, 0);
}

static double spreadOf(int splash) { return std::min(SPLASH_SPREAD + SPREAD_PER_DAMAGE * splash, FURTHEST_SPREAD); }

// The share of a burst's damage that reaches a box whose middle is distance away from it.
static double splashShare(int splash, double distance) { return std::clamp(1 - distance / spreadOf(splash), 0.0, 1.0); }

static double selfWeight(bool bold) { return bold ? BOLD_SELF_WEIGHT : CAREFUL_SELF_WEIGHT; }

// What one pull of a shot that goes off at (x, y) by the recipe does: the health it takes from
// the target (all the shot's own damage when it touches him) less what it takes from the shooter
// (half, his own shot's), weighed; nothing when it would take half the shooter's health or more.
enum class Burst { InAir, OnGround, OnTarget };

static double burstValue(int kind, const Recipe* recipe, double x, double y, int p, int target, Burst where, bool bold,
                         int pull) {
    const int splash = recipeSplash(recipe);
    const double mx = x + 15, my = y + 15;
    // What bursts against the ground throws half into it.
    const double reaching = where == Burst::OnGround ? GROUND_BURST_SHARE * splash : splash;
    const double toTarget = (where == Burst::OnTarget ? kindHitDamage[kind] : 0) +
                            reaching * splashShare(splash, std::hypot(mx - (playerX[target] + 35), my - (playerY[target] + 35)));
    const double toShooter = 0.5 * splash * splashShare(splash, std::hypot(mx - (playerX[p] + 35), my - (playerY[p] + 35)));
    if (pull * toShooter >= MOST_OWN_HEALTH * playerHealth[p]) return 0;
    return std::max(0.0, pull * (toTarget - selfWeight(bold) * toShooter));
}

static int32_t fuseFrames(int kind) {
    const Fuse& fuse = kindInfo(kind).fuse;
    return fuse.base == 0 ? 0 : framesAtSpeed(fuse.base + fuse.range / 2);
}

static bool touchesSeenTerrain(const Sight& sight, double x, double y) {
    return probesSolidInSight(sight, int32_t(x), int32_t(y));
}

double burstOnShooter(int kind, double distance) {
    const KindInfo& info = kindInfo(kind);
    const int splash = std::max(recipeSplash(info.onImpact), recipeSplash(info.onFuse));
    return 0.5 * splash * splashShare(splash, distance);
}

// A shot that does not steer, out of sight to a side or below and flying on away from it, never
// comes back to what the bot sees.
static bool goneForGood(const Sight& sight, const Shot& shot) {
    return (shot.x > sight.right && shot.velX >= 0) || (shot.x + 30 < sight.left && shot.velX <= 0) ||
           (shot.y > sight.bottom && shot.velY >= 0);
}

double shotValue(const Sight& sight, int p, int slot, float angle, uint8_t facing, int target, bool bold) {
    const int kind = flightKind(p, slot);
    const int pull = projectilesPerPull(weaponKindOf(p, slot));
    const double side = facingSide(facing);
    const AimPoint marker = aimPointOf(playerX[p], playerY[p], angle, side, 100);
    Shot shot = aimedShot(p, angle, side, marker, int8_t(kind));
    const double tx = playerX[target], ty = playerY[target];
    const bool falls = fallsUnderGravity(kind);
    const double gravity = speedFactor * speedFactor * PROJECTILE_GRAVITY;
    int32_t timer = fuseFrames(kind);
    const bool hasFuse = timer != 0 && kindInfo(kind).onFuse;
    const bool steers = steersNow(kind, 0) || steersNow(kind, 1);
    const auto value = [&](const Recipe* recipe, Burst where) {
        return burstValue(kind, recipe, shot.x, shot.y, p, target, where, bold, pull);
    };
    for (int frame = 0; frame < LONGEST_FLIGHT; ++frame) {
        shot.x += shot.velX;
        shot.y += shot.velY;
        if (shot.x < 40 || shot.y < 40 || shot.x > levelWidth - 40 || shot.y > levelHeight - 40) return 0;
        if (steersNow(kind, timer)) steerVelocity(kind, shot.x - (tx + 35), shot.y - (ty + 25), shot.velX, shot.velY);
        if (falls) shot.velY += gravity;
        if (!steers && goneForGood(sight, shot)) return 0;
        if (timer != 0 && --timer == 0 && hasFuse) return value(kindInfo(kind).onFuse, Burst::InAir);
        if (inHitBox(shot.x, shot.y, playerX[p], playerY[p])) return 0;     // it would hurt the shooter
        const bool touches = inHitBox(shot.x, shot.y, tx, ty);
        if (touches || touchesSeenTerrain(sight, shot.x, shot.y))
            return value(kindInfo(kind).onImpact, touches ? Burst::OnTarget : Burst::OnGround);
    }
    return 0;
}

double pullWorth(int p, int slot, double distance, bool bold) {
    const int kind = flightKind(p, slot);
    const Recipe* burst = kindInfo(kind).onImpact ? kindInfo(kind).onImpact : kindInfo(kind).onFuse;
    const int splash = recipeSplash(burst);
    const double toShooter = 0.5 * splash * splashShare(splash, distance);
    const int pull = projectilesPerPull(weaponKindOf(p, slot));
    if (pull * toShooter >= MOST_OWN_HEALTH * playerHealth[p]) return 0;
    return pull * std::max(0.0, kindHitDamage[kind] + splash - selfWeight(bold) * toShooter);
}

double weaponPotential(int p, int slot, double distance, bool bold) {
    return pullWorth(p, slot, distance, bold) / std::max(1, framesAtSpeed(characterFireDelay[weaponEntry(p, slot)]));
}

// How far across a weapon slot's shot reaches over flat open ground from where player p stands:
// the furthest of a few aims, flown until it falls back to the muzzle's height or goes off.
double weaponReach(int p, int slot) {
    const int kind = flightKind(p, slot);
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
