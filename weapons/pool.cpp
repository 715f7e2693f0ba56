// The projectile pool: 499 fixed slots of parallel arrays, and the one way into them.
#include "weapons/weapons.h"
#include "match/state.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include <cmath>
#include <cstring>

int8_t projectileKind[PROJECTILE_SLOTS + 1];
double projectileX[PROJECTILE_SLOTS + 1], projectileY[PROJECTILE_SLOTS + 1];
double projectileVelX[PROJECTILE_SLOTS + 1], projectileVelY[PROJECTILE_SLOTS + 1];
int8_t projectileFrame[PROJECTILE_SLOTS + 1];
int8_t projectileOwner[PROJECTILE_SLOTS + 1];
int32_t projectileTimer[PROJECTILE_SLOTS + 1];
int32_t spawningProjectile;

void clearProjectiles() {
    for (int i = 0; i <= PROJECTILE_SLOTS; ++i) projectileKind[i] = KIND_NONE;
}

// Pools are mostly empty: eight kinds are looked at in one word.
int nextLiveSlotAfterGap(int slot) {
    for (uint64_t eight = 0; slot + 8 <= PROJECTILE_SLOTS + 1; slot += 8) {
        std::memcpy(&eight, projectileKind + slot, 8);
        if (eight != 0) break;
    }
    while (slot <= PROJECTILE_SLOTS && projectileKind[slot] == KIND_NONE) ++slot;
    return slot;
}

// Every slot, the empty ones too: their velocities are in the dump. At a steady 25 ms a frame both
// factors are one, and dividing and multiplying by one changes nothing.
void rescaleProjectileVelocities() {
    if (previousSpeedFactor == 1.0f && speedFactor == 1.0f) return;
    for (int i = 1; i <= PROJECTILE_SLOTS; ++i) {
        projectileVelX[i] = projectileVelX[i] / previousSpeedFactor * speedFactor;
        projectileVelY[i] = projectileVelY[i] / previousSpeedFactor * speedFactor;
    }
}

static void restartLaunchSound(int8_t kind) {
    if (Effect** sound = kindInfo(kind).sound) restartEffect(*sound);
}

// The launch sound goes by the kind as the caller passed it; the lump cuts the apple's sound short.
static void playLaunchSounds(int8_t kind) {
    restartLaunchSound(kind);
    if (kind == KIND_LUMP) {
        stopEffect(OMPPU);
        playEffect(PAIVAS);
    }
}

static bool isPlayer(int owner) { return owner >= 1 && owner <= MAX_PLAYERS; }

int8_t flightKindOf(int8_t kind, int8_t owner) {
    if (isPlayer(owner) && playerCharacter[owner] == 4 && kind >= KIND_PISTOL && kind <= KIND_SHOTGUN)
        return int8_t(kind + (KIND_PISTOL_BULLET - KIND_PISTOL));
    return kind;
}

// The lowest free slot from `from` on, 0 when there is none. Explosions spawn by the hundred into
// a pool that is often full, so the scan goes through the kinds as bytes.
static int findFreeSlot(int from) {
    if (from > PROJECTILE_SLOTS) return 0;
    const void* freeKind = std::memchr(projectileKind + from, 0, size_t(PROJECTILE_SLOTS + 1 - from));
    return freeKind ? int(static_cast<const int8_t*>(freeKind) - projectileKind) : 0;
}

static double kindFactor(int8_t kind) { return kind > KIND_NONE ? kindLaunchSpeed[kind] : 0.0; }

// A random direction and two random speeds below speedRange / 10 (plus speedBase / 10), with the
// upward bias every thrown-out thing has.
static void randomLaunch(int speedBase, int speedRange, double& velX, double& velY) {
    const double a = (1 + randomInt(358)) * degreesToRadians;
    const int s1 = (speedBase + randomInt(speedRange)) / 10;
    velX = std::sin(a) * s1 * speedFactor;
    const int s2 = (speedBase + randomInt(speedRange)) / 10;
    velY = (std::cos(a) * s2 - 25) * speedFactor;
}

AimPoint aimPointOf(double x, double y, float angle, double side, double reach) {
    const double a = angle * degreesToRadians;
    return {x + 20 + side * reach * std::sin(a), y + 20 + reach * std::cos(a)};
}

Shot aimedShot(int p, float angle, double side, const AimPoint& marker, int8_t kind, double spreadX, double spreadY) {
    const AimPoint start = aimPointOf(playerX[p], playerY[p], angle, side, 34);
    const double velX = (marker.x - (playerX[p] + 25)) * speedFactor + spreadX;
    const double velY = (marker.y - (playerY[p] + 30)) * speedFactor + spreadY;
    return {start.x, start.y, velX * kindFactor(kind) + playerVelX[p], velY * kindFactor(kind) + playerVelY[p]};
}

// Shots leave from the weapon toward the aim marker of the last frame; some spread at random.
static void launchFromWeapon(int slot, int8_t kind, int p) {
    double spreadX = 0, spreadY = 0;
    if (kind == KIND_CLARITY || kind == KIND_MINIGUN_BULLET || kind == KIND_PELLET || playerPowerTimer[p] != 0)
        randomLaunch(0, 400, spreadX, spreadY);
    const double side = playerFacing[p] == 1 ? -1.0 : 1.0;
    const Shot shot = aimedShot(p, playerAimAngle[p], side, {aimMarkerX[p], aimMarkerY[p]}, kind, spreadX, spreadY);
    projectileX[slot] = shot.x;
    projectileY[slot] = shot.y;
    projectileVelX[slot] = shot.velX;
    projectileVelY[slot] = shot.velY;
}

static void placeByMode(int slot, uint8_t mode, int32_t x, int32_t y, int8_t kind, int8_t owner) {
    if (mode == SPAWN_FIRE) {
        if (isPlayer(owner)) {
            launchFromWeapon(slot, kind, owner);
        } else {                   // a shot needs a shooter: nobody's shot just lies there
            projectileX[slot] = x;
            projectileY[slot] = y;
            projectileVelX[slot] = projectileVelY[slot] = 0;
        }
    } else {
        projectileX[slot] = x;
        projectileY[slot] = y;
        double velX, velY;
        if (mode == SPAWN_BURST) {
            randomLaunch(700, 190, velX, velY);
            velX *= gameSpeedScale * 0.15;
            velY *= gameSpeedScale * 0.15;
        } else {
            randomLaunch(0, 900, velX, velY);
            if (mode == SPAWN_CARRY) {
                velX += 8 * projectileVelX[spawningProjectile];
                velY += 8 * projectileVelY[spawningProjectile];
            }
            velX *= kindFactor(kind);
            velY *= kindFactor(kind);
            if (mode == SPAWN_DRIFT) {
                velX /= 2;
                velY /= 2;
            }
        }
        projectileVelX[slot] = velX;
        projectileVelY[slot] = velY;
    }
    projectileKind[slot] = kind;
    projectileFrame[slot] = 1;
    projectileOwner[slot] = owner;
}

static void setKindStartValues(int slot) {
    const int8_t kind = projectileKind[slot];
    const int8_t owner = projectileOwner[slot];
    const Fuse& fuse = kindInfo(kind).fuse;
    if (fuse.base != 0) projectileTimer[slot] = framesAtSpeed(fuse.base + (fuse.range ? randomInt(fuse.range) : 0));
    switch (kind) {
    case KIND_FEATHER: projectileFrame[slot] = int8_t(1 + randomInt(3)); break;
    case KIND_MUSHROOMS: projectileTimer[slot] = framesAtSpeed(owner == 0 ? 500 : 2000); break;
    case KIND_PLASTIC_FRAGMENT:   // summed in float
        projectileTimer[slot] = int32_t(randomInt(20) + 6 / speedFactor);
        break;
    case KIND_BLACK_HOLE:   // the one a character-1 nuke throws out lives a fixed time
        projectileTimer[slot] = isPlayer(owner) && playerCharacter[owner] == 1 ? 100 : framesAtSpeed(600);
        break;
    case KIND_SNOW_FLAKE:
    case KIND_RAIN_DROP:   // snow and rain fall straight down, the bigger ones faster
        projectileFrame[slot] = int8_t(1 + randomInt(3));
        projectileVelX[slot] = 0;
        projectileVelY[slot] = ((kind == KIND_SNOW_FLAKE ? 2 : 3) + projectileFrame[slot]) * speedFactor;
        break;
    case KIND_FLAME:  // flames always leap upward
        if (projectileVelY[slot] > speedFactor) projectileVelY[slot] = -projectileVelY[slot];
        projectileVelY[slot] *= 2;
        break;
    default: break;
    }
}

// Blood: owned drops are the dripping kind (frame 5); owner 100 is a drop that falls from one.
static void setBloodStartValues(int slot, int32_t x, int32_t y, int8_t owner) {
    projectileFrame[slot] = int8_t(1 + randomInt(5));
    if (owner != 0) projectileFrame[slot] = 5;
    if (owner == OWNER_DRIP) {
        projectileFrame[slot] = 6;
        projectileVelX[slot] = 0;
        projectileVelY[slot] = 2 * speedFactor;
        projectileKind[slot] = KIND_BLOOD;
        projectileOwner[slot] = 0;
        projectileX[slot] = x;
        projectileY[slot] = y;
    }
}

int spawnProjectileFrom(int firstFree, uint8_t mode, int32_t x, int32_t y, int8_t kind, int8_t owner) {
    const int8_t requestedKind = kind;
    playLaunchSounds(kind);
    kind = flightKindOf(kind, owner);
    if (kind != requestedKind) restartLaunchSound(kind);   // character 4's bullets have sounds of their own
    const int slot = findFreeSlot(firstFree);
    if (slot == 0) return PROJECTILE_SLOTS + 1;   // a full pool drops the spawn
    projectileTimer[slot] = 0;
    if (owner != OWNER_DRIP) {
        placeByMode(slot, mode, x, y, kind, owner);
        setKindStartValues(slot);
    }
    if (requestedKind == KIND_BLOOD) setBloodStartValues(slot, x, y, owner);
    return projectileKind[slot] != KIND_NONE ? slot + 1 : slot;   // a spawn of no kind leaves its slot free
}

void spawnProjectile(uint8_t mode, int32_t x, int32_t y, int8_t kind, int8_t owner) {
    spawnProjectileFrom(1, mode, x, y, kind, owner);
}

void spawnProjectiles(int count, uint8_t mode, int32_t x, int32_t y, int8_t kind, int8_t owner) {
    for (int n = 0, firstFree = 1; n < count; ++n) firstFree = spawnProjectileFrom(firstFree, mode, x, y, kind, owner);
}
