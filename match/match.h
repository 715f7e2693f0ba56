// The match core: the state of a running match and the procedures that move and draw players.
#pragma once
#include <cstdint>

// Per-player tables are indexed by player 1 to 4; entry 0 is never used. Some resets run over
// more slots (up to 9, and 14 for the rope), so every per-player table has room for them.
constexpr int MAX_PLAYERS = 4;
constexpr int PLAYER_SLOTS = 15;
constexpr int AMMO_BLOCK = 100;                       // counters per player in playerAmmo
constexpr int AMMO_ENTRIES = AMMO_BLOCK * 10 + 1;
constexpr int GHOST_COUNT = 29;

// ---- per-player record (state.cpp)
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
extern double ropeHookX[PLAYER_SLOTS], ropeHookY[PLAYER_SLOTS];
extern int32_t ropeKeyArmed[PLAYER_SLOTS];

// ---- controls (controls.cpp)
extern uint8_t keyUp[PLAYER_SLOTS], keyDown[PLAYER_SLOTS], keyLeft[PLAYER_SLOTS], keyRight[PLAYER_SLOTS];
extern uint8_t keyJump[PLAYER_SLOTS], keyWeaponChange[PLAYER_SLOTS], keyFire[PLAYER_SLOTS], keyRope[PLAYER_SLOTS];
extern uint8_t keySpareA[PLAYER_SLOTS], keySpareB[PLAYER_SLOTS];
extern int32_t ropeKeyWasUp[PLAYER_SLOTS];
extern uint8_t weaponChangeHeld[PLAYER_SLOTS];
extern uint8_t weaponCyclePosition[PLAYER_SLOTS];

// ---- match-wide values (state.cpp)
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

// ---- frame (frame.cpp)
extern int32_t timingFrameCount;
extern uint32_t frameTick, lastTimingTick, lastPeriodicTick;
extern int32_t currentPlayer;
extern int32_t viewportLeft, viewportTop, viewportHeight;

// The level picture file of each level number 1..3.
extern const char* const levelFileName[4];

void setDefaultKeyBindings();            // players 1 to 4
void runControls();
void runFrame();
void rescaleVelocities();
void movePlayer(int player);
void dampPlayer();
void jumpTest(int player);
uint8_t readLockedPixel(int x, int y);   // back buffer, inside the current viewport pass
uint32_t readScreenColour(int x, int y);
void drawFrameRect(int left, int top, int right, int bottom, uint8_t index);
void launchRope(int player);
void applyRopeConstraint(int player);
void drawRope(int player, int viewportPlayer);
void playerDied(int victim, int killer, double projectileX, double projectileY);
void respawnPlayer(int player);
void periodicUpdate();
