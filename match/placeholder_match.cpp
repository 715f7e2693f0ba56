// TEMPORARY: empty definitions so the program links until the pool, controls, frame, movement,
// rope and death land. Their owner deletes this file.
#include "weapons/weapons.h"
#include "match/match.h"
#include "app/app.h"
#include <nlohmann/json.hpp>

int32_t timingFrameCount;
uint32_t frameTick, lastTimingTick, lastPeriodicTick;
int32_t currentPlayer;
int32_t viewportLeft, viewportTop, viewportHeight;
void runControls() {}
void runFrame() {}
void rescaleVelocities() {}
void movePlayer(int) {}
void dampPlayer() {}
void jumpTest(int) {}
uint8_t readLockedPixel(int, int) { return 0; }
uint32_t readScreenColour(int, int) { return 0; }
void drawFrameRect(int, int, int, int, uint8_t) {}
void launchRope(int) {}
void applyRopeConstraint(int) {}
void drawRope(int, int) {}
void playerDied(int, int, double, double) {}
void respawnPlayer(int) {}
void dumpMatchState(nlohmann::json&) {}
