// Items: they appear now and then, fall, slide and settle out of the ground, are picked up by whoever comes near, and
// give health, ammunition, the power-up or one of the surprises.
#include "weapons/weapons.h"
#include "weapons/item_types.h"
#include "match/state.h"
#include "game/settings.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include <cstdlib>

// Holds the items lying in the level and runs them from appearance to pick-up. An item is one
// index across these parallel arrays; kind 0 marks a free slot, and the game loops run from 1,
// leaving index 0 unused. placeItem fills a free slot now and then. updateItems moves each
// occupied slot, offers it to the players in turn and then lifts it out of the ground. pickUpItem
// applies the effect and frees the slot, handing surprises to runSurprise, which may spawn
// projectiles, change a player or rewrite the other items.
uint8_t itemKind[ITEM_SLOTS + 1];
double itemX[ITEM_SLOTS + 1], itemY[ITEM_SLOTS + 1];
double itemVelX[ITEM_SLOTS + 1], itemVelY[ITEM_SLOTS + 1];

void clearItems() {
    for (int i = 0; i <= ITEM_SLOTS; ++i) {
        itemKind[i] = 0;
        itemX[i] = itemY[i] = itemVelX[i] = itemVelY[i] = 0;
    }
}

int randomSpan(int n) { return n == 0 ? 0 : int(randomUnsigned(unsigned(n))); }

// ---- surprises
// The surprises that shower the level with projectiles, each at its own random place.
struct Shower {
    int8_t surprise;
    int16_t count;
    int16_t extraAtRandom;   // random(extraAtRandom) more, 0 for none
    ProjectileKind kind;
    bool ownedByPicker;      // otherwise owned by nobody
};
static constexpr Shower showers[] = {
    {1, 19, 0, KIND_CONE_GRENADE, false},     {2, 5, 100, KIND_BOUNCING_PIECE, false},
    {8, 3, 0, KIND_BLACK_HOLE, false},        {9, 13, 0, KIND_HEALING_BOUNCER, false},
    {11, 4, 50, KIND_MUSHROOMS, false},       {12, 39, 0, KIND_STONE, true},
    {13, 89, 0, KIND_FIREBALL, true},         {14, 39, 0, KIND_BIRD, true},
    {15, 59, 0, KIND_CLARITY, true},
};

static void spawnAtRandomPlace(ProjectileKind kind, int8_t owner) {
    const int x = randomSpan(levelWidth - 100) + 50;
    // Taking 100 off the span and adding 50 back keeps the spawn 50 pixels away from the level's
    // edges.
    const int y = randomSpan(levelHeight - 100) + 50;
    spawnProjectile(SPAWN_SCATTER, x, y, kind, owner);
}

// True means the table held the surprise. The table and the switch in runSurprise share one
// numbering without overlap, so a new surprise belongs in just one of them.
static bool runShower(int surprise, int p) {
    for (const Shower& s : showers) {
        if (s.surprise != surprise) continue;
        const int count = s.count + (s.extraAtRandom ? randomInt(s.extraAtRandom) : 0);
        for (int n = 0; n < count; ++n) spawnAtRandomPlace(s.kind, s.ownedByPicker ? int8_t(p) : int8_t(0));
        return true;
    }
    return false;
}

static void startGhostSwarm() {
    ghostTimer = 1200;
    for (int g = 1; g <= GHOST_COUNT; ++g) {
        ghostY[g] = randomSpan(levelHeight - 200) + 150;
        ghostX[g] = randomSpan(levelWidth - 200) + 100;
        ghostCharacter[g] = uint8_t(1 + randomInt(5));
    }
}

static void changeEveryItem() {
    const int character = randomInt(4);
    // Drawn once before the loop, so all items turn into the same type. Draws of 2 and 3 give 20 +
    // 3 + 11 = 34.
    const int type = 10 * character + randomInt(6) + 11;
    for (int i = 1; i <= ITEM_SLOTS; ++i)
        if (itemKind[i] != 0) itemKind[i] = uint8_t(type);
}

void runSurprise(int surprise, int p) {
    if (runShower(surprise, p)) return;
    switch (surprise) {
    case 0: {
        const int slot = 1 + randomInt(WEAPON_SLOTS);
        // Each player owns a block of AMMO_BLOCK counters, player 1's starting at 0. The counter
        // is set, not raised, so one already above 100 drops to 100.
        playerAmmo[(p - 1) * AMMO_BLOCK + characterAmmoIndex[characterWeaponEntry(playerCharacter[p], slot)]] = 100;
        break;
    }
    case 3: changeEveryItem(); break;
    case 4: playerHealth[p] = fullHealthOf(p); break;
    case 5: playerJumpFactor[p] = 1.4; break;
    case 6: playerJumpFactor[p] = 0.2; break;
    case 7: startGhostSwarm(); break;
    case 10:
        for (int n = 0; n < 9; ++n) {   // anything from blood to a healing bouncer
            // The + 1 makes the upper end reachable: 25 - 15 + 1 = 11 kinds, 15 to 25.
            const auto kind = ProjectileKind(KIND_BLOOD + randomInt(KIND_HEALING_BOUNCER - KIND_BLOOD + 1));
            spawnAtRandomPlace(kind, int8_t(p));
        }
        break;
    default: break;
    }
}

// ---- pick-up
static void explodeItem(int slot, int p) {
    playEffect(RAJAH2);
    const int shift = playerCharacter[p] == 1 ? 25 : 0;
    for (int n = 0; n < 9; ++n)
        spawnProjectile(SPAWN_SCATTER, int32_t(itemX[slot]) + shift, int32_t(itemY[slot]) + shift, KIND_EXPLOSION,
                        int8_t(p));
}

static void addAmmo(int p, int ammoIndex, int32_t amount) { playerAmmo[(p - 1) * AMMO_BLOCK + ammoIndex] += amount; }

// The types are tried in this order; whatever uses the item up frees its slot, so one pick-up
// gives one effect and later players find nothing.
void pickUpItem(int slot, int p) {
    uint8_t& type = itemKind[slot];
    // At full health no test here matches, so the item stays for someone who needs it.
    if (type == 1 && playerHealth[p] < fullHealthOf(p)) {
        playerHealth[p] += findItemType(1)->amount;
        if (playerHealth[p] > fullHealthOf(p)) playerHealth[p] = fullHealthOf(p);
        type = 0;
    }
    if (type == 4) {
        // Set rather than added: a second power-up restarts the timer at 100 and does not stack.
        playerPowerTimer[p] = findItemType(4)->amount;
        restartEffect(BERSOTS);
        type = 0;
    }
    if (type == 3) {
        playEffect(HERATS);
        // Freed before the surprise runs, so that changeEveryItem, which rewrites occupied slots,
        // leaves this one empty.
        type = 0;
        runSurprise(randomInt(surprisesEnabled ? SURPRISES_WITH_SETTING : SURPRISES_ALWAYS), p);
    }
    if (type == 2) {
        for (const AmmoRefill& r : ammoPackRefill) addAmmo(p, r.ammoIndex, r.amount);
        playEffect(OHJUS);
        type = 0;
    }
    // Must come before the test for types above 10: the row of 12 has character 0, which matches
    // no player's character, so there it would explode.
    if (type == 12) {
        for (int n = 0; n < findItemType(12)->amount; ++n)
            spawnProjectile(SPAWN_SCATTER, int32_t(itemX[slot]), int32_t(itemY[slot]), KIND_HEALING_BOUNCER, int8_t(p));
        type = 0;
    }
    if (type > 10) {
        const ItemType* t = findItemType(type);
        // Type 22 gives character 2 seven rounds on counter 5 and explodes on anyone else. A
        // number without a row explodes too.
        if (t && t->character == playerCharacter[p]) {
            addAmmo(p, t->ammoIndex, t->amount);
            playEffect(OHJUS);
        } else {
            explodeItem(slot, p);
        }
        type = 0;
    }
}

static bool withinReach(int slot, int p) {
    // A box, not a circle: an item at x 100 is in reach while playerX lies between 50 and 130, and
    // y must pass as well.
    return std::abs(int32_t(playerX[p] + 10 - itemX[slot])) < 40 && std::abs(int32_t(playerY[p] + 10 - itemY[slot])) < 40;
}

// ---- settling
static bool emptyAt(int x, int y) { return readPixelColour(levelSurface, x, y) == 0; }

// An item inside ground moves to the nearest empty pixel within 29, looking up, down, right and
// left in turn; outside the level counts as ground.
void settleItem(int slot) {
    struct Search { int dx, dy; };
    static constexpr Search searches[4] = {{0, -1}, {0, 1}, {1, 0}, {-1, 0}};
    const int px = int32_t(itemX[slot]) + 25, py = int32_t(itemY[slot]) + 40;
    if (emptyAt(px, py)) return;
    for (const Search& s : searches)
        for (int k = 1; k <= 29; ++k) {
            // Direction outranks distance: an empty pixel 20 above wins over one 2 below. If all
            // four searches fail, the item stays where it is.
            if (!emptyAt(px + s.dx * k, py + s.dy * k)) continue;
            if (s.dy != 0) {
                itemY[slot] += s.dy * k;
                // Only the speed along the axis of the move is cleared, so an item lifted out of
                // the floor keeps sliding sideways while gravity starts afresh.
                itemVelY[slot] = 0;
            } else {
                itemX[slot] += s.dx * k;
                itemVelX[slot] = 0;
            }
            return;
        }
}

// ---- placement
// An item goes where any of ten points around (rx, ry) is black, even if the rest is ground.
static bool roomForItem(int rx, int ry) {
    static constexpr int points[10][2] = {{20, 10}, {60, 16}, {-10, -10}, {-5, -2}, {18, -16},
                                          {-9, 12}, {5, 4},   {-8, -4},   {2, 11},  {-11, -7}};
    for (const auto& point : points)
        if (emptyAt(rx + point[0], ry + point[1])) return true;
    return false;
}

static uint8_t randomItemType() {
    // One item in five is a general type, 1 to 4. The rest are drawn for a character somebody is
    // playing: character 2 with a draw of 3 gives 24.
    if (randomInt(5) == 0) return uint8_t(randomInt(4) + 1);
    const int character = playerCharacter[randomInt(playerCount) + 1];
    return uint8_t(character * 10 + randomInt(6) + 1);
}

void placeItem() {
    const int amount = itemAmount < 1 ? 1 : itemAmount;   // a setting of 0 would divide by zero
    // A larger setting makes items rarer: at 5, one call in 60 goes on to place something.
    if (randomInt(12 * amount) != 0) return;
    for (int slot = 1; slot <= ITEM_SLOTS; ++slot) {
        if (itemKind[slot] != 0) continue;
        // After nine failed attempts the outer loop goes on to the next free slot, which gets nine
        // more.
        for (int attempt = 0; attempt < 9; ++attempt) {
            const int rx = randomSpan(levelWidth - 120) + 40;
            const int ry = randomSpan(levelHeight - 120) + 40;
            if (!roomForItem(rx, ry)) continue;
            // settleItem adds the 25 back, so it probes the column rx, 15 pixels below ry.
            itemX[slot] = rx - 25;
            itemY[slot] = ry - 25;
            itemVelX[slot] = itemVelY[slot] = 0;
            itemKind[slot] = randomItemType();
            return;
        }
    }
}

// ---- the update
static void moveItem(int slot) {
    itemX[slot] += itemVelX[slot];
    itemY[slot] += itemVelY[slot];
    if (itemX[slot] < 0) { itemX[slot] = 10; itemVelX[slot] = 0; }
    if (itemX[slot] > levelWidth) { itemX[slot] = levelWidth - 10; itemVelX[slot] = 0; }
    if (itemY[slot] < 0) { itemY[slot] = 10; itemVelY[slot] = 0; }
    // Falling below this line frees the slot.
    if (itemY[slot] > levelHeight - 60) itemKind[slot] = 0;
    itemVelX[slot] /= 1.03;
    // Velocity is added once per update, so gravity scales with the square of the factor: at 2 it
    // adds 1.6 instead of 0.4.
    itemVelY[slot] += speedFactor * speedFactor * 0.4;
}

void updateItems() {
    if (ghostTimer != 0) --ghostTimer;
    for (int slot = 1; slot <= ITEM_SLOTS; ++slot) {
        if (itemKind[slot] == 0) continue;
        moveItem(slot);
        for (int p = 1; p <= playerCount; ++p) {
            if (!withinReach(slot, p)) continue;
            // The slot may already be empty, freed by moveItem or a lower-numbered player; kind 0
            // matches no test there.
            pickUpItem(slot, p);
            if (playerHealth[p] > fullHealthOf(p)) playerHealth[p] = fullHealthOf(p);
        }
        settleItem(slot);
    }
}
