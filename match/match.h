// The match core: frame, controls, movement, rope and death, and the picture layouts they draw with.
#pragma once
#include <cstdint>
#include "game/pictures.h"
#include "match/state.h"
#include "platform/display.h"

// ---- the controls' state between passes (defined with the match's state; controls.cpp owns the behaviour)
extern int32_t ropeKeyWasUp[PLAYER_SLOTS];
extern uint8_t weaponChangeHeld[PLAYER_SLOTS];
extern uint8_t weaponCyclePosition[PLAYER_SLOTS];

// The game data as a new match finds it: the weapons' tables, the players at their starts with
// random characters for players 2 to 4, no items and no projectiles.
void resetGameData();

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
constexpr int RIGHT_SIDE_PROBE = 0, LEFT_SIDE_PROBE = 1;
// Points under the feet that let a jump start when any of them is not black.
struct ScreenPoint { int x, y; };
constexpr ScreenPoint jumpGroundPoints[6] = {{36, 67}, {36, 61}, {20, 55}, {50, 54}, {20, 61}, {50, 60}};

// A player falls by this times the frame factor squared each frame, and jumps off at his
// character's jump strength times this (times his jump factor and the frame factor).
constexpr double PLAYER_GRAVITY = 0.5;
constexpr double JUMP_SPEED_SCALE = 10.2;
// The run speed is divided by this every frame before the move, and the rope is wound in or out
// by this share of it.
constexpr double RUN_DAMPING = 1.5;
constexpr double ROPE_WIND_SHARE = 0.7;

void runControls();
// How many projectiles one pull of the trigger throws for a weapon kind.
int projectilesPerPull(int kind);
// How many rounds one pull of the trigger takes for a weapon kind.
int roundsPerPull(int kind);
int controlsTurn();                      // the player whose turn of the controls pass runs, 0 between passes
// The pass goes on after player's end tests returned 0, as it does when a match launched from
// them has come back (a replay of such a match takes up the pass where its recording did).
void resumeControlsPass(int player);
// The shell's end-of-match tests, made in each living player's turn of the controls pass; they
// return 1 when the rest of the pass must be skipped. The pass makes none until they are set.
void setEndOfMatchTests(int (*tests)());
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
// Where a player's camera looks from when his box is at (x, y): its top-left corner in the level.
struct CameraSpot { int x, y; };
CameraSpot cameraFor(double x, double y);
void updateCamera(int player);
uint32_t readScreenColour(int x, int y);
void drawFrameRect(int left, int top, int right, int bottom, uint8_t index);
void launchRope(int player);
void applyRopeConstraint(int player);
void drawRope(int player, int viewportPlayer);
void adjustRopeLength(int player);      // the up and down keys while the rope holds
void playerFellOut(int player);
void respawnPlayer(int player);
void periodicUpdate();
