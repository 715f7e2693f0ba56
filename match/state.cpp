// The state of a match: the per-player record, the match-wide values and the key bindings.
#include "match/match.h"

uint8_t playerCharacter[PLAYER_SLOTS];
double playerX[PLAYER_SLOTS], playerY[PLAYER_SLOTS];
double playerVelX[PLAYER_SLOTS], playerVelY[PLAYER_SLOTS];
int32_t playerHealth[PLAYER_SLOTS];
int32_t playerKills[PLAYER_SLOTS];
int32_t playerDeathTimer[PLAYER_SLOTS];
int32_t playerFireCooldown[PLAYER_SLOTS];
int32_t playerPowerTimer[PLAYER_SLOTS];
double playerJumpFactor[PLAYER_SLOTS];
float playerAimAngle[PLAYER_SLOTS];
uint8_t playerFacing[PLAYER_SLOTS];
int32_t playerWeaponSlot[PLAYER_SLOTS];
int32_t playerAmmo[AMMO_ENTRIES];
int32_t playerFirePose[PLAYER_SLOTS];
int32_t playerAnimFrame[PLAYER_SLOTS];
int32_t playerAnimHold[PLAYER_SLOTS];
int32_t playerStepDirection[PLAYER_SLOTS];
double playerStepX[PLAYER_SLOTS];
double aimMarkerX[PLAYER_SLOTS], aimMarkerY[PLAYER_SLOTS];
int32_t cameraX[PLAYER_SLOTS], cameraY[PLAYER_SLOTS];
uint8_t otherPlayerA[PLAYER_SLOTS], otherPlayerB[PLAYER_SLOTS], otherPlayerC[PLAYER_SLOTS];

int32_t ropeAttached[PLAYER_SLOTS];
double ropeLength[PLAYER_SLOTS];
int32_t ropeHookX[PLAYER_SLOTS], ropeHookY[PLAYER_SLOTS];
int32_t ropeKeyArmed[PLAYER_SLOTS];

uint8_t keyUp[PLAYER_SLOTS], keyDown[PLAYER_SLOTS], keyLeft[PLAYER_SLOTS], keyRight[PLAYER_SLOTS];
uint8_t keyJump[PLAYER_SLOTS], keyWeaponChange[PLAYER_SLOTS], keyFire[PLAYER_SLOTS], keyRope[PLAYER_SLOTS];
uint8_t keySpareA[PLAYER_SLOTS], keySpareB[PLAYER_SLOTS];
int32_t ropeKeyWasUp[PLAYER_SLOTS];
uint8_t weaponChangeHeld[PLAYER_SLOTS];
uint8_t weaponCyclePosition[PLAYER_SLOTS];

int8_t playerCount = 4;
uint8_t levelNumber = 1;
int32_t levelWidth, levelHeight;
uint8_t levelAirColour[4];
float speedFactor = 1.0f;
float previousSpeedFactor = 1.0f;
uint32_t matchEndTick;
int32_t ghostTimer;
double ghostX[GHOST_COUNT + 1], ghostY[GHOST_COUNT + 1];
uint8_t ghostCharacter[GHOST_COUNT + 1];

// Default keys by DirectInput scan code. Player 3 jumps with his up key (Y). Player 4 plays on
// the numeric keypad so that a fourth player needs no configuring.
struct KeyDefaults { uint8_t up, down, left, right, jump, weaponChange, fire, rope, spareA, spareB; };
static constexpr KeyDefaults defaultKeys[MAX_PLAYERS + 1] = {
    {},
    {0xC8, 0xD0, 0xCB, 0xCD, 0x36, 0x35, 0x9D, 0x34, 0x04, 0x05},   // arrows, right Shift, /, right Ctrl, .
    {0x12, 0x20, 0x1F, 0x21, 0x0F, 0x2C, 0x10, 0x1E, 0x2E, 0x2F},   // E D S F, Tab, Z, Q, A
    {0x15, 0x23, 0x22, 0x24, 0x15, 0x2F, 0x16, 0x2D, 0x2E, 0x2F},   // Y H G J, Y, V, U, X
    {0x48, 0x4C, 0x4B, 0x4D, 0x52, 0x4E, 0x9C, 0x53, 0x00, 0x00},   // keypad 8 5 4 6, 0, +, Enter, Del
};

void setDefaultKeyBindings() {
    for (int p = 1; p <= MAX_PLAYERS; ++p) {
        const KeyDefaults& k = defaultKeys[p];
        keyUp[p] = k.up;
        keyDown[p] = k.down;
        keyLeft[p] = k.left;
        keyRight[p] = k.right;
        keyJump[p] = k.jump;
        keyWeaponChange[p] = k.weaponChange;
        keyFire[p] = k.fire;
        keyRope[p] = k.rope;
        keySpareA[p] = k.spareA;
        keySpareB[p] = k.spareB;
    }
}
