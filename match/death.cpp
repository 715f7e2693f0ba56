// Death by damage or by falling out, the credit for a kill, and the respawn on solid ground.
#include "match/match.h"
#include "weapons/weapons.h"
#include "game/settings.h"
#include "platform/display.h"
#include "platform/messages.h"

static void deathBurst(int victim, int8_t killer, double projectileX, double projectileY) {
    if (playerCharacter[victim] == 5) {     // Slödä goes to pieces
        const int x = int(playerX[victim]), y = int(playerY[victim]);
        spawnProjectiles(21, SPAWN_SCATTER, x + 30, y + 20, KIND_GORE_CLOUD, 0);
        spawnProjectiles(31, SPAWN_SCATTER, x + 30, y - 10, KIND_GORE_LUMP, 0);
    } else {
        spawnProjectiles(9, SPAWN_SCATTER, int32_t(projectileX), int32_t(projectileY), KIND_BLOOD, killer);
        spawnProjectiles(24, SPAWN_SCATTER, int32_t(projectileX), int32_t(projectileY), KIND_BLOOD, 0);
    }
}

static void creditKill(int victim, int killer) {
    if (killer == victim) {
        --playerKills[victim];
    } else if (killer >= 1 && killer <= MAX_PLAYERS) {
        ++playerKills[killer];
    }
}

void playerDied(int victim, int killer, double projectileX, double projectileY) {
    playerHealth[victim] = 0;
    if (playerDeathTimer[victim] > 0) return;     // already a ghost: no second burst or credit
    playerDeathTimer[victim] = framesAtSpeed(150);
    deathBurst(victim, int8_t(killer), projectileX, projectileY);
    if (playerDeathTimer[victim] < 2) playerDeathTimer[victim] = 2;   // the countdown must pass 1
    creditKill(victim, killer);
}

void playerFellOut(int p) {
    playerVelY[p] = 0;
    playerHealth[p] = 0;
    --playerKills[p];
    respawnPlayer(p);
}

// A random empty pixel with solid ground somewhere below it; false when none was found.
static bool findRespawnPlace(int& placeX, int& placeY) {
    const int rangeX = levelWidth - 120, rangeY = levelHeight - 120;
    if (rangeX <= 0 || rangeY <= 0) return false;     // no room for a player at all
    for (int attempt = 0; attempt < 399; ++attempt) {
        const int rx = int(randomUnsigned(unsigned(rangeX))) + 40;
        const int ry = int(randomUnsigned(unsigned(rangeY))) + 40;
        if (!isAir(readLockedPixel(rx + 35, ry + 35))) continue;
        for (int y = ry + 35; y < levelHeight; ++y)
            if (!isAir(readLockedPixel(rx + 35, y))) {
                placeX = rx;
                placeY = ry;
                return true;
            }
    }
    return false;
}

void respawnPlayer(int p) {
    const int c = playerCharacter[p];
    playerHealth[p] = characterBaseHealth[c] * healthMultiplier;
    playerFireCooldown[p] = 0;
    playerDeathTimer[p] = 0;
    playerJumpFactor[p] = 1.0;
    playerPowerTimer[p] = 0;
    ropeAttached[p] = 0;
    for (int i = 1; i <= AMMO_INDEXES; ++i) playerAmmo[(p - 1) * AMMO_BLOCK + i] = respawnAmmoCount(i, c);
    lockPixels(levelSurface);
    int rx, ry;
    if (findRespawnPlace(rx, ry)) {
        playerX[p] = rx - 25;
        playerY[p] = ry - 25;
        playerVelX[p] = 0;
        playerVelY[p] = 0;
    }
    unlockPixels();
    spawnProjectiles(79, SPAWN_SCATTER, int(playerX[p]) + 35, int(playerY[p]) + 35, KIND_SPARKLE, 0);
    updateCamera(p);
}
