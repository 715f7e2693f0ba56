// Weapons and items: character and weapon tables, the projectile pool, flight, damage, craters and items.
#pragma once
#include <cstdint>
#include "game/pictures.h"
#include "platform/display.h"
#include "weapons/projectile_kinds.h"

constexpr int CHARACTER_COUNT = 5;
constexpr int WEAPON_SLOTS = 6;
constexpr int AMMO_INDEXES = 30;
constexpr int PROJECTILE_SLOTS = 499;
constexpr int SPRITE_CELLS = 1120;      // entries row * 10 + col, rows 0..110
constexpr int ITEM_SLOTS = 49;
constexpr int ITEM_TYPES = 58;          // item cells 1..56 in the item sheet, room to spare

constexpr double degreesToRadians = 0.0174532;

// ---- the constant tables (tables.cpp), written once and shared with the asset generator.
// (Each character's sheet is characterPicture(c) in game/pictures.h.)
struct CharacterInfo {
    const char* heading;           // the gallery heading, "Kivihyypiö:"
    float runSpeedSteps;           // the run speed is scale × steps × stepLength, the first
    double runSpeedStepLength;     // product taken in float as the scale is (6 × 1.3 for 7.8)
    double jumpStrength;
    int32_t baseHealth;
    const char* descriptionLine1;
    const char* descriptionLine2;
};
extern const CharacterInfo characterInfo[CHARACTER_COUNT + 1];   // 1..5

struct WeaponInfo {
    const char* name;              // as the gallery shows it, trailing blanks included
    ProjectileKind kind;
    uint8_t ammoIndex;
    uint8_t fireDelay;
    int32_t firstLifeAmmo;
    int32_t respawnAmmo;           // index 16 is character dependent: see respawnAmmoCount
};
extern const WeaponInfo weaponInfo[CHARACTER_COUNT + 1][WEAPON_SLOTS + 1];

struct SpriteRect { int32_t left, top, right, bottom; };
constexpr Rect toRect(const SpriteRect& r) { return Rect{r.left, r.top, r.right, r.bottom}; }

extern const SpriteRect craterCellMedium, craterCellLarge;
SpriteRect spriteCellRule(int entry);      // the rectangle the sheet holds at entry row * 10 + col
int32_t respawnAmmoCount(int ammoIndex, int character);
int32_t firstLifeAmmoCount(int ammoIndex);

// ---- the tables resetGameData fills, indexed as the game reads them.
extern double characterRunSpeed[CHARACTER_COUNT + 1];
extern double characterJumpStrength[CHARACTER_COUNT + 1];
extern int32_t characterBaseHealth[CHARACTER_COUNT + 1];
constexpr int CHARACTER_WEAPON_BLOCK = 50;    // entries per character in the three tables below
constexpr int characterWeaponEntry(int character, int slot) { return (character - 1) * CHARACTER_WEAPON_BLOCK + slot; }
extern uint8_t characterWeaponKind[CHARACTER_COUNT * CHARACTER_WEAPON_BLOCK + 1];   // by characterWeaponEntry
extern uint8_t characterAmmoIndex[CHARACTER_COUNT * CHARACTER_WEAPON_BLOCK + 1];
extern uint8_t characterFireDelay[CHARACTER_COUNT * CHARACTER_WEAPON_BLOCK + 1];
extern double kindLaunchSpeed[KIND_ENTRIES];
extern int32_t kindHitDamage[KIND_ENTRIES];
extern Rect spriteCell[SPRITE_CELLS];
extern Rect ghostCell[CHARACTER_COUNT + 1];
extern int32_t matchGameSpeed;
extern float gameSpeedScale;

void fillCharacterTables();       // the tables above from the constant tables
void computeSpeedTables();

// ---- the projectile pool (pool.cpp)
enum SpawnMode : uint8_t { SPAWN_SCATTER = 0, SPAWN_FIRE = 1, SPAWN_DRIFT = 2, SPAWN_CARRY = 3, SPAWN_BURST = 4 };
constexpr int8_t OWNER_DRIP = 100;        // accepted by the spawn only: a falling drop of blood
extern int8_t projectileKind[PROJECTILE_SLOTS + 1];
extern double projectileX[PROJECTILE_SLOTS + 1], projectileY[PROJECTILE_SLOTS + 1];
extern double projectileVelX[PROJECTILE_SLOTS + 1], projectileVelY[PROJECTILE_SLOTS + 1];
extern int8_t projectileFrame[PROJECTILE_SLOTS + 1];
extern int8_t projectileOwner[PROJECTILE_SLOTS + 1];
extern int32_t projectileTimer[PROJECTILE_SLOTS + 1];
extern int32_t spawningProjectile;
void clearProjectiles();
// The first slot from `slot` on that holds a projectile, PROJECTILE_SLOTS + 1 when none does. A
// full pool has one next door, found without a call.
int nextLiveSlotAfterGap(int slot);
inline int nextLiveSlot(int slot) {
    return slot <= PROJECTILE_SLOTS && projectileKind[slot] != KIND_NONE ? slot : nextLiveSlotAfterGap(slot);
}
void spawnProjectile(uint8_t mode, int32_t x, int32_t y, int8_t kind, int8_t owner);
// The same spawn, into the lowest free slot from firstFree on; gives where the next spawn may
// start looking. Spawns one after another with nothing freed between them fill the pool upward,
// so each can start where the one before ended; once the pool is full they find that at once.
int spawnProjectileFrom(int firstFree, uint8_t mode, int32_t x, int32_t y, int8_t kind, int8_t owner);
void spawnProjectiles(int count, uint8_t mode, int32_t x, int32_t y, int8_t kind, int8_t owner);
// The kind a projectile flies as: character 4's guns shoot bullets of their own.
int8_t flightKindOf(int8_t kind, int8_t owner);
// A point reach pixels along the aim of a player box at (x, y); side is 1 facing right, -1 left.
// At 100 pixels it is the aim marker, at 34 the muzzle.
struct AimPoint { double x, y; };
AimPoint aimPointOf(double x, double y, float angle, double side, double reach);
// Where player p's shot of a (flight) kind starts, at the muzzle of the aim (angle, side), and
// how fast it goes toward the marker, with the spread (before the kind's launch speed) some shots
// get at random.
struct Shot { double x, y, velX, velY; };
Shot aimedShot(int p, float angle, double side, const AimPoint& marker, int8_t kind, double spreadX = 0,
               double spreadY = 0);
// Every velocity in the pool scaled from the previous frame-time factor to the current one.
void rescaleProjectileVelocities();

// ---- flight (flight.cpp)
bool keepsMovingAfterImpact(int kind);
int craterKindOf(int kind);
bool fallsUnderGravity(int kind);
constexpr double PROJECTILE_GRAVITY = 0.25;   // times the frame factor squared, each frame
// Whether a slot of the kind with this timer steers toward a player in this frame, and the new
// velocity it steers to; (dx, dy) is from the player's aim point to the projectile.
bool steersNow(int kind, int32_t timer);
void steerVelocity(int kind, double dx, double dy, double& velX, double& velY);
void updateProjectiles();

// ---- damage and craters (damage.cpp)
// The level picture stays locked through the projectile update; touchesTerrain reads it there.
// Points outside the level read as solid ground, so nothing flies or is read past its edge.
void lockLevelPicture();
void unlockLevelPicture();
int32_t fullHealthOf(int player);
bool hitPlayers(int slot);
// Whether a projectile at (x, y) is inside the box where it hurts a player at (boxX, boxY).
bool inHitBox(double x, double y, double boxX, double boxY);
bool touchesTerrain(int slot);
// Asks the memory for the level bytes a live slot's probes will read once it has moved on by its
// velocity; changes nothing. The pool is spread over the whole level, so most probes would wait.
void prefetchProbes(int slot);
// The points around a projectile's position that touch the terrain when any of them is solid.
struct ProjectileProbe { int x, y; };
constexpr ProjectileProbe terrainProbes[8] = {{15, 15}, {13, 15}, {18, 15}, {15, 13}, {15, 18}, {15, 16}, {19, 17}, {12, 14}};
void cutCrater(int craterKind, double x, double y);
void cutFuseCrater(double x, double y);

// ---- items (items.cpp)
extern uint8_t itemKind[ITEM_SLOTS + 1];
extern double itemX[ITEM_SLOTS + 1], itemY[ITEM_SLOTS + 1];
extern double itemVelX[ITEM_SLOTS + 1], itemVelY[ITEM_SLOTS + 1];
constexpr int SURPRISES_ALWAYS = 9, SURPRISES_WITH_SETTING = 16;
void clearItems();
void updateItems();
void pickUpItem(int slot, int player);
void runSurprise(int surprise, int player);
void settleItem(int slot);
// Now and then a new item in the first free slot, at a random place with room for it.
void placeItem();
// random(n) by unsigned remainder for positions in the level; 0 when n is 0, so a level of
// exactly the margin's size cannot divide by zero.
int randomSpan(int n);
