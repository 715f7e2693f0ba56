// The computer players' minds: what each notices in its viewport, where it goes (away from what
// explodes, to health and ammunition, to the opponent or exploring), how it walks, jumps and
// ropes there, and how it picks a weapon, aims and fires.
#include "bots/bot.h"
#include "bots/brain.h"
#include "bots/map.h"
#include "bots/search.h"
#include "match/match.h"
#include "weapons/item_types.h"
#include "weapons/weapons.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

const BotSkill botSkills[BOT_SKILL_LEVELS + 1] = {
    {},
    /* helppo */ {.reactionMs = 400, .aimErrorDegrees = 30, .bestWeaponPercent = 20, .takesChanceShots = false,
                  .pressesForAShot = false},
    /* normaali */ {.reactionMs = 200, .aimErrorDegrees = 10, .bestWeaponPercent = 60, .takesChanceShots = false,
                    .pressesForAShot = true},
    /* kova */ {.reactionMs = 80, .aimErrorDegrees = 1, .bestWeaponPercent = 95, .takesChanceShots = true,
                .pressesForAShot = true},
};

constexpr int REFERENCE_FRAME_MS = 25;      // one frame at a frame-time factor of 1
constexpr int ANGLES = 35;                  // aims 10, 15, ... 180 degrees
constexpr int ANGLES_PER_FRAME = 6;         // of a sweep through them, tried each frame
constexpr int STUCK_FRAMES = 40;            // without getting nearer the goal: try the rope
constexpr int EXPLORE_FRAMES = 1500;        // an exploring goal not reached by then is given up
constexpr int LOOKOUT_FRAMES = 60;          // the lookout is chosen afresh this often, and once
constexpr int SOONEST_LOOKOUT = 15;         // reached, no sooner than this
constexpr int REPLAN_FRAMES = 200;          // the route to the goal is found afresh this often,
constexpr int SOONEST_REPLAN = 12;          // and when off it, no sooner than this
constexpr int PATH_LOOKAHEAD = 8;           // places ahead on the path the bot may have got to
constexpr int WALK_AHEAD = 6;               // places walked toward at once
constexpr double GOAL_MOVED = 40;           // a goal moved further than this is routed to afresh
constexpr double LAST_PLACE_REACH = 60;     // from the route's last place the goal is walked to straight
constexpr int REFRESH_COLUMNS = 1;          // of the map's changed columns, worked out again each frame;
constexpr int BUILD_COLUMNS = 4;            // and of all its columns' ways over its first frames
constexpr int MAP_BUILD_FRAMES = LEVEL_WIDTH / MAP_COLUMN / BUILD_COLUMNS + 1;
constexpr int RESPAWN_FRAMES = 150;         // a killed opponent reappears after this long
constexpr int ROPE_AIM_FRAMES = 40;
constexpr int ROPE_CLIMB_FRAMES = 160;
constexpr int ROPE_WOUND_FRAMES = 40;       // hanging wound in this long without landing: let go
constexpr double ROPE_LOOK_STEP = 2;
constexpr double ROPE_MIN_LIFT = 90;        // a hook nearer above than this is not worth it
constexpr int BOLD_AFTER_FRAMES = 40;
constexpr double GOAL_FOOTING = 8, FIGHT_FOOTING = 24;   // how near the goal across is near enough
constexpr double NEAREST_FIGHT = 30, FURTHEST_FIGHT = 150, FIGHT_STEP = 20;   // the distances it may fight at
constexpr double DODGING_FIGHT = 90;
constexpr double MIN_SHOT_VALUE = 4;        // health a shot must be reckoned to take to be worth a round
constexpr double AIM_TURN_DEGREES = 60;     // a shot this far from the aim in hand is worth half as much
constexpr double CHANCE_SHARE = 0.5;        // a chance shot worth this much of the best is taken
constexpr int WEAPON_THINK_FRAMES = 25;
constexpr double SHOT_TRACE_FRAMES = 25;    // how far back along a shot from out of sight its shooter is looked for
constexpr double ROUNDS_DETOUR = 200;       // short of rounds, the bot fetches items this near first:
constexpr double ENOUGH_ROUNDS = 2000, FEW_ROUNDS = 400;   // rounds worth this much health, fewer when
                                                            // the opponent is in sight
constexpr int ROUND_SPOTS = 8;              // places where its rounds lie that the bot keeps in mind
constexpr double LOW_HEALTH = 0.4;          // of full health: go for a health item
constexpr int BOTTOM_ZONE = 260;            // pixels above the level's bottom where a fall is feared
constexpr float IDLE_AIM = 150;             // up and forward, ready for the rope
constexpr int FEAR_MEMORY_FRAMES = 50;
constexpr int LOITER_STEP = 100, LOITER_STEPS = 3;   // no further than LOITER_REACH from where it was
constexpr double LOITER_REACH = 120;                // 300 frames ago: the bot gives up what it went for
constexpr int GAVE_UP_FRAMES = 1500;
constexpr int GAVE_UP_PLACES = 8;
constexpr double GAVE_UP_REACH = 80;
constexpr double FLEE_DISTANCE = 400;       // how far beyond what it runs from the bot makes for
constexpr double ABOVE_REACH = 60;          // an opponent higher above than this is gone up to over the map,
constexpr int FIRING_PLACE_FRAMES = 40;     // to where to shoot from, chosen afresh this often among places
constexpr double FIRING_REACH = 260;        // no further across from him than this
constexpr int STILL_FRAMES = 40;            // not seen to move for this long, the opponent stands still
constexpr double STILL_SHIFT = 1;           // pixels he may shift by and still stand where he stood

// Kinds worth running from when they are near: they explode, burn or pull. The number is how
// near, from middle to middle.
struct Feared { ProjectileKind kind; int reach; };
constexpr Feared fearedKinds[] = {
    {KIND_NUKE, 220},           {KIND_BLACK_HOLE, 300},        {KIND_HAND_GRENADE, 150},
    {KIND_CONE_GRENADE, 150},   {KIND_GAS_BOMB, 150},          {KIND_PLASTIC_EXPLOSIVE, 170},
    {KIND_BEAR_TRAP, 90},       {KIND_FIRESTORM, 120},         {KIND_NAPALM, 130},
    {KIND_NAPALM_FIRE, 90},     {KIND_MUSHROOMS, 130},         {KIND_HOMING_BOUNCER, 150},
    {KIND_BOUNCY_THING, 130},   {KIND_LAUNCHED_GRENADE, 120},  {KIND_GAS_CLOUD, 90},
    {KIND_CHICKEN, 200},        {KIND_NUISANCE, 90},
};
static constexpr std::array<int, KIND_ENTRIES> fearReach = [] {
    std::array<int, KIND_ENTRIES> t{};
    for (const Feared& f : fearedKinds) t[f.kind] = f.reach;
    return t;
}();

enum class Move : uint8_t { Walk, RopeAim, RopeClimb, SwingAim, Swing };

struct Danger { bool near = false; double x = 0, y = 0; };
struct GaveUp { double x = 0, y = 0; int until = 0; };
struct Place { double x = 0, y = 0; };
struct RoundSpot { bool known = false; double x = 0, y = 0; };

struct Bot {
    bool active = false;
    uint64_t random = 0;
    const BotSkill* skill = nullptr;
    int reactionFrames = 0;
    int seen[PLAYER_SLOTS] = {};        // frames each other player has been in sight in a row
    int fearedFrames = 0;               // frames something to run from has been in sight
    int incomingFrames = 0;             // frames an opponent's shot has been seen coming at it
    Danger fear;                        // what the bot runs from, and for how many frames more
    int fearLeft = 0;
    int target = 0;                     // the opponent noticed
    bool remembers = false;             // where the opponent was last seen
    RoundSpot roundSpots[ROUND_SPOTS];  // where rounds for its weapons were seen lying
    int nextRoundSpot = 0;              // the one given up for the next, all being known
    int32_t opponentHealth = 0;         // the full health of the opponent last noticed
    double memoryX = 0, memoryY = 0;
    double goalX = 0, goalY = 0;
    bool exploring = false;
    int goalFrames = 0;
    double nearest = 0;                 // the nearest the bot has come to its goal
    int stuckFrames = 0;
    Move move = Move::Walk;
    int moveFrames = 0;
    int failures = 0;                   // ways tried in a row that did not work out
    double ropeStartY = 0;              // where the bot stood when it took to the rope
    int woundFrames = 0;
    bool swingFlown = false;            // the swing flown from where it stands, its aim found
    int swingBackFrames = 0;            // frames it still walks back to the swing's start
    int swingInAir = 0;                 // frames of the swing off the ground, and wound in all the way
    int swingWound = 0;
    bool swingFalling = false;          // let go of a held swing, and for how many frames
    int swingFallFrames = 0;
    Place jammedAt;                     // where it has stood pressing on without moving,
    int jammedFrames = 0;               // for how long,
    int unjamFrames = 0;                // and how long it still walks back the other way
    int unjamDir = 0;
    float ropeAngle = IDLE_AIM;
    uint8_t ropeFacing = 2;
    int sweep = 0;                      // the next angle of the aim sweep
    int sweepSlot = 0;                  // the slot it sweeps, 0 for the one in hand
    double sweepScore = 0;              // the best of the sweep so far, and its aim and worth
    float sweepAngle = 0;
    double sweepValue = 0;
    bool aimFound = false;              // the last whole sweep found a shot that hits
    double bestValue = 0;               // and what that shot is worth
    bool firing = false;                // the trigger, as last made up
    bool restless = false;              // it has been getting nowhere
    int lastShotFrame = -100000;        // when it last fired
    int lastShotAtIt = -100000;         // when it last saw an opponent's shot fly
    float aimAngle = 90;
    double aimError = 0;
    int wantedSlot = 1;
    int weaponFrames = 0;
    int weaponTarget = 0;               // the opponent in sight when the weapon was last chosen
    double reach[WEAPON_SLOTS + 1] = {};   // of each slot's shot, once worked out
    BotActions last;
    int frame = 0;                      // frames since the match started
    GaveUp gaveUp[GAVE_UP_PLACES];
    int nextGaveUp = 0;
    TerrainMap map;                     // the level as it knows it, and the ways over it
    Search search;                      // where the opponent may be
    Routes routes;
    std::vector<int16_t> path;          // the places on the way to the goal
    size_t pathStep = 0;                // the one of them it stands on
    int plannedAt = -100000;
    double plannedX = -1e9, plannedY = -1e9;   // the goal the path leads to
    bool direct = false;                // the goal is made for straight, not over the map (running away)
    double wayX = 0, wayY = 0;          // where it steers for now: a place on the path, or the goal
    MapWay way{NO_PLACE, Way::Walk, 0, 0, 0};   // the way it is on
    int wayFrom = NO_PLACE;
    int lastPlace = NO_PLACE;           // the place it last stood on
    int lookoutAt = -100000;            // when it last chose where to look for the opponent
    int32_t othersKills = 0;            // the opponents' scores: one falling out loses a point
    Place trail[LOITER_STEPS];          // where the bot was, every LOITER_STEP frames
    int32_t targetKillsSeen = 0;        // the bot's kills when it last looked: the one killed reappears anywhere
    int firingPlace = NO_PLACE;         // where a shot at the opponent is likely from,
    int firingAt = -100000;             // when it was chosen
    double firingForX = -1e9, firingForY = -1e9;   // and where he stood then
    Place stood{-1e9, -1e9};            // where the opponent stood when last thought about,
    int stoodFrames = 0;                // and for how long he had stood there
};
static Bot bots[PLAYER_SLOTS];

// ---- the bot's own generator (splitmix64)
static uint64_t nextRandom(Bot& b) {
    uint64_t z = (b.random += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
static int randomBelow(Bot& b, int n) { return n <= 0 ? 0 : int(nextRandom(b) % uint64_t(n)); }
static double randomBetween(Bot& b, double low, double high) {
    return low + (high - low) * double(nextRandom(b) >> 11) / double(1ull << 53);
}

void startComputerPlayer(int p, uint32_t launchTick, int skill) {
    Bot& b = bots[p];
    b = Bot{};
    b.active = true;
    b.random = uint64_t(launchTick) * 0x100000001B3ull + uint64_t(p);
    b.skill = &botSkills[std::clamp(skill, BOT_SKILL_EASY, BOT_SKILL_HARD)];
    b.reactionFrames = std::max(1, b.skill->reactionMs / REFERENCE_FRAME_MS);
}

void stopComputerPlayers() {
    for (Bot& b : bots) b.active = false;
}

// ---- helpers on the player's box
static double middleX(int p) { return playerX[p] + PLAYER_SIZE / 2; }
static double middleY(int p) { return playerY[p] + PLAYER_SIZE / 2; }
static void hold(BotActions& a, PlayerAction action) { a.held[action] = true; }
// Keys that act on being pressed, not on being held, are let go between presses.
static void press(const Bot& b, BotActions& a, PlayerAction action) {
    if (!b.last.held[action]) a.held[action] = true;
}

// Ground under the feet, as far as the view shows.
static bool groundBelow(const Sight& s, int p) {
    return groundUnderBox(int(playerX[p]), int(playerY[p]), [&s](int x, int y) { return solidInSight(s, x, y); });
}

static bool wallAhead(const Sight& s, int p, int dir) {
    const int x = int(playerX[p]) + (dir > 0 ? 64 : 6), y = int(playerY[p]);
    for (int dy = 14; dy <= 50; dy += 6)
        if (solidInSight(s, x, y + dy)) return true;
    return false;
}

// A wall where the side of the box meets it a few steps on: on a walk the map found, rising
// ground is climbed by the movement itself, and only such a wall stops the player.
static bool wallAtSide(const Sight& s, int p, int dir, double step) {
    constexpr double STEPS_AHEAD = 2;
    const ProbePoint& side = probePoints[dir > 0 ? RIGHT_SIDE_PROBE : LEFT_SIDE_PROBE];
    return solidInSight(s, int(playerX[p] + dir * STEPS_AHEAD * step) + side.x, int(playerY[p]) + side.y);
}

// Nothing to stand on ahead down to the level's deadly bottom, as far as the view shows.
static bool deadlyDropAhead(const Sight& s, int p, int dir) {
    const int x = int(playerX[p]) + 35 + dir * 45;
    const int bottom = std::min(s.bottom, levelHeight);
    if (bottom < levelHeight - 60) return false;     // the bottom is out of sight: no telling
    for (int y = int(playerY[p]) + 60; y < bottom - 60; y += 4)
        if (solidInSight(s, x, y)) return false;
    return true;
}

// Ground a short fall below the feet, a little ahead.
static bool landingAhead(const Sight& s, int p, int dir) {
    const int x = int(playerX[p]) + 35 + dir * 30, y = int(playerY[p]) + 60;
    for (int dy = 0; dy < 120; dy += 4)
        if (solidInSight(s, x, y + dy)) return true;
    return false;
}

// ---- noticing
static void notice(Bot& b, int p, const Sight& s) {
    b.target = 0;
    double best = 1e9;
    for (int o = 1; o <= playerCount; ++o) {
        const bool visible = o != p && playerDeathTimer[o] == 0 && boxInSight(s, playerX[o], playerY[o], PLAYER_SIZE, PLAYER_SIZE);
        b.seen[o] = visible ? b.seen[o] + 1 : 0;
        if (b.seen[o] < b.reactionFrames) continue;
        const double d = std::hypot(middleX(o) - middleX(p), middleY(o) - middleY(p));
        if (d < best) {
            best = d;
            b.target = o;
        }
    }
    if (b.target) {
        b.opponentHealth = fullHealthOf(b.target);
        b.remembers = true;
        b.memoryX = playerX[b.target];
        b.memoryY = playerY[b.target];
        opponentSeen(b.search, b.memoryX, b.memoryY, b.frame, characterRunSpeed[playerCharacter[b.target]]);
    }
}


// Its own shot (of which it gets half) is let be when its burst would take little of its health
// and it does not bounce about hurting whatever it touches.
static bool ownShotHarmless(int p, int slot, double distance) {
    constexpr double LITTLE_HEALTH = 0.1;
    const int kind = projectileKind[slot];
    if (projectileOwner[slot] != p || (keepsMovingAfterImpact(kind) && kindHitDamage[kind] > 0)) return false;
    return burstOnShooter(kind, distance) < LITTLE_HEALTH * playerHealth[p];
}

static Danger nearestDanger(Bot& b, int p, const Sight& s) {
    Danger d;
    double best = 1e9;
    for (int i = 1; i <= PROJECTILE_SLOTS; ++i) {
        const int kind = projectileKind[i];
        if (kind <= KIND_NONE || fearReach[kind] == 0) continue;
        if (!boxInSight(s, projectileX[i], projectileY[i], 30, 30)) continue;
        const double dx = projectileX[i] + 15 - middleX(p), dy = projectileY[i] + 15 - middleY(p);
        const double distance = std::hypot(dx, dy);
        if (distance >= fearReach[kind] || distance >= best || ownShotHarmless(p, i, distance)) continue;
        best = distance;
        d = {true, projectileX[i] + 15, projectileY[i] + 15};
    }
    b.fearedFrames = d.near ? b.fearedFrames + 1 : 0;
    if (d.near && b.fearedFrames >= b.reactionFrames) {   // noticed: remembered a while out of sight
        b.fear = d;
        b.fearLeft = FEAR_MEMORY_FRAMES;
    }
    if (b.fearLeft == 0) return {};
    --b.fearLeft;
    return b.fear;
}

// Whether an opponent's shot has flown in sight lately: till then the bot trades the half damage
// of its own bursts for the whole they do to him.
static void noteShotsAtIt(Bot& b, int p, const Sight& s) {
    for (int i = 1; i <= PROJECTILE_SLOTS; ++i) {
        const int kind = projectileKind[i];
        if (kind <= KIND_NONE || isEffect(kind) || projectileOwner[i] == p || projectileOwner[i] < 1 ||
            projectileOwner[i] > MAX_PLAYERS || kindHitDamage[kind] <= 0)
            continue;
        if (!boxInSight(s, projectileX[i], projectileY[i], 30, 30)) continue;
        b.lastShotAtIt = b.frame;
        if (!b.target) {   // the shooter is out of sight, back along the shot's way
            b.remembers = true;
            b.memoryX = std::clamp(projectileX[i] - SHOT_TRACE_FRAMES * projectileVelX[i], 0.0, double(levelWidth - PLAYER_SIZE));
            b.memoryY = std::clamp(projectileY[i] - SHOT_TRACE_FRAMES * projectileVelY[i], 0.0, double(levelHeight - BOTTOM_ZONE));
        }
        return;
    }
}

// An opponent's shot in sight that would touch the bot within a few frames, flown ahead in a
// straight line pulled down by gravity.
static bool shotIncoming(int p, const Sight& s) {
    constexpr int LOOKAHEAD = 15, CHECKS = 12;   // frames flown ahead, shots looked at a frame
    const double gravity = speedFactor * speedFactor * PROJECTILE_GRAVITY;
    int looked = 0;
    for (int i = nextLiveSlot(1); i <= PROJECTILE_SLOTS && looked < CHECKS; i = nextLiveSlot(i + 1)) {
        const int kind = projectileKind[i], owner = projectileOwner[i];
        if (isEffect(kind) || owner == p || owner < 1 || owner > MAX_PLAYERS || kindHitDamage[kind] <= 0) continue;
        if (!boxInSight(s, projectileX[i], projectileY[i], 30, 30)) continue;
        ++looked;
        double x = projectileX[i], y = projectileY[i], velY = projectileVelY[i];
        for (int frame = 0; frame < LOOKAHEAD; ++frame) {
            x += projectileVelX[i];
            y += velY;
            if (fallsUnderGravity(kind)) velY += gravity;
            if (inHitBox(x, y, playerX[p], playerY[p])) return true;
        }
    }
    return false;
}

// A shot on its way noticed (after a reaction time), the bot on its feet jumps over it.
static void dodge(Bot& b, int p, const Sight& s, BotActions& a) {
    b.incomingFrames = shotIncoming(p, s) ? b.incomingFrames + 1 : 0;
    if (b.incomingFrames >= b.reactionFrames && b.move == Move::Walk && !ropeAttached[p] && groundBelow(s, p))
        hold(a, ACTION_JUMP);
}

static bool bold(const Bot& b) { return b.frame - b.lastShotAtIt > BOLD_AFTER_FRAMES; }

// ---- items
// Whether the ammunition pack fills a counter of one of the player's own weapons.
static bool packRefillsOwnWeapon(int p) {
    for (const AmmoRefill& refill : ammoPackRefill)
        for (int slot = 1; slot <= WEAPON_SLOTS; ++slot)
            if (characterAmmoIndex[characterWeaponEntry(playerCharacter[p], slot)] == refill.ammoIndex) return true;
    return false;
}

static bool usableItem(int p, int type, bool wantHealth) {
    const ItemType* t = findItemType(type);
    if (!t) return false;
    switch (t->effect) {
    case ITEM_HEALTH: return wantHealth || playerHealth[p] < fullHealthOf(p);
    case ITEM_AMMO_PACK: return !wantHealth && packRefillsOwnWeapon(p);
    case ITEM_POWER_UP:
    case ITEM_HEALING_BOUNCER: return !wantHealth;
    case ITEM_AMMUNITION: return !wantHealth && t->character == playerCharacter[p];
    case ITEM_SURPRISE: return false;
    }
    return false;
}

// Where the player's box stands to take item i: the middle of the item's pick-up reach.
static Place pickUpPlace(int i) {
    constexpr double PICK_UP_SHIFT = 10;
    return {itemX[i] - PICK_UP_SHIFT, itemY[i] - PICK_UP_SHIFT};
}

// The nearest item in sight worth going for; false when there is none.
static bool gaveUpOn(const Bot& b, double x, double y);

static bool itemToFetch(const Bot& b, int p, const Sight& s, bool healthOnly, double& x, double& y) {
    double best = 1e9;
    for (int i = 1; i <= ITEM_SLOTS; ++i) {
        if (itemKind[i] == 0 || !boxInSight(s, itemX[i], itemY[i], ITEM_SIZE, ITEM_SIZE)) continue;
        const Place at = pickUpPlace(i);
        if (gaveUpOn(b, at.x, at.y)) continue;
        if (!usableItem(p, itemKind[i], healthOnly) || (healthOnly && findItemType(itemKind[i])->effect != ITEM_HEALTH))
            continue;
        const double d = std::hypot(itemX[i] - playerX[p], itemY[i] - playerY[p]);
        if (d >= best) continue;
        best = d;
        x = at.x;
        y = at.y;
    }
    return best < 1e9;
}

static bool givesRounds(int p, int type) {
    const ItemType* t = findItemType(type);
    return t && (t->effect == ITEM_AMMUNITION || t->effect == ITEM_AMMO_PACK) && usableItem(p, type, false);
}

// Where it saw rounds for its weapons lying: the way back there once it runs short. A look at a
// spot without them there forgets it; with every spot known, the oldest makes way.
static void rememberRounds(Bot& b, Place at) {
    for (RoundSpot& spot : b.roundSpots)
        if (!spot.known) {
            spot = {true, at.x, at.y};
            return;
        }
    b.roundSpots[b.nextRoundSpot] = {true, at.x, at.y};
    b.nextRoundSpot = (b.nextRoundSpot + 1) % ROUND_SPOTS;
}

static void noteRounds(Bot& b, int p, const Sight& s) {
    for (RoundSpot& spot : b.roundSpots)
        if (spot.known && boxInSight(s, spot.x, spot.y, PLAYER_SIZE, PLAYER_SIZE)) spot.known = false;
    for (int i = 1; i <= ITEM_SLOTS; ++i)
        if (givesRounds(p, itemKind[i]) && boxInSight(s, itemX[i], itemY[i], ITEM_SIZE, ITEM_SIZE))
            rememberRounds(b, pickUpPlace(i));
}

// The nearest spot where it saw its rounds lying and has not given up on; false when none.
static bool nearestRoundSpot(const Bot& b, int p, double& x, double& y) {
    double best = 1e9;
    for (const RoundSpot& spot : b.roundSpots) {
        const double d = std::hypot(spot.x - playerX[p], spot.y - playerY[p]);
        if (!spot.known || d >= best || gaveUpOn(b, spot.x, spot.y)) continue;
        best = d;
        x = spot.x;
        y = spot.y;
    }
    return best < 1e9;
}

// ---- the goal
static bool armed(int p) {
    for (int slot = 1; slot <= WEAPON_SLOTS; ++slot)
        if (roundsOf(p, slot) > 0) return true;
    return false;
}

// Whether the rounds it has, all hitting, would take less health than enough (a few opponents
// have): then it goes out of its way for more. A weapon that takes several rounds a pull has
// as many pulls left as its rounds make.
static bool wantsRounds(int p, double enough) {
    constexpr double AT = 80;
    double worth = 0;
    for (int slot = 1; slot <= WEAPON_SLOTS; ++slot)
        if (roundsOf(p, slot) > 0)
            worth += double(roundsOf(p, slot)) / roundsPerPull(weaponKindOf(p, slot)) * pullWorth(p, slot, AT, true);
    return worth < enough;
}

// Out of a fight, items are worth the way there only short of rounds or of health: with
// enough of both, looking for the opponent comes first.
static bool needsItems(int p) { return wantsRounds(p, ENOUGH_ROUNDS) || playerHealth[p] < fullHealthOf(p); }

// Rounds that, all hitting, would not take the full health of the opponent it last noticed (before
// it has seen him, of a few opponents) are too few: it goes back for rounds it saw before it runs dry.
static bool shortOfRounds(const Bot& b, int p) { return wantsRounds(p, b.opponentHealth ? b.opponentHealth : ENOUGH_ROUNDS); }

static void setGoal(Bot& b, int p, double x, double y, bool exploring, bool direct = false) {
    b.direct = direct;
    const bool fresh = std::abs(x - b.goalX) > 60 || std::abs(y - b.goalY) > 60 || exploring != b.exploring;
    b.goalX = x;
    b.goalY = y;
    b.exploring = exploring;
    if (!fresh) return;
    b.goalFrames = 0;
    b.stuckFrames = 0;
    b.nearest = std::hypot(x - playerX[p], y - playerY[p]);
}

// ---- places given up on, and the parts of the level not yet looked at
static bool gaveUpOn(const Bot& b, double x, double y) {
    for (const GaveUp& g : b.gaveUp)
        if (b.frame < g.until && std::abs(g.x - x) < GAVE_UP_REACH && std::abs(g.y - y) < GAVE_UP_REACH) return true;
    return false;
}

static void giveUp(Bot& b, double x, double y) {
    b.gaveUp[b.nextGaveUp] = {x, y, b.frame + GAVE_UP_FRAMES};
    b.nextGaveUp = (b.nextGaveUp + 1) % GAVE_UP_PLACES;
}

// ---- the way over the map
// The first swing on the path that no longer lands where the map flew it (the ground has changed
// since) is forgotten; false when there is none.
static bool staleSwingOnPath(Bot& b) {
    for (size_t i = 0; i + 1 < b.path.size(); ++i) {
        const MapWay* w = wayBetween(b.map, b.path[i], b.path[i + 1]);
        if (!w || w->way != Way::Swing) continue;
        int frames = 0;
        const int from = b.path[i];
        if (swingLanding(b.map, placeBoxX(from), placeBoxY(b.map, from), 0, 0, w->ropeAngle, w->ropeFacing, w->letGo, frames) == w->to)
            continue;
        forgetSwing(b.map, from, w->to);
        return true;
    }
    return false;
}

// The path from where the bot stands to the reachable place nearest its goal.
static void followRouteTo(Bot& b, int place) {
    constexpr int SWING_CHECKS = 3;   // routes found afresh at most this often for swings gone stale
    routeTo(b.routes, place, b.path);
    for (int check = 0; check < SWING_CHECKS && !b.path.empty() && staleSwingOnPath(b); ++check) {
        findRoutes(b.map, b.path.front(), b.routes);
        routeTo(b.routes, place, b.path);
    }
    b.pathStep = 0;
    b.stuckFrames = 0;
    b.plannedAt = b.frame;
    b.plannedX = b.goalX;
    b.plannedY = b.goalY;
}

static void planRoute(Bot& b, int here) {
    findRoutes(b.map, here, b.routes);
    followRouteTo(b, placeNearest(b.map, b.goalX, b.goalY, b.routes.cost, UNREACHED));
}

// The goal moved, but the reachable place nearest it is still the path's last.
static bool sameGoalPlace(Bot& b) {
    if (b.path.empty() || b.routes.cost.empty()) return false;
    if (placeNearest(b.map, b.goalX, b.goalY, b.routes.cost, UNREACHED) != b.path.back()) return false;
    b.plannedX = b.goalX;
    b.plannedY = b.goalY;
    return true;
}

static bool onPath(const Bot& b, int here, size_t& step) {
    for (size_t i = b.pathStep; i < b.path.size() && i <= b.pathStep + PATH_LOOKAHEAD; ++i)
        if (b.path[i] == here) {
            step = i;
            return true;
        }
    return false;
}

static bool atPathEnd(const Bot& b) { return !b.path.empty() && b.pathStep + 1 >= b.path.size(); }

// The next stretch of the path: a run of walks at once, or one jump, fall or climb.
static void nextStretch(Bot& b, int here) {
    b.wayFrom = here;
    b.way = {NO_PLACE, Way::Walk, 0, 0, 0};
    b.wayX = b.goalX;
    b.wayY = b.goalY;
    if (atPathEnd(b) || b.path.empty()) return;
    const MapWay* w = wayBetween(b.map, here, b.path[b.pathStep + 1]);
    if (!w) return;
    b.way = *w;
    size_t last = b.pathStep + 1;
    const double dir = placeBoxX(b.path[last]) - placeBoxX(here);
    while (w->way == Way::Walk && last + 1 < b.path.size() && last < b.pathStep + WALK_AHEAD) {
        const MapWay* on = wayBetween(b.map, b.path[last], b.path[last + 1]);
        if (!on || on->way != Way::Walk || (placeBoxX(b.path[last + 1]) - placeBoxX(b.path[last])) * dir <= 0) break;
        ++last;
    }
    const bool lastPlace = last + 1 >= b.path.size();
    const int place = b.path[last];
    if (lastPlace && std::hypot(b.goalX - placeBoxX(place), b.goalY - placeBoxY(b.map, place)) < LAST_PLACE_REACH) return;
    b.wayX = placeBoxX(place);
    b.wayY = placeBoxY(b.map, place);
}

// On a planned jump or fall: it goes as the map worked it out.
static bool leaping(const Bot& b) { return b.way.to != NO_PLACE && (b.way.way == Way::Jump || b.way.way == Way::Fall); }

// Which way across the way it is on leads: 1 right, -1 left.
static int wayDirection(const Bot& b) { return placeBoxX(b.way.to) > placeBoxX(b.wayFrom) ? 1 : -1; }

// Standing still on where a planned jump starts, but further on than where the map flew it from
// (over broken ground a few pixels make another flight): it steps back there first.
static bool aheadOfTakeoff(const Bot& b, int p, const Sight& s) {
    if (b.way.to == NO_PLACE || b.way.way != Way::Jump || playerVelY[p] < 0 || playerVelY[p] > 2 * PLAYER_GRAVITY) return false;
    return (playerX[p] - takeoffX(b.map, b.wayFrom)) * wayDirection(b) > TAKEOFF_SLACK && groundBelow(s, p) &&
           placeUnder(b.map, playerX[p], playerY[p], LANDING_REACH) == b.wayFrom;
}

// Still on the edge of a planned fall, or not yet dropped clear of it.
static bool clearingEdge(const Bot& b, int p) {
    return b.way.to != NO_PLACE && b.way.way == Way::Fall &&
           notYetClearOfEdge(playerX[p] - placeBoxX(b.way.to), playerY[p] - placeBoxY(b.map, b.wayFrom), wayDirection(b));
}

// Falling toward where a planned jump or fall leads, near enough across to be steered onto before
// the feet get down past its edge, which catches them a little short of it and a little below.
static bool fallingOntoLanding(const Bot& b, int p) {
    constexpr double EDGE_CATCH = 25;   // pixels
    if (!leaping(b)) return false;
    const double drop = placeBoxY(b.map, b.way.to) + EDGE_CATCH - playerY[p], v = playerVelY[p];
    if (drop < 0) return false;
    const double frames = (std::sqrt(v * v + 2 * PLAYER_GRAVITY * drop) - v) / PLAYER_GRAVITY;
    return std::abs(placeBoxX(b.way.to) - playerX[p]) <= frames * b.map.walker.step + EDGE_CATCH;
}

// Where to steer for now. On the ground it finds its place on the path (or a new path when it
// is off it, its goal has moved or the path is old); in the air or on the rope it keeps on.
static void steer(Bot& b, int p, const Sight& s) {
    if (b.direct || !mapBuilt(b.map)) {
        b.way = {NO_PLACE, Way::Walk, 0, 0, 0};
        b.wayX = b.goalX;
        b.wayY = b.goalY;
        return;
    }
    const bool standing = groundBelow(s, p) || playerVelY[p] == 0;
    if (b.move != Move::Walk || ropeAttached[p] || !standing) return;
    const int here = placeUnder(b.map, playerX[p], playerY[p], LANDING_REACH);
    // Rising from a jump, sliding down the face below an edge it fell off or brushing a corner
    // on the way down, it touches ground it does not stand on: it keeps on to the way's end. So
    // it does where no place is, till it gets nowhere, and over the places it crosses on its way
    // to an edge it falls off.
    const bool atRest = playerVelY[p] >= 0 && playerVelY[p] <= 2 * PLAYER_GRAVITY;
    if (leaping(b) && here != b.way.to && (!atRest || here == NO_PLACE || clearingEdge(b, p))) return;
    if (here != NO_PLACE) b.lastPlace = here;
    if (here == NO_PLACE && b.lastPlace != NO_PLACE && !b.path.empty() && b.frame - b.plannedAt > SOONEST_REPLAN) {
        // Standing where the map holds no place (a crater not seen whole, a player's head): back to
        // the place it last stood on, and on from there.
        b.way = {NO_PLACE, Way::Walk, 0, 0, 0};
        b.wayX = placeBoxX(b.lastPlace);
        b.wayY = placeBoxY(b.map, b.lastPlace);
        return;
    }
    if (here == NO_PLACE) {   // straight for the goal
        b.way = {NO_PLACE, Way::Walk, 0, 0, 0};
        b.wayX = b.goalX;
        b.wayY = b.goalY;
        return;
    }
    size_t step = 0;
    const bool goalMoved = std::hypot(b.goalX - b.plannedX, b.goalY - b.plannedY) > GOAL_MOVED && !sameGoalPlace(b);
    // Landed a column beside where a jump or fall led, it walks over there and on.
    const bool leapOnPath = leaping(b) && b.pathStep + 1 < b.path.size() && b.path[b.pathStep] == b.wayFrom && b.path[b.pathStep + 1] == b.way.to;
    const MapWay* over = leapOnPath ? wayBetween(b.map, here, b.way.to) : nullptr;
    if (over && over->way == Way::Walk) b.path[b.pathStep] = int16_t(here);
    const bool lost = !onPath(b, here, step);
    if ((goalMoved || lost || b.frame - b.plannedAt > REPLAN_FRAMES) && b.frame - b.plannedAt >= SOONEST_REPLAN) {
        planRoute(b, here);
        onPath(b, here, step);
    } else if (lost) {
        return;
    }
    if (step != b.pathStep) b.stuckFrames = 0;
    b.pathStep = step;
    nextStretch(b, here);
}

// The lookout that shows the most of where the opponent may be, for the walk there.
static void exploreSomewhere(Bot& b, int p) {
    b.lookoutAt = b.frame;
    const int under = mapBuilt(b.map) ? placeUnder(b.map, playerX[p], playerY[p], LANDING_REACH) : NO_PLACE;
    const int here = under != NO_PLACE ? under : b.lastPlace;   // in the air: from where it last stood
    if (placeExists(b.map, here)) {
        findRoutes(b.map, here, b.routes);
        // One given up on makes way for the next best, not for a walk anywhere.
        const auto givenUp = [&b](int place) { return gaveUpOn(b, placeBoxX(place), placeBoxY(b.map, place)); };
        const int lookout = chooseLookout(b.search, b.map, b.routes, b.frame, armed(p), givenUp);
        if (lookout != NO_PLACE) {
            setGoal(b, p, placeBoxX(lookout), placeBoxY(b.map, lookout), true);
            followRouteTo(b, lookout);
            return;
        }
    }
    if (b.exploring) return;
    // Drawn one after the other: the order of a call's arguments is the compiler's, and every
    // build must make the same bot.
    const double y = randomBetween(b, 100, levelHeight - BOTTOM_ZONE);
    const double x = randomBetween(b, 100, levelWidth - 170);
    setGoal(b, p, x, y, true);
}

// Not away from where it was a while ago, though not standing to shoot.
static bool loitering(Bot& b, int p) {
    if (b.frame % LOITER_STEP != 0) return false;
    const int oldest = (b.frame / LOITER_STEP) % LOITER_STEPS;
    const Place then = b.trail[oldest];
    b.trail[oldest] = {playerX[p], playerY[p]};
    const bool stands = b.target && (b.aimFound || b.frame - b.lastShotFrame < LOITER_STEP * LOITER_STEPS);
    if (b.frame < LOITER_STEP * LOITER_STEPS || stands) return false;
    if (std::hypot(playerX[p] - then.x, playerY[p] - then.y) >= LOITER_REACH) return false;
    for (Place& place : b.trail) place = {playerX[p] + 10 * LOITER_REACH, playerY[p]};   // a fresh start
    return true;
}

static double fightDistance(Bot& b, int p);
static double reachOf(Bot& b, int p, int slot);

// Well below the opponent with no shot from where it stands, the bot makes over the map for a
// place a shot at him (at x, y) is likely from, chosen afresh once he has moved or a while has
// passed; false when the map knows of none.
static bool approachOverMap(Bot& b, int p, double x, double y) {
    const bool fresh = b.frame - b.firingAt < FIRING_PLACE_FRAMES && std::hypot(x - b.firingForX, y - b.firingForY) < GOAL_MOVED;
    if (!fresh) {
        b.firingAt = b.frame;
        b.firingForX = x;
        b.firingForY = y;
        b.firingPlace = NO_PLACE;
        const int under = b.frame > MAP_BUILD_FRAMES ? placeUnder(b.map, playerX[p], playerY[p], LANDING_REACH) : NO_PLACE;
        const int here = under != NO_PLACE ? under : b.lastPlace;
        if (placeExists(b.map, here)) {
            findRoutes(b.map, here, b.routes);
            b.firingPlace = firingPlace(b.map, b.routes, here, x, y, std::min(FIRING_REACH, reachOf(b, p, b.wantedSlot)));
        }
    }
    if (b.firingPlace == NO_PLACE) return false;
    setGoal(b, p, placeBoxX(b.firingPlace), placeBoxY(b.map, b.firingPlace), false);
    if (!fresh) followRouteTo(b, b.firingPlace);
    return true;
}

// Whether opponent t has stood where he is for a while, as seen once a reaction time.
static bool standsStill(Bot& b, int t) {
    const bool same = std::abs(playerX[t] - b.stood.x) < STILL_SHIFT && std::abs(playerY[t] - b.stood.y) < STILL_SHIFT;
    b.stoodFrames = same ? b.stoodFrames + b.reactionFrames : 0;
    b.stood = {playerX[t], playerY[t]};
    return b.stoodFrames >= STILL_FRAMES;
}

static void chooseGoal(Bot& b, int p, const Sight& s, const Danger& danger) {
    double x, y;
    if (danger.near) {
        setGoal(b, p, danger.x + (middleX(p) < danger.x ? -FLEE_DISTANCE : FLEE_DISTANCE), playerY[p] - 40, false, true);
    } else if (playerHealth[p] < fullHealthOf(p) * LOW_HEALTH && itemToFetch(b, p, s, true, x, y)) {
        setGoal(b, p, x, y, false);
    } else if (wantsRounds(p, b.target ? FEW_ROUNDS : ENOUGH_ROUNDS) && itemToFetch(b, p, s, false, x, y) && std::hypot(x - playerX[p], y - playerY[p]) < ROUNDS_DETOUR) {
        setGoal(b, p, x, y, false);
    } else if (b.target && armed(p) && !gaveUpOn(b, playerX[b.target], playerY[b.target])) {
        // It closes in to where its weapon does the most, but with a shot at hand it never steps
        // back, which would turn its back to the opponent.
        const int t = b.target;
        const double across = playerX[t] - playerX[p];
        const double side = across < 0 ? 1 : -1;
        // Without a shot from where it stands (the distance it would rather fight at may lie just
        // beyond its weapon's reach, or the shots from there only graze him), one that presses
        // for a shot walks right in, and holds where the sweep first finds one.
        const double distance = !b.aimFound && b.skill->pressesForAShot ? NEAREST_FIGHT : fightDistance(b, p);
        // In sight, it is made for straight: the way there is in view. Straight at one well below,
        // it may only pace the ground over his head: to one who stands still and does not shoot,
        // it goes round over the map, as he will still be there when it gets there.
        // Nor does it leave the place it made for to shoot from once the shot is there.
        const bool atFiringPlace = mapBuilt(b.map) && b.firingPlace != NO_PLACE &&
                                   placeUnder(b.map, playerX[p], playerY[p], LANDING_REACH) == b.firingPlace;
        const bool holds = b.aimFound && (std::abs(across) <= distance + FIGHT_FOOTING || atFiringPlace);
        const bool climbs = !b.aimFound && playerY[t] < playerY[p] - ABOVE_REACH;
        const bool still = standsStill(b, t);
        const bool goesRound = still && bold(b) && !b.aimFound && playerY[t] > playerY[p] + ABOVE_REACH;
        if (holds) setGoal(b, p, playerX[p], playerY[p], false, true);
        else if (!climbs || !approachOverMap(b, p, playerX[t], playerY[t])) setGoal(b, p, playerX[t] + side * distance, playerY[t], false, !goesRound);
    } else if (needsItems(p) && itemToFetch(b, p, s, false, x, y)) {
        setGoal(b, p, x, y, false);
    } else if (shortOfRounds(b, p) && nearestRoundSpot(b, p, x, y)) {
        setGoal(b, p, x, y, false);   // short of rounds the opponent can wait
    } else if (armed(p) && b.remembers && !gaveUpOn(b, b.memoryX, b.memoryY)) {
        setGoal(b, p, b.memoryX, b.memoryY, false);
        if (std::hypot(b.memoryX - playerX[p], b.memoryY - playerY[p]) < 60 || (atPathEnd(b) && b.plannedAt > 0))
            b.remembers = false;
    } else if (!b.exploring || b.goalFrames > EXPLORE_FRAMES || b.frame - b.lookoutAt > LOOKOUT_FRAMES ||
               (std::hypot(b.goalX - playerX[p], b.goalY - playerY[p]) < 80 && b.frame - b.lookoutAt > SOONEST_LOOKOUT)) {
        if (b.exploring && b.goalFrames > EXPLORE_FRAMES) giveUp(b, b.goalX, b.goalY);
        exploreSomewhere(b, p);
    }
    b.goalFrames += b.reactionFrames;
    if (!danger.near && b.restless) {   // what it went for is out of reach from here, for a while
        b.restless = false;
        giveUp(b, b.goalX, b.goalY);
        // Without rounds it got nowhere on its way to them, not to him: armed again, it fights him there.
        if (b.target && !b.aimFound && armed(p)) giveUp(b, playerX[b.target], playerY[b.target]);
        exploreSomewhere(b, p);
    }
}

// ---- the rope
// Where the rope would hook from here at an aim, by the same line the rope flies; false when it
// hooks nothing in sight.
static bool ropeHook(const Sight& s, int p, float angle, uint8_t facing, double& hookX, double& hookY) {
    const AimPoint m = aimPointOf(playerX[p], playerY[p], angle, facingSide(facing), 100);
    const double dx = m.x - (playerX[p] + 25), dy = m.y - (playerY[p] + 30);
    const double steps = std::max(std::abs(dx), std::abs(dy)) / ROPE_LOOK_STEP;   // a look every 2 pixels
    double x = playerX[p] + 25, y = playerY[p] + 30;
    for (int i = 0; i < 400 && boxInSight(s, x, y, 1, 1); ++i) {
        if (solidInSight(s, int(x), int(y))) {
            hookX = x;
            hookY = y;
            return true;
        }
        x += dx / steps;
        y += dy / steps;
    }
    return false;
}

// The aim whose hook lifts the bot highest and furthest toward its goal; false when no hook in
// sight is high enough to be worth climbing.
static bool bestRopeAim(Bot& b, int p, const Sight& s, int dir) {
    bool found = false;
    double best = 0;
    for (const uint8_t facing : {uint8_t(1), uint8_t(2)})
        for (float angle = 180; angle >= 110; angle -= 5) {
            double x, y;
            if (!ropeHook(s, p, angle, facing, x, y)) continue;
            const double lift = playerY[p] + 30 - y;
            const double score = lift + 0.5 * dir * (x - (playerX[p] + 25));
            if (lift < ROPE_MIN_LIFT || score <= best) continue;
            best = score;
            b.ropeAngle = angle;
            b.ropeFacing = facing;
            found = true;
        }
    return found;
}

// A way that did not work out: after a few, an exploring bot goes somewhere else.
static void failedWay(Bot& b, int p) {
    b.move = Move::Walk;
    b.stuckFrames = 0;
    if (b.way.to != NO_PLACE) avoidWay(b.map, b.wayFrom, b.way.to);
    b.plannedAt = -REPLAN_FRAMES;   // a way round from where it is now
    if (++b.failures >= 2 && b.exploring) {
        b.failures = 0;
        exploreSomewhere(b, p);
    }
}

static void startRope(Bot& b, int p, const Sight& s, int dir) {
    b.stuckFrames = 0;
    if (!bestRopeAim(b, p, s, dir)) {
        failedWay(b, p);
        return;
    }
    b.move = Move::RopeAim;
    b.moveFrames = 0;
    b.ropeStartY = playerY[p];
}

static void aimToward(int p, float angle, BotActions& a) {
    if (playerAimAngle[p] < angle - 2.5f) hold(a, ACTION_UP);
    else if (playerAimAngle[p] > angle + 2.5f) hold(a, ACTION_DOWN);
}

static void face(int p, uint8_t facing, BotActions& a) {
    if (playerFacing[p] != facing) hold(a, facing == 1 ? ACTION_LEFT : ACTION_RIGHT);
}

static void aimRope(Bot& b, int p, BotActions& a) {
    face(p, b.ropeFacing, a);
    aimToward(p, b.ropeAngle, a);
    if (playerFacing[p] == b.ropeFacing && std::abs(playerAimAngle[p] - b.ropeAngle) <= 2.5f) {
        press(b, a, ACTION_ROPE);
        b.move = Move::RopeClimb;
        b.moveFrames = 0;
        b.woundFrames = 0;   // a near hook is wound in at once: the last climb's count is not this one's
    } else if (b.moveFrames > ROPE_AIM_FRAMES) {
        failedWay(b, p);
    }
}

// Whether a place is on the bot's path beyond the place the way it is on starts from.
static bool furtherOnPath(const Bot& b, int place) {
    if (place == NO_PLACE || place == b.wayFrom) return false;
    for (size_t i = b.pathStep + 1; i < b.path.size(); ++i)
        if (b.path[i] == place) return true;
    return false;
}

// The place the bot comes down on, let go from the rope now and steered across in the air toward
// where it steers for, as walking steers it; NO_PLACE when it would hit a wall or its head on the
// way, fall on for long, or land near another place.
static int landingFromHere(const Bot& b, int p) {
    constexpr int FLIGHT_FRAMES = 45;
    constexpr double LANDING_SLACK = 6;
    const double step = b.map.walker.step;
    double x = playerX[p], y = playerY[p], velX = playerVelX[p] / RUN_DAMPING, velY = 0;
    for (int frame = 0; frame < FLIGHT_FRAMES; ++frame) {
        const double dx = b.wayX - x;
        velX = std::abs(dx) > WAY_FOOTING ? (dx > 0 ? step : -step) : velX / RUN_DAMPING;
        x = std::clamp(x + velX, 3.0, double(levelWidth - 73));
        y += velY;
        velY = std::min(velY + PLAYER_GRAVITY, 15.0);
        const int ix = int(x), iy = int(y);
        for (const ProbePoint& probe : probePoints) {
            if (!knownSolid(b.map, ix + probe.x, iy + probe.y)) continue;
            if (probe.stepY >= 0) return NO_PLACE;      // a wall or a roof in the way
            // Landing within a few pixels either way of here on the same place, it lands there
            // for all the flight's small errors.
            const int place = placeUnder(b.map, x, y, LANDING_REACH);
            const bool sure = placeUnder(b.map, x - LANDING_SLACK, y, LANDING_REACH) == place &&
                              placeUnder(b.map, x + LANDING_SLACK, y, LANDING_REACH) == place;
            return sure ? place : NO_PLACE;
        }
    }
    return NO_PLACE;
}

// Wound in toward the hook and swinging toward the goal, the bot lets go once it stands higher
// than it started or is above its goal; hanging wound in for long, it gives up. A rope the map
// planned is let go when the bot stands on where it leads, or the fall from here lands there.
static void climbRope(Bot& b, int p, const Sight& s, int dir, BotActions& a) {
    if (!ropeAttached[p]) {
        if (b.moveFrames > 2) failedWay(b, p);    // it found nothing to hook
        return;
    }
    hold(a, ACTION_UP);
    if (dir) hold(a, dir > 0 ? ACTION_RIGHT : ACTION_LEFT);
    const bool planned = b.way.way == Way::Rope && b.way.to != NO_PLACE;
    const auto leadsOn = [&b](int place) { return place == b.way.to || furtherOnPath(b, place); };
    const bool higher = playerY[p] < b.ropeStartY - 40;
    const bool landed = planned ? groundBelow(s, p) && leadsOn(placeUnder(b.map, playerX[p], playerY[p], LANDING_REACH))
                                : higher && groundBelow(s, p) && b.moveFrames > 12;
    const bool overGoal = planned ? b.moveFrames > 2 && leadsOn(landingFromHere(b, p))
                                  : higher && playerY[p] < b.wayY && dir != 0 && landingAhead(s, p, dir);
    b.woundFrames = ropeLength[p] <= 62 ? b.woundFrames + 1 : 0;
    if (landed || overGoal) {
        press(b, a, ACTION_ROPE);
        b.move = Move::Walk;
        b.stuckFrames = 0;
        b.failures = 0;
    } else if (b.woundFrames > ROPE_WOUND_FRAMES || b.moveFrames > ROPE_CLIMB_FRAMES) {
        press(b, a, ACTION_ROPE);
        if (higher && playerY[p] > b.wayY + 60) {   // on the way up: the next hook from here
            b.move = Move::Walk;
            b.stuckFrames = STUCK_FRAMES + 1;
        } else {
            failedWay(b, p);
        }
    }
}

// ---- walking
// How high the player's jump takes him: the jump's speed as the jump test gives it, against
// the gravity of the movement.
static double jumpReach(int p) {
    const double v = characterJumpStrength[playerCharacter[p]] * playerJumpFactor[p] * JUMP_SPEED_SCALE;
    return v * v / (2 * PLAYER_GRAVITY);
}

// The rope as the map planned it: shot from where the way starts, at the aim it found a hook by.
static void startPlannedRope(Bot& b, int p) {
    b.stuckFrames = 0;
    b.ropeAngle = float(b.way.ropeAngle);
    b.ropeFacing = b.way.ropeFacing;
    b.move = Move::RopeAim;
    b.moveFrames = 0;
    b.ropeStartY = playerY[p];
}

// ---- the swing
// As the map flew it: aimed standing on the way's start, shot, then wound in running toward the
// hook, and let go by the same rule once it lands.
static void startSwing(Bot& b) {
    b.stuckFrames = 0;
    b.ropeAngle = float(b.way.ropeAngle);
    b.ropeFacing = b.way.ropeFacing;
    b.move = Move::SwingAim;
    b.moveFrames = 0;
    b.swingFlown = false;
    b.swingBackFrames = 0;
}

// Standing still, it faces the way on the middle of the way's start (pushed out of a wall beside
// it, as the map's flight is). Too far on, it walks back for as long as makes the one step that
// turns it round again end there.
static bool onSwingStart(Bot& b, int p, BotActions& a) {
    constexpr double STILL = 0.5;    // pixels a frame across
    constexpr double FOOTING = 6;    // pixels from the middle of the place
    const PlayerAction ahead = b.ropeFacing == 1 ? ACTION_LEFT : ACTION_RIGHT;
    const PlayerAction back = b.ropeFacing == 1 ? ACTION_RIGHT : ACTION_LEFT;
    if (b.swingBackFrames > 0) {
        --b.swingBackFrames;
        hold(a, back);
        return false;
    }
    if (std::abs(playerVelX[p]) >= STILL || !feetOnKnownGround(b.map, playerX[p], playerY[p])) return false;
    const double on = (playerX[p] - takeoffX(b.map, b.wayFrom)) * facingSide(b.ropeFacing);
    const bool facing = playerFacing[p] == b.ropeFacing;
    if (facing && std::abs(on) <= FOOTING) return true;
    if (facing && on > FOOTING) {
        b.swingBackFrames = int(std::lround(on / b.map.walker.step));
        hold(a, back);
    } else {
        hold(a, ahead);
    }
    return false;
}

// On the start it flies the swing again from just where it stands (the ground may have changed
// since, and a swing is quick to land elsewhere), and aims, and holds on for, where that lands on
// the way's end. A swing that lands there at no aim, or that it cannot get to stand for, is no way
// any more.
static void aimSwing(Bot& b, int p, BotActions& a) {
    const bool ready = onSwingStart(b, p, a);
    if (ready && !b.swingFlown) {
        int angle = int(b.ropeAngle), letGo = b.way.letGo;
        if (!swingAimTo(b.map, playerX[p], playerY[p], playerVelX[p], playerVelY[p], b.ropeFacing, b.way.to, angle, letGo)) {
            forgetSwing(b.map, b.wayFrom, b.way.to);
            failedWay(b, p);
            return;
        }
        b.ropeAngle = float(angle);
        b.way.letGo = int16_t(letGo);
        b.swingFlown = true;
    }
    aimToward(p, b.ropeAngle, a);
    const bool aimed = std::abs(playerAimAngle[p] - b.ropeAngle) <= 2.5f;
    if (ready && b.swingFlown && aimed) {
        press(b, a, ACTION_ROPE);
        b.move = Move::Swing;
        b.moveFrames = 0;
        b.swingInAir = b.swingWound = b.swingFallFrames = 0;
        b.swingFalling = false;
    } else if (b.moveFrames > ROPE_AIM_FRAMES) {
        forgetSwing(b.map, b.wayFrom, b.way.to);
        failedWay(b, p);
    }
}

static void swingDone(Bot& b) {
    b.move = Move::Walk;
    b.stuckFrames = 0;
    b.failures = 0;
}

// A swing held for a count of frames is let go near that count, once the fall from where it hangs
// now lands on the way's end (a shot or a crater may have thrown it off the flight); past that,
// once the fall lands anywhere, or after a while whatever. Shot at by an opponent it has noticed,
// it lets go as soon as the fall lands anywhere: hanging there it can neither shoot nor dodge.
static bool heldSwingLetsGo(const Bot& b, int p) {
    constexpr int SLACK = 20;         // frames either side of the count
    constexpr int LONGEST = 100;      // frames past the count it may still hang on
    const int letGo = b.way.letGo, frames = b.moveFrames;
    const bool underFire = b.target != 0 && !bold(b);
    if (frames < letGo - SLACK && !underFire) return false;
    if (frames > letGo + LONGEST) return true;
    const int at = swingLetGoLanding(b.map, playerX[p], playerY[p], playerVelX[p], playerVelY[p], ropeHookX[p], ropeHookY[p],
                                     ropeLength[p], b.ropeFacing);
    const bool anywhere = frames > letGo + SLACK || underFire;
    return at == b.way.to || (anywhere && at != NO_PLACE);
}

// Let go of, a swing held for a count of frames falls with no key held till it lands, as the map
// flew it.
static void swing(Bot& b, int p, BotActions& a) {
    const bool onGround = feetOnKnownGround(b.map, playerX[p], playerY[p]);
    const bool held = b.way.letGo > 0;
    if (b.swingFalling) {
        if ((onGround && playerVelY[p] <= PLAYER_GRAVITY) || ++b.swingFallFrames > SWING_SETTLE_FRAMES) swingDone(b);
        return;
    }
    if (!ropeAttached[p]) {   // the shot hooked nothing
        failedWay(b, p);
        return;
    }
    b.swingInAir += !onGround;
    b.swingWound = ropeLength[p] <= ROPE_WOUND_IN ? b.swingWound + 1 : 0;
    hold(a, ACTION_UP);
    hold(a, b.ropeFacing == 1 ? ACTION_LEFT : ACTION_RIGHT);
    if (held ? !heldSwingLetsGo(b, p) : !swingLetsGo(0, b.moveFrames, onGround, b.swingInAir, b.swingWound)) return;
    press(b, a, ACTION_ROPE);
    if (held) b.swingFalling = true;
    else swingDone(b);
}

// Pressing on and jumping without moving at all, it is wedged (between icicles, say): it walks
// back the other way a while, without jumping, which lets it drop out.
static bool jammed(Bot& b, int p, int dir) {
    constexpr double JAM_REACH = 3;   // pixels it may shake by and still be where it was
    constexpr int JAM_FRAMES = 20;    // wedged this long, it walks back as long
    if (b.unjamFrames > 0) {
        --b.unjamFrames;
        return true;
    }
    if (dir == 0 || std::abs(playerX[p] - b.jammedAt.x) > JAM_REACH || std::abs(playerY[p] - b.jammedAt.y) > JAM_REACH) {
        b.jammedAt = {playerX[p], playerY[p]};
        b.jammedFrames = 0;
        return false;
    }
    if (++b.jammedFrames < JAM_FRAMES) return false;
    b.jammedFrames = 0;
    b.unjamFrames = JAM_FRAMES;
    b.unjamDir = -dir;
    return true;
}

static void walk(Bot& b, int p, const Sight& s, int dir, BotActions& a) {
    if (ropeAttached[p]) {   // a rope left hanging holds the bot where it is
        press(b, a, ACTION_ROPE);
        return;
    }
    if (jammed(b, p, dir)) {
        hold(a, b.unjamDir > 0 ? ACTION_RIGHT : ACTION_LEFT);
        return;
    }
    const bool onGround = groundBelow(s, p);
    const bool atWayStart = onGround && b.way.to != NO_PLACE &&
                            placeUnder(b.map, playerX[p], playerY[p], LANDING_REACH) == b.wayFrom;
    if (atWayStart && b.way.way == Way::Rope) {
        startPlannedRope(b, p);
        return;
    }
    if (atWayStart && b.way.way == Way::Swing) {
        startSwing(b);
        return;
    }
    const double dy = b.wayY - playerY[p];
    if (dir) hold(a, dir > 0 ? ACTION_RIGHT : ACTION_LEFT);
    // A planned jump or fall goes as the map worked it out: the jump key held only where a jump
    // starts.
    const bool jumpWay = b.way.to != NO_PLACE && b.way.way == Way::Jump;
    // On a walk the map found it jumps only a wall; off the map's ways, ground rising ahead too,
    // and a deadly drop.
    const bool plannedWalk = b.way.to != NO_PLACE && b.way.way == Way::Walk;
    const bool blocked = dir && (plannedWalk ? wallAtSide(s, p, dir, b.map.walker.step) : wallAhead(s, p, dir) || deadlyDropAhead(s, p, dir));
    if (!leaping(b) && onGround && blocked) hold(a, ACTION_JUMP);
    if (jumpWay && atWayStart && !aheadOfTakeoff(b, p, s) && (playerX[p] - takeoffX(b.map, b.wayFrom)) * wayDirection(b) >= -TAKEOFF_SLACK)
        hold(a, ACTION_JUMP);
    const bool unplanned = b.way.to == NO_PLACE;   // off the map's ways: up by a jump or the rope
    if (unplanned && onGround && dy < -60 && std::abs(b.wayX - playerX[p]) < 250) hold(a, ACTION_JUMP);
    // Falling near the deadly bottom with no ground under it that the map knows of, nor a planned
    // landing ahead.
    const bool sinking = !onGround && playerVelY[p] > 0 && playerY[p] > levelHeight - BOTTOM_ZONE &&
                         (!mapBuilt(b.map) || placeUnder(b.map, playerX[p], playerY[p], BOTTOM_ZONE) == NO_PLACE) &&
                         !fallingOntoLanding(b, p);
    const bool outOfJump = unplanned && onGround && dy < -0.8 * jumpReach(p) && b.stuckFrames > STUCK_FRAMES / 4;
    if (sinking || outOfJump) {
        startRope(b, p, s, dir == 0 ? 1 : dir);
    } else if (b.stuckFrames > STUCK_FRAMES) {
        if (unplanned) {
            startRope(b, p, s, dir == 0 ? 1 : dir);
        } else {
            failedWay(b, p);
            b.way = {NO_PLACE, Way::Walk, 0, 0, 0};   // not kept on with where no place is
        }
    }
}

static void moveToGoal(Bot& b, int p, const Sight& s, BotActions& a) {
    // Near enough is near enough: in a fight, turning to face the opponent moves the bot a step,
    // which must not send it walking back.
    const double wasX = b.wayX, wasY = b.wayY;
    steer(b, p, s);
    const double dx = b.wayX - playerX[p];
    const double near = b.way.to != NO_PLACE ? WAY_FOOTING : b.target ? FIGHT_FOOTING : GOAL_FOOTING;
    // Above the goal (on another player's head), it steps off toward the goal's side.
    const bool above = !leaping(b) && b.wayY - playerY[p] > PLAYER_SIZE / 2;
    const int toward = dx > near || (above && dx > 0) ? 1 : dx < -near || (above && dx < 0) ? -1 : 0;
    const int dir = aheadOfTakeoff(b, p, s) ? -wayDirection(b) : clearingEdge(b, p) ? wayDirection(b) : toward;
    const double distance = std::hypot(dx, b.wayY - playerY[p]);
    if (std::abs(b.wayX - wasX) > GOAL_FOOTING || std::abs(b.wayY - wasY) > GOAL_FOOTING) b.nearest = distance + 3;
    if (distance < b.nearest - 2) {
        b.nearest = distance;
        b.stuckFrames = 0;
    } else if (distance > 40) {
        ++b.stuckFrames;
    }
    ++b.moveFrames;
    switch (b.move) {
    case Move::Walk: walk(b, p, s, dir, a); break;
    case Move::RopeAim: aimRope(b, p, a); break;
    case Move::RopeClimb: climbRope(b, p, s, dir, a); break;
    case Move::SwingAim: aimSwing(b, p, a); break;
    case Move::Swing: swing(b, p, a); break;
    }
}

// ---- weapons and aim
static double reachOf(Bot& b, int p, int slot) {
    if (b.reach[slot] == 0) b.reach[slot] = std::max(1.0, weaponReach(p, slot));
    return b.reach[slot];
}

// Across to the opponent, from middle to middle; a middle distance when none is in sight.
static double acrossToTarget(const Bot& b, int p) {
    constexpr double READY_DISTANCE = 80;
    return b.target ? std::abs(middleX(b.target) - middleX(p)) : READY_DISTANCE;
}

// Health per frame a slot takes at a distance it reaches, 0 at one beyond.
static double slotWorth(Bot& b, int p, int slot, double distance) {
    if (roundsOf(p, slot) <= 0 || reachOf(b, p, slot) < distance) return 0;
    return weaponPotential(p, slot, distance, bold(b));
}

// The distance across where the weapon in hand does the most, the nearest of equals; against
// an opponent who shoots back, no nearer than his shots take time to dodge. With rounds too few
// for his health and time to aim, it closes right in: a shot fired into him from there lands all
// it throws about, where one from further off loses most of it.
static double fightDistance(Bot& b, int p) {
    if (bold(b) && shortOfRounds(b, p)) return NEAREST_FIGHT;
    const double nearest = bold(b) ? NEAREST_FIGHT : DODGING_FIGHT;
    double best = nearest, bestWorth = 0;
    for (double d = nearest; d <= FURTHEST_FIGHT; d += FIGHT_STEP) {
        const double worth = slotWorth(b, p, playerWeaponSlot[p], d);
        if (worth > bestWorth) {
            bestWorth = worth;
            best = d;
        }
    }
    return best;
}

static void chooseWeapon(Bot& b, int p, BotActions& a) {
    // In a fight the sweep tells which weapon has a shot; the weapons are weighed afresh when an
    // opponent is first noticed, now and then out of one, or when the one wanted runs dry.
    const bool noticedNow = b.target != 0 && b.weaponTarget == 0;
    b.weaponTarget = b.target;
    if ((++b.weaponFrames >= WEAPON_THINK_FRAMES && !b.target) || noticedNow || roundsOf(p, b.wantedSlot) <= 0) {
        b.weaponFrames = 0;
        const double distance = acrossToTarget(b, p);
        int best = 0;
        double bestWorth = 0;
        for (int slot = 1; slot <= WEAPON_SLOTS; ++slot) {
            const double worth = slotWorth(b, p, slot, distance);
            if (roundsOf(p, slot) > 0 && (best == 0 || worth > bestWorth)) {
                best = slot;
                bestWorth = worth;
            }
        }
        if (best != 0 && randomBelow(b, 100) >= b.skill->bestWeaponPercent) {
            const int other = 1 + randomBelow(b, WEAPON_SLOTS);
            if (roundsOf(p, other) > 0) best = other;
        }
        if (best != 0) b.wantedSlot = best;
    }
    if (playerWeaponSlot[p] != b.wantedSlot && roundsOf(p, b.wantedSlot) > 0) press(b, a, ACTION_WEAPON_CHANGE);
}

// The next slot after from with rounds, round the slots, other than the one in hand; 0 when none.
static int nextArmedSlot(int p, int from) {
    for (int i = 1; i < WEAPON_SLOTS; ++i) {
        const int slot = (from + i - 1) % WEAPON_SLOTS + 1;
        if (slot != playerWeaponSlot[p] && roundsOf(p, slot) > 0) return slot;
    }
    return 0;
}

// A whole sweep has ended. For the weapon in hand it gives the aim; when that one has no shot
// from here, the next sweeps try the other weapons, and the first with a shot is taken up.
static void sweepEnded(Bot& b, int p) {
    const bool found = b.sweepScore > 0;
    const int hand = playerWeaponSlot[p];
    // Slots by their place in the round after the one in hand.
    const auto place = [hand](int slot) { return (slot - hand + WEAPON_SLOTS) % WEAPON_SLOTS; };
    if (b.sweepSlot == 0 || b.sweepSlot == hand) {
        b.aimFound = found;
        b.bestValue = b.sweepValue;
        b.sweepSlot = found ? 0 : nextArmedSlot(p, hand);
    } else {
        if (found) b.wantedSlot = b.sweepSlot;
        const int next = nextArmedSlot(p, b.sweepSlot);
        b.sweepSlot = found || next == 0 || place(next) <= place(b.sweepSlot) ? 0 : next;
    }
    if (found && std::abs(b.sweepAngle - b.aimAngle) > 2.5f) {
        b.aimAngle = b.sweepAngle;
        b.aimError = randomBetween(b, -b.skill->aimErrorDegrees, b.skill->aimErrorDegrees);
    }
    b.sweepScore = b.sweepValue = 0;
}

// The least a shot of a slot must be worth: short of rounds, and with time for it (no shots
// coming its way), a good share of what the slot does up close, so that what it has left is not
// spent on grazes.
static double leastShotValue(const Bot& b, int p, int slot) {
    constexpr double SCARCE_SHARE = 0.5;
    if (!bold(b) || !wantsRounds(p, ENOUGH_ROUNDS)) return MIN_SHOT_VALUE;
    return std::max(MIN_SHOT_VALUE, SCARCE_SHARE * pullWorth(p, slot, NEAREST_FIGHT, bold(b)));
}

// A few more angles of the sweep: the shot worth the most, a shot needing a long turn of the
// aim counted down for the time the turn takes. A weapon without rounds has no shot; with the one
// in hand dry, the sweep is of the one it changes to.
static void sweepAims(Bot& b, int p, const Sight& s, uint8_t facing) {
    const int hand = playerWeaponSlot[p];
    const int slot = b.sweepSlot != 0 && roundsOf(p, b.sweepSlot) > 0 ? b.sweepSlot : roundsOf(p, hand) > 0 ? hand : b.wantedSlot;
    const double least = leastShotValue(b, p, slot);
    const bool loaded = roundsOf(p, slot) > 0;
    for (int n = 0; n < ANGLES_PER_FRAME; ++n) {
        const float angle = float(10 + 5 * b.sweep);
        const double value = loaded ? shotValue(s, p, slot, angle, facing, b.target, bold(b)) : 0;
        const double score = value / (1 + std::abs(angle - playerAimAngle[p]) / AIM_TURN_DEGREES);
        if (value >= least && score > b.sweepScore) {
            b.sweepScore = score;
            b.sweepAngle = angle;
            b.sweepValue = value;
        }
        if (++b.sweep < ANGLES) continue;
        b.sweep = 0;
        sweepEnded(b, p);
    }
}

// ---- what lies about and burns
// Whose lying pieces the bot keeps out of: in a fight anybody's; out of one, those its own shots
// and a death's burst leave about it, which it would otherwise stand in till they burn it out.
enum class Whose { Anybody, OwnOrNobodys };

// The nearest piece in sight that lies about (all but still) and hurts what it touches, that a
// box at (x, y) would touch; 0 when none would.
static int lingeringHarmAt(const Sight& s, int p, Whose whose, double x, double y) {
    constexpr double STILL = 1.5;   // pixels a frame
    for (int i = nextLiveSlot(1); i <= PROJECTILE_SLOTS; i = nextLiveSlot(i + 1)) {
        if (kindHitDamage[projectileKind[i]] <= 0 || std::abs(projectileVelX[i]) + std::abs(projectileVelY[i]) > STILL) continue;
        if (whose == Whose::OwnOrNobodys && projectileOwner[i] != p && projectileOwner[i] != 0) continue;
        if (boxInSight(s, projectileX[i], projectileY[i], 30, 30) && inHitBox(projectileX[i], projectileY[i], x, y)) return i;
    }
    return 0;
}

// The bot does not walk into what lies about and burns, and steps out of it.
static void keepOutOfFire(int p, const Sight& s, Whose whose, BotActions& a) {
    constexpr double STEP_AHEAD = 20;
    if (const int piece = lingeringHarmAt(s, p, whose, playerX[p], playerY[p])) {
        const bool goLeft = projectileX[piece] + 15 > middleX(p);
        a.held[ACTION_LEFT] = goLeft;
        a.held[ACTION_RIGHT] = !goLeft;
        return;
    }
    const int dir = a.held[ACTION_RIGHT] ? 1 : a.held[ACTION_LEFT] ? -1 : 0;
    if (dir != 0 && lingeringHarmAt(s, p, whose, playerX[p] + dir * STEP_AHEAD, playerY[p]))
        a.held[ACTION_LEFT] = a.held[ACTION_RIGHT] = false;
}

static void fight(Bot& b, int p, const Sight& s, bool thinks, BotActions& a) {
    const int t = b.target;
    const double across = middleX(t) - middleX(p);
    const uint8_t facing = std::abs(across) < 25 ? playerFacing[p] : across < 0 ? 1 : 2;   // straight above or below: either
    sweepAims(b, p, s, facing);
    keepOutOfFire(p, s, Whose::Anybody, a);
    if (!a.held[ACTION_LEFT] && !a.held[ACTION_RIGHT]) face(p, facing, a);
    if (ropeAttached[p]) return;             // the aim keys wind the rope now
    const float wanted = std::clamp(float(b.aimAngle + b.aimError), 10.0f, 180.0f);
    if (b.aimFound) aimToward(p, wanted, a);
    const bool aimed = b.aimFound && std::abs(playerAimAngle[p] - wanted) <= 2.5f;
    const double now = shotValue(s, p, playerWeaponSlot[p], playerAimAngle[p], playerFacing[p], t, bold(b));
    const bool hits = now >= leastShotValue(b, p, playerWeaponSlot[p]) && now >= CHANCE_SHARE * b.bestValue;
    // Whether to pull the trigger is made up once a reaction time, and held till the next. A bot
    // that takes chance shots also reckons the aim in hand every time, and holds its fire when the
    // aim the last sweep found no longer hits (the opponent has moved since).
    const bool pulls = b.skill->takesChanceShots ? hits : aimed;
    if (thinks) b.firing = playerFacing[p] == facing && pulls && roundsOf(p, playerWeaponSlot[p]) > 0;
    if (b.firing) hold(a, ACTION_FIRE);
    if (b.firing && playerFireCooldown[p] == 0) b.lastShotFrame = b.frame;
}

// The map at the start of its first frame; then what the viewport shows, and what the scores
// tell: an opponent killed or fallen out reappears anywhere.
static void learnMore(Bot& b, int p, const Sight& s) {
    const int c = playerCharacter[p];
    const double run = characterRunSpeed[c];
    const Walker walker{run / RUN_DAMPING, characterJumpStrength[c] * playerJumpFactor[p] * JUMP_SPEED_SCALE, run * ROPE_WIND_SHARE};
    if (!mapBuilt(b.map)) {
        buildMap(b.map, walker);
        startSearch(b.search, b.map);
    }
    if (walker.jumpSpeed != b.map.walker.jumpSpeed) changeWalker(b.map, walker);
    learnFromSight(b.map, s);
    refreshMap(b.map, b.frame <= MAP_BUILD_FRAMES ? BUILD_COLUMNS : REFRESH_COLUMNS);
    noteLookedAt(b.search, b.map, s, b.frame);
    int32_t others = 0;
    for (int o = 1; o <= playerCount; ++o)
        if (o != p) others += playerKills[o];
    if (playerKills[p] > b.targetKillsSeen) opponentMayBeAnywhere(b.search, b.frame + RESPAWN_FRAMES);
    if (others < b.othersKills) opponentMayBeAnywhere(b.search, b.frame);
    b.targetKillsSeen = playerKills[p];
    b.othersKills = others;
}

BotActions decideBotActions(int p) {
    Bot& b = bots[p];
    BotActions a;
    if (!b.active) return a;
    if (playerDeathTimer[p] != 0) {
        b.move = Move::Walk;
        b.last = a;
        return a;
    }
    ++b.frame;
    const Sight s = sightOf(p);
    learnMore(b, p, s);
    // What it sees is taken in every frame; what to make of it, once a reaction time.
    const bool thinks = b.frame % b.reactionFrames == 0;
    if (loitering(b, p)) b.restless = true;
    notice(b, p, s);
    b.routes.swings = b.target == 0;   // on a swing it can neither shoot nor dodge
    noteShotsAtIt(b, p, s);
    noteRounds(b, p, s);
    const Danger danger = nearestDanger(b, p, s);
    if (thinks) chooseGoal(b, p, s, danger);
    moveToGoal(b, p, s, a);
    if (b.target && b.move == Move::Walk && !danger.near) {
        fight(b, p, s, thinks, a);
    } else {
        b.firing = false;
        if (b.move == Move::Walk && !ropeAttached[p]) {
            aimToward(p, IDLE_AIM, a);
            keepOutOfFire(p, s, Whose::OwnOrNobodys, a);
        }
    }
    dodge(b, p, s, a);
    chooseWeapon(b, p, a);
    b.last = a;
    return a;
}

BotFightState botFightState(int p) {
    const Bot& b = bots[p];
    return {b.active && b.target != 0, b.move != Move::Walk, b.target != 0 && b.aimFound};
}

void computerPlayerKeys(uint8_t keys[256]) {
    for (int p = 1; p <= playerCount; ++p) {
        if (!bots[p].active) continue;
        const BotActions a = decideBotActions(p);
        for (int action = 0; action < PLAYER_ACTIONS; ++action)
            if (a.held[action]) holdAction(keys, p, PlayerAction(action));
    }
}
