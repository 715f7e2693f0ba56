// conf.dat: the settings and every player's keys as one 80-byte record.
#include "frontend/frontend.h"
#include "game/settings.h"
#include "platform/files.h"
#include <algorithm>
#include <cstdio>
#include <iterator>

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
    OFFSET_BOT_SKILL = 51,
};

// Bytes 50 to 79 were reserved: a file keeps what it held there. Settings added since take one
// byte each, where a file from before holds 0 for the setting's first value:
//   50       displayScale  (0 sharp, 1 integer, 2 nearest; another value leaves it as it was)
//   51       botSkill      (1 helppo, 2 normaali, 3 kova; another value, the 0 of a file from
//                           before among them, leaves it as it was)
//   52..79   reserved, written back as read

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
    settingsRecord[OFFSET_BOT_SKILL] = uint8_t(botSkill);
    for (int p = 1; p <= MAX_PLAYERS; ++p)
        for (int b = 0; b < SETTINGS_KEYS_PER_PLAYER; ++b) settingsRecord[keyOffset(p, b)] = keyBlock[b][p];
}

// A failed write never loses the settings: the old file stays until the new one is whole.
int writeSettingsFile(const char* name) {
    fillRecord();
    return replaceFile(name, settingsRecord, SETTINGS_RECORD_SIZE) ? 0 : -1;
}

// A value read from the file is held to the range the settings menu allows. A byte that a
// short file did not reach leaves its setting as it was.
static void applyNumber(int offset, int bytesRead, int32_t& setting, int low, int high) {
    if (offset < bytesRead) setting = std::clamp(int(settingsRecord[offset]), low, high);
}

static void applySwitch(int offset, int bytesRead, int32_t& setting) {
    if (offset < bytesRead) setting = settingsRecord[offset] == 1 ? 1 : 0;
}

// Only a skill the menu can set is taken; anything else leaves the skill in force.
static void applySkill(int offset, int bytesRead, int32_t& setting) {
    const int byte = settingsRecord[offset];
    if (offset < bytesRead && byte >= BOT_SKILL_EASY && byte <= BOT_SKILL_HARD) setting = byte;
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
    applySkill(OFFSET_BOT_SKILL, bytesRead, botSkill);
    for (const ScaleModeName& scale : scaleModeNames)
        if (OFFSET_DISPLAY_SCALE < bytesRead && settingsRecord[OFFSET_DISPLAY_SCALE] == uint8_t(scale.mode))
            displayScale = scale.mode;
}

static void applyKeys(int bytesRead) {
    for (int p = 1; p <= MAX_PLAYERS; ++p)
        for (int b = 0; b < SETTINGS_KEYS_PER_PLAYER; ++b) applyKey(keyOffset(p, b), bytesRead, keyBlock[b][p]);
}

void readSettingsBytes(const uint8_t* bytes, size_t size) {
    const int bytesRead = int(std::min(size, size_t(SETTINGS_RECORD_SIZE)));
    std::copy_n(bytes, bytesRead, settingsRecord);
    applySettings(bytesRead);
    applyKeys(bytesRead);
}

// An odd file is read as far as it goes, but said: keys that seem to have changed by themselves
// need a reason.
static void reportOddSettingsFile(const char* name, bool unreadable, size_t bytesRead, bool longer) {
    if (unreadable)
        std::fprintf(stderr, "tomuvaki: %s cannot be read; the settings are left as they were\n", name);
    else if (bytesRead < size_t(SETTINGS_RECORD_SIZE))
        std::fprintf(stderr, "tomuvaki: %s is cut short (%zu of %d bytes); the settings it does not reach are left as they were\n",
                     name, bytesRead, SETTINGS_RECORD_SIZE);
    else if (longer)
        std::fprintf(stderr, "tomuvaki: %s is longer than %d bytes; the rest is ignored\n", name, SETTINGS_RECORD_SIZE);
}

int readSettingsFile(const char* name) {
    std::FILE* file = std::fopen(name, "rb");
    if (!file) return -1;
    uint8_t bytes[SETTINGS_RECORD_SIZE];
    const size_t bytesRead = std::fread(bytes, 1, SETTINGS_RECORD_SIZE, file);
    const bool unreadable = std::ferror(file) != 0;
    const bool longer = !unreadable && bytesRead == size_t(SETTINGS_RECORD_SIZE) && std::fgetc(file) != EOF;
    std::fclose(file);
    reportOddSettingsFile(name, unreadable, bytesRead, longer);
    readSettingsBytes(bytes, bytesRead);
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
