// The settings and key bindings with their defaults.
#include "game/settings.h"

// What a new player finds; the program starts with these too, before conf.dat is read.
struct SettingValues {
    int32_t screenWidth, screenHeight, killLimit, timeLimitMinutes, rainEnabled, healthMultiplier, itemAmount;
    int32_t wallsWear, surprisesEnabled, gameSpeedSetting;
    ScaleMode displayScale;
    int32_t botSkill;
};
static constexpr SettingValues defaults = {
    .screenWidth = 640, .screenHeight = 480, .killLimit = 50, .timeLimitMinutes = 5, .rainEnabled = 0,
    .healthMultiplier = 2, .itemAmount = 2, .wallsWear = 1, .surprisesEnabled = 0, .gameSpeedSetting = 0,
    .displayScale = ScaleMode::Sharp, .botSkill = BOT_SKILL_NORMAL};

int32_t screenWidth = defaults.screenWidth, screenHeight = defaults.screenHeight;
int32_t killLimit = defaults.killLimit, timeLimitMinutes = defaults.timeLimitMinutes;
int32_t rainEnabled = defaults.rainEnabled, healthMultiplier = defaults.healthMultiplier;
int32_t itemAmount = defaults.itemAmount, wallsWear = defaults.wallsWear;
int32_t surprisesEnabled = defaults.surprisesEnabled, gameSpeedSetting = defaults.gameSpeedSetting;
int32_t botSkill = defaults.botSkill;
ScaleMode displayScale = defaults.displayScale;

uint8_t keyUp[PLAYER_SLOTS], keyDown[PLAYER_SLOTS], keyLeft[PLAYER_SLOTS], keyRight[PLAYER_SLOTS];
uint8_t keyJump[PLAYER_SLOTS], keyWeaponChange[PLAYER_SLOTS], keyFire[PLAYER_SLOTS], keyRope[PLAYER_SLOTS];
uint8_t keySpareA[PLAYER_SLOTS], keySpareB[PLAYER_SLOTS];

uint8_t menuActive;
uint8_t playerIsComputer[PLAYER_SLOTS];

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

void setDefaultSettings() {
    setDefaultKeyBindings();
    screenWidth = defaults.screenWidth;
    screenHeight = defaults.screenHeight;
    killLimit = defaults.killLimit;
    timeLimitMinutes = defaults.timeLimitMinutes;
    rainEnabled = defaults.rainEnabled;
    healthMultiplier = defaults.healthMultiplier;
    itemAmount = defaults.itemAmount;
    wallsWear = defaults.wallsWear;
    surprisesEnabled = defaults.surprisesEnabled;
    gameSpeedSetting = defaults.gameSpeedSetting;
    botSkill = defaults.botSkill;
    displayScale = defaults.displayScale;
}
