// Projectile flight: every live slot of the pool moves, steers, falls, burns out and hits, in slot
// order, so children spawned into higher slots already move in the frame they were made.
#include "weapons/weapons.h"
#include "match/state.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

// ---- the recipes
static constexpr RecipeAction restart(Effect** sound) { return {.act = RecipeAct::RestartSound, .sound = sound}; }
static constexpr RecipeAction play(Effect** sound) { return {.act = RecipeAct::PlaySound, .sound = sound}; }
static constexpr RecipeAction act(RecipeAct a) { return {.act = a}; }
static constexpr RecipeAction spawn(int count, int kind, SpawnMode mode) {
    return {.act = RecipeAct::Spawn, .count = int16_t(count), .kind = int8_t(kind), .mode = mode};
}
static constexpr RecipeAction spawnEither(int count, int kind, int otherKind, SpawnMode mode) {
    return {.act = RecipeAct::Spawn, .count = int16_t(count), .kind = int8_t(kind), .otherKind = int8_t(otherKind),
            .mode = mode};
}
static constexpr RecipeAction spawnOwnerless(int count, int kind, SpawnMode mode) {
    return {.act = RecipeAct::SpawnOwnerless, .count = int16_t(count), .kind = int8_t(kind), .mode = mode};
}
static constexpr RecipeAction spawnUnlessOneIn(int chance, int kind, SpawnMode mode) {
    return {.act = RecipeAct::SpawnUnlessOneIn, .count = 1, .kind = int8_t(kind), .mode = mode,
            .chance = int8_t(chance)};
}
static constexpr RecipeAction become(int kind) { return {.act = RecipeAct::Become, .kind = int8_t(kind)}; }
static constexpr RecipeAction becomeOneIn(int chance, int kind) {
    return {.act = RecipeAct::BecomeOneIn, .kind = int8_t(kind), .chance = int8_t(chance)};
}
static constexpr RecipeAction becomeWhenTimerOut(int kind) {
    return {.act = RecipeAct::BecomeWhenTimerOut, .kind = int8_t(kind)};
}
static constexpr RecipeAction stepBack = act(RecipeAct::StepBack);
static constexpr RecipeAction carry = act(RecipeAct::Carry);
static constexpr RecipeAction resetFrame = act(RecipeAct::ResetFrame);
static constexpr RecipeAction stop = act(RecipeAct::Stop);
static constexpr RecipeAction freeSlot = act(RecipeAct::Free);
static constexpr RecipeAction fuseCrater = act(RecipeAct::FuseCrater);
static constexpr RecipeAction bounce = act(RecipeAct::Bounce);
static constexpr RecipeAction drillFrame = act(RecipeAct::DrillFrame);

// When the timer of one of these kinds reaches 0. Sounds come first, then the effect.
const Recipe fuseRecipes[] = {
    {{3}, {restart(&RAJAH1), restart(&RAJAH3), become(106), resetFrame, stop, spawn(14, 13, SPAWN_SCATTER)}},
    {{5}, {restart(&RAJAH3), become(106), resetFrame, stop, spawn(14, 13, SPAWN_SCATTER)}},
    {{1}, {restart(&RAJAH2), become(101), resetFrame, carry, spawn(14, 18, SPAWN_CARRY)}},
    {{8}, {restart(&RAJAH2), spawn(119, 16, SPAWN_SCATTER), become(106)}},
    {{9}, {restart(&RAJAH1), spawn(2, 5, SPAWN_SCATTER), spawn(2, 1, SPAWN_BURST), become(106)}},
    {{29}, {restart(&RAJAH2), spawnEither(79, 19, 21, SPAWN_BURST), become(106)}},
    {{54}, {become(106)}},
    {{53}, {spawn(24, 54, SPAWN_BURST), become(106)}},
    {{28}, {spawn(119, 14, SPAWN_SCATTER), become(106)}},
    {{40}, {spawnEither(15, 3, 5, SPAWN_SCATTER), spawn(24, 1, SPAWN_SCATTER), spawn(15, 46, SPAWN_SCATTER),
            become(106)}},
    {{17}, {become(105)}},
    {{30}, {stepBack, spawn(11, 107, SPAWN_SCATTER), spawn(21, 51, SPAWN_SCATTER), freeSlot}},
    {{46}, {spawnEither(14, 3, 5, SPAWN_SCATTER), spawn(9, 1, SPAWN_SCATTER), become(106)}},
    {{32}, {restart(&RAJAH3), carry, spawn(4, 20, SPAWN_CARRY), become(104)}},
    // A firestorm usually carries on: its successor may take this very slot.
    {{33}, {spawn(49, 18, SPAWN_SCATTER), freeSlot, spawnUnlessOneIn(15, 33, SPAWN_BURST)}},
    {{26}, {restart(&RAJAH2), restart(&RAJAH3), fuseCrater, spawn(69, 13, SPAWN_BURST),
            spawnEither(9, 1, 5, SPAWN_BURST), spawn(6, 3, SPAWN_SCATTER), spawn(5, 106, SPAWN_SCATTER),
            become(106)}},
    {{22}, {restart(&RAJAH2), fuseCrater, spawn(39, 19, SPAWN_SCATTER), become(106)}},
};
const int fuseRecipeCount = int(std::size(fuseRecipes));

// On touching the terrain or a player. The impact sounds lead each recipe.
const Recipe impactRecipes[] = {
    {{2}, {restart(&RAJAH2), stepBack, spawnEither(19, 11, 12, SPAWN_SCATTER), become(102)}},
    {{1}, {restart(&RAJAH3), stepBack, spawn(19, 18, SPAWN_SCATTER), become(101)}},
    {{6}, {spawn(4, 33, SPAWN_SCATTER), spawnEither(14, 3, 5, SPAWN_SCATTER), spawn(1, 52, SPAWN_SCATTER),
           become(103)}},
    {{90, 91}, {freeSlot}},
    {{49}, {stepBack, spawn(15, 105, SPAWN_SCATTER), spawn(17, 17, SPAWN_SCATTER), freeSlot}},
    // The owned drops drip blood as they fall; the others do not.
    {{48}, {restart(&LIMASEI), stepBack, spawn(4, 15, SPAWN_SCATTER), spawnOwnerless(11, 15, SPAWN_SCATTER),
            freeSlot}},
    {{27}, {spawn(5, 106, SPAWN_SCATTER), spawn(3, 5, SPAWN_SCATTER), become(106)}},
    {{41, 42, 45}, {become(103)}},
    {{43}, {spawnEither(12, 3, 5, SPAWN_SCATTER), spawn(7, 1, SPAWN_SCATTER), become(106)}},
    {{44}, {spawn(15, 13, SPAWN_SCATTER), become(106)}},
    {{8}, {restart(&RAJAH2), spawn(119, 16, SPAWN_SCATTER), become(106)}},
    {{29}, {restart(&RAJAH2), spawn(39, 19, SPAWN_BURST), become(104)}},
    // The bouncers end only at the first bounce after their time ran out; kind 20 by chance.
    {{20}, {play(&PIKKUKIMP), stepBack, bounce, becomeOneIn(12, 106)}},
    {{24}, {play(&RAJAH2), stepBack, bounce, spawn(4, 13, SPAWN_SCATTER), becomeWhenTimerOut(106)}},
    {{52}, {play(&MUSTAUK), stepBack, bounce, becomeWhenTimerOut(106)}},
    {{23, 25, 34, 50, 51}, {stepBack, bounce, becomeWhenTimerOut(106)}},
    {{4, 19, 21}, {become(104)}},
    {{9}, {spawn(3, 13, SPAWN_SCATTER), drillFrame}},
    {{18}, {become(101)}},
    {{10}, {restart(&RAJAH2), spawn(7, 5, SPAWN_SCATTER), become(106)}},
    {{16}, {stepBack, become(101)}},
    {{53, 54}, {stepBack}},
    {{3}, {restart(&RAJAH1), stepBack, spawn(17, 13, SPAWN_SCATTER), become(106)}},
    {{5}, {stepBack, spawnEither(14, 12, 13, SPAWN_SCATTER), become(106)}},
    {{14, 15}, {freeSlot}},
    {{13}, {stepBack, become(103)}},
    {{11, 12}, {stepBack, become(101)}},
    {{17}, {play(&LIMASEI)}},
};
const int impactRecipeCount = int(std::size(impactRecipes));

const Recipe* findRecipe(const Recipe* table, int count, int kind) {
    if (kind == 0) return nullptr;
    for (int r = 0; r < count; ++r)
        for (int k = 0; k < RECIPE_KINDS && table[r].kinds[k] != 0; ++k)
            if (table[r].kinds[k] == kind) return &table[r];
    return nullptr;
}

static constexpr int8_t movingAfterImpact[] = {9, 20, 23, 24, 25, 33, 34, 46, 50, 51, 52};
bool keepsMovingAfterImpact(int kind) {
    return std::find(std::begin(movingAfterImpact), std::end(movingAfterImpact), kind) != std::end(movingAfterImpact);
}

int craterKindOf(int kind) {
    if ((kind > 0 && kind < 11 && kind != 4) || kind == 16 || kind == 33 || kind == 46) return kind;
    return 0;
}

bool fallsUnderGravity(int kind) {
    return kind < 100 && kind != 10 && kind != 27 && kind != 34 && kind != 90 && kind != 91;
}

// ---- carrying out a recipe
static void spawnFrom(int slot, const RecipeAction& a, int8_t owner) {
    for (int n = 0; n < a.count; ++n) {
        int8_t kind = a.kind;
        if (a.otherKind != 0 && randomInt(2) != 0) kind = a.otherKind;
        spawnProjectile(a.mode, int32_t(projectileX[slot]), int32_t(projectileY[slot]), kind, owner);
    }
}

static void bounceOff(int slot) {
    const double a = (1 + randomInt(358)) * degreesToRadians;
    projectileVelX[slot] = std::cos(a) * gameSpeedScale * speedFactor * 9;
    projectileVelY[slot] = std::sin(a) * gameSpeedScale * speedFactor * 9;
}

static void runRecipe(int slot, const Recipe& recipe) {
    const int8_t owner = projectileOwner[slot];
    for (const RecipeAction& a : recipe.actions) {
        switch (a.act) {
        case RecipeAct::End: return;
        case RecipeAct::RestartSound: restartEffect(*a.sound); break;
        case RecipeAct::PlaySound: playEffect(*a.sound); break;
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
        case RecipeAct::BecomeWhenTimerOut:
            if (projectileTimer[slot] == 0) projectileKind[slot] = a.kind;
            break;
        case RecipeAct::ResetFrame: projectileFrame[slot] = 1; break;
        case RecipeAct::Stop: projectileVelX[slot] = projectileVelY[slot] = 0; break;
        case RecipeAct::Free: projectileKind[slot] = 0; break;
        case RecipeAct::FuseCrater: cutFuseCrater(projectileX[slot], projectileY[slot]); break;
        case RecipeAct::Bounce: bounceOff(slot); break;
        case RecipeAct::DrillFrame: projectileFrame[slot] = int8_t(1 + randomInt(3)); break;
        }
    }
}

// ---- the steps of one slot's frame
static void keepInsideLevel(int slot) {
    double& x = projectileX[slot];
    double& y = projectileY[slot];
    if (x < 40) { x = 40; projectileKind[slot] = 0; }
    if (y < 40) { y = 40; projectileKind[slot] = 0; }
    if (x > levelWidth - 40) { x = levelWidth - 40; projectileKind[slot] = 0; }
    if (y > levelHeight - 40) { y = levelHeight - 40; projectileKind[slot] = 0; }
}

// The nearest other player by the axis distances to the box's centre, player 1 when none is
// nearer than 4000 pixels.
static int steeringTarget(int slot) {
    int target = 1, best = 4000;
    for (int p = 1; p <= playerCount; ++p) {
        if (p == projectileOwner[slot]) continue;
        const int sum = std::abs(int32_t(projectileY[slot] - (playerY[p] + 35))) +
                        std::abs(int32_t(projectileX[slot] - (playerX[p] + 35)));
        if (sum < best) {
            best = sum;
            target = p;
        }
    }
    return target;
}

static void steer(int slot, int kind) {
    const int t = steeringTarget(slot);
    const double dx = projectileX[slot] - (playerX[t] + 35);
    const double dy = projectileY[slot] - (playerY[t] + 25);
    const int d = std::max(std::abs(int32_t(dx)), std::abs(int32_t(dy)));
    if (d == 0) return;   // on the target point there is no direction to turn to: fly on as before
    const double f = speedFactor;
    double& velX = projectileVelX[slot];
    double& velY = projectileVelY[slot];
    if (kind == 10) {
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

// Pulls one thing toward the hole when it is between 21 and 399 pixels away (the sum of the axis
// distances) and moves slower than the limit.
static void pullToward(double holeX, double holeY, double x, double y, double& velX, double& velY, int limit,
                       double strength) {
    const double f = speedFactor;
    const int d = std::abs(int32_t(holeY - y)) + std::abs(int32_t(holeX - x));
    const int speed = std::abs(int32_t(velY * 1000 / f)) + std::abs(int32_t(velX * 1000 / f));
    if (d <= 20 || d >= 400 || speed >= limit) return;
    velX += (holeX - x) / d * f * strength;
    velY += (holeY - y) / d * f * strength;
}

static void pullTowardHole(int hole) {
    const double hx = projectileX[hole], hy = projectileY[hole];
    for (int j = 1; j <= PROJECTILE_SLOTS; ++j)
        if (j != hole && projectileKind[j] != 0 && projectileKind[j] != 52)
            pullToward(hx, hy, projectileX[j], projectileY[j], projectileVelX[j], projectileVelY[j], 33000, 3);
    for (int i = 1; i <= ITEM_SLOTS; ++i)
        if (itemKind[i] != 0) pullToward(hx, hy, itemX[i], itemY[i], itemVelX[i], itemVelY[i], 33000, 1.2);
    for (int p = 1; p <= playerCount; ++p)
        if (p != projectileOwner[hole])
            pullToward(hx, hy, playerX[p], playerY[p], playerVelX[p], playerVelY[p], 20000, 5);
}

static void impact(int slot) {
    projectileFrame[slot] = 1;
    const int crater = craterKindOf(projectileKind[slot]);
    if (const Recipe* r = findRecipe(impactRecipes, impactRecipeCount, projectileKind[slot])) runRecipe(slot, *r);
    if (!keepsMovingAfterImpact(projectileKind[slot])) projectileVelX[slot] = projectileVelY[slot] = 0;
    if (crater != 0) cutCrater(crater, projectileX[slot], projectileY[slot]);
}

// Every step reads the slot's kind as the steps before it left it.
static void updateSlot(int slot) {
    projectileX[slot] += projectileVelX[slot];
    projectileY[slot] += projectileVelY[slot];
    keepInsideLevel(slot);
    const int kind = projectileKind[slot];
    if ((kind == 10 && projectileTimer[slot] == 0) || kind == 50 || kind == 23) steer(slot, kind);
    if (projectileKind[slot] == 52) pullTowardHole(slot);
    if (fallsUnderGravity(projectileKind[slot])) projectileVelY[slot] += speedFactor * speedFactor * 0.25;
    if (projectileTimer[slot] != 0) --projectileTimer[slot];
    if (projectileTimer[slot] == 0)
        if (const Recipe* fuse = findRecipe(fuseRecipes, fuseRecipeCount, projectileKind[slot])) runRecipe(slot, *fuse);
    bool touched = false;
    if (projectileKind[slot] != 14 && projectileKind[slot] != 15) touched = hitPlayers(slot);
    if (projectileKind[slot] < 100 && (touchesTerrain(slot) || touched)) impact(slot);
}

void updateProjectiles() {
    lockLevelPicture();
    for (int slot = 1; slot <= PROJECTILE_SLOTS; ++slot)
        if (projectileKind[slot] != 0) updateSlot(slot);
    unlockLevelPicture();
}
