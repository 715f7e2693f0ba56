// The state of a match: the per-player record, the rope and the match-wide values. The weapons
// read the match through this header alone.
#pragma once
#include <cstdint>
#include "game/settings.h"

constexpr int AMMO_BLOCK = 100;                       // counters per player in playerAmmo
constexpr int AMMO_ENTRIES = AMMO_BLOCK * 10 + 1;
constexpr int GHOST_COUNT = 29;

// ---- per-player record
extern uint8_t playerCharacter[PLAYER_SLOTS];
extern double playerX[PLAYER_SLOTS], playerY[PLAYER_SLOTS];
extern double playerVelX[PLAYER_SLOTS], playerVelY[PLAYER_SLOTS];
extern int32_t playerHealth[PLAYER_SLOTS];
extern int32_t playerKills[PLAYER_SLOTS];
extern int32_t playerDeathTimer[PLAYER_SLOTS];
extern int32_t playerFireCooldown[PLAYER_SLOTS];
extern int32_t playerPowerTimer[PLAYER_SLOTS];
extern double playerJumpFactor[PLAYER_SLOTS];
extern float playerAimAngle[PLAYER_SLOTS];
extern uint8_t playerFacing[PLAYER_SLOTS];            // 1 = left, 2 = right
extern int32_t playerWeaponSlot[PLAYER_SLOTS];
extern int32_t playerAmmo[AMMO_ENTRIES];              // entry 100 * (p - 1) + index
extern int32_t playerFirePose[PLAYER_SLOTS];
extern int32_t playerAnimFrame[PLAYER_SLOTS];
extern int32_t playerAnimHold[PLAYER_SLOTS];
extern int32_t playerStepDirection[PLAYER_SLOTS];
extern double playerStepX[PLAYER_SLOTS];
extern double aimMarkerX[PLAYER_SLOTS], aimMarkerY[PLAYER_SLOTS];
extern int32_t cameraX[PLAYER_SLOTS], cameraY[PLAYER_SLOTS];
extern uint8_t otherPlayerA[PLAYER_SLOTS], otherPlayerB[PLAYER_SLOTS], otherPlayerC[PLAYER_SLOTS];

// ---- rope (rope.cpp owns the behaviour; the state lives with the player record)
extern int32_t ropeAttached[PLAYER_SLOTS];
extern double ropeLength[PLAYER_SLOTS];
extern int32_t ropeHookX[PLAYER_SLOTS], ropeHookY[PLAYER_SLOTS];
extern int32_t ropeKeyArmed[PLAYER_SLOTS];

// ---- match-wide values
extern int8_t playerCount;
extern uint8_t levelNumber;
extern int32_t levelWidth, levelHeight;
extern uint8_t levelAirColour[4];
extern float speedFactor;
extern float previousSpeedFactor;
extern uint32_t matchEndTick;
extern int32_t ghostTimer;
extern double ghostX[GHOST_COUNT + 1], ghostY[GHOST_COUNT + 1];
extern uint8_t ghostCharacter[GHOST_COUNT + 1];

// n reference frames at the current frame time, truncated toward zero: the counts the game
// writes as n / speedFactor. Float division, as the factor itself is a float.
inline int32_t framesAtSpeed(int referenceFrames) { return int32_t(float(referenceFrames) / speedFactor); }

// The one call from the weapons up into the match: a hit took the victim's last health.
void playerDied(int victim, int killer, double projectileX, double projectileY);
