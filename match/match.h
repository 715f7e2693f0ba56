// The match core: the state of a running match and the procedures that move and draw players.
#pragma once
#include <cstdint>
#include "game/pictures.h"
#include "platform/display.h"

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
extern int32_t ropeHookX[PLAYER_SLOTS], ropeHookY[PLAYER_SLOTS];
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

// ---- picture layouts of the match (shared with the asset generator)
// Character sheets: animation column a (0..3) at x 1 + 70a, 68 x 68 cells; facing right on rows
// 1..69, facing left on 71..139, the firing pose 140 lower.
constexpr int PLAYER_SIZE = 70;          // the player's box
constexpr Rect characterCell(int facing, bool firing, int column) {
    const int top = (facing == 2 ? 1 : 71) + (firing ? 140 : 0);
    return Rect{1 + 70 * column, top, 69 + 70 * column, top + 68};
}
constexpr int ITEM_SIZE = 50;
constexpr Rect itemCell(int type) { return Rect{(type - 1) * 51, 0, (type - 1) * 51 + 50, 50}; }
// The health bar picture is cut from the left; it is drawn in segments of this length, and a bar
// wider than the picture goes on from one segment in, past the picture's rounded left end.
constexpr int HEALTH_BAR_SEGMENT = 25;
constexpr int AIM_MARKER_CELL = 61;
constexpr int ROPE_HOOK_CELL = 81;

// Collision probes around the player's box, tested in this order. A solid probe searches along
// (stepX, stepY) up to range pixels for empty space and moves the player by i + shift there.
struct ProbePoint { int x, y, stepX, stepY, range, shift; bool bounces; };
constexpr ProbePoint probePoints[8] = {
    {59, 38, -1, 0, 99, -1, true},    // right side
    {11, 39, 1, 0, 99, -1, true},     // left side
    {20, 55, 0, -1, 99, -1, false},   // feet
    {50, 54, 0, -1, 99, -1, false},
    {38, 21, 0, 1, 49, 2, false},     // head
    {28, 24, 0, 1, 49, 2, false},
    {48, 24, 0, 1, 49, 2, false},
    {36, 61, 0, -1, 99, -1, false},   // bottom
};
// Points under the feet that let a jump start when any of them is not black.
struct ScreenPoint { int x, y; };
constexpr ScreenPoint jumpGroundPoints[6] = {{36, 67}, {36, 61}, {20, 55}, {50, 54}, {20, 61}, {50, 60}};

void setDefaultKeyBindings();            // players 1 to 4
void runControls();
void runFrame();
void rescaleVelocities();
void movePlayer(int player);
void dampPlayer();
void jumpTest(int player);
// Direct pixel access to one locked surface at a time. A surface that cannot be locked, and any
// point outside the locked one, reads as empty space; writes outside it are dropped.
void lockPixels(Surface* surface);       // waits while the display is busy
void unlockPixels();
uint8_t readLockedPixel(int x, int y);
void writeLockedPixel(int x, int y, uint8_t index);
bool isAir(uint8_t index);               // the level's empty space
void updateCamera(int player);
uint32_t readScreenColour(int x, int y);
void drawFrameRect(int left, int top, int right, int bottom, uint8_t index);
void launchRope(int player);
void applyRopeConstraint(int player);
void drawRope(int player, int viewportPlayer);
void adjustRopeLength(int player);      // the up and down keys while the rope holds
void playerDied(int victim, int killer, double projectileX, double projectileY);
void playerFellOut(int player);
void respawnPlayer(int player);
void periodicUpdate();
