// Projectile kinds: their numbers and names, and one labelled row per kind of everything fixed
// about it. Read by the game, the tests and the asset generator that draws the sprite sheet.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include "platform/sound.h"

constexpr int KIND_ENTRIES = 128;       // every signed 8-bit kind 0..127

enum ProjectileKind : int8_t {
    KIND_NONE = 0,                      // a free slot
    KIND_SICKLE = 1,
    KIND_STONE = 2,
    KIND_FIREBALL = 3,
    KIND_SPRINKLER = 4,
    KIND_SMALL_FIREBALL = 5,
    KIND_NUKE = 6,
    KIND_UNUSED_7 = 7,                  // has table values, but nothing makes it
    KIND_CHICKEN = 8,
    KIND_SAW_BLADE = 9,
    KIND_HOMING_FACE = 10,
    KIND_STONE_CHIP = 11,
    KIND_HEAVY_STONE_CHIP = 12,
    KIND_DEBRIS = 13,
    KIND_SPARKLE = 14,
    KIND_BLOOD = 15,
    KIND_FEATHER = 16,
    KIND_GORE_LUMP = 17,
    KIND_SICKLE_FRAGMENT = 18,
    KIND_WATER_DROP = 19,
    KIND_BOUNCING_PIECE = 20,
    KIND_SMALL_WATER_DROP = 21,
    KIND_CLARITY = 22,
    KIND_HOMING_BOUNCER = 23,
    KIND_MUSHROOMS = 24,
    KIND_HEALING_BOUNCER = 25,
    KIND_HAND_GRENADE = 26,
    KIND_ROCKET = 27,
    KIND_BEAR_TRAP = 28,
    KIND_CONE_GRENADE = 29,
    KIND_GAS_BOMB = 30,
    KIND_UNUSED_31 = 31,                // has a launch speed, but nothing makes it
    KIND_BOUNCY_THING = 32,
    KIND_FIRESTORM = 33,
    KIND_BIRD = 34,
    KIND_PISTOL = 35,                   // 35 to 39: character 4's guns, which fly as 41 to 45
    KIND_MINIGUN = 36,
    KIND_GRENADE_LAUNCHER = 37,
    KIND_MAGNUM = 38,
    KIND_SHOTGUN = 39,
    KIND_PLASTIC_EXPLOSIVE = 40,
    KIND_PISTOL_BULLET = 41,
    KIND_MINIGUN_BULLET = 42,
    KIND_LAUNCHED_GRENADE = 43,
    KIND_MAGNUM_BULLET = 44,
    KIND_PELLET = 45,
    KIND_PLASTIC_FRAGMENT = 46,
    KIND_APPLE = 48,
    KIND_LUMP = 49,
    KIND_NUISANCE = 50,
    KIND_GAS_CLOUD = 51,
    KIND_BLACK_HOLE = 52,
    KIND_NAPALM = 53,
    KIND_NAPALM_FIRE = 54,
    KIND_SNOW_FLAKE = 90,
    KIND_RAIN_DROP = 91,
    KIND_PUFF = 101,                    // 101 and above: short-lived effects
    KIND_STONE_BURST = 102,
    KIND_FLASH = 103,
    KIND_SPLASH = 104,
    KIND_GORE_CLOUD = 105,
    KIND_EXPLOSION = 106,
    KIND_GAS_PUFF = 107,
    KIND_FLAME = 108,
};

// Effects take no gravity, never touch the terrain and vanish when their animation has run.
constexpr bool isEffect(int kind) { return kind >= KIND_PUFF; }

// The sprite sheet holds kind k's frame f at entry row * 10 + col.
constexpr int spriteCellOf(int kind, int frame) { return (kind - 1) * 10 + frame; }

// ---- recipes: what a projectile does when its fuse burns out or when it touches something, a
// list of actions carried out in order on its slot. The update and the tests read the same recipes.
enum class RecipeAct : uint8_t {
    End,                // the end of a recipe
    RestartSound,       // stop, then play the effect
    PlaySound,          // play without stopping first
    StepBack,           // x -= velX, y -= velY
    Carry,              // spawningProjectile = this slot (children inherit its velocity in mode 3)
    Spawn,              // count x (kind or otherKind, evenly at random), mode, the slot's owner
    SpawnOwnerless,     // likewise, owned by nobody
    SpawnUnlessOneIn,   // one spawn, skipped when random(chance) is 0
    Become,             // the slot's kind changes
    BecomeOneIn,        // ... when random(chance) is 0
    BecomeWhenTimerOut, // ... when the slot's timer is 0
    ResetFrame,         // frame = 1
    Stop,               // velocity = (0, 0)
    Free,               // kind = KIND_NONE
    FuseCrater,         // cutFuseCrater at the slot's position
    Bounce,             // a new velocity in a random direction
    DrillFrame,         // frame = 1 + random(3)
};
struct RecipeAction {
    RecipeAct act = RecipeAct::End;
    int16_t count = 0;
    ProjectileKind kind = KIND_NONE;
    ProjectileKind otherKind = KIND_NONE;   // KIND_NONE when there is no choice
    uint8_t mode = 0;
    int8_t chance = 0;
    Effect** sound = nullptr;
};
constexpr int RECIPE_ACTIONS = 8;
struct Recipe { RecipeAction actions[RECIPE_ACTIONS]; };

// The recipes (flight.cpp), named by the kinds that follow them.
extern const Recipe fuseSickle, fuseFireball, fuseSmallFireball, fuseSawBlade, fuseGoreLump, fuseClarity,
    fuseHandGrenade, fuseBearTrap, fuseConeGrenade, fuseGasBomb, fuseBouncyThing, fuseFirestorm, featherBurst,
    fusePlasticExplosive, fusePlasticFragment, fuseNapalm, fuseNapalmFire;
extern const Recipe impactSickle, impactStone, impactFireball, impactSmallFireball, impactNuke,
    impactSawBlade, impactHomingFace, impactPuff, impactDebris, impactVanish, impactGoreLump, impactSickleFragment,
    impactSplash, impactBouncingPiece, impactBouncer, impactMushrooms, impactRocket, impactConeGrenade, impactFlash,
    impactLaunchedGrenade, impactMagnumBullet, impactApple, impactLump, impactBlackHole, impactLie;

// ---- the table
enum Crater : uint8_t {
    CRATER_NONE,
    CRATER_SMALL,       // one of the three small stamps
    CRATER_MEDIUM,      // a small stamp over the medium one
    CRATER_LARGE,       // a small stamp and the large one
};
enum KindTrait : uint8_t {
    TRAIT_FALLS = 1,    // gravity pulls it down
    TRAIT_CYCLES = 2,   // the periodic update turns its frames 1 to 3 round
    TRAIT_MOVES_ON = 4, // an impact leaves its velocity alone: it bounces or drills on
};
// The timer a spawn sets, in reference frames: (base + random(range)) / speedFactor.
struct Fuse { int16_t base = 0, range = 0; };   // base 0: no timer

struct KindInfo {
    ProjectileKind kind = KIND_NONE;
    const char* name = "";          // what it is: the review sheet's label, unless a weapon fires it
    int8_t frames = 0;              // animation frames the sprite sheet holds, 0 when it is not drawn
    double launch = 0;              // the launch speed before the game-speed scale; 0 starts motionless
    int32_t damage = 0;             // health taken in every frame of contact; negative heals
    Fuse fuse = {};
    Crater crater = CRATER_NONE;    // cut where it touches the terrain
    uint8_t traits = 0;             // KindTrait bits
    const Recipe* onFuse = nullptr;     // when its timer runs out
    const Recipe* onImpact = nullptr;   // when it touches the terrain or a player
    Effect** sound = nullptr;       // restarted when it is spawned
};

constexpr KindInfo projectileKinds[] = {
    {.kind = KIND_SICKLE, .name = "sickle", .frames = 3, .launch = 0.093, .damage = 12, .fuse = {10, 0},
     .crater = CRATER_SMALL, .traits = TRAIT_FALLS | TRAIT_CYCLES, .onFuse = &fuseSickle, .onImpact = &impactSickle},
    {.kind = KIND_STONE, .name = "stone", .frames = 3, .launch = 0.12, .damage = 18, .crater = CRATER_SMALL,
     .traits = TRAIT_FALLS | TRAIT_CYCLES, .onImpact = &impactStone},
    {.kind = KIND_FIREBALL, .name = "fireball", .frames = 3, .launch = 0.11, .damage = 40, .fuse = {15, 25},
     .crater = CRATER_MEDIUM, .traits = TRAIT_FALLS | TRAIT_CYCLES, .onFuse = &fuseFireball,
     .onImpact = &impactFireball},
    {.kind = KIND_SPRINKLER, .name = "sprinkler", .frames = 3, .launch = 0.1, .damage = 10, .fuse = {10, 0},
     .traits = TRAIT_FALLS | TRAIT_CYCLES, .onImpact = &impactSplash, .sound = &KIMPTATTI},
    {.kind = KIND_SMALL_FIREBALL, .name = "small fireball", .frames = 3, .launch = 0.09, .damage = 10, .fuse = {4, 21},
     .crater = CRATER_MEDIUM, .traits = TRAIT_FALLS | TRAIT_CYCLES, .onFuse = &fuseSmallFireball,
     .onImpact = &impactSmallFireball},
    {.kind = KIND_NUKE, .name = "nuke", .frames = 3, .launch = 0.054, .damage = 100, .crater = CRATER_LARGE,
     .traits = TRAIT_FALLS | TRAIT_CYCLES, .onImpact = &impactNuke},
    {.kind = KIND_UNUSED_7, .name = "never made", .launch = 0.07, .damage = 100, .crater = CRATER_SMALL,
     .traits = TRAIT_FALLS | TRAIT_CYCLES},
    {.kind = KIND_CHICKEN, .name = "chicken", .frames = 3, .launch = 0.06, .damage = 6, .fuse = {24, 0},
     .crater = CRATER_MEDIUM, .traits = TRAIT_FALLS | TRAIT_CYCLES, .onFuse = &featherBurst,
     .onImpact = &featherBurst},
    {.kind = KIND_SAW_BLADE, .name = "saw blade", .frames = 3, .launch = 0.1, .fuse = {25, 0}, .crater = CRATER_SMALL,
     .traits = TRAIT_FALLS | TRAIT_CYCLES | TRAIT_MOVES_ON, .onFuse = &fuseSawBlade, .onImpact = &impactSawBlade,
     .sound = &SINKO},
    {.kind = KIND_HOMING_FACE, .name = "homing face", .frames = 3, .launch = 0.07, .damage = 1, .fuse = {15, 0},
     .crater = CRATER_SMALL, .traits = TRAIT_CYCLES, .onImpact = &impactHomingFace},
    {.kind = KIND_STONE_CHIP, .name = "stone chip", .frames = 3, .launch = 0.1, .damage = 2,
     .traits = TRAIT_FALLS | TRAIT_CYCLES, .onImpact = &impactPuff},
    {.kind = KIND_HEAVY_STONE_CHIP, .name = "stone chip", .frames = 3, .launch = 0.1, .damage = 4,
     .traits = TRAIT_FALLS | TRAIT_CYCLES, .onImpact = &impactPuff},
    {.kind = KIND_DEBRIS, .name = "debris", .frames = 3, .launch = 0.1, .damage = 6,
     .traits = TRAIT_FALLS | TRAIT_CYCLES, .onImpact = &impactDebris},
    {.kind = KIND_SPARKLE, .name = "sparkle", .frames = 1, .launch = 0.1, .damage = 7, .traits = TRAIT_FALLS,
     .onImpact = &impactVanish},
    {.kind = KIND_BLOOD, .name = "blood", .frames = 6, .launch = 0.1, .traits = TRAIT_FALLS,
     .onImpact = &impactVanish},
    {.kind = KIND_FEATHER, .name = "feather", .frames = 3, .launch = 0.15, .damage = 51, .crater = CRATER_SMALL,
     .traits = TRAIT_FALLS | TRAIT_CYCLES, .onImpact = &impactPuff},
    {.kind = KIND_GORE_LUMP, .name = "gore lump", .frames = 1, .launch = 0.1, .damage = 2, .fuse = {30, 30},
     .traits = TRAIT_FALLS, .onFuse = &fuseGoreLump, .onImpact = &impactGoreLump},
    {.kind = KIND_SICKLE_FRAGMENT, .name = "sickle fragment", .frames = 1, .launch = 0.1, .damage = 7,
     .traits = TRAIT_FALLS, .onImpact = &impactSickleFragment},
    {.kind = KIND_WATER_DROP, .name = "water drop", .frames = 1, .launch = 0.18, .damage = 5, .traits = TRAIT_FALLS,
     .onImpact = &impactSplash},
    {.kind = KIND_BOUNCING_PIECE, .name = "bouncing piece", .frames = 1, .launch = 0.1, .damage = 3,
     .traits = TRAIT_FALLS | TRAIT_MOVES_ON, .onImpact = &impactBouncingPiece},
    {.kind = KIND_SMALL_WATER_DROP, .name = "water drop", .frames = 1, .launch = 0.05, .damage = 8,
     .traits = TRAIT_FALLS, .onImpact = &impactSplash},
    {.kind = KIND_CLARITY, .name = "clarity", .frames = 3, .launch = 0.1, .damage = 2, .fuse = {70, 0},
     .traits = TRAIT_FALLS | TRAIT_CYCLES, .onFuse = &fuseClarity, .sound = &PAIVAS},
    {.kind = KIND_HOMING_BOUNCER, .name = "homing bouncer", .frames = 3, .launch = 0.09, .damage = 300,
     .fuse = {470, 0}, .traits = TRAIT_FALLS | TRAIT_CYCLES | TRAIT_MOVES_ON, .onImpact = &impactBouncer},
    {.kind = KIND_MUSHROOMS, .name = "mushrooms", .frames = 3, .launch = 0.1, .damage = 150,
     .traits = TRAIT_FALLS | TRAIT_CYCLES | TRAIT_MOVES_ON, .onImpact = &impactMushrooms, .sound = &KIMPTATTI},
    {.kind = KIND_HEALING_BOUNCER, .name = "healing bouncer", .frames = 1, .launch = 0.1, .damage = -10,
     .fuse = {4000, 0}, .traits = TRAIT_FALLS | TRAIT_MOVES_ON, .onImpact = &impactBouncer},
    {.kind = KIND_HAND_GRENADE, .name = "hand grenade", .frames = 1, .launch = 0.06, .fuse = {30, 0},
     .traits = TRAIT_FALLS, .onFuse = &fuseHandGrenade},
    {.kind = KIND_ROCKET, .name = "rocket", .frames = 1, .launch = 0.1, .damage = 60, .onImpact = &impactRocket,
     .sound = &SINKO},
    {.kind = KIND_BEAR_TRAP, .name = "bear trap", .frames = 1, .launch = 0.1, .damage = 80, .fuse = {3530, 0},
     .traits = TRAIT_FALLS, .onFuse = &fuseBearTrap},
    {.kind = KIND_CONE_GRENADE, .name = "cone grenade", .frames = 1, .launch = 0.07, .fuse = {30, 0},
     .traits = TRAIT_FALLS, .onFuse = &fuseConeGrenade, .onImpact = &impactConeGrenade, .sound = &OMPPU},
    {.kind = KIND_GAS_BOMB, .name = "gas bomb", .frames = 1, .launch = 0.08, .fuse = {30, 0}, .traits = TRAIT_FALLS,
     .onFuse = &fuseGasBomb, .sound = &OMPPU},
    {.kind = KIND_UNUSED_31, .name = "never made", .launch = 0.18, .traits = TRAIT_FALLS},
    {.kind = KIND_BOUNCY_THING, .name = "bouncy thing", .frames = 1, .launch = 0.1, .damage = 280, .fuse = {2, 0},
     .traits = TRAIT_FALLS, .onFuse = &fuseBouncyThing},
    {.kind = KIND_FIRESTORM, .name = "firestorm", .frames = 1, .launch = 0.12, .fuse = {15, 0}, .crater = CRATER_SMALL,
     .traits = TRAIT_FALLS | TRAIT_MOVES_ON, .onFuse = &fuseFirestorm},
    {.kind = KIND_BIRD, .name = "bird", .frames = 3, .launch = 0.1, .fuse = {460, 0},
     .traits = TRAIT_CYCLES | TRAIT_MOVES_ON, .onImpact = &impactBouncer},
    {.kind = KIND_PISTOL, .name = "pistol", .frames = 2, .traits = TRAIT_FALLS, .sound = &PISTOOLI},
    {.kind = KIND_MINIGUN, .name = "minigun", .frames = 2, .traits = TRAIT_FALLS},
    {.kind = KIND_GRENADE_LAUNCHER, .name = "grenade launcher", .frames = 2, .traits = TRAIT_FALLS},
    {.kind = KIND_MAGNUM, .name = "magnum", .frames = 2, .traits = TRAIT_FALLS},
    {.kind = KIND_SHOTGUN, .name = "shotgun", .frames = 2, .launch = 0.05, .traits = TRAIT_FALLS, .sound = &PISTOOLI},
    {.kind = KIND_PLASTIC_EXPLOSIVE, .name = "plastic explosive", .frames = 2, .launch = 0.05, .fuse = {50, 0},
     .traits = TRAIT_FALLS, .onFuse = &fusePlasticExplosive},
    {.kind = KIND_PISTOL_BULLET, .name = "pistol bullet", .frames = 1, .launch = 0.2, .damage = 20,
     .traits = TRAIT_FALLS, .onImpact = &impactFlash},
    {.kind = KIND_MINIGUN_BULLET, .name = "minigun bullet", .frames = 1, .launch = 0.2, .damage = 12,
     .traits = TRAIT_FALLS, .onImpact = &impactFlash},
    {.kind = KIND_LAUNCHED_GRENADE, .name = "launched grenade", .frames = 1, .launch = 0.1, .damage = 100,
     .traits = TRAIT_FALLS, .onImpact = &impactLaunchedGrenade, .sound = &SINKO},
    {.kind = KIND_MAGNUM_BULLET, .name = "magnum bullet", .frames = 1, .launch = 0.2, .damage = 130,
     .traits = TRAIT_FALLS, .onImpact = &impactMagnumBullet, .sound = &RAJAH2},
    {.kind = KIND_PELLET, .name = "pellet", .frames = 1, .launch = 0.2, .damage = 6, .traits = TRAIT_FALLS,
     .onImpact = &impactFlash},
    {.kind = KIND_PLASTIC_FRAGMENT, .name = "plastic fragment", .frames = 1, .launch = 0.1, .crater = CRATER_SMALL,
     .traits = TRAIT_FALLS | TRAIT_MOVES_ON, .onFuse = &fusePlasticFragment},
    {.kind = KIND_APPLE, .name = "apple", .frames = 3, .launch = 0.09, .damage = 56,
     .traits = TRAIT_FALLS | TRAIT_CYCLES, .onImpact = &impactApple, .sound = &OMPPU},
    {.kind = KIND_LUMP, .name = "lump", .frames = 3, .launch = 0.1, .damage = 40, .traits = TRAIT_FALLS | TRAIT_CYCLES,
     .onImpact = &impactLump},
    {.kind = KIND_NUISANCE, .name = "nuisance", .frames = 3, .launch = 0.08, .damage = 15, .fuse = {140, 0},
     .traits = TRAIT_FALLS | TRAIT_CYCLES | TRAIT_MOVES_ON, .onImpact = &impactBouncer, .sound = &OMPPU},
    {.kind = KIND_GAS_CLOUD, .name = "gas cloud", .frames = 1, .launch = 0.11, .damage = 4, .fuse = {150, 0},
     .traits = TRAIT_FALLS | TRAIT_MOVES_ON, .onImpact = &impactBouncer},
    {.kind = KIND_BLACK_HOLE, .name = "black hole", .frames = 3, .launch = 0.06,
     .traits = TRAIT_FALLS | TRAIT_CYCLES | TRAIT_MOVES_ON, .onImpact = &impactBlackHole, .sound = &SINKO},
    {.kind = KIND_NAPALM, .name = "napalm", .frames = 3, .launch = 0.09, .fuse = {15, 0},
     .traits = TRAIT_FALLS | TRAIT_CYCLES, .onFuse = &fuseNapalm, .onImpact = &impactLie, .sound = &OMPPU},
    {.kind = KIND_NAPALM_FIRE, .name = "napalm fire", .frames = 3, .launch = 0.09, .fuse = {150, 120},
     .traits = TRAIT_FALLS | TRAIT_CYCLES, .onFuse = &fuseNapalmFire, .onImpact = &impactLie},
    {.kind = KIND_SNOW_FLAKE, .name = "snow flake", .frames = 3, .launch = 0.03, .onImpact = &impactVanish},
    {.kind = KIND_RAIN_DROP, .name = "rain drop", .frames = 3, .launch = 0.06, .onImpact = &impactVanish},
    {.kind = KIND_PUFF, .name = "puff", .frames = 4},
    {.kind = KIND_STONE_BURST, .name = "stone burst", .frames = 4},
    {.kind = KIND_FLASH, .name = "flash", .frames = 4},
    {.kind = KIND_SPLASH, .name = "splash", .frames = 4},
    {.kind = KIND_GORE_CLOUD, .name = "gore cloud", .frames = 4, .launch = 0.1},
    {.kind = KIND_EXPLOSION, .name = "explosion", .frames = 4, .launch = 0.1},
    {.kind = KIND_GAS_PUFF, .name = "gas puff", .frames = 4, .launch = 0.1, .damage = 3},
    {.kind = KIND_FLAME, .name = "flame", .frames = 4, .launch = 0.1, .damage = 23},
};

static_assert([] {
    for (size_t i = 1; i < std::size(projectileKinds); ++i)
        if (projectileKinds[i].kind <= projectileKinds[i - 1].kind) return false;
    return true;
}(), "the rows go up by kind, one row a kind");

// The row of every kind by its number. A kind without a row (and a slot freed during its own
// frame) is a plain falling thing below the effects.
inline constexpr std::array<KindInfo, KIND_ENTRIES> kindInfoByNumber = [] {
    std::array<KindInfo, KIND_ENTRIES> t{};
    for (int k = 0; k < KIND_ENTRIES; ++k) t[k].traits = isEffect(k) ? 0 : TRAIT_FALLS;
    for (const KindInfo& row : projectileKinds) t[row.kind] = row;
    return t;
}();
// Kinds are 0..127; the mask keeps any other number inside the table.
constexpr const KindInfo& kindInfo(int kind) { return kindInfoByNumber[kind & (KIND_ENTRIES - 1)]; }
