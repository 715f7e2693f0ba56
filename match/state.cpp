// The state of a match: the per-player record, the match-wide values, and the reset of a new match.
#include "match/match.h"
#include "weapons/weapons.h"
#include "platform/messages.h"

// Defines the globals that describe a match and returns many of them to their starting values. The
// reset addresses players by number from 1, leaving entry 0 of the per-player arrays alone. The
// rope code reads and writes these arrays directly, with no accessor between, so resetGameData
// belongs before a new match is played.
uint8_t playerCharacter[PLAYER_SLOTS];
double playerX[PLAYER_SLOTS], playerY[PLAYER_SLOTS];
double playerVelX[PLAYER_SLOTS], playerVelY[PLAYER_SLOTS];
int32_t playerHealth[PLAYER_SLOTS];
int32_t playerKills[PLAYER_SLOTS];
int32_t playerDeathTimer[PLAYER_SLOTS];
int32_t playerFireCooldown[PLAYER_SLOTS];
int32_t playerPowerTimer[PLAYER_SLOTS];
double playerJumpFactor[PLAYER_SLOTS];
float playerAimAngle[PLAYER_SLOTS];
uint8_t playerFacing[PLAYER_SLOTS];
int32_t playerWeaponSlot[PLAYER_SLOTS];
int32_t playerAmmo[AMMO_ENTRIES];
int32_t playerFirePose[PLAYER_SLOTS];
int32_t playerAnimFrame[PLAYER_SLOTS];
int32_t playerAnimHold[PLAYER_SLOTS];
int32_t playerStepDirection[PLAYER_SLOTS];
double playerStepX[PLAYER_SLOTS];
double aimMarkerX[PLAYER_SLOTS], aimMarkerY[PLAYER_SLOTS];
int32_t cameraX[PLAYER_SLOTS], cameraY[PLAYER_SLOTS];
uint8_t otherPlayerA[PLAYER_SLOTS], otherPlayerB[PLAYER_SLOTS], otherPlayerC[PLAYER_SLOTS];

int32_t ropeAttached[PLAYER_SLOTS];
double ropeLength[PLAYER_SLOTS];
// Kept in the terms of playerX and playerY, not as the pixel hit: launchRope subtracts 25 and 30,
// so a hit at (400, 300) is stored as (375, 270).
int32_t ropeHookX[PLAYER_SLOTS], ropeHookY[PLAYER_SLOTS];
int32_t ropeKeyArmed[PLAYER_SLOTS];

int32_t ropeKeyWasUp[PLAYER_SLOTS];
uint8_t weaponChangeHeld[PLAYER_SLOTS];
uint8_t weaponCyclePosition[PLAYER_SLOTS];

int8_t playerCount = 4;
uint8_t levelNumber = 1;
int32_t levelWidth, levelHeight;
uint8_t levelAirColour[4];
// A divisor in framesAtSpeed and launchRope, so it must never be zero.
float speedFactor = 1.0f;
float previousSpeedFactor = 1.0f;
uint32_t matchEndTick;
int32_t ghostTimer;
double ghostX[GHOST_COUNT + 1], ghostY[GHOST_COUNT + 1];
uint8_t ghostCharacter[GHOST_COUNT + 1];

// Health, velocities, the fire cooldown and the camera are not touched here.
static void resetPlayers() {
    static constexpr double startX[5] = {0, 120, 120, 220, 220};
    static constexpr double startY[5] = {0, 120, 220, 220, 320};
    static constexpr uint8_t startFacing[5] = {0, 1, 2, 2, 1};
    // Each column lists one player's three opponents in ascending order: column 3 gives 1, 2 and
    // 4.
    static constexpr uint8_t others[3][5] = {{0, 2, 1, 1, 1}, {0, 3, 3, 2, 2}, {0, 4, 4, 4, 3}};
    playerCharacter[1] = 2;
    for (int p = 2; p <= MAX_PLAYERS; ++p) playerCharacter[p] = uint8_t(1 + randomInt(3));
    for (int p = 1; p <= MAX_PLAYERS; ++p) {
        playerX[p] = startX[p];
        playerY[p] = startY[p];
        playerFacing[p] = startFacing[p];
        otherPlayerA[p] = others[0][p];
        otherPlayerB[p] = others[1][p];
        otherPlayerC[p] = others[2][p];
        playerAimAngle[p] = 90.0f;
        playerWeaponSlot[p] = 1;
        weaponCyclePosition[p] = 1;
        playerKills[p] = 0;
        playerDeathTimer[p] = 0;
        playerPowerTimer[p] = 0;
        ropeAttached[p] = 0;
        playerJumpFactor[p] = 1.0;
        // Indexes count from 1 inside each block, so index 5 of player 2 lands in entry 105.
        for (int i = 1; i <= AMMO_INDEXES; ++i) playerAmmo[(p - 1) * AMMO_BLOCK + i] = firstLifeAmmoCount(i);
    }
    // Runs past the players of a match, so PLAYER_SLOTS must be at least 10.
    for (int p = 1; p <= 9; ++p) {
        playerAnimFrame[p] = 1;
        playerStepDirection[p] = 1;
        playerStepX[p] = 3.0;
    }
    playerCount = 4;
}

void resetGameData() {
    fillCharacterTables();
    resetPlayers();
    for (int level = 1; level <= 3; ++level) levelAirColour[level] = 0;
    // Back to 1 before computeSpeedTables runs at the end.
    speedFactor = 1.0f;
    timingFrameCount = 0;
    ghostTimer = 0;
    clearItems();
    clearProjectiles();
    computeSpeedTables();
}
