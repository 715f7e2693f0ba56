// The controls pass: one keyboard read, then every living player's keys turned into running,
// firing, aiming and weapon changes; the rope key is armed for everybody.
#include "match/match.h"
#include "weapons/weapons.h"
#include "game/settings.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include "platform/sound.h"

// The rope key is compared across the keyboard read, then the players take their turns in number
// order: run, fire, aim, end-of-match tests, weapon change. The tests are called through this
// pointer, and while they run controlsTurn tells them whose turn it is. A result of 1 drops that
// player's weapon change and everyone after him. resumeControlsPass enters a pass just behind one
// player's tests, using the key state as it stands.
static int (*endOfMatchTests)() = nullptr;

void setEndOfMatchTests(int (*tests)()) { endOfMatchTests = tests; }

static bool isDown(uint8_t code) { return keyState[code] != 0; }

static int weaponEntry(int p, int slot) { return characterWeaponEntry(playerCharacter[p], slot); }
// Returns a reference, so fire's decrements land in playerAmmo itself. Slots whose entries have
// the same ammo index share one counter.
static int32_t& ammoCounter(int p, int slot) {
    return playerAmmo[(p - 1) * AMMO_BLOCK + characterAmmoIndex[weaponEntry(p, slot)]];
}

// Arms only on a fresh press: up before this pass's read, down after it. A key that stays held
// does not arm again.
static void armRopes() {
    for (int p = 1; p <= playerCount; ++p)
        if (isDown(keyRope[p]) && ropeKeyWasUp[p]) ropeKeyArmed[p] = 1;
}

static void run(int p) {
    const double speed = characterRunSpeed[playerCharacter[p]] * speedFactor;
    if (isDown(keyLeft[p]) && playerVelX[p] > -18.0) {   // a faster throw is not slowed down
        playerVelX[p] = -speed;
        playerFacing[p] = 1;
    }
    // Tested after left, so right wins when both keys are held.
    if (isDown(keyRight[p]) && playerVelX[p] < 18.0) {
        playerVelX[p] = speed;
        playerFacing[p] = 2;
    }
}

// Projectiles per trigger pull beyond the first, and whether each of them takes a round.
struct MultiShot { ProjectileKind kind; int extraShots; bool eachCounts; };
static constexpr MultiShot multiShots[] = {{KIND_MINIGUN, 11, true}, {KIND_SHOTGUN, 39, false}};

// The first shot is not in the table: minigun 1 + 11 = 12, shotgun 1 + 39 = 40, other kinds 1.
int projectilesPerPull(int kind) {
    for (const MultiShot& shot : multiShots)
        if (shot.kind == kind) return 1 + shot.extraShots;
    return 1;
}

// A shotgun pull takes 1 round for its 40 projectiles, a minigun pull 12.
int roundsPerPull(int kind) {
    for (const MultiShot& shot : multiShots)
        if (shot.kind == kind && shot.eachCounts) return 1 + shot.extraShots;
    return 1;
}

static void fire(int p) {
    const int slot = playerWeaponSlot[p];
    const int entry = weaponEntry(p, slot);
    int32_t& counter = ammoCounter(p, slot);
    // A running power timer lifts the cooldown, but not the need for ammo.
    if (!isDown(keyFire[p]) || (playerFireCooldown[p] != 0 && playerPowerTimer[p] == 0) || counter <= 0) return;
    playerFireCooldown[p] = framesAtSpeed(characterFireDelay[entry]);
    playerAnimHold[p] = 0;
    playerFirePose[p] = 1;
    playerAnimFrame[p] = 0;
    const int offset = playerFacing[p] == 2 ? 55 : 0;
    const int ammoIndex = characterAmmoIndex[entry];
    if (ammoIndex == 8) playEffect(OHJUS);
    if (ammoIndex == 7) restartEffect(KANA);
    const uint8_t kind = characterWeaponKind[entry];
    const int x = int(playerX[p]) + offset, y = int(playerY[p]) + 15;
    spawnProjectile(SPAWN_FIRE, x, y, int8_t(kind), int8_t(p));
    --counter;
    if (kind == KIND_MINIGUN) restartEffect(KONKKARI);
    for (const MultiShot& shot : multiShots) {
        if (shot.kind != kind) continue;
        for (int i = 0; i < shot.extraShots; ++i) {
            spawnProjectile(SPAWN_FIRE, x, y, int8_t(kind), int8_t(p));
            if (shot.eachCounts) --counter;
        }
    }
}

static void aim(int p) {
    if (ropeAttached[p]) {
        adjustRopeLength(p);
        return;
    }
    // The step is worked out in double and only the new angle is rounded to a float.
    if (isDown(keyUp[p]) && playerAimAngle[p] < 180.0) playerAimAngle[p] += 5.0 * speedFactor;
    // The limit is tested before the step, so the angle can pass it: at factor 1, 11 becomes 6.
    if (isDown(keyDown[p]) && playerAimAngle[p] > 10.0) playerAimAngle[p] -= 5.0 * speedFactor;
}

// The next slot after from, up to 6, whose counter is not 0; 0 when there is none.
static int nextArmedSlot(int p, int from) {
    for (int slot = from + 1; slot <= WEAPON_SLOTS; ++slot)
        if (ammoCounter(p, slot) != 0) return slot;
    return 0;
}

static void changeWeapon(int p) {
    if (!isDown(keyWeaponChange[p])) {
        weaponChangeHeld[p] = 0;
        return;
    }
    if (weaponChangeHeld[p]) return;
    int slot = nextArmedSlot(p, weaponCyclePosition[p]);
    if (slot == 0) {
        weaponCyclePosition[p] = 0;
        // Searching from 0 takes in the current slot too, so a lone loaded weapon is chosen again.
        slot = nextArmedSlot(p, 0);
    }
    if (slot == 0) {
        weaponCyclePosition[p] = 1;
        return;
    }
    playerWeaponSlot[p] = slot;
    weaponCyclePosition[p] = uint8_t(slot);
    weaponChangeHeld[p] = 1;
}

static int turnPlayer;   // whose turn of the pass runs

static void turnsFrom(int first) {
    for (int p = first; p <= playerCount; ++p) {
        turnPlayer = p;
        // A dead player's turn makes no end-of-match tests either.
        if (playerDeathTimer[p] != 0) continue;
        run(p);
        fire(p);
        aim(p);
        if (endOfMatchTests && endOfMatchTests() == 1) return;
        changeWeapon(p);
    }
}

void runControls() {
    // Must come before readKeyboard, while keyState still holds the previous read.
    for (int p = 1; p <= playerCount; ++p) ropeKeyWasUp[p] = isDown(keyRope[p]) ? 0 : 1;
    const int readResult = readKeyboard();
    armRopes();
    if (readResult < 0) postQuitMessage(0);
    turnsFrom(1);
    turnPlayer = 0;
}

int controlsTurn() { return turnPlayer; }

void resumeControlsPass(int player) {
    changeWeapon(player);
    turnsFrom(player + 1);
    turnPlayer = 0;
}
