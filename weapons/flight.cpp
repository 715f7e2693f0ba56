// Projectile flight: every live slot of the pool moves, steers, falls, burns out and hits, in slot
// order, so children spawned into higher slots already move in the frame they were made.
#include "weapons/weapons.h"
#include "match/state.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// ---- the recipes
static constexpr RecipeAction restart(Effect** sound) { return {.act = RecipeAct::RestartSound, .sound = sound}; }
// The recipe holds the address of the sound pointer, not the pointer itself, so runRecipe reads
// whatever sound is loaded at the moment it plays.
static constexpr RecipeAction play(Effect** sound) { return {.act = RecipeAct::PlaySound, .sound = sound}; }
static constexpr RecipeAction act(RecipeAct a) { return {.act = a}; }
static constexpr RecipeAction spawn(int count, ProjectileKind kind, SpawnMode mode) {
    return {.act = RecipeAct::Spawn, .count = int16_t(count), .kind = kind, .mode = mode};
}
static constexpr RecipeAction spawnEither(int count, ProjectileKind kind, ProjectileKind otherKind, SpawnMode mode) {
    return {.act = RecipeAct::Spawn, .count = int16_t(count), .kind = kind, .otherKind = otherKind, .mode = mode};
}
static constexpr RecipeAction spawnOwnerless(int count, ProjectileKind kind, SpawnMode mode) {
    return {.act = RecipeAct::SpawnOwnerless, .count = int16_t(count), .kind = kind, .mode = mode};
}
// The chance is that of nothing happening: the child is left out only when randomInt(chance) gives
// 0.
static constexpr RecipeAction spawnUnlessOneIn(int chance, ProjectileKind kind, SpawnMode mode) {
    return {.act = RecipeAct::SpawnUnlessOneIn, .count = 1, .kind = kind, .mode = mode, .chance = int8_t(chance)};
}
static constexpr RecipeAction become(ProjectileKind kind) { return {.act = RecipeAct::Become, .kind = kind}; }
static constexpr RecipeAction becomeOneIn(int chance, ProjectileKind kind) {
    return {.act = RecipeAct::BecomeOneIn, .kind = kind, .chance = int8_t(chance)};
}
static constexpr RecipeAction becomeWhenTimerOut(ProjectileKind kind) {
    return {.act = RecipeAct::BecomeWhenTimerOut, .kind = kind};
}
static constexpr RecipeAction stepBack = act(RecipeAct::StepBack);
static constexpr RecipeAction carry = act(RecipeAct::Carry);
static constexpr RecipeAction resetFrame = act(RecipeAct::ResetFrame);
static constexpr RecipeAction stop = act(RecipeAct::Stop);
static constexpr RecipeAction freeSlot = act(RecipeAct::Free);
static constexpr RecipeAction fuseCrater = act(RecipeAct::FuseCrater);
static constexpr RecipeAction bounce = act(RecipeAct::Bounce);
static constexpr RecipeAction drillFrame = act(RecipeAct::DrillFrame);

// When the timer runs out. Sounds come first, then the effect.
const Recipe fuseFireball = {{restart(&RAJAH1), restart(&RAJAH3), become(KIND_EXPLOSION), resetFrame, stop,
                              spawn(14, KIND_DEBRIS, SPAWN_SCATTER)}};
const Recipe fuseSmallFireball = {{restart(&RAJAH3), become(KIND_EXPLOSION), resetFrame, stop,
                                   spawn(14, KIND_DEBRIS, SPAWN_SCATTER)}};
// Carry has to stand before the SPAWN_CARRY action, as it sets spawningProjectile to this slot
// before the children are made.
const Recipe fuseSickle = {{restart(&RAJAH2), become(KIND_PUFF), resetFrame, carry,
                            spawn(14, KIND_SICKLE_FRAGMENT, SPAWN_CARRY)}};
// The chicken bursts the same way whether its time ran out or it hit something.
const Recipe featherBurst = {{restart(&RAJAH2), spawn(119, KIND_FEATHER, SPAWN_SCATTER), become(KIND_EXPLOSION)}};
const Recipe fuseSawBlade = {{restart(&RAJAH1), spawn(2, KIND_SMALL_FIREBALL, SPAWN_SCATTER),
                              spawn(2, KIND_SICKLE, SPAWN_BURST), become(KIND_EXPLOSION)}};
const Recipe fuseConeGrenade = {{restart(&RAJAH2),
                                 spawnEither(79, KIND_WATER_DROP, KIND_SMALL_WATER_DROP, SPAWN_BURST),
                                 become(KIND_EXPLOSION)}};
const Recipe fuseNapalmFire = {{become(KIND_EXPLOSION)}};
const Recipe fuseNapalm = {{spawn(24, KIND_NAPALM_FIRE, SPAWN_BURST), become(KIND_EXPLOSION)}};
const Recipe fuseBearTrap = {{spawn(119, KIND_SPARKLE, SPAWN_SCATTER), become(KIND_EXPLOSION)}};
const Recipe fusePlasticExplosive = {{spawnEither(15, KIND_FIREBALL, KIND_SMALL_FIREBALL, SPAWN_SCATTER),
                                      spawn(24, KIND_SICKLE, SPAWN_SCATTER),
                                      spawn(15, KIND_PLASTIC_FRAGMENT, SPAWN_SCATTER), become(KIND_EXPLOSION)}};
const Recipe fuseGoreLump = {{become(KIND_GORE_CLOUD)}};
// The slot is freed last. A free slot may be filled by the next spawn, and further children would
// then take their starting point from the new occupant.
const Recipe fuseGasBomb = {{stepBack, spawn(11, KIND_GAS_PUFF, SPAWN_SCATTER),
                             spawn(21, KIND_GAS_CLOUD, SPAWN_SCATTER), freeSlot}};
const Recipe fusePlasticFragment = {{spawnEither(14, KIND_FIREBALL, KIND_SMALL_FIREBALL, SPAWN_SCATTER),
                                     spawn(9, KIND_SICKLE, SPAWN_SCATTER), become(KIND_EXPLOSION)}};
const Recipe fuseBouncyThing = {{restart(&RAJAH3), carry, spawn(4, KIND_BOUNCING_PIECE, SPAWN_CARRY),
                                 become(KIND_SPLASH)}};
// A firestorm usually carries on: its successor may take this very slot.
const Recipe fuseFirestorm = {{spawn(49, KIND_SICKLE_FRAGMENT, SPAWN_SCATTER), freeSlot,
                               spawnUnlessOneIn(15, KIND_FIRESTORM, SPAWN_BURST)}};
const Recipe fuseHandGrenade = {{restart(&RAJAH2), restart(&RAJAH3), fuseCrater, spawn(69, KIND_DEBRIS, SPAWN_BURST),
                                 spawnEither(9, KIND_SICKLE, KIND_SMALL_FIREBALL, SPAWN_BURST),
                                 spawn(6, KIND_FIREBALL, SPAWN_SCATTER), spawn(5, KIND_EXPLOSION, SPAWN_SCATTER),
                                 become(KIND_EXPLOSION)}};
const Recipe fuseClarity = {{restart(&RAJAH2), fuseCrater, spawn(39, KIND_WATER_DROP, SPAWN_SCATTER),
                             become(KIND_EXPLOSION)}};

// On touching the terrain or a player. The impact sounds lead each recipe.
const Recipe impactStone = {{restart(&RAJAH2), stepBack,
                             spawnEither(19, KIND_STONE_CHIP, KIND_HEAVY_STONE_CHIP, SPAWN_SCATTER),
                             become(KIND_STONE_BURST)}};
const Recipe impactSickle = {{restart(&RAJAH3), stepBack, spawn(19, KIND_SICKLE_FRAGMENT, SPAWN_SCATTER),
                              become(KIND_PUFF)}};
const Recipe impactNuke = {{spawn(4, KIND_FIRESTORM, SPAWN_SCATTER),
                            spawnEither(14, KIND_FIREBALL, KIND_SMALL_FIREBALL, SPAWN_SCATTER),
                            spawn(1, KIND_BLACK_HOLE, SPAWN_SCATTER), become(KIND_FLASH)}};
const Recipe impactVanish = {{freeSlot}};
const Recipe impactLump = {{stepBack, spawn(15, KIND_GORE_CLOUD, SPAWN_SCATTER),
                            spawn(17, KIND_GORE_LUMP, SPAWN_SCATTER), freeSlot}};
// The owned drops drip blood as they fall; the others do not.
const Recipe impactApple = {{restart(&LIMASEI), stepBack, spawn(4, KIND_BLOOD, SPAWN_SCATTER),
                             spawnOwnerless(11, KIND_BLOOD, SPAWN_SCATTER), freeSlot}};
const Recipe impactRocket = {{spawn(5, KIND_EXPLOSION, SPAWN_SCATTER), spawn(3, KIND_SMALL_FIREBALL, SPAWN_SCATTER),
                              become(KIND_EXPLOSION)}};
const Recipe impactFlash = {{become(KIND_FLASH)}};
const Recipe impactLaunchedGrenade = {{spawnEither(12, KIND_FIREBALL, KIND_SMALL_FIREBALL, SPAWN_SCATTER),
                                       spawn(7, KIND_SICKLE, SPAWN_SCATTER), become(KIND_EXPLOSION)}};
const Recipe impactMagnumBullet = {{spawn(15, KIND_DEBRIS, SPAWN_SCATTER), become(KIND_EXPLOSION)}};
const Recipe impactConeGrenade = {{restart(&RAJAH2), spawn(39, KIND_WATER_DROP, SPAWN_BURST), become(KIND_SPLASH)}};
// The bouncers end only at the first bounce after their time ran out; the bouncing piece by chance.
const Recipe impactBouncingPiece = {{play(&PIKKUKIMP), stepBack, bounce, becomeOneIn(12, KIND_EXPLOSION)}};
// Stepping back must come before the bounce, which overwrites the velocity that the step
// subtracts.
const Recipe impactMushrooms = {{play(&RAJAH2), stepBack, bounce, spawn(4, KIND_DEBRIS, SPAWN_SCATTER),
                                 becomeWhenTimerOut(KIND_EXPLOSION)}};
const Recipe impactBlackHole = {{play(&MUSTAUK), stepBack, bounce, becomeWhenTimerOut(KIND_EXPLOSION)}};
const Recipe impactBouncer = {{stepBack, bounce, becomeWhenTimerOut(KIND_EXPLOSION)}};
const Recipe impactSplash = {{become(KIND_SPLASH)}};
// The kind stays as it is, so the blade has a new impact, with new debris, in each later frame in
// which it still touches something.
const Recipe impactSawBlade = {{spawn(3, KIND_DEBRIS, SPAWN_SCATTER), drillFrame}};
const Recipe impactSickleFragment = {{become(KIND_PUFF)}};
const Recipe impactHomingFace = {{restart(&RAJAH2), spawn(7, KIND_SMALL_FIREBALL, SPAWN_SCATTER),
                                  become(KIND_EXPLOSION)}};
// Only the position changes here; impact() then clears the velocity unless the kind has
// TRAIT_MOVES_ON, and so the thing comes to rest just short of what it hit.
const Recipe impactLie = {{stepBack}};
const Recipe impactFireball = {{restart(&RAJAH1), stepBack, spawn(17, KIND_DEBRIS, SPAWN_SCATTER),
                                become(KIND_EXPLOSION)}};
const Recipe impactSmallFireball = {{stepBack, spawnEither(14, KIND_HEAVY_STONE_CHIP, KIND_DEBRIS, SPAWN_SCATTER),
                                     become(KIND_EXPLOSION)}};
const Recipe impactDebris = {{stepBack, become(KIND_FLASH)}};
const Recipe impactPuff = {{stepBack, become(KIND_PUFF)}};
const Recipe impactGoreLump = {{play(&LIMASEI)}};

bool keepsMovingAfterImpact(int kind) { return kindInfo(kind).traits & TRAIT_MOVES_ON; }

// Returns the kind itself rather than its crater size, because cutCrater looks the size up again;
// 0 means that there is nothing to cut.
int craterKindOf(int kind) { return kindInfo(kind).crater != CRATER_NONE ? kind : 0; }

bool fallsUnderGravity(int kind) { return kindInfo(kind).traits & TRAIT_FALLS; }

// ---- carrying out a recipe
static void spawnFrom(int slot, const RecipeAction& a, int8_t owner) {
    // Each call's result is the starting point of the next, so a burst of 119 feathers does not
    // begin its search at slot 1 for every feather. The start goes back to 1 with each new action,
    // which matters after Free has opened a lower slot.
    for (int n = 0, firstFree = 1; n < a.count; ++n) {
        int8_t kind = a.kind;
        // The draw is made for each child, so one action yields a mixture. Actions without a
        // second kind use up no random number here.
        if (a.otherKind != KIND_NONE && randomInt(2) != 0) kind = a.otherKind;
        firstFree = spawnProjectileFrom(firstFree, a.mode, int32_t(projectileX[slot]), int32_t(projectileY[slot]), kind,
                                        owner);
    }
}

// The new direction is random and takes no account of the wall or the old course, and the speed is
// the same however fast the thing came in. A draw of 89 gives 90 degrees, which puts all the speed
// on the y axis. The result lasts only for kinds with TRAIT_MOVES_ON, since impact() clears the
// velocity of the others after the recipe.
static void bounceOff(int slot) {
    const double a = (1 + randomInt(358)) * degreesToRadians;
    projectileVelX[slot] = std::cos(a) * gameSpeedScale * speedFactor * 9;
    projectileVelY[slot] = std::sin(a) * gameSpeedScale * speedFactor * 9;
}

static void runRecipe(int slot, const Recipe& recipe) {
    // The owner is read once, before any action, so children still belong to the right player when
    // the slot has been freed and refilled halfway through. Position, velocity and kind are read
    // afresh by each action and show what the earlier ones did.
    const int8_t owner = projectileOwner[slot];
    for (const RecipeAction& a : recipe.actions) {
        switch (a.act) {
        case RecipeAct::End: return;
        case RecipeAct::RestartSound: restartEffect(*a.sound); break;
        case RecipeAct::PlaySound: playEffect(*a.sound); break;
        // Takes back this frame's move by subtracting the present velocity. Steering, gravity or a
        // hole may have changed that velocity since the move, so the old position is met only
        // approximately.
        case RecipeAct::StepBack:
            projectileX[slot] -= projectileVelX[slot];
            projectileY[slot] -= projectileVelY[slot];
            break;
        case RecipeAct::Carry: spawningProjectile = slot; break;
        case RecipeAct::Spawn: spawnFrom(slot, a, owner); break;
        case RecipeAct::SpawnOwnerless: spawnFrom(slot, a, 0); break;
        case RecipeAct::SpawnUnlessOneIn:
            if (randomInt(a.chance) != 0) spawnFrom(slot, a, owner);
            break;
        case RecipeAct::Become: projectileKind[slot] = a.kind; break;
        case RecipeAct::BecomeOneIn:
            if (randomInt(a.chance) == 0) projectileKind[slot] = a.kind;
            break;
        // The timer was counted down earlier in the same frame and rests at 0 once it gets there,
        // so the test holds at every later bounce as well.
        case RecipeAct::BecomeWhenTimerOut:
            if (projectileTimer[slot] == 0) projectileKind[slot] = a.kind;
            break;
        case RecipeAct::ResetFrame: projectileFrame[slot] = 1; break;
        case RecipeAct::Stop: projectileVelX[slot] = projectileVelY[slot] = 0; break;
        case RecipeAct::Free: projectileKind[slot] = KIND_NONE; break;
        // The copy gives up the level lock and takes it again at a possibly new address, so no
        // pointer into the level picture may be kept across a recipe.
        case RecipeAct::FuseCrater: cutFuseCrater(projectileX[slot], projectileY[slot]); break;
        case RecipeAct::Bounce: bounceOff(slot); break;
        case RecipeAct::DrillFrame: projectileFrame[slot] = int8_t(1 + randomInt(3)); break;
        }
    }
}

// ---- the steps of one slot's frame
static void keepInsideLevel(int slot) {
    // A slot that crosses the 40 pixel border is put back on it and freed: x = 35 becomes 40 with
    // KIND_NONE. The rest of the frame still runs for it, and the player test uses the corrected
    // position.
    double& x = projectileX[slot];
    double& y = projectileY[slot];
    if (x < 40) { x = 40; projectileKind[slot] = KIND_NONE; }
    if (y < 40) { y = 40; projectileKind[slot] = KIND_NONE; }
    if (x > levelWidth - 40) { x = levelWidth - 40; projectileKind[slot] = KIND_NONE; }
    if (y > levelHeight - 40) { y = levelHeight - 40; projectileKind[slot] = KIND_NONE; }
}

// The nearest other player by the axis distances to the box's centre, player 1 when none is
// nearer than 4000 pixels.
static int steeringTarget(int slot) {
    // The strict comparison below lets the lower player number win a tie. With no other player in
    // range the answer is 1 even if player 1 is the owner.
    int target = 1, best = 4000;
    for (int p = 1; p <= playerCount; ++p) {
        if (p == projectileOwner[slot]) continue;
        // For a projectile at (100, 100) and a player at (65, 165) the box's centre is (100, 200),
        // so the sum is 100 + 0.
        const int sum = std::abs(int32_t(projectileY[slot] - (playerY[p] + 35))) +
                        std::abs(int32_t(projectileX[slot] - (playerX[p] + 35)));
        if (sum < best) {
            best = sum;
            target = p;
        }
    }
    return target;
}

// updateSlot asks this before it counts the timer down, so a homing face whose timer goes from 1
// to 0 flies straight for that frame and turns from the next one on.
bool steersNow(int kind, int32_t timer) {
    return (kind == KIND_HOMING_FACE && timer == 0) || kind == KIND_NUISANCE || kind == KIND_HOMING_BOUNCER;
}

// dx and dy point from the target to the projectile, hence the minus signs. Dividing by the larger
// axis distance brings the longer component to about 1. With dx = 30 and dy = -40, d is 40: the
// homing face gets the velocity (-3.45 f, 4.6 f) whatever it had before, while the other kinds add
// (-0.75 f, f) to theirs and are held to 12 f on each axis.
void steerVelocity(int kind, double dx, double dy, double& velX, double& velY) {
    const int d = std::max(std::abs(int32_t(dx)), std::abs(int32_t(dy)));
    if (d == 0) return;   // on the target point there is no direction to turn to: fly on as before
    const double f = speedFactor;
    if (kind == KIND_HOMING_FACE) {
        velX = -dx / d * f * 4.6;
        velY = -dy / d * f * 4.6;
        return;
    }
    velX -= dx / d * f;
    velY -= dy / d * f;
    const float limit = 12 * speedFactor;   // worked out in float, at the frame factor's own precision
    velX = std::clamp(velX, double(-limit), double(limit));
    velY = std::clamp(velY, double(-limit), double(limit));
}

// The aim point lies 10 pixels lower in y than the one steeringTarget measures to. The velocity
// goes in by reference, so the pool's own entries are changed.
static void steer(int slot, int kind) {
    const int t = steeringTarget(slot);
    steerVelocity(kind, projectileX[slot] - (playerX[t] + 35), projectileY[slot] - (playerY[t] + 25),
                  projectileVelX[slot], projectileVelY[slot]);
}

// The sum of the axis distances from a thing to the hole, each truncated toward zero.
static int pullDistance(double holeX, double holeY, double x, double y) {
    return std::abs(int32_t(holeY - y)) + std::abs(int32_t(holeX - x));
}

// A hole pulls what is between 21 and 399 pixels away from it; one distance, or lanes of them.
template <typename Distance>
static auto inPullReach(Distance d) { return (d > 20) & (d < 400); }

// Pulls one thing in reach (d from pullDistance) toward the hole when it moves slower than the limit.
static void pullToward(double holeX, double holeY, double x, double y, int d, double& velX, double& velY, int limit,
                       double strength) {
    const double f = speedFactor;
    // Speed is measured in thousandths of a pixel with the frame factor divided out, so the limits
    // mean the same at every frame rate. A velocity of (10 f, -20 f) counts as 30000: below the
    // 33000 for projectiles and items, above the 20000 for players. The test precedes the pull, so
    // a single pull may still carry a thing past its limit.
    const int speed = std::abs(int32_t(velY * 1000 / f)) + std::abs(int32_t(velX * 1000 / f));
    if (speed >= limit) return;
    // Callers test the reach first, so d is above 20 and the division cannot meet zero. The pull
    // does not weaken with distance, as both parts are shares of the sum: offsets of 60 and -40
    // give d = 100 and, at strength 3, add 1.8 f and -1.2 f.
    velX += (holeX - x) / d * f * strength;
    velY += (holeY - y) / d * f * strength;
}

static void pullIfInReach(double holeX, double holeY, double x, double y, double& velX, double& velY, int limit,
                          double strength) {
    const int d = pullDistance(holeX, holeY, x, y);
    if (inPullReach(d)) pullToward(holeX, holeY, x, y, d, velX, velY, limit, strength);
}

// The pool's distances to a hole, four slots at a time from slot 0 (never live) to the last.
typedef double Doubles4 __attribute__((vector_size(32)));
typedef int32_t Ints4 __attribute__((vector_size(16)));
constexpr int PULL_BLOCK = 4;
// The loop loads whole blocks, slot 0 included, so a remainder would make the last load run past
// the arrays. For instance, 199 slots make 200 entries and 50 blocks.
static_assert((PROJECTILE_SLOTS + 1) % PULL_BLOCK == 0, "the blocks cover the arrays exactly");

// The shift fills a negative lane's mask with ones, which is -1, and leaves 0 for the others. For
// -5 the exclusive or gives 4, and subtracting -1 makes 5; lanes with a zero mask pass unchanged.
static Ints4 absolute(Ints4 v) {
    const Ints4 sign = v >> 31;
    return (v ^ sign) - sign;
}

// As pullDistance, lane by lane: truncated toward zero like the scalar conversion.
static Ints4 pullDistances(double hx, double hy, int first) {
    // Copying with memcpy asks nothing of the arrays' alignment, where a cast to a vector pointer
    // would need a multiple of 32 bytes.
    Doubles4 xs, ys;
    std::memcpy(&xs, projectileX + first, sizeof xs);
    std::memcpy(&ys, projectileY + first, sizeof ys);
    return absolute(__builtin_convertvector(hy - ys, Ints4)) + absolute(__builtin_convertvector(hx - xs, Ints4));
}

// Holes do not pull holes (the hole itself among them). Most of the pool is out of reach, so the
// reach test comes first, four slots at once; a pull changes speeds only, never the positions or
// kinds the test reads, so the slots in reach are pulled in slot order as one by one.
static void pullTowardHole(int hole) {
    // Slots after the hole's own move with their changed speed in this same frame; those before it
    // have already moved and show the pull in the next.
    const double hx = projectileX[hole], hy = projectileY[hole];
    for (int first = 0; first <= PROJECTILE_SLOTS; first += PULL_BLOCK) {
        const Ints4 d = pullDistances(hx, hy, first);
        const Ints4 near = inPullReach(d);
        // A vector comparison sets a lane to all ones or all zeros, so the 16 byte mask can be
        // read as two 64-bit halves, and both are zero only when no lane is in reach.
        uint64_t anyNear[2];
        std::memcpy(anyNear, &near, sizeof anyNear);
        if ((anyNear[0] | anyNear[1]) == 0) continue;
        for (int lane = 0; lane < PULL_BLOCK; ++lane) {
            const int j = first + lane;
            // Positions linger in empty slots, so the kind must be checked even when the distance
            // fits.
            if (!near[lane] || j == 0 || projectileKind[j] == KIND_NONE || projectileKind[j] == KIND_BLACK_HOLE) continue;
            pullToward(hx, hy, projectileX[j], projectileY[j], d[lane], projectileVelX[j], projectileVelY[j], 33000, 3);
        }
    }
    for (int i = 1; i <= ITEM_SLOTS; ++i)
        if (itemKind[i] != 0) pullIfInReach(hx, hy, itemX[i], itemY[i], itemVelX[i], itemVelY[i], 33000, 1.2);
    // The hole's owner is spared, though its projectiles and the items are not. Players feel the
    // strongest pull but are let go at the lowest speed.
    for (int p = 1; p <= playerCount; ++p)
        if (p != projectileOwner[hole])
            pullIfInReach(hx, hy, playerX[p], playerY[p], playerVelX[p], playerVelY[p], 20000, 5);
}

// The order matters. The frame is reset first because a recipe may choose its own. The crater is
// looked up before the recipe, which often changes or frees the kind, but is cut after it, at the
// place a step back has left. Whether the thing stops depends on the new kind: one that became an
// explosion is judged as an explosion.
static void impact(int slot) {
    projectileFrame[slot] = 1;
    const int crater = craterKindOf(projectileKind[slot]);
    if (const Recipe* r = kindInfo(projectileKind[slot]).onImpact) runRecipe(slot, *r);
    if (!keepsMovingAfterImpact(projectileKind[slot])) projectileVelX[slot] = projectileVelY[slot] = 0;
    if (crater != 0) cutCrater(crater, projectileX[slot], projectileY[slot]);
}

// Every step reads the slot's kind as the steps before it left it.
static void updateSlot(int slot) {
    projectileX[slot] += projectileVelX[slot];
    projectileY[slot] += projectileVelY[slot];
    keepInsideLevel(slot);
    // Read after the border check, so a slot just freed there no longer steers.
    const int kind = projectileKind[slot];
    if (steersNow(kind, projectileTimer[slot])) steer(slot, kind);
    if (projectileKind[slot] == KIND_BLACK_HOLE) pullTowardHole(slot);
    // The position has already moved, so gravity shows from the next frame on. Velocity is per
    // frame and carries one factor, its change per frame a second: at a speedFactor of 0.5 each
    // step adds a quarter, over twice as many frames.
    if (fallsUnderGravity(projectileKind[slot])) projectileVelY[slot] += speedFactor * speedFactor * PROJECTILE_GRAVITY;
    if (projectileTimer[slot] != 0) --projectileTimer[slot];
    // This holds in every frame with the timer at 0, not just the one in which it ran out. A fuse
    // recipe that left both kind and timer alone would therefore run again each frame.
    if (projectileTimer[slot] == 0)
        if (const Recipe* fuse = kindInfo(projectileKind[slot]).onFuse) runRecipe(slot, *fuse);
    bool touched = false;
    if (projectileKind[slot] != KIND_SPARKLE && projectileKind[slot] != KIND_BLOOD) touched = hitPlayers(slot);
    // The kind is read again because the fuse may have changed it and hitPlayers can free the
    // slot, as it does with mushrooms. One impact serves for the terrain and all the players
    // touched together.
    if (!isEffect(projectileKind[slot]) && (touchesTerrain(slot) || touched)) impact(slot);
}

// How many slots ahead the probes' level bytes are asked for.
constexpr int PROBE_PREFETCH_AHEAD = 6;

// The lock has to span the whole loop, since without the level's memory every probe reads as solid
// and each projectile tested would hit at once.
void updateProjectiles() {
    lockLevelPicture();
    for (int slot = nextLiveSlot(1); slot <= PROJECTILE_SLOTS; slot = nextLiveSlot(slot + 1)) {
        // Only a hint to the cache: the slot may be empty or change course before its turn without
        // any effect on the result. The bound keeps the look ahead within the pool.
        if (slot + PROBE_PREFETCH_AHEAD <= PROJECTILE_SLOTS) prefetchProbes(slot + PROBE_PREFETCH_AHEAD);
        updateSlot(slot);
    }
    unlockLevelPicture();
}
