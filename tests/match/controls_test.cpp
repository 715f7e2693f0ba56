// The controls pass: running, firing, aiming, weapon change and the rope key edge.
#include "../support/match_fixture.h"

// Presses keys on a running match, calls the controls pass and reads what it left in the players'
// speed, aim, cooldown, ammunition counters, weapon slot and rope. A key stays down from one pass
// to the next until the test releases it, and several tests use this to tell a fresh press from a
// held key. The fire cooldowns are cleared after the base set-up, so that the first pull in a test
// is not held back by one. Where steps and delays scale with the frame time, the test sets
// speedFactor before the pass.
class ControlsTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        for (int p = 1; p <= MAX_PLAYERS; ++p) playerFireCooldown[p] = 0;
    }
    // The character goes in first because ammoIndexOf takes just the player and the slot and must
    // find the character by itself: slot 1 is counter 2 for character 1 but counter 19 for
    // character 4.
    void giveWeapon(int p, int character, int slot, int rounds) {
        playerCharacter[p] = uint8_t(character);
        playerWeaponSlot[p] = slot;
        ammo(p, ammoIndexOf(p, slot)) = rounds;
    }
};

TEST_F(ControlsTest, RunKeysSetTheRunSpeedAndFacing) {
    speedFactor = 0.5f;
    press(keyLeft[1]);
    runControls();
    EXPECT_DOUBLE_EQ(playerVelX[1], -characterRunSpeed[playerCharacter[1]] * 0.5);
    EXPECT_EQ(playerFacing[1], 1);
    press(keyRight[1]);     // both held: right wins
    runControls();
    EXPECT_DOUBLE_EQ(playerVelX[1], characterRunSpeed[playerCharacter[1]] * 0.5);
    EXPECT_EQ(playerFacing[1], 2);
    EXPECT_EQ(playerVelX[2], 0);
}

TEST_F(ControlsTest, AThrownPlayerKeepsHisSpeedAlongTheHeldKey) {
    // A speed beyond the run speed, as after a blast. Held the same way, the key must not slow him
    // to a run; the opposite key replaces the speed with the run speed in one pass.
    playerVelX[1] = -25;
    press(keyLeft[1]);
    runControls();
    EXPECT_EQ(playerVelX[1], -25);
    release(keyLeft[1]);
    press(keyRight[1]);
    runControls();
    EXPECT_DOUBLE_EQ(playerVelX[1], characterRunSpeed[playerCharacter[1]] * speedFactor);
}

TEST_F(ControlsTest, FiringSetsCooldownAnimationAndTakesARound) {
    giveWeapon(1, 1, 1, 30);                  // "Räjähtävä kivi", delay 21
    speedFactor = 2.0f;
    // Not zero, so that the reset to frame 0 by the shot can be seen.
    playerAnimFrame[1] = 3;
    press(keyFire[1]);
    runControls();
    EXPECT_EQ(liveProjectiles(2), 1);
    EXPECT_EQ(projectileOwner[1], 1);
    EXPECT_EQ(ammo(1, 2), 29);
    // The delay of 21 at a speed factor of 2 comes to 10.5, and the cooldown holds 10: the half is
    // dropped.
    EXPECT_EQ(playerFireCooldown[1], 10);
    EXPECT_EQ(playerFirePose[1], 1);
    EXPECT_EQ(playerAnimFrame[1], 0);
    runControls();                            // cooling down: no second shot
    EXPECT_EQ(liveProjectiles(2), 1);
}

TEST_F(ControlsTest, AnEmptyWeaponDoesNotFire) {
    giveWeapon(1, 1, 1, 0);
    press(keyFire[1]);
    runControls();
    EXPECT_EQ(liveProjectiles(), 0);
    // A pull refused for want of rounds costs no waiting time either.
    EXPECT_EQ(playerFireCooldown[1], 0);
}

TEST_F(ControlsTest, MinigunFiresTwelveAndMayEndBelowZero) {
    giveWeapon(1, 4, 2, 5);
    press(keyFire[1]);
    runControls();
    EXPECT_EQ(liveProjectiles(42), 12);
    // The counter is not checked for each shot: with 5 rounds the whole burst of 12 leaves, and 5
    // - 12 = -7.
    EXPECT_EQ(ammo(1, 20), -7);
    // With the cooldown out of the way, just the counter at -7 can hold back the second burst.
    playerFireCooldown[1] = 0;
    runControls();
    EXPECT_EQ(liveProjectiles(42), 12);
}

TEST_F(ControlsTest, ShotgunFiresFortyForOneRound) {
    giveWeapon(1, 4, 5, 1);
    press(keyFire[1]);
    runControls();
    EXPECT_EQ(liveProjectiles(45), 40);
    EXPECT_EQ(ammo(1, 23), 0);
}

// What one pull takes from the counter is what roundsPerPull tells, for a weapon that throws one
// shot, one that throws many for a round, and one whose every shot takes a round.
TEST_F(ControlsTest, RoundsPerPullIsWhatAPullTakes) {
    struct Case { const char* what; int slot, ammoIndex; ProjectileKind kind; int32_t rounds; };
    const Case cases[] = {{"pistol", 1, 19, KIND_PISTOL, 1}, {"shotgun", 5, 23, KIND_SHOTGUN, 1},
                          {"minigun", 2, 20, KIND_MINIGUN, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        giveWeapon(1, 4, c.slot, 30);
        // The shot of the case before left a cooldown, which would block this one.
        playerFireCooldown[1] = 0;
        press(keyFire[1]);
        runControls();
        EXPECT_EQ(30 - ammo(1, c.ammoIndex), c.rounds);
        EXPECT_EQ(roundsPerPull(c.kind), c.rounds);
    }
}

TEST_F(ControlsTest, AFullPoolStillTakesTheRound) {
    giveWeapon(1, 1, 1, 30);
    // The pool is filled with another kind than the weapon's 2, so a shot that still got in would
    // show in the count below.
    fillPool(13);
    press(keyFire[1]);
    runControls();
    EXPECT_EQ(ammo(1, 2), 29);
    EXPECT_EQ(liveProjectiles(2), 0);
}

TEST_F(ControlsTest, PowerUpFiresEveryPassDespiteTheCooldown) {
    giveWeapon(1, 1, 1, 3);
    playerPowerTimer[1] = 50;
    press(keyFire[1]);
    // The first three passes use up the three rounds; the last two find the counter at 0. The
    // power-up lifts the cooldown but not the need for ammunition.
    for (int i = 0; i < 5; ++i) runControls();
    EXPECT_EQ(liveProjectiles(2), 3);
    EXPECT_EQ(ammo(1, 2), 0);
}

TEST_F(ControlsTest, AimStepsAndOvershootsItsLimitsByOneStep) {
    speedFactor = 2.0f;
    // A step is 5 x 2 = 10 degrees and the limit is tested before it, not after: 179 may still
    // step to 189, and from there the angle stays. Downwards, 12 steps to 2 in the same way.
    playerAimAngle[1] = 179.0f;
    press(keyUp[1]);
    runControls();
    EXPECT_FLOAT_EQ(playerAimAngle[1], 189.0f);
    runControls();
    EXPECT_FLOAT_EQ(playerAimAngle[1], 189.0f);
    release(keyUp[1]);
    playerAimAngle[1] = 12.0f;
    press(keyDown[1]);
    runControls();
    EXPECT_FLOAT_EQ(playerAimAngle[1], 2.0f);
    runControls();
    EXPECT_FLOAT_EQ(playerAimAngle[1], 2.0f);
}

// 5 x 0.64 added to 16.4 in double lands on the float nearest 19.6; in float it falls one short.
TEST_F(ControlsTest, AimStepsAreWorkedOutInDouble) {
    speedFactor = 0.64f;                    // 32 ms a frame
    playerAimAngle[1] = 16.4f;
    press(keyUp[1]);
    runControls();
    // Compared exactly on purpose: EXPECT_FLOAT_EQ allows a few floats' difference and would let
    // the result that is one float short pass.
    EXPECT_EQ(playerAimAngle[1], 19.6f);
    release(keyUp[1]);
    press(keyDown[1]);
    runControls();
    EXPECT_EQ(playerAimAngle[1], 16.4f);
}

TEST_F(ControlsTest, ADeadPlayerOnlyArmsHisRope) {
    playerDeathTimer[1] = 40;
    giveWeapon(1, 1, 1, 30);
    // Everything is pressed at once, so each check below shows one key that a dead player's turn
    // ignores, and the last shows the one it heeds.
    for (uint8_t code : {keyLeft[1], keyFire[1], keyUp[1], keyWeaponChange[1], keyRope[1]}) press(code);
    runControls();
    EXPECT_EQ(playerVelX[1], 0);
    EXPECT_EQ(liveProjectiles(), 0);
    EXPECT_FLOAT_EQ(playerAimAngle[1], 90.0f);
    EXPECT_EQ(playerWeaponSlot[1], 1);
    EXPECT_EQ(ropeKeyArmed[1], 1);
}

TEST_F(ControlsTest, TheRopeKeyArmsOnlyOnItsPress) {
    press(keyRope[1]);
    runControls();
    EXPECT_EQ(ropeKeyArmed[1], 1);
    // Disarmed by hand while the key is down: if a held key armed the rope again, the next pass
    // would show it.
    ropeKeyArmed[1] = 0;
    runControls();                      // still held
    EXPECT_EQ(ropeKeyArmed[1], 0);
    release(keyRope[1]);
    // This pass has to see the key up, or the next press would count as the same long one.
    runControls();
    press(keyRope[1]);
    runControls();
    EXPECT_EQ(ropeKeyArmed[1], 1);
}

TEST_F(ControlsTest, RopeLengthKeysWindInsteadOfAiming) {
    ropeAttached[1] = 1;
    ropeLength[1] = 200;
    // Set here so that the wound length is known: 5.46 is 0.7 x 7.8.
    characterRunSpeed[playerCharacter[1]] = 7.8;
    press(keyUp[1]);
    runControls();
    EXPECT_NEAR(ropeLength[1], 200 - 5.46, 1e-9);
    EXPECT_FLOAT_EQ(playerAimAngle[1], 90.0f);
    // At 60 the rope winds in no further, while 999 below still winds out by a whole step to
    // 1004.46.
    ropeLength[1] = 60;
    runControls();
    EXPECT_EQ(ropeLength[1], 60);
    release(keyUp[1]);
    press(keyDown[1]);
    ropeLength[1] = 999;
    runControls();
    EXPECT_NEAR(ropeLength[1], 1004.46, 1e-9);
}

// Weapon change: the counters of slots 1..6, the start position, what the key gives.
struct CycleCase { int32_t counters[7]; int slot, cycle; int expectSlot, expectCycle, expectHeld; };
TEST_F(ControlsTest, WeaponChangeFindsTheNextSlotWithAnyCounterButZero) {
    // Counter 0 in each row is filler, as slots count from 1. In the first row the search leaves
    // slot 1, passes slot 2 with its zero and stops at 3. With nothing to find, the slot stays at
    // 2 and the key is not marked as held, but the cycle position ends at 1.
    const CycleCase cases[] = {
        {{0, 5, 0, 3, 0, 0, 0}, 1, 1, 3, 3, 1},
        {{0, 5, 0, 3, 0, 0, 0}, 3, 3, 1, 1, 1},      // wraps round
        {{0, 5, 0, 0, 0, 0, 0}, 1, 1, 1, 1, 1},      // only the current slot: chosen again
        {{0, 0, 0, 0, 0, 0, 0}, 2, 2, 2, 1, 0},      // nothing at all: nothing changes
        {{0, 5, -7, 0, 0, 0, 0}, 1, 1, 2, 2, 1},     // below zero counts as available
        {{0, 0, 0, 0, 0, 0, 4}, 1, 0, 6, 6, 1},
    };
    for (const CycleCase& c : cases) {
        playerCharacter[1] = 1;
        for (int s = 1; s <= WEAPON_SLOTS; ++s) ammo(1, ammoIndexOf(1, s)) = c.counters[s];
        playerWeaponSlot[1] = c.slot;
        weaponCyclePosition[1] = uint8_t(c.cycle);
        // A mark left from an earlier press would make this one count as still held.
        weaponChangeHeld[1] = 0;
        press(keyWeaponChange[1]);
        runControls();
        EXPECT_EQ(playerWeaponSlot[1], c.expectSlot);
        EXPECT_EQ(weaponCyclePosition[1], c.expectCycle);
        EXPECT_EQ(weaponChangeHeld[1], c.expectHeld);
        release(keyWeaponChange[1]);
        runControls();
        EXPECT_EQ(weaponChangeHeld[1], 0);
    }
}

TEST_F(ControlsTest, HoldingTheWeaponKeyChangesOnlyOnce) {
    playerCharacter[1] = 1;
    for (int s = 1; s <= WEAPON_SLOTS; ++s) ammo(1, ammoIndexOf(1, s)) = 1;
    press(keyWeaponChange[1]);
    for (int i = 0; i < 4; ++i) runControls();
    // Each slot has a round, so a second change during the four passes would have moved him on to
    // slot 3.
    EXPECT_EQ(playerWeaponSlot[1], 2);
}

TEST_F(ControlsTest, WeaponsWithVoicesOfTheirOwn) {
    startSound();
    struct Case { int character, slot; Effect** effect; };
    for (const Case& c : {Case{1, 3, &OHJUS}, Case{2, 4, &KANA}, Case{4, 2, &KONKKARI}}) {
        giveWeapon(1, c.character, c.slot, 50);
        playerFireCooldown[1] = 0;
        // Silenced first, so that an effect heard after the pass was started by this shot.
        stopEffect(*c.effect);
        press(keyFire[1]);
        runControls();
        release(keyFire[1]);
        EXPECT_TRUE(effectPlaying(*c.effect)) << "character " << c.character << " slot " << c.slot;
    }
}

// The shell's end tests are made once in each living player's turn, after his aim and before his
// weapon change; one that holds ends the pass there.
static int endTestCalls, endTestResult;
// Registered as a plain function, it keeps its count and its answer in the statics above; the test
// sets them anew before each part.
static int countingEndTests() {
    ++endTestCalls;
    return endTestResult;
}

TEST_F(ControlsTest, TheRegisteredEndTestsRunInEachLivingPlayersTurn) {
    setEndOfMatchTests(countingEndTests);
    endTestCalls = endTestResult = 0;
    // A dead player's turn makes no end tests, so of the two players only the first brings a call.
    playerDeathTimer[2] = 50;
    runControls();
    EXPECT_EQ(endTestCalls, 1);
    playerDeathTimer[2] = 0;
    endTestCalls = 0;
    runControls();
    EXPECT_EQ(endTestCalls, 2);

    giveWeapon(1, 1, 1, 30);
    // Slot 2 needs rounds here: with nothing to change to, an unchanged slot would not show that
    // the turn ended early.
    ammo(1, ammoIndexOf(1, 2)) = 5;
    press(keyLeft[1]);
    press(keyWeaponChange[1]);
    press(keyLeft[2]);
    endTestCalls = 0;
    endTestResult = 1;
    runControls();
    EXPECT_EQ(endTestCalls, 1);
    EXPECT_LT(playerVelX[1], 0);              // player 1's turn ran up to the tests
    EXPECT_EQ(playerWeaponSlot[1], 1);        // ... and ended before his weapon change
    EXPECT_EQ(playerVelX[2], 0);              // player 2 had no turn
    // The registration outlasts the test, and later passes would go on calling the counter.
    setEndOfMatchTests(nullptr);
}
