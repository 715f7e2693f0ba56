// conf.dat: the settings and every player's keys as one 80-byte record.
#include "frontend/frontend.h"
#include "game/settings.h"
#include <algorithm>
#include <iterator>
#include <string>

uint8_t settingsRecord[SETTINGS_RECORD_SIZE];

enum SettingsOffset {
    OFFSET_DISPLAY_SIZE = 0,
    OFFSET_KILL_LIMIT = 2,
    OFFSET_TIME_LIMIT = 3,
    OFFSET_ITEM_AMOUNT = 4,
    OFFSET_HEALTH_MULTIPLIER = 5,
    OFFSET_RAIN = 6,
    OFFSET_WALLS_WEAR = 7,
    OFFSET_SURPRISES = 8,
    OFFSET_GAME_SPEED = 9,
    OFFSET_DISPLAY_SCALE = 50,
};

// Bytes 50 to 79 were reserved: a file keeps what it held there. Settings added since take one
// byte each, where a file from before holds 0 for the setting's first value:
//   50       displayScale  (0 sharp, 1 integer, 2 nearest; another value leaves it as it was)
//   51..79   reserved, written back as read

// The bindings of one player's block, in the order the file keeps them.
static uint8_t* const keyBlock[SETTINGS_KEYS_PER_PLAYER] = {
    keyUp, keyDown, keyLeft, keyRight, keyFire, keyJump, keyWeaponChange, keyRope, keySpareA, keySpareB};

static int keyOffset(int player, int binding) {
    return SETTINGS_KEYS_OFFSET + SETTINGS_KEYS_PER_PLAYER * (player - 1) + binding;
}

static void fillRecord() {
    settingsRecord[OFFSET_DISPLAY_SIZE] = uint8_t(displaySizeCode());
    settingsRecord[1] = 0;
    settingsRecord[OFFSET_KILL_LIMIT] = uint8_t(killLimit);
    settingsRecord[OFFSET_TIME_LIMIT] = uint8_t(timeLimitMinutes);
    settingsRecord[OFFSET_ITEM_AMOUNT] = uint8_t(itemAmount);
    settingsRecord[OFFSET_HEALTH_MULTIPLIER] = uint8_t(healthMultiplier);
    settingsRecord[OFFSET_RAIN] = rainEnabled != 0 ? 1 : 0;
    settingsRecord[OFFSET_WALLS_WEAR] = wallsWear != 0 ? 1 : 0;
    settingsRecord[OFFSET_SURPRISES] = surprisesEnabled != 0 ? 1 : 0;
    settingsRecord[OFFSET_GAME_SPEED] = uint8_t(gameSpeedSetting);
    settingsRecord[OFFSET_DISPLAY_SCALE] = uint8_t(displayScale);
    for (int p = 1; p <= MAX_PLAYERS; ++p)
        for (int b = 0; b < SETTINGS_KEYS_PER_PLAYER; ++b) settingsRecord[keyOffset(p, b)] = keyBlock[b][p];
}

// Written beside the old file and renamed over it, so a failed write never loses the settings.
int writeSettingsFile(const char* name) {
    fillRecord();
    const std::string temporary = std::string(name) + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return -1;
    const bool written = std::fwrite(settingsRecord, 1, SETTINGS_RECORD_SIZE, file) == SETTINGS_RECORD_SIZE;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), name) != 0) {
        std::remove(temporary.c_str());
        return -1;
    }
    return 0;
}

// A value read from the file is held to the range the settings menu allows. A byte that a
// short file did not reach leaves its setting as it was.
static void applyNumber(int offset, int bytesRead, int32_t& setting, int low, int high) {
    if (offset < bytesRead) setting = std::clamp(int(settingsRecord[offset]), low, high);
}

static void applySwitch(int offset, int bytesRead, int32_t& setting) {
    if (offset < bytesRead) setting = settingsRecord[offset] == 1 ? 1 : 0;
}

// In a short file a zero key byte is taken for a missing one: the binding in force stays.
static void applyKey(int offset, int bytesRead, uint8_t& binding) {
    const bool shortFile = bytesRead < SETTINGS_RECORD_SIZE;
    if (offset >= bytesRead || (shortFile && settingsRecord[offset] == 0)) return;
    binding = settingsRecord[offset];
}

static void applySettings(int bytesRead) {
    const int code = settingsRecord[OFFSET_DISPLAY_SIZE];
    if (OFFSET_DISPLAY_SIZE < bytesRead && code >= 1 && code <= DISPLAY_SIZES) {
        screenWidth = displaySizes[code].width;
        screenHeight = displaySizes[code].height;
    }
    applyNumber(OFFSET_KILL_LIMIT, bytesRead, killLimit, 0, KILL_LIMIT_MAX);
    applyNumber(OFFSET_TIME_LIMIT, bytesRead, timeLimitMinutes, 0, TIME_LIMIT_MAX);
    applyNumber(OFFSET_ITEM_AMOUNT, bytesRead, itemAmount, ITEM_AMOUNT_MIN, ITEM_AMOUNT_MAX);
    applyNumber(OFFSET_HEALTH_MULTIPLIER, bytesRead, healthMultiplier, HEALTH_MULTIPLIER_MIN, HEALTH_MULTIPLIER_MAX);
    applySwitch(OFFSET_RAIN, bytesRead, rainEnabled);
    applySwitch(OFFSET_WALLS_WEAR, bytesRead, wallsWear);
    applySwitch(OFFSET_SURPRISES, bytesRead, surprisesEnabled);
    applyNumber(OFFSET_GAME_SPEED, bytesRead, gameSpeedSetting, 0, GAME_SPEED_MAX);
    for (const ScaleModeName& scale : scaleModeNames)
        if (OFFSET_DISPLAY_SCALE < bytesRead && settingsRecord[OFFSET_DISPLAY_SCALE] == uint8_t(scale.mode))
            displayScale = scale.mode;
}

static void applyKeys(int bytesRead) {
    for (int p = 1; p <= MAX_PLAYERS; ++p)
        for (int b = 0; b < SETTINGS_KEYS_PER_PLAYER; ++b) applyKey(keyOffset(p, b), bytesRead, keyBlock[b][p]);
}

int readSettingsFile(const char* name) {
    std::FILE* file = std::fopen(name, "rb");
    if (!file) return -1;
    const int bytesRead = int(std::fread(settingsRecord, 1, SETTINGS_RECORD_SIZE, file));
    std::fclose(file);
    applySettings(bytesRead);
    applyKeys(bytesRead);
    return 0;
}

std::vector<uint8_t> currentSettingsRecord() {
    fillRecord();
    return std::vector<uint8_t>(std::begin(settingsRecord), std::end(settingsRecord));
}

bool applyHostSettings(std::span<const uint8_t> record) {
    if (record.size() != SETTINGS_RECORD_SIZE) return false;
    std::copy(record.begin(), record.end(), settingsRecord);
    applySettings(SETTINGS_RECORD_SIZE);
    applyKeys(SETTINGS_RECORD_SIZE);
    return true;
}
