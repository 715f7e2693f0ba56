// TEMPORARY: empty definitions so the program links until flight, damage, items and the periodic
// update land. Their owner deletes this file.
#include "weapons/weapons.h"
#include "match/match.h"
#include "app/app.h"
#include <nlohmann/json.hpp>

uint8_t itemKind[ITEM_SLOTS + 1];
double itemX[ITEM_SLOTS + 1], itemY[ITEM_SLOTS + 1];
double itemVelX[ITEM_SLOTS + 1], itemVelY[ITEM_SLOTS + 1];
void clearItems() { for (int i = 0; i <= ITEM_SLOTS; ++i) itemKind[i] = 0; }
void updateItems() {}
void updateProjectiles() {}
bool hitPlayers(int) { return false; }
bool touchesTerrain(int) { return false; }
void cutCrater(int, double, double) {}
void cutFuseCrater(double, double) {}
void periodicUpdate() {}
void dumpWeaponsState(nlohmann::json&) {}
