// TEMPORARY: empty definitions so the program links until the pool, controls, frame, movement,
// rope and death land. Their owner deletes this file.
#include "weapons/weapons.h"
#include "match/match.h"
#include "app/app.h"
#include <nlohmann/json.hpp>

int8_t projectileKind[PROJECTILE_SLOTS + 1];
double projectileX[PROJECTILE_SLOTS + 1], projectileY[PROJECTILE_SLOTS + 1];
double projectileVelX[PROJECTILE_SLOTS + 1], projectileVelY[PROJECTILE_SLOTS + 1];
int8_t projectileFrame[PROJECTILE_SLOTS + 1];
int8_t projectileOwner[PROJECTILE_SLOTS + 1];
int32_t projectileTimer[PROJECTILE_SLOTS + 1];
int32_t spawningProjectile;
int32_t timingFrameCount;
uint32_t frameTick, lastTimingTick, lastPeriodicTick;
int32_t currentPlayer;
int32_t viewportLeft, viewportTop, viewportHeight;
void clearProjectiles() { for (int i = 0; i <= PROJECTILE_SLOTS; ++i) projectileKind[i] = 0; }
void spawnProjectile(uint8_t, int32_t, int32_t, int8_t, int8_t) {}
void runControls() {}
void runFrame() {}
void rescaleVelocities() {}
void movePlayer() {}
void dampPlayer() {}
void jumpTest() {}
uint8_t readLockedPixel(int, int) { return 0; }
uint32_t readScreenColour(int, int) { return 0; }
void drawFrameRect(int, int, int, int, uint8_t) {}
void launchRope(int) {}
void applyRopeConstraint(int) {}
void drawRope(int, int) {}
void playerDied(int, int, double, double) {}
void respawnPlayer(int) {}
void dumpMatchState(nlohmann::json&) {}
